/*
 * Checks that GetFileAttributesA gives a single attribute value for a folder, a read-only file and
 * a normal file, finding names in any case and with a trailing backslash, and
 * INVALID_FILE_ATTRIBUTES for missing, empty and null names.
 */
#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FileAttributes, TellFoldersReadOnlyAndNormalFiles)
{
    TempFolder folder;
    CurrentFolderScope scope(folder.Path());
    folder.Write("Data/Vorbo.inf", "x");
    folder.Write("locked.txt", "x");
    // Removing the owner's write bit is what makes the file read-only here.
    std::filesystem::permissions("locked.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(GetFileAttributesA("data"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("DATA\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("data\\vorbo.INF"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA("locked.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesA("missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

} // namespace
