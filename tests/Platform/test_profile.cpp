/*
 * Checks GetPrivateProfileStringA and WritePrivateProfileStringA on INI files in a temporary
 * folder. The ProfileTest fixture reads through Get, which fills the buffer with kFill beyond the
 * given size so any overrun shows, and returns the bytes up to a chosen count. GetValue serves
 * plain lookups. Writes are checked by comparing the file's bytes and by listing the folder, which
 * must hold no leftover temporary file. Cases cover parsing rules, cuts and return counts, section
 * and key lists, in-place edits, refused writes, failed replacement, stale temporaries, size
 * limits and reads that notice every change.
 */
#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include <string>
#include <vector>

namespace {

// Filler put in read buffers; a byte past the size that no longer holds it was written by the
// call.
const char kFill = '\x7f';

// The file the read cases look at: CRLF and LF lines, odd spacing, comments,
// repeated sections and keys.
const char* const kSample = "; top comment\r\n"
                            "top=before any section\r\n"
                            "[ Video ]\r\n"
                            "  Width = 640  \r\n"
                            "width=800\r\n"
                            "dq=\"quoted\"\r\n"
                            "sq='single'\r\n"
                            "mixed=\"mixed'\r\n"
                            "lone=\"\r\n"
                            "none=\"\"\r\n"
                            "spaced= \" in side \" \r\n"
                            "tabs=\t7\t\r\n"
                            "  ;hidden=1\r\n"
                            "inline=a ; b\r\n"
                            "semi;colon=2\r\n"
                            "noequals\r\n"
                            "empty=\r\n"
                            "\r\n"
                            "[video]\r\n"
                            "height=480\r\n"
                            "[Broken\r\n"
                            "broken=1\r\n"
                            "[\tAudio\t] trailing text\n"
                            "volume=5\n"
                            "last=no line end";

struct ReadCase {
    const char* what;
    const char* section;
    const char* key;
    const char* def;
    DWORD size;
    const char* expected;
};

class ProfileTest : public testing::Test {
protected:
    std::string Ini() const { return m_folder.Path("t.ini"); }

    // Reads into a filled buffer and checks nothing past size was touched.
    std::string Get(const char* section, const char* key, const char* def, DWORD size, DWORD* result, size_t shown)
    {
        // Eight bytes beyond the size are filled too, so writes just past the end are caught.
        std::vector<char> buffer(size + 8, kFill);
        *result = GetPrivateProfileStringA(section, key, def, buffer.data(), size, Ini().c_str());
        for (size_t i = size; i < buffer.size(); i++)
            EXPECT_EQ(buffer[i], kFill) << "byte " << i << " written past the buffer";
        // The count shown includes the terminating NUL, so the NUL is compared as well.
        return std::string(buffer.data(), shown);
    }

    std::string GetValue(const char* section, const char* key, const char* def = "")
    {
        char buffer[256];
        GetPrivateProfileStringA(section, key, def, buffer, sizeof buffer, Ini().c_str());
        return buffer;
    }

