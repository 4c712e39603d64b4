// Fast steps: locals, constants and references pushed, read and written.
#pragma once

#include "Engine/Gs/gsfastloop.h"
#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gsutil.h"

bool gsFastLoop::Step(gsStep::PUSHLOC f)
{
    // Ready has already checked the room this row asks for, so the push needs no bounds test; the
    // reference names the running frame's slot and the local index that gs_fastcode checked.
    m_s[m_sp++] = gso_slotref(m_vm.FrameSlot(), f.local());
    return true;
}

bool gsFastLoop::Step(gsStep::PUSHINT f)
{
    m_s[m_sp++] = gso_int(f.value());
    return true;
}

// The copy the plain PUSHSTR makes, where the memory ceiling grants it.
bool gsFastLoop::Step(gsStep::PUSHSTR f)
{
    const char* text = Fn(m_vm.m_fn)->m_str[f.text()];
    // Returning false before anything is pushed leaves the stack untouched, so the plain PUSHSTR
    // runs and deals with a copy the ceiling refuses.
    if (!gso_strfits(gs_strsize(text))) return false;
    gso_strset(&m_s[m_sp++], text);
    return true;
}

bool gsFastLoop::Step(gsStep::GET)
{
    if (m_s[m_sp - 1].type != GS_REF) return false;
    const gsObj* target = gso_target(&m_s[m_sp - 1]);
    if (!target) return false;
    // Popping the reference first lets the copy land in its slot; a refused copy restores m_sp,
    // because a step that returns false must have changed nothing.
    m_sp--; // the reference owns nothing
    if (PushCopy(target)) return true;
    m_sp++;
    return false;
}

bool gsFastLoop::Step(gsStep::SET)
{
    gsObj &ref = m_s[m_sp - 2], &v = m_s[m_sp - 1];
    // A void value, or a target of another type that is not void, is left to the plain SET.
    if (ref.type != GS_REF || v.type == GS_NUL) return false;
    gsObj* target = gso_target(&ref);
    if (!target || (target->type != v.type && target->type != GS_NUL)) return false;
    // The target's old contents are released before it takes v's; dropping both slots with m_sp -=
    // 2, without deleting v, moves v's ownership to the target.
    gso_del(target);
    *target = v;
    m_sp -= 2;
    return true;
}

bool gsFastLoop::Step(gsStep::LGET f)
{
    return PushCopy(&m_loc[f.local()]);
}

bool gsFastLoop::Step(gsStep::LL f)
{
    const gsObj *x = &m_loc[f.first()], *y = &m_loc[f.second()];
    // Strings and tables would need copies, so a pair holding either goes to the plain
    // instructions.
    if (Owns(x) || Owns(y)) return false;
    m_s[m_sp] = *x;
    m_s[m_sp + 1] = *y;
    m_sp += 2;
    return true;
}

bool gsFastLoop::Step(gsStep::KK f)
{
    m_s[m_sp] = gso_int(f.first());
    m_s[m_sp + 1] = gso_int(f.second());
    m_sp += 2;
    return true;
}
