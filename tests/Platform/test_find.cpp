/*
 * Checks FindFirstFileA, FindNextFileA and FindClose on a fixture folder of five 5-byte files and
 * a Data folder: matching without regard to case, results sorted by name, the attributes, size and
 * write time of entries, dangling links left out, and a list fixed when the find starts.
 */
#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every name FindFirstFileA and FindNextFileA give for pattern, in order;
// "<none>" when FindFirstFileA fails.
std::vector<std::string> Find(const char* pattern)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) return {"<none>"};
    std::vector<std::string> names;
    // FindFirstFileA already filled data with the first name, so it is taken before FindNextFileA
    // is called.
    do names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    EXPECT_TRUE(FindClose(find));
    return names;
}

using Names = std::vector<std::string>;

class FindFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // Five bytes each, which the size checks expect.
        for (const char* name : {"Setup.EXE", "readme", "b.TXT", "a.txt", "x.tar.gz"}) m_folder.Write(name, "12345");
        m_folder.Write("Data/a.txt", "");
    }

    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};

TEST_F(FindFiles, PatternsMatchWithoutRegardToCaseInNameOrder)
{
    struct {
        const char* pattern;
        Names names;
    } cases[] = {
        {"*.*", {".", "..", "a.txt", "b.TXT", "Data", "readme", "Setup.EXE", "x.tar.gz"}},
        {"*", {".", "..", "a.txt", "b.TXT", "Data", "readme", "Setup.EXE", "x.tar.gz"}},
        {"*.txt", {"a.txt", "b.TXT"}},
        {"?.TXT", {"a.txt", "b.TXT"}},
        {"*.gz", {"x.tar.gz"}},
        {"x*z", {"x.tar.gz"}},
        {"readme.*", {"readme"}},
        {"setup.exe", {"Setup.EXE"}},
        {"data", {"Data"}},
        {"DATA\\*.*", {".", "..", "a.txt"}},
        {"./data/A.TXT", {"a.txt"}},
        {"*.doc", {"<none>"}},
        {"??.txt", {"<none>"}},
        {"missing\\*.*", {"<none>"}},
        {"data\\", {"<none>"}},
        {"", {"<none>"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.pattern), c.names) << c.pattern;
    // An absolute native path with a folder in the wrong case works too.
    EXPECT_EQ(Find((m_folder.Path() + "/DATA/*.TXT").c_str()), Names{"a.txt"});
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
}

TEST_F(FindFiles, EntriesCarryAttributesSizeAndTime)
{
    // 2001-09-09 01:46:40 UTC.
    timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // Sets readme's access and write times to 1000000000 seconds after the Unix epoch.
    ASSERT_EQ(utimensat(AT_FDCWD, "readme", times, 0), 0);
    chmod("a.txt", 0444);
    // A link to a folder reports both the folder and reparse-point attributes.
    std::filesystem::create_directory_symlink("Data", "link");

    struct {
        const char* name;
        DWORD attributes;
        DWORD size;
    } cases[] = {
        {"readme", FILE_ATTRIBUTE_NORMAL, 5},
        {"a.txt", FILE_ATTRIBUTE_READONLY, 5},
        {"data", FILE_ATTRIBUTE_DIRECTORY, 0},
        {"link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0},
    };
    for (const auto& c : cases) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(c.name, &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(data.dwFileAttributes, c.attributes) << c.name;
        EXPECT_EQ(data.nFileSizeLow, c.size) << c.name;
        EXPECT_EQ(data.nFileSizeHigh, 0u) << c.name;
        // A name without wildcards gives exactly one entry.
        EXPECT_FALSE(FindNextFileA(find, &data));
        FindClose(find);
    }
    WIN32_FIND_DATAA data;
    FindClose(FindFirstFileA("readme", &data));
    uint64_t written = uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    // FILETIME counts 100 ns ticks since 1601; 116444736000000000 is that count at the Unix epoch,
    // plus 10^7 ticks per second for 10^9 seconds.
    EXPECT_EQ(written, 116444736000000000ull + 1000000000ull * 10000000ull);
}

TEST_F(FindFiles, DanglingLinksAreLeftOut)
{
    std::filesystem::create_symlink("nowhere", "dangling");
    EXPECT_EQ(Find("dang*"), Names{"<none>"});
}

TEST_F(FindFiles, ListIsTakenWhenTheFindStarts)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("*.txt", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // Made and removed after the find began, so neither change shows in its list.
    m_folder.Write("0.txt", "");
    std::filesystem::remove("b.TXT");
    EXPECT_STREQ(data.cFileName, "a.txt");
    ASSERT_TRUE(FindNextFileA(find, &data));
    EXPECT_STREQ(data.cFileName, "b.TXT");
    EXPECT_FALSE(FindNextFileA(find, &data));
    // Past the end the handle keeps returning false.
    EXPECT_FALSE(FindNextFileA(find, &data));
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

} // namespace
