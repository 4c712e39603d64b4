/*
 * Tests gsLexer on source text passed through Framed. Scan renders each token, through TokenText,
 * as its value, raw text or parser symbol name, until Next returns 0, so each parameterized case
 * compares a source with a line of token text. Other tests check line counting, restarting,
 * ownership of the source copy with D9 block counts, the parser's terminal table, and gs_strdecode
 * on whole string tokens.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gslexer.h"
#include "Engine/Gs/gsparse.h"
#include "Engine/Gs/gsparser.hpp"
#include "tests/Gs/TreeText.h"

using namespace std::string_literals;

namespace {

std::string TokenText(int code, const gsToken& t)
{
    switch (code) {
    case TOK_INTVAL: return std::to_string(t.i);
    case TOK_FLTVAL: {
        char text[32];
        // With nine significant digits, floats that are nearly equal still print apart: 12.34e-2
        // shows as 0.123400003f.
        snprintf(text, sizeof text, "%.9gf", t.f);
        return text;
    }
    // String tokens keep their raw text, quotes and the whitespace between joined pieces included;
    // decoding is left to gs_strdecode.
    case TOK_STRVAL: return "str:" + std::string(t.s, t.len);
    case TOK_IDD: return "idd:" + std::string(t.s, t.len);
    }
    // Characters the grammar does not know all share one terminal; show
    // which one the lexer returned.
    if (gs_tokensymbol(code) == 2) return "char:" + std::string(1, (char)code);
    return gs_symbolname(gs_tokensymbol(code));
}

// Every token of source, blank-separated, optionally with its line.
std::string Scan(const std::string& source, bool lines = false)
{
    std::string framed = Framed(source);
    gsLexer lexer;
    lexer.Start(framed.data(), (int)framed.size());
    std::string out;
    gsToken t;
    for (int code; (code = lexer.Next(&t)) != 0;) {
        if (!out.empty()) out += ' ';
        out += TokenText(code, t);
        // Line() read after Next gives the line of the token just returned.
        if (lines) out += "@" + std::to_string(lexer.Line());
    }
    return out;
}

struct ScanCase {
    std::string source;
    std::string tokens;
};

// GoogleTest prints a failing parameter with this function, showing only the source.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << '"' << c.source << '"';
}

class LexerTokens : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LexerTokens, ScanAsListed)
{
    EXPECT_EQ(Scan(GetParam().source), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Words, LexerTokens,
    ::testing::Values(
        ScanCase{"if iffy breakpoint break point", "TOK_IF idd:iffy TOK_BREAKPOINT TOK_BREAK idd:point"},
        ScanCase{
            "break breakpoint continue do else float for func goto if int ptr ref return sizeof stop str tab typeof "
            "var while",
            "TOK_BREAK TOK_BREAKPOINT TOK_CONTINUE TOK_DO TOK_ELSE TOK_FLT TOK_FOR TOK_FUNC TOK_GOTO TOK_IF TOK_INT "
            "TOK_PTR TOK_REF TOK_RETURN TOK_SIZEOF TOK_STOP TOK_STR TOK_TAB TOK_TYPEOF TOK_VAR TOK_WHILE"},
        ScanCase{"flt If WHILE _x x_1 __ a1b2", "idd:flt idd:If idd:WHILE idd:_x idd:x_1 idd:__ idd:a1b2"},
        ScanCase{"true false NUL NULL VOID", "1 0 TOK_NULVAL TOK_NULLVAL TOK_VOIDVAL"},
        ScanCase{"null void TRUE NULLX NU", "idd:null idd:void idd:TRUE idd:NULLX idd:NU"},
        ScanCase{"#abort #def #ifdef #ifndef #include #scope",
                 "TOK_ABORT TOK_DEFINE TOK_IFDEF TOK_IFNDEF TOK_INCLUDE TOK_SCOPE"},
        ScanCase{"# def", "char:# idd:def"}, ScanCase{"#define", "TOK_DEFINE idd:ine"},
        ScanCase{"#else #endif #if", "char:# TOK_ELSE char:# idd:endif char:# TOK_IF"},
        ScanCase{"#ifdefX", "TOK_IFDEF idd:X"}));

INSTANTIATE_TEST_SUITE_P(
    Operators, LexerTokens,
    ::testing::Values(
        ScanCase{"== != >= <= && || << >> ++ -- += -= *= /= %= &= |= ^= >>= <<= [[ ]]",
                 "TOK_CPE TOK_CPNE TOK_CPGE TOK_CPLE TOK_ANDAND TOK_OROR TOK_SHL TOK_SHR TOK_ASGINC TOK_ASGDEC "
                 "TOK_ASGADD TOK_ASGSUB TOK_ASGMUL TOK_ASGDIV TOK_ASGMOD TOK_ASGAND TOK_ASGOR TOK_ASGXOR TOK_ASGSHR "
                 "TOK_ASGSHL TOK_BRKL TOK_BRKR"},
        ScanCase{"?[]()+-*/%<>.!:;{},&|^~=", "'?' '[' ']' '(' ')' '+' '-' '*' '/' '%' '<' '>' '.' '!' ':' ';' '{' '}' "
                                             "',' '&' '|' '^' '~' '='"},
        ScanCase{"@$#", "char:@ char:$ char:#"}, ScanCase{"[[[ ]]]", "TOK_BRKL '[' TOK_BRKR ']'"},
        ScanCase{">>>= <<<", "TOK_SHR TOK_CPGE TOK_SHL '<'"}, ScanCase{"a--b", "idd:a TOK_ASGDEC idd:b"},
        ScanCase{"a- -b", "idd:a '-' '-' idd:b"}, ScanCase{"===", "TOK_CPE '='"}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, LexerTokens,
    ::testing::Values(ScanCase{"0 7 0123 2147483647", "0 7 123 2147483647"},
                      ScanCase{"0x1F 0XaB 0xFFFFFFFF 0x80000000", "31 171 -1 -2147483648"},
                      ScanCase{"0b101 0B1 0b11111111111111111111111111111111", "5 1 -1"},
                      ScanCase{"0x 0b2 1_000 0xg", "0 idd:x 0 idd:b2 1 idd:_000 0 idd:xg"},
                      ScanCase{"1e5 12.34e-2 2.5E+1 0.5", "100000f 0.123400003f 25f 0.5f"},
                      ScanCase{"1.5e 1e+ 1. .5 1.5f", "1.5f idd:e 1 idd:e '+' 1 '.' '.' 5 1.5f idd:f"},
                      ScanCase{"-5", "'-' 5"},
                      // Literals beyond 32 bits keep their low 32 bits.
                      ScanCase{"2147483648 4294967295 4294967296 99999999999", "-2147483648 -1 0 1215752191"},
                      ScanCase{"0x123456789 0x000000000000000A", "591751049 10"},
                      // A binary digit k places from the right adds 2^(k mod 32).
                      ScanCase{"0b100000000000000000000000000000000 0b110000000000000000000000000000001",
                               "1 -2147483646"},
                      ScanCase{"1e39 1e-50", "inff 0f"}));

