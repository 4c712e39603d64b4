#include "Engine/Gs/gsfast.h"

#include <initializer_list>

#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gsenv.h"

namespace {

bool IsBinary(int op)
{
    return (op >= gsOp::ADD && op <= gsOp::MOD) || (op >= gsOp::AND && op <= gsOp::CPGE);
}

bool IsCompare(int op)
{
    return op >= gsOp::CPE && op <= gsOp::CPGE;
}

// Matches the opcodes of a pattern at code[k]; -1 in the pattern matches any
// binary operator, -2 a comparison, -3 JZ or JNZ, -4 INC or DEC.
bool Match(const gsFn* fn, int k, std::initializer_list<int> pattern)
{
    if (k + (int)pattern.size() > fn->m_codesize) return false;
    int i = k;
    for (int want : pattern) {
        int op = fn->m_code[i++].op;
        bool ok = want >= 0    ? op == want
                  : want == -1 ? IsBinary(op)
                  : want == -2 ? IsCompare(op)
                  : want == -3 ? op == gsOp::JZ || op == gsOp::JNZ
                               : op == gsOp::INC || op == gsOp::DEC;
        if (!ok) return false;
    }
    return true;
}

bool HasFastPath(int op)
{
    switch (op) {
    case gsOp::PUSHLOC:
    case gsOp::PUSHINT:
    case gsOp::PUSHSTR:
    case gsOp::GET:
    case gsOp::SET:
    case gsOp::IDX:
    case gsOp::JMP:
    case gsOp::JZ:
    case gsOp::JNZ:
    case gsOp::RET: return true;
    default: return IsBinary(op);
    }
}

gsFast Entry(uint8_t op, int32_t a, int32_t b, int oper)
{
    gsFast f{};
    f.op = op;
    f.len = gs_steplen(op);
    f.a = a;
    f.b = b;
    f.c = (uint8_t)oper;
    return f;
}

// A step on a table element. The local its first instruction names goes in
// a, as in the other steps; b is the index local, d the other operand.
gsFast ElementStep(uint8_t op, int32_t a, int32_t b, int32_t d)
{
    gsFast f = Entry(op, a, b, 0);
    f.d = d;
    return f;
}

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

gsFast Decode(const gsFn* fn, int k)
{
    const gsInstr* c = fn->m_code + k;
    const int L = gsOp::PUSHLOC, G = gsOp::GET, K = gsOp::PUSHINT, S = gsOp::SET, X = gsOp::IDX;
    if (Match(fn, k, {L, G, L, G, X, L, G, L, G, X, G, S}) && c[0].operand == c[5].operand)
        return ElementStep(GSF_RELEMTORELEM, c[0].operand, c[2].operand, c[7].operand);
    if (Match(fn, k, {L, L, G, X, L, L, G, X, G, S}) && c[0].operand == c[4].operand)
        return ElementStep(GSF_ELEMTOELEM, c[0].operand, c[1].operand, c[5].operand);
    if (Match(fn, k, {L, L, G, L, G, X, G, S}))
        return ElementStep(GSF_RELEMTOL, c[0].operand, c[3].operand, c[1].operand);
    if (Match(fn, k, {L, L, L, G, X, G, S})) return ElementStep(GSF_ELEMTOL, c[0].operand, c[2].operand, c[1].operand);
    if (Match(fn, k, {L, G, L, G, X, L, G, S}))
        return ElementStep(GSF_LTORELEM, c[0].operand, c[2].operand, c[5].operand);
    if (Match(fn, k, {L, L, G, X, L, G, S})) return ElementStep(GSF_LTOELEM, c[0].operand, c[1].operand, c[4].operand);
    if (Match(fn, k, {L, G, L, G, X, K, S})) return ElementStep(GSF_KTORELEM, c[0].operand, c[2].operand, c[5].operand);
    if (Match(fn, k, {L, L, G, X, K, S})) return ElementStep(GSF_KTOELEM, c[0].operand, c[1].operand, c[4].operand);
    if (Match(fn, k, {L, L, G, L, G, -1, S}) && c[0].operand == c[1].operand)
        return Entry(GSF_LLOPSET, c[0].operand, c[3].operand, c[5].op);
    if (Match(fn, k, {L, L, G, K, -1, S}) && c[0].operand == c[1].operand)
        return Entry(GSF_LKOPSET, c[0].operand, c[3].operand, c[4].op);
    if (Match(fn, k, {L, L, G, -4, S, gsOp::JMP}) && c[0].operand == c[1].operand) {
        gsFast f = Entry(GSF_LSTEPJ, c[0].operand, 0, c[3].op);
        f.d = c[5].operand;
        return f;
    }
    if (Match(fn, k, {L, L, G, -4, S}) && c[0].operand == c[1].operand)
        return Entry(GSF_LSTEP, c[0].operand, 0, c[3].op);
    if (Match(fn, k, {L, G, K, -2, -3})) {
        gsFast f = Entry(GSF_LKCMPJ, c[0].operand, c[2].operand, c[3].op);
        f.d = c[4].operand;
        f.e = JumpOrders(c[3].op, c[4].op);
        return f;
    }
    if (Match(fn, k, {L, G, L, G, -2, -3})) {
        gsFast f = Entry(GSF_LLCMPJ, c[0].operand, c[2].operand, c[4].op);
        f.d = c[5].operand;
        f.e = JumpOrders(c[4].op, c[5].op);
        return f;
    }
    if (Match(fn, k, {L, G, L, G, K, -1, X, G})) {
        gsFast f = ElementStep(GSF_RKIDXGET, c[0].operand, c[2].operand, c[4].operand);
        f.c = (uint8_t)c[5].op;
        return f;
    }
    if (Match(fn, k, {L, L, G, K, -1, X, G})) {
        gsFast f = ElementStep(GSF_LKIDXGET, c[0].operand, c[1].operand, c[3].operand);
        f.c = (uint8_t)c[4].op;
        return f;
    }
    if (Match(fn, k, {L, L, G, S})) return Entry(GSF_LMOVE, c[0].operand, c[1].operand, 0);
    if (Match(fn, k, {L, K, S})) return Entry(GSF_LSETK, c[0].operand, c[1].operand, 0);
    if (Match(fn, k, {L, L, G, X, G})) return Entry(GSF_LIDXGET, c[0].operand, c[1].operand, 0);
    if (Match(fn, k, {L, L, G, X})) return Entry(GSF_LIDX, c[0].operand, c[1].operand, 0);
    if (Match(fn, k, {L, G, L, G, X, G})) return Entry(GSF_RIDXGET, c[0].operand, c[2].operand, 0);
    if (Match(fn, k, {L, G, L, G, X})) return Entry(GSF_RIDX, c[0].operand, c[2].operand, 0);
    if (Match(fn, k, {L, G, L, G, -1})) return Entry(GSF_LLOP, c[0].operand, c[2].operand, c[4].op);
    if (Match(fn, k, {L, G, L, G})) return Entry(GSF_LL, c[0].operand, c[2].operand, 0);
    if (Match(fn, k, {L, G, K, -1})) return Entry(GSF_LKOP, c[0].operand, c[2].operand, c[3].op);
    if (Match(fn, k, {L, G, -1})) return Entry(GSF_LOP, c[0].operand, 0, c[2].op);
    if (Match(fn, k, {L, G})) return Entry(GSF_LGET, c[0].operand, 0, 0);
    if (Match(fn, k, {gsOp::PUSHSTR, gsOp::ADD})) return Entry(GSF_SADD, c[0].operand, 0, 0);
    if (Match(fn, k, {K, -1, S})) return Entry(GSF_KOPSET, 0, c[0].operand, c[1].op);
    if (Match(fn, k, {K, -1})) return Entry(GSF_KOP, 0, c[0].operand, c[1].op);
    if (Match(fn, k, {-1, S})) return Entry(GSF_OPSET, 0, 0, c[0].op);
    if (Match(fn, k, {-2, -3})) {
        gsFast f = Entry(GSF_CMPJ, 0, 0, c[0].op);
        f.d = c[1].operand;
        f.e = JumpOrders(c[0].op, c[1].op);
        return f;
    }
    if (Match(fn, k, {K, -3})) {
        // A constant condition (while (1)): the jump it takes is known now.
        bool taken = (c[0].operand != 0) == (c[1].op == gsOp::JNZ);
        gsFast f = Entry(gsOp::JMP, taken ? c[1].operand : k + 2, c[0].operand, 0);
        f.len = 2;
        return f;
    }
    if (Match(fn, k, {X, G})) return Entry(GSF_IDXGET, 0, 0, 0);
    if (Match(fn, k, {K, K})) return Entry(GSF_KK, c[0].operand, c[1].operand, 0);
    if (Match(fn, k, {K, gsOp::CALL})) return Entry(GSF_CALLF, c[0].operand, c[1].operand, 0);
    // Only the opcodes with a fast path keep their number. An opcode outside
    // the set must reach the plain dispatch, which reports it; its number
    // could otherwise pass for a fused step.
    return Entry(HasFastPath(c[0].op) ? (uint8_t)c[0].op : (uint8_t)GSF_PLAIN, c[0].operand, 0, 0);
}

// Whether the fast path of an entry may take its operands as they are: its
// locals lie within the function's locals and its jump lands inside the code
// or on the entry after it. Otherwise the plain instruction runs and reports.
bool Checked(const gsFn* fn, const gsFast& f)
{
    auto local = [&](int32_t i) { return 0 <= i && i < fn->m_locals; };
    auto target = [&](int32_t t) { return 0 <= t && t <= fn->m_codesize; };
    switch (f.op) {
    case gsOp::PUSHLOC:
    case GSF_LGET:
    case GSF_LKOP:
    case GSF_LKOPSET:
    case GSF_LSTEP:
    case GSF_LOP:
    case GSF_LSETK: return local(f.a);
    case gsOp::PUSHSTR:
    case GSF_SADD: return 0 <= f.a && f.a < fn->m_strsize;
    case GSF_LLOP:
    case GSF_LLOPSET:
    case GSF_LIDX:
    case GSF_LIDXGET:
    case GSF_RIDX:
    case GSF_RIDXGET:
    case GSF_LL:
    case GSF_LMOVE: return local(f.a) && local(f.b);
    case GSF_LKCMPJ:
    case GSF_LSTEPJ: return local(f.a) && target(f.d);
    case GSF_LLCMPJ: return local(f.a) && local(f.b) && target(f.d);
    case GSF_ELEMTOL:
    case GSF_RELEMTOL:
    case GSF_LTOELEM:
    case GSF_LTORELEM:
    case GSF_ELEMTOELEM:
    case GSF_RELEMTORELEM: return local(f.a) && local(f.b) && local(f.d);
    case GSF_KTOELEM:
    case GSF_KTORELEM:
    case GSF_LKIDXGET:
    case GSF_RKIDXGET: return local(f.a) && local(f.b);
    case GSF_CMPJ: return target(f.d);
    case gsOp::JMP:
    case gsOp::JZ:
    case gsOp::JNZ: return target(f.a);
    default: return true;
    }
}

} // namespace

