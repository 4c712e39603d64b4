// Fast steps: assignments to locals.
#pragma once

#include "Engine/Gs/gsfastloop.h"

bool gsFastLoop::Step(gsStep::LLOPSET f)
{
    gsObj &x = m_loc[f.local()], &y = m_loc[f.other()];
    int32_t r;
    if (x.type != GS_INT || y.type != GS_INT || !gs_intop(f.oper(), x.i, y.i, r)) return false;
    x.i = r;
    return true;
}

bool gsFastLoop::Step(gsStep::LKOPSET f)
{
    gsObj& x = m_loc[f.local()];
    int32_t r;
    if (x.type != GS_INT || !gs_intop(f.oper(), x.i, f.value(), r)) return false;
    x.i = r;
    return true;
}

bool gsFastLoop::Step(gsStep::LSTEP f)
{
    return Stepped(m_loc[f.local()], f.step());
}

// Only values that own nothing: the plain GET copies the others, and the
// plain SET of NUL leaves the local as it is.
bool gsFastLoop::Step(gsStep::LMOVE f)
{
    return Store(&m_loc[f.to()], m_loc[f.from()]);
}

bool gsFastLoop::Step(gsStep::LSETK f)
{
    return Store(&m_loc[f.to()], gso_int(f.value()));
}
