// The machine's internal form of a function's code: one entry per
// instruction, index-aligned with the code, where a common instruction
// sequence starting at an index is replaced by one fused step. A fused step
// runs only when it cannot fail; otherwise the machine executes the plain
// instruction at that index, so errors, instruction indices, lines and call
// stacks stay exactly those of the plain code. Jumps into the middle of a
// fused sequence land on an entry of its own and work unchanged.
#pragma once

#include <climits>
#include <cstdint>

#include "Engine/Gs/gsasm.h"

struct gsFn;

// Fused steps, numbered after the plain opcodes (which keep their numbers).
// The plain opcodes PUSHLOC, PUSHINT, GET, SET, JMP, JZ, JNZ and the binary
// operators on two integers also have fast paths. PUSHINT b, JZ/JNZ becomes
// a JMP entry covering both, to the place the constant leads to (in a).
enum : uint8_t {
    GSF_LGET = gsOp::COUNT, // PUSHLOC a, GET
    GSF_LKOP,               // PUSHLOC a, GET, PUSHINT b, <op c>
    GSF_LLOP,               // PUSHLOC a, GET, PUSHLOC b, GET, <op c>
    GSF_LKCMPJ,             // PUSHLOC a, GET, PUSHINT b, <compare c>, JZ/JNZ (target d, jump orders e)
    GSF_LLOPSET,            // PUSHLOC a, PUSHLOC a, GET, PUSHLOC b, GET, <op c>, SET
    GSF_LKOPSET,            // PUSHLOC a, PUSHLOC a, GET, PUSHINT b, <op c>, SET
    GSF_LSTEP,              // PUSHLOC a, PUSHLOC a, GET, INC/DEC (c), SET
    GSF_KOP,                // PUSHINT b, <op c>
    GSF_OPSET,              // <op c>, SET
    GSF_CMPJ,               // <compare c>, JZ/JNZ (target d, jump orders e)
    GSF_CALLF,              // PUSHINT a, CALL b
    GSF_KOPSET,             // PUSHINT b, <op c>, SET
    GSF_LIDX,               // PUSHLOC a, PUSHLOC b, GET, IDX
    GSF_LIDXGET,            // PUSHLOC a, PUSHLOC b, GET, IDX, GET
    GSF_LLCMPJ,             // PUSHLOC a, GET, PUSHLOC b, GET, <compare c>, JZ/JNZ (target d, jump orders e)
    GSF_LSTEPJ,             // PUSHLOC a, PUSHLOC a, GET, INC/DEC (c), SET, JMP d: the end of a counted loop;
                            // e names the condition at d (GSF_COND_...)
    GSF_RIDX,               // PUSHLOC a, GET, PUSHLOC b, GET, IDX: an element of the table local a refers to
    GSF_RIDXGET,            // PUSHLOC a, GET, PUSHLOC b, GET, IDX, GET
    GSF_LOP,                // PUSHLOC a, GET, <op c>: the value on top and local a
    GSF_SADD,               // PUSHSTR a, ADD: string constant a appended to the value on top
    GSF_LMOVE,              // PUSHLOC a, PUSHLOC b, GET, SET: local a = local b
    GSF_LSETK,              // PUSHLOC a, PUSHINT b, SET: local a = b
    GSF_IDXGET,             // IDX, GET: the element the two values on top name
    // Element moves: "element b of a" is element (local b) of the table in
    // local a; the R steps take the table local a refers to instead.
    GSF_ELEMTOL,      // PUSHLOC a, PUSHLOC d, PUSHLOC b, GET, IDX, GET, SET: local a = element b of d
    GSF_RELEMTOL,     // PUSHLOC a, PUSHLOC d, GET, PUSHLOC b, GET, IDX, GET, SET
    GSF_LTOELEM,      // PUSHLOC a, PUSHLOC b, GET, IDX, PUSHLOC d, GET, SET: element b of a = local d
    GSF_LTORELEM,     // PUSHLOC a, GET, PUSHLOC b, GET, IDX, PUSHLOC d, GET, SET
    GSF_ELEMTOELEM,   // PUSHLOC a, PUSHLOC b, GET, IDX, PUSHLOC a, PUSHLOC d, GET, IDX, GET, SET:
                      // element b of a = element d of a
    GSF_RELEMTORELEM, // the same through the reference: 12 instructions
    GSF_LL,           // PUSHLOC a, GET, PUSHLOC b, GET: two locals pushed, as for a call
    GSF_KK,           // PUSHINT a, PUSHINT b
    GSF_KTOELEM,      // PUSHLOC a, PUSHLOC b, GET, IDX, PUSHINT d, SET: element b of a = d
    GSF_KTORELEM,     // PUSHLOC a, GET, PUSHLOC b, GET, IDX, PUSHINT d, SET
    GSF_LKIDXGET,     // PUSHLOC a, PUSHLOC b, GET, PUSHINT d, <op c>, IDX, GET: element (b <c> d) of a
    GSF_RKIDXGET,     // PUSHLOC a, GET, PUSHLOC b, GET, PUSHINT d, <op c>, IDX, GET
    GSF_PLAIN,        // no fast path: the plain dispatch runs the instruction
};

// The instructions a fused step covers. Each step has a single length, so
// the machine moves past it by a constant: the next entry's address then
// waits for no load from this one. Plain opcodes cover one instruction.
constexpr uint8_t gs_steplen(int op)
{
    switch (op) {
    case GSF_LGET:
    case GSF_KOP:
    case GSF_OPSET:
    case GSF_CMPJ:
    case GSF_CALLF:
    case GSF_SADD:
    case GSF_IDXGET:
    case GSF_KK: return 2;
    case GSF_LOP:
    case GSF_KOPSET:
    case GSF_LSETK: return 3;
    case GSF_LKOP:
    case GSF_LIDX:
    case GSF_LMOVE:
    case GSF_LL: return 4;
    case GSF_LLOP:
    case GSF_LKCMPJ:
    case GSF_LSTEP:
    case GSF_LIDXGET:
    case GSF_RIDX: return 5;
    case GSF_LKOPSET:
    case GSF_LLCMPJ:
    case GSF_LSTEPJ:
    case GSF_RIDXGET:
    case GSF_KTOELEM: return 6;
    case GSF_LLOPSET:
    case GSF_ELEMTOL:
    case GSF_LTOELEM: return 7;
    case GSF_KTORELEM:
    case GSF_LKIDXGET: return 7;
    case GSF_RELEMTOL:
    case GSF_LTORELEM:
    case GSF_RKIDXGET: return 8;
    case GSF_ELEMTOELEM: return 10;
    case GSF_RELEMTORELEM: return 12;
    default: return 1;
    }
}

// What a GSF_LSTEPJ or JMP entry finds at its jump target: a loop's
// condition there runs straight after the jump, without a dispatch.
enum : uint8_t { GSF_COND_NONE, GSF_COND_LK, GSF_COND_LL };

struct gsFast {
    uint8_t op;  // a plain opcode or a fused step
    uint8_t len; // instructions covered
    uint8_t c;   // the operator of a fused step
    uint8_t e;
    int32_t a;
    int32_t b;
    int32_t d;
};

// Builds the internal form of fn's code into a tracked array of
// fn->m_codesize + 1 entries, the last one GSF_PLAIN (the end of the code);
// the caller frees it with D9_Free. Without fuse every entry is GSF_PLAIN.
// Fast paths may rely on what the entries name: their locals are below
// fn->m_locals and their jumps land on an entry.
gsFast* gs_fastcode(const gsFn* fn, bool fuse);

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
