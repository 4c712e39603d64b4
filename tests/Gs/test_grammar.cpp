/*
 * Checks the DO9 parser by comparing the trees gs_parsetree builds with compact text from
 * TreeText. Tree parses one framed source inside its own D9 memory session, so it can check that
 * DestroyTree freed every block. The Grammar suites compare whole programs. The Precedence suites
 * wrap an expression in an assignment and shorten variable reads to bare letters. Further tests
 * check the line stored in each node and that large inputs parse and are freed.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gsnode.h"
#include "Engine/Gs/gsparse.h"
#include "tests/Gs/TreeText.h"

namespace {

// One source and the tree text expected for it.
struct TreeCase {
    const char* source;
    const char* tree;
};

// Names a failing case by its source.
void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << '"' << c.source << '"';
}

// Parses, writes the tree, destroys it and checks that nothing stays
// allocated.
std::string Tree(const std::string& source, bool lines = false)
{
    // A fresh memory session per parse, so the block count below covers this tree only.
    D9_MemInit();
    std::string framed = Framed(source);
    gsNode* tree = nullptr;
    gsParseError err;
    // The size passed includes the two zero bytes Framed appends.
    int result = gs_parsetree(framed.data(), (int)framed.size(), &tree, &err);
    // A failed parse becomes the text error: followed by the parser's message, so a mismatch shows
    // why.
    std::string text = result == gsErr::NONE ? TreeText(tree, lines) : "error: " + std::string(err.text);
    if (result == gsErr::NONE) {
        EXPECT_STREQ(err.text, "");
    }
    gsNode::DestroyTree(tree);
    // Every block the parse allocated must have been released by DestroyTree.
    EXPECT_EQ(D9_MemBlockCount(), 0) << source;
    D9_MemDone();
    return text;
}

class Grammar : public ::testing::TestWithParam<TreeCase> {};

TEST_P(Grammar, BuildsTheTree)
{
    EXPECT_EQ(Tree(GetParam().source), GetParam().tree);
}

// int a, b brackets its two names, and an untyped var prints as var. A function with no body
// statements has no body child; one with statements but no parameters marks the empty slot with _.
// func g x = 1; declares g and leaves x = 1 as a separate statement. Adjacent strings join, 'a'
// becomes 97 and true becomes 1, and #def keeps -5 as one constant. #ifdef and #ifndef take the
// single directive that follows. A backquoted string keeps its backslash, which appears doubled in
// the tree text.
INSTANTIATE_TEST_SUITE_P(
    Program, Grammar,
    ::testing::Values(
        TreeCase{"", ""}, TreeCase{";;\n;", ""}, TreeCase{"int a, b;", "(DECVAR INT [(IDD a) (IDD b)])"},
        TreeCase{"var x float y str s tab t ref r ptr p",
                 "(DECVAR var (IDD x)) (DECVAR FLT (IDD y)) (DECVAR STR (IDD s)) (DECVAR TAB (IDD t)) "
                 "(DECVAR REF (IDD r)) (DECVAR PTR (IDD p))"},
        TreeCase{"func f(a, b) { return a; }", "(DECFN f [(IDD a) (IDD b)] (RETURN op1 (OP1 GET a)))"},
        TreeCase{"func f() {}", "(DECFN f)"},
        TreeCase{"func f() { x = 1; y = 2; }", "(DECFN f _ [(ASG SET x 1) (ASG SET y 2)])"},
        TreeCase{"func a, b", "(DECFN [(IDD a) (IDD b)])"}, TreeCase{"func g x = 1;", "(DECFN (IDD g)) (ASG SET x 1)"},
        TreeCase{"#def X -5", "(DEFINE X -5)"}, TreeCase{"#def X", "(DEFINE X NUL)"},
        TreeCase{"#def S \"a\" \"b\"", "(DEFINE S \"ab\")"},
        TreeCase{"#def A NUL #def B NULL #def C VOID #def D 7 #def E 1.5 #def F -2.5 #def G -2147483648",
                 "(DEFINE A NUL) (DEFINE B NULL) (DEFINE C VOID) (DEFINE D 7) (DEFINE E 1.5f) (DEFINE F -2.5f) "
                 "(DEFINE G -2147483648)"},
        TreeCase{"#def X 'a' #def T true", "(DEFINE X 97) (DEFINE T 1)"},
        TreeCase{"#ifdef A #ifdef B #def C", "(IFDEF A (IFDEF B (DEFINE C NUL)))"},
        TreeCase{"#ifdef A #def B #def C", "(IFDEF A (DEFINE B NUL)) (DEFINE C NUL)"},
        TreeCase{"#ifndef DONE #include `lib\\x.gs`", "(IFNDEF DONE (INCLUDE \"lib\\\\x.gs\"))"},
        TreeCase{"#abort #scope 3", "(ABORT) (SCOPE 3)"}));

// A call used as a statement is followed by an OPCODE POP node, and empty statements disappear.
// Parentheses around a return value add no node. do ... while needs no closing semicolon, and else
// binds to the nearest if.
INSTANTIATE_TEST_SUITE_P(
    Statements, Grammar,
    ::testing::Values(
        TreeCase{"f(1, 2);", "(CALL f [1 2]) (OPCODE POP)"}, TreeCase{"f();", "(CALL f) (OPCODE POP)"},
        TreeCase{"{ }", "(BLOCK)"}, TreeCase{"{ ; x = 1; f(); }", "(BLOCK [(ASG SET x 1) (CALL f) (OPCODE POP)])"},
        TreeCase{"L: goto L;", "(LABEL L) (GOTO L)"},
        TreeCase{"break; continue; breakpoint; stop;", "(BREAK) (CONTINUE) (OPCODE BREAKPOINT) (OPCODE STOP)"},
        TreeCase{"return; return 1; return (1); return (x)+1;",
                 "(RETURN) (RETURN op1 1) (RETURN op1 1) (RETURN op1 (OP2 ADD (OP1 GET x) 1))"},
        TreeCase{"do x++; while(x<3)", "(DO (ASGSTEP INC x) (OP2 CPL (OP1 GET x) 3))"},
        TreeCase{"do ; while(1);", "(DO _ 1)"},
        TreeCase{"for(i=0;i<3;i++) x=1;", "(FOR (ASG SET i 0) (OP2 CPL (OP1 GET i) 3) (ASGSTEP INC i) (ASG SET x 1))"},
        TreeCase{"if (a) x=1;", "(IF (OP1 GET a) (ASG SET x 1))"},
        TreeCase{"if (a) if (b) x=1; else x=2;", "(IF (OP1 GET a) (IF (OP1 GET b) (ASG SET x 1) (ASG SET x 2)))"},
        TreeCase{"if (a) ; else x=2;", "(IF (OP1 GET a) _ (ASG SET x 2))"}, TreeCase{"while (1) ;", "(WHILE 1)"},
        TreeCase{"while (x) { x--; }", "(WHILE (OP1 GET x) (BLOCK (ASGSTEP DEC x)))"}));

// x op= v becomes ASGOP with the operation, while a [[ ]] index after a [ ] one makes ASGIDX with
// SETI. Parentheses around a target add nothing. * on a target reads it with OP1 GET, and &
// cancels one such read, so &y is y and &(*y) is y again.
INSTANTIATE_TEST_SUITE_P(
    Assignments, Grammar,
    ::testing::Values(TreeCase{"x += 1; x -= 2; x *= 3; x /= 4; x %= 5;",
                               "(ASGOP ADD x 1) (ASGOP SUB x 2) (ASGOP MUL x 3) (ASGOP DIV x 4) (ASGOP MOD x 5)"},
                      TreeCase{"x &= 1; x |= 2; x ^= 3; x >>= 4; x <<= 5;",
                               "(ASGOP AND x 1) (ASGOP OR x 2) (ASGOP XOR x 3) (ASGOP SHR x 4) (ASGOP SHL x 5)"},
                      TreeCase{"a[1][[2]] = 3;", "(ASGIDX SETI (INDEX a 1) 2 3)"},
                      TreeCase{"a[1][2] = 3;", "(ASG SET (INDEX (INDEX a 1) 2) 3)"},
                      TreeCase{"(x) = 1; ((x)) = 2;", "(ASG SET x 1) (ASG SET x 2)"},
                      TreeCase{"*p = 1;", "(ASG SET (OP1 GET p) 1)"},
                      TreeCase{"*a[1] = 2;", "(ASG SET (OP1 GET (INDEX a 1)) 2)"},
                      TreeCase{"(*a)[1] = 2;", "(ASG SET (INDEX (OP1 GET a) 1) 2)"},
                      TreeCase{"var(3) = 1; var(i+1)++;",
                               "(ASG SET (VAR op1 3) 1) (ASGSTEP INC (VAR op1 (OP2 ADD (OP1 GET i) 1)))"},
                      TreeCase{"x = &(*y);", "(ASG SET x (OP1 GET y))"},
                      TreeCase{"x = &y; x = *y; x = &y[2];",
                               "(ASG SET x y) (ASG SET x (OP1 GET (OP1 GET y))) (ASG SET x (INDEX y 2))"}));

// In an expression -5 is a sign operator applied to 5, unlike the constant of #def. Braces build
// constant tables, nested ones included. str(3) and tab(2) become NEW nodes, ? is the same as
// typeof, and (str "%d") carries its format into the CAST.
INSTANTIATE_TEST_SUITE_P(
    Values, Grammar,
    ::testing::Values(
        TreeCase{
            "x = NUL; x = NULL; x = VOID; x = 1.5; x = \"a\" \"b\"; x = 'a';",
            "(ASG SET x NUL) (ASG SET x NULL) (ASG SET x VOID) (ASG SET x 1.5f) (ASG SET x \"ab\") (ASG SET x 97)"},
        TreeCase{"x = -5;", "(ASG SET x (OP1 SGN 5))"},
        TreeCase{"x = {1, {2, 3}, \"s\"}; y = {}; z = {{320,240}};",
                 "(ASG SET x {1 {2 3} \"s\"}) (ASG SET y {}) (ASG SET z {{320 240}})"},
        TreeCase{"x = str(3); y = tab(2);", "(ASG SET x (NEW STR 3)) (ASG SET y (NEW TAB 2))"},
        TreeCase{"x = ?y; x = typeof(y); x = sizeof(y[1]);",
                 "(ASG SET x (OP1 TYPEOF y)) (ASG SET x (OP1 TYPEOF y)) (ASG SET x (OP1 SIZEOF (INDEX y 1)))"},
        TreeCase{"x = s[[1]];", "(ASG SET x (OP2 GETI s 1))"},
        TreeCase{"x = f(g(1), 2);", "(ASG SET x (CALL f [(CALL g 1) 2]))"},
        TreeCase{"x = (int)y; x = (float)y; x = (str \"%d\") n; x = (ref)y; x = (ptr)y; x = (tab)y;",
                 "(ASG SET x (CAST INT (OP1 GET y))) (ASG SET x (CAST FLT (OP1 GET y))) "
                 "(ASG SET x (CAST STR \"%d\" (OP1 GET n))) (ASG SET x (CAST REF (OP1 GET y))) "
                 "(ASG SET x (CAST PTR (OP1 GET y))) (ASG SET x (CAST TAB (OP1 GET y)))"}));

// Operands are single letters; reading one is (OP1 GET v), abbreviated in
// the expected trees by the helper below.
struct ExprCase {
    // The expression placed after x = .
    const char* expr;
    // The expected right-hand side, with variable reads shortened to their letter.
    const char* tree;
};

void PrintTo(const ExprCase& c, std::ostream* os)
{
    *os << c.expr;
}

class Precedence : public ::testing::TestWithParam<ExprCase> {};

TEST_P(Precedence, GroupsOperands)
{
    std::string tree = Tree(std::string("x = ") + GetParam().expr + ";");
    // Each read of a to e is rewritten to the bare letter, searching again until none is left; x,
    // the target, is already bare.
    for (char v = 'a'; v <= 'e'; v++) {
        std::string read = std::string("(OP1 GET ") + v + ")";
        for (size_t at; (at = tree.find(read)) != std::string::npos;) tree.replace(at, read.size(), std::string(1, v));
    }
    EXPECT_EQ(tree, std::string("(ASG SET x ") + GetParam().tree + ")");
}

// Operators of one level group to the left, as in a-b-c. From loosest to tightest the cases show
// ||, &&, |, ^, &, then == and !=, the ordering comparisons, << and >>, + and -, and finally *, /
// and %.
INSTANTIATE_TEST_SUITE_P(
    Binary, Precedence,
    ::testing::Values(ExprCase{"a+b*c", "(OP2 ADD a (OP2 MUL b c))"}, ExprCase{"a-b-c", "(OP2 SUB (OP2 SUB a b) c)"},
                      ExprCase{"a/b%c*d", "(OP2 MUL (OP2 MOD (OP2 DIV a b) c) d)"},
                      ExprCase{"a||b&&c", "(OP2 OROR a (OP2 ANDAND b c))"},
                      ExprCase{"a&&b|c", "(OP2 ANDAND a (OP2 OR b c))"},
                      ExprCase{"a|b^c&d", "(OP2 OR a (OP2 XOR b (OP2 AND c d)))"},
                      ExprCase{"a&b==c", "(OP2 AND a (OP2 CPE b c))"}, ExprCase{"a!=b<c", "(OP2 CPNE a (OP2 CPL b c))"},
                      ExprCase{"a<=b>c>=d", "(OP2 CPGE (OP2 CPG (OP2 CPLE a b) c) d)"},
                      ExprCase{"a<b<<c", "(OP2 CPL a (OP2 SHL b c))"}, ExprCase{"a>>b+c", "(OP2 SHR a (OP2 ADD b c))"},
                      ExprCase{"a+b%c", "(OP2 ADD a (OP2 MOD b c))"},
                      ExprCase{"(a+b)*c", "(OP2 MUL (OP2 ADD a b) c)"}));

// Prefix operators and casts bind tighter than any binary operator and nest right to left.
// Indexing binds tighter still, so -a[1] negates the element read and *a[1] adds one more read.
INSTANTIATE_TEST_SUITE_P(Prefix, Precedence,
                         ::testing::Values(ExprCase{"-a*b", "(OP2 MUL (OP1 SGN a) b)"},
                                           ExprCase{"!a+~b", "(OP2 ADD (OP1 NOT a) (OP1 INV b))"},
                                           ExprCase{"a- -b", "(OP2 SUB a (OP1 SGN b))"},
                                           ExprCase{"-!~a", "(OP1 SGN (OP1 NOT (OP1 INV a)))"},
                                           ExprCase{"(int)a*b", "(OP2 MUL (CAST INT a) b)"},
                                           ExprCase{"(int)-a", "(CAST INT (OP1 SGN a))"},
                                           ExprCase{"-(int)a", "(OP1 SGN (CAST INT a))"},
                                           ExprCase{"-a[1]", "(OP1 SGN (OP1 GET (INDEX a 1)))"},
                                           ExprCase{"*a[1]", "(OP1 GET (OP1 GET (INDEX a 1)))"}));

// The condition of ?: is the single operand left of it; the last operand
// reaches as far right as the expression goes.
INSTANTIATE_TEST_SUITE_P(
    Conditional, Precedence,
    ::testing::Values(
        ExprCase{"a?b:c", "(COND a b c)"}, ExprCase{"a+b?c:d", "(OP2 ADD a (COND b c d))"},
        ExprCase{"-a?b:c", "(OP1 SGN (COND a b c))"}, ExprCase{"(int)a?b:c", "(CAST INT (COND a b c))"},
        ExprCase{"a||b?c:d", "(OP2 OROR a (COND b c d))"}, ExprCase{"a?b:c*d", "(COND a b (OP2 MUL c d))"},
        ExprCase{"a?b:c||d", "(COND a b (OP2 OROR c d))"}, ExprCase{"a?b:c?d:e", "(COND a b (COND c d e))"},
        ExprCase{"a?b?c:d:e", "(COND a (COND b c d) e)"}, ExprCase{"(a<b)?a:b", "(COND (OP2 CPL a b) a b)"},
        ExprCase{"a?b+c:d", "(COND a (OP2 ADD b c) d)"}, ExprCase{"a*b?c:d+e", "(OP2 MUL a (COND b c (OP2 ADD d e)))"},
        ExprCase{"a ? ?b : c", "(COND a (OP1 TYPEOF b) c)"}));

TEST(GrammarLines, NodesTakeTheLineOfTheirReduction)
{
    // The if without else is reduced once the next token (y, line 4) is read,
    // an assignment once its ';' is read; a constant needs no look-ahead.
    EXPECT_EQ(Tree("if (a)\n  x = 1;\n\ny = 2;", true),
              "(IF@4 (OP1@1 GET a@1) (ASG@2 SET x@2 1@2)) (ASG@4 SET y@4 2@4)");
    EXPECT_EQ(Tree("x =\n 1\n;", true), "(ASG@3 SET x@1 1@2)");
    EXPECT_EQ(Tree("func f(a)\n{\n}\n", true), "(DECFN@3 f (IDD@1 a))");
}

TEST(GrammarLines, JoinedStringsHideTheirLineFeeds)
{
    EXPECT_EQ(Tree("x = \"a\"\n\"b\";\ny = 1;", true), "(ASG@1 SET x@1 \"ab\"@1) (ASG@2 SET y@2 1@2)");
}

// 20000 statements make a long statement list, and 100001 operands make a deep left-grouped chain
// of additions; each must parse and free every block.
TEST(GrammarTrees, LongListsAndDeepChainsAreBuiltAndFreed)
{
    std::string statements;
    for (int k = 0; k < 20000; k++) statements += "x = 1;\n";
    std::string sum = "x = a";
    for (int k = 0; k < 100000; k++) sum += "+a";
    sum += ";";

    for (const std::string& source : {statements, sum}) {
        // Each source gets its own memory session, so the count applies to that tree alone.
        D9_MemInit();
        std::string framed = Framed(source);
        gsNode* tree = nullptr;
        gsParseError err;
        ASSERT_EQ(gs_parsetree(framed.data(), (int)framed.size(), &tree, &err), gsErr::NONE) << err.text;
        ASSERT_NE(tree, nullptr);
        gsNode::DestroyTree(tree);
        EXPECT_EQ(D9_MemBlockCount(), 0);
        D9_MemDone();
    }
}

} // namespace
