/*
 * Checks the platform's folder and file calls against a real temporary folder made current by the
 * fixture: case-insensitive lookup, backslash separators, refusal of folders, read-only files and
 * missing names, current-folder queries, free-space figures and deletes delayed until the process
 * ends. Results are compared with std::filesystem reads of the same folder.
 */
#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <string>

namespace {

class Directories : public testing::Test {
protected:
    // Members are built in declaration order, so the folder exists before m_here takes its path,
    // and they are torn down in reverse.
    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};

TEST_F(Directories, CreateAndRemoveFolders)
{
    EXPECT_TRUE(CreateDirectoryA("Saves", nullptr));
    // Lookup ignores case, so "saves" names the folder just made.
    EXPECT_FALSE(CreateDirectoryA("saves", nullptr)) << "exists in another case";
    EXPECT_TRUE(CreateDirectoryA("SAVES\\Slot1", nullptr)) << "the parent is found in any case";
    EXPECT_TRUE(m_folder.Exists("Saves/Slot1"));
    EXPECT_FALSE(CreateDirectoryA("missing\\child", nullptr));
    EXPECT_FALSE(RemoveDirectoryA("saves")) << "not empty";
    m_folder.Write("Saves/Slot1/game.sav", "x");
    // Removing a folder refuses a path that names a file.
    EXPECT_FALSE(RemoveDirectoryA("saves/slot1/GAME.SAV")) << "a file";
    EXPECT_TRUE(DeleteFileA("saves/slot1/GAME.SAV"));
    EXPECT_TRUE(RemoveDirectoryA("saves\\slot1"));
    EXPECT_TRUE(RemoveDirectoryA("SAVES"));
    EXPECT_FALSE(RemoveDirectoryA("saves"));
    // Empty and null names fail.
    EXPECT_FALSE(CreateDirectoryA("", nullptr));
    EXPECT_FALSE(RemoveDirectoryA(nullptr));
}

TEST_F(Directories, DeleteFileRefusesFoldersReadOnlyAndMissingFiles)
{
    m_folder.Write("Data/Vorbo.inf", "x");
    m_folder.Write("locked.txt", "x");
    // Taking away the owner's write bit marks the file read-only, which DeleteFileA must then
    // refuse.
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

// A link is an entry of its own: deleting it leaves what it leads to, and
// what it leads to (a read-only file, a folder, nothing) does not stop it.
TEST_F(Directories, DeleteFileRemovesALinkNeverItsTarget)
{
    namespace fs = std::filesystem;
    m_folder.Write("outside/setup", "the program");
    m_folder.Write("outside/locked.txt", "read-only");
    // The target loses its write bit so the case below shows that a read-only target does not stop
    // the link's delete.
    fs::permissions(m_folder.Path("outside/locked.txt"), fs::perms::owner_write, fs::perm_options::remove);
    const struct {
        const char* link;
        const char* target;
    } cases[] = {
        {"setup", "outside/setup"},
        {"locked.txt", "outside/locked.txt"},
        {"folder", "outside"},
        {"dangling", "outside/nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Absolute targets, so each link resolves whatever the current folder is.
        fs::create_symlink(m_folder.Path(c.target), m_folder.Path(c.link));
        EXPECT_TRUE(DeleteFileA(c.link));
        // symlink_status looks at the link itself, so a dangling link would still count as
        // existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_folder.Path(c.link))));
    }
    EXPECT_EQ(m_folder.Read("outside/setup"), "the program");
    EXPECT_EQ(m_folder.Read("outside/locked.txt"), "read-only");
}

TEST_F(Directories, CurrentFolderIsAnAbsoluteNativePath)
{
    m_folder.Write("Data/x", "");
    char buffer[1024];
    // With room, the length returned leaves out the NUL.
    DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), m_folder.Path());
    EXPECT_EQ(length, m_folder.Path().size());
    // Without room the call returns the size needed, NUL included; a buffer of exactly length
    // bytes is one short.
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
    EXPECT_EQ(GetCurrentDirectoryA(length, buffer), length + 1) << "no room for the NUL";

    EXPECT_TRUE(SetCurrentDirectoryA("DATA"));
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), m_folder.Path("Data"));
    EXPECT_TRUE(SetCurrentDirectoryA(".."));
    EXPECT_FALSE(SetCurrentDirectoryA("missing"));
    // A file cannot become the current folder.
    EXPECT_FALSE(SetCurrentDirectoryA("data\\x"));
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), m_folder.Path());
    // An absolute native path is taken as it stands.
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
    // A null path queries the current folder, and outputs not wanted may be null.
    EXPECT_TRUE(GetDiskFreeSpaceExA(nullptr, nullptr, &total, nullptr));
    EXPECT_EQ(total.QuadPart, space.capacity);
    EXPECT_FALSE(GetDiskFreeSpaceExA("missing", &free, nullptr, nullptr));
}

TEST_F(Directories, DiskFreeSpaceInClustersIsTheSameFileSystem)
{
    // Makes a folder named "C:" so the drive path resolves inside the temporary folder.
    m_folder.Write("C:/x", "");
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    ASSERT_TRUE(GetDiskFreeSpaceA("c:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        << "a folder of that name; Linux has no drives";
    std::filesystem::space_info space = std::filesystem::space(m_folder.Path());
    EXPECT_EQ(sectorsPerCluster, 1u);
    // Clusters are single sectors, so clusters times sector size gives the capacity, capped where
    // the 32-bit cluster count would overflow.
    EXPECT_EQ(uint64_t(totalClusters) * bytesPerSector,
              std::min<uint64_t>(space.capacity, 0xFFFFFFFFull * bytesPerSector));
    EXPECT_GT(freeClusters, 0u);
    // No folder "D:" exists, so the call fails.
    EXPECT_FALSE(GetDiskFreeSpaceA("D:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters));
}

// The delayed delete happens when the process ends: a child process asks
// for it and exits.
TEST_F(Directories, DelayedDeletesHappenInOrderWhenTheProcessEnds)
{
    m_folder.Write("Game/setup", "program");
    m_folder.Write("Full/setup", "program");
    m_folder.Write("Full/vorbo.ini", "[VIDEO]");
    // The queued deletes run when the child ends, without ending the test process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each folder is queued after its file, so it is empty by its turn; refused are a missing
        // name, a delayed move to a real destination and a null destination without the delay
        // flag, and leaving for "/" before exit shows the relative names were bound when queued.
        bool ok = MoveFileExA("game\\SETUP", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) &&
                  MoveFileExA("game", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) &&
                  MoveFileExA("full/setup", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) &&
                  MoveFileExA("full", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) &&
                  !MoveFileExA("missing", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) &&
                  !MoveFileExA("full/vorbo.ini", "other.ini", MOVEFILE_DELAY_UNTIL_REBOOT) &&
                  !MoveFileExA("full/vorbo.ini", nullptr, 0) && SetCurrentDirectoryA("/");
        // Nothing is removed before the end.
        ok = ok && m_folder.Exists("Game/setup");
        // exit runs the normal end-of-process steps, which _exit would skip.
        exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the calls' results";
    // Full stays because vorbo.ini was never queued, so the folder is not empty when its delete
    // comes.
    EXPECT_EQ(m_folder.Entries(), (std::vector<std::string>{"Full"})) << "the empty folder went, the other stays";
    EXPECT_FALSE(m_folder.Exists("Full/setup"));
    EXPECT_TRUE(m_folder.Exists("Full/vorbo.ini"));
}

} // namespace
