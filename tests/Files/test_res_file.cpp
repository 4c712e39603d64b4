// The test binary embeds tests/Files/res/ as its "FILES" resources.
#include "Engine/Files/F9FileRes.h"
#include "tests/Files/FilesTest.h"

namespace {

using ResFile = FilesTest;

TEST_F(ResFile, FoundByNameInAnyCase)
{
    // A fresh f9FileRes each time; lookup ignores case.
    for (const char* name : {"ten.txt", "TEN.TXT", "Ten.Txt"}) {
        f9FileRes file;
        ASSERT_EQ(file.Open(name, F9_READ), 0) << name;
        EXPECT_EQ(file.Size(), 10);
        EXPECT_EQ(ReadRest(&file), "0123456789");
    }
}

TEST_F(ResFile, MissingEmptyFolderOrWriteNamesDoNotOpen)
{
    f9FileRes file;
    EXPECT_EQ(file.Open("nothing.txt", F9_READ), -1);
    // An empty resource does not open, and neither does a name with a folder part, though ten.txt
    // lives under res/.
    EXPECT_EQ(file.Open("empty.dat", F9_READ), -1);
    EXPECT_EQ(file.Open("res\\ten.txt", F9_READ), -1);
    EXPECT_EQ(file.Open(nullptr, F9_READ), -1);
    // Only F9_READ opens; every write mode and the unknown mode 4 fail.
    for (int mode : {F9_WRITE, F9_READWRITE, F9_WRITEREAD, 4}) EXPECT_EQ(file.Open("ten.txt", mode), -1) << mode;
}

TEST_F(ResFile, ReadsAreCutAtTheEndAndWritesDoNothing)
{
    f9FileRes file;
    ASSERT_EQ(file.Open("ten.txt", F9_READ), 0);
    EXPECT_EQ(file.Seek(4, 0), 0);
    char buffer[100];
    // A read of 100 at position 4 of a 10-byte resource gives only the 6 bytes left.
    EXPECT_EQ(file.Read(buffer, 100), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_EQ(file.Eof(), 1);
    EXPECT_EQ(file.Write("x", 1), 0);
    // Seeking past the size fails, while origin 2 counts back from the end: 10 from the end of 10
    // bytes is position 0.
    EXPECT_EQ(file.Seek(11, 0), -1);
    EXPECT_EQ(file.Seek(10, 2), 0);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.Close(), 0);
    // After Close, reads give nothing.
    EXPECT_EQ(file.Read(buffer, 1), 0);
}

TEST_F(ResFile, ManagerPrefersResourcesForReadingOnlyWhileEnabled)
{
    m_folder.Write("setup.gs", "from the disk");
    EXPECT_EQ(ReadFile("setup.gs"), "from the disk");
    F9_ResourcesOpen();
    // While resources are enabled, a read opens the embedded setup.gs script instead of the disk
    // file.
    EXPECT_EQ(ReadFile("setup.gs").substr(0, 12), "func main(p)");

    f9File* file = F9_FileOpen("setup.gs", F9_WRITE);
    ASSERT_NE(file, nullptr);
    // Writing still goes to the disk even while resources are enabled.
    EXPECT_EQ(file->m_type, F9_FILE_DISK);
    F9_FileWrite("new", 3, file);
    F9_FileClose(file);
    EXPECT_EQ(m_folder.Read("setup.gs"), "new");

    F9_ResourcesClose();
    // Once resources are closed, reads come from the disk again and see the new contents.
    EXPECT_EQ(ReadFile("setup.gs"), "new");
}

} // namespace
