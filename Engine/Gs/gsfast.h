// The machine's internal form of a function's code: one entry per
// instruction, index-aligned with the code, where a common instruction
// sequence starting at an index is replaced by one fused step. A fused step
// runs only when it cannot fail; otherwise the machine executes the plain
// instruction at that index, so errors, instruction indices, lines and call
// stacks stay exactly those of the plain code. Jumps into the middle of a
// fused sequence land on an entry of its own and work unchanged.
//
// The steps are the rows of gsfast.def; what this header says about them is
// made from those rows.
#pragma once

#include <climits>
#include <cstdint>

#include "Engine/Gs/gsasm.h"

struct gsFn;
class gsVM;

// The steps (GSS_*), in the order of their rows: plain steps first.
enum gsStepId : uint8_t {
#define GS_PLAIN(name, budget, parts) GSS_##name,
#define GS_FUSED(name, budget, fallback, parts) GSS_##name,
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED
    GSS_PLAIN, // none: the plain dispatch runs the instruction
};

constexpr int kGsPlainSteps = 0
#define GS_PLAIN(name, budget, parts) +1
#define GS_FUSED(name, budget, fallback, parts)
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED
    ;

// An entry's op: a plain opcode (which keeps its number), or a fused step,
// numbered after the opcodes in the order of the rows.
enum : uint8_t {
#define GS_PLAIN(name, budget, parts)
#define GS_FUSED(name, budget, fallback, parts) GSF_##name = gsOp::COUNT - kGsPlainSteps + GSS_##name,
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED
    GSF_PLAIN = gsOp::COUNT - kGsPlainSteps + GSS_PLAIN, // no fast path
};

// One entry. Its operands are read through the view of its step
// (gsStep::<name> below), which names them as the step's row does.
struct gsFast {
    uint8_t op;      // a plain opcode, a fused step or GSF_PLAIN
    uint8_t code[3]; // operands that are opcodes or small sets, in row order
    int32_t num[3];  // operands that are numbers, in row order
};

// What a part of a row matches and what becomes of its operand (gsfast.def
// lists them). Derived parts match no instruction.
enum class gsPartKind : uint8_t {
    None,
    PushLoc,
    PushLocSame,
    PushInt,
    PushStr,
    Get,
    Set,
    Idx,
    Add,
    Op,
    Cmp,
    IncDec,
    JzNz,
    Jmp,
    Call,
    Ret,
    Orders, // the derived parts
    Decided,
    Cond,
};

struct gsPart {
    gsPartKind kind = gsPartKind::None;
    const char* name = nullptr; // the operand's name, or null

