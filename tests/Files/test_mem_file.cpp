/*
 * Tests memory files, whose names have the form "#address#size#" in lower-case hex and which open
 * only over a block recorded by F9_MemRegister. The fixture's m_block holds ten digits in 16
 * bytes, and Name builds the name of a given size over it or over another address. The tests cover
 * how names are formatted and parsed, writes bounded by the registered room, seeks from each
 * origin, and the manager passing to the disk a name that describes no block.
 */
#include <cstring>

#include "Engine/Files/F9FileMem.h"
#include "tests/Files/FilesTest.h"

namespace {

class MemFile : public FilesTest {
protected:
    // The name of a memory file over m_block with size bytes.
    std::string Name(uint64_t size, const void* block = nullptr)
    {
        char name[F9_MEMNAME_SIZE];
        // When no block is given, the name points at m_block.
        F9_MemName(name, block ? block : m_block, size);
        return name;
    }
    // Holds 16 bytes: the ten digits followed by zeros. Any size up to 16 lies inside it.
    char m_block[16] = "0123456789";
};

TEST_F(MemFile, NameHasAddressAndSizeInHex)
{
    char name[F9_MEMNAME_SIZE];
    // 0x1A becomes "1a": lower case, with no leading zeros and no "0x".
    F9_MemName(name, (const void*)0x7FFF12345678, 0x1A);
    EXPECT_STREQ(name, "#7fff12345678#1a#");
    // Both fields at their maximum give 16 hex digits each, so the name is 35 characters long.
    // F9_MEMNAME_SIZE must therefore hold at least 36 bytes with the terminator.
    F9_MemName(name, (const void*)UINTPTR_MAX, UINT64_MAX);
    EXPECT_STREQ(name, "#ffffffffffffffff#ffffffffffffffff#");
}

TEST_F(MemFile, OpensOnlyOverARegisteredBlock)
{
    std::string name = Name(10);
    EXPECT_EQ(F9_FileOpen(name.c_str(), F9_READ), nullptr);
    F9_MemRegister(m_block, sizeof(m_block));
    EXPECT_EQ(ReadFile(name.c_str()), "0123456789");
    F9_MemUnregister(m_block);
    EXPECT_EQ(F9_FileOpen(name.c_str(), F9_READ), nullptr);
}

TEST_F(MemFile, RefusesNamesThatDescribeNoRegisteredBlock)
{
    F9_MemRegister(m_block, sizeof(m_block));
    std::string good = Name(4);
    // Takes the address digits between the first two '#'. Each bad name below can then change one
    // part and keep the rest valid.
    std::string address = good.substr(1, good.find('#', 1) - 1);
    ASSERT_EQ(good, "#" + address + "#4#");
    f9FileMem file;
    // The same name opens directly through f9FileMem as well as through the manager.
    ASSERT_EQ(file.Open(good.c_str(), F9_READ), 0);
    file.Close();
    // Each name differs from good in one way only. The 17-digit one pads with zeros, so its value
    // still equals the block's address, which shows that the width alone is refused.
    const std::string names[] = {
        Name(17),                                                      // more than the block's room
        Name(4, m_block + 1),                                          // inside the block, not its start
        Name(4, (void*)1),                                             // somewhere else
        "#0#4#",                                                       // address 0
        "#" + address + "#4",                                          // no closing '#'
        good + "x",                                                    // something after it
        "#" + address + "##",                                          // no size
        "#" + std::string(17 - address.size(), '0') + address + "#4#", // 17 digits
        "# " + address + "#4#",                                        // not only hex digits
        "#-" + address + "#4#",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(file.Open(name.c_str(), F9_READ), -1);
    }
}

TEST_F(MemFile, WritesGrowTheSizeWithinTheRoom)
{
    // The room is only 6 of m_block's 16 bytes. Name(0) starts the file empty, so each write grows
    // its size.
    F9_MemRegister(m_block, 6);
    std::string name = Name(0);
    f9File* file = F9_FileOpen(name.c_str(), F9_WRITE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_type, F9_FILE_MEM);
    EXPECT_EQ(F9_FileWrite("abc", 3, file), 3);
    EXPECT_EQ(F9_FileWrite("def", 3, file), 3);
    EXPECT_EQ(F9_FileSize(file), 6);
    EXPECT_EQ(F9_FileTell(file), 6);
    EXPECT_EQ(F9_FileWrite("ghi", 3, file), 0); // the room is full
    EXPECT_EQ(F9_FileSeek(file, 4, 0), 0);
    // From position 4, only 2 of the 3 bytes fit in the 6-byte room.
    EXPECT_EQ(F9_FileWrite("XYZ", 3, file), 2);
    EXPECT_EQ(F9_FileClose(file), 0);
    // Bytes 6 and 7 keep their digits "67": writes never went past the room.
    EXPECT_EQ(std::string(m_block, 8), std::string("abcdXY67", 8));
}

TEST_F(MemFile, EndOriginCountsBackwards)
{
    F9_MemRegister(m_block, sizeof(m_block));
    f9FileMem file;
    ASSERT_EQ(file.Open(Name(10).c_str(), F9_READ), 0);
    // With origin 2 the offset counts back from the size, so -4 would give 10+4=14, past the end.
    // It fails and the position stays at 0.
    EXPECT_EQ(file.Seek(-4, 2), -1); // size + 4 lies past the end
    EXPECT_EQ(file.Tell(), 0);
    // Counting back 4 from the size gives 10-4=6.
    EXPECT_EQ(file.Seek(4, 2), 0);
    EXPECT_EQ(file.Tell(), 6);
    EXPECT_EQ(file.Eof(), 0);
    EXPECT_EQ(ReadRest(&file), "6789");
    EXPECT_EQ(file.Eof(), 1);
    // After reading to 10, counting back 7 gives 3. A further -4 would make the position negative,
    // so it is refused.
    EXPECT_EQ(file.Seek(-7, 1), 0);
    EXPECT_EQ(file.Seek(-4, 1), -1);
    // An unknown origin fails and leaves the position at 3.
    EXPECT_EQ(file.Seek(0, 3), -1);
    EXPECT_EQ(file.Tell(), 3);
    // A null buffer or a negative count reads nothing.
    EXPECT_EQ(file.Read(nullptr, 2), 0);
    EXPECT_EQ(file.Read(m_block, -2), 0);
    EXPECT_EQ(file.Close(), 0);
    // After closing, Tell and Eof answer -1, and a second Close fails.
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Eof(), -1);
    EXPECT_EQ(file.Close(), -1);
}

TEST_F(MemFile, ABadNameFallsThroughToTheDisk)
{
    // "#0#4#" is refused as a memory name because its address is 0, so the manager opens the disk
    // file of that literal name.
    m_folder.Write("#0#4#", "disk");
    EXPECT_EQ(ReadFile("#0#4#"), "disk");
}

} // namespace