    TempFolder m_folder;
};

TEST_F(ProfileTest, ReadsValuesByWindowsRules)
{
    // With size 3, "640" is cut to "64" plus a NUL and returns 2; size 1 holds only the NUL and
    // returns 0. The sample has [ Video ] before [video], so height, found only in the second,
    // gives the default. A default loses its trailing spaces and its quotes, but not its tabs.
    const ReadCase cases[] = {
        {"names and value trimmed, case ignored", "Video", "width", "d", 64, "640"},
        {"query names trimmed", "  VIDEO\t", " WIDTH ", "d", 64, "640"},
        {"only the first same-named section counts", "video", "height", "d", 64, "d"},
        {"double quotes stripped", "video", "dq", "d", 64, "quoted"},
        {"single quotes stripped", "video", "sq", "d", 64, "single"},
        {"unmatched quotes kept", "video", "mixed", "d", 64, "\"mixed'"},
        {"lone quote kept", "video", "lone", "d", 64, "\""},
        {"empty quotes give empty", "video", "none", "d", 64, ""},
        {"blanks inside quotes kept", "video", "spaced", "d", 64, " in side "},
        {"tabs trimmed", "video", "tabs", "d", 64, "7"},
        {"';' at line start is a comment", "video", ";hidden", "d", 64, "d"},
        {"';' inside a value is text", "video", "inline", "d", 64, "a ; b"},
        {"';' inside a key is text", "video", "semi;colon", "d", 64, "2"},
        {"a line without '=' is no key", "video", "noequals", "d", 64, "d"},
        {"an empty value is not the default", "video", "empty", "d", 64, ""},
        {"a header without ']' is no header", "Broken", "broken", "d", 64, "d"},
        {"tabbed header with trailing text, LF lines", "audio", "volume", "d", 64, "5"},
        {"last line without line end", "AUDIO", "last", "d", 64, "no line end"},
        {"keys before the first header", "", "top", "d", 64, "before any section"},
        {"value cut to the buffer", "video", "width", "d", 3, "64"},
        {"buffer of one", "video", "width", "d", 1, ""},
        {"quotes stripped before the cut", "video", "dq", "d", 7, "quoted"},
        {"missing key: default", "video", "nokey", "def", 64, "def"},
        {"missing section: default", "nosection", "width", "def", 64, "def"},
        {"empty key name: default", "video", "", "def", 64, "def"},
        {"default loses trailing spaces only", "video", "nokey", "  def  ", 64, "  def"},
        {"default keeps tabs", "video", "nokey", "\tdef\t", 64, "\tdef\t"},
        {"default loses its quotes", "video", "nokey", "\"def\"", 64, "def"},
        {"null default", "video", "nokey", nullptr, 64, ""},
        {"default cut to the buffer", "video", "nokey", "default", 4, "def"},
    };
    m_folder.Write("t.ini", kSample);
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD result = 0;
        std::string got = Get(c.section, c.key, c.def, c.size, &result, strlen(c.expected) + 1);
        EXPECT_EQ(got, std::string(c.expected, strlen(c.expected) + 1));
        // The return is the length of the text without its NUL.
        EXPECT_EQ(result, strlen(c.expected));
    }
}

TEST_F(ProfileTest, ANulByteEndsAValueAndItsCount)
{
    const ReadCase cases[] = {
        {"a plain value", "A", "k", "d", 64, "ab"},
        {"a quoted value", "A", "q", "d", 64, "x"},
        {"a value that starts with one", "A", "z", "d", 64, ""},
    };
    // The explicit length of 28 keeps the embedded NULs in the file; a std::string built from the
    // bare literal would stop at the first one.
    m_folder.Write("t.ini", std::string("[A]\r\nk=ab\0cd\r\nq=\"x\0y\"\r\nz=\0\r\n", 28));
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD result = 0;
        std::string got = Get(c.section, c.key, c.def, c.size, &result, strlen(c.expected) + 1);
        EXPECT_EQ(got, std::string(c.expected, strlen(c.expected) + 1));
        EXPECT_EQ(result, strlen(c.expected)) << "the length of the text the caller sees";
    }
}

TEST_F(ProfileTest, ZeroSizeWritesNothing)
{
    m_folder.Write("t.ini", kSample);
    DWORD result = 1;
    // Size 0 writes nothing and returns 0, both for a value and for the section list; a shown
    // count of 0 leaves only the fill check.
    Get("video", "width", "d", 0, &result, 0);
    EXPECT_EQ(result, 0u);
    Get(nullptr, nullptr, "d", 0, &result, 0);
    EXPECT_EQ(result, 0u);
}

