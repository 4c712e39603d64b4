// The run loop and the call protocol of the virtual machine.
#include <climits>
#include <cmath>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gsfast.h"
#include "Engine/Gs/gsutil.h"
#include "Engine/Gs/gsvm.h"
#include "Platform/w32.h"

namespace {

// The payload word that decides truth for numbers: a float is true unless its
// bit pattern is all zero.
bool WordTrue(const gsObj& v)
{
    return v.type == GS_INT || v.type == GS_FLT ? v.i != 0 : v.p != nullptr;
}

// Concatenation reusing the left operand's buffer, which the instruction owns.
gsObj Concat(gsObj a, gsObj b)
{
    gso_strappend(&a, &b);
    gso_del(&b);
    return a;
}

// Table sum moving the elements of both operands, which the instruction owns.
gsObj Join(gsObj a, gsObj b)
{
    gso_tabappend(&a, &b);
    gso_del(&b);
    return a;
}

} // namespace

// Operand fetches. Each raises its own error and reports whether it
// succeeded; a failed fetch leaves nothing to destroy.
bool gsVM::PopValue(gsObj& v)
{
    // Only the running frame's values can be popped, so the floor is m_sb and not zero.
    if (m_sp <= m_sb) {
        Error(gsErr::STACKUNDERFLOW, 0, 0, nullptr);
        v = gsObj{};
        return false;
    }
    // The slot is left as it is; the popped value now belongs to v.
    v = m_s[--m_sp];
    return true;
}

bool gsVM::PopInt(int32_t& i)
{
    gsObj v;
    if (!PopValue(v)) return false;
    // A value of the wrong type is destroyed here, so a failed fetch leaves nothing to the caller.
    if (v.type != GS_INT) {
        Error(gsErr::BADTYPE, GS_INT, v.type, nullptr);
        gso_del(&v);
        return false;
    }
    i = v.i;
    return true;
}

bool gsVM::PopTruth(bool& truth)
{
    gsObj v;
    truth = false;
    if (!PopValue(v)) return false;
    // NUL has no truth and nothing to free, so it is refused without gso_del.
    if (v.type == GS_NUL) {
        Error(gsErr::BADTYPE, 0, 0, nullptr);
        return false;
    }
    truth = WordTrue(v);
    gso_del(&v);
    return true;
}

bool gsVM::PopRef(gsObj*& target, int type)
{
    gsObj v;
    target = nullptr;
    if (!PopValue(v)) return false;
    if (v.type != GS_REF) {
        Error(gsErr::BADTYPE, GS_REF, v.type, nullptr);
        gso_del(&v);
        return false;
    }
    // The reference itself is not destroyed on any path after this; only its target is handed
    // back.
    gsObj* t = gso_target(&v);
    if (!t) {
        Error(gsErr::NULLREF, 0, 0, nullptr);
        return false;
    }
    // A negative type accepts a target of any type, as GET and TYPEOF ask for.
    if (type >= 0 && t->type != type) {
        Error(gsErr::BADREFTYPE, type, t->type, nullptr);
        return false;
    }
    target = t;
    return true;
}

void gsVM::BinaryTypeError(gsObj& a, gsObj& b)
{
    Error(gsErr::BADARGTYPE, a.type, b.type, nullptr);
    gso_del(&a);
    gso_del(&b);
    // NUL takes the place of the lost result, so the stack keeps the depth the following code
    // expects.
    Push(gsObj{});
}

void gsVM::UnaryTypeError(gsObj& a)
{
    Error(gsErr::BADARGTYPE, a.type, 0, nullptr);
    gso_del(&a);
    Push(gsObj{});
}

void gsVM::OpSet()
{
    gsObj v, *target;
    // The value is on top and the reference under it. Both are fetched even when the first fetch
    // fails, so the stack loses both operands either way.
    PopValue(v);
    if (!PopRef(target, -1)) {
        gso_del(&v);
        return;
    }
    // Assigning NUL leaves the target untouched and raises no error.
    if (v.type == GS_NUL) return;
    // An untyped (NUL) target takes the type of its first value; after that only the same type may
    // be stored.
    if (target->type == GS_NUL || target->type == v.type) {
        gso_del(target);
        *target = v;
        return;
    }
    Error(gsErr::BADTYPE, target->type, v.type, nullptr);
    gso_del(&v);
}

