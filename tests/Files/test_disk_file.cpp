/*
 * Tests f9FileDisk, the disk-backed file, used directly in the fresh current folder the FilesTest
 * fixture provides. Open, Seek and Close return 0 on success and -1 on failure, while Read and
 * Write return the bytes moved. Names are matched to files on disk regardless of case or
 * separator, and writing opens never write through a symbolic link. Blocks from ReadBlock come
 * from the tracked allocator, so each must be freed before the fixture counts the remaining
 * blocks.
 */
#include "Engine/Files/F9FileDisk.h"
#include "tests/Files/FilesTest.h"

#include <filesystem>

namespace {

using DiskFile = FilesTest;

TEST_F(DiskFile, SizeIsMeasuredOnlyAtTheStart)
{
    m_folder.Write("vorbo.ini", "[VIDEO]\nwidth=640\n");
    f9FileDisk file;
    ASSERT_EQ(file.Open("vorbo.ini", F9_READ), 0);
    // "[VIDEO]\nwidth=640\n" is 18 bytes.
    EXPECT_EQ(file.Size(), 18);
    EXPECT_EQ(file.Tell(), 0);
    char buffer[10];
    EXPECT_EQ(file.Read(buffer, 10), 10);
    // Once reading has started, Size no longer answers and returns -1.
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_EQ(file.Close(), 0);
    // A second Close on the already closed file fails.
    EXPECT_EQ(file.Close(), -1);
}

TEST_F(DiskFile, EndOriginFollowsTheCLibrary)
{
    m_folder.Write("ten", "0123456789");
    f9FileDisk file;
    ASSERT_EQ(file.Open("ten", F9_READ), 0);
    // Origin 2 is the end, as SEEK_END is in the C library: 4 back from a 10-byte file lands at 6.
    EXPECT_EQ(file.Seek(-4, 2), 0);
    EXPECT_EQ(file.Tell(), 6);
    EXPECT_EQ(ReadRest(&file), "6789");
    // Reading until a read comes back empty sets the end-of-file flag.
    EXPECT_NE(file.Eof(), 0);
    EXPECT_EQ(file.Seek(0, 2), 0);
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_EQ(file.Eof(), 0); // the flag clears on a seek; only a read sets it
    file.Close();
}

TEST_F(DiskFile, ReadsFindNamesInAnyCaseWithEitherSeparator)
{
    m_folder.Write("Data/Vorbo.inf", "game_title = Vorbo");
    // Names are matched in any case, with backslash or slash, and with a leading "./".
    for (const char* name : {"Data\\Vorbo.inf", "data\\vorbo.INF", "DATA/vorbo.inf", "./data\\vorbo.inf"}) {
        SCOPED_TRACE(name);
        f9FileDisk file;
        ASSERT_EQ(file.Open(name, F9_READ), 0);
        EXPECT_EQ(ReadRest(&file), "game_title = Vorbo");
    }
}

TEST_F(DiskFile, ModesCreateTruncateOrKeep)
{
    f9FileDisk file;
    EXPECT_EQ(file.Open("new.txt", F9_READ), -1);
    EXPECT_EQ(file.Open("new.txt", F9_READWRITE), -1); // only an existing file
    ASSERT_EQ(file.Open("new.txt", F9_WRITE), 0);
    EXPECT_EQ(file.Write("abcdef", 6), 6);
    // A file opened only for writing reads nothing.
    EXPECT_EQ(file.Read(nullptr, 3), 0);
    file.Close();

    ASSERT_EQ(file.Open("NEW.TXT", F9_READWRITE), 0); // an existing file is reused in any case
    EXPECT_EQ(file.Seek(2, 0), 0);
    EXPECT_EQ(file.Write("XY", 2), 2);
    file.Close();
    EXPECT_EQ(m_folder.Read("new.txt"), "abXYef");
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"new.txt"}) << "no second file by the other case";

    // F9_WRITEREAD truncates the existing file to 0 bytes and also allows reading it back.
    ASSERT_EQ(file.Open("new.txt", F9_WRITEREAD), 0);
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.Write("12", 2), 2);
    EXPECT_EQ(file.Seek(0, 0), 0);
    EXPECT_EQ(ReadRest(&file), "12");
    file.Close();
}