TEST_F(ProfileTest, MissingFileGivesDefaultOrEmptyList)
{
    DWORD result = 0;
    // With no file, a value read gives the default minus trailing spaces: " def", returning 4. A
    // null key also gives the default, while a null section gives an empty list of one NUL and
    // returns 0.
    EXPECT_EQ(Get("video", "width", " def ", 64, &result, 5), std::string(" def\0", 5));
    EXPECT_EQ(result, 4u);
    EXPECT_EQ(Get("video", nullptr, "def", 64, &result, 4), std::string("def\0", 4));
    EXPECT_EQ(result, 3u);
    EXPECT_EQ(Get(nullptr, nullptr, "def", 64, &result, 1), std::string("\0", 1));
    EXPECT_EQ(result, 0u);
}

struct ListCase {
    const char* what;
    const char* section;
    const char* key;
    DWORD size;
    std::string expected; // bytes, NULs included
    DWORD result;
};

TEST_F(ProfileTest, EnumeratesSectionsAndKeys)
{
    using namespace std::string_literals;
    // A list is each name with its NUL, plus a final NUL; the full "ab\0c\0AB\0\0" is 9 bytes and
    // returns 8. When it does not fit with a byte to spare, the call returns size - 2 and ends
    // with two NULs. Size 9 returns 7, size 6 cuts after "c" and returns 4, and size 5 drops "c"
    // and returns 3.
    const ListCase cases[] = {
        {"all sections, unnamed ones left out", nullptr, nullptr, 64, "ab\0c\0AB\0\0"s, 8},
        {"sections whatever the key", nullptr, "k", 64, "ab\0c\0AB\0\0"s, 8},
        {"one byte to spare", nullptr, nullptr, 10, "ab\0c\0AB\0\0"s, 8},
        {"exact fit counts as too small", nullptr, nullptr, 9, "ab\0c\0AB\0\0"s, 7},
        {"cut inside a name", nullptr, nullptr, 6, "ab\0c\0\0"s, 4},
        {"cut after a name", nullptr, nullptr, 5, "ab\0\0\0"s, 3},
        {"room for the two NULs only", nullptr, nullptr, 2, "\0\0"s, 0},
        {"room for one NUL", nullptr, nullptr, 1, "\0"s, 0},
        {"keys of the first matching section", "AB", nullptr, 64, "k\0k2\0\0"s, 5},
        {"keys cut", "ab", nullptr, 4, "k\0\0\0"s, 2},
        {"section with only a comment: default", "c", nullptr, 64, "dflt\0"s, 4},
        {"missing section: default", "none", nullptr, 64, "dflt\0"s, 4},
    };
    // [ab] and [AB] are both listed and [] is left out. Asking for the keys of "AB" reads only
    // [ab], whose trimmed k and k2 are its keys, while "nokey" has no '=' and is not a key.
    m_folder.Write("t.ini", "[ab]\r\nk=v\r\n k2 =w\r\nnokey\r\n\r\n[c]\r\n; note\r\n[AB]\r\nother=1\r\n[]\r\nz=1\r\n");
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD result = 99;
        // Every case passes "dflt" as the default; a section with no key, or no section at all,
        // gives it back and returns 4.
        EXPECT_EQ(Get(c.section, c.key, "dflt", c.size, &result, c.expected.size()), c.expected);
        EXPECT_EQ(result, c.result);
    }
}

