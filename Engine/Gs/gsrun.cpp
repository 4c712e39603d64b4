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
    if (m_sp <= m_sb) {
        Error(gsErr::STACKUNDERFLOW, 0, 0, nullptr);
        v = gsObj{};
        return false;
    }
    v = m_s[--m_sp];
    return true;
}

bool gsVM::PopInt(int32_t& i)
{
    gsObj v;
    if (!PopValue(v)) return false;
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
    gsObj* t = gso_target(&v);
    if (!t) {
        Error(gsErr::NULLREF, 0, 0, nullptr);
        return false;
    }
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
    PopValue(v);
    if (!PopRef(target, -1)) {
        gso_del(&v);
        return;
    }
    if (v.type == GS_NUL) return;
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
    bool ok = PopInt(c);
    ok = PopInt(i) && ok;
    ok = PopRef(str, GS_STR) && ok;
    if (!ok) return;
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
    if (gso_tabget(tab, i)) return Push(gso_elemref(tab, i));
    Error(gsErr::OUTBOUND, i, tab->size, nullptr);
    Push(gsObj{});
}

void gsVM::OpNew(int32_t type)
{
    gsObj r{};
    int32_t n;
    switch (type) {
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
    if (operand & 0x80) PopValue(fmt);
    PopValue(v);
    if (v.type != GS_NUL) gso_cast(&r, &v, operand & 0x7F, fmt.type == GS_STR ? fmt.s : nullptr);
    gso_del(&v);
    gso_del(&fmt);
    Push(r);
}

void gsVM::OpPushStr(const gsFn* fn, int32_t idx)
{
    D9_ASSERT_AS(fn != nullptr, "fn!=NULL", "gsVM::Run");
    D9_ASSERT_AS(fn && 0 <= idx && idx < fn->m_strsize, "0<=idx && idx<fn->m_strsize", "gsVM::Run");
    const char* text = fn && 0 <= idx && idx < fn->m_strsize ? fn->m_str[idx] : nullptr;
    gsObj s;
    gso_strset(&s, text);
    Push(s);
}

void gsVM::OpPushTab(int32_t n)
{
    gsObj t;
    gso_tabnew(&t, n);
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
            if (b.f == 0.0f) {
                Error(gsErr::DIVIDEBYZERO, 0, 0, nullptr);
                return Push(gsObj{});
            }
            return Push(gso_flt(op == gsOp::DIV ? a.f / b.f : (float)std::fmod((double)a.f, (double)b.f)));
        }
    }
    if (op == gsOp::ADD && a.type == GS_STR && b.type == GS_STR) return Push(Concat(a, b));
    if (op == gsOp::ADD && a.type == GS_TAB && b.type == GS_TAB) return Push(Join(a, b));
    BinaryTypeError(a, b);
}

void gsVM::OpCompare(int32_t op)
{
    gsObj a, b;
    if (!PopOperands(a, b)) return;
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
        uint32_t x = (uint32_t)a.i;
        switch (op) {
        case gsOp::SGN: return Push(gso_int((int32_t)(0u - x)));
        case gsOp::INC: return Push(gso_int((int32_t)(x + 1u)));
        case gsOp::DEC: return Push(gso_int((int32_t)(x - 1u)));
        case gsOp::INV: return Push(gso_int((int32_t)~x));
        }
    }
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