INSTANTIATE_TEST_SUITE_P(Characters, LexerTokens,
                         ::testing::Values(ScanCase{"'a' ' ' '\\'", "97 32 92"},
                                           ScanCase{"'\\n'", "TOK_ERROR TOK_ERROR idd:n TOK_ERROR"},
                                           ScanCase{"'''", "39"}, ScanCase{"''", "TOK_ERROR TOK_ERROR"},
                                           ScanCase{"'\xE9' '\x80' '\xFF' '\x7F'", "-23 -128 -1 127"},
                                           ScanCase{"'ab'", "TOK_ERROR idd:ab TOK_ERROR"}));

INSTANTIATE_TEST_SUITE_P(
    Strings, LexerTokens,
    ::testing::Values(ScanCase{"\"ab\" \"cd\"", "str:\"ab\" \"cd\""},
                      ScanCase{"\"a\"\t\r\n\v\f\"b\"x", "str:\"a\"\t\r\n\v\f\"b\" idd:x"},
                      ScanCase{"\"a\" `b`", "str:\"a\" str:`b`"}, ScanCase{"`a` `b` \"c\"", "str:`a` `b` str:\"c\""},
                      ScanCase{"`say \"hi\"`", "str:`say \"hi\"`"}, ScanCase{"\"a\\\"b\" \"\"", "str:\"a\\\"b\" \"\""},
                      ScanCase{"\"abc", "TOK_ERROR idd:abc"}, ScanCase{"\"a\nb\"", "TOK_ERROR idd:a idd:b TOK_ERROR"},
                      ScanCase{"\"a\" \"b", "str:\"a\" TOK_ERROR idd:b"},
                      ScanCase{"\"a\\\"", "TOK_ERROR idd:a TOK_ERROR TOK_ERROR"}, ScanCase{"`", "TOK_ERROR"}));