gsFast* gs_fastcode(const gsFn* fn, bool fuse)
{
    const int n = fn->m_codesize;
    gsFast* fast = static_cast<gsFast*>(D9_Malloc(sizeof(gsFast) * ((size_t)n + 1), D9_HERE));
    const gsFast plain = Entry(GSF_PLAIN, 0, 0, 0);
    for (int k = 0; k < n; k++) {
        gsFast f = fuse ? Decode(fn, k) : plain;
        fast[k] = Checked(fn, f) ? f : plain;
    }
    fast[n] = plain;
    // Without a budget a JMP entry always jumps, so a jump to one goes on
    // straight to where it leads (a budget leaves jumps to the plain code).
    auto Onward = [&](int32_t target) {
        for (int hops = 0; hops < n && fast[target].op == gsOp::JMP; hops++) target = fast[target].a;
        return target;
    };
    for (int k = 0; k < n; k++) {
        int32_t* target = fast[k].op == GSF_LSTEPJ ? &fast[k].d : fast[k].op == gsOp::JMP ? &fast[k].a : nullptr;
        if (!target) continue;
        *target = Onward(*target);
        const uint8_t cond = fast[*target].op;
        fast[k].e = cond == GSF_LKCMPJ ? GSF_COND_LK : cond == GSF_LLCMPJ ? GSF_COND_LL : GSF_COND_NONE;
    }
    return fast;
}