// The fast paths: fused steps, and the simplest plain instructions, carried
// out back to back from m_pc for as long as each cannot fail. The first one
// that could fail is left untouched for the plain instruction at m_pc. Fast
// paths raise no errors, so the run status needs no check after them. The
// machine's state lives in locals meanwhile (stores into stack values could
// otherwise alias the machine's own fields and force reloads) and is written
// back on the way out. Calls of script functions and returns to a script
// caller stay in the loop: m_fn names the function running on the way out.
//
// The function's locals lie below the temporaries, so a fast path runs only
// while the stack holds all of them, and takes operands only from above them:
// a local index in an entry then needs no check (gs_fastcode checked it), and
// an operand below that line leaves the instruction to the plain dispatch.
template <bool kBudgeted>
void gsVM::RunFast(const gsFast* fast, int32_t locals)
{
    gsObj* const s = m_s;
    const int32_t ss = m_ss;
    int32_t sb = m_sb, lim = sb + locals;
    int32_t sp = m_sp;
    if (sp < lim) return;
    // Steps that take a jump, or an instruction the budget counts, stay with
    // the plain dispatch while a budget is in force.
    constexpr bool budgeted = kBudgeted;
    const gsFast* ip = fast + m_pc;
    gsObj* loc = s + sb;
    // The functions, as GetFn finds them: none is added while the loop runs,
    // as only a native could add one, and natives run outside it.
    gsFn* const* const fns = m_env->m_fn;
    const uint32_t fncount = (uint32_t)m_env->m_fnsize;
    auto Fn = [&](int32_t i) -> const gsFn* { return (uint32_t)i < fncount ? fns[i] : nullptr; };
    // Strings and tables are copied by the plain instructions, which turn a
    // refused copy into an error.
    auto Owns = [](const gsObj* v) { return v->type == GS_STR || v->type == GS_TAB; };
    // The table a reference designates when the index is inside it, or null.
    auto Indexed = [](const gsObj& ref, const gsObj& index) -> gsObj* {
        if (ref.type != GS_REF || index.type != GS_INT) return nullptr;
        gsObj* t = gso_target(&ref);
        return t && t->type == GS_TAB && (uint32_t)index.i < (uint32_t)t->size ? t : nullptr;
    };
    // Pushes a reference to element i of the table t, or the element itself
    // when it owns no storage (the plain GET copies it); false otherwise.
    // Pushes what the plain GET makes of v: the value itself, or a copy of a
    // string where the memory ceiling grants one; false otherwise. A budget
    // counts the plain GET of what owns storage, so such a GET stays plain.
    auto PushCopy = [&](const gsObj* v) {
        if (!Owns(v)) {
            s[sp++] = *v;
            return true;
        }
        if (budgeted || v->type != GS_STR || !gso_strfits(v->size)) return false;
        gso_strcpy(&s[sp++], v);
        return true;
    };
    auto PushElement = [&](gsObj* t, int32_t i, bool ref) {
        if (!ref) return PushCopy(&t->o[i]);
        s[sp++] = gso_elemref(t, i);
        return true;
    };
    // The same for the element of the table local f.a, indexed by local f.b.
    auto LocalElement = [&](const gsFast& f, bool ref) {
        gsObj &t = loc[f.a], &i = loc[f.b];
        return t.type == GS_TAB && i.type == GS_INT && sp + 2 <= ss && (uint32_t)i.i < (uint32_t)t.size &&
               PushElement(&t, i.i, ref);
    };
    // The same for the element of the table local f.a refers to.
    auto ReferredElement = [&](const gsFast& f, bool ref) {
        const gsObj& i = loc[f.b];
        gsObj* t = budgeted || sp + 2 > ss ? nullptr : Indexed(loc[f.a], i);
        return t && PushElement(t, i.i, ref);
    };
    // Element (local index) of the table in local table, or of the table
    // that local refers to; null where the plain IDX would not take it as it is.
    auto ElementAt = [&](int32_t table, const gsObj& i, bool viaref) -> gsObj* {
        const gsObj& a = loc[table];
        if (viaref) {
            gsObj* t = Indexed(a, i);
            return t ? &t->o[i.i] : nullptr;
        }
        return a.type == GS_TAB && i.type == GS_INT && (uint32_t)i.i < (uint32_t)a.size ? &a.o[i.i] : nullptr;
    };
    auto Element = [&](int32_t table, int32_t index, bool viaref) { return ElementAt(table, loc[index], viaref); };
    // The same at the index local f.b <f.c> f.d, which must be an integer
    // operation that cannot fail.
    auto ElementNear = [&](const gsFast& f, bool viaref) -> gsObj* {
        const gsObj& i = loc[f.b];
        int32_t at;
        if (i.type != GS_INT || !gs_intop(f.c, i.i, f.d, at)) return nullptr;
        return ElementAt(f.a, gso_int(at), viaref);
    };
    // A GET of v, then a SET of the copy into target, where the GET copies
    // nothing and the SET merely stores; false otherwise.
    auto Store = [&](gsObj* target, const gsObj& v) {
        if (Owns(&v) || v.type == GS_NUL || (target->type != v.type && target->type != GS_NUL)) return false;
        *target = v;
        return true;
    };
    // Threaded dispatch: each step jumps straight to the next one's code.
    // Entries name plain opcodes by their fixed numbers, then the fused steps.
    static const void* const kStep[GSF_PLAIN + 1] = {
        // NOP, SET, GET, VAR, SETI, GETI, IDX, NEW, CAST, TYPEOF
        &&out, &&set, &&get, &&out, &&out, &&out, &&idx, &&out, &&out, &&out,
        // SIZEOF, STOP, BREAKPOINT, POP, PUSHNUL, PUSHINT, PUSHFLT, PUSHSTR, PUSHTAB, PUSHLOC
        &&out, &&out, &&out, &&out, &&out, &&pushint, &&out, &&pushstr, &&out, &&pushloc,
        // PUSHGLB, PUSHPTR, JMP, JZ, JNZ, CALL, RET, NOT, ANDAND, OROR
        &&out, &&out, &&jmp, &&jump, &&jump, &&out, &&ret, &&out, &&out, &&out,
        // SGN, ADD, SUB, MUL, DIV, MOD, INC, DEC, INV, AND
        &&out, &&binary, &&binary, &&binary, &&binary, &&binary, &&out, &&out, &&out, &&binary,
        // OR, XOR, SHR, SHL, CPE, CPNE, CPL, CPLE, CPG, CPGE
        &&binary, &&binary, &&binary, &&binary, &&binary, &&binary, &&binary, &&binary, &&binary, &&binary,
        // GSF_LGET ... GSF_LLOPSET
        &&lget, &&lkop, &&llop, &&lkcmpj, &&llopset,
        // GSF_LKOPSET ... GSF_CALLF
        &&lkopset, &&lstep, &&kop, &&opset, &&cmpj, &&callf,
        // GSF_KOPSET ... GSF_PLAIN
        &&kopset, &&lidx, &&lidxget, &&llcmpj, &&lstepj, &&ridx, &&ridxget, &&lop, &&sadd, &&lmove, &&lsetk,
        // GSF_IDXGET ... GSF_PLAIN
        &&idxget, &&elemtol, &&relemtol, &&ltoelem, &&ltorelem, &&elemtoelem, &&relemtorelem, &&ll, &&kk, &&ktoelem,
        &&ktorelem, &&lkidxget, &&rkidxget, &&out};
    static_assert(gsOp::PUSHLOC == 19 && gsOp::JMP == 22 && gsOp::CPGE == 49 && GSF_LSETK == 71 && GSF_PLAIN == 85,
                  "the step table follows the opcode numbers");
#define GS_NEXT(to)          \
    do {                     \
        ip = (to);           \
        goto* kStep[ip->op]; \
    } while (0)
    // A jump to a loop's condition (see gsFast::e) runs the condition next
    // without a dispatch.
#define GS_JUMP(to, cond)                       \
    do {                                        \
        ip = (to);                              \
        if ((cond) == GSF_COND_LK) goto lkcmpj; \
        if ((cond) == GSF_COND_LL) goto llcmpj; \
        goto* kStep[ip->op];                    \
    } while (0)
    int32_t r = 0;
    goto* kStep[ip->op];
pushloc : {
    const gsFast& f = *ip;
    if (sp + 1 > ss) goto out;
    s[sp++] = gso_slotref(FrameSlot(), f.a);
    GS_NEXT(ip + 1);
}
pushint : {
    const gsFast& f = *ip;
    if (sp + 1 > ss) goto out;
    s[sp++] = gso_int(f.a);
    GS_NEXT(ip + 1);
}
get : {
    if (sp - 1 < lim || s[sp - 1].type != GS_REF) goto out;
    const gsObj* target = gso_target(&s[sp - 1]);
    if (!target) goto out;
    sp--; // the reference owns nothing
    if (!PushCopy(target)) {
        sp++;
        goto out;
    }
    GS_NEXT(ip + 1);
}
pushstr : {
    // The copy the plain PUSHSTR makes, where the memory ceiling grants it.
    const gsFast& f = *ip;
    const char* text = Fn(m_fn)->m_str[f.a];
    if (budgeted || sp + 1 > ss || !gso_strfits(gs_strsize(text))) goto out;
    gso_strset(&s[sp++], text);
    GS_NEXT(ip + 1);
}
set : {
    if (sp - 2 < lim) goto out;
    gsObj &ref = s[sp - 2], &v = s[sp - 1];
    if (ref.type != GS_REF || v.type == GS_NUL) goto out;
    gsObj* target = gso_target(&ref);
    if (!target || (target->type != v.type && target->type != GS_NUL)) goto out;
    gso_del(target);
    *target = v;
    sp -= 2;
    GS_NEXT(ip + 1);
}
idx : {
    if (sp - 2 < lim || budgeted) goto out;
    gsObj* t = Indexed(s[sp - 2], s[sp - 1]);
    if (!t) goto out;
    s[sp - 2] = gso_elemref(t, s[sp - 1].i);
    sp--;
    GS_NEXT(ip + 1);
}
jmp : {
    // A JMP entry covering PUSHINT b, JZ/JNZ leaves the jump to the plain
    // dispatch while a budget is in force, and pushes the constant as the
    // PUSHINT alone would.
    const gsFast& f = *ip;
    if (!budgeted) GS_JUMP(fast + f.a, f.e);
    if (f.len == 1 || sp + 1 > ss) goto out;
    s[sp++] = gso_int(f.b);
    GS_NEXT(ip + 1);
}
jump : {
    const gsFast& f = *ip;
    if (sp - 1 < lim || s[sp - 1].type != GS_INT || budgeted) goto out;
    sp--;
    GS_NEXT((s[sp].i != 0) == (f.op == gsOp::JNZ) ? fast + f.a : ip + 1);
}
binary : {
    const gsFast& f = *ip;
    if (sp - 2 < lim) goto out;
    gsObj &a = s[sp - 2], &b = s[sp - 1];
    if (a.type == GS_INT && b.type == GS_INT) {
        if (!gs_intop(f.op, a.i, b.i, r)) goto out;
        a.i = r;
    } else if (!budgeted && f.op == gsOp::ADD && a.type == GS_STR && b.type == GS_STR &&
               gso_strappendbeside(&a, &b, 0)) {
        gso_del(&b);
    } else {
        goto out;
    }
    sp--;
    GS_NEXT(ip + 1);
}
ll : {
    const gsFast& f = *ip;
    const gsObj *x = &loc[f.a], *y = &loc[f.b];
    if (sp + 2 > ss || Owns(x) || Owns(y)) goto lget;
    s[sp] = *x;
    s[sp + 1] = *y;
    sp += 2;
    GS_NEXT(ip + gs_steplen(GSF_LL));
}
kk : {
    const gsFast& f = *ip;
    if (sp + 2 > ss) goto pushint;
    s[sp] = gso_int(f.a);
    s[sp + 1] = gso_int(f.b);
    sp += 2;
    GS_NEXT(ip + gs_steplen(GSF_KK));
}
lget : {
    const gsFast& f = *ip;
    if (sp + 1 > ss || !PushCopy(&loc[f.a])) goto out;
    GS_NEXT(ip + 2);
}
ridx : {
    // Without a table element to take, only the PUSHLOC a, GET that the
    // entry starts with runs here, as when the entry is not fused.
    if (!ReferredElement(*ip, true)) goto lget;
    GS_NEXT(ip + gs_steplen(GSF_RIDX));
}
ridxget : {
    if (!ReferredElement(*ip, false)) goto lget;
    GS_NEXT(ip + gs_steplen(GSF_RIDXGET));
}
lkop : {
    const gsFast& f = *ip;
    gsObj* v = &loc[f.a];
    if (v->type != GS_INT || sp + 2 > ss || !gs_intop(f.c, v->i, f.b, r)) goto out;
    s[sp++] = gso_int(r);
    GS_NEXT(ip + gs_steplen(GSF_LKOP));
}
llop : {
    const gsFast& f = *ip;
    gsObj *x = &loc[f.a], *y = &loc[f.b];
    if (x->type != GS_INT || y->type != GS_INT || sp + 2 > ss || !gs_intop(f.c, x->i, y->i, r)) goto out;
    s[sp++] = gso_int(r);
    GS_NEXT(ip + gs_steplen(GSF_LLOP));
}
lkcmpj : {
    const gsFast& f = *ip;
    gsObj* v = &loc[f.a];
    if (v->type != GS_INT || sp + 2 > ss || budgeted) goto out;
    GS_NEXT(f.e & gs_order(v->i, f.b) ? fast + f.d : ip + gs_steplen(GSF_LKCMPJ));
}
llcmpj : {
    const gsFast& f = *ip;
    gsObj *x = &loc[f.a], *y = &loc[f.b];
    if (x->type != GS_INT || y->type != GS_INT || sp + 2 > ss || budgeted) goto out;
    GS_NEXT(f.e & gs_order(x->i, y->i) ? fast + f.d : ip + gs_steplen(GSF_LLCMPJ));
}
llopset : {
    const gsFast& f = *ip;
    gsObj *x = &loc[f.a], *y = &loc[f.b];
    if (x->type != GS_INT || y->type != GS_INT || sp + 3 > ss || !gs_intop(f.c, x->i, y->i, r)) goto out;
    x->i = r;
    GS_NEXT(ip + gs_steplen(GSF_LLOPSET));
}
lkopset : {
    const gsFast& f = *ip;
    gsObj* x = &loc[f.a];
    if (x->type != GS_INT || sp + 3 > ss || !gs_intop(f.c, x->i, f.b, r)) goto out;
    x->i = r;
    GS_NEXT(ip + gs_steplen(GSF_LKOPSET));
}
lstep : {
    const gsFast& f = *ip;
    gsObj* x = &loc[f.a];
    if (x->type != GS_INT || sp + 2 > ss) goto out;
    x->i = (int32_t)((uint32_t)x->i + (f.c == gsOp::INC ? 1u : ~0u));
    GS_NEXT(ip + gs_steplen(GSF_LSTEP));
}
lstepj : {
    const gsFast& f = *ip;
    gsObj* x = &loc[f.a];
    if (x->type != GS_INT || sp + 2 > ss || budgeted) goto out;
    x->i = (int32_t)((uint32_t)x->i + (f.c == gsOp::INC ? 1u : ~0u));
    GS_JUMP(fast + f.d, f.e);
}
kop : {
    const gsFast& f = *ip;
    if (sp - 1 < lim || sp + 1 > ss) goto out;
    gsObj& a = s[sp - 1];
    if (a.type != GS_INT || !gs_intop(f.c, a.i, f.b, r)) goto out;
    a.i = r;
    GS_NEXT(ip + gs_steplen(GSF_KOP));
}
opset : {
    const gsFast& f = *ip;
    if (sp - 3 < lim) goto out;
    gsObj &ref = s[sp - 3], &a = s[sp - 2], &b = s[sp - 1];
    if (a.type != GS_INT || b.type != GS_INT || ref.type != GS_REF) goto out;
    gsObj* target = gso_target(&ref);
    if (!target || (target->type != GS_INT && target->type != GS_NUL) || !gs_intop(f.c, a.i, b.i, r)) goto out;
    *target = gso_int(r);
    sp -= 3;
    GS_NEXT(ip + gs_steplen(GSF_OPSET));
}
kopset : {
    const gsFast& f = *ip;
    if (sp - 2 < lim || sp + 1 > ss) goto out;
    gsObj &ref = s[sp - 2], &a = s[sp - 1];
    if (a.type != GS_INT || ref.type != GS_REF) goto out;
    gsObj* target = gso_target(&ref);
    if (!target || (target->type != GS_INT && target->type != GS_NUL) || !gs_intop(f.c, a.i, f.b, r)) goto out;
    *target = gso_int(r);
    sp -= 2;
    GS_NEXT(ip + gs_steplen(GSF_KOPSET));
}
lidx : {
    if (!LocalElement(*ip, true)) goto out;
    GS_NEXT(ip + gs_steplen(GSF_LIDX));
}
lidxget : {
    if (!LocalElement(*ip, false)) goto out;
    GS_NEXT(ip + gs_steplen(GSF_LIDXGET));
}
cmpj : {
    const gsFast& f = *ip;
    if (sp - 2 < lim) goto out;
    const gsObj &a = s[sp - 2], &b = s[sp - 1];
    if (a.type != GS_INT || b.type != GS_INT || budgeted) goto out;
    const int order = gs_order(a.i, b.i);
    sp -= 2;
    GS_NEXT(f.e & order ? fast + f.d : ip + gs_steplen(GSF_CMPJ));
}
lop : {
    // Without an operation that cannot fail, only the PUSHLOC a, GET that
    // the entry starts with runs here. A string local is appended without
    // the copy the plain GET makes, where the storage would suffice for it.
    const gsFast& f = *ip;
    const gsObj* y = &loc[f.a];
    if (sp - 1 < lim || sp + 1 > ss) goto lget;
    gsObj& x = s[sp - 1];
    if (x.type == GS_INT && y->type == GS_INT) {
        if (!gs_intop(f.c, x.i, y->i, r)) goto lget;
        x.i = r;
        GS_NEXT(ip + gs_steplen(GSF_LOP));
    }
    if (budgeted || f.c != gsOp::ADD || x.type != GS_STR || y->type != GS_STR ||
        !gso_strappendbeside(&x, y, y->size + 1))
        goto lget;
    GS_NEXT(ip + gs_steplen(GSF_LOP));
}
sadd : {
    // The constant is appended without the copy the plain PUSHSTR makes,
    // where the storage would suffice for it.
    const gsFast& f = *ip;
    if (budgeted || sp - 1 < lim || sp + 1 > ss || s[sp - 1].type != GS_STR) goto out;
    gsObj text{};
    text.s = Fn(m_fn)->m_str[f.a];
    text.type = GS_STR;
    text.size = gs_strsize(text.s);
    if (!gso_strappendbeside(&s[sp - 1], &text, text.size + 1)) goto out;
    GS_NEXT(ip + gs_steplen(GSF_SADD));
}
lmove : {
    // Only values that own nothing: the plain GET copies the others, and the
    // plain SET of NUL leaves the local as it is.
    const gsFast& f = *ip;
    gsObj *x = &loc[f.a], *y = &loc[f.b];
    if (sp + 2 > ss || Owns(y) || y->type == GS_NUL || (x->type != y->type && x->type != GS_NUL)) goto out;
    *x = *y;
    GS_NEXT(ip + gs_steplen(GSF_LMOVE));
}
lsetk : {
    const gsFast& f = *ip;
    gsObj* x = &loc[f.a];
    if (sp + 2 > ss || (x->type != GS_INT && x->type != GS_NUL)) goto out;
    *x = gso_int(f.b);
    GS_NEXT(ip + gs_steplen(GSF_LSETK));
}
idxget : {
    if (budgeted || sp - 2 < lim) goto out;
    gsObj* t = Indexed(s[sp - 2], s[sp - 1]);
    if (!t) goto out;
    const int32_t i = s[sp - 1].i;
    sp -= 2; // a reference and an integer, which own nothing
    if (!PushCopy(&t->o[i])) {
        sp += 2;
        goto idx;
    }
    GS_NEXT(ip + gs_steplen(GSF_IDXGET));
}
// The element moves need the stack room their plain instructions take.
// Without a move to make, the instructions they start with run here.
elemtol : {
    const gsFast& f = *ip;
    gsObj* v = budgeted || sp + 3 > ss ? nullptr : Element(f.d, f.b, false);
    if (!v || !Store(&loc[f.a], *v)) goto pushloc;
    GS_NEXT(ip + gs_steplen(GSF_ELEMTOL));
}
relemtol : {
    const gsFast& f = *ip;
    gsObj* v = budgeted || sp + 3 > ss ? nullptr : Element(f.d, f.b, true);
    if (!v || !Store(&loc[f.a], *v)) goto pushloc;
    GS_NEXT(ip + gs_steplen(GSF_RELEMTOL));
}
ltoelem : {
    const gsFast& f = *ip;
    gsObj* target = budgeted || sp + 2 > ss ? nullptr : Element(f.a, f.b, false);
    if (!target || !Store(target, loc[f.d])) goto pushloc;
    GS_NEXT(ip + gs_steplen(GSF_LTOELEM));
}
ltorelem : {
    const gsFast& f = *ip;
    gsObj* target = budgeted || sp + 2 > ss ? nullptr : Element(f.a, f.b, true);
    if (!target || !Store(target, loc[f.d])) goto lget;
    GS_NEXT(ip + gs_steplen(GSF_LTORELEM));
}
elemtoelem : {
    const gsFast& f = *ip;
    gsObj* target = budgeted || sp + 3 > ss ? nullptr : Element(f.a, f.b, false);
    gsObj* v = target ? Element(f.a, f.d, false) : nullptr;
    if (!v || !Store(target, *v)) goto pushloc;
    GS_NEXT(ip + gs_steplen(GSF_ELEMTOELEM));
}
relemtorelem : {
    const gsFast& f = *ip;
    gsObj* target = budgeted || sp + 3 > ss ? nullptr : Element(f.a, f.b, true);
    gsObj* v = target ? Element(f.a, f.d, true) : nullptr;
    if (!v || !Store(target, *v)) goto lget;
    GS_NEXT(ip + gs_steplen(GSF_RELEMTORELEM));
}
ktoelem : {
    const gsFast& f = *ip;
    gsObj* target = budgeted || sp + 2 > ss ? nullptr : Element(f.a, f.b, false);
    if (!target || !Store(target, gso_int(f.d))) goto pushloc;
    GS_NEXT(ip + gs_steplen(GSF_KTOELEM));
}
ktorelem : {
    const gsFast& f = *ip;
    gsObj* target = budgeted || sp + 2 > ss ? nullptr : Element(f.a, f.b, true);
    if (!target || !Store(target, gso_int(f.d))) goto lget;
    GS_NEXT(ip + gs_steplen(GSF_KTORELEM));
}
lkidxget : {
    const gsFast& f = *ip;
    gsObj* v = budgeted || sp + 3 > ss ? nullptr : ElementNear(f, false);
    if (!v || Owns(v)) goto pushloc;
    s[sp++] = *v;
    GS_NEXT(ip + gs_steplen(GSF_LKIDXGET));
}
rkidxget : {
    const gsFast& f = *ip;
    gsObj* v = budgeted || sp + 3 > ss ? nullptr : ElementNear(f, true);
    if (!v || Owns(v)) goto lget;
    s[sp++] = *v;
    GS_NEXT(ip + gs_steplen(GSF_RKIDXGET));
}
callf : {
    // As CallScript does it, for a script function whose internal form is
    // made, with room for its locals and for the index the plain PUSHINT
    // would push.
    const gsFast& f = *ip;
    const gsFn* callee = Fn(f.a);
    if (budgeted || !callee || (callee->m_flags & (GSFN_DECLARED | GSFN_EXPORTED | GSFN_SCRIPT)) != GSFN_SCRIPT ||
        !callee->m_fast || m_cp >= m_cs)
        goto out;
    const int32_t n = f.b, base = sp - n, top = base + callee->m_locals;
    if (n > callee->m_params || base < lim || sp >= ss || top > ss || callee->m_locals < callee->m_params) goto out;
    m_c[m_cp++] = gsCall{m_fn, (int32_t)(ip - fast) + gs_steplen(GSF_CALLF), sb, base, m_frame};
    while (sp < top) s[sp++] = gsObj{};
    m_frame = -2 - callee->m_locals;
    m_fn = f.a;
    m_sb = sb = base;
    lim = top;
    loc = s + sb;
    fast = callee->m_fast;
    GS_NEXT(fast);
}
ret : {
    // A return to a script caller: the value moves down to the caller's top,
    // below the callee's frame.
    const gsFast& f = *ip;
    if (budgeted || m_cp <= m_cb + 1 || (f.a && sp <= sb)) goto out;
    const gsCall c = m_c[m_cp - 1];
    const gsFn* caller = Fn(c.fn);
    if (!caller || !caller->m_fast) goto out;
    gsObj v{};
    if (f.a) v = s[--sp];
    while (sp > sb) gso_del(&s[--sp]);
    if (m_frame >= 0) gso_slotfree(m_frame);
    m_cp--;
    m_frame = c.frame;
    m_fn = c.fn;
    m_sb = sb = c.sb;
    sp = c.sp;
    s[sp++] = v;
    lim = sb + caller->m_locals;
    loc = s + sb;
    fast = caller->m_fast;
    ip = fast + c.pc;
    if (sp < lim) goto out;
    GS_NEXT(ip);
}
#undef GS_JUMP
#undef GS_NEXT
out:
    m_sp = sp;
    m_pc = (int32_t)(ip - fast);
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
    return D9_Guard("gsVM::Run", [&]() -> int {
        D9_ASSERT_AS(m_env, "m_env", "gsVM::Run");
        if (!m_env || m_fn == -1) return 0;
        m_err = 0;
        gsFn* fn = nullptr;
        const gsFast* fast = nullptr;
        uint32_t codesize = 0;
        int32_t fnindex = -2;
        // Takes up the function m_fn names; false when it has no code.
        auto Enter = [&] {
            fnindex = m_fn;
            fn = m_env->GetFn(m_fn);
            if (!fn || !fn->m_code) return false;
            if (!fn->m_fast) fn->m_fast = gs_fastcode(fn, m_fuse);
            fast = fn->m_fast;
            codesize = (uint32_t)fn->m_codesize;
            return true;
        };
        for (;;) {
            if (fnindex != m_fn && !Enter()) return 1;
            if ((uint32_t)m_pc >= codesize) return 1;
            if (fast[m_pc].op != GSF_PLAIN) {
                if (m_budget >= 0)
                    RunFast<true>(fast, fn->m_locals);
                else
                    RunFast<false>(fast, fn->m_locals);
                if (fnindex != m_fn && !Enter()) return 1;
                if ((uint32_t)m_pc >= codesize) return 1;
            }
            if (fast[m_pc].op == GSF_CALLF && m_sp < m_ss) {
                // PUSHINT f, CALL n without the round trip of the index.
                m_pc++;
                int r = Call(fast[m_pc - 1].a, fast[m_pc - 1].b);
                if (r) return r;
                if (m_err) return m_err;
                fnindex = -2;
                continue;
            }
            const gsInstr in = fn->m_code[m_pc];
            if ((uint32_t)in.op >= gsOp::COUNT) {
                Error(gsErr::UNKNOWNOP, in.op, 0, nullptr);
                return gsErr::UNKNOWNOP;
            }
            int32_t next = m_pc + 1;
            Spend();
            switch (in.op) {
            case gsOp::NOP: break;
            case gsOp::SET: OpSet(); break;
            case gsOp::GET: {
                gsObj* target;
                gsObj r{};
                if (PopRef(target, -1)) gso_copy(&r, target);
                Push(r);
                break;
            }
            case gsOp::VAR: {
                int32_t i;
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
                f.i = in.operand;
                f.type = GS_FLT;
                Push(f);
                break;
            }
            case gsOp::PUSHSTR: OpPushStr(fn, in.operand); break;
            case gsOp::PUSHTAB: OpPushTab(in.operand); break;
            case gsOp::PUSHLOC:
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
                if (truth == (in.op == gsOp::JNZ)) next = in.operand;
                break;
            }
            case gsOp::CALL: {
                int32_t f;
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
            default: OpArith(in.op); break;
            }
            m_pc = next;
            CheckRefused();
            if (m_err) return m_err;
        }
    });
}

