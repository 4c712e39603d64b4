/*
 * Owns the machine's two stacks: Init allocates both with capacity n, and Done releases them after
 * Recover has unwound the frames. Return pops one saved caller: it destroys the frame's values,
 * frees the frame's reference slot when one was registered, and restores the caller's state. Error
 * records the status in m_err and reports it to the handler with the line and file of the running
 * function.
 */
#include "Engine/Gs/gsvm.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gsenv.h"

gsVM::gsVM()
    : m_fn(-1), m_pc(0), m_sp(0), m_sb(0), m_ss(0), m_s(nullptr), m_cp(0), m_cb(0), m_cs(0), m_c(nullptr),
      m_env(nullptr), m_err(0), m_debug(3), m_errhandler(GSErrHandler), m_budget(-1), m_memlimit(kDefaultMemLimit),
      m_frame(-1), m_fuse(true), m_includedepth(0), m_tempcount(0)
{}

void gsVM::Init(int n)
{
    D9_Guard("gsVM::Init", [&] {
        // The slots are not initialised; only those below m_sp ever hold values.
        m_s = static_cast<gsObj*>(D9_Malloc(sizeof(gsObj) * (size_t)n, __FILE__, __LINE__, "gsVM::Init"));
        m_c = static_cast<gsCall*>(D9_Malloc(sizeof(gsCall) * (size_t)n, __FILE__, __LINE__, "gsVM::Init"));
        m_ss = m_cs = n;
    });
}

void gsVM::Done()
{
    D9_Guard("gsVM::Done", [&] {
        D9_ASSERT_AS(Recover(), "Recover()", "gsVM::Done");
        // Whatever a host left on the stack beyond the frames is still owned here.
        while (m_sp > 0) gso_del(&m_s[--m_sp]);
        if (m_s) D9_Free(m_s, __FILE__, __LINE__, "gsVM::Done");
        if (m_c) D9_Free(m_c, __FILE__, __LINE__, "gsVM::Done");
        m_s = nullptr;
        m_c = nullptr;
        m_ss = m_cs = 0;
    });
}

int gsVM::Recover()
{
    return D9_Guard("gsVM::Recover", [&] {
        // Unwinding stops at m_cb, the base of the current run, which is above zero inside a
        // nested run.
        while (Return()) {}
        // A nested run unwinds only to its own base; the outer frames stay.
        if (m_cb == 0) D9_ASSERT_AS(m_sp == 0 && m_sb == 0, "m_sp==0 && m_sb==0", "gsVM::Recover");
        // Success means no saved callers remain at all.
        return m_cp == 0 ? 1 : 0;
    });
}

bool gsVM::Return()
{
    // The run's own base frame is never popped, so a nested run cannot unwind its host's frames.
    if (m_cp <= m_cb) return false;
    while (m_sp > m_sb) gso_del(&m_s[--m_sp]);
    // A negative m_frame means no slot was registered: either a native ran, or no local was ever
    // referenced.
    if (m_frame >= 0) gso_slotfree(m_frame);
    const gsCall& c = m_c[--m_cp];
    m_frame = c.frame;
    m_fn = c.fn;
    m_pc = c.pc;
    m_sb = c.sb;
    m_sp = c.sp;
    return true;
}

void gsVM::Overflow(const gsObj& v)
{
    Error(gsErr::STACKOVERFLOW, 0, 0, nullptr);
    gsObj lost = v;
    gso_del(&lost);
}

gsObj gsVM::Pop()
{
    if (m_sp > m_sb) return m_s[--m_sp];
    Error(gsErr::STACKUNDERFLOW, 0, 0, nullptr);
    return gsObj{};
}

void gsVM::Error(int32_t code, int32_t param1, int32_t param2, const char* text)
{
    D9_Guard("gsVM::Error", [&] {
        m_err = code;
        if (!m_errhandler) return;
        // The handler gets the line and file only when an environment is attached; otherwise they
        // stay 0 and null.
        gsErrorInfo info{code, param1, param2, text, 0, nullptr};
        if (m_env) {
            info.line = m_env->GetLineInfo(m_fn, m_pc);
            const gsFn* fn = m_env->GetFn(m_fn);
            info.file = fn ? fn->m_file : nullptr;
        }
        m_errhandler(this, &info);
    });
}