struct WriteCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(ProfileTest, WritesEditTheTextInPlace)
{
    // A replaced value keeps the key's spelling and leading blanks and drops the old trailing
    // spaces. A new key goes after the section's last key line, ahead of any blank and comment
    // lines before the next header. A file without a final line end gets a CRLF before the added
    // text. A null value deletes the first matching key. A null key deletes the first matching
    // section together with its lines and the blank line after it.
    const WriteCase cases[] = {
        {"value replaced, the rest kept", "; settings\r\n[Video]\r\n  Width = 640  \r\nheight=480\r\n", "video",
         "WIDTH", "800", "; settings\r\n[Video]\r\n  Width = 800\r\nheight=480\r\n"},
        {"first key of the first section replaced", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", "a", "K", "9",
         "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
        {"LF lines and a missing final line end kept", "[A]\nk=1\nj=2", "A", "k", "5", "[A]\nk=5\nj=2"},
        {"new key after the section's last key", "[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nm=1\r\n", "a", "new", "2",
         "[A]\r\nk=1\r\nnew=2\r\n\r\n; about B\r\n[B]\r\nm=1\r\n"},
        {"new key in a last section without line end", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\r\nj=2\r\n"},
        {"new key in an empty section", "[A]\r\n[B]\r\n", "A", "k", "1", "[A]\r\nk=1\r\n[B]\r\n"},
        {"new section at the end", "[A]\r\nk=1", "B", "k", "2", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n"},
        {"names trimmed, leading blanks of the value dropped", "[A]\r\n", " B ", " key ", "  v w ",
         "[A]\r\n[B]\r\nkey=v w \r\n"},
        {"quotes written as given", "[A]\r\nk=1\r\n", "A", "k", "\"a b\"", "[A]\r\nk=\"a b\"\r\n"},
        {"first matching key deleted", "[A]\r\n; c\r\nk=1\r\nK=2\r\nj=3\r\n", "a", "k", nullptr,
         "[A]\r\n; c\r\nK=2\r\nj=3\r\n"},
        {"first matching section deleted with its lines", "; top\r\n[A]\r\nk=1\r\n\r\n[B]\r\nm=1\r\n[a]\r\nk=2\r\n",
         "a", nullptr, nullptr, "; top\r\n[B]\r\nm=1\r\n[a]\r\nk=2\r\n"},
        {"deleting a missing key changes nothing", "[A]\r\nk=1\r\n", "A", "x", nullptr, "[A]\r\nk=1\r\n"},
        {"deleting a missing section changes nothing", "[A]\r\nk=1\r\n", "B", nullptr, nullptr, "[A]\r\nk=1\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("t.ini", c.before);
        EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, Ini().c_str()), TRUE);
        EXPECT_EQ(m_folder.Read("t.ini"), c.after);
        // Only t.ini remains, so no temporary or backup file is left behind.
        EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"t.ini"});
    }
}

TEST_F(ProfileTest, WriteCreatesMissingFile)
{
    EXPECT_EQ(WritePrivateProfileStringA("Video", "width", "640", Ini().c_str()), TRUE);
    EXPECT_EQ(m_folder.Read("t.ini"), "[Video]\r\nwidth=640\r\n");
    EXPECT_EQ(GetValue("VIDEO", "Width"), "640");
}

TEST_F(ProfileTest, DeletesOnMissingFileCreateNothing)
{
    // Deleting from a missing file succeeds and creates nothing.
    EXPECT_EQ(WritePrivateProfileStringA("Video", "width", nullptr, Ini().c_str()), TRUE);
    EXPECT_EQ(WritePrivateProfileStringA("Video", nullptr, nullptr, Ini().c_str()), TRUE);
    EXPECT_FALSE(m_folder.Exists("t.ini"));
}

TEST_F(ProfileTest, SameValueLeavesFileAlone)
{
    m_folder.Write("t.ini", "[A]\r\nk = 1\r\n");
    struct stat before, after;
    ASSERT_EQ(stat(Ini().c_str(), &before), 0);
    EXPECT_EQ(WritePrivateProfileStringA("a", "K", "1", Ini().c_str()), TRUE);
    ASSERT_EQ(stat(Ini().c_str(), &after), 0);
    // An unchanged inode shows the file was not replaced; the stored "k = 1" already matches once
    // trimmed.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

TEST_F(ProfileTest, WriteFailures)
{
    std::string noFolder = m_folder.Path("missing/t.ini");
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", noFolder.c_str()), FALSE);

    m_folder.Write("t.ini", "[A]\r\nk=1\r\n");
    // A null section with a key, or a null file name, fails and leaves the file unchanged.
    EXPECT_EQ(WritePrivateProfileStringA(nullptr, "k", "2", Ini().c_str()), FALSE);
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "2", nullptr), FALSE);
    EXPECT_EQ(m_folder.Read("t.ini"), "[A]\r\nk=1\r\n");

    std::filesystem::create_directory(m_folder.Path("dir.ini"));
    // A folder named like an INI file cannot be written.
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", m_folder.Path("dir.ini").c_str()), FALSE);

    EXPECT_EQ(m_folder.Entries(), (std::vector<std::string>{"dir.ini", "t.ini"}));
}

