/*
 * Checks the platform layer's Windows-style path calls on a POSIX system: GetFullPathNameA,
 * GetModuleFileNameA, GetModuleHandleA and plat_NativePath. Table cases write expected paths with
 * "~" and "^" markers, which Expand turns into the temporary folder or its parent. Relative names
 * resolve against that folder, which CurrentFolderScope makes current. Each call is checked for
 * its return value, the bytes it writes, the file part it points to, and that bytes past the
 * stated size stay untouched.
 */
#include "kernel/fs_path.h"
#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// "~" at the start of an expected text stands for the test's folder, "^" for
// its parent folder.
std::string Expand(const std::string& text, const std::string& folder)
{
    // rfind at position 0 tests for a prefix; with folder "/tmp/t1", "~/a/c" becomes "/tmp/t1/a/c"
    // and a lone "~" becomes the folder itself.
    if (text.rfind("~", 0) == 0) return folder + text.substr(1);
    // With folder "/tmp/t1", "^" becomes "/tmp"; only a leading marker is replaced.
    if (text.rfind("^", 0) == 0) return std::filesystem::path(folder).parent_path().string() + text.substr(1);
    return text;
}

struct FullPathCase {
    const char* name;
    const char* expected;
    const char* filepart; // null when the result ends with a separator
};

TEST(FullPathName, ResolvesPartsAgainstTheCurrentFolder)
{
    TempFolder folder;
    CurrentFolderScope scope(folder.Path());
    // The file part of "." and ".." is the last name of the folder or of its parent, known only at
    // run time. These strings are declared before the table, so its c_str pointers stay valid.
    std::string folderName = std::filesystem::path(folder.Path()).filename().string();
    std::string parentName = std::filesystem::path(folder.Path()).parent_path().filename().string();
    // Both slash kinds separate parts and repeated separators collapse. "." and ".." are resolved,
    // ".." stops at the root, and a trailing separator stays in the result and leaves no file
    // part.
    const FullPathCase cases[] = {
        {"vorbo.ini", "~/vorbo.ini", "vorbo.ini"},
        {"a\\b\\..\\c", "~/a/c", "c"},
        {"a/./b/", "~/a/b/", nullptr},
        {"a\\.\\", "~/a/", nullptr},
        {".", "~", folderName.c_str()},
        {"a\\..", "~", folderName.c_str()},
        {"..", "^", parentName.c_str()},
        {"a\\\\b//c", "~/a/b/c", "c"},
        {"/x/../y", "/y", "y"},
        {"\\x\\y", "/x/y", "y"},
        {"/..\\..", "/", nullptr},
    };
    for (const FullPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        char out[1024];
        // The file part starts at a known spot inside out, so a call that failed to set it to null
        // would show.
        char* filepart = out + 1000;
        std::string expected = Expand(c.expected, folder.Path());
        EXPECT_EQ(GetFullPathNameA(c.name, sizeof out, out, &filepart), expected.size());
        EXPECT_EQ(std::string(out), expected);
        if (c.filepart)
            EXPECT_STREQ(filepart, c.filepart);
        else
            EXPECT_EQ(filepart, nullptr);
    }
}

TEST(FullPathName, SmallBufferGivesTheSizeNeeded)
{
    TempFolder folder;
    CurrentFolderScope scope(folder.Path());
    std::string full = folder.Path("abc");
    DWORD length = DWORD(full.size());

    // A size of 0 with no buffer returns the size needed, with the terminating NUL counted in.
    EXPECT_EQ(GetFullPathNameA("abc", 0, nullptr, nullptr), length + 1);

    std::string out(length + 8, '#');
    char* filepart = nullptr;
    // A size equal to the length leaves no room for the NUL: the call returns length + 1 and the
    // '#' fill stays whole.
    EXPECT_EQ(GetFullPathNameA("abc", length, out.data(), &filepart), length + 1);
    EXPECT_EQ(out, std::string(length + 8, '#'));
    EXPECT_EQ(filepart, nullptr);

    EXPECT_EQ(GetFullPathNameA("abc", length + 1, out.data(), &filepart), length);
    EXPECT_EQ(out.substr(0, length + 1), full + '\0');
    // The file part is the final "abc"; for a 20-character path it would be out + 17.
    EXPECT_EQ(filepart, out.data() + length - 3);
}