int gsVM::Call(int f, int n)
{
    gsFn* fn = m_env ? m_env->GetFn(f) : nullptr;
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
    if (m_sp - n < m_sb) {
        Error(gsErr::STACKUNDERFLOW, 0, 0, nullptr);
        return gsErr::STACKUNDERFLOW;
    }
    return fn->m_flags & GSFN_EXPORTED ? CallNative(fn, f, n) : CallScript(fn, f, n);
}

int gsVM::CallScript(const gsFn* fn, int f, int n)
{
    int p = fn->m_params;
    if (n > p) {
        Error(gsErr::BADARGCOUNT, p, n, nullptr);
        return gsErr::BADARGCOUNT;
    }
    if (!Spend()) return gsErr::STOPPED;
    for (; n < p; n++) Push(gsObj{});
    m_c[m_cp++] = gsCall{m_fn, m_pc + 1, m_sb, m_sp - n, m_frame};
    m_sb = m_sp - n;
    for (int k = p; k < fn->m_locals; k++) Push(gsObj{});
    m_frame = -2 - (m_sp - m_sb);
    m_pc = 0;
    m_fn = f;
    return 0;
}

int gsVM::CallNative(const gsFn* fn, int f, int n)
{
    m_c[m_cp++] = gsCall{m_fn, m_pc + 1, m_sb, m_sp - n, m_frame};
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
    if (ret == 1 && m_sp > m_sb) r = m_s[--m_sp];
    Return();
    Push(r);
    return 0;
}
