// Fast steps: calls of script functions and returns to a script caller,
// made inside the loop, which then goes on in the callee's or the caller's
// internal form.
#pragma once

#include "Engine/Gs/gsfastloop.h"
#include "Engine/Gs/gsenv.h"

// Takes up function fn (number index) with its frame at sb.
inline void gsFastLoop::Enter(const gsFn* fn, int32_t index, int32_t sb)
{
    m_vm.m_fn = index;
    m_vm.m_sb = sb;
    m_lim = sb + fn->m_locals;
    m_loc = m_s + sb;
    m_fast = fn->m_fast;
}

// As CallScript does it, for a script function whose internal form is made,
// with room for its locals; false for other calls, and for any call while a
// budget is in force.
bool gsFastLoop::Step(gsStep::CALLF f)
{
    const gsFn* callee = Fn(f.function());
    const int32_t n = f.args(), base = m_sp - n;
    if (m_budgeted || !callee || (callee->m_flags & (GSFN_DECLARED | GSFN_EXPORTED | GSFN_SCRIPT)) != GSFN_SCRIPT ||
        !callee->m_fast || m_vm.m_cp >= m_vm.m_cs || n > callee->m_params || base < m_lim ||
        callee->m_locals < callee->m_params || base + callee->m_locals > m_ss)
        return false;
    m_vm.m_c[m_vm.m_cp++] = gsCall{m_vm.m_fn, (int32_t)(m_ip - m_fast) + f.kLength, Base(), base, m_vm.m_frame};
    while (m_sp < base + callee->m_locals) m_s[m_sp++] = gsObj{};
    m_vm.m_frame = -2 - callee->m_locals;
    Enter(callee, f.function(), base);
    m_next = m_fast;
    return true;
}

// The call of a step that the loop does not make itself, made as the plain
// CALL makes it, from the CALL the step ends with.
template <class V>
int gsFastLoop::CallThrough(V f)
{
    m_vm.m_sp = m_sp;
    m_vm.m_pc = (int32_t)(m_ip - m_fast) + V::kLength - 1;
    return m_vm.Call(f.function(), f.args());
}

// A return to a script caller: the value moves down to the caller's top,
// below the callee's frame. Where the caller's stack then lies below its
// locals, the plain dispatch goes on at the caller's instruction.
bool gsFastLoop::Step(gsStep::RET f)
{
    const int32_t sb = Base();
    if (m_vm.m_cp <= m_vm.m_cb + 1 || (f.returns() && m_sp <= sb)) return false;
    const gsCall c = m_vm.m_c[m_vm.m_cp - 1];
    const gsFn* caller = Fn(c.fn);
    if (!caller || !caller->m_fast) return false;
    gsObj v{};
    if (f.returns()) v = m_s[--m_sp];
    while (m_sp > sb) gso_del(&m_s[--m_sp]);
    if (m_vm.m_frame >= 0) gso_slotfree(m_vm.m_frame);
    m_vm.m_cp--;
    m_vm.m_frame = c.frame;
    m_sp = c.sp;
    m_s[m_sp++] = v;
    Enter(caller, c.fn, c.sb);
    m_ip = m_next = m_fast + c.pc;
    return m_sp >= m_lim;
}