INSTANTIATE_TEST_SUITE_P(
    CommentsAndOthers, LexerTokens,
    ::testing::Values(ScanCase{"x//y", "idd:x"}, ScanCase{"a/*b*/c", "idd:a idd:c"}, ScanCase{"/**/x", "idd:x"},
                      ScanCase{"/*/ x */y", "idd:y"}, ScanCase{"/* a /* b */ c */", "idd:c '*' '/'"},
                      ScanCase{"a /* never closed", "idd:a"}, ScanCase{"a/ /b", "idd:a '/' '/' idd:b"},
                      ScanCase{"\\ \x01 \x7F \xC3\xA9", "TOK_ERROR TOK_ERROR TOK_ERROR TOK_ERROR TOK_ERROR"},
                      ScanCase{" \t\v\f\r", ""}, ScanCase{"", ""}));

// A zero byte is not text: outside comments it is an unknown character, and
// no string or character constant holds one.
INSTANTIATE_TEST_SUITE_P(ZeroBytes, LexerTokens,
                         ::testing::Values(ScanCase{"a\0b"s, "idd:a TOK_ERROR idd:b"},
                                           ScanCase{"\"a\0b\""s, "TOK_ERROR idd:a TOK_ERROR idd:b TOK_ERROR"},
                                           ScanCase{"'\0'"s, "TOK_ERROR TOK_ERROR TOK_ERROR"},
                                           ScanCase{"// c\0mment\nx /* \0 */ y"s, "idd:x idd:y"},
                                           ScanCase{"\0"s, "TOK_ERROR"}));

TEST(Lexer, LinesCountLineFeedsBetweenTokensAndInComments)
{
    EXPECT_EQ(Scan("a\nb\r\nc\rd\n\ne", true), "idd:a@1 idd:b@2 idd:c@3 idd:d@3 idd:e@5");
    EXPECT_EQ(Scan("a /*\n\n*/ b // c\n d", true), "idd:a@1 idd:b@3 idd:d@4");
    EXPECT_EQ(Scan("\"a\\\nb\"\nx", true), "TOK_ERROR@1 idd:a@1 TOK_ERROR@1 idd:b@2 TOK_ERROR@2 idd:x@3");
}

TEST(Lexer, LineFeedsBetweenJoinedPiecesAreNotCounted)
{
    EXPECT_EQ(Scan("\"a\"\n\"b\" x\ny", true), "str:\"a\"\n\"b\"@1 idd:x@1 idd:y@2");
}

