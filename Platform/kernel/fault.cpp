// The run time's structured-exception translator over POSIX signals. A
// processor fault raises a signal on the faulting thread; the handler turns
// it into the Win32 exception record and calls that thread's translator,
// which throws out of the handler. The engine is compiled with
// -fnon-call-exceptions so the faulting instruction can be unwound.
#include <csignal>
#include <cstring>
#include <ucontext.h>

#include "w32/crt.h"

namespace {

thread_local _se_translator_function t_translator = nullptr;
bool g_installed = false;
const int g_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

DWORD ExceptionCode(int sig, int code)
{
    switch (sig) {
    case SIGSEGV: return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS: return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
        }
    }
    return 0;
}

void OnFault(int sig, siginfo_t* si, void* context)
{
    _se_translator_function fn = t_translator;
    if (!fn) {
        // No translator on this thread: die the way the fault would have.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    EXCEPTION_RECORD rec{};
    rec.ExceptionCode = ExceptionCode(sig, si->si_code);
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    rec.ExceptionAddress = reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
    bool write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0; // page-fault error code: bit 1 is a write
#else
    (void)uc;
    rec.ExceptionAddress = si->si_addr;
    bool write = false;
#endif
    if (sig == SIGSEGV || sig == SIGBUS) {
        rec.NumberParameters = 2;
        rec.ExceptionInformation[0] = write ? 1 : 0;
        rec.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(si->si_addr);
    }
    EXCEPTION_POINTERS pointers{&rec, context};
    fn(rec.ExceptionCode, &pointers);
}

void InstallHandlers()
{
    struct sigaction sa;
    memset(&sa, 0, sizeof(sa));
    sa.sa_sigaction = OnFault;
    // The translator leaves the handler by throwing, so the signal must not
    // stay blocked afterwards.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (int sig : g_signals) sigaction(sig, &sa, nullptr);
    g_installed = true;
}

} // namespace

_se_translator_function _set_se_translator(_se_translator_function fn)
{
    if (fn && !g_installed) InstallHandlers();
    _se_translator_function previous = t_translator;
    t_translator = fn;
    return previous;
}
