/*
 * Tests the engine's system helpers: startup, path splitting, the shared full-path buffer, byte
 * scrambling, zlib decompression and reading integers from INI files. Path results are checked to
 * point inside the given path rather than into new storage. Compressed inputs come from zlib's
 * compress, and damaged copies show that each failure leaves the caller's size as it was. The INI
 * tests write a file to the temp folder for each test and remove it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

#include "Engine/Common/E9System.h"
#include "Platform/w32.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(System, InitStartsComAndReportsNothing)
{
    // Capturing the log shows that a successful init and done write nothing to it.
    LogCapture log;
    EXPECT_EQ(E9_Init(), 1);
    E9_Done();
    EXPECT_EQ(log.Text(), "");
}

// ---- paths ----

struct PathCase {
    const char* path;
    const char* expected; // null for no result
};

// Checks a path-splitting result: null when none is expected, otherwise the expected text located
// at the very end of the path itself.
void CheckPointsInto(const char* path, const char* result, const char* expected)
{
    SCOPED_TRACE(path);
    if (!expected) {
        EXPECT_EQ(result, nullptr);
        return;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, expected);
    // The result is a pointer into the path, not a copy.
    EXPECT_EQ(result, path + strlen(path) - strlen(expected));
}

TEST(System, PathToFileTakesThePartAfterTheLastBackslash)
{
    // A trailing backslash gives null, while an empty path gives the empty string at its own end.
    const PathCase cases[] = {
        {"data\\vorbo.inf", "vorbo.inf"},
        {"data\\", nullptr},
        {"setup.gs", "setup.gs"},
        {"c:\\games\\vorbo\\vorbo.exe", "vorbo.exe"},
        {"data/vorbo.inf", "data/vorbo.inf"}, // only '\' separates
        {"\\", nullptr},
        {"", ""},
    };
    for (const PathCase& c : cases) CheckPointsInto(c.path, file_path2file(c.path), c.expected);
    EXPECT_EQ(file_path2file(nullptr), nullptr);
}

TEST(System, PathToExtTakesThePartAfterTheLastDot)
{
    // A dot at the end gives null. The last dot wins even when a backslash follows it, so "a.b\\c"
    // gives "b\\c".
    const PathCase cases[] = {
        {"background.png", "png"}, {"readme", nullptr},    {"readme.", nullptr},
        {"a.b\\c", "b\\c"},        {"vorbo.tar.gz", "gz"}, {".gs", "gs"},
    };
    for (const PathCase& c : cases) CheckPointsInto(c.path, file_path2ext(c.path), c.expected);
    EXPECT_EQ(file_path2ext(nullptr), nullptr);
}

TEST(System, FullPathEndsWithTheNameAndUsesOneBuffer)
{
    const char* full = file_getfullpath("setup.ini");
    ASSERT_NE(full, nullptr);
    std::string path = full;
    ASSERT_GT(path.size(), strlen("setup.ini"));
    EXPECT_EQ(path.substr(path.size() - strlen("setup.ini")), "setup.ini");
    // Every call returns the same buffer, so a second call overwrites the text of the first.
    EXPECT_EQ(file_getfullpath("other.ini"), full);
    EXPECT_EQ(file_getfullpath(nullptr), nullptr);
}

TEST(System, FullPathMustFitIn255CharactersWithItsNul)
{
    const char* probe = file_getfullpath("x");
    ASSERT_NE(probe, nullptr);
    // probe ends with the one-character name, so dropping that character leaves the length of the
    // folder prefix.
    int prefix = (int)strlen(probe) - 1; // the folder and its separator
    ASSERT_LT(prefix, 250) << "the test folder's path is too long for this test";
    // For a prefix of 20, fits is 234 characters and the full path is 254, which with its NUL
    // fills 255 bytes. One character more must give null.
    std::string fits(254 - prefix, 'a');
    std::string overflows(255 - prefix, 'a');
    const char* full = file_getfullpath(fits.c_str());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(strlen(full), 254u);
    EXPECT_EQ(file_getfullpath(overflows.c_str()), nullptr);
}

// ---- scrambling ----

TEST(System, ScramblingXorsWithTheKeyPlusThePosition)
{
    struct Case {
        const char* key;
        std::vector<unsigned char> scrambled;
    };
    // As the test name says, byte i is XORed with key[i mod length] plus i, wrapping at 256. For
    // "AB" that gives 0x41, 0x42+1 = 0x43 and 0x41+2 = 0x43. For 0xff the sums wrap to 0x00 and
    // 0x01. Zero data makes the scrambled bytes equal the mask itself.
    const Case cases[] = {
        {"A", {0x41, 0x42, 0x43}},
        {"\xff", {0xff, 0x00, 0x01}},
        {"AB", {0x41, 0x43, 0x43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<unsigned char> data(3, 0);
        encrypt_data(data.data(), data.size(), c.key);
        EXPECT_EQ(data, c.scrambled);
        decrypt_data(data.data(), data.size(), c.key);
        EXPECT_EQ(data, std::vector<unsigned char>(3, 0));
    }
}

TEST(System, ScramblingALongBufferRoundTrips)
{
    std::vector<unsigned char> original(1000);
    for (size_t i = 0; i < original.size(); i++) original[i] = (unsigned char)(i * 7);
    std::vector<unsigned char> data = original;
    encrypt_data(data.data(), data.size(), "password");
    // Checking that the scrambled buffer differs makes sure the round trip does not pass merely
    // because nothing was changed.
    EXPECT_NE(data, original);
    decrypt_data(data.data(), data.size(), "password");
    EXPECT_EQ(data, original);
}

TEST(System, ScramblingWithoutKeyOrDataChangesNothing)
{
    unsigned char data[3] = {1, 2, 3};
    // An empty or null key, a zero length and null data each leave the buffer as it was.
    encrypt_data(data, sizeof(data), "");
    encrypt_data(data, sizeof(data), nullptr);
    encrypt_data(data, 0, "key");
    decrypt_data(nullptr, 3, "key");
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[1], 2);
    EXPECT_EQ(data[2], 3);
}

// ---- decompression ----

std::vector<unsigned char> Compress(const std::string& text)
{
    // compressBound gives the largest size compress may need, and the vector is then shrunk to the
    // size actually written.
    uLongf size = compressBound(text.size());
    std::vector<unsigned char> out(size);
    EXPECT_EQ(compress(out.data(), &size, (const Bytef*)text.data(), text.size()), Z_OK);
    out.resize(size);
    return out;
}

// 228 bytes: the section line, the title line and 200 repeated characters.
const std::string kText = "[GAME]\r\ngame_title = Vorbo\r\n" + std::string(200, 'x');

TEST(System, DecompressStoresTheSizeProduced)
{
    std::vector<unsigned char> packed = Compress(kText);
    // The size goes in as the capacity of out and comes back as the number of bytes produced, 228
    // in both runs.
    for (int capacity : {(int)kText.size(), (int)kText.size() + 100}) {
        std::vector<char> out(capacity, '?');
        int size = capacity;
        EXPECT_EQ(decompress_data(size, packed.data(), (int)packed.size(), out.data()), 1);
        EXPECT_EQ(size, (int)kText.size());
        EXPECT_EQ(std::string(out.data(), kText.size()), kText);
    }
}

TEST(System, DecompressFailureLeavesTheSizeUnchanged)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        int capacity;
    };
    const int full = (int)kText.size();
    // Flipping the first byte breaks the zlib header, and flipping the last breaks the trailing
    // checksum. Halving the data ends the stream early. A capacity one byte short, zero or
    // negative leaves no room for the whole text.
    const Case cases[] = {
        {"bad header", [](std::vector<unsigned char>& p) { p[0] ^= 0xFF; }, full},
        {"bad checksum", [](std::vector<unsigned char>& p) { p.back() ^= 0xFF; }, full},
        {"truncated", [](std::vector<unsigned char>& p) { p.resize(p.size() / 2); }, full},
        {"destination too small", [](std::vector<unsigned char>&) {}, full - 1},
        {"no room", [](std::vector<unsigned char>&) {}, 0},
        {"negative room", [](std::vector<unsigned char>&) {}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> packed = Compress(kText);
        c.damage(packed);
        std::vector<char> out(kText.size());
        int size = c.capacity;
        EXPECT_EQ(decompress_data(size, packed.data(), (int)packed.size(), out.data()), 0);
        EXPECT_EQ(size, c.capacity);
    }
}

TEST(System, DecompressAssertsItsBuffers)
{
    std::vector<unsigned char> packed = Compress(kText);
    std::vector<char> out(kText.size());
    struct Case {
        const char* expression;
        const void* src;
        int srcsize;
        void* dst;
    };
    const Case cases[] = {
        {"srcdata!=NULL && srcsize>0", nullptr, (int)packed.size(), out.data()},
        {"srcdata!=NULL && srcsize>0", packed.data(), 0, out.data()},
        {"dstdata!=NULL", packed.data(), (int)packed.size(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // This answers the box with IDNO, and the test then expects the call to return 0 with the
        // size untouched.
        MessageBoxAnswer ignore(IDNO);
        LogCapture log;
        int size = (int)out.size();
        EXPECT_EQ(decompress_data(size, c.src, c.srcsize, c.dst), 0);
        EXPECT_EQ(size, (int)out.size());
        // The log must hold the failed expression, followed on the next line by a bracket naming
        // decompress_data.
        EXPECT_NE(log.Text().find(std::string("ASSERT: ") + c.expression + "\n[decompress_data; "), std::string::npos)
            << log.Text();
    }
}

// ---- INI integers ----

class IniGetInt : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = testing::TempDir() + "e9_system_test.ini";
        std::ofstream ini(m_file, std::ios::binary);
        // Lines end with CR LF, and "neg" has blanks around '=' to show they are accepted.
        ini << "[ADVANCED]\r\n"
               "hex=0x10\r\n"
               "oct=010\r\n"
               "neg = -42\r\n"
               "word=abc\r\n"
               "empty=\r\n"
               "trailing=12abc\r\n";
    }
    void TearDown() override { std::remove(m_file.c_str()); }
    std::string m_file;
};

TEST_F(IniGetInt, ReadsNumbersWrittenTheCWay)
{
    struct Case {
        const char* key;
        int result;
        int value;
    };
    // Numbers are read the C way: a 0x prefix means hex, a leading 0 means octal, and reading
    // stops at the first non-digit, so "12abc" gives 12. A value with no digits, an empty value or
    // a missing key returns 0 and keeps the old 77.
    const Case cases[] = {
        {"hex", 1, 16},  {"oct", 1, 8},    {"neg", 1, -42},    {"trailing", 1, 12},
        {"word", 0, 77}, {"empty", 0, 77}, {"missing", 0, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int value = 77;
        EXPECT_EQ(ini_getint(m_file.c_str(), "ADVANCED", c.key, value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(IniGetInt, MissingSectionOrFileLeavesTheOutputAlone)
{
    int value = 77;
    // A missing section and a missing file both return 0 without writing the output.
    EXPECT_EQ(ini_getint(m_file.c_str(), "VIDEO", "hex", value), 0);
    EXPECT_EQ(ini_getint((m_file + ".none").c_str(), "ADVANCED", "hex", value), 0);
    EXPECT_EQ(value, 77);
}

} // namespace
