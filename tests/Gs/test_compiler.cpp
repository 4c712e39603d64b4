/*
 * Exercises the DO9 compiler through the GsRuntime fixture. Each test compiles source with
 * Compile, fetches the resulting gsFn with Fn, and compares its instruction array, counts, flags
 * and line table with expected values. Several tests then run the code with Call or Do and read
 * the value it returned from m_result. Failing compiles are checked through m_reports, which the
 * tests read right after the call. Tests that need a fresh machine replace m_vm themselves with
 * gs_done and gs_init.
 */
#include <filesystem>

#include "Engine/Gs/gsnode.h"
#include "tests/support/GsRuntime.h"

// Found by argument-dependent lookup, so they live beside gsInstr.
bool operator==(const gsInstr& a, const gsInstr& b)
{
    // Only the opcode and the operand are compared, which is what lets EXPECT_EQ compare whole
    // instruction vectors.
    return a.op == b.op && a.operand == b.operand;
}
// Lets gtest print a mismatching instruction as its opcode name and operand.
void PrintTo(const gsInstr& in, std::ostream* os)
{
    *os << gs_nameop(in.op) << " " << in.operand;
}

namespace {

using Compiler = GsRuntime;

// Copies the m_codesize instructions that start at m_code, so a function's whole program can be
// checked in one assertion.
std::vector<gsInstr> Code(const gsFn* fn)
{
    return std::vector<gsInstr>(fn->m_code, fn->m_code + fn->m_codesize);
}

TEST_F(Compiler, MinExample)
{
    ASSERT_EQ(Compile("func MIN(a,b) { return (a<b)?a:b; }"), 0);
    const gsFn* fn = Fn("MIN");
    // Jump operands are instruction indices. JZ 9 skips to the else branch at index 9, and JMP 11
    // takes the then value to RET 1. The closing RET 0 ends the body even though no path reaches
    // it.
    std::vector<gsInstr> expected = {{gsOp::PUSHLOC, 0}, {gsOp::GET, 0},     {gsOp::PUSHLOC, 1}, {gsOp::GET, 0},
                                     {gsOp::CPL, 0},     {gsOp::JZ, 9},      {gsOp::PUSHLOC, 0}, {gsOp::GET, 0},
                                     {gsOp::JMP, 11},    {gsOp::PUSHLOC, 1}, {gsOp::GET, 0},     {gsOp::RET, 1},
                                     {gsOp::RET, 0}};
    EXPECT_EQ(Code(fn), expected);
    EXPECT_EQ(fn->m_params, 2);
    // Parameters count among the locals, so two parameters and no other variable give 2.
    EXPECT_EQ(fn->m_locals, 2);
    EXPECT_EQ(fn->m_flags, GSFN_SCRIPT);
    // A source of one line gives a single line-table entry.
    ASSERT_EQ(fn->m_linesize, 1);
    EXPECT_EQ(fn->m_line[0], 1 << 16);
    // MIN(7, 3): 7<3 is false, so JZ jumps to index 9 and the function returns local 1, which is
    // 3.
    EXPECT_EQ(Call("MIN", {7, 3}), 0);
    EXPECT_EQ(m_result.i, 3);
}

TEST_F(Compiler, EmptyFunctionIsOneReturn)
{
    ASSERT_EQ(Compile("func f() {}"), 0);
    // An empty body still gets the closing RET 0.
    EXPECT_EQ(Code(Fn("f")), (std::vector<gsInstr>{{gsOp::RET, 0}}));
}

TEST_F(Compiler, AssignmentShapes)
{
    ASSERT_EQ(Compile("int a;\nfunc f() { x = a + 1; x += 2; s[[1]] = 3; }"), 0);
    // x and s are undeclared, so they become locals 0 and 1, while a stays global 0. Each
    // assignment pushes its target first and its value second, then SET. x += 2 is compiled as x =
    // x + 2, reading x with PUSHLOC and GET. s[[1]] = 3 pushes s, the index and the value, then
    // SETI.
    std::vector<gsInstr> expected = {
        {gsOp::PUSHLOC, 0}, {gsOp::PUSHGLB, 0}, {gsOp::GET, 0},     {gsOp::PUSHINT, 1}, {gsOp::ADD, 0}, {gsOp::SET, 0},
        {gsOp::PUSHLOC, 0}, {gsOp::PUSHLOC, 0}, {gsOp::GET, 0},     {gsOp::PUSHINT, 2}, {gsOp::ADD, 0}, {gsOp::SET, 0},
        {gsOp::PUSHLOC, 1}, {gsOp::PUSHINT, 1}, {gsOp::PUSHINT, 3}, {gsOp::SETI, 0},    {gsOp::RET, 0}};
    EXPECT_EQ(Code(Fn("f")), expected);
    EXPECT_EQ(Fn("f")->m_locals, 2);
}

TEST_F(Compiler, BreakLeavesTheLoopAndDynamicCallsTakeTheirIndexLast)
{
    ASSERT_EQ(Compile("func f(a) { while (1) { if (a) break; } call(1, 2, a); }"), 0);
    // The loop test sits at index 0, and JZ 7 leaves to the first instruction after the loop.
    // break compiles to JMP 7, the same exit, and JMP 0 goes back to the test. For call(1, 2, a)
    // both arguments are pushed before a, and CALL carries 2. POP then drops the unused result of
    // the statement.
    std::vector<gsInstr> expected = {{gsOp::PUSHINT, 1}, {gsOp::JZ, 7},      {gsOp::PUSHLOC, 0}, {gsOp::GET, 0},
                                     {gsOp::JZ, 6},      {gsOp::JMP, 7},     {gsOp::JMP, 0},     {gsOp::PUSHINT, 1},
                                     {gsOp::PUSHINT, 2}, {gsOp::PUSHLOC, 0}, {gsOp::GET, 0},     {gsOp::CALL, 2},
                                     {gsOp::POP, 0},     {gsOp::RET, 0}};
    EXPECT_EQ(Code(Fn("f")), expected);
}

TEST_F(Compiler, LongOperatorChainsCompileWithoutDeepRecursion)
{
    std::string sum = "func f() { return 1";
    for (int k = 1; k < 100000; k++) sum += "+1";
    sum += "; }";
    ASSERT_EQ(Compile(sum), 0);
    // 100000 PUSHINT 1 and 99999 ADD make 199999 instructions; RET 1 and the closing RET 0 add 2
    // more.
    EXPECT_EQ(Fn("f")->m_codesize, 2 * 100000 - 1 + 2);
    EXPECT_EQ(Call("f"), 0);
    EXPECT_EQ(m_result.i, 100000);
}

TEST_F(Compiler, CallsBeforeDefinitionKeepTheirIndex)
{
    ASSERT_EQ(Compile("func f() { return g() + 1; }"), 0);
    // Referring to g before it exists creates a slot for it flagged GSFN_DECLARED, and f's code
    // refers to that index.
    int placeholder = m_vm->m_env->FindFn("g");
    EXPECT_EQ(m_vm->m_env->GetFn(placeholder)->m_flags, GSFN_DECLARED);
    // The slot has no body yet, so calling through it fails with UNKNOWNFUNC.
    EXPECT_EQ(Call("f"), gsErr::UNKNOWNFUNC);
    ASSERT_EQ(Compile("func g() { return 41; }"), 0);
    // Defining g fills the same slot, so f, compiled earlier, now reaches it: 41 + 1 = 42.
    EXPECT_EQ(m_vm->m_env->FindFn("g"), placeholder);
    EXPECT_EQ(Call("f"), 0);
    EXPECT_EQ(m_result.i, 42);
}

// Expected outcome of compiling one source: the error code, the report's two parameters, its text
// and its line.
struct CompileError {
    const char* source;
    int code, param1, param2;
    const char* text;
    int line;
};

TEST_F(Compiler, ErrorsCarryTheirParametersAndLine)
{
    // x = 1 at top level is rejected as an unknown node. In the REDECLARATION rows, param1 follows
    // the newer declaration and param2 the older one: int v then func v gives 2, 1, while func h
    // then int h gives 1, 2. A break or continue outside a loop reports -10000 or -10001 with the
    // text invalid jump. A missing goto label reports its name. The line is the one of the
    // offending statement.
    const CompileError cases[] = {
        {"x = 1;", gsErr::UNKNOWNNODE, GSNODE_ASG, 0, "<null>", 1},
        {"func f(a, a) {}", gsErr::REDECLARATION, 0, 0, "a", 1},
        {"func f() {}\nfunc f() {}", gsErr::REDECLARATION, 2, 2, "f", 2},
        {"int x;\nstr x;", gsErr::REDECLARATION, 1, 1, "x", 2},
        {"func g() {}\nfunc f() {\n g = 1;\n}", gsErr::REDECLARATION, 0, 2, "g", 3},
        {"int v;\nfunc v() {}", gsErr::REDECLARATION, 2, 1, "v", 2},
        {"func h() {}\nint h;", gsErr::REDECLARATION, 1, 2, "h", 2},
        {"func f() {\n break;\n}", gsErr::LABELNOTFOUND, -10000, 0, "invalid jump", 2},
        {"func f() {\n continue;\n}", gsErr::LABELNOTFOUND, -10001, 0, "invalid jump", 2},
        {"func f() {\n goto M;\n x = 1;\n}", gsErr::LABELNOTFOUND, 0, 0, "M", 2},
        {"func f() {\n L:\n L:\n}", gsErr::LABELEXISTS, 0, 0, "L", 3},
        {"func f() { call(); }", gsErr::BADARGCOUNT, 1, 0, "<null>", 1},
    };
    for (const CompileError& c : cases) {
        // Each case must produce exactly one report, so the list is emptied first.
        m_reports.clear();
        EXPECT_EQ(Compile(c.source), c.code) << c.source;
        ASSERT_EQ(m_reports.size(), 1u) << c.source;
        const gsReport& r = m_reports[0];
        EXPECT_EQ(r.code, c.code) << c.source;
        EXPECT_EQ(r.param1, c.param1) << c.source;
        EXPECT_EQ(r.param2, c.param2) << c.source;
        EXPECT_EQ(r.text, c.text) << c.source;
        EXPECT_EQ(r.line, c.line) << c.source;
        // Sources compiled from a string carry the file name <null>.
        EXPECT_EQ(r.file, "<null>") << c.source;
        // A fresh machine for each case, with Record installed again, keeps names declared by one
        // case from clashing with the next.
        gs_done(m_vm);
        m_vm = gs_init(128);
        m_vm->m_errhandler = Record;
    }
}

TEST_F(Compiler, FailedFunctionIsRemovedAndEarlierWorkStays)
{
    // The error in f undoes only f; ok, compiled earlier from the same source, stays.
    EXPECT_EQ(Compile("func ok() {}\nfunc f(a, a) {}"), gsErr::REDECLARATION);
    EXPECT_GE(m_vm->m_env->FindFn("ok"), 0);
    EXPECT_EQ(m_vm->m_env->FindFn("f"), -1);
}

TEST_F(Compiler, Declarations)
{
    // int x followed by str x is rejected in the error table, but an untyped var may be declared
    // again as str.
    EXPECT_EQ(Compile("var x;\nstr x;"), 0);
    EXPECT_EQ(Compile("int n;"), 0);
    m_vm->m_env->GetVar(m_vm->m_env->FindVar("n"))->m_value.i = 5;
    // Declaring n again in a later compile keeps its slot but resets it, so 5 becomes 0.
    EXPECT_EQ(Compile("int n;"), 0);
    EXPECT_EQ(m_vm->m_env->GetVar(m_vm->m_env->FindVar("n"))->m_value.i, 0) << "re-declaring resets";
    // A func list without bodies only declares: both functions end up flagged GSFN_DECLARED.
    EXPECT_EQ(Compile("func a, b"), 0);
    EXPECT_EQ(Fn("b")->m_flags, GSFN_DECLARED);
}

TEST_F(Compiler, Directives)
{
    // #abort ends the compile without an error, so never is not declared; #scope 7 applies to the
    // declarations after it.
    EXPECT_EQ(Compile("#def A 1\n#def S \"text\"\n#def N\n#scope 7\nint after;\n#abort\nint never;"), 0);
    gsEnv* env = m_vm->m_env;
    EXPECT_EQ(env->GetVar(env->FindVar("A"))->m_flags, 1);
    EXPECT_STREQ(env->GetVar(env->FindVar("S"))->m_value.s, "text");
    // m_value.size is 5 for the four characters of "text".
    EXPECT_EQ(env->GetVar(env->FindVar("S"))->m_value.size, 5);
    EXPECT_EQ(env->GetVar(env->FindVar("N"))->m_value.type, GS_NUL);
    EXPECT_EQ(env->GetVar(env->FindVar("after"))->m_scope, 7);
    EXPECT_EQ(env->FindVar("never"), -1);
    // Redefining with a value of the same type, or over a NUL define, is accepted. #def A without
    // a value leaves A at 2.
    EXPECT_EQ(Compile("#def A 2\n#def N 3\n#def A"), 0);
    EXPECT_EQ(env->GetVar(env->FindVar("A"))->m_value.i, 2);
    EXPECT_EQ(env->GetVar(env->FindVar("N"))->m_value.i, 3);
    // Turning the integer define A into a string counts as a redeclaration.
    EXPECT_EQ(Compile("#def A \"x\""), gsErr::REDECLARATION);
    // A is defined, so the guarded #abort runs and int skipped is never compiled.
    EXPECT_EQ(Compile("#ifdef A #abort\nint skipped;"), 0);
    EXPECT_EQ(env->FindVar("skipped"), -1);
    // A is defined, so the #ifndef skips #def B and the #ifdef runs #def C.
    EXPECT_EQ(Compile("#ifndef A #def B 1\n#ifdef A #def C 1"), 0);
    EXPECT_EQ(env->FindVar("B"), -1);
    EXPECT_GE(env->FindVar("C"), 0);
}

TEST_F(Compiler, IncludeOfAMissingFileAndSelfInclusion)
{
    // The path that cannot be opened becomes the report text.
    EXPECT_EQ(Compile("#include \"no/such/file.gs\""), gsErr::FILEERROR);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].text, "no/such/file.gs");

    // The source names itself with '/', which Windows takes too: a backslash
    // in a DO9 string starts an escape.
    std::string path = std::filesystem::path(::testing::TempDir() + "self.gs").generic_string();
    FILE* f = fopen(path.c_str(), "w");
    // The file includes itself, so inclusion repeats until the nesting limit stops it.
    fprintf(f, "#include \"%s\"\n", path.c_str());
    fclose(f);
    m_reports.clear();
    EXPECT_EQ(gs_compilefile(m_vm, path.c_str()), gsErr::FILEERROR);
    ASSERT_FALSE(m_reports.empty());
    EXPECT_EQ(m_reports[0].param1, 16) << "the include depth limit";
    remove(path.c_str());
}

