// The DO9 virtual machine: a data stack of values, a call stack of saved
// caller states, and one error path. Script functions run from the
// environment's code; native functions are called with their arguments on
// top of the data stack.
#pragma once

#include <cstdint>

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gserror.h"

class gsEnv;
struct gsFn;

// A saved caller: function, resume index, frame base, the stack top to
// restore (the top at the call minus the arguments) and the reference slot of
// its locals (m_frame's value at the call).
struct gsCall {
    int32_t fn;
    int32_t pc;
    int32_t sb;
    int32_t sp;
    int32_t frame;
};

#define GS_DEBUG_BOX 0x01
#define GS_DEBUG_DESC 0x02
#define GS_DEBUG_CODE 0x04
#define GS_DEBUG_STACK 0x08
#define GS_DEBUG_CALLEX 0x10
#define GS_DEBUG_GLOBALS 0x20
#define GS_DEBUG_ENV 0x40

class gsVM {
public:
    gsVM();
    void Init(int n);
    void Done();
    int Recover();
    int Run();
    void Error(int32_t code, int32_t param1, int32_t param2, const char* text);
    // Moves v onto the stack; on a full stack raises STACKOVERFLOW and
    // destroys v, which the stack was to own.
    void Push(const gsObj& v)
    {
        if (m_sp < m_ss)
            m_s[m_sp++] = v;
        else
            Overflow(v);
    }
    gsObj Pop();
    int Call(int f, int n);
    // False when the run is at its base and nothing was removed.
    bool Return();

    int32_t m_fn;
    int32_t m_pc;
    int32_t m_sp;
    int32_t m_sb;
    int32_t m_ss;
    gsObj* m_s;
    int32_t m_cp;
    int32_t m_cb;
    int32_t m_cs;
    gsCall* m_c;
    gsEnv* m_env;
    int32_t m_err;
    int32_t m_debug;
    gsErrorHandler m_errhandler;
    // The ceiling on the bytes of strings and tables alive while this machine
    // runs (all machines' values count); -1 is none. A request beyond it is
    // refused and raises OUTOFMEMORY.
    void SetMemLimit(int64_t bytes) { m_memlimit = bytes; }
    static constexpr int64_t kDefaultMemLimit = (int64_t)256 << 20;

    // Instruction budget for hosts that run untrusted code: -1 (the default)
    // is unlimited. Otherwise jumps, calls and instructions outside the fused
    // fast paths spend one unit each, and the run that exhausts it ends as if
    // stopped (status STOPPED, no error report). Loops and recursion always
    // spend, so a budgeted run always ends.
    int64_t m_budget;
    int64_t m_memlimit;
    // The reference slot of the running script function's locals; -1 while a
    // native function or nothing runs. A frame gets its slot when the first
    // reference to one of its locals is made: until then m_frame is
    // -2 - (the number of its locals), see FrameSlot.
    int32_t m_frame;
    // Whether a function's internal form fuses common instruction sequences
    // and takes the fast paths (the default). Off, every instruction goes
    // through the plain dispatch, the reference the fast form must agree
    // with. Read when a function first runs.
    bool m_fuse;
    // Compiler state kept per machine: how deep #include nests right now,
    // and how many run-at-once functions were named ("__fn0", "__fn1", ...).
    int32_t m_includedepth;
    int32_t m_tempcount;

private:
    // The fast loop keeps the machine's state while it runs (gsfastloop.h).
    friend class gsFastLoop;
    // Turns a refused storage request into OUTOFMEMORY.
    void CheckRefused()
    {
        if (gso_refused()) Error(gsErr::OUTOFMEMORY, 0, 0, nullptr);
    }
    // False, with the run status set to STOPPED, once the budget is spent.
    bool Spend()
    {
        if (m_budget < 0) return true;
        if (m_budget > 0) {
            m_budget--;
            return true;
        }
        m_err = gsErr::STOPPED;
        return false;
    }
    void Overflow(const gsObj& v);
    // The running frame's reference slot, registered now if it has none yet.
    int32_t FrameSlot()
    {
        if (m_frame <= -2) m_frame = gso_slotnew(&m_s[m_sb], -2 - m_frame);
        return m_frame;
    }
    bool PopValue(gsObj& v);
    bool PopInt(int32_t& i);
    bool PopTruth(bool& truth);
    bool PopRef(gsObj*& target, int type); // type -1: any
    bool PopOperands(gsObj& a, gsObj& b);
    void BinaryTypeError(gsObj& a, gsObj& b);
    void UnaryTypeError(gsObj& a);
    void OpSet();
    void OpSetI();
    void OpGetI();
    void OpIdx();
    void OpNew(int32_t type);
    void OpCast(int32_t operand);
    void OpPushStr(const gsFn* fn, int32_t idx);
    void OpPushTab(int32_t n);
    void OpArith(int32_t op);
    void OpCompare(int32_t op);
    void OpUnary(int32_t op);
    void OpLogic(int32_t op);
    int CallScript(const gsFn* fn, int f, int n);
    int CallNative(const gsFn* fn, int f, int n);
};
