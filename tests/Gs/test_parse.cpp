/*
 * Tests gs_parsetree, which turns a source buffer into a gsNode tree, and gsNode's own
 * construction and list handling. On a syntax error, parsing returns gsErr::PARSER with no tree,
 * exact message text and a line number. On success it returns the tree with empty text and the
 * last line. Buffers must end in two zero bytes, and nesting is limited by the parser stack. The
 * fixture starts tracked memory in SetUp and requires zero blocks in TearDown, so every test must
 * destroy any tree or node it keeps. The Nodes tests drive the memory list through InitTree,
 * DoneTree and DestroyTree directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gsnode.h"
#include "Engine/Gs/gsparse.h"
#include "Platform/w32.h"
#include "tests/Gs/TreeText.h"
#include "tests/support/LogCapture.h"

namespace {

class Parse : public ::testing::Test {
protected:
    void SetUp() override { D9_MemInit(); }
    void TearDown() override
    {
        // The count is checked before D9_MemDone, so any node or name a test leaves behind fails
        // here.
        EXPECT_EQ(D9_MemBlockCount(), 0) << "every tracked block is released";
        D9_MemDone();
    }

    // Runs the parse step over source and keeps its tree.
    int Run(const std::string& source)
    {
        // The local framed outlives the call, and its full length is passed, so the zero-byte
        // checks see the framed buffer rather than the raw source.
        std::string framed = Framed(source);
        return gs_parsetree(framed.data(), (int)framed.size(), &m_tree, &m_err);
    }

    // m_tree and m_err are reused across runs within one test, which is why a later parse must not
    // see an earlier failure.
    gsNode* m_tree = nullptr;
    gsParseError m_err;
};

struct ErrorCase {
    const char* source;
    const char* message;
    int line;
};

// This gtest hook makes a failing parameter print as its source text alone.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << '"' << c.source << '"';
}

class SyntaxErrors : public Parse, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SyntaxErrors, ReportMessageAndLineAndFreeEveryNode)
{
    EXPECT_EQ(Run(GetParam().source), gsErr::PARSER);
    EXPECT_EQ(m_tree, nullptr);
    EXPECT_STREQ(m_err.text, GetParam().message);
    EXPECT_EQ(m_err.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    ExpectedTokens, SyntaxErrors,
    ::testing::Values(ErrorCase{"func f(a {", "parse error, expecting `','' or `')''", 1},
                      ErrorCase{"func f(a);", "parse error, expecting `'{''", 1},
                      ErrorCase{"func f(a)", "parse error, expecting `'{''", 1},
                      ErrorCase{"x = y = 1;", "parse error, expecting `';''", 1},
                      ErrorCase{"for(i=0;i<3;) x=1;", "parse error, expecting `TOK_IDD' or `'*'' or `'('' or `TOK_VAR'",
                                1},
                      ErrorCase{"for(;;) x=1;", "parse error, expecting `TOK_IDD' or `'*'' or `'('' or `TOK_VAR'", 1},
                      ErrorCase{"x = typeof(1);", "parse error, expecting `TOK_IDD' or `'*'' or `'('' or `TOK_VAR'", 1},
                      ErrorCase{"goto 5;", "parse error, expecting `TOK_IDD'", 1},
                      ErrorCase{"#scope x", "parse error, expecting `TOK_INTVAL'", 1},
                      ErrorCase{"#include x", "parse error, expecting `TOK_STRVAL'", 1},
                      ErrorCase{"\n\n#def X - x", "parse error, expecting `TOK_INTVAL' or `TOK_FLTVAL'", 3},
                      ErrorCase{"do x++; while x", "parse error, expecting `'(''", 1},
                      ErrorCase{"x = a++;", "parse error, expecting `';''", 1},
                      ErrorCase{"x=a--b;", "parse error, expecting `';''", 1},
                      ErrorCase{"x = a . b;", "parse error, expecting `';''", 1},
                      ErrorCase{"f(1)[2];", "parse error, expecting `';''", 1},
                      ErrorCase{"break", "parse error, expecting `';''", 1},
                      ErrorCase{"x = 1\n/* unterminated\n\n", "parse error, expecting `';''", 4},
                      ErrorCase{"x[[1]][2] = 1;", "parse error, expecting `'=''", 1},
                      ErrorCase{"s[[1]] += 2;", "parse error, expecting `'=''", 1},
                      ErrorCase{"x = s[[1]][[2]];", "parse error, expecting `';''", 1},
                      ErrorCase{"x = sizeof(f(1));", "parse error, expecting `'['' or `')''", 1},
                      ErrorCase{"x = (int \"%d\" y;", "parse error, expecting `')''", 1},
                      ErrorCase{"x = f(,1);", "parse error, expecting `')''", 1},
                      // After a complete statement only the end of input has an action of its
                      // own; every other token first reduces the program.
                      ErrorCase{"int x = 5;", "parse error, expecting `$'", 1},
                      ErrorCase{"x = 1;\n@", "parse error, expecting `$'", 2},
                      ErrorCase{"x = 1;\n}", "parse error, expecting `$'", 2}));

INSTANTIATE_TEST_SUITE_P(
    ManyCandidates, SyntaxErrors,
    ::testing::Values(ErrorCase{"x;", "parse error", 1}, ErrorCase{"x = 1 +;", "parse error", 1},
                      ErrorCase{"x=--y;", "parse error", 1}, ErrorCase{"for(i=0;i<3;f()) x=1;", "parse error", 1},
                      ErrorCase{"x = f(1,);", "parse error", 1}, ErrorCase{"x = 1;\n\ny = ;", "parse error", 3},
                      ErrorCase{"x = @;", "parse error", 1}, ErrorCase{"x = \"abc;\ny = 1;", "parse error", 1},
                      ErrorCase{"func f() { int x; }", "parse error", 1}));

TEST_F(Parse, EmptySourceGivesNoTreeAndNoError)
{
    // The sources are: nothing at all, whitespace with a line comment, bare semicolons, and an
    // unterminated block comment. All of them succeed with no tree and empty text.
    for (const char* source : {"", "  \n// nothing\n", ";;;", "/* all\n comment"}) {
        EXPECT_EQ(Run(source), gsErr::NONE) << source;
        EXPECT_EQ(m_tree, nullptr);
        EXPECT_STREQ(m_err.text, "");
    }
}

TEST_F(Parse, SuccessKeepsTheTreeAndReportsTheLastLine)
{
    // The source ends after three newlines, so the line reported on success is 4.
    ASSERT_EQ(Run("int x\nfunc f() { x = 1; }\n\n"), gsErr::NONE);
    EXPECT_EQ(TreeText(m_tree), "(DECVAR INT (IDD x)) (DECFN f _ (ASG SET x 1))");
    EXPECT_EQ(m_err.line, 4);
    EXPECT_STREQ(m_err.text, "");
    // A successful tree belongs to the caller and must be destroyed here, or TearDown finds blocks
    // left.
    gsNode::DestroyTree(m_tree);
}

TEST_F(Parse, AFailureDoesNotLeakIntoTheNextParse)
{
    EXPECT_EQ(Run("x = \"abc\" + /* open\n"), gsErr::PARSER);
    ASSERT_EQ(Run("y = 2;"), gsErr::NONE);
    EXPECT_EQ(TreeText(m_tree, true), "(ASG@1 SET y@1 2@1)");
    gsNode::DestroyTree(m_tree);
}

TEST_F(Parse, TheBufferIsOnlyRead)
{
    // A copy is taken before parsing and compared byte for byte afterwards.
    std::string framed = Framed("s = \"a\" \"b\"; x = 1;");
    const std::string before = framed;
    ASSERT_EQ(gs_parsetree(framed.data(), (int)framed.size(), &m_tree, &m_err), gsErr::NONE);
    EXPECT_EQ(framed, before);
    gsNode::DestroyTree(m_tree);
}

// The stack starts at 200 entries and may double up to 10000: nesting that
// fits parses, nesting beyond fails and frees everything.
TEST_F(Parse, ParserStackStopsAtTenThousandEntries)
{
    // 5000 nested parentheses fit, and so do 9990 '!' prefixes. 10000 '!' prefixes overflow,
    // giving the stack-overflow message and no tree.
    EXPECT_EQ(Run("x = " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";"), gsErr::NONE);
    gsNode::DestroyTree(m_tree);
    ASSERT_EQ(Run("x = " + std::string(9990, '!') + "1;"), gsErr::NONE);
    gsNode::DestroyTree(m_tree);

    EXPECT_EQ(Run("x = " + std::string(10000, '!') + "1;"), gsErr::PARSER);
    EXPECT_STREQ(m_err.text, "parser stack overflow");
    EXPECT_EQ(m_tree, nullptr);
    EXPECT_EQ(Run("\n" + std::string(20000, '(')), gsErr::PARSER);
    EXPECT_STREQ(m_err.text, "parser stack overflow");
    EXPECT_EQ(m_err.line, 2);
}

struct FrameCase {
    std::string buffer;
    int size;
    const char* expression;
};

// The four buffers are: a null buffer, a size of 1, a source with no trailing zeros, and a source
// with one zero at the end but a nonzero byte before it. The message box is answered IDNO, so the
// call goes on and returns PARSER; m_err.line drops from 99 to 0 and the text is empty.
TEST_F(Parse, BuffersWithoutTheTwoZerosFailTheirAssertionAndAreRefused)
{
    const char nul[] = {0, 0};
    const FrameCase cases[] = {
        {"", -1, "buffer!=NULL && size>=2"},
        {std::string(nul, 2), 1, "buffer!=NULL && size>=2"},
        {"x=1;", 4, "buffer[size-2]==0 && buffer[size-1]==0"},
        {std::string("x=1;\0", 5), 5, "buffer[size-2]==0 && buffer[size-1]==0"},
    };
    for (const FrameCase& c : cases) {
        LogCapture log;
        MessageBoxAnswer ignore(IDNO);
        // A negative size marks the null-buffer case, and size 2 is passed there, so only the null
        // test fails.
        const char* buffer = c.size < 0 ? nullptr : c.buffer.data();
        m_err.line = 99;
        EXPECT_EQ(gs_parsetree(buffer, c.size < 0 ? 2 : c.size, &m_tree, &m_err), gsErr::PARSER);
        EXPECT_EQ(m_tree, nullptr);
        EXPECT_STREQ(m_err.text, "");
        EXPECT_EQ(m_err.line, 0);
        EXPECT_EQ(MessageBoxAnswer::Count(), 1) << c.expression;
        EXPECT_NE(log.Text().find(std::string("ASSERT: ") + c.expression + "\n[gs_parse; "), std::string::npos)
            << log.Text();
    }
}

TEST_F(Parse, TwoZerosAloneAreAnEmptySource)
{
    // Two zero bytes with nothing before them parse as an empty source: success and no tree.
    const char buffer[] = {0, 0};
    EXPECT_EQ(gs_parsetree(buffer, 2, &m_tree, &m_err), gsErr::NONE);
    EXPECT_EQ(m_tree, nullptr);
}

// gsNode's own operations.
class Nodes : public Parse {
protected:
    gsNode* Idd(const char* name)
    {
        // The name is tracked memory that the node releases when destroyed. This is why a test
        // that takes the text must clear m_str first.
        char* text = (char*)D9_Malloc(strlen(name) + 1, D9_HERE);
        strcpy(text, name);
        return new (D9_HERE) gsNode(7, GSNODE_IDD, 0, text);
    }
};

TEST_F(Nodes, ConstructorsZeroWhatTheyAreNotGiven)
{
    // InitTree starts an empty memory list, and each node constructed afterwards is put at its
    // front.
    gsNode::InitTree();
    // The float constructor gives type CONST with m_op 2 and leaves m_int at zero.
    gsNode* f = new (D9_HERE) gsNode(3, 2.5f);
    gsNode* i = new (D9_HERE) gsNode(4, GSNODE_SCOPE, 0, 12);
    gsNode* n = new (D9_HERE) gsNode(5, GSNODE_IF, 0, f, i);
    EXPECT_EQ(f->m_type, GSNODE_CONST);
    EXPECT_EQ(f->m_op, 2);
    EXPECT_EQ(f->m_flt, 2.5f);
    EXPECT_EQ(f->m_int, 0);
    EXPECT_EQ(i->m_int, 12);
    EXPECT_EQ(i->m_flt, 0.0f);
    EXPECT_EQ(n->m_line, 5);
    EXPECT_EQ(n->m_child[0], f);
    EXPECT_EQ(n->m_child[1], i);
    EXPECT_EQ(n->m_child[2], nullptr);
    EXPECT_EQ(n->m_child[3], nullptr);
    for (gsNode* x : {f, i, n}) {
        EXPECT_EQ(x->m_str, nullptr);
        EXPECT_EQ(x->m_prev, nullptr);
        EXPECT_EQ(x->m_next, nullptr);
    }
    // The memory list holds every node, newest first.
    EXPECT_EQ(gsNode::m_memlinkhead, n);
    EXPECT_EQ(n->m_memlink, i);
    EXPECT_EQ(i->m_memlink, f);
    // DoneTree(true) destroys every node on the list and leaves the head null.
    gsNode::DoneTree(true);
    EXPECT_EQ(gsNode::m_memlinkhead, nullptr);
}

TEST_F(Nodes, AppendLinksListsAndKeepsChains)
{
    gsNode::InitTree();
    gsNode* a = Idd("a");
    gsNode* b = Idd("b");
    gsNode* c = Idd("c");
    gsNode* d = Idd("d");
    // Append returns its first non-null argument and adds the second's whole chain at the end.
    // Here c, already linked to d, brings d along, giving a b c d.
    EXPECT_EQ(gsNode::Append(nullptr, nullptr), nullptr);
    EXPECT_EQ(gsNode::Append(nullptr, a), a);
    EXPECT_EQ(gsNode::Append(a, nullptr), a);
    EXPECT_EQ(gsNode::Append(a, b), a);
    EXPECT_EQ(gsNode::Append(c, d), c);
    EXPECT_EQ(gsNode::Append(a, c), a) << "c keeps its chain";
    EXPECT_EQ(TreeText(a), "(IDD a) (IDD b) (IDD c) (IDD d)");
    // DoneTree(false) only empties the list. TearDown's zero count then shows that DestroyTree(a)
    // releases all four nodes and their names.
    gsNode::DoneTree(false);
    gsNode::DestroyTree(a);
}

TEST_F(Nodes, DoneTreeWithoutDestroyLeavesTheNodesToTheTree)
{
    gsNode::InitTree();
    gsNode* root = new (D9_HERE) gsNode(1, GSNODE_BLOCK, 0, gsNode::Append(Idd("x"), Idd("y")));
    gsNode::DoneTree(false);
    EXPECT_EQ(gsNode::m_memlinkhead, nullptr);
    // Five blocks remain: the x and y nodes, their two names, and the BLOCK root.
    EXPECT_EQ(D9_MemBlockCount(), 5) << "three nodes and two names";
    gsNode::InitTree();
    // A fresh InitTree does not take the root back. DestroyTree alone frees it, and
    // DestroyTree(nullptr) is accepted.
    EXPECT_EQ(gsNode::m_memlinkhead, nullptr);
    gsNode::DestroyTree(root);
    gsNode::DestroyTree(nullptr);
}

TEST_F(Nodes, TakenTextIsNotFreedByTheNode)
{
    gsNode::InitTree();
    gsNode* n = Idd("kept");
    char* text = n->m_str;
    // Clearing m_str before DoneTree(true) keeps the text alive, so the test must free it itself.
    n->m_str = nullptr;
    gsNode::DoneTree(true);
    EXPECT_STREQ(text, "kept");
    D9_Free(text, D9_HERE);
}

TEST_F(Nodes, InitTreeWantsAnEmptyList)
{
    gsNode::InitTree();
    gsNode* stray = Idd("stray");
    {
        LogCapture log;
        MessageBoxAnswer ignore(IDNO);
        // A second InitTree with a node still listed fails its assertion once. With the IDNO
        // answer it continues and empties the list, so the stray node must be destroyed
        // separately.
        gsNode::InitTree();
        EXPECT_EQ(MessageBoxAnswer::Count(), 1);
        EXPECT_NE(log.Text().find("ASSERT: m_memlinkhead==NULL\n[gsNode::InitTree; "), std::string::npos) << log.Text();
    }
    EXPECT_EQ(gsNode::m_memlinkhead, nullptr);
    gsNode::DestroyTree(stray);
}

} // namespace
