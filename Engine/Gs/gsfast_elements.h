// Fast steps: table elements read, referred to and written, the table in a
// local or referred to by one ("R" steps), at an index on the stack, in a
// local or near one.
#pragma once

#include "Engine/Gs/gsfastloop.h"

// The table a reference designates when the index is inside it, or null.
inline gsObj* gsFastLoop::Indexed(const gsObj& ref, const gsObj& index)
{
    if (ref.type != GS_REF || index.type != GS_INT) return nullptr;
    gsObj* t = gso_target(&ref);
    return t && t->type == GS_TAB && (uint32_t)index.i < (uint32_t)t->size ? t : nullptr;
}

// Pushes a reference to element i of the table t, or the element itself
// as the plain GET would (see PushCopy).
inline bool gsFastLoop::PushElement(gsObj* t, int32_t i, bool ref)
{
    if (!ref) return PushCopy(&t->o[i]);
    m_s[m_sp++] = gso_elemref(t, i);
    return true;
}

// The same for the element of the table in local f.table(), indexed by local
// f.index(), or of the table that local refers to.
template <class V>
bool gsFastLoop::LocalElement(V f, bool ref)
{
    gsObj &t = m_loc[f.table()], &i = m_loc[f.index()];
    return t.type == GS_TAB && i.type == GS_INT && (uint32_t)i.i < (uint32_t)t.size && PushElement(&t, i.i, ref);
}

template <class V>
bool gsFastLoop::ReferredElement(V f, bool ref)
{
    const gsObj& i = m_loc[f.index()];
    gsObj* t = Indexed(m_loc[f.table()], i);
    return t && PushElement(t, i.i, ref);
}

// Element i of the table in local table, or of the table that local refers
// to; null where the plain IDX would not take it as it is.
inline gsObj* gsFastLoop::ElementAt(int32_t table, const gsObj& i, bool viaref) const
{
    const gsObj& a = m_loc[table];
    if (viaref) {
        gsObj* t = Indexed(a, i);
        return t ? &t->o[i.i] : nullptr;
    }
    return a.type == GS_TAB && i.type == GS_INT && (uint32_t)i.i < (uint32_t)a.size ? &a.o[i.i] : nullptr;
}

// The same at the index local f.index() <f.oper()> f.value(), which must be
// an integer operation that cannot fail.
template <class V>
gsObj* gsFastLoop::ElementNear(V f, bool viaref) const
{
    const gsObj& i = m_loc[f.index()];
    int32_t at;
    if (i.type != GS_INT || !gs_intop(f.oper(), i.i, f.value(), at)) return nullptr;
    return ElementAt(f.table(), gso_int(at), viaref);
}

bool gsFastLoop::Step(gsStep::IDX)
{
    gsObj* t = Indexed(m_s[m_sp - 2], m_s[m_sp - 1]);
    if (!t) return false;
    m_s[m_sp - 2] = gso_elemref(t, m_s[m_sp - 1].i);
    m_sp--;
    return true;
}

bool gsFastLoop::Step(gsStep::IDXGET)
{
    gsObj* t = Indexed(m_s[m_sp - 2], m_s[m_sp - 1]);
    if (!t) return false;
    const int32_t i = m_s[m_sp - 1].i;
    m_sp -= 2; // a reference and an integer, which own nothing
    if (PushCopy(&t->o[i])) return true;
    m_sp += 2;
    return false;
}

bool gsFastLoop::Step(gsStep::LIDX f)
{
    return LocalElement(f, true);
}

bool gsFastLoop::Step(gsStep::LIDXGET f)
{
    return LocalElement(f, false);
}

bool gsFastLoop::Step(gsStep::RIDX f)
{
    return ReferredElement(f, true);
}

bool gsFastLoop::Step(gsStep::RIDXGET f)
{
    return ReferredElement(f, false);
}

bool gsFastLoop::Step(gsStep::LKIDXGET f)
{
    const gsObj* v = ElementNear(f, false);
    if (!v || Owns(v)) return false;
    m_s[m_sp++] = *v;
    return true;
}

bool gsFastLoop::Step(gsStep::RKIDXGET f)
{
    const gsObj* v = ElementNear(f, true);
    if (!v || Owns(v)) return false;
    m_s[m_sp++] = *v;
    return true;
}

// The moves: a GET of what they read, then a SET into what they write, with
// nothing to copy (see Store).
bool gsFastLoop::Step(gsStep::ELEMTOL f)
{
    const gsObj* v = Element(f.table(), f.index(), false);
    return v && Store(&m_loc[f.to()], *v);
}

bool gsFastLoop::Step(gsStep::RELEMTOL f)
{
    const gsObj* v = Element(f.table(), f.index(), true);
    return v && Store(&m_loc[f.to()], *v);
}

bool gsFastLoop::Step(gsStep::LTOELEM f)
{
    gsObj* target = Element(f.table(), f.index(), false);
    return target && Store(target, m_loc[f.from()]);
}

bool gsFastLoop::Step(gsStep::LTORELEM f)
{
    gsObj* target = Element(f.table(), f.index(), true);
    return target && Store(target, m_loc[f.from()]);
}

bool gsFastLoop::Step(gsStep::KTOELEM f)
{
    gsObj* target = Element(f.table(), f.index(), false);
    return target && Store(target, gso_int(f.value()));
}

bool gsFastLoop::Step(gsStep::KTORELEM f)
{
    gsObj* target = Element(f.table(), f.index(), true);
    return target && Store(target, gso_int(f.value()));
}

bool gsFastLoop::Step(gsStep::ELEMTOELEM f)
{
    gsObj* target = Element(f.table(), f.to(), false);
    const gsObj* v = target ? Element(f.table(), f.from(), false) : nullptr;
    return v && Store(target, *v);
}

bool gsFastLoop::Step(gsStep::RELEMTORELEM f)
{
    gsObj* target = Element(f.table(), f.to(), true);
    const gsObj* v = target ? Element(f.table(), f.from(), true) : nullptr;
    return v && Store(target, *v);
}