    constexpr bool Instruction() const { return kind != gsPartKind::None && kind < gsPartKind::Orders; }
    // The opcodes the part matches, one bit each.
    constexpr uint64_t Opcodes() const
    {
        auto bit = [](int op) { return uint64_t{1} << op; };
        auto range = [&](int first, int last) { return (bit(last) << 1) - bit(first); };
        switch (kind) {
        case gsPartKind::PushLoc:
        case gsPartKind::PushLocSame: return bit(gsOp::PUSHLOC);
        case gsPartKind::PushInt: return bit(gsOp::PUSHINT);
        case gsPartKind::PushStr: return bit(gsOp::PUSHSTR);
        case gsPartKind::Get: return bit(gsOp::GET);
        case gsPartKind::Set: return bit(gsOp::SET);
        case gsPartKind::Idx: return bit(gsOp::IDX);
        case gsPartKind::Add: return bit(gsOp::ADD);
        case gsPartKind::Op: return range(gsOp::ADD, gsOp::MOD) | range(gsOp::AND, gsOp::CPGE);
        case gsPartKind::Cmp: return range(gsOp::CPE, gsOp::CPGE);
        case gsPartKind::IncDec: return bit(gsOp::INC) | bit(gsOp::DEC);
        case gsPartKind::JzNz: return bit(gsOp::JZ) | bit(gsOp::JNZ);
        case gsPartKind::Jmp: return bit(gsOp::JMP);
        case gsPartKind::Call: return bit(gsOp::CALL);
        case gsPartKind::Ret: return bit(gsOp::RET);
        default: return 0;
        }
    }
    // The values the instruction pops and pushes, as far as they are fixed
    // (CALL and RET check their own).
    constexpr int Pops() const
    {
        switch (kind) {
        case gsPartKind::Get:
        case gsPartKind::IncDec:
        case gsPartKind::JzNz: return 1;
        case gsPartKind::Set:
        case gsPartKind::Idx:
        case gsPartKind::Add:
        case gsPartKind::Op:
        case gsPartKind::Cmp: return 2;
        default: return 0;
        }
    }
    constexpr int Pushes() const
    {
        switch (kind) {
        case gsPartKind::Set:
        case gsPartKind::JzNz:
        case gsPartKind::Jmp:
        case gsPartKind::Call:
        case gsPartKind::Ret: return 0;
        default: return Instruction() ? 1 : 0;
        }
    }
    // Whether the operand is kept in gsFast::num, or in gsFast::code.
    constexpr bool Number() const
    {
        switch (kind) {
        case gsPartKind::PushLoc:
        case gsPartKind::PushInt:
        case gsPartKind::PushStr:
        case gsPartKind::JzNz:
        case gsPartKind::Jmp:
        case gsPartKind::Call:
        case gsPartKind::Ret: return true;
        default: return false;
        }
    }
    constexpr bool Code() const
    {
        switch (kind) {
        case gsPartKind::Op:
        case gsPartKind::Cmp:
        case gsPartKind::IncDec:
        case gsPartKind::Orders:
        case gsPartKind::Cond: return true;
        default: return false;
        }
    }
    constexpr bool Jump() const { return kind == gsPartKind::JzNz || kind == gsPartKind::Jmp; }
    constexpr bool Matches(int32_t op) const { return (uint32_t)op < gsOp::COUNT && (Opcodes() >> op & 1); }
};

enum class gsBudget : uint8_t { RUNS, FALLS };

// A row of gsfast.def, and what follows from it.
struct gsStepInfo {
    static constexpr int kMaxParts = 16;
    const char* name;
    bool fused;
    gsBudget budget;
    uint8_t fallback; // a step, or GSS_PLAIN
    gsPart parts[kMaxParts];

    constexpr int Parts() const
    {
        int n = 0;
        while (n < kMaxParts && parts[n].kind != gsPartKind::None) n++;
        return n;
    }
    // The instructions the step covers. Each step has a single length, so
    // the machine moves past it by a constant: the next entry's address then
    // waits for no load from this one.
    constexpr int Length() const
    {
        int n = 0;
        for (int p = 0; p < Parts(); p++) n += parts[p].Instruction();
        return n;
    }
    // The stack slots the step's instructions fill beyond the top at the
    // most, and the values below the top they take.
    constexpr int Room() const
    {
        int height = 0, most = 0;
        for (int p = 0; p < Parts(); p++) {
            height += parts[p].Pushes() - parts[p].Pops();
            most = height > most ? height : most;
        }
        return most;
    }
    constexpr int Takes() const
    {
        int height = 0, least = 0;
        for (int p = 0; p < Parts(); p++) {
            height -= parts[p].Pops();
            least = height < least ? height : least;
            height += parts[p].Pushes();
        }
        return -least;
    }
    constexpr int Find(const char* name) const
    {
        for (int p = 0; p < Parts(); p++) {
            const char *a = parts[p].name, *b = name;
            while (a && *a && *a == *b) a++, b++;
            if (a && *a == *b) return p;
        }
        return -1;
    }
    // Where part p keeps its operand: the index in gsFast::num or
    // gsFast::code. A repeated local is kept where it was named first, and
    // a decided jump changes the target of the jump before it.
    constexpr int Slot(int p) const
    {
        if (parts[p].kind == gsPartKind::PushLocSame) return Slot(Find(parts[p].name));
        if (parts[p].kind == gsPartKind::Decided) return Slot(p - 1);
        int n = 0;
        for (int q = 0; q < p; q++) n += parts[p].Number() ? parts[q].Number() : parts[q].Code();
        return n;
    }
    // The first part of a kind, or -1.
    constexpr int Part(gsPartKind kind) const
    {
        for (int p = 0; p < Parts(); p++)
            if (parts[p].kind == kind) return p;
        return -1;
    }
    // The part that names the entry the step jumps to, or -1.
    constexpr int Target() const
    {
        for (int p = 0; p < Parts(); p++)
            if (parts[p].Jump()) return p;
        return -1;
    }
    // Whether the step may go on elsewhere than at the entry after it: it
    // jumps, calls or returns.
    constexpr bool Jumps() const { return Target() >= 0 || Part(gsPartKind::Call) >= 0 || Part(gsPartKind::Ret) >= 0; }
    // Whether the step does nothing but jump, always: a jump, or a constant
    // and the jump it decides.
    constexpr bool OnlyJumps() const
    {
        if (Part(gsPartKind::Cond) < 0) return false;
        for (int p = 0; p < Parts(); p++)
            if (parts[p].Instruction() && !parts[p].Jump() &&
                !(parts[p].kind == gsPartKind::PushInt && Part(gsPartKind::Decided) >= 0))
                return false;
        return true;
    }
};