// The name of the function that called the native caller(), for the test below.
std::string g_caller;

// Reads the name of the function one frame below the top of the call stack, m_c[m_cp - 1], and
// leaves it in g_caller.
int Caller(gsVM* vm)
{
    g_caller = vm->m_env->GetFn(vm->m_c[vm->m_cp - 1].fn)->m_name;
    return 0;
}

TEST_F(Compiler, EachMachineNumbersItsOwnTemporaryFunctions)
{
    // A second machine, run alongside m_vm to show that the numbering is kept per machine.
    gsVM* other = gs_init(64);
    std::vector<std::string> names;
    for (gsVM* vm : {m_vm, other}) gs_regfn(vm, "caller", Caller);
    // gs_dostring runs each string as a temporary function named __fn plus a counter. m_vm runs
    // three strings and gets 0, 1 and 2; other runs two and gets 0 and 1, whatever the
    // interleaving.
    for (gsVM* vm : {m_vm, m_vm, other, m_vm, other}) {
        EXPECT_EQ(gs_dostring(vm, "caller();"), 0);
        names.push_back(g_caller);
    }
    gs_done(other);
    EXPECT_EQ(names, (std::vector<std::string>{"__fn0", "__fn1", "__fn0", "__fn2", "__fn1"}));
}

TEST_F(Compiler, RunAtOnceStringsUseTemporaryFunctions)
{
    int before = m_vm->m_env->m_fnsize;
    EXPECT_EQ(Do("y = 2;"), 0);
    EXPECT_EQ(Do("undefined_thing(1);"), gsErr::UNKNOWNFUNC);
    // After the success and after the UNKNOWNFUNC failure alike, no slot still holds a function
    // flagged GSFN_TEMP.
    for (int i = 0; i < m_vm->m_env->m_fnsize; i++) {
        const gsFn* fn = m_vm->m_env->GetFn(i);
        if (fn) {
            EXPECT_EQ(fn->m_flags & GSFN_TEMP, 0) << fn->m_name << " was not deleted";
        }
    }
    // Temporary slots are reused, so the two runs grow the table by at most two.
    EXPECT_LE(m_vm->m_env->m_fnsize, before + 2) << "temporary slots are reused";
    // A declaration is not accepted in a string run at once.
    EXPECT_EQ(Do("int z;"), gsErr::UNKNOWNNODE);
    m_reports.clear();
    EXPECT_EQ(Do("x = ;"), gsErr::PARSER);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].text, "parse error");
    EXPECT_EQ(m_reports[0].line, 1);
    EXPECT_EQ(m_reports[0].file, "<null>");
    // An empty path and an empty string both succeed.
    EXPECT_EQ(gs_compilefile(m_vm, ""), 0);
    EXPECT_EQ(Do(""), 0);
}

} // namespace