void gsVM::OpSetI()
{
    int32_t c = 0, i = 0;
    gsObj* str;
    // Value, index and string reference are popped in that order, top first. Each pop runs before
    // ok is tested, so all three leave the stack even when an earlier one failed.
    bool ok = PopInt(c);
    ok = PopInt(i) && ok;
    ok = PopRef(str, GS_STR) && ok;
    if (!ok) return;
    // Only the low byte is stored: c = 300 writes 44. The index must lie in 0..size-1 of an
    // allocated buffer.
    if (str->s && i >= 0 && i < str->size)
        str->s[i] = (char)(c & 0xFF);
    else
        Error(gsErr::OUTBOUND, i, str->size, nullptr);
}

void gsVM::OpGetI()
{
    int32_t i = 0;
    gsObj* str;
    bool ok = PopInt(i);
    ok = PopRef(str, GS_STR) && ok;
    if (!ok) return Push(gsObj{});
    // The byte is sign-extended, so a stored 0xFF reads back as -1.
    if (str->s && i >= 0 && i < str->size) return Push(gso_int((signed char)str->s[i]));
    Error(gsErr::OUTBOUND, i, str->size, nullptr);
    Push(gsObj{});
}

void gsVM::OpIdx()
{
    int32_t i = 0;
    gsObj* tab;
    bool ok = PopInt(i);
    ok = PopRef(tab, GS_TAB) && ok;
    if (!ok) return Push(gsObj{});
    // The pushed value is a reference to the element, not a copy of it, so a following GET or SET
    // works on the table itself.
    if (gso_tabget(tab, i)) return Push(gso_elemref(tab, i));
    Error(gsErr::OUTBOUND, i, tab->size, nullptr);
    Push(gsObj{});
}

void gsVM::OpNew(int32_t type)
{
    gsObj r{};
    int32_t n;
    switch (type) {
    // Only strings and tables take a size from the stack. A failed size fetch leaves r NUL, and
    // any other type pushes NUL.
    case GS_INT: r = gso_int(0); break;
    case GS_FLT: r = gso_flt(0.0f); break;
    case GS_STR:
        if (PopInt(n)) gso_strnew(&r, n);
        break;
    case GS_TAB:
        if (PopInt(n)) gso_tabnew(&r, n);
        break;
    case GS_REF: r = gso_ref(nullptr); break;
    case GS_PTR: r = gso_ptr(nullptr); break;
    default: break;
    }
    Push(r);
}

void gsVM::OpCast(int32_t operand)
{
    gsObj fmt{}, v, r{};
    // Bit 0x80 of the operand says a format value lies on top, and the low seven bits give the
    // target type: 0x83 pops a format, then casts to type 3. A format that is not a string is
    // ignored.
    if (operand & 0x80) PopValue(fmt);
    PopValue(v);
    // Casting NUL yields NUL.
    if (v.type != GS_NUL) gso_cast(&r, &v, operand & 0x7F, fmt.type == GS_STR ? fmt.s : nullptr);
    gso_del(&v);
    gso_del(&fmt);
    Push(r);
}

void gsVM::OpPushStr(const gsFn* fn, int32_t idx)
{
    D9_ASSERT_AS(fn != nullptr, "fn!=NULL", "gsVM::Run");
    D9_ASSERT_AS(fn && 0 <= idx && idx < fn->m_strsize, "0<=idx && idx<fn->m_strsize", "gsVM::Run");
    // An index outside the function's string table gives a null text instead of reading past it.
    const char* text = fn && 0 <= idx && idx < fn->m_strsize ? fn->m_str[idx] : nullptr;
    gsObj s;
    gso_strset(&s, text);
    Push(s);
}

void gsVM::OpPushTab(int32_t n)
{
    gsObj t;
    gso_tabnew(&t, n);
    // Elements come off the stack in reverse, so the first one pushed lands at index 0. For n = 3
    // with x, y, z pushed, z goes to o[2], y to o[1] and x to o[0]. When the table has no storage,
    // the popped values are destroyed.
    for (int k = n - 1; k >= 0; k--) {
        gsObj v;
        PopValue(v);
        if (t.o)
            t.o[k] = v;
        else
            gso_del(&v);
    }
    Push(t);
}

// Pops b, then a. When either fetch fails the other is destroyed, NUL stands
// for the result and false is returned.
bool gsVM::PopOperands(gsObj& a, gsObj& b)
{
    // b is on top, so it comes off first; a is popped even when that fails.
    bool ok = PopValue(b);
    ok = PopValue(a) && ok;
    if (ok) return true;
    gso_del(&a);
    gso_del(&b);
    Push(gsObj{});
    return false;
}

