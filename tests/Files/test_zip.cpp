/*
 * Tests the ZIP reader by writing archives that ZipBytes builds from ZipMember descriptions into
 * the test folder, mounting them with F9_ArchiveOpen and reading members through the file manager
 * (ReadFile, F9_FileOpen) or the archive object from F9_ArchiveGet. Damage cases patch single
 * header fields with Put16 and Put32 at offsets counted from the ZIP layout: a 22-byte end record
 * at the tail, then 46-byte central headers and 30-byte local headers, each followed by its name.
 * Each successful mount is expected to get handle 0, so tests that open another archive close the
 * earlier one first.
 */
#include <cstdlib>
#include <vector>

#include "Engine/Files/F9ArchiveZip.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/Files/FilesTest.h"

namespace {

class ZipArchive : public FilesTest {
protected:
    // Writes the archive and opens it; the handle.
    int Mount(const std::vector<ZipMember>& members, const std::string& comment = "")
    {
        // Gives the handle F9_ArchiveOpen returns, which is -1 when the archive is refused.
        m_folder.Write("a.zip", ZipBytes(members, comment));
        return F9_ArchiveOpen("a.zip", F9_ARCHIVE_ZIP, nullptr);
    }
    // Whether the zip command runs here; the Info-ZIP test is skipped without it.
    static bool HaveZip() { return std::system("zip -v >/dev/null 2>&1") == 0; }
};

TEST_F(ZipArchive, RecordIsFoundBeforeAComment)
{
    // A 100-byte comment follows the end record, so the reader must search back for it rather than
    // assume it is the last 22 bytes.
    ASSERT_EQ(Mount({{"a.txt", "alpha"}}, std::string(100, 'c')), 0);
    EXPECT_EQ(ReadFile("a.txt"), "alpha");
}

TEST_F(ZipArchive, NamesAreFoldedToLowerCaseAndBackslashes)
{
    ASSERT_EQ(Mount({{"Gfx/Logo.PNG", "png"}}), 0);
    f9Archive* arc = F9_ArchiveGet(0);
    EXPECT_STREQ(arc->FileGetName(0), "gfx\\logo.png");
    EXPECT_EQ(ReadFile("gfx\\logo.png"), "png");
    EXPECT_EQ(ReadFile("GFX\\LOGO.png"), "png");
    // Queries are folded for case, but forward slashes in a query are not turned into backslashes,
    // so this lookup fails.
    EXPECT_EQ(arc->FileFind("gfx/logo.png"), -1);
}

TEST_F(ZipArchive, LongNamesAreCutAndTheNextEntryStillReads)
{
    std::string longName(300, 'n');
    ASSERT_EQ(Mount({{longName, "long"}, {"next.txt", "next", 0}}), 0);
    f9Archive* arc = F9_ArchiveGet(0);
    ASSERT_EQ(arc->FileCount(), 2);
    // The 300-character name is cut to 259, yet the reader still steps over the full name, so
    // next.txt's entry parses.
    EXPECT_EQ(std::string(arc->FileGetName(0)), std::string(259, 'n'));
    EXPECT_EQ(ReadFile(std::string(259, 'n').c_str()), "long");
    EXPECT_EQ(ReadFile("next.txt"), "next");
}

TEST_F(ZipArchive, StoredMemberStopsAtItsSize)
{
    ASSERT_EQ(Mount({{"ten", "0123456789", 0}, {"after", "XXXX", 0}}), 0);
    f9File* file = F9_FileOpen("ten", F9_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_type, F9_FILE_ZIP);
    char buffer[100];
    // Method 0 stores the bytes as they are; the read stops at the member's ten bytes rather than
    // running into after.
    EXPECT_EQ(file->Read(buffer, 100), 10);
    EXPECT_EQ(file->Read(buffer, 100), 0);
    // At the end Eof gives -1; after the seek to 0 below it gives 0.
    EXPECT_EQ(file->Eof(), -1);
    // Origin 2 counts back from the end: 4 from the end of 10 is position 6, leaving 6789.
    EXPECT_EQ(file->Seek(4, 2), 0);
    EXPECT_EQ(ReadRest(file), "6789");
    EXPECT_EQ(file->Seek(-30, 1), 0); // a target below 0 counts as 0
    EXPECT_EQ(file->Tell(), 0);
    EXPECT_EQ(file->Eof(), 0);
    EXPECT_EQ(file->Write("x", 1), 0);
    EXPECT_EQ(F9_FileClose(file), 0);
}

TEST_F(ZipArchive, DeflatedMemberSeeksBothWays)
{
    const std::string data = Compressible(300000);
    ASSERT_EQ(Mount({{"big.txt", data}}), 0);
    f9File* file = F9_FileOpen("big.txt", F9_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 300000);
    std::string first(1000, 0);
    EXPECT_EQ(file->Read(first.data(), 1000), 1000);
    EXPECT_EQ(first, data.substr(0, 1000));
    EXPECT_EQ(file->Seek(0, 0), 0);
    EXPECT_EQ(ReadRest(file, 333), data);
    // From the end of the first full read: 250001 from the start, read 10 to 250011, back 100000
    // to 150011, read to 150021, 10 from the end is 299990, read to 300000, 77 from the start,
    // read to 87, forward 200000 to 200087, then 0; backward seeks force the deflate stream to
    // start again.
    const int64_t targets[][2] = {{250001, 0}, {-100000, 1}, {10, 2}, {77, 0}, {200000, 1}, {0, 0}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t[0]);
        ASSERT_EQ(file->Seek(t[0], (int)t[1]), 0);
        int64_t pos = file->Tell();
        std::string piece(10, 0);
        int64_t got = file->Read(piece.data(), 10);
        // Only the bytes actually read are compared, so a short read near the end is still
        // checked.
        EXPECT_EQ(piece.substr(0, (size_t)got), data.substr((size_t)pos, 10));
    }
    EXPECT_EQ(F9_FileClose(file), 0);
}

