// The fast loop and its dispatch; the steps' bodies are in the families'
// files, the steps themselves in gsfast.def.
#include "Engine/Gs/gsfastloop.h"

#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gsfast_calls.h"
#include "Engine/Gs/gsfast_elements.h"
#include "Engine/Gs/gsfast_jumps.h"
#include "Engine/Gs/gsfast_locals.h"
#include "Engine/Gs/gsfast_operators.h"
#include "Engine/Gs/gsfast_stack.h"

// Threaded dispatch: each step jumps straight to the next one's code, one
// indirect jump per step (GCC is kept from merging them, see CMakeLists).
// Entries name plain opcodes by their numbers, then the fused steps.
template <bool kBudgeted>
int gs_runfast(gsVM& vm, const gsFast* fast, int32_t locals)
{
    gsFastLoop loop(vm, fast, locals, kBudgeted);
    if (loop.m_sp < loop.m_lim) return -1;
    static const void* const kStep[] = {
#define GS_OP(name, listing, step) &&step_##step,
#include "Engine/Gs/gsops.def"
#undef GS_OP
#define GS_PLAIN(name, budget, parts)
#define GS_FUSED(name, budget, fallback, parts) &&step_##name,
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED
        &&step_PLAIN};
    static_assert(sizeof(kStep) / sizeof(*kStep) == GSF_PLAIN + 1, "one step for every entry op");
    // A jump to a loop's condition runs the condition next without a dispatch.
    // The empty asm statements cost nothing and keep GCC's code motion from
    // spreading work over every dispatch: without the first, the next entry's
    // address is added in after the table is read, which keeps the read from
    // joining the jump (jmp *(table, op, 8)); without the second, each step
    // would work out m_lim + 1 and m_lim + 2 for the next one's checks.
#define GS_JUMP(to, cond)                           \
    do {                                            \
        loop.m_ip = (to);                           \
        if ((cond) == GSF_LKCMPJ) goto step_LKCMPJ; \
        if ((cond) == GSF_LLCMPJ) goto step_LLCMPJ; \
        asm("" : "+r"(loop.m_ip));                  \
        goto* kStep[loop.m_ip->op];                 \
    } while (0)
    // A step runs when its row lets it, else its fallback does; a call the
    // loop does not make itself goes through gsVM::Call, and the loop leaves.
#define GS_STEP(name, fallback)                                                                        \
    step_##name:                                                                                       \
    {                                                                                                  \
        const gsStep::name f{*loop.m_ip};                                                              \
        asm("" : "+r"(loop.m_lim));                                                                    \
        if (!loop.Ready<kBudgeted>(f)) goto step_##fallback;                                           \
        if (!loop.Step(f)) {                                                                           \
            if constexpr (gsStep::name::kInfo.Part(gsPartKind::Call) >= 0) return loop.CallThrough(f); \
            goto step_##fallback;                                                                      \
        }                                                                                              \
        GS_JUMP(loop.Next(f), gsFastLoop::Cond(f));                                                    \
    }
    goto* kStep[loop.m_ip->op];
#define GS_PLAIN(name, budget, parts) GS_STEP(name, PLAIN)
#define GS_FUSED(name, budget, fallback, parts) GS_STEP(name, fallback)
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED
#undef GS_STEP
#undef GS_JUMP
step_PLAIN:
    vm.m_sp = loop.m_sp;
    vm.m_pc = (int32_t)(loop.m_ip - loop.m_fast);
    return -1;
}

template int gs_runfast<true>(gsVM& vm, const gsFast* fast, int32_t locals);
template int gs_runfast<false>(gsVM& vm, const gsFast* fast, int32_t locals);
