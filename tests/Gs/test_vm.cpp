/*
 * Tests for the Gs virtual machine: results of native functions, registering a name again,
 * argument counts, stop and error unwinding, fused sequences against plain instructions, the
 * instruction budget, stack overflow and file errors. Scripts are compiled and called through the
 * fixture's Compile and Call, which leave the result in m_result and reports in m_reports. Several
 * tests then check m_sp and m_cp to show that stack slots and frames were released.
 */
#include "tests/support/GsRuntime.h"

namespace {

using Machine = GsRuntime;

// Returning 0 results gives the caller a NUL, which ?a in NativeResults reports as GS_NUL.
int ReturnsNothing(gsVM* vm)
{
    gs_pushint(vm, 1); // left behind and destroyed with the arguments
    return 0;
}

// Returning 1 takes the top of the stack as the result, so twice(21) gives 42 and the "extra"
// string below it is dropped, leaving m_sp at 0.
int ReturnsTopOfSeveral(gsVM* vm)
{
    gs_pushstr(vm, "extra");
    gs_pushint(vm, 2 * gs_toint(vm, 0));
    return 1;
}

// First and Second share one name in RegisteringAgainKeepsTheIndex, where the later registration
// wins at the same index, and they also fill the library table.
int First(gsVM* vm)
{
    gs_pushint(vm, 1);
    return 1;
}

int Second(gsVM* vm)
{
    gs_pushint(vm, 2);
    return 1;
}

TEST_F(Machine, NothingToRun)
{
    // With no call set up, Run returns 0 at once and leaves the stack empty.
    EXPECT_EQ(m_vm->Run(), 0);
    EXPECT_EQ(m_vm->m_sp, 0);
}

TEST_F(Machine, NativeResults)
{
    gs_regfn(m_vm, "nothing", ReturnsNothing);
    gs_regfn(m_vm, "twice", ReturnsTopOfSeveral);
    ASSERT_EQ(Compile("func f() { a = nothing(\"x\"); b = twice(21); return {?a, b}; }"), 0);
    EXPECT_EQ(Call("f"), 0);
    ASSERT_EQ(m_result.type, GS_TAB);
    EXPECT_EQ(m_result.o[0].i, GS_NUL);
    EXPECT_EQ(m_result.o[1].i, 42);
    EXPECT_EQ(m_vm->m_sp, 0);
}

TEST_F(Machine, RegisteringAgainKeepsTheIndex)
{
    // Registering n twice returns one index and the script then gets 2; the constant LIMIT
    // likewise keeps its index and takes the value 10.
    int a = gs_regfn(m_vm, "n", First);
    int b = gs_regfn(m_vm, "n", Second);
    EXPECT_EQ(a, b);
    ASSERT_EQ(Compile("func f() { return n(); }"), 0);
    EXPECT_EQ(Call("f"), 0);
    EXPECT_EQ(m_result.i, 2);
    int nine = gs_regint(m_vm, "LIMIT", 9);
    EXPECT_EQ(gs_regint(m_vm, "LIMIT", 10), nine);
    ASSERT_EQ(Compile("func g() { return LIMIT; }"), 0);
    EXPECT_EQ(Call("g"), 0);
    EXPECT_EQ(m_result.i, 10);
}

TEST_F(Machine, ALibraryIsTwoTables)
{
    static const gsConstEntry constants[] = {{"ONE", 1}, {"TWO", 2}};
    static const gsNativeEntry functions[] = {{"first", First}, {"second", Second}};
    // Both tables register in order, so adjacent entries get consecutive indices; the script's
    // table reads 1,2,1,2, which k % 2 + 1 gives for k = 0..3.
    gs_reglib(m_vm, "gslib_test", constants, functions);
    int first = m_vm->m_env->FindFn("first");
    EXPECT_EQ(m_vm->m_env->FindFn("second"), first + 1) << "functions are registered in table order";
    EXPECT_EQ(m_vm->m_env->FindVar("TWO"), m_vm->m_env->FindVar("ONE") + 1);
    ASSERT_EQ(Compile("func f() { return {first(), second(), ONE, TWO}; }"), 0);
    EXPECT_EQ(Call("f"), 0);
    ASSERT_EQ(m_result.type, GS_TAB);
    for (int k = 0; k < 4; k++) EXPECT_EQ(m_result.o[k].i, k % 2 + 1);
}

TEST_F(Machine, OptionalAndSurplusArguments)
{
    ASSERT_EQ(Compile("func f(a, b) { return ?b; }"), 0);
    // A missing argument arrives as NUL; a surplus one fails with BADARGCOUNT, reporting the
    // declared count 2 and the given 3.
    EXPECT_EQ(Call("f", {1}), 0);
    EXPECT_EQ(m_result.i, GS_NUL);
    EXPECT_EQ(Call("f", {1, 2, 3}), gsErr::BADARGCOUNT);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].param1, 2);
    EXPECT_EQ(m_reports[0].param2, 3);
    EXPECT_EQ(m_result.type, GS_NUL);
    EXPECT_EQ(m_vm->m_sp, 0) << "the arguments of a call that could not start are removed";
}

