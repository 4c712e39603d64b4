// Fast steps: jumps, compare and jump, and the end of a counted loop.
#pragma once

#include "Engine/Gs/gsfastloop.h"

bool gsFastLoop::Step(gsStep::JMP f)
{
    m_next = m_fast + f.target();
    return true;
}

bool gsFastLoop::Step(gsStep::JUMPIF f)
{
    const gsObj& c = m_s[m_sp - 1];
    if (c.type != GS_INT) return false;
    m_sp--;
    m_next = (c.i != 0) == (f.opcode() == gsOp::JNZ) ? m_fast + f.target() : m_ip + f.kLength;
    return true;
}

// A constant condition (while (1)): where it leads was decided when the
// entry was made.
bool gsFastLoop::Step(gsStep::KJUMP f)
{
    m_next = m_fast + f.target();
    return true;
}

bool gsFastLoop::Step(gsStep::CMPJ f)
{
    const gsObj &a = m_s[m_sp - 2], &b = m_s[m_sp - 1];
    if (a.type != GS_INT || b.type != GS_INT) return false;
    m_sp -= 2;
    return Branch(f, gs_order(a.i, b.i));
}

bool gsFastLoop::Step(gsStep::LKCMPJ f)
{
    const gsObj& v = m_loc[f.local()];
    return v.type == GS_INT && Branch(f, gs_order(v.i, f.value()));
}

bool gsFastLoop::Step(gsStep::LLCMPJ f)
{
    const gsObj &x = m_loc[f.left()], &y = m_loc[f.right()];
    return x.type == GS_INT && y.type == GS_INT && Branch(f, gs_order(x.i, y.i));
}

bool gsFastLoop::Step(gsStep::LSTEPJ f)
{
    if (!Stepped(m_loc[f.local()], f.step())) return false;
    m_next = m_fast + f.target();
    return true;
}