// A new file only: whatever already bears the name is left as it is.
TEST_F(DiskFile, NewFileModeMakesOnlyANewFile)
{
    m_folder.Write("old.txt", "kept");
    f9FileDisk file;
    for (int mode : {F9_WRITE | F9_NEW, F9_WRITEREAD | F9_NEW}) {
        SCOPED_TRACE(mode);
        // With F9_NEW, an existing name fails even in another case, and the old contents stay.
        EXPECT_EQ(file.Open("old.txt", mode), -1);
        EXPECT_EQ(file.Open("OLD.TXT", mode), -1) << "nor in another case";
    }
    EXPECT_EQ(m_folder.Read("old.txt"), "kept");

    ASSERT_EQ(file.Open("new.txt", F9_WRITEREAD | F9_NEW), 0);
    EXPECT_EQ(file.Write("made", 4), 4);
    EXPECT_EQ(file.Seek(0, 0), 0);
    EXPECT_EQ(ReadRest(&file), "made");
    file.Close();
    // Once the file exists, another F9_NEW open of the same name fails.
    EXPECT_EQ(file.Open("new.txt", F9_WRITE | F9_NEW), -1);
    EXPECT_EQ(m_folder.Read("new.txt"), "made");
    EXPECT_EQ(m_folder.Entries(), (std::vector<std::string>{"new.txt", "old.txt"}));
}

// No open that writes goes through a symbolic link: creating replaces it,
// and nothing else opens it for writing.
TEST_F(DiskFile, WritesReplaceLinksNeverWriteThrough)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links in a game folder are Linux's";
#else
    m_folder.Write("outside.txt", "outside");
    std::filesystem::create_symlink("outside.txt", m_folder.Path("link.txt"));
    f9FileDisk file;
    // F9_NEW treats the link as an existing name, and F9_READWRITE refuses it outright.
    EXPECT_EQ(file.Open("link.txt", F9_WRITE | F9_NEW), -1);
    EXPECT_EQ(file.Open("link.txt", F9_READWRITE), -1);
    ASSERT_EQ(file.Open("link.txt", F9_READ), 0) << "reads follow links";
    EXPECT_EQ(ReadRest(&file), "outside");
    // F9_WRITE replaces the link with an ordinary file, so the link's target keeps its text.
    ASSERT_EQ(file.Open("link.txt", F9_WRITE), 0);
    EXPECT_EQ(file.Write("inside", 6), 6);
    file.Close();
    EXPECT_FALSE(std::filesystem::is_symlink(m_folder.Path("link.txt")));
    EXPECT_EQ(m_folder.Read("link.txt"), "inside");
    EXPECT_EQ(m_folder.Read("outside.txt"), "outside");
#endif
}

TEST_F(DiskFile, ClosedFileAnswersFailure)
{
    f9FileDisk file;
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_EQ(file.Write(buffer, 4), 0);
    EXPECT_EQ(file.Seek(0, 0), -1);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Eof(), -1);
    // A null name fails instead of opening anything.
    EXPECT_EQ(file.Open(nullptr, F9_READ), -1);
}

TEST_F(DiskFile, ReadBlockTakesOnlyRangesInsideTheFile)
{
    m_folder.Write("ten", "0123456789");
    f9FileDisk file;
    ASSERT_EQ(file.Open("ten", F9_READ), 0);
    // ReadBlock takes the file size from the caller, here 10.
    int64_t size = file.Size();
    uint8_t* block = file.ReadBlock(6, 4, size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string((char*)block, 4), "6789");
    // Without this free, the fixture's check that no tracked blocks remain would fail.
    D9_Free(block, D9_HERE);
    // Each pair is a start and a length. 7+4 and 10+1 run past the end, and 11+0 starts past it. A
    // zero length is refused. 0xFFFFFFFF+2 lies far beyond the end, and 2 plus the largest 64-bit
    // length wraps around.
    const uint64_t bad[][2] = {{7, 4}, {11, 0}, {10, 1}, {0, 0}, {0xFFFFFFFFull, 2}, {2, 0xFFFFFFFFFFFFFFFFull}};
    for (const auto& range : bad)
        EXPECT_EQ(file.ReadBlock(range[0], range[1], size), nullptr) << range[0] << "+" << range[1];
    file.Close();
}

} // namespace