TEST_F(Machine, StopEndsTheWholeRunWithoutAReport)
{
    // stop inside inner ends the whole run, so outer's return never runs.
    ASSERT_EQ(Compile("func inner() { stop; }\nfunc outer() { inner(); return 1; }"), 0);
    EXPECT_EQ(Call("outer"), gsErr::STOPPED);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(m_result.type, GS_NUL);
    EXPECT_EQ(m_vm->m_cp, 0) << "gs_runfn unwinds the frames";
}

TEST_F(Machine, RunningOffTheEndOfCode)
{
    // A script function whose only instruction is a NOP runs past its code, and Call returns 1.
    int f = m_vm->m_env->AddFn("bare");
    gsFn* fn = m_vm->m_env->GetFn(f);
    fn->m_flags = GSFN_SCRIPT;
    fn->m_codesize = 1;
    fn->m_code = static_cast<gsInstr*>(D9_Malloc(sizeof(gsInstr), D9_HERE));
    fn->m_code[0] = gsInstr{gsOp::NOP, 0};
    EXPECT_EQ(Call("bare"), 1);
}

TEST_F(Machine, RecoverRemovesEveryFrameOfARun)
{
    ASSERT_EQ(Compile("func c(x) { y = \"local\"; stop; }\nfunc b(x) { c(x); }\nfunc a() { b({1}); }"), 0);
    int f = m_vm->m_env->FindFn("a");
    // Call and Run are driven by hand with m_cb set to the current m_cp, leaving frames for a, b
    // and c (m_cp 3) when stop is hit; Recover then clears all three frames, the stack and m_fn.
    m_vm->m_cb = m_vm->m_cp;
    ASSERT_EQ(m_vm->Call(f, 0), 0);
    EXPECT_EQ(m_vm->Run(), gsErr::STOPPED);
    EXPECT_EQ(m_vm->m_cp, 3);
    EXPECT_EQ(m_vm->Recover(), 1);
    EXPECT_EQ(m_vm->m_cp, 0);
    EXPECT_EQ(m_vm->m_sp, 0);
    EXPECT_EQ(m_vm->m_fn, -1);
}

TEST_F(Machine, FailedNestedRunStopsTheCaller)
{
    // A division by zero in the nested gs_dostring run fails f with the same code, so return 5 is
    // never reached.
    ASSERT_EQ(Compile("func f() { gs_dostring(\"x = 1 / 0;\"); return 5; }"), 0);
    EXPECT_EQ(Call("f"), gsErr::DIVIDEBYZERO);
    EXPECT_EQ(m_result.type, GS_NUL);
}

TEST_F(Machine, ErrorsInsideFusedSequencesReportThePlainInstruction)
{
    // x + 1 and i < n would run fused for integers; with a string they fail
    // at the ADD and the CPL themselves.
    ASSERT_EQ(Compile("func f(x) {\n y = x + 1;\n}\nfunc g(n) {\n for (i = 0; i < n; i++) {}\n}"), 0);
    // The string argument makes the integer paths fail; the report must name the plain
    // instruction's pc (4 in f, 7 in g) and its source line, and for the ADD the two operand
    // kinds.
    m_vm->m_errhandler = Record;
    m_reports.clear();
    gs_pushstr(m_vm, "s");
    EXPECT_EQ(gs_runfn(m_vm, m_vm->m_env->FindFn("f"), 1), gsErr::BADARGTYPE);
    // The pushed argument is popped and destroyed here before the next run.
    gso_del(&m_vm->m_s[--m_vm->m_sp]);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].pc, 4);
    EXPECT_EQ(m_reports[0].line, 2);
    EXPECT_EQ(m_reports[0].param1, GS_STR);
    EXPECT_EQ(m_reports[0].param2, GS_INT);

    m_reports.clear();
    gs_pushstr(m_vm, "s");
    EXPECT_EQ(gs_runfn(m_vm, m_vm->m_env->FindFn("g"), 1), gsErr::BADARGTYPE);
    gso_del(&m_vm->m_s[--m_vm->m_sp]);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].pc, 7);
    EXPECT_EQ(m_reports[0].line, 5);
}