TEST(Lexer, EndOfInputRepeatsAndStartBeginsAfresh)
{
    std::string first = Framed("x /* open\n\n");
    gsLexer lexer;
    lexer.Start(first.data(), (int)first.size());
    gsToken t;
    // After the end, Next keeps returning 0, and Line keeps the two line feeds counted inside the
    // open comment.
    EXPECT_EQ(lexer.Next(&t), TOK_IDD);
    EXPECT_EQ(lexer.Next(&t), 0);
    EXPECT_EQ(lexer.Next(&t), 0);
    EXPECT_EQ(lexer.Line(), 3);

    // A new scan neither continues the comment nor keeps the line count.
    std::string second = Framed("y");
    lexer.Start(second.data(), (int)second.size());
    EXPECT_EQ(lexer.Line(), 1);
    ASSERT_EQ(lexer.Next(&t), TOK_IDD);
    EXPECT_EQ(std::string(t.s, t.len), "y");
    // After Release, Next answers 0 until the next Start.
    lexer.Release();
    EXPECT_EQ(lexer.Next(&t), 0);
}

TEST(Lexer, ReadsACopyAndLeavesNothingAllocated)
{
    D9_MemInit();
    {
        std::string source = Framed("name = 1;");
        gsLexer lexer;
        lexer.Start(source.data(), (int)source.size());
        gsToken t;
        ASSERT_EQ(lexer.Next(&t), TOK_IDD);
        // The source changes after the token was read; the token's text must still read "name".
        source.replace(0, 4, "XXXX");
        EXPECT_EQ(std::string(t.s, t.len), "name") << "token text lives in the lexer's copy";
        EXPECT_GT(D9_MemBlockCount(), 0) << "the scanner's buffers are tracked";
        lexer.Release();
        // Release frees every tracked block the lexer took.
        EXPECT_EQ(D9_MemBlockCount(), 0);
    }
    D9_MemDone();
}

// The parser's terminal table, in the order error messages list tokens.
TEST(Lexer, TerminalTableOrder)
{
    const std::vector<std::string> table = {"$",
                                            "error",
                                            "$undefined.",
                                            "TOK_ERROR",
                                            "TOK_NULVAL",
                                            "TOK_NULLVAL",
                                            "TOK_VOIDVAL",
                                            "TOK_INTVAL",
                                            "TOK_FLTVAL",
                                            "TOK_STRVAL",
                                            "TOK_IDD",
                                            "';'",
                                            "','",
                                            "'='",
                                            "TOK_ASGADD",
                                            "TOK_ASGSUB",
                                            "TOK_ASGMUL",
                                            "TOK_ASGDIV",
                                            "TOK_ASGMOD",
                                            "TOK_ASGAND",
                                            "TOK_ASGOR",
                                            "TOK_ASGXOR",
                                            "TOK_ASGSHR",
                                            "TOK_ASGSHL",
                                            "TOK_ASGINC",
                                            "TOK_ASGDEC",
                                            "TOK_OROR",
                                            "TOK_ANDAND",
                                            "'|'",
                                            "'^'",
                                            "'&'",
                                            "TOK_CPE",
                                            "TOK_CPNE",
                                            "'<'",
                                            "TOK_CPLE",
                                            "'>'",
                                            "TOK_CPGE",
                                            "TOK_SHL",
                                            "TOK_SHR",
                                            "'+'",
                                            "'-'",
                                            "'*'",
                                            "'/'",
                                            "'%'",
                                            "'!'",
                                            "'~'",
                                            "TOK_NEG",
                                            "'('",
                                            "'{'",
                                            "'['",
                                            "TOK_BRKL",
                                            "')'",
                                            "'}'",
                                            "']'",
                                            "TOK_BRKR",
                                            "'?'",
                                            "':'",
                                            "'.'",
                                            "TOK_TYPEOF",
                                            "TOK_SIZEOF",
                                            "TOK_INT",
                                            "TOK_FLT",
                                            "TOK_STR",
                                            "TOK_TAB",
                                            "TOK_REF",
                                            "TOK_PTR",
                                            "TOK_IF",
                                            "TOK_ELSE",
                                            "TOK_DO",
                                            "TOK_WHILE",
                                            "TOK_FOR",
                                            "TOK_BREAK",
                                            "TOK_CONTINUE",
                                            "TOK_RETURN",
                                            "TOK_GOTO",
                                            "TOK_BREAKPOINT",
                                            "TOK_STOP",
                                            "TOK_DEFINE",
                                            "TOK_IFDEF",
                                            "TOK_IFNDEF",
                                            "TOK_INCLUDE",
                                            "TOK_ABORT",
                                            "TOK_SCOPE",
                                            "TOK_VAR",
                                            "TOK_FUNC"};
    // There are 85 terminals, and indices outside 0 to 84 name nothing.
    ASSERT_EQ(table.size(), 85u);
    for (int k = 0; k < 85; k++) EXPECT_EQ(gs_symbolname(k), table[k]) << "terminal " << k;
    EXPECT_EQ(gs_symbolname(85), nullptr);
    EXPECT_EQ(gs_symbolname(-1), nullptr);

    // gs_tokensymbol maps a lexer code to its index in this table: 0 is the end "$", and
    // characters the grammar lacks map to 2.
    EXPECT_EQ(gs_tokensymbol(0), 0);
    EXPECT_EQ(gs_tokensymbol(TOK_ERROR), 3);
    EXPECT_EQ(gs_tokensymbol(TOK_IDD), 10);
    EXPECT_EQ(gs_tokensymbol(';'), 11);
    EXPECT_EQ(gs_tokensymbol(TOK_BRKR), 54);
    EXPECT_EQ(gs_tokensymbol('.'), 57);
    EXPECT_EQ(gs_tokensymbol(TOK_FUNC), 84);
    for (int c : {'@', '$', '#'}) EXPECT_EQ(gs_tokensymbol(c), 2) << (char)c;
}