TEST_F(ZipArchive, UnsupportedMethodIsFoundButDoesNotOpen)
{
    ASSERT_EQ(Mount({{"b.bz2", "BZh9", 12}}), 0);
    EXPECT_EQ(F9_ArchiveGet(0)->FileFind("b.bz2"), 0);
    m_folder.Write("b.bz2", "disk");
    // The member is found but cannot be opened, and the manager does not fall back to the disk
    // file of the same name.
    EXPECT_EQ(F9_FileOpen("b.bz2", F9_READ), nullptr);
}

TEST_F(ZipArchive, DirectoryGivesTheListedSizeAndTheLocalHeaderTheReadSize)
{
    ZipMember member{"a.txt", "0123456789", 0};
    member.centralSize = 999;
    ASSERT_EQ(Mount({member}), 0);
    // The archive's listing uses the central directory's size, while the open file uses the local
    // header's.
    EXPECT_EQ(F9_ArchiveGet(0)->FileGetSize(0), 999u);
    f9File* file = F9_FileOpen("a.txt", F9_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(F9_FileSize(file), 10);
    F9_FileClose(file);
}

TEST_F(ZipArchive, StreamedMembersTakeTheirSizesFromTheDirectory)
{
    ZipMember deflated{"deflated.txt", Compressible(5000)}, stored{"stored.txt", "stored bytes", 0};
    // Both members are written with data descriptors; reading must take their sizes from the
    // central directory.
    deflated.descriptor = stored.descriptor = true;
    ASSERT_EQ(Mount({deflated, stored, {"after.txt", "after"}}), 0);
    EXPECT_EQ(ReadFile("deflated.txt"), deflated.data);
    EXPECT_EQ(ReadFile("stored.txt"), "stored bytes");
    EXPECT_EQ(ReadFile("after.txt"), "after");
    f9File* file = F9_FileOpen("deflated.txt", F9_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(F9_FileSize(file), 5000);
    F9_FileClose(file);
}

TEST_F(ZipArchive, EmptyArchiveOpens)
{
    ASSERT_EQ(Mount({}), 0);
    EXPECT_EQ(F9_ArchiveGet(0)->FileCount(), 0);
}

struct ZipDamage {
    const char* what;
    // With fromEnd the offset is added to the end record's start.
    size_t offset; // from the end record when fromEnd, else from the start
    bool fromEnd;
    int width; // 2 or 4 bytes to set; 0 cuts the file to offset
    uint32_t value;
};

TEST_F(ZipArchive, DamagedDirectoryFailsTheOpen)
{
    const std::string good = ZipBytes({{"a.txt", "alpha"}, {"b.txt", "beta", 0}});
    // With no comment the end record is the last 22 bytes; its field at 16 gives the central
    // directory's start.
    const size_t endAt = good.size() - 22, dirAt = Get32(good, endAt + 16);
    const ZipDamage damages[] = {
        {"no end record", 0, true, 0, 0},
        {"end record cut short", 21, true, 0, 0},
        {"more entries than the directory holds", 10, true, 2, 3},
        {"directory past the end", 16, true, 4, (uint32_t)good.size()},
        {"directory offset wrapping", 16, true, 4, 0xFFFFFFF0},
        {"directory longer than the file", 12, true, 4, (uint32_t)good.size() * 2},
        {"directory shorter than its entries", 12, true, 4, 46 + 5 + 10},
        {"bad directory signature", dirAt, false, 4, 0x02014B51},
        {"name running past the directory", dirAt + 28, false, 2, 0xFFFF},
        {"comment running past the directory", dirAt + 32, false, 2, 0x100},
    };
    for (const ZipDamage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = good;
        size_t at = d.fromEnd ? endAt + d.offset : d.offset;
        if (d.width == 0)
            bytes.resize(at);
        else if (d.width == 2)
            Put16(bytes, at, d.value);
        else
            Put32(bytes, at, d.value);
        m_folder.Write("bad.zip", bytes);
        EXPECT_EQ(F9_ArchiveOpen("bad.zip", F9_ARCHIVE_ZIP, nullptr), -1);
    }
    // Two bytes are too few to hold an end record.
    m_folder.Write("tiny.zip", "PK");
    EXPECT_EQ(F9_ArchiveOpen("tiny.zip", F9_ARCHIVE_ZIP, nullptr), -1);
    EXPECT_EQ(F9_ArchiveOpen("missing.zip", F9_ARCHIVE_ZIP, nullptr), -1);
}

struct ZipMemberDamage {
    const char* what;
    // a.txt is the first member, so its local header starts at byte 0.
    size_t offset; // in the member's local header
    int width;
    uint32_t value;
};

TEST_F(ZipArchive, DamagedMembersDoNotOpen)
{
    const std::string data = Compressible(2000);
    const ZipMemberDamage damages[] = {
        {"bad local signature", 0, 4, 0x04034B51},
        {"compressed size past the end", 18, 4, 0x100000},
        {"length deflate cannot make", 22, 4, 0x7FFFFFFF},
        {"name length past the end", 26, 2, 0xFFFF},
        {"method 12", 8, 2, 12},
    };
    for (const ZipMemberDamage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = ZipBytes({{"a.txt", data}, {"b.txt", "beta", 0}});
        if (d.width == 2)
            Put16(bytes, d.offset, d.value);
        else
            Put32(bytes, d.offset, d.value);
        m_folder.Write("bad.zip", bytes);
        int handle = F9_ArchiveOpen("bad.zip", F9_ARCHIVE_ZIP, nullptr);
        // These faults are only found when the member opens, so the archive itself still mounts
        // and b.txt still reads.
        ASSERT_GE(handle, 0);
        EXPECT_EQ(F9_FileOpen("a.txt", F9_READ), nullptr);
        EXPECT_EQ(ReadFile("b.txt"), "beta");
        F9_ArchiveClose(handle);
    }

    ZipMember far{"far.txt", "x", 0}, stored{"stored.txt", "0123456789", 0};
    std::string bytes = ZipBytes({stored, far});
    // far.txt's central header is the last one, 46 bytes plus its seven-character name before the
    // end record; its field at 42 is the local header offset, moved past the end of the file.
    Put32(bytes, bytes.size() - 22 - (46 + 7) + 42, 0x10000); // far's local header offset
    m_folder.Write("far.zip", bytes);
    ASSERT_EQ(F9_ArchiveOpen("far.zip", F9_ARCHIVE_ZIP, nullptr), 0);
    EXPECT_EQ(F9_FileOpen("far.txt", F9_READ), nullptr);
    EXPECT_EQ(ReadFile("stored.txt"), "0123456789");
}

TEST_F(ZipArchive, ReadsWhatInfoZipWrites)
{
    if (!HaveZip()) GTEST_SKIP() << "needs Info-ZIP zip";
    const std::string big = Compressible(100000);
    m_folder.Write("in/Data/Vorbo.inf", "game_title = Vorbo\n");
    m_folder.Write("in/data/gfx/big.txt", big);
    m_folder.Write("in/empty", "");
    // The second archive is written to standard output through a pipe, so zip cannot seek back and
    // streams the member; Data/Vorbo.inf must still be found under its folded name.
    ASSERT_EQ(std::system("cd in && zip -qr -X ../made.zip . && zip -q -fz- - Data/Vorbo.inf | cat > ../streamed.zip"),
              0);
    ASSERT_EQ(F9_ArchiveOpen("made.zip", F9_ARCHIVE_ZIP, nullptr), 0);
    EXPECT_EQ(ReadFile("data\\vorbo.inf"), "game_title = Vorbo\n");
    EXPECT_EQ(ReadFile("data\\gfx\\big.txt"), big);
    EXPECT_EQ(ReadFile("empty"), "");
    F9_ArchiveClose(0);
    ASSERT_EQ(F9_ArchiveOpen("streamed.zip", F9_ARCHIVE_ZIP, nullptr), 0);
    EXPECT_EQ(ReadFile("data\\vorbo.inf"), "game_title = Vorbo\n");
}

// Reads the member whole in pieces: the bytes, and -1 after them when a read
// reported damage.
std::string ReadOutcome(f9File* file)
{
    std::string text, piece(1000, 0);
    int64_t got;
    while ((got = file->Read(piece.data(), 1000)) > 0) text.append(piece.data(), (size_t)got);
    // The four-character marker <-1> is what the checks below strip off.
    return got < 0 ? text + "<-1>" : text;
}

struct DeflateCase {
    const char* what;
    int64_t localSize; // the length the local header gives; -1 for the true one
    int64_t cutData;   // compressed bytes the local header counts less, or 0
    int damageAt;      // compressed byte to spoil, or -1
};

TEST_F(ZipArchive, DeflatedMemberMustInflateToItsLength)
{
    const std::string data = Compressible(3000);
    const DeflateCase cases[] = {
        {"sound", -1, 0, -1},
        {"stream longer than its length", 10, 0, -1},
        {"stream shorter than its length", 3005, 0, -1},
        {"stream cut short", -1, 20, -1},
        {"stream that is not deflate", -1, 0, 0},
    };
    for (const DeflateCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the untouched member must read back whole.
        const bool sound = c.localSize < 0 && c.cutData == 0 && c.damageAt < 0;
        ZipMember member{"m.txt", data};
        member.localSize = c.localSize;
        std::string bytes = ZipBytes({member, {"after.txt", "after", 0}});
        // The compressed-size field of m.txt's local header, reduced by 20 so the stream seems cut
        // short.
        if (c.cutData) Put32(bytes, 18, Get32(bytes, 18) - (uint32_t)c.cutData);
        // The same first deflate byte as in DamagedMembersFailTheExtractAndLeaveNothing, offset by
        // damageAt.
        if (c.damageAt >= 0) bytes[30 + 5 + c.damageAt] = (char)0xFF; // block type 3 does not exist
        m_folder.Write("d.zip", bytes);
        ASSERT_EQ(F9_ArchiveOpen("d.zip", F9_ARCHIVE_ZIP, nullptr), 0);
        f9File* file = F9_FileOpen("m.txt", F9_READ);
        ASSERT_NE(file, nullptr);
        // Twice: starting again meets the same end.
        for (int pass = 0; pass < 2; pass++) {
            std::string outcome = ReadOutcome(file);
            if (sound) {
                EXPECT_EQ(outcome, data);
            } else {
                // What came before the damage is the member's start; then -1.
                ASSERT_GE(outcome.size(), 4u);
                EXPECT_EQ(outcome.substr(outcome.size() - 4), "<-1>");
                // The bytes before the damage are fewer than the member's size.
                EXPECT_LT(outcome.size() - 4, (size_t)file->Size());
                EXPECT_EQ(outcome.substr(0, outcome.size() - 4), data.substr(0, outcome.size() - 4));
                // Once damage is reported, later reads keep returning -1 until a seek.
                EXPECT_EQ(file->Read(&bytes[0], 1), -1);
            }
            // A seek back to the start must still succeed after damage, giving the second pass.
            EXPECT_EQ(file->Seek(0, 0), 0);
        }
        F9_FileClose(file);
        // A damaged member does not stop the next member from reading.
        EXPECT_EQ(ReadFile("after.txt"), "after");
        F9_ArchiveClose(0);
    }
}

TEST_F(ZipArchive, MembersSharingDataAreRefused)
{
    const std::string good = ZipBytes({{"a.txt", Compressible(2000)}, {"b.txt", "beta", 0}, {"empty", "", 0}});
    const size_t dirAt = Get32(good, good.size() - 22 + 16);
    // Each central header is 46 bytes plus a five-character name, so b.txt's follows a.txt's and
    // empty's follows b.txt's.
    const size_t bAt = dirAt + 46 + 5, emptyAt = bAt + 46 + 5; // central headers of b.txt and empty
    const struct {
        const char* what;
        size_t field;
        uint32_t value;
        const char* refused;
    } cases[] = {
        {"two entries on one local header", bAt + 42, 0, "a.txt and b.txt"},
        {"an empty member on another's header", emptyAt + 42, Get32(good, bAt + 42), "b.txt and empty"},
        {"stored data reaching into the next member", 22, Get32(good, 18) + 10, "a.txt and b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        Put32(bytes, c.field, c.value);
        // a.txt's uncompressed size is set to its compressed size plus 10 and its method to
        // stored, so its data runs 10 bytes into b.txt.
        if (c.field == 22) Put16(bytes, 8, 0); // a.txt stored, its compressed bytes taken as they are
        m_folder.Write("o.zip", bytes);
        EXPECT_EQ(F9_ArchiveOpen("o.zip", F9_ARCHIVE_ZIP, nullptr), -1);
        // The log names both members, in directory order.
        ExpectLogged(std::string("Archive o.zip refused: members ") + c.refused + " share data.\n");
    }
    m_folder.Write("good.zip", good);
    EXPECT_EQ(F9_ArchiveOpen("good.zip", F9_ARCHIVE_ZIP, nullptr), 0);
    EXPECT_EQ(ReadFile("b.txt"), "beta");
}

} // namespace
