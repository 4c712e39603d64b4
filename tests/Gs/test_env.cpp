/*
 * Tests gsEnv, the table of functions and globals, directly through GsFixture. It covers slot
 * reuse on add and delete, the line-table lookup, the one-line text of each instruction, and the
 * LogFn, LogEnv and LogGlobals listings, caught with LogCapture. Functions with hand-made code are
 * built with MakeFn, which takes code and optionally line pairs, strings and a file name.
 */
#include <cstring>

#include "tests/Gs/GsFixture.h"

namespace {

using Env = GsFixture;

// Gives the exported function a native body, so LogFn has nothing to list for it.
int Native(gsVM*)
{
    return 0;
}

gsInstr I(int op, int operand = 0)
{
    return gsInstr{op, operand};
}

// PUSHFLT takes the float's bit pattern in its int operand; memcpy copies the bits without
// converting the value.
int FloatBits(float f)
{
    int bits;
    memcpy(&bits, &f, sizeof(bits));
    return bits;
}

TEST_F(Env, SlotsAreReusedAndKept)
{
    int f = m_env->AddFn("f");
    // The freed slot is handed to the next new function, g.
    m_env->DelFn(f);
    int g = m_env->AddFn("g");
    EXPECT_EQ(g, f);
    int h = MakeFn("h", {I(gsOp::NOP)});
    EXPECT_EQ(MakeFn("h", {I(gsOp::RET)}), h) << "redefining keeps the index";
    EXPECT_EQ(m_env->GetFn(h)->m_code[0].op, gsOp::RET);
    EXPECT_EQ(m_env->FindFn("h"), h);
    EXPECT_EQ(m_env->FindFn("nothing"), -1);
    // g was only added and never given code, so it stays flagged GSFN_DECLARED.
    EXPECT_EQ(m_env->GetFn(g)->m_flags, GSFN_DECLARED);

    int v = m_env->AddVar("v");
    m_env->GetVar(v)->m_value = Str("old");
    EXPECT_EQ(m_env->AddVar("v"), v);
    // Adding an existing global again returns its slot and sets it back to NUL.
    EXPECT_EQ(m_env->GetVar(v)->m_value.type, GS_NUL) << "re-adding a global loses its value";
    EXPECT_EQ(m_env->FindVar("v"), v);
    m_env->DelVar(v);
    EXPECT_EQ(m_env->FindVar("v"), -1);
    m_env->DelVar(v); // a free slot: nothing
    // Deleting an index beyond the table must be just as harmless.
    m_env->DelFn(99);
}

TEST_F(Env, LineInfo)
{
    // Each pair is an address and a line, and a line holds from its address until the next pair:
    // addresses 0 and 1 give 5, and 2 and 3 give 7. An address outside the code, an unknown
    // function and a function without a line table all give -1.
    int f = MakeFn("f", {I(gsOp::NOP), I(gsOp::NOP), I(gsOp::NOP), I(gsOp::RET)}, {{0, 5}, {2, 7}});
    EXPECT_EQ(m_env->GetLineInfo(f, 0), 5);
    EXPECT_EQ(m_env->GetLineInfo(f, 1), 5);
    EXPECT_EQ(m_env->GetLineInfo(f, 2), 7);
    EXPECT_EQ(m_env->GetLineInfo(f, 3), 7);
    EXPECT_EQ(m_env->GetLineInfo(f, 4), -1);
    EXPECT_EQ(m_env->GetLineInfo(f, -1), -1);
    EXPECT_EQ(m_env->GetLineInfo(99, 0), -1);
    int bare = MakeFn("bare", {I(gsOp::NOP)});
    EXPECT_EQ(m_env->GetLineInfo(bare, 0), -1);
}

TEST_F(Env, CodeText)
{
    std::string hundred(100, 'x');
    int target = m_env->AddFn("target");
    int glb = m_env->AddVar("counter");
    int f = MakeFn("f",
                   {I(gsOp::PUSHSTR, 0), I(gsOp::PUSHSTR, 1), I(gsOp::PUSHSTR, 2), I(gsOp::CAST, 0x80 | GS_STR),
                    I(gsOp::PUSHFLT, FloatBits(1.5f)), I(gsOp::PUSHGLB, glb), I(gsOp::PUSHGLB, 7),
                    I(gsOp::PUSHINT, target), I(gsOp::CALL, 2), I(gsOp::PUSHINT, 55), I(gsOp::CALL, 0),
                    I(gsOp::CALL, 1), I(gsOp::JZ, 3), I(gsOp::ADD), I(77)},
                   {}, {"hello", nullptr, hundred.c_str()});
    // An operand that indexes the strings or the globals is followed by the value or the name.
    // Strings are cut to 64 characters, a null string reads NULL, and global index 7, past the one
    // global, reads <invalid>. A CALL names a function only right after a PUSHINT: index 0 gives
    // target, 55 gives <invalid>, and after another CALL the name is blank. Opcode 77 is unknown.
    const std::string expected[] = {
        "PUSHSTR   0    \"hello\"",
        "PUSHSTR   1    NULL",
        "PUSHSTR   2    \"" + std::string(64, 'x') + "\"",
        "CAST      3    ",
        "PUSHFLT   1.500000",
        "PUSHGLB   0    counter",
        "PUSHGLB   7    <invalid>",
        "PUSHINT   0",
        "CALL      2    target",
        "PUSHINT   55",
        "CALL      0    <invalid>",
        "CALL      1    ",
        "JZ        3",
        "ADD       ",
        "<unknown op>",
    };
    for (int k = 0; k < 15; k++) EXPECT_EQ(m_env->GetCodeText(f, k), expected[k]) << k;
}

TEST_F(Env, Listings)
{
    int native = m_env->AddFn("native");
    m_env->GetFn(native)->m_flags = GSFN_EXPORTED;
    m_env->GetFn(native)->m_native = Native;
    int gone = m_env->AddFn("gone");
    int f = MakeFn("f", {I(gsOp::PUSHSTR, 0), I(gsOp::RET, 1)}, {{0, 3}}, {"hi"});
    m_env->GetFn(f)->m_params = 1;
    m_env->GetFn(f)->m_locals = 2;
    m_env->DelFn(gone);

    LogCapture log;
    // A native function has nothing to list, so LogFn returns false and writes nothing.
    EXPECT_FALSE(m_env->LogFn(native));
    EXPECT_EQ(log.Text(), "");

    m_env->LogEnv();
    const std::string rule(67, '='), dots(67, '.');
    // The header counts all three slots, but only f, the one script function, is listed. Each of
    // its instructions shows its address and source line first.
    EXPECT_EQ(log.Text(), rule + "\nLOGENV: 3 functions\n" +
                              "  func\t = 2\n  name    = 'f'\n  flags   = 2\n  params  = 1\n  locals  = 2\n"
                              "  strings = 1\n  string  :\n     0 \"hi\"\n  codes   = 2\n  code    :\n"
                              "  0000.  3L  PUSHSTR   0    \"hi\"\n  0001.  3L  RET       1\n\n" +
                              dots + "\n" + rule + "\n\n");

    log.Clear();
    int a = m_env->AddVar("a");
    m_env->AddVar("b");
    m_env->GetVar(a)->m_value = Str("text");
    m_env->LogGlobals();
    // Each global is listed as index, type, name and value.
    EXPECT_EQ(log.Text(), rule + "\nLOGGLOBALS: 2 variables\n  0 STR a = text\n  1 NUL b = NUL\n" + rule + "\n\n");
}

} // namespace
