/*
 * Tests how the file manager picks where a name is read from and how it keeps its table of archive
 * handles, using the public F9_ functions. Each test writes disk files through the fixture's
 * folder and builds archives with f9PakWriter or ZipBytes. It then opens those archives into
 * handles and checks either the text ReadFile returns or the m_type of the file the manager
 * opened, through Type. A registered memory block wins over the disk. Open archives win over the
 * disk for reading, lowest handle first, while write modes go to the disk. The last test runs
 * without the fixture and checks that F9 calls assert and fail before F9_Init and after a null
 * file.
 */
#include <utility>
#include <vector>

#include "Engine/Files/F9FileMem.h"
#include "Engine/Files/F9PakWriter.h"
#include "Platform/w32.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/Files/FilesTest.h"

namespace {

class Manager : public FilesTest {
protected:
    // Every member is added with the last argument 1, which lets the writer compress it. An ASSERT
    // failing here returns only from this helper, so the calling test goes on running.
    void WritePak(const char* path, const std::vector<std::pair<const char*, std::string>>& members,
                  const char* password = nullptr)
    {
        f9PakWriter writer;
        ASSERT_EQ(writer.Open(path), 0);
        for (const auto& [name, data] : members) ASSERT_GE(writer.Add(name, data.data(), (uint32_t)data.size(), 1), 0);
        ASSERT_EQ(writer.Finish(password), 0);
    }
    // Opens the name in the given mode and closes it at once. Returns the kind of file the manager
    // chose, or 0 when nothing opened.
    static int Type(const char* name, int mode = F9_READ)
    {
        f9File* file = F9_FileOpen(name, mode);
        if (!file) return 0;
        int type = file->m_type;
        F9_FileClose(file);
        return type;
    }
};

TEST_F(Manager, ArchiveWinsForReadingAndDiskForWriting)
{
    WritePak("vorbo.pak", {{"data\\vorbo.inf", "from the archive"}});
    // The disk file has the same name as the member, so each check below shows which of the two
    // the manager used.
    m_folder.Write("data/vorbo.inf", "from the disk");
    ASSERT_EQ(F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_PAK, nullptr), 0);
    // The query differs from the member's name in case, yet it still reaches the archive.
    EXPECT_EQ(ReadFile("DATA\\VORBO.INF"), "from the archive");
    // A write mode skips the archive and opens the disk file, even though the archive holds the
    // name.
    EXPECT_EQ(Type("data\\vorbo.inf", F9_WRITEREAD), F9_FILE_DISK);
    EXPECT_EQ(Type("data\\vorbo.inf", F9_READWRITE), F9_FILE_DISK);
    // Reading again still comes from the archive, so the disk file opened for writing does not
    // shadow the member.
    EXPECT_EQ(ReadFile("data\\vorbo.inf"), "from the archive");
    EXPECT_EQ(m_folder.Read("data/vorbo.inf"), ""); // write-read truncated the disk file
    // A name found in neither the archive nor the disk makes ReadFile answer "<null>".
    EXPECT_EQ(ReadFile("data\\other.inf"), "<null>");
}

TEST_F(Manager, ArchiveServesTheNamesUnderItsFolder)
{
    m_folder.Write("data/keep", "");
    // The member is stored as plain "x.txt", yet it is read below as "Data\\X.txt": the archive's
    // own folder is put in front of its member names.
    WritePak("data\\extra.pak", {{"x.txt", "extra"}});
    m_folder.Write("x.txt", "top");
    ASSERT_EQ(F9_ArchiveOpen("data\\extra.pak", F9_ARCHIVE_PAK, nullptr), 0);
    // The archive file itself is still opened from the disk.
    EXPECT_EQ(Type("data\\extra.pak"), F9_FILE_DISK);
    EXPECT_EQ(ReadFile("Data\\X.txt"), "extra");
    // The top-level x.txt is not under data\\, so the archive does not shadow it.
    EXPECT_EQ(ReadFile("x.txt"), "top");
    EXPECT_EQ(ReadFile("data\\"), "<null>"); // a folder is no file
    EXPECT_EQ(ReadFile("data"), "<null>");
}