// The new content cannot be written in full (the file size limit stops it
// half way): the old file must stay as it was and no temporary file remain.
TEST_F(ProfileTest, FailedWriteKeepsTheOldFile)
{
    const std::string original = "[A]\r\nk=1\r\nj=2\r\n";
    m_folder.Write("t.ini", original);
    std::string longValue(4096, 'x');

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // The size limit is 100 bytes above the old file, well short of the 4096-byte value.
    limited.rlim_cur = original.size() + 100;
    // SIGXFSZ is ignored so that an oversized write fails with an error instead of ending the
    // process. Both the limit and the handler are restored right after the call, before any check.
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    BOOL written = WritePrivateProfileStringA("A", "long", longValue.c_str(), Ini().c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(written, FALSE);
    EXPECT_EQ(m_folder.Read("t.ini"), original);
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"t.ini"});
}

TEST_F(ProfileTest, RepeatedWritesKeepEveryKeyAndTheFileMode)
{
    m_folder.Write("t.ini", "; keep me\r\n");
    // The mode set here must survive every write.
    std::filesystem::permissions(Ini(), std::filesystem::perms(0640));
    const char* sections[] = {"Video", "Audio", "Input"};
    // Keys go round the three sections in turn: key0 to Video, key1 to Audio, key2 to Input, key3
    // to Video again.
    for (int i = 0; i < 12; i++) {
        std::string key = "key" + std::to_string(i);
        std::string value = std::to_string(i * 10);
        ASSERT_EQ(WritePrivateProfileStringA(sections[i % 3], key.c_str(), value.c_str(), Ini().c_str()), TRUE);
    }
    // key4 lives in Audio (4 % 3 = 1), and "audio" finds it regardless of case.
    ASSERT_EQ(WritePrivateProfileStringA("audio", "key4", "changed", Ini().c_str()), TRUE);
    for (int i = 0; i < 12; i++) {
        std::string key = "key" + std::to_string(i);
        std::string expected = i == 4 ? "changed" : std::to_string(i * 10);
        EXPECT_EQ(GetValue(sections[i % 3], key.c_str()), expected) << key;
    }
    // The file must start with the kept comment, then Video with key0 and key3 in that order,
    // which shows new keys land after the section's last key.
    EXPECT_EQ(m_folder.Read("t.ini").rfind("; keep me\r\n[Video]\r\nkey0=0\r\nkey3=30\r\n", 0), 0u);
    EXPECT_EQ(std::filesystem::status(Ini()).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"t.ini"});
}

TEST_F(ProfileTest, PathsWithBackslashesAndAnyCase)
{
    m_folder.Write("Data/Vorbo.ini", "[Game]\r\nlevel=3\r\n");
    // The folder and file names are given with a backslash and in a different case than on disk.
    std::string windowsStyle = m_folder.Path("data\\VORBO.INI");
    char buffer[64];
    // The return of 1 is the length of "3".
    EXPECT_EQ(GetPrivateProfileStringA("game", "level", "", buffer, sizeof buffer, windowsStyle.c_str()), 1u);
    EXPECT_STREQ(buffer, "3");

    // A write reaches the existing file rather than creating a second one.
    EXPECT_EQ(WritePrivateProfileStringA("game", "level", "4", windowsStyle.c_str()), TRUE);
    EXPECT_EQ(m_folder.Read("Data/Vorbo.ini"), "[Game]\r\nlevel=4\r\n");
    // Data still holds only one file, so no differently spelled copy was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path("Data")),
                            std::filesystem::directory_iterator()),
              1);

    // A new file is created with the name as given.
    EXPECT_EQ(WritePrivateProfileStringA("a", "k", "1", m_folder.Path("data\\New.ini").c_str()), TRUE);
    // The existing folder part takes its spelling on disk, while the new file keeps the name
    // New.ini as given.
    EXPECT_TRUE(m_folder.Exists("Data/New.ini"));
}

