/*
 * Tests error naming and reporting: gs_nameerr, the machine's error handler and what it writes for
 * each m_debug bit. LogCapture catches the log, and MessageBoxAnswer answers and records the
 * message box. The Handler fixture builds by hand a machine stopped inside f, called from main, so
 * reports have a function, a line and a call chain to show. Later tests cover gs_cpycall, the
 * checks natives use on their parameters, and stack overflow and underflow.
 */
#include "tests/Gs/GsFixture.h"

namespace {

using Errors = GsFixture;

gsInstr I(int op, int operand = 0)
{
    return gsInstr{op, operand};
}

TEST(ErrorNames, KnownAndUnknownCodes)
{
    // Codes 0 to 24 have names; any other code, negative ones included, is written as ERR# and the
    // number.
    EXPECT_STREQ(gs_nameerr(0), "NONE");
    EXPECT_STREQ(gs_nameerr(3), "PARSER");
    EXPECT_STREQ(gs_nameerr(23), "USER");
    EXPECT_STREQ(gs_nameerr(24), "OUTOFMEMORY");
    EXPECT_STREQ(gs_nameerr(25), "ERR#25");
    EXPECT_STREQ(gs_nameerr(-1), "ERR#-1");
}

class Handler : public GsFixture {
protected:
    // main (file game.gs) at line 40 has called f, which is now at line 12.
    void Running()
    {
        // main's line is 39 from address 0 and 40 from address 2; f's line is 12 from address 0.
        m_main =
            MakeFn("main", {I(gsOp::PUSHINT, 1), I(gsOp::CALL, 0), I(gsOp::RET)}, {{0, 39}, {2, 40}}, {}, "game.gs");
        m_f = MakeFn("f", {I(gsOp::NOP), I(gsOp::ADD)}, {{0, 12}}, {}, "game.gs");
        // Frame 0 is a bottom frame with no function; frame 1 records main, which the dumps show
        // resuming at address 2.
        m_vm->m_c[0] = gsCall{-1, 0, 0, 0, -1};
        m_vm->m_c[1] = gsCall{m_main, 2, 0, 1, -1};
        m_vm->m_cp = 2;
        // f is stopped at address 1, the ADD, with its frame starting at stack slot 1, so the
        // first push belongs to main and the second to f.
        m_vm->m_fn = m_f;
        m_vm->m_pc = 1;
        m_vm->m_sb = 1;
        m_vm->Push(gso_int(5)); // main's local
        m_vm->Push(Str("arg")); // f's argument
    }
    int m_main = -1, m_f = -1;
};

TEST_F(Handler, DebugBitTwoDescribesTheFailingInstruction)
{
    Running();
    // GS_DEBUG_DESC adds the parameters and the text (empty for a null text), the failing
    // instruction, and the chain of function:line pairs ending in a dot.
    m_vm->m_debug = GS_DEBUG_DESC;
    LogCapture log;
    m_vm->Error(gsErr::BADARGTYPE, 1, 2, nullptr);
    EXPECT_EQ(m_vm->m_err, gsErr::BADARGTYPE);
    EXPECT_EQ(log.Text(), "GS_ERROR:   BADARGTYPE, fn=f, line=12, file=\"game.gs\"\n"
                          "GS_DESC:    1, 2, \"\"\n"
                          "GS_CODE:    0001 ADD\n"
                          "CALLSTACK:  f:12 < main:40 < .\n\n");
}

TEST_F(Handler, ExtendedCallStack)
{
    Running();
    // The extended dump walks the frames from the running one down to level 0, printing each
    // frame's slots from its base up to its top.
    m_vm->m_debug = GS_DEBUG_CALLEX | GS_DEBUG_STACK;
    LogCapture log;
    m_vm->Error(gsErr::USER, 0, 0, "boom");
    const std::string rule(67, '='), dots(67, '.');
    EXPECT_EQ(log.Text(), "GS_ERROR:   USER, fn=f, line=12, file=\"game.gs\"\n" + rule +
                              "\nCALLSTACK LEVEL 2\nfunc=f (#1), addr=1, stack=1, line=12, file=\"game.gs\"\n" + dots +
                              "\nbase=1, top=2\n001 arg\n" + rule +
                              "\nCALLSTACK LEVEL 1\nfunc=main (#0), addr=2, stack=1, line=40, file=\"game.gs\"\n" +
                              dots + "\nbase=0, top=1\n000 5\n" + rule +
                              "\nCALLSTACK LEVEL 0\nfunc=unknown (#-1), addr=0, stack=0, line=-1, file=\"unknown\"\n" +
                              rule + "\n\n");
}

TEST_F(Handler, GlobalsAndEnvironmentDumps)
{
    Running();
    // With one global, LOGGLOBALS lists a single NUL g.
    m_env->AddVar("g");
    LogCapture log;
    m_vm->m_debug = GS_DEBUG_GLOBALS;
    m_vm->Error(gsErr::USER, 0, 0, nullptr);
    EXPECT_NE(log.Text().find("LOGGLOBALS: 1 variables\n  0 NUL g = NUL\n"), std::string::npos);
    log.Clear();
    // The environment dump counts main and f.
    m_vm->m_debug = GS_DEBUG_ENV;
    m_vm->Error(gsErr::USER, 0, 0, nullptr);
    EXPECT_NE(log.Text().find("LOGENV: 2 functions\n"), std::string::npos);
    EXPECT_NE(log.Text().find("  name    = 'main'\n"), std::string::npos);
}

TEST_F(Handler, QuietWithoutDebugBits)
{
    Running();
    m_vm->m_debug = 0;
    LogCapture log;
    // The stub answers no, so the handler returns instead of ending the program.
    MessageBoxAnswer box(IDNO);
    m_vm->Error(gsErr::USER, 0, 0, "quiet");
    EXPECT_EQ(log.Text(), "GS_ERROR:   USER, fn=f, line=12, file=\"game.gs\"\n");
    // With no debug bits, only the GS_ERROR line is logged and no box is shown.
    EXPECT_EQ(MessageBoxAnswer::Count(), 0);
}

TEST_F(Handler, BoxForACompileErrorOfAString)
{
    LogCapture log;
    MessageBoxAnswer box(IDNO);
    gsErrorInfo info{gsErr::PARSER, 0, 0, "parse error", 3, nullptr};
    // Called directly with no function running, the handler reports fn=unknown and takes the line
    // from the info. With a null file, the box labels that line code.
    m_vm->m_errhandler(m_vm, &info);
    EXPECT_EQ(MessageBoxAnswer::Count(), 1);
    EXPECT_EQ(MessageBoxAnswer::LastCaption(), "DO9 ERROR: do you want to exit ?");
    EXPECT_EQ(MessageBoxAnswer::LastText(), "PARSER, 0, 0, \"parse error\"\ncode : 3\n");
    EXPECT_EQ(MessageBoxAnswer::LastType(), (unsigned)MB_YESNO);
    EXPECT_EQ(log.Text(),
              "GS_ERROR:   PARSER, fn=unknown, line=3, file=\"unknown\"\nGS_DESC:    0, 0, \"parse error\"\n");
}

TEST_F(Handler, BoxCarriesTheCallChainAndStaysWithinItsBuffer)
{
    Running();
    LogCapture log;
    MessageBoxAnswer box(IDNO);
    m_vm->Error(gsErr::BADTYPE, 1, 3, nullptr);
    // With a function running, the box names the file and line of the failure and adds the call
    // chain.
    EXPECT_EQ(MessageBoxAnswer::LastText(), "BADTYPE, 1, 3, \"\"\ngame.gs : 12\nf:12 < main:40 < .");
    std::string huge(2000, 'w');
    m_vm->Error(gsErr::USER, 0, 0, huge.c_str());
    // A 2000-character text is cut, leaving 511 characters in the box.
    EXPECT_EQ(MessageBoxAnswer::LastText().size(), 511u);
}

TEST_F(Handler, YesEndsTheProgram)
{
    LogCapture log;
    MessageBoxAnswer box(IDYES);
    // Answering yes logs ERROREXIT and throws d9Exception out of Error.
    EXPECT_THROW(m_vm->Error(gsErr::USER, 0, 0, nullptr), d9Exception);
    EXPECT_NE(log.Text().find("ERROREXIT: DO9 ERROR\n"), std::string::npos);
    D9_LogCapture(0);
}

TEST_F(Handler, MachineWithoutEnvironment)
{
    LogCapture log;
    MessageBoxAnswer box(IDNO);
    gsVM bare;
    gsErrorInfo info{gsErr::USER, 0, 0, nullptr, 0, nullptr};
    GSErrHandler(&bare, &info);
    // A default-constructed machine has no environment, and only the fixed start of its log is
    // compared.
    EXPECT_EQ(log.Text().substr(0, 52), "GS_ERROR: USER - INVALID ENVIROMENT!\nASSERT: FALSE\n[");
}

TEST_F(Handler, CallChainCopyLimits)
{
    Running();
    char buffer[64];
    memset(buffer, '#', sizeof(buffer));
    // gs_cpycall returns the size it was given; with 32 bytes nothing is written.
    EXPECT_EQ(gs_cpycall(m_vm, buffer, 32), 32);
    EXPECT_EQ(buffer[0], '#') << "too small a buffer is not written";
    int len = 20 + 13; // room for part of the chain only
    EXPECT_EQ(gs_cpycall(m_vm, buffer, len), len);
    // With 33 bytes the text equals the first len - 1 characters of the chain, and buffer[len] is
    // left untouched.
    EXPECT_EQ(std::string(buffer), std::string("f:12 < main:40 < .").substr(0, len - 1));
    EXPECT_EQ(buffer[len], '#');
}

TEST_F(Errors, NativeHelpersRaiseAndStayNeutral)
{
    MessageBoxAnswer box(IDNO);
    m_vm->m_debug = 0;
    m_vm->Push(gso_int(7));
    m_vm->Push(Str("s"));
    // The two pushes become parameters 0 and 1 of a frame based at slot 0.
    m_vm->m_sb = 0;
    LogCapture log;
    // Parameter 3 does not exist, so the result is NUL and UNKNOWNLOC is raised and logged with no
    // function running.
    gsObj p = gs_param(m_vm, 3);
    EXPECT_EQ(p.type, GS_NUL);
    EXPECT_EQ(log.Text(), "GS_ERROR:   UNKNOWNLOC, fn=unknown, line=-1, file=\"unknown\"\n");
    EXPECT_EQ(m_vm->m_err, gsErr::UNKNOWNLOC);
    EXPECT_EQ(gs_toint(m_vm, 0), 7);
    // Reading the string s as an int gives 0.
    EXPECT_EQ(gs_toint(m_vm, 1), 0);
    EXPECT_STREQ(gs_tostr(m_vm, 1), "s");
    EXPECT_EQ(gs_isstr(m_vm, 1), 1);

    struct Seen {
        int code, p1, p2;
    };
    static std::vector<Seen> seen;
    seen.clear();
    // A captureless lambda converts to the handler's function-pointer type, which is why the
    // records go to a static vector.
    m_vm->m_errhandler = [](gsVM*, gsErrorInfo* info) { seen.push_back({info->code, info->param1, info->param2}); };
    // Index 2 is past the two parameters, so gs_cktype records UNKNOWNLOC and then BADTYPE, two of
    // the four records.
    EXPECT_EQ(gs_cktype(m_vm, 2, GS_INT), 0);
    EXPECT_EQ(gs_ckparams(m_vm, 3), 0);
    // Three parameters are required but only two exist, which gives BADARGCOUNT 3, 2. At least two
    // are there, so gs_ckparamsmin passes without a record.
    EXPECT_EQ(gs_ckparamsmin(m_vm, 2), 1);
    // Slot 0 holds an int, not a ref, so BADTYPE names GS_REF and GS_INT.
    EXPECT_EQ(gs_ckreftype(m_vm, 0, GS_INT), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].code, gsErr::UNKNOWNLOC);
    EXPECT_EQ(seen[0].p1, 2);
    EXPECT_EQ(seen[0].p2, 2);
    EXPECT_EQ(seen[1].code, gsErr::BADTYPE);
    EXPECT_EQ(seen[1].p1, GS_INT);
    EXPECT_EQ(seen[1].p2, 0);
    EXPECT_EQ(seen[2].code, gsErr::BADARGCOUNT);
    EXPECT_EQ(seen[2].p1, 3);
    EXPECT_EQ(seen[2].p2, 2);
    EXPECT_EQ(seen[3].code, gsErr::BADTYPE);
    EXPECT_EQ(seen[3].p1, GS_REF);
    EXPECT_EQ(seen[3].p2, GS_INT);
}

TEST_F(Errors, FullStackDropsThePushWithoutLeaking)
{
    // Without a handler, the errors below only set m_err.
    m_vm->m_errhandler = nullptr;
    for (int k = 0; k < 64; k++) m_vm->Push(gso_int(k));
    // The stack is full after 64 pushes: the 65th is dropped, sp stays 64 and STACKOVERFLOW is
    // set.
    m_vm->Push(Str("lost"));
    EXPECT_EQ(m_vm->m_err, gsErr::STACKOVERFLOW);
    EXPECT_EQ(m_vm->m_sp, 64);
    while (m_vm->m_sp > 0) m_vm->Pop();
    // Popping the empty stack yields NUL and sets STACKUNDERFLOW.
    gsObj none = m_vm->Pop();
    EXPECT_EQ(none.type, GS_NUL);
    EXPECT_EQ(m_vm->m_err, gsErr::STACKUNDERFLOW);
}

} // namespace