// The parts of a row, each written through the form that the place
// including gsfast.def gives it: GS_NUMBER (an operand kept in num),
// GS_CODE (kept in code) or GS_BARE (no operand of its own).
#define PUSHLOC(n) GS_NUMBER(PushLoc, n)
#define PUSHLOC_SAME(n) GS_BARE(PushLocSame, n)
#define PUSHINT(n) GS_NUMBER(PushInt, n)
#define PUSHSTR(n) GS_NUMBER(PushStr, n)
#define GET() GS_BARE(Get, )
#define SET() GS_BARE(Set, )
#define IDX() GS_BARE(Idx, )
#define ADD() GS_BARE(Add, )
#define OP(n) GS_CODE(Op, n)
#define CMP(n) GS_CODE(Cmp, n)
#define INCDEC(n) GS_CODE(IncDec, n)
#define JZNZ(n) GS_NUMBER(JzNz, n)
#define JMP(n) GS_NUMBER(Jmp, n)
#define CALL(n) GS_NUMBER(Call, n)
#define RET(n) GS_NUMBER(Ret, n)
#define ORDERS(n) GS_CODE(Orders, n)
#define DECIDED() GS_BARE(Decided, )
#define COND(n) GS_CODE(Cond, n)

// The rows of gsfast.def, by step.
inline constexpr gsStepInfo kGsSteps[] = {
#define GS_NUMBER(kind, n) gsPart{gsPartKind::kind, #n},
#define GS_CODE(kind, n) gsPart{gsPartKind::kind, #n},
#define GS_BARE(kind, n) gsPart{gsPartKind::kind, #n[0] ? #n : nullptr},
#define GS_PLAIN(name, budget, parts) {#name, false, gsBudget::budget, GSS_PLAIN, {parts}},
#define GS_FUSED(name, budget, fallback, parts) {#name, true, gsBudget::budget, GSS_##fallback, {parts}},
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED
#undef GS_NUMBER
#undef GS_CODE
#undef GS_BARE
};

// The step an entry's op runs (GSS_PLAIN for none).
constexpr int gs_stepof(int op)
{
    constexpr uint8_t kPlain[] = {
#define GS_OP(name, listing, step) GSS_##step,
#include "Engine/Gs/gsops.def"
#undef GS_OP
    };
    if (op >= 0 && op < gsOp::COUNT) return kPlain[op];
    return op >= gsOp::COUNT && op < GSF_PLAIN ? op - gsOp::COUNT + kGsPlainSteps : GSS_PLAIN;
}

// Where the entry of a step keeps the operand its row calls name; a name
// the row does not have does not compile.
consteval int gs_slotof(int step, const char* name)
{
    return kGsSteps[step].Slot(kGsSteps[step].Find(name));
}

