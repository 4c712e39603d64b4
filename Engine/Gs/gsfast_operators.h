// Fast steps: operators on integers (and appends to strings) whose operands
// are on the stack, in locals or constants.
#pragma once

#include "Engine/Gs/gsfastloop.h"
#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gsutil.h"

// Two integers, or, without a budget, two strings appended in place where
// the storage would suffice for the copy the plain ADD makes.
bool gsFastLoop::Step(gsStep::BINARY f)
{
    gsObj &a = m_s[m_sp - 2], &b = m_s[m_sp - 1];
    int32_t r;
    if (a.type == GS_INT && b.type == GS_INT) {
        if (!gs_intop(f.oper(), a.i, b.i, r)) return false;
        a.i = r;
    } else if (!m_budgeted && f.oper() == gsOp::ADD && a.type == GS_STR && b.type == GS_STR &&
               gso_strappendbeside(&a, &b, 0)) {
        gso_del(&b);
    } else {
        return false;
    }
    m_sp--;
    return true;
}

bool gsFastLoop::Step(gsStep::KOP f)
{
    gsObj& a = m_s[m_sp - 1];
    int32_t r;
    if (a.type != GS_INT || !gs_intop(f.oper(), a.i, f.value(), r)) return false;
    a.i = r;
    return true;
}

// The value on top and a local. A string local is appended without the copy
// the plain GET makes, where the storage would suffice for it.
bool gsFastLoop::Step(gsStep::LOP f)
{
    const gsObj& y = m_loc[f.local()];
    gsObj& x = m_s[m_sp - 1];
    int32_t r;
    if (x.type == GS_INT && y.type == GS_INT) {
        if (!gs_intop(f.oper(), x.i, y.i, r)) return false;
        x.i = r;
        return true;
    }
    return !m_budgeted && f.oper() == gsOp::ADD && x.type == GS_STR && y.type == GS_STR &&
           gso_strappendbeside(&x, &y, y.size + 1);
}

bool gsFastLoop::Step(gsStep::LKOP f)
{
    const gsObj& v = m_loc[f.local()];
    int32_t r;
    if (v.type != GS_INT || !gs_intop(f.oper(), v.i, f.value(), r)) return false;
    m_s[m_sp++] = gso_int(r);
    return true;
}

bool gsFastLoop::Step(gsStep::LLOP f)
{
    const gsObj &x = m_loc[f.left()], &y = m_loc[f.right()];
    int32_t r;
    if (x.type != GS_INT || y.type != GS_INT || !gs_intop(f.oper(), x.i, y.i, r)) return false;
    m_s[m_sp++] = gso_int(r);
    return true;
}

// The constant is appended without the copy the plain PUSHSTR makes, where
// the storage would suffice for it.
bool gsFastLoop::Step(gsStep::SADD f)
{
    if (m_s[m_sp - 1].type != GS_STR) return false;
    gsObj text{};
    text.s = Fn(m_vm.m_fn)->m_str[f.text()];
    text.type = GS_STR;
    text.size = gs_strsize(text.s);
    return gso_strappendbeside(&m_s[m_sp - 1], &text, text.size + 1);
}

// The integer result of a <oper> b stored through ref, where the SET would
// merely store it; false otherwise.
inline bool gsFastLoop::SetResult(gsObj& ref, int oper, int32_t a, int32_t b)
{
    if (ref.type != GS_REF) return false;
    gsObj* target = gso_target(&ref);
    int32_t r;
    if (!target || (target->type != GS_INT && target->type != GS_NUL) || !gs_intop(oper, a, b, r)) return false;
    *target = gso_int(r);
    return true;
}

bool gsFastLoop::Step(gsStep::OPSET f)
{
    const gsObj &a = m_s[m_sp - 2], &b = m_s[m_sp - 1];
    if (a.type != GS_INT || b.type != GS_INT || !SetResult(m_s[m_sp - 3], f.oper(), a.i, b.i)) return false;
    m_sp -= 3;
    return true;
}

bool gsFastLoop::Step(gsStep::KOPSET f)
{
    const gsObj& a = m_s[m_sp - 1];
    if (a.type != GS_INT || !SetResult(m_s[m_sp - 2], f.oper(), a.i, f.value())) return false;
    m_sp -= 2;
    return true;
}