TEST_F(Manager, FirstArchiveInHandleOrderWins)
{
    WritePak("one.pak", {{"a", "one"}});
    WritePak("two.pak", {{"a", "two"}, {"b", "two"}});
    ASSERT_EQ(F9_ArchiveOpen("one.pak", F9_ARCHIVE_PAK, nullptr), 0);
    ASSERT_EQ(F9_ArchiveOpen("two.pak", F9_ARCHIVE_PAK, nullptr), 1);
    EXPECT_EQ(ReadFile("a"), "one");
    EXPECT_EQ(ReadFile("b"), "two");
    // Once handle 0 is closed, "a" falls through to two.pak.
    F9_ArchiveClose(0);
    EXPECT_EQ(ReadFile("a"), "two");
    WritePak("three.pak", {{"a", "three"}});
    EXPECT_EQ(F9_ArchiveOpen("three.pak", F9_ARCHIVE_PAK, nullptr), 0); // the freed slot is reused
    EXPECT_EQ(ReadFile("a"), "three");
}

TEST_F(Manager, OneHandlePerArchivePath)
{
    WritePak("vorbo.pak", {{"a", "x"}});
    int handle = F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_PAK, nullptr);
    ASSERT_EQ(handle, 0);
    // A path that differs only in case gets the handle that is already open.
    EXPECT_EQ(F9_ArchiveOpen("VORBO.PAK", F9_ARCHIVE_PAK, nullptr), handle);
    // A different kind flag on the same path also returns the open handle rather than reopening
    // the file as ZIP.
    EXPECT_EQ(F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_ZIP, nullptr), handle);
    F9_ArchiveClose(handle);
    EXPECT_EQ(F9_ArchiveGet(handle), nullptr);
    EXPECT_EQ(ReadFile("a"), "<null>");
    // Closing a handle again, a negative handle or one past the table are all accepted without
    // effect.
    F9_ArchiveClose(handle);
    F9_ArchiveClose(-1);
    F9_ArchiveClose(100);
}

TEST_F(Manager, ArchiveKindComesFromTheFlags)
{
    WritePak("vorbo.pak", {{"a", "x"}});
    m_folder.Write("a.zip", ZipBytes({{"z", "zip"}}));
    // With no kind flag, no archive is opened.
    EXPECT_EQ(F9_ArchiveOpen("vorbo.pak", 0, nullptr), -1);
    EXPECT_EQ(F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_ZIP | F9_ARCHIVE_PAK, nullptr), -1); // ZIP comes first
    // A write flag makes the open fail even when the PAK kind is given.
    EXPECT_EQ(F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_PAK | F9_WRITE, nullptr), -1);
    // With both kind flags, a real ZIP opens at handle 0, and its kind is recorded as ZIP.
    EXPECT_EQ(F9_ArchiveOpen("a.zip", F9_ARCHIVE_ZIP | F9_ARCHIVE_PAK, nullptr), 0);
    EXPECT_EQ(F9_ArchiveGet(0)->m_kind, F9_ARCHIVE_ZIP);
    EXPECT_EQ(ReadFile("z"), "zip");
    EXPECT_EQ(F9_ArchiveOpen(nullptr, F9_ARCHIVE_PAK, nullptr), -1);
}

TEST_F(Manager, MemoryComesBeforeResourcesAndDisk)
{
    char block[8] = "memory";
    char name[F9_MEMNAME_SIZE];
    // The name describes the first 6 bytes of block. A disk file with that exact name is written
    // next.
    F9_MemName(name, block, 6);
    m_folder.Write(name, "disk");
    F9_ResourcesOpen();
    // Until the block is registered, the name reaches only the disk file.
    EXPECT_EQ(ReadFile(name), "disk");
    F9_MemRegister(block, sizeof(block));
    EXPECT_EQ(ReadFile(name), "memory");
    // Once the block is registered, a write mode also goes to memory rather than to the disk.
    EXPECT_EQ(Type(name, F9_WRITE), F9_FILE_MEM);
}

