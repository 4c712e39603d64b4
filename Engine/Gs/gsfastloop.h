// The machine's fast loop: the steps of gsfast.def, carried out back to
// back from m_pc for as long as each cannot fail. The first one that could
// fail is left untouched for its fallback, in the end for the plain
// instruction at m_pc. Fast paths raise no errors, so the run status needs no
// check after them. The machine's state lives in the loop's members
// meanwhile, the loop being a local of the function that runs it (stores into
// stack values could otherwise alias the machine's own fields and force
// reloads), and is written back on the way out. Calls of script functions
// and returns to a script caller stay in the loop: m_fn names the function
// running on the way out. Other calls go through gsVM::Call, after which the
// loop leaves (see gs_runfast).
//
// The function's locals lie below the temporaries, so a step runs only while
// the stack holds all of them, and takes operands only from above them: a
// local index in an entry then needs no check (gs_fastcode checked it), and
// an operand below that line leaves the instruction to the plain dispatch.
#pragma once

#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gsfast.h"
#include "Engine/Gs/gsvm.h"

class gsFastLoop {
    template <bool kBudgeted>
    friend int gs_runfast(gsVM& vm, const gsFast* fast, int32_t locals);

    [[gnu::always_inline]] inline gsFastLoop(gsVM& vm, const gsFast* fast, int32_t locals, bool budgeted);

    // The bodies of the steps, one per row, in the files of their families
    // (gsfast_*.h). Each returns false when it cannot run as it is, having
    // changed nothing; its fallback then runs. A step that may jump sets
    // m_next to the entry it goes on with. The loop has checked the budget,
    // the room and the operands below the top that the row asks for.
#define GS_PLAIN(name, budget, parts) [[gnu::always_inline]] inline bool Step(gsStep::name f);
#define GS_FUSED(name, budget, fallback, parts) GS_PLAIN(name, budget, parts)
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED

    // Whether step V may run now: the budget lets it, the stack has the room
    // its instructions fill and holds the operands they take above the locals.
    template <bool kBudgeted, class V>
    [[gnu::always_inline]] bool Ready(V) const
    {
        constexpr int room = V::kInfo.Room(), takes = V::kInfo.Takes();
        return (!kBudgeted || V::kInfo.budget == gsBudget::RUNS) && (room == 0 || m_sp + room <= m_ss) &&
               (takes == 0 || m_sp > m_lim + (takes - 1));
    }
    // The entry after a step that ran, or the one a step that may jump
    // chose (m_next).
    template <class V>
    const gsFast* Next(V) const
    {
        if constexpr (V::kInfo.Jumps())
            return m_next;
        else
            return m_ip + V::kLength;
    }
    // The op of the entry a jump leads to, where its row keeps it.
    template <class V>
    static uint8_t Cond(V f)
    {
        if constexpr (requires { f.cond(); })
            return f.cond();
        else
            return 0;
    }

    // Shared by the families.
    const gsFn* Fn(int32_t i) const
    {
        return (uint32_t)i < m_fncount ? m_fns[i] : nullptr;
    }
    // The frame base, m_sb.
    int32_t Base() const
    {
        return (int32_t)(m_loc - m_s);
    }
    // Strings and tables are copied by the plain instructions, which turn a
    // refused copy into an error.
    static bool Owns(const gsObj* v)
    {
        return v->type == GS_STR || v->type == GS_TAB;
    }
    [[gnu::always_inline]] inline bool PushCopy(const gsObj* v);
    [[gnu::always_inline]] inline bool Store(gsObj* target, const gsObj& v);
    [[gnu::always_inline]] inline void Enter(const gsFn* fn, int32_t index, int32_t sb);
    template <class V>
    int CallThrough(V f);
    // Elements.
    [[gnu::always_inline]] static inline gsObj* Indexed(const gsObj& ref, const gsObj& index);
    [[gnu::always_inline]] inline bool PushElement(gsObj* t, int32_t i, bool ref);
    template <class V>
    [[gnu::always_inline]] inline bool LocalElement(V f, bool ref);
    template <class V>
    [[gnu::always_inline]] inline bool ReferredElement(V f, bool ref);
    [[gnu::always_inline]] inline gsObj* ElementAt(int32_t table, const gsObj& i, bool viaref) const;
    gsObj* Element(int32_t table, int32_t index, bool viaref) const
    {
        return ElementAt(table, m_loc[index], viaref);
    }
    template <class V>
    [[gnu::always_inline]] inline gsObj* ElementNear(V f, bool viaref) const;
    // Operations.
    [[gnu::always_inline]] inline bool SetResult(gsObj& ref, int oper, int32_t a, int32_t b);
    // An integer local moved one up (INC) or down (DEC); false for others.
    static bool Stepped(gsObj& x, uint8_t incdec)
    {
        if (x.type != GS_INT) return false;
        x.i = (int32_t)((uint32_t)x.i + (incdec == gsOp::INC ? 1u : ~0u));
        return true;
    }
    // Jumps.
    template <class V>
    bool Branch(V f, int order)
    {
        m_next = f.orders() & order ? m_fast + f.target() : m_ip + V::kLength;
        return true;
    }

    gsVM& m_vm;
    gsObj* const m_s;
    const int32_t m_ss;
    int32_t m_lim; // the frame base + the running function's locals
    int32_t m_sp;
    gsObj* m_loc; // the running function's locals
    const gsFast* m_fast;
    const gsFast* m_ip;
    const gsFast* m_next; // where a step that may jump goes on
    // The functions, as GetFn finds them: none is added while the loop runs,
    // as only a native could add one, and the loop leaves after a native.
    gsFn* const* const m_fns;
    const uint32_t m_fncount;
    // Constant for a run: gs_runfast is made once for each value, and the
    // tests of it fold away.
    const bool m_budgeted;
};

inline gsFastLoop::gsFastLoop(gsVM& vm, const gsFast* fast, int32_t locals, bool budgeted)
    : m_vm(vm), m_s(vm.m_s), m_ss(vm.m_ss), m_lim(vm.m_sb + locals), m_sp(vm.m_sp), m_loc(vm.m_s + vm.m_sb),
      m_fast(fast), m_ip(fast + vm.m_pc), m_fns(vm.m_env->m_fn), m_fncount((uint32_t)vm.m_env->m_fnsize),
      m_budgeted(budgeted)
{}

// Pushes what the plain GET makes of v: the value itself, or a copy of a
// string where the memory ceiling grants one; false otherwise. A budget
// counts the plain GET of what owns storage, so such a GET stays plain.
inline bool gsFastLoop::PushCopy(const gsObj* v)
{
    if (!Owns(v)) {
        m_s[m_sp++] = *v;
        return true;
    }
    if (m_budgeted || v->type != GS_STR || !gso_strfits(v->size)) return false;
    gso_strcpy(&m_s[m_sp++], v);
    return true;
}

// A GET of v, then a SET of the copy into target, where the GET copies
// nothing and the SET merely stores; false otherwise.
inline bool gsFastLoop::Store(gsObj* target, const gsObj& v)
{
    if (Owns(&v) || v.type == GS_NUL || (target->type != v.type && target->type != GS_NUL)) return false;
    *target = v;
    return true;
}