// The views: gsStep::LKOP{entry}.local() and so on, one struct per row with
// its operands by name and the row's facts as constants.
namespace gsStep {
#define GS_NUMBER(kind, n)                    \
    int32_t n() const                         \
    {                                         \
        return entry.num[gs_slotof(kId, #n)]; \
    }
#define GS_CODE(kind, n)                       \
    uint8_t n() const                          \
    {                                          \
        return entry.code[gs_slotof(kId, #n)]; \
    }
#define GS_BARE(kind, n)
#define GS_VIEW(name, parts)                                      \
    struct name {                                                 \
        static constexpr int kId = GSS_##name;                    \
        static constexpr const gsStepInfo& kInfo = kGsSteps[kId]; \
        static constexpr int kLength = kInfo.Length();            \
        const gsFast& entry;                                      \
        uint8_t opcode() const { return entry.op; }               \
        parts                                                     \
    };
#define GS_PLAIN(name, budget, parts) GS_VIEW(name, parts)
#define GS_FUSED(name, budget, fallback, parts) GS_VIEW(name, parts)
#include "Engine/Gs/gsfast.def"
#undef GS_PLAIN
#undef GS_FUSED
#undef GS_VIEW
#undef GS_NUMBER
#undef GS_CODE
#undef GS_BARE
} // namespace gsStep

#undef PUSHLOC
#undef PUSHLOC_SAME
#undef PUSHINT
#undef PUSHSTR
#undef GET
#undef SET
#undef IDX
#undef ADD
#undef OP
#undef CMP
#undef INCDEC
#undef JZNZ
#undef JMP
#undef CALL
#undef RET
#undef ORDERS
#undef DECIDED
#undef COND

// Builds the internal form of fn's code into a tracked array of
// fn->m_codesize + 1 entries, the last one GSF_PLAIN (the end of the code);
// the caller frees it with D9_Free. Without fuse every entry is GSF_PLAIN.
// Fast paths may rely on what the entries name: their locals are below
// fn->m_locals, their string constants exist and their jumps land on an entry.
gsFast* gs_fastcode(const gsFn* fn, bool fuse);

// Runs the machine's fast loop (gsfastloop.h) from vm.m_pc in the function
// whose internal form is fast. Returns -1 when the plain dispatch is to run
// the instruction at m_pc, or, when a step made a call through gsVM::Call (a
// call the loop does not make itself), that call's result; the run then goes
// on from the machine's state as the call left it, the environment taken up
// again. Made once for runs under a budget and once for free runs, so the
// free runs test for no budget.
template <bool kBudgeted>
int gs_runfast(gsVM& vm, const gsFast* fast, int32_t locals);

// The order of two integers as one bit: 1 less, 2 equal, 4 greater. A fused
// compare and jump holds the orders that take its jump.
inline int gs_order(int32_t a, int32_t b)
{
    return 1 << ((a > b) - (a < b) + 1);
}

// The integer result of a binary opcode (arithmetic, bitwise or comparison)
// on two integers; false when the operation would raise an error (division
// by zero) or is not an integer operation. The one quotient that does not fit,
// the most negative integer divided by -1, wraps as the hardware's would.
[[gnu::always_inline]] inline bool gs_intop(int op, int32_t a, int32_t b, int32_t& r)
{
    uint32_t x = (uint32_t)a, y = (uint32_t)b;
    // The most frequent operation goes before the jump table.
    if (op == gsOp::ADD) {
        r = (int32_t)(x + y);
        return true;
    }
    switch (op) {
    case gsOp::ADD: r = (int32_t)(x + y); return true;
    case gsOp::SUB: r = (int32_t)(x - y); return true;
    case gsOp::MUL: r = (int32_t)(x * y); return true;
    case gsOp::DIV:
        if (b == 0) return false;
        r = a == INT32_MIN && b == -1 ? INT32_MIN : a / b;
        return true;
    case gsOp::MOD:
        if (b == 0) return false;
        r = a == INT32_MIN && b == -1 ? 0 : a % b;
        return true;
    case gsOp::AND: r = (int32_t)(x & y); return true;
    case gsOp::OR: r = (int32_t)(x | y); return true;
    case gsOp::XOR: r = (int32_t)(x ^ y); return true;
    case gsOp::SHR: r = (int32_t)(x >> (y & 31)); return true;
    case gsOp::SHL: r = (int32_t)(x << (y & 31)); return true;
    case gsOp::CPE: r = a == b; return true;
    case gsOp::CPNE: r = a != b; return true;
    case gsOp::CPL: r = a < b; return true;
    case gsOp::CPLE: r = a <= b; return true;
    case gsOp::CPG: r = a > b; return true;
    case gsOp::CPGE: r = a >= b; return true;
    default: return false;
    }
}