TEST_F(Manager, SeekingToTheEndTellsTheSizeOfEveryKindOfFile)
{
    // Both the PAK and the ZIP hold a stored 10-byte member and a compressible 4000-byte member,
    // so every kind of file is covered.
    const std::string big = Compressible(4000);
    WritePak("vorbo.pak", {{"stored", "0123456789"}, {"packed", big}});
    m_folder.Write("a.zip", ZipBytes({{"zstored", "0123456789", 0}, {"zpacked", big}}));
    m_folder.Write("disk.txt", "0123456789");
    char block[10] = {};
    char mem[F9_MEMNAME_SIZE];
    F9_MemName(mem, block, 10);
    F9_MemRegister(block, sizeof(block));
    F9_ResourcesOpen();
    ASSERT_EQ(F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_PAK, nullptr), 0);
    ASSERT_EQ(F9_ArchiveOpen("a.zip", F9_ARCHIVE_ZIP, nullptr), 1);
    const struct {
        const char* name;
        int type;
        int64_t size;
    } cases[] = {
        {"disk.txt", F9_FILE_DISK, 10}, {mem, F9_FILE_MEM, 10},         {"ten.txt", F9_FILE_RES, 10},
        {"stored", F9_FILE_PAK, 10},    {"packed", F9_FILE_PAKZ, 4000}, {"zstored", F9_FILE_ZIP, 10},
        {"zpacked", F9_FILE_ZIP, 4000},
    };
    // Seeking with origin 2 and offset 0 moves to the end, so Tell gives the size. For compressed
    // members this is the inflated size, 4000, not the stored length.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f9File* file = F9_FileOpen(c.name, F9_READ);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_type, c.type);
        EXPECT_EQ(F9_FileSeek(file, 0, 2), 0);
        EXPECT_EQ(F9_FileTell(file), c.size);
        EXPECT_EQ(F9_FileClose(file), 0);
    }
}

TEST_F(Manager, NullNamesAndFilesFail)
{
    EXPECT_EQ(F9_FileOpen(nullptr, F9_READ), nullptr);
    EXPECT_EQ(F9_FileClose(nullptr), -1);
    // With no archive open, handle 0 yields null.
    EXPECT_EQ(F9_ArchiveGet(0), nullptr);
}

TEST_F(Manager, ArchivesStillOpenAtDoneAreClosed)
{
    WritePak("vorbo.pak", {{"a", "x"}}, "pw");
    ASSERT_EQ(F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_PAK, "pw"), 0);
    char block[4];
    F9_MemRegister(block, 4);
    // The fixture's end checks that F9_Done released the archive and the block.
}

// Without a manager the F9 functions assert and answer failure.
TEST(ManagerMissing, CallsAssert)
{
    LogCapture log;
    MessageBoxAnswer answer(IDNO);
    EXPECT_EQ(F9_FileOpen("a", F9_READ), nullptr);
    EXPECT_NE(log.Text().find("ASSERT: f9_files"), std::string::npos);
    // With the manager created, the next assert comes from the null file rather than from the
    // missing manager.
    F9_Init();
    log.Clear();
    char buffer[4];
    EXPECT_EQ(F9_FileRead(buffer, 4, nullptr), 0);
    EXPECT_NE(log.Text().find("ASSERT: file"), std::string::npos);
    // This test has no fixture, so it tears the manager down itself.
    F9_Done();
    // At least two answers were counted, one for each assert raised above.
    EXPECT_EQ(MessageBoxAnswer::Count() >= 2, true);
}

} // namespace