void gsVM::OpArith(int32_t op)
{
    gsObj a, b;
    if (!PopOperands(a, b)) return;
    if (a.type == GS_INT && b.type == GS_INT) {
        int32_t r;
        // gs_intop reports failure only for a zero divisor, which becomes DIVIDEBYZERO with a NUL
        // result.
        if (gs_intop(op, a.i, b.i, r)) return Push(gso_int(r));
        Error(gsErr::DIVIDEBYZERO, 0, 0, nullptr);
        return Push(gsObj{});
    }
    if (a.type == GS_FLT && b.type == GS_FLT) {
        switch (op) {
        case gsOp::ADD: return Push(gso_flt(a.f + b.f));
        case gsOp::SUB: return Push(gso_flt(a.f - b.f));
        case gsOp::MUL: return Push(gso_flt(a.f * b.f));
        case gsOp::DIV:
        case gsOp::MOD:
            // DIV and MOD share the zero check; MOD on floats goes through fmod in double
            // precision.
            if (b.f == 0.0f) {
                Error(gsErr::DIVIDEBYZERO, 0, 0, nullptr);
                return Push(gsObj{});
            }
            return Push(gso_flt(op == gsOp::DIV ? a.f / b.f : (float)std::fmod((double)a.f, (double)b.f)));
        }
    }
    // Concat and Join take over both operands, so neither is destroyed here.
    if (op == gsOp::ADD && a.type == GS_STR && b.type == GS_STR) return Push(Concat(a, b));
    if (op == gsOp::ADD && a.type == GS_TAB && b.type == GS_TAB) return Push(Join(a, b));
    BinaryTypeError(a, b);
}

void gsVM::OpCompare(int32_t op)
{
    gsObj a, b;
    if (!PopOperands(a, b)) return;
    // Only CPE and CPNE are defined for strings and pointers; ordered comparisons of these types
    // are type errors.
    bool ordered = op != gsOp::CPE && op != gsOp::CPNE;
    int32_t r = 0;
    if (a.type == GS_INT && b.type == GS_INT) {
        gs_intop(op, a.i, b.i, r);
    } else if (a.type == GS_FLT && b.type == GS_FLT) {
        switch (op) {
        case gsOp::CPE: r = a.f == b.f; break;
        case gsOp::CPNE: r = !(a.f == b.f); break;
        case gsOp::CPL: r = a.f < b.f; break;
        case gsOp::CPLE: r = a.f <= b.f; break;
        case gsOp::CPG: r = a.f > b.f; break;
        default: r = a.f >= b.f; break;
        }
    } else if (!ordered && a.type == GS_STR && b.type == GS_STR) {
        // Equality is computed once and flipped for CPNE. Both strings are destroyed because the
        // result no longer needs them.
        r = (gs_strcmp(a.s, b.s) == 0) == (op == gsOp::CPE);
        gso_del(&a);
        gso_del(&b);
    } else if (!ordered && a.type == GS_PTR && b.type == GS_PTR) {
        r = (a.p == b.p) == (op == gsOp::CPE);
    } else {
        return BinaryTypeError(a, b);
    }
    Push(gso_int(r));
}

void gsVM::OpUnary(int32_t op)
{
    gsObj a;
    if (!PopValue(a)) return Push(gsObj{});
    if (a.type == GS_INT) {
        // The arithmetic is done unsigned so that overflow wraps: SGN of INT_MIN stays INT_MIN,
        // and INC of INT_MAX gives INT_MIN.
        uint32_t x = (uint32_t)a.i;
        switch (op) {
        case gsOp::SGN: return Push(gso_int((int32_t)(0u - x)));
        case gsOp::INC: return Push(gso_int((int32_t)(x + 1u)));
        case gsOp::DEC: return Push(gso_int((int32_t)(x - 1u)));
        case gsOp::INV: return Push(gso_int((int32_t)~x));
        }
    }
    // INV has no float form, so it falls through to the type error, as any other type does.
    if (a.type == GS_FLT) {
        switch (op) {
        case gsOp::SGN: return Push(gso_flt(-a.f));
        case gsOp::INC: return Push(gso_flt(a.f + 1.0f));
        case gsOp::DEC: return Push(gso_flt(a.f - 1.0f));
        }
    }
    UnaryTypeError(a);
}

