/*
 * Tests the small text scanners used to read "name = value" files. Each scanner takes the text and
 * an int out-parameter. It returns either where it stopped or 1/0 for success, and stores in count
 * how many characters it consumed. A caller can therefore step through a text by adding count and
 * calling the next scanner. Tests set count to -1 first, so a scanner that forgets to store it
 * fails visibly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Engine/Common/E9Parser.h"

namespace {

TEST(Parser, SkipCharSkipsTheLeadingRunFromTheSet)
{
    struct Case {
        const char* text;
        const char* set;
        int count;
    };
    // Each case gives the expected run length, and the returned pointer must equal text plus that
    // same count, so the two results are checked against each other.
    const Case cases[] = {
        {"abbac", "ab", 4}, {"cab", "ab", 0}, {"aaa", "a", 3}, // stops at the NUL, which is never in the set
        {"", "a", 0},       {"abc", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int count = -1;
        EXPECT_EQ(parser_skipchar(c.text, c.set, count), c.text + c.count);
        EXPECT_EQ(count, c.count);
    }
}

TEST(Parser, SkipSpaceSkipsBlanksAndLineEnds)
{
    const char* text = " \t\r\n \n x y";
    int count = -1;
    // The run is space, tab, CR, LF, space, LF, space: seven characters, stopping at 'x'.
    EXPECT_EQ(parser_skipspace(text, count), text + 7);
    EXPECT_EQ(count, 7);
    const char* word = "x ";
    // count still holds 7 here, so a text that starts with a non-blank must actively reset it to
    // 0.
    EXPECT_EQ(parser_skipspace(word, count), word);
    EXPECT_EQ(count, 0);
}

TEST(Parser, SkipToTokenFindsTheFirstOccurrenceEvenInsideAWord)
{
    const char* text = "xgame_about = Old\r\ngame_about = New\r\n";
    int count = -1;
    // The search is a plain substring search, so the match inside "xgame_about", one character in,
    // wins over the whole word on the next line.
    EXPECT_EQ(parser_skiptotoken(text, "game_about", count), text + 1);
    EXPECT_EQ(count, 1);

    EXPECT_EQ(parser_skiptotoken(text, "game_about = New", count), strstr(text, "game_about = New"));
    // "xgame_about = Old" plus CR LF is 19 characters, which is the offset of the second line.
    EXPECT_EQ(count, 19);
}

TEST(Parser, SkipToTokenWithoutMatchStopsAtTheEnd)
{
    for (const char* text : {"game_title = Vorbo", "game_abou", ""}) {
        SCOPED_TRACE(text);
        int count = -1;
        const char* end = parser_skiptotoken(text, "game_about", count);
        // With no match the whole text is consumed, including a prefix of the token sitting at the
        // very end.
        EXPECT_EQ(end, text + strlen(text));
        EXPECT_EQ(count, (int)strlen(text));
    }
}

TEST(Parser, ReadTokenMatchesOnlyAtTheStart)
{
    struct Case {
        const char* text;
        const char* token;
        int result;
        int count;
    };
    // Matching is exact and case-sensitive, with no skipping of leading blanks. On success count
    // is the token's length and on failure it is 0. An empty token always matches.
    const Case cases[] = {
        {"game_title = x", "game_title", 1, 10}, {"game_title", "game_title", 1, 10}, {"game_titl", "game_title", 0, 0},
        {"GAME_TITLE", "game_title", 0, 0},      {" game_title", "game_title", 0, 0}, {"abc", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int count = -1;
        EXPECT_EQ(parser_readtoken(c.text, c.token, count), c.result);
        EXPECT_EQ(count, c.count);
    }
}

TEST(Parser, ReadLineCopiesOneLineAndConsumesOneLineEnd)
{
    struct Case {
        const char* text;
        int size;
        const char* line;
        int count;
        int result;
    };
    // size counts the terminating NUL, so at most size-1 characters are copied. The result is 0
    // only when nothing at all could be read.
    const Case cases[] = {
        {"abcdef\n", 4, "abc", 3, 1}, // the rest of a long line stays unread
        {"abc\nx", 4, "abc", 4, 1},   // ...unless the line end follows at once
        {"abc\r\ndef", 16, "abc", 5, 1},
        {"abc\rdef", 16, "abc", 4, 1},
        {"abc\n\ndef", 16, "abc", 4, 1},
        {"\n\r", 16, "", 1, 1}, // LF then CR is one line end and the start of the next
        {"\r\n", 16, "", 2, 1},
        {"abc", 16, "abc", 3, 1},
        {"", 16, "", 0, 0},
        {"abc", 1, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" size " << c.size);
        // Filling with '#' makes EXPECT_STREQ fail unless the call wrote its own NUL.
        char out[16];
        memset(out, '#', sizeof(out));
        int count = -1;
        EXPECT_EQ(parser_readline(c.text, out, c.size, count), c.result);
        EXPECT_STREQ(out, c.line);
        EXPECT_EQ(count, c.count);
    }
}

TEST(Parser, ReadVarStrKeepsTheValueAsWritten)
{
    const char* text = "  game_title = My Game  \r\ngame_version = 1.0";
    char value[256];
    int count = -1;
    EXPECT_EQ(parser_readvarstr(text, "game_title", value, sizeof(value), count), 1);
    EXPECT_STREQ(value, "My Game  ");
    // Two leading spaces, "game_title", " = ", the nine-character value with its trailing blanks,
    // then CR LF make 26, which is where the next line starts.
    EXPECT_EQ(count, 26);

    // Reading from text + count shows the count is exact enough to chain calls line by line.
    EXPECT_EQ(parser_readvarstr(text + count, "game_version", value, sizeof(value), count), 1);
    EXPECT_STREQ(value, "1.0");
    EXPECT_EQ(count, 18);
}

TEST(Parser, ReadVarStrWithAnEmptyValueTakesTheNextLine)
{
    char value[256];
    int count = -1;
    // Blanks after '=' include line ends, so an empty value falls through to the next line: 13
    // characters for "game_title=\r\n" plus 20 for the next line gives 33.
    EXPECT_EQ(parser_readvarstr("game_title=\r\ngame_version = 1.0\r\n", "game_title", value, sizeof(value), count), 1);
    EXPECT_STREQ(value, "game_version = 1.0");
    EXPECT_EQ(count, 33);
}

TEST(Parser, ReadVarStrReadsQuotesAndBackslashesLiterally)
{
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    };
    // Only one '=' is consumed, and blanks, line ends included, are skipped on both sides of it.
    // Quotes and backslashes are copied as they are.
    const Case cases[] = {
        {"game_readme = \"data\\readme.txt\"\n", "game_readme", "\"data\\readme.txt\""},
        {"game_title\n=\nVorbo", "game_title", "Vorbo"},
        {"game_title =", "game_title", ""},
        {"game_title==x", "game_title", "=x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char value[256];
        int count = -1;
        EXPECT_EQ(parser_readvarstr(c.text, c.name, value, sizeof(value), count), 1);
        EXPECT_STREQ(value, c.value);
        EXPECT_EQ(count, (int)strlen(c.text));
    }
}

TEST(Parser, ReadVarStrFailsWithoutTheNameOrTheEquals)
{
    // A missing name, a missing '=', a shorter name, an empty text and a name not at the start all
    // fail without touching the output buffer.
    for (const char* text : {"game_version = 1.0", "game_title 1.0", "game_titl = x", "", "# game_title = x"}) {
        SCOPED_TRACE(text);
        char value[256] = "unchanged";
        int count = -1;
        EXPECT_EQ(parser_readvarstr(text, "game_title", value, sizeof(value), count), 0);
        EXPECT_STREQ(value, "unchanged");
    }
}

TEST(Parser, NullTextConsumesNothing)
{
    char out[8] = "x";
    int count = -1;
    EXPECT_EQ(parser_skipspace(nullptr, count), nullptr);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(parser_readtoken(nullptr, "a", count), 0);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(parser_readline(nullptr, out, sizeof(out), count), 0);
    EXPECT_EQ(count, 0);
    // Even for a null text, readline writes an empty string into the output.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(parser_readvarstr(nullptr, "a", out, sizeof(out), count), 0);
}

} // namespace