TEST_F(Machine, FusedAndPlainPathsAgree)
{
    // The budget switches the fused jumps off, so the same program runs
    // through both paths.
    const char* source = "func f() { s = 0; t = {0, 0, 0}; for (i = 0; i < 300; i++) { x = i * 7 ^ (i >> 2);"
                         " if (x & 1) s += x % 13; else s -= x; t[i % 3] = t[i % 3] + x; k = 2; k <<= i & 7;"
                         " s = (s + k) & 0xFFFF; } return {s, t}; }";
    ASSERT_EQ(Compile(source), 0);
    ASSERT_EQ(Call("f"), 0);
    // The first run uses the fixture's budget; its result is logged through the GS channel and
    // kept as text.
    std::string fast = [&] {
        LogCapture log;
        D9_LogSetChannel(D9_LOG_GS, "GS ", 15, 0);
        gso_logobj(&m_result);
        return log.Text();
    }();
    // The second run repeats with a budget of 1 << 30, and its logged result must match the first
    // text exactly.
    m_vm->m_budget = 1 << 30;
    ASSERT_EQ(Call("f"), 0);
    LogCapture log;
    D9_LogSetChannel(D9_LOG_GS, "GS ", 15, 0);
    gso_logobj(&m_result);
    EXPECT_EQ(log.Text(), fast);
    EXPECT_NE(fast, "");
}

TEST_F(Machine, BudgetEndsEndlessLoopsAndRecursion)
{
    ASSERT_EQ(Compile("func spin() { while (1) {} }\nfunc dive(n) { return dive(n + 1); }\nfunc sum() { s = 0; "
                      "for (i = 0; i < 10; i++) s += i; return s; }"),
              0);
    // A budget of 1000 ends the endless loop and 50 the recursion, both as STOPPED, while sum's
    // ten iterations fit in 1000 and return 45.
    m_vm->m_budget = 1000;
    EXPECT_EQ(Call("spin"), gsErr::STOPPED);
    m_vm->m_budget = 50;
    EXPECT_EQ(Call("dive", {0}), gsErr::STOPPED);
    EXPECT_TRUE(m_reports.empty()) << "running out of budget is not an error report";
    m_vm->m_budget = 1000;
    EXPECT_EQ(Call("sum"), 0);
    EXPECT_EQ(m_result.i, 45);
}

// With a budget, string appends and constant conditions take the plain
// instructions, each spending one unit as it always has.
TEST_F(Machine, BudgetSpentByAppendsAndConstantConditions)
{
    ASSERT_EQ(Compile("func g() { s = \"a\"; return s + \"b\"; }\nfunc h() { s = \"a\"; t = \"b\"; return s + t; }\n"
                      "func k() { while (1) return 5; }"),
              0);
    struct Case {
        const char* fn;
        int64_t spent;
    };
    // g: the call, PUSHSTR "a", PUSHLOC s, GET, PUSHSTR "b", ADD, RET.
    // h: the call, PUSHSTR twice, PUSHLOC s, GET, PUSHLOC t, GET, ADD, RET.
    // k: the call, JZ, RET.
    for (const Case& c : {Case{"g", 7}, Case{"h", 9}, Case{"k", 3}}) {
        // Each run starts from 100, so 100 minus what remains is the units spent, matched against
        // the counts listed above.
        m_vm->m_budget = 100;
        EXPECT_EQ(Call(c.fn), 0) << c.fn;
        EXPECT_EQ(100 - m_vm->m_budget, c.spent) << c.fn;
    }
}

TEST_F(Machine, FullStacksAreScriptErrors)
{
    // Unbounded recursion fails with a STACKOVERFLOW report, after which m_cp is back to 0.
    ASSERT_EQ(Compile("func dive(n) { return dive(n + 1); }"), 0);
    EXPECT_EQ(Call("dive", {0}), gsErr::STACKOVERFLOW);
    ASSERT_FALSE(m_reports.empty());
    EXPECT_EQ(m_reports[0].code, gsErr::STACKOVERFLOW);
    EXPECT_EQ(m_vm->m_cp, 0);
}

TEST_F(Machine, FileErrors)
{
    // A missing file is reported with its name as the text; a null name compiles nothing and
    // returns 0.
    EXPECT_EQ(gs_compilefile(m_vm, "missing.gs"), gsErr::FILEERROR);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].text, "missing.gs");
    EXPECT_EQ(gs_dofile(m_vm, "missing.gs"), gsErr::FILEERROR);
    EXPECT_EQ(gs_compilefile(m_vm, nullptr), 0);
}

} // namespace