void gsVM::OpLogic(int32_t op)
{
    bool a, b, t;
    // Both operands are always popped; no short-circuit happens here. A failed PopTruth counts as
    // false, and the error it raised ends the run after this instruction.
    switch (op) {
    case gsOp::NOT: PopTruth(t); return Push(gso_int(!t));
    case gsOp::ANDAND:
        PopTruth(b);
        PopTruth(a);
        return Push(gso_int(a && b));
    default:
        PopTruth(b);
        PopTruth(a);
        return Push(gso_int(a || b));
    }
}

int gsVM::Run()
{
    // This machine's ceiling is in force while it runs, also inside an outer
    // run of another machine. It is kept out of the loop's body, which then
    // has nothing to destroy and keeps its state in registers.
    struct Ceiling {
        int64_t outer;
        explicit Ceiling(int64_t bytes) : outer(gso_memceiling(bytes)) {}
        ~Ceiling() { gso_memceiling(outer); }
    } ceiling(m_memlimit);
    // D9_Guard wraps the whole loop, so every return value below passes through it.
    return D9_Guard("gsVM::Run", [&]() -> int {
        D9_ASSERT_AS(m_env, "m_env", "gsVM::Run");
        // m_fn == -1 means no function has been called, so there is nothing to run and the result
        // is 0.
        if (!m_env || m_fn == -1) return 0;
        m_err = 0;
        gsFn* fn = nullptr;
        const gsFast* fast = nullptr;
        uint32_t codesize = 0;
        // -2 matches no function index, which forces Enter before the first instruction. Setting
        // it back to -2 later forces the function to be taken up again.
        int32_t fnindex = -2;
        // Takes up the function m_fn names; false when it has no code.
        auto Enter = [&] {
            fnindex = m_fn;
            fn = m_env->GetFn(m_fn);
            if (!fn || !fn->m_code) return false;
            // The fast form is built once per function, on its first run, using this machine's
            // m_fuse setting, and is kept in the function.
            if (!fn->m_fast) fn->m_fast = gs_fastcode(fn, m_fuse);
            fast = fn->m_fast;
            codesize = (uint32_t)fn->m_codesize;
            return true;
        };
        for (;;) {
            if (fnindex != m_fn && !Enter()) return 1;
            // Running off the end of the code, or a negative pc seen as a large unsigned value,
            // ends the run with status 1.
            if ((uint32_t)m_pc >= codesize) return 1;
            if (fast[m_pc].op != GSF_PLAIN) {
                // A set budget (m_budget >= 0) selects the counting version of the fast loop, and
                // an unlimited one the version without the count.
                const int called = m_budget >= 0 ? gs_runfast<true>(*this, fast, fn->m_locals)
                                                 : gs_runfast<false>(*this, fast, fn->m_locals);
                if (called >= 0) {
                    // The loop made a call through Call, as the plain CALL
                    // below makes it.
                    if (called) return called;
                    if (m_err) return m_err;
                    fnindex = -2;
                    continue;
                }
                // A negative result means the fast loop stopped at a plain instruction. It may be
                // in another function after a fused return, so that function is checked again
                // before dispatch.
                if (fnindex != m_fn && !Enter()) return 1;
                if ((uint32_t)m_pc >= codesize) return 1;
            }
            const gsInstr in = fn->m_code[m_pc];
            // The unsigned compare also catches negative opcodes.
            if ((uint32_t)in.op >= gsOp::COUNT) {
                Error(gsErr::UNKNOWNOP, in.op, 0, nullptr);
                return gsErr::UNKNOWNOP;
            }
            int32_t next = m_pc + 1;
            // The result is not tested here. A spent budget sets m_err to STOPPED, which ends the
            // run once this instruction has executed.
            Spend();
            switch (in.op) {
            case gsOp::NOP: break;
            case gsOp::SET: OpSet(); break;
            case gsOp::GET: {
                gsObj* target;
                gsObj r{};
                // A failed reference fetch pushes NUL, so the stack depth is the same as on
                // success.
                if (PopRef(target, -1)) gso_copy(&r, target);
                Push(r);
                break;
            }
            case gsOp::VAR: {
                int32_t i;
                // VAR takes the global's index from the stack; PUSHGLB takes it from the operand.
                // Both push a reference to slot 0 of the global's storage.
                if (!PopInt(i)) {
                    Push(gsObj{});
                    break;
                }
                gsVar* var = m_env->GetVar(i);
                if (!var) Error(gsErr::UNKNOWNGLB, i, 0, nullptr);
                Push(var ? gso_slotref(var->m_slot, 0) : gsObj{});
                break;
            }
            case gsOp::SETI: OpSetI(); break;
            case gsOp::GETI: OpGetI(); break;
            case gsOp::IDX: OpIdx(); break;
            case gsOp::NEW: OpNew(in.operand); break;
            case gsOp::CAST: OpCast(in.operand); break;
            case gsOp::TYPEOF:
            case gsOp::SIZEOF: {
                gsObj* target;
                if (!PopRef(target, -1))
                    Push(gsObj{});
                else
                    Push(gso_int(in.op == gsOp::TYPEOF                              ? target->type
                                 : target->type == GS_STR || target->type == GS_TAB ? target->size
                                                                                    : 0));
                break;
            }
            // STOPPED ends the run through the m_err check after the instruction.
            case gsOp::STOP: m_err = gsErr::STOPPED; break;
            case gsOp::BREAKPOINT: DebugBreak(); break;
            case gsOp::POP: {
                gsObj v;
                if (PopValue(v)) gso_del(&v);
                break;
            }
            case gsOp::PUSHNUL: Push(gsObj{}); break;
            case gsOp::PUSHINT: Push(gso_int(in.operand)); break;
            case gsOp::PUSHFLT: {
                gsObj f{};
                // The operand holds the float's bit pattern, which is copied unchanged into the
                // value.
                f.i = in.operand;
                f.type = GS_FLT;
                Push(f);
                break;
            }
            case gsOp::PUSHSTR: OpPushStr(fn, in.operand); break;
            case gsOp::PUSHTAB: OpPushTab(in.operand); break;
            case gsOp::PUSHLOC:
                // The local must exist in the running frame: operand 0..(m_sp - m_sb - 1).
                // FrameSlot registers the frame's reference slot when the first reference to one
                // of its locals is made.
                if (in.operand >= 0 && m_sb + in.operand < m_sp) {
                    Push(gso_slotref(FrameSlot(), in.operand));
                } else {
                    Error(gsErr::UNKNOWNLOC, in.operand, m_sp - m_sb, nullptr);
                    Push(gsObj{});
                }
                break;
            case gsOp::PUSHGLB: {
                gsVar* var = m_env->GetVar(in.operand);
                if (!var) Error(gsErr::UNKNOWNGLB, in.operand, 0, nullptr);
                Push(var ? gso_slotref(var->m_slot, 0) : gsObj{});
                break;
            }
            case gsOp::PUSHPTR: Push(gso_ptr(nullptr)); break;
            case gsOp::JMP: next = in.operand; break;
            case gsOp::JZ:
            case gsOp::JNZ: {
                bool truth;
                PopTruth(truth);
                // JNZ jumps on true and JZ on false. A failed PopTruth leaves truth false, so JZ
                // then jumps.
                if (truth == (in.op == gsOp::JNZ)) next = in.operand;
                break;
            }
            case gsOp::CALL: {
                int32_t f;
                // The function index is on top and the operand counts the arguments beneath it.
                if (!PopInt(f)) break;
                int r = Call(f, in.operand);
                if (r) return r;
                fnindex = -2; // a native may have changed the environment
                next = m_pc;  // the callee's first instruction, or the resume index after a native
                break;
            }
            case gsOp::RET: {
                gsObj v{};
                if (in.operand) PopValue(v);
                // Checked before Return unwinds. When this frame is the run's first above its
                // base, returning ends the run, and the value is left on the caller's stack.
                bool entry = m_cp <= m_cb + 1;
                Return();
                Push(v);
                if (entry) return 0;
                next = m_pc;
                break;
            }
            case gsOp::NOT:
            case gsOp::ANDAND:
            case gsOp::OROR: OpLogic(in.op); break;
            case gsOp::SGN:
            case gsOp::INC:
            case gsOp::DEC:
            case gsOp::INV: OpUnary(in.op); break;
            case gsOp::CPE:
            case gsOp::CPNE:
            case gsOp::CPL:
            case gsOp::CPLE:
            case gsOp::CPG:
            case gsOp::CPGE: OpCompare(in.op); break;
            // Every opcode not named above goes to OpArith, which raises a type error for any type
            // pair it does not handle.
            default: OpArith(in.op); break;
            }
            m_pc = next;
            // A refused storage request during the instruction becomes OUTOFMEMORY here, and the
            // check after it ends the run.
            CheckRefused();
            if (m_err) return m_err;
        }
    });
}

