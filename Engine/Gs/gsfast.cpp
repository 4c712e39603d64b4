#include "Engine/Gs/gsfast.h"

#include <array>

#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gsenv.h"

namespace {

constexpr int kSteps = sizeof(kGsSteps) / sizeof(*kGsSteps);
static_assert(kSteps == GSS_PLAIN && GSF_PLAIN <= UINT8_MAX, "one row per step, and entry ops fit a byte");

// Whether the first parts of step s are the parts of step f, slot for slot.
constexpr bool Begins(const gsStepInfo& s, const gsStepInfo& f)
{
    if (f.Parts() > s.Parts()) return false;
    for (int p = 0; p < f.Parts(); p++)
        if (f.parts[p].kind != s.parts[p].kind || f.Slot(p) != s.Slot(p)) return false;
    return true;
}

// Whether part p may stand where it does: a repeated local after the local,
// and each derived part after the instructions it is derived from.
constexpr bool Placed(const gsStepInfo& s, int p)
{
    auto is = [&](int q, gsPartKind kind) { return q >= 0 && s.parts[q].kind == kind; };
    switch (s.parts[p].kind) {
    case gsPartKind::PushLocSame: return is(s.Find(s.parts[p].name), gsPartKind::PushLoc);
    case gsPartKind::Orders: return is(p - 2, gsPartKind::Cmp) && is(p - 1, gsPartKind::JzNz);
    case gsPartKind::Decided: return is(p - 2, gsPartKind::PushInt) && is(p - 1, gsPartKind::JzNz);
    case gsPartKind::Cond: return is(p - 1, gsPartKind::Jmp) || is(p - 1, gsPartKind::Decided);
    default: return true;
    }
}

// Plain rows come first and match one instruction, fused ones more; each
// part stands where it may; the operands fit an entry; a fallback begins its
// step; and a jump that is followed on to where it leads (COND) belongs to a
// step that a budget leaves to the plain code, which counts every jump.
constexpr bool RowsHold()
{
    for (int id = 0; id < kSteps; id++) {
        const gsStepInfo& s = kGsSteps[id];
        if (s.fused != (id >= kGsPlainSteps) || (s.fused ? s.Length() < 2 : s.Length() != 1)) return false;
        if (s.Part(gsPartKind::Cond) >= 0 && s.budget != gsBudget::FALLS) return false;
        int numbers = 0, codes = 0;
        for (int p = 0; p < s.Parts(); p++) {
            numbers += s.parts[p].Number();
            codes += s.parts[p].Code();
            if (!Placed(s, p)) return false;
        }
        if (numbers > 3 || codes > 3) return false;
        if (s.fallback != GSS_PLAIN && !Begins(s, kGsSteps[s.fallback])) return false;
    }
    return true;
}
static_assert(RowsHold(), "gsfast.def: a row's parts, slots or fallback do not fit");

// Each opcode that names a step in gsops.def matches that step's part.
constexpr bool OpcodesHold()
{
    for (int op = 0; op < gsOp::COUNT; op++) {
        const int id = gs_stepof(op);
        if (id != GSS_PLAIN && (kGsSteps[id].fused || !kGsSteps[id].parts[0].Matches(op))) return false;
    }
    return true;
}
static_assert(OpcodesHold(), "gsops.def names a step that does not take the opcode");

// Two fused steps of one length never match the same instructions, so of
// the rows that match at one place the longest is a single one.
constexpr bool Unambiguous()
{
    // The opcodes each instruction of step s matches, in order.
    auto Instructions = [](const gsStepInfo& s, uint64_t(&set)[gsStepInfo::kMaxParts]) {
        int n = 0;
        for (int p = 0; p < s.Parts(); p++)
            if (s.parts[p].Instruction()) set[n++] = s.parts[p].Opcodes();
        return n;
    };
    for (int x = kGsPlainSteps; x < kSteps; x++) {
        for (int y = x + 1; y < kSteps; y++) {
            uint64_t a[gsStepInfo::kMaxParts] = {}, b[gsStepInfo::kMaxParts] = {};
            const int n = Instructions(kGsSteps[x], a);
            if (n != Instructions(kGsSteps[y], b)) continue;
            bool apart = false;
            for (int i = 0; i < n; i++) apart = apart || !(a[i] & b[i]);
            if (!apart) return false;
        }
    }
    return true;
}
static_assert(Unambiguous(), "gsfast.def: two steps of one length match the same instructions");

// The orders (see gs_order) for which a comparison followed by the jump
// instruction jump takes its jump.
uint8_t JumpOrders(int compare, int jump)
{
    int truth = compare == gsOp::CPE    ? 2
                : compare == gsOp::CPNE ? 1 | 4
                : compare == gsOp::CPL  ? 1
                : compare == gsOp::CPLE ? 1 | 2
                : compare == gsOp::CPG  ? 4
                                        : 2 | 4;
    return (uint8_t)(jump == gsOp::JNZ ? truth : 7 & ~truth);
}

// The rows as the decoder reads them, each part with its opcodes and slot
// worked out when the program is compiled.
struct Row {
    int parts;
    int length;
    struct {
        gsPart part;
        int slot;
        uint64_t opcodes;
    } at[gsStepInfo::kMaxParts];
};
constexpr auto kRows = [] {
    std::array<Row, kSteps> rows{};
    for (int id = 0; id < kSteps; id++) {
        const gsStepInfo& s = kGsSteps[id];
        rows[id].parts = s.Parts();
        rows[id].length = s.Length();
        for (int p = 0; p < s.Parts(); p++) rows[id].at[p] = {s.parts[p], s.Slot(p), s.parts[p].Opcodes()};
    }
    return rows;
}();

// Fills f from the instructions at code[k] that row r's parts match; false
// when they do not match.
bool Take(const Row& r, const gsFn* fn, int k, gsFast& f)
{
    const gsInstr* code = fn->m_code;
    int at = k;
    for (int p = 0; p < r.parts; p++) {
        const gsPart& part = r.at[p].part;
        if (part.Instruction()) {
            if (at >= fn->m_codesize || (uint32_t)code[at].op >= gsOp::COUNT || !(r.at[p].opcodes >> code[at].op & 1))
                return false;
            at++;
        }
        // The instruction the part matched, or the one a derived part follows.
        const gsInstr& in = code[at - 1];
        const int slot = r.at[p].slot;
        switch (part.kind) {
        case gsPartKind::PushLocSame:
            if (in.operand != f.num[slot]) return false;
            break;
        case gsPartKind::Orders: f.code[slot] = JumpOrders(code[at - 2].op, in.op); break;
        case gsPartKind::Decided:
            if ((code[at - 2].operand != 0) != (in.op == gsOp::JNZ)) f.num[slot] = at;
            break;
        case gsPartKind::Cond: f.code[slot] = 0; break; // set once every entry is made
        default:
            if (part.Number()) f.num[slot] = in.operand;
            if (part.Code()) f.code[slot] = (uint8_t)in.op;
        }
    }
    return true;
}

// Whether the step may take the operands of its entry as they are: its
// locals lie within the function's locals, its string constants exist and its
// jumps land inside the code or on the entry after it. Otherwise the plain
// instruction runs and reports.
bool Checked(const Row& r, const gsFn* fn, const gsFast& f)
{
    for (int p = 0; p < r.parts; p++) {
        const gsPart& part = r.at[p].part;
        const int32_t v = part.Number() ? f.num[r.at[p].slot] : 0;
        if (part.kind == gsPartKind::PushLoc && (v < 0 || v >= fn->m_locals)) return false;
        if (part.kind == gsPartKind::PushStr && (v < 0 || v >= fn->m_strsize)) return false;
        if (part.Jump() && (v < 0 || v > fn->m_codesize)) return false;
    }
    return true;
}

// The entry for code[k]: the longest fused step that matches there, else
// the instruction's own fast path; plain where its operands do not hold. An
// opcode outside the set reaches the plain dispatch, which reports it.
gsFast Decode(const gsFn* fn, int k)
{
    const gsFast plain{GSF_PLAIN, {}, {}};
    const int32_t op = fn->m_code[k].op;
    if ((uint32_t)op >= gsOp::COUNT) return plain;
    gsFast f = plain;
    int step = GSS_PLAIN;
    for (int id = kGsPlainSteps; id < kSteps; id++) {
        gsFast g{(uint8_t)(gsOp::COUNT + id - kGsPlainSteps), {}, {}};
        if ((kRows[id].at[0].opcodes >> op & 1) && (step == GSS_PLAIN || kRows[id].length > kRows[step].length) &&
            Take(kRows[id], fn, k, g)) {
            f = g;
            step = id;
        }
    }
    if (step == GSS_PLAIN && gs_stepof(op) != GSS_PLAIN) {
        f.op = (uint8_t)op;
        step = gs_stepof(op);
        Take(kRows[step], fn, k, f);
    }
    return step != GSS_PLAIN && Checked(kRows[step], fn, f) ? f : plain;
}

} // namespace