TEST_F(ProfileTest, RelativeNamesUseTheCurrentFolder)
{
    CurrentFolderScope scope(m_folder.Path());
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "v", "rel.ini"), TRUE);
    EXPECT_EQ(m_folder.Read("rel.ini"), "[A]\r\nk=v\r\n");
    char buffer[16];
    // The read uses REL.ini and still finds rel.ini in the current folder.
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "", buffer, sizeof buffer, "REL.ini"), 1u);
    EXPECT_STREQ(buffer, "v");
}

struct NameCase {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(ProfileTest, WritesThatWouldReadBackAsSomethingElseAreRefused)
{
    const std::string original = "[A]\r\nk=1\r\n";
    // Each refused text would read back as something else. A line break starts a new line, '=' in
    // a key ends the key early, and a key starting with '[' reads as a header. Leading blanks are
    // trimmed, so " ;k" reads as a comment, and ']' ends a header early. The file must stay
    // unchanged.
    const NameCase refused[] = {
        {"line break in a value", "A", "k", "2\r\n[B]\r\nx=3"},
        {"line feed in a value", "A", "n", "a\nb"},
        {"carriage return in a value", "A", "n", "a\rb"},
        {"line break in a key", "A", "a\nb", "1"},
        {"'=' in a key", "A", "a=b", "1"},
        {"key starting with '['", "A", "[B]", "1"},
        {"key starting with ';' after blanks", "A", " ;k", "1"},
        {"']' in a section", "A]x", "k", "1"},
        {"line break in a section", "A\r\n[B", "k", "1"},
    };
    for (const NameCase& c : refused) {
        SCOPED_TRACE(c.what);
        m_folder.Write("t.ini", original);
        EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, Ini().c_str()), FALSE);
        EXPECT_EQ(m_folder.Read("t.ini"), original);
    }
    // What reads back as written is written.
    const NameCase kept[] = {
        {"'[' starting a section", "[A", "k]", "v]"},
        {"'=' in a value", "S", "k", "a=b"},
        {"';' starting a value", "S", "semi", ";not a comment"},
        {"brackets inside a key and a value", "S", "x[y", "[z]"},
        {"';' inside a section", "Sec;tion", "k", "1"},
    };
    for (const NameCase& c : kept) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, Ini().c_str()), TRUE);
        // "<default>" matches no value here, so a missed key shows.
        EXPECT_EQ(GetValue(c.section, c.key, "<default>"), c.value);
    }
}

TEST_F(ProfileTest, StaleTemporaryFilesOfTheFileAreRemovedOnWrite)
{
    // The child exits at once and is reaped, leaving a process id that belongs to no running
    // process.
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);

    m_folder.Write("t.ini", "[A]\r\nk=1\r\n");
    // Temporary names of the form ".t.ini.<pid>.<n>.tmp" that carry a dead writer's pid are stale;
    // these two must be removed by the next write.
    m_folder.Write(".t.ini." + dead + ".0.tmp", "[A]\r\nk=half");
    m_folder.Write(".t.ini." + dead + ".17.tmp", "");
    // Not stale, or not ours: a running writer's (process 1 always runs),
    // another file's, and names of another form.
    std::vector<std::string> entries = {"t.ini",
                                        ".t.ini.1.0.tmp",
                                        ".other.ini." + dead + ".0.tmp",
                                        ".t.ini.5." + dead + ".0.tmp",
                                        ".t.ini." + dead + ".0.tmp.old",
                                        ".t.ini." + dead + ".tmp",
                                        "t.ini." + dead + ".0.tmp"};
    for (const std::string& name : entries) {
        if (name != "t.ini") m_folder.Write(name, "x");
    }
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "2", Ini().c_str()), TRUE);
    EXPECT_EQ(m_folder.Read("t.ini"), "[A]\r\nk=2\r\n");
    std::sort(entries.begin(), entries.end());
    // The two stale names are absent from the expected list, so equality shows they were removed
    // and every other entry was kept.
    EXPECT_EQ(m_folder.Entries(), entries);
}