int gsVM::Call(int f, int n)
{
    gsFn* fn = m_env ? m_env->GetFn(f) : nullptr;
    // Only exported (native) functions and script functions can be called. A function that is only
    // declared, or has neither flag, is unknown, and the error carries its name when it has one.
    if (!fn || (fn->m_flags & GSFN_DECLARED) || !(fn->m_flags & (GSFN_EXPORTED | GSFN_SCRIPT))) {
        Error(gsErr::UNKNOWNFUNC, f, 0, fn ? fn->m_name : nullptr);
        return gsErr::UNKNOWNFUNC;
    }
    // A full call stack is the script's own runaway recursion: it ends the
    // run as a stack overflow instead of writing past the stack.
    if (m_cp >= m_cs) {
        Error(gsErr::STACKOVERFLOW, 0, 0, nullptr);
        return gsErr::STACKOVERFLOW;
    }
    D9_ASSERT_AS(m_sp - n >= m_sb, "m_sp-params>=m_sb", "gsVM::Call");
    // The arguments must lie inside the caller's frame, or the callee's frame base would fall
    // below the caller's.
    if (m_sp - n < m_sb) {
        Error(gsErr::STACKUNDERFLOW, 0, 0, nullptr);
        return gsErr::STACKUNDERFLOW;
    }
    // GSFN_EXPORTED is tested first, so a function with both flags is called as a native.
    return fn->m_flags & GSFN_EXPORTED ? CallNative(fn, f, n) : CallScript(fn, f, n);
}