gsFast* gs_fastcode(const gsFn* fn, bool fuse)
{
    const int n = fn->m_codesize;
    gsFast* fast = static_cast<gsFast*>(D9_Malloc(sizeof(gsFast) * ((size_t)n + 1), D9_HERE));
    for (int k = 0; k < n; k++) fast[k] = fuse ? Decode(fn, k) : gsFast{GSF_PLAIN, {}, {}};
    fast[n] = gsFast{GSF_PLAIN, {}, {}};
    // Without a budget a step that only jumps always jumps, so a jump to one
    // goes on straight to where it leads (a budget leaves jumps to the plain
    // code). The op of the entry a jump leads to is kept beside the jump.
    auto Onward = [&](int32_t target) {
        for (int hops = 0; hops < n; hops++) {
            const int step = gs_stepof(fast[target].op);
            if (step == GSS_PLAIN || !kGsSteps[step].OnlyJumps()) break;
            target = fast[target].num[kGsSteps[step].Slot(kGsSteps[step].Target())];
        }
        return target;
    };
    for (int k = 0; k < n; k++) {
        const int step = gs_stepof(fast[k].op);
        if (step == GSS_PLAIN || kGsSteps[step].Part(gsPartKind::Cond) < 0) continue;
        const gsStepInfo& s = kGsSteps[step];
        int32_t& target = fast[k].num[s.Slot(s.Target())];
        target = Onward(target);
        fast[k].code[s.Slot(s.Part(gsPartKind::Cond))] = fast[target].op;
    }
    return fast;
}