TEST_F(ProfileTest, FilesTooLargeOrEndlessAreNotRead)
{
    const std::string head = "[A]\r\nk=1\r\n";
    // A megabyte is read.
    m_folder.Write("t.ini", head + "; " + std::string(1 << 20, 'x') + "\r\n");
    EXPECT_EQ(GetValue("A", "k", "def"), "1");

    // Sixteen are not: reads give the default, writes fail.
    const std::string large = head + std::string(16 << 20, ';');
    m_folder.Write("t.ini", large);
    ASSERT_EQ(GetValue("A", "k", "def"), "def");
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "2", Ini().c_str()), FALSE);
    // The failed write leaves the file at its old size.
    EXPECT_EQ(std::filesystem::file_size(Ini()), large.size());

    // Nor is an endless one.
    char buffer[16];
    // /dev/zero never ends, yet the read still returns the default, with a result of 3.
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "def", buffer, sizeof buffer, "/dev/zero"), 3u);
    EXPECT_STREQ(buffer, "def");
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", "/dev/zero"), FALSE);

    // A write that would make the file too large fails and leaves it.
    m_folder.Write("t.ini", head);
    // The result would exceed the limit, so the write fails and the file keeps its text.
    EXPECT_EQ(WritePrivateProfileStringA("A", "big", std::string(16 << 20, 'v').c_str(), Ini().c_str()), FALSE);
    EXPECT_EQ(m_folder.Read("t.ini"), head);
}

// Reads may reuse the lines of a file read before, but never once the file has
// changed: not when it kept its size and its modification second, nor when
// another file of the same size and times took its name, nor after a write of
// our own. The file's times lie an hour back, so its lines are kept.
TEST_F(ProfileTest, ReadsSeeEveryChangeOfTheFile)
{
    using std::chrono::nanoseconds;
    const auto then = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // The time is rounded down to a whole second, so offsets of 100 and 200 ns stay within one
    // second.
    const auto second = then - (then.time_since_epoch() % std::chrono::seconds(1));
    // Writes a file, then sets its modification time to that second plus the given offset.
    auto writeAt = [&](const std::string& name, const char* text, nanoseconds at) {
        m_folder.Write(name, text);
        std::filesystem::last_write_time(m_folder.Path(name), second + at);
    };
    struct ChangeCase {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    // The first change keeps the size and the second and differs only in nanoseconds. The second
    // keeps the exact time but changes the size. The third keeps size and times but is another
    // file moved over the name. The fourth is a write of our own.
    const ChangeCase cases[] = {
        {"rewritten in place within the same second", [&] { writeAt("t.ini", "[A]\r\nk=2\r\n", nanoseconds(200)); },
         "2"},
        {"rewritten in place at the very same time, another size",
         [&] { writeAt("t.ini", "[A]\r\nk=22\r\n", nanoseconds(100)); }, "22"},
        {"replaced by another file of the same size and times",
         [&] {
             writeAt("new.ini", "[A]\r\nk=3\r\n", nanoseconds(100));
             std::filesystem::rename(m_folder.Path("new.ini"), Ini());
         },
         "3"},
        {"written through the profile functions",
         [&] { EXPECT_EQ(WritePrivateProfileStringA("A", "k", "4", Ini().c_str()), TRUE); }, "4"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from k=1 at +100 ns and reads it once, so a later read could reuse
        // those lines.
        writeAt("t.ini", "[A]\r\nk=1\r\n", nanoseconds(100));
        ASSERT_EQ(GetValue("A", "k"), "1");
        c.change();
        EXPECT_EQ(GetValue("A", "k"), c.expected);
    }
}

} // namespace