int gsVM::CallScript(const gsFn* fn, int f, int n)
{
    int p = fn->m_params;
    // Fewer arguments than parameters are allowed and padded with NUL; more are an error.
    if (n > p) {
        Error(gsErr::BADARGCOUNT, p, n, nullptr);
        return gsErr::BADARGCOUNT;
    }
    // Each script call spends one unit, so unbounded recursion ends under a budget.
    if (!Spend()) return gsErr::STOPPED;
    for (; n < p; n++) Push(gsObj{});
    // n now equals p after the padding, so the saved top m_sp - n is the stack top before the
    // arguments were pushed. The resume index is the instruction after CALL.
    m_c[m_cp++] = gsCall{m_fn, m_pc + 1, m_sb, m_sp - n, m_frame};
    // The arguments become locals 0..p-1, and the remaining locals are filled with NUL. For p = 2,
    // n = 1 and 4 locals: one NUL of padding, sb = sp - 2, then two more NULs, and m_frame = -2 -
    // 4 = -6.
    m_sb = m_sp - n;
    for (int k = p; k < fn->m_locals; k++) Push(gsObj{});
    m_frame = -2 - (m_sp - m_sb);
    // The run loop sees the new m_fn, takes up the callee and starts at its first instruction.
    m_pc = 0;
    m_fn = f;
    return 0;
}

int gsVM::CallNative(const gsFn* fn, int f, int n)
{
    // No parameter count is checked for natives; the native reads its n arguments from m_sb
    // upward.
    m_c[m_cp++] = gsCall{m_fn, m_pc + 1, m_sb, m_sp - n, m_frame};
    // m_frame -1 means the native has no local slot, so Return frees none for it.
    m_frame = -1;
    int tcp = m_cp;
    m_pc = -1;
    m_sb = m_sp - n;
    m_fn = f;
    int ret = fn->m_native(this);
    CheckRefused();
    D9_ASSERT_AS(ret == 0 || ret == 1, "ret==0 || ret==1", "gsVM::Call");
    D9_ASSERT_AS(m_sp - m_sb >= ret, "m_sp-m_sb>=ret", "gsVM::Call");
    D9_ASSERT_AS(m_cp == tcp, "m_cp==tcp", "gsVM::Call");
    gsObj r{};
    // A result is taken only when the native reports one and a value is left; otherwise NUL is
    // pushed.
    if (ret == 1 && m_sp > m_sb) r = m_s[--m_sp];
    // Return destroys whatever the native left above its base and restores the caller, including
    // the resume pc after CALL.
    Return();
    Push(r);
    return 0;
}
