// The translator on Windows with mingw-w64, whose run time has no working
// _set_se_translator (GCC's exceptions do not pass through the MSVC frame
// handler that would call it). A vectored exception handler sees a fault
// first; for a fault in this program's own code on a thread with the
// translator installed, it makes the faulting thread call d9_ThrowFault as
// if from the faulting instruction, and d9_ThrowFault throws from there. The code is
// compiled with -fnon-call-exceptions, so that call site unwinds like any
// other.
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Translator.h"

namespace {

thread_local bool t_installed = false;
thread_local bool t_previous = false;
thread_local EXCEPTION_RECORD t_record;
PVOID g_handler = nullptr;

} // namespace

extern "C" [[noreturn]] void d9_ThrowFault()
{
    EXCEPTION_POINTERS pointers{&t_record, nullptr};
    D9_TranslateException(t_record.ExceptionCode, &pointers);
}

// The faulting code's stack pointer may be at either 8-byte phase (a leaf
// function has no prologue), so the call is made through a trampoline with
// a frame pointer that aligns the stack the way the calling convention
// expects; its unwind information restores the stack from the frame pointer.
extern "C" void d9_ThrowFaultAligned();
asm(R"(
    .text
    .def d9_ThrowFaultAligned; .scl 2; .type 32; .endef
    .seh_proc d9_ThrowFaultAligned
d9_ThrowFaultAligned:
    pushq %rbp
    .seh_pushreg %rbp
    movq %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue
    andq $-16, %rsp
    subq $32, %rsp
    call d9_ThrowFault
    int3
    .seh_endproc
)");

namespace {

// Faults only (severity "error": C++ throws, debugger notices and
// breakpoints pass), and only in the executable itself: a system library
// that catches its own faults keeps them.
bool Translates(const EXCEPTION_RECORD* rec)
{
    if ((rec->ExceptionCode & 0xC0000000u) != 0xC0000000u) return false;
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)rec->ExceptionAddress, &module);
    return module == GetModuleHandleA(nullptr);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info)
{
    if (!t_installed || !Translates(info->ExceptionRecord)) return EXCEPTION_CONTINUE_SEARCH;
    t_record = *info->ExceptionRecord;
    // A call from the faulting instruction: the return address is one byte
    // into it, so the unwinder (which looks at the byte before a return
    // address) finds the instruction's own function and try block.
    CONTEXT* context = info->ContextRecord;
    context->Rsp -= sizeof(DWORD64);
    *(DWORD64*)context->Rsp = context->Rip + 1;
    context->Rip = (DWORD64)&d9_ThrowFaultAligned;
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

void D9_TranslatorInstall()
{
    if (!g_handler) g_handler = AddVectoredExceptionHandler(1, OnException);
    t_previous = t_installed;
    t_installed = true;
}

void D9_TranslatorRestore()
{
    t_installed = t_previous;
    t_previous = false;
}