TEST(FullPathName, EmptyOrNullNameFails)
{
    char out[64];
    EXPECT_EQ(GetFullPathNameA("", sizeof out, out, nullptr), 0u);
    EXPECT_EQ(GetFullPathNameA(nullptr, sizeof out, out, nullptr), 0u);
}

TEST(ModuleFileName, NamesTheRunningExecutable)
{
    char out[4096];
    DWORD length = GetModuleFileNameA(nullptr, out, sizeof out);
    ASSERT_GT(length, 0u);
    ASSERT_EQ(strlen(out), length);
    EXPECT_EQ(out[0], '/');
    EXPECT_TRUE(std::filesystem::equivalent(out, "/proc/self/exe"));
}

TEST(ModuleFileName, CutsToTheBuffer)
{
    char full[4096];
    DWORD length = GetModuleFileNameA(nullptr, full, sizeof full);
    ASSERT_GT(length, 4u);

    struct Row {
        DWORD size;
        DWORD result;
        DWORD kept; // characters of the name in the buffer
    } rows[] = {{5, 5, 4}, {length, length, length - 1}, {length + 1, length, length}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        std::string out(length + 8, '#');
        EXPECT_EQ(GetModuleFileNameA(nullptr, out.data(), row.size), row.result);
        EXPECT_EQ(out.substr(0, row.kept + 1), std::string(full, row.kept) + '\0');
        EXPECT_EQ(out.substr(row.size), std::string(length + 8 - row.size, '#'));
    }

    char untouched[4] = "##";
    EXPECT_EQ(GetModuleFileNameA(nullptr, untouched, 0), 0u);
    EXPECT_STREQ(untouched, "##");
}

TEST(ModuleFileName, OnlyTheExecutableItself)
{
    char out[64];
    // An address that is no module handle, here a stack buffer, gives 0.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(out), out, sizeof out), 0u);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    char byHandle[4096], byNull[4096];
    ASSERT_GT(GetModuleFileNameA(program, byHandle, sizeof byHandle), 0u);
    GetModuleFileNameA(nullptr, byNull, sizeof byNull);
    EXPECT_STREQ(byHandle, byNull);
}

struct NativePathCase {
    const char* path;
    bool mustExist;
    const char* expected;
};

TEST(NativePath, MatchesPartsWithoutRegardToCase)
{
    TempFolder folder;
    folder.Write("Data/Sub/File.TXT", "x");
    folder.Write("a.ini", "lower");
    // Two names that differ only in case exist side by side, so an exact match has to win over a
    // case-blind one.
    folder.Write("A.ini", "upper");
    CurrentFolderScope scope(folder.Path());
    // Existing parts take their spelling on disk, while "." and ".." stay as written. With
    // mustExist false, a missing tail is kept as given after the corrected prefix. A missing part
    // that must exist gives "".
    const NativePathCase cases[] = {
        {"~/Data/Sub/File.TXT", true, "~/Data/Sub/File.TXT"},
        {"~\\data\\SUB\\file.txt", true, "~/Data/Sub/File.TXT"},
        {"~/DATA/sub/", true, "~/Data/Sub/"},
        {"~/data/../DATA/sub", true, "~/Data/../Data/Sub"},
        {"~/data/missing.txt", true, ""},
        {"~/nothere/file.txt", true, ""},
        {"~/data/New.txt", false, "~/Data/New.txt"},
        {"~/data/newdir/sub/x.txt", false, "~/Data/newdir/sub/x.txt"},
        {"~/a.ini", true, "~/a.ini"},
        {"~/A.ini", true, "~/A.ini"},
        {"~/a.INI", true, "~/A.ini"},
        {"data\\sub\\file.txt", true, "Data/Sub/File.TXT"},
        {".\\DATA\\Sub", true, "./Data/Sub"},
        {"", true, ""},
        {"", false, ""},
    };
    for (const NativePathCase& c : cases) {
        std::string path = Expand(c.path, folder.Path());
        SCOPED_TRACE(path);
        EXPECT_EQ(plat_NativePath(path.c_str(), c.mustExist), Expand(c.expected, folder.Path()));
    }
    EXPECT_EQ(plat_NativePath(nullptr, false), "");
}

} // namespace
