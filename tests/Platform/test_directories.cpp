#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class Directories : public testing::Test {
protected:
    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};

TEST_F(Directories, CreateAndRemoveFolders)
{
    EXPECT_TRUE(CreateDirectoryA("Saves", nullptr));
    EXPECT_FALSE(CreateDirectoryA("saves", nullptr)) << "exists in another case";
    EXPECT_TRUE(CreateDirectoryA("SAVES\\Slot1", nullptr)) << "the parent is found in any case";
    EXPECT_TRUE(m_folder.Exists("Saves/Slot1"));
    EXPECT_FALSE(CreateDirectoryA("missing\\child", nullptr));
    EXPECT_FALSE(RemoveDirectoryA("saves")) << "not empty";
    m_folder.Write("Saves/Slot1/game.sav", "x");
    EXPECT_FALSE(RemoveDirectoryA("saves/slot1/GAME.SAV")) << "a file";
    EXPECT_TRUE(DeleteFileA("saves/slot1/GAME.SAV"));
    EXPECT_TRUE(RemoveDirectoryA("saves\\slot1"));
    EXPECT_TRUE(RemoveDirectoryA("SAVES"));
    EXPECT_FALSE(RemoveDirectoryA("saves"));
    EXPECT_FALSE(CreateDirectoryA("", nullptr));
    EXPECT_FALSE(RemoveDirectoryA(nullptr));
}

TEST_F(Directories, DeleteFileRefusesFoldersReadOnlyAndMissingFiles)
{
    m_folder.Write("Data/Vorbo.inf", "x");
    m_folder.Write("locked.txt", "x");
    std::filesystem::permissions("locked.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(DeleteFileA("data"));
    EXPECT_FALSE(DeleteFileA("locked.txt"));
    EXPECT_TRUE(m_folder.Exists("locked.txt"));
    EXPECT_FALSE(DeleteFileA("missing.txt"));
    EXPECT_TRUE(DeleteFileA("DATA\\vorbo.INF"));
    EXPECT_FALSE(m_folder.Exists("Data/Vorbo.inf"));
    EXPECT_FALSE(DeleteFileA("data\\vorbo.inf"));
}

TEST_F(Directories, CurrentFolderIsAnAbsoluteNativePath)
{
    m_folder.Write("Data/x", "");
    char buffer[1024];
    DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), m_folder.Path());
    EXPECT_EQ(length, m_folder.Path().size());
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
    EXPECT_EQ(GetCurrentDirectoryA(length, buffer), length + 1) << "no room for the NUL";

    EXPECT_TRUE(SetCurrentDirectoryA("DATA"));
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), m_folder.Path("Data"));
    EXPECT_TRUE(SetCurrentDirectoryA(".."));
    EXPECT_FALSE(SetCurrentDirectoryA("missing"));
    EXPECT_FALSE(SetCurrentDirectoryA("data\\x"));
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), m_folder.Path());
    EXPECT_TRUE(SetCurrentDirectoryA("/"));
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "/");
}

TEST_F(Directories, DiskFreeSpaceMatchesTheFileSystem)
{
    m_folder.Write("Data/x", "");
    ULARGE_INTEGER free, total, totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceExA("DATA", &free, &total, &totalFree));
    std::filesystem::space_info space = std::filesystem::space(m_folder.Path());
    EXPECT_EQ(total.QuadPart, space.capacity);
    EXPECT_LE(free.QuadPart, totalFree.QuadPart);
    EXPECT_LE(totalFree.QuadPart, total.QuadPart);
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_TRUE(GetDiskFreeSpaceExA(nullptr, nullptr, &total, nullptr));
    EXPECT_EQ(total.QuadPart, space.capacity);
    EXPECT_FALSE(GetDiskFreeSpaceExA("missing", &free, nullptr, nullptr));
}

} // namespace