struct DecodeCase {
    std::string source; // one string token
    std::string text;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.source;
}

class StringDecoding : public ::testing::TestWithParam<DecodeCase> {};

// gs_strdecode allocates through D9, so the text is freed with D9_Free, and a block count of 0
// afterwards covers both the lexer and the decode.
TEST_P(StringDecoding, DecodesTheTokenText)
{
    D9_MemInit();
    std::string framed = Framed(GetParam().source);
    gsLexer lexer;
    lexer.Start(framed.data(), (int)framed.size());
    gsToken t;
    ASSERT_EQ(lexer.Next(&t), TOK_STRVAL);
    char* text = gs_strdecode(t.s, t.len);
    EXPECT_EQ(std::string(text), GetParam().text);
    D9_Free(text, D9_HERE);
    EXPECT_EQ(lexer.Next(&t), 0) << "the source is one token";
    lexer.Release();
    EXPECT_EQ(D9_MemBlockCount(), 0);
    D9_MemDone();
}

INSTANTIATE_TEST_SUITE_P(Cases, StringDecoding,
                         ::testing::Values(DecodeCase{"\"ab\" \"cd\"", "abcd"}, DecodeCase{"\"a\\\"b\"", "a\"b"},
                                           DecodeCase{"`say \"hi\"`", "say \"hi\""}, DecodeCase{"`a\\`b`", "a`b"},
                                           DecodeCase{"\"a\\\\\"", "a\\"}, DecodeCase{"\"a\\\\\" \"b\"", "a\\b"},
                                           DecodeCase{"\"1\\n2\\r3\\t4\"", "1\n2\r3\t4"},
                                           DecodeCase{"\"a\\xb\\q\"", "a\\xb\\q"}, DecodeCase{"\"\\`\"", "\\`"},
                                           DecodeCase{"`\\\"\\n`", "\\\"\n"},
                                           DecodeCase{"\"a\"\n\t\r\n\"b\"  \"c\"", "abc"}, DecodeCase{"\"\"", ""},
                                           DecodeCase{"\"\" \"\" \"x\"", "x"},
                                           DecodeCase{"\"\xE9t\xE9\"", "\xE9t\xE9"}));

} // namespace
