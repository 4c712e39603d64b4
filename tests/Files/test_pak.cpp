/*
 * Tests the PAK archive format. f9PakWriter writes members and a table that may be compressed and
 * scrambled by a password, and f9ArchivePak reads them back. The 28-byte header holds the table's
 * offset at byte 8, its stored and inflated sizes at 12 and 16, and its checksum at 20; member
 * data starts right after the header. Other tests build bytes by hand with PakBytes and PakEntry,
 * producing tables and members the writer never makes. These check that damage fails either the
 * whole archive or one member alone, that refusals are logged, and that nothing inflates past
 * F9_INFLATE_WHOLEMAX. The fixture's Member opens a name through the archive itself, so the
 * manager's lookup order plays no part in it.
 */
#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Engine/Files/F9ArchivePak.h"
#include "Engine/Files/F9PakWriter.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/Files/FilesTest.h"

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

class PakArchive : public FilesTest {
protected:
    // Writes an archive through the writer, compressing what shrinks.
    void WritePak(const char* path, const Members& members, const char* password = nullptr)
    {
        f9PakWriter writer;
        ASSERT_EQ(writer.Open(path), 0);
        for (const auto& [name, data] : members)
            ASSERT_GE(writer.Add(name.c_str(), data.data(), (uint32_t)data.size(), 1), 0);
        ASSERT_EQ(writer.Finish(password), 0);
    }
    // The member read whole through the archive; "<null>" when it does not open.
    static std::string Member(f9Archive* arc, const char* name, int* type = nullptr)
    {
        // Opens through the archive object, not through F9_FileOpen, so no disk file or other
        // archive can answer for the name.
        f9File* file = arc->FileOpen(name, F9_READ);
        if (!file) return "<null>";
        if (type) *type = file->m_type;
        std::string text = ReadRest(file);
        EXPECT_EQ(arc->FileClose(file), 0);
        return text;
    }
};

TEST_F(PakArchive, WriterAndReaderAgreeOnStoredAndCompressedMembers)
{
    std::string big = Compressible(5000);
    // "abc" and the empty member do not shrink and are stored. The 5000 compressible bytes are
    // deflated.
    WritePak("vorbo.pak", {{"data\\vorbo.inf", "abc"}, {"data\\big.txt", big}, {"empty", ""}});
    f9ArchivePak arc;
    ASSERT_EQ(arc.Open("vorbo.pak", F9_READ, nullptr), 0);
    ASSERT_EQ(arc.FileCount(), 3);
    EXPECT_STREQ(arc.FileGetName(1), "data\\big.txt");
    // The size given is the inflated one, not the stored length.
    EXPECT_EQ(arc.FileGetSize(1), 5000u);
    // Index 3 is one past the last entry, and -1 is below the first. These yield null and 0.
    EXPECT_EQ(arc.FileGetName(3), nullptr);
    EXPECT_EQ(arc.FileGetSize(-1), 0u);
    int type = 0;
    EXPECT_EQ(Member(&arc, "data\\vorbo.inf", &type), "abc");
    EXPECT_EQ(type, F9_FILE_PAK);
    EXPECT_EQ(Member(&arc, "data\\big.txt", &type), big);
    // Compressed members open as F9_FILE_PAKZ, and stored ones as F9_FILE_PAK.
    EXPECT_EQ(type, F9_FILE_PAKZ);
    // An empty member opens and reads as "", not as "<null>".
    EXPECT_EQ(Member(&arc, "empty"), "");
    EXPECT_EQ(Member(&arc, "missing"), "<null>");
    EXPECT_EQ(arc.m_header.m_fatfiles, 3u);
    EXPECT_EQ(arc.Close(), 0);
    // Closing an archive that is already closed fails.
    EXPECT_EQ(arc.Close(), -1);
}

TEST_F(PakArchive, NamesAreLookedUpInLowerCase)
{
    WritePak("vorbo.pak", {{"data\\vorbo.inf", "lower"}, {"Gfx\\Logo.png", "capitals"}, {"data\\vorbo.inf", "later"}});
    f9ArchivePak arc;
    ASSERT_EQ(arc.Open("vorbo.pak", F9_READ, nullptr), 0);
    // The query is lowered and compared exactly with the stored names. The match is the later of
    // the two equal names, entry 2 rather than entry 0.
    EXPECT_EQ(arc.FileFind("Data\\Vorbo.INF"), 2); // the later of two equal names
    EXPECT_EQ(Member(&arc, "DATA\\VORBO.INF"), "later");
    EXPECT_EQ(arc.FileFind("Gfx\\Logo.png"), -1); // a name stored with capitals is never found
    EXPECT_EQ(arc.FileFind("gfx\\logo.png"), -1);
    // A forward slash is not turned into a backslash, so it does not match.
    EXPECT_EQ(arc.FileFind("data/vorbo.inf"), -1);
    EXPECT_EQ(arc.FileFind(nullptr), -1);
}

TEST_F(PakArchive, OnlyReadModeOpens)
{
    WritePak("vorbo.pak", {{"a", "x"}});
    f9ArchivePak arc;
    // Write mode refuses to open the archive. Below, write modes also refuse single members.
    EXPECT_EQ(arc.Open("vorbo.pak", F9_WRITE, nullptr), -1);
    EXPECT_EQ(arc.Open(nullptr, F9_READ, nullptr), -1);
    ASSERT_EQ(arc.Open("vorbo.pak", F9_READ, nullptr), 0);
    EXPECT_EQ(arc.FileOpen("a", F9_WRITE), nullptr);
    EXPECT_EQ(arc.FileOpen("a", F9_READWRITE), nullptr);
    EXPECT_EQ(arc.FileOpen(nullptr, F9_READ), nullptr);
    EXPECT_EQ(arc.FileClose(nullptr), -1);
}

TEST_F(PakArchive, EmptyArchiveOpensWithNoMembers)
{
    // An archive with no members still opens, and its table holds nothing to find.
    WritePak("vorbo.pak", {});
    f9ArchivePak arc;
    ASSERT_EQ(arc.Open("vorbo.pak", F9_READ, nullptr), 0);
    EXPECT_EQ(arc.FileCount(), 0);
    EXPECT_EQ(arc.FileFind("a"), -1);
}

TEST_F(PakArchive, PasswordUnscramblesTheTable)
{
    WritePak("secret.pak", {{"a.txt", "hidden"}}, "Tumble");
    f9ArchivePak arc;
    // The table cannot be read without the password, or with one that differs only in case.
    EXPECT_EQ(arc.Open("secret.pak", F9_READ, nullptr), -1);
    EXPECT_EQ(arc.Open("secret.pak", F9_READ, "tumble"), -1);
    ASSERT_EQ(arc.Open("secret.pak", F9_READ, "Tumble"), 0);
    EXPECT_EQ(Member(&arc, "a.txt"), "hidden");
    arc.Close();
    WritePak("plain.pak", {{"a.txt", "open"}}, "");
    ASSERT_EQ(arc.Open("plain.pak", F9_READ, ""), 0);
    EXPECT_EQ(Member(&arc, "a.txt"), "open");
}

TEST_F(PakArchive, CompressedMemberClampsSeeks)
{
    std::string z = Deflate("0123456789", false);
    // PakEntry takes flags, offset, stored size, inflated size and name. The deflated bytes sit at
    // 28, and the table has one entry.
    m_folder.Write("z.pak", PakBytes(z, PakEntry(F9_PAK_COMPRESSED, 28, (uint32_t)z.size(), 10, "ten"), 1));
    f9ArchivePak arc;
    ASSERT_EQ(arc.Open("z.pak", F9_READ, nullptr), 0);
    f9File* file = arc.FileOpen("ten", F9_READ);
    ASSERT_NE(file, nullptr);
    char buffer[100];
    EXPECT_EQ(file->Read(buffer, 100), 10);
    EXPECT_EQ(file->Eof(), 1);
    // Counting back 5 from the end gives position 5, so the read returns the last 5 digits.
    EXPECT_EQ(file->Seek(5, 2), 0);
    EXPECT_EQ(file->Read(buffer, 100), 5);
    EXPECT_EQ(std::string(buffer, 5), "56789");
    // Unlike a memory file, a compressed member clamps out-of-range seeks instead of failing:
    // below 0 goes to 0, and past the end goes to the size, 10.
    EXPECT_EQ(file->Seek(-3, 0), 0);
    EXPECT_EQ(file->Tell(), 0);
    EXPECT_EQ(file->Seek(20, 1), 0);
    EXPECT_EQ(file->Tell(), 10);
    EXPECT_EQ(file->Seek(0, 7), -1);
    EXPECT_EQ(file->Size(), 10);
    EXPECT_EQ(arc.FileClose(file), 0);
}

TEST_F(PakArchive, StoredMemberClampsSeeks)
{
    // Four extra bytes follow the member in the archive. The entry covers only the first 10.
    m_folder.Write("s.pak", PakBytes("0123456789tail", PakEntry(0, 28, 10, 10, "ten"), 1));
    f9ArchivePak arc;
    ASSERT_EQ(arc.Open("s.pak", F9_READ, nullptr), 0);
    f9File* file = arc.FileOpen("ten", F9_READ);
    ASSERT_NE(file, nullptr);
    // Position 20 clamps to the member's size, 10.
    EXPECT_EQ(file->Seek(20, 0), 0);
    EXPECT_EQ(file->Tell(), 10);
    EXPECT_EQ(file->Eof(), 1);
    EXPECT_EQ(file->Seek(4, 2), 0);
    char buffer[100];
    EXPECT_EQ(file->Read(buffer, 100), 4); // never into the bytes after the member
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // Counting back 30 from 10 clamps to 0 and clears the end-of-file state.
    EXPECT_EQ(file->Seek(-30, 1), 0);
    EXPECT_EQ(file->Tell(), 0);
    EXPECT_EQ(file->Eof(), 0);
    EXPECT_EQ(file->Size(), 10);
    EXPECT_EQ(arc.FileClose(file), 0);
}

struct Damage {
    const char* what;
    // When cut is set, the file is truncated to offset and value is unused. Otherwise value is
    // written as a 32-bit field at offset.
    size_t offset; // header field to set, or the length to cut the file to
    uint32_t value;
    bool cut;
};

TEST_F(PakArchive, DamagedHeaderOrTableFailsTheOpen)
{
    // The compressible member and the short one give a table whose sizes and sum the damages below
    // can alter.
    WritePak("good.pak", {{"data\\vorbo.inf", Compressible(3000)}, {"b", "b"}});
    const std::string good = m_folder.Read("good.pak");
    const uint32_t size = (uint32_t)good.size();
    // Reads the table's stored size, inflated size and checksum from the good header, so each
    // damage can derive its value from them.
    const uint32_t fatsizec = Get32(good, 12), fatsize = Get32(good, 16), fatsum = Get32(good, 20);
    const Damage damages[] = {
        {"bad magic", 0, 0x034B4150, false},
        {"short header", 27, 0, true},
        {"table cut short", size - 1, 0, true},
        {"table sum off by one", 20, fatsum + 1, false},
        {"table offset past the end", 8, size + 1, false},
        {"table offset wrapping", 8, 0xFFFFFFF0, false},
        {"table longer than the archive", 12, size * 2, false},
        {"table larger than deflate can make", 16, fatsizec * F9_DEFLATE_MAXRATIO + F9_DEFLATE_MAXRATIO, false},
        {"table beyond an int", 16, 0x80000000, false},
        {"table inflating to less than it says", 16, fatsize + 1, false},
        {"table inflating to more than it says", 16, fatsize - 1, false},
        {"members but no stored table", 12, 0, false},
        {"members but no inflated table", 16, 0, false},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = good;
        // Each damage starts again from the good bytes, so exactly one thing is wrong at a time.
        if (d.cut)
            bytes.resize(d.offset);
        else
            Put32(bytes, d.offset, d.value);
        m_folder.Write("bad.pak", bytes);
        EXPECT_EQ(F9_ArchiveOpen("bad.pak", F9_ARCHIVE_PAK, nullptr), -1);
        // A failed open leaves handle 0 unused.
        EXPECT_EQ(F9_ArchiveGet(0), nullptr);
    }
    EXPECT_EQ(F9_ArchiveOpen("missing.pak", F9_ARCHIVE_PAK, nullptr), -1);
    // The good archive then opens at 0, so no failed open kept a slot.
    EXPECT_EQ(F9_ArchiveOpen("good.pak", F9_ARCHIVE_PAK, nullptr), 0);
}

TEST_F(PakArchive, TableParseStopsAtAnUnterminatedName)
{
    // Each entry is 16 bytes of fields followed by a name and its terminator. The third entry
    // reuses entry "a"'s fields, but its name has no terminator.
    std::string fat = PakEntry(0, 28, 1, 1, "a") + PakEntry(0, 29, 1, 1, "b");
    fat += fat.substr(0, 16) + "unterminated";
    // The table claims 3 entries. Member "a" is the 'A' at 28, and "b" is the 'B' at 29.
    m_folder.Write("t.pak", PakBytes("AB", fat, 3));
    f9ArchivePak arc;
    ASSERT_EQ(arc.Open("t.pak", F9_READ, nullptr), 0);
    // Parsing stops at the unterminated entry but keeps the two before it.
    EXPECT_EQ(arc.FileCount(), 2);
    EXPECT_EQ(Member(&arc, "b"), "B");
    arc.Close();

    // An entry needs at least one name character: a 17-byte table holds none.
    m_folder.Write("short.pak", PakBytes("", PakEntry(0, 28, 0, 0, ""), 1));
    ASSERT_EQ(arc.Open("short.pak", F9_READ, nullptr), 0);
    EXPECT_EQ(arc.FileCount(), 0);
}

struct MemberCase {
    const char* what;
    uint32_t flags, offset, sizec, size;
    // Only the second table entry carries these fields. The first is always the good member "ok".
    const char* expected; // "<null>" when the member must not open
};

TEST_F(PakArchive, DamagedMembersFailAloneAndAreNotLookedForElsewhere)
{
    const std::string z = Deflate("0123456789", false);
    const uint32_t zc = (uint32_t)z.size();
    const std::string data = "ok0123456789" + z; // "ok" at 28, stored at 30, compressed at 40
    const uint32_t far = 0x10000;                // well past the end of the archive
    const MemberCase cases[] = {
        {"stored", 0, 30, 10, 10, "0123456789"},
        {"stored past the end", 0, 32, far, far, "<null>"},
        {"stored offset past the end", 0, far, 1, 1, "<null>"},
        {"stored offset wrapping", 0, 0xFFFFFFFF, 1, 2, "<null>"},
        {"compressed", 1, 40, zc, 10, "0123456789"},
        {"compressed data past the end", 1, 40, far, 10, "<null>"},
        {"compressed claiming more than deflate makes", 1, 40, zc, zc * F9_DEFLATE_MAXRATIO + F9_DEFLATE_MAXRATIO,
         "<null>"},
        {"compressed beyond an int", 1, 40, zc, 0xFFFFFFFF, "<null>"},
        {"compressed inflating to less", 1, 40, zc, 11, "<null>"},
        {"compressed inflating to more", 1, 40, zc, 9, "<null>"},
        {"compressed data that is not zlib", 1, 30, 10, 10, "<null>"},
        {"compressed with a length and no data", 1, 40, 0, 10, "<null>"},
        {"compressed with no length", 1, 40, zc, 0, ""},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fat = PakEntry(0, 28, 2, 2, "ok") + PakEntry(c.flags, c.offset, c.sizec, c.size, c.what);
        m_folder.Write("m.pak", PakBytes(data, fat, 2));
        ASSERT_EQ(F9_ArchiveOpen("m.pak", F9_ARCHIVE_PAK, nullptr), 0);
        // A disk file carries the member's name. A refused member then reads "<null>" rather than
        // "disk", which shows the manager does not look for it anywhere else.
        m_folder.Write(c.what, "disk");
        EXPECT_EQ(ReadFile(c.what), c.expected);
        // The other member still reads, so the damage fails only its own member.
        EXPECT_EQ(ReadFile("ok"), "ok");
        // Closes the archive so the next case opens again at handle 0.
        F9_ArchiveClose(0);
    }
}

struct OverlapCase {
    const char* what;
    std::string fat;
    // The text is "x and y", in the form the refusal log line uses.
    const char* refused; // the two members the log names, or null when the archive opens
};

TEST_F(PakArchive, MembersSharingDataAreRefused)
{
    const std::string z = Deflate("0123456789", false);
    const uint32_t zc = (uint32_t)z.size();
    // The stored digits span 28 to 38, and the deflated digits follow from 38.
    const std::string data = "0123456789" + z; // stored at 28, compressed at 38
    const OverlapCase cases[] = {
        {"the same bytes twice", PakEntry(0, 28, 10, 10, "a") + PakEntry(0, 28, 10, 10, "b"), "a and b"},
        {"one starting inside the other", PakEntry(0, 28, 10, 10, "a") + PakEntry(0, 33, 5, 5, "b"), "a and b"},
        {"a later entry reaching back", PakEntry(0, 33, 5, 5, "a") + PakEntry(0, 28, 6, 6, "b"), "a and b"},
        {"compressed data inside stored", PakEntry(0, 28, 10 + zc, 10 + zc, "a") + PakEntry(1, 38, zc, 10, "b"),
         "a and b"},
        {"one inside a long one, past a short one",
         PakEntry(0, 28, 20, 20, "long") + PakEntry(0, 29, 2, 2, "short") + PakEntry(0, 40, 2, 2, "far"),
         "long and short"},
        {"side by side", PakEntry(0, 28, 5, 5, "a") + PakEntry(0, 33, 5, 5, "b") + PakEntry(1, 38, zc, 10, "c"),
         nullptr},
        {"empty members anywhere",
         PakEntry(0, 28, 10, 10, "a") + PakEntry(0, 30, 0, 0, "e") + PakEntry(0, 30, 0, 0, "f") +
             PakEntry(1, 28, 0, 0, "g"),
         nullptr},
        {"the same name twice on bytes of its own", PakEntry(0, 28, 5, 5, "a") + PakEntry(0, 33, 5, 5, "a"), nullptr},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("o.pak", PakBytes(data, c.fat, 2));
        int handle = F9_ArchiveOpen("o.pak", F9_ARCHIVE_PAK, nullptr);
        EXPECT_EQ(handle, c.refused ? -1 : 0);
        if (c.refused) ExpectLogged(std::string("Archive o.pak refused: members ") + c.refused + " share data.\n");
        // On a refusal the handle is -1, which Close accepts without effect.
        F9_ArchiveClose(handle);
    }
    // What the writer makes opens: empty members share the next one's offset.
    WritePak("w.pak", {{"empty", ""}, {"a", Compressible(3000)}, {"also empty", ""}, {"b", "bytes"}});
    EXPECT_EQ(F9_ArchiveOpen("w.pak", F9_ARCHIVE_PAK, nullptr), 0);
    EXPECT_EQ(ReadFile("b"), "bytes");
}

TEST_F(PakArchive, MembersOpenByIndexWhateverTheirName)
{
    std::string fat =
        PakEntry(0, 28, 5, 5, "Data\\Upper.TXT") + PakEntry(0, 33, 5, 5, "twin") + PakEntry(0, 38, 5, 5, "twin");
    m_folder.Write("i.pak", PakBytes("UPPERfirstlater", fat, 3));
    f9ArchivePak arc;
    ASSERT_EQ(arc.Open("i.pak", F9_READ, nullptr), 0);
    // A name stored with capitals cannot be found by name, yet it opens by its index below.
    EXPECT_EQ(Member(&arc, "Data\\Upper.TXT"), "<null>");
    const char* expected[] = {"UPPER", "first", "later"};
    for (int i = 0; i < 3; i++) {
        f9File* file = arc.FileOpenIndex(i, F9_READ);
        ASSERT_NE(file, nullptr) << i;
        EXPECT_EQ(ReadRest(file), expected[i]);
        EXPECT_EQ(arc.FileClose(file), 0);
    }
    // Indexes outside 0 to 2 and write mode yield null.
    EXPECT_EQ(arc.FileOpenIndex(3, F9_READ), nullptr);
    EXPECT_EQ(arc.FileOpenIndex(-1, F9_READ), nullptr);
    EXPECT_EQ(arc.FileOpenIndex(0, F9_WRITE), nullptr);
    // Looked up by name, the duplicate gives the later entry, index 2.
    EXPECT_EQ(Member(&arc, "twin"), "later");
}

// A zlib stream of size bytes of 'a', made piece by piece.
std::string DeflateRun(uint64_t size)
{
    z_stream stream = {};
    deflateInit(&stream, 1);
    std::string input(1 << 20, 'a'), out, piece(1 << 16, 0);
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        uInt now = (uInt)std::min<uint64_t>(size, input.size());
        size -= now;
        flush = size == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = (Bytef*)input.data();
        stream.avail_in = now;
        do {
            stream.next_out = (Bytef*)piece.data();
            stream.avail_out = (uInt)piece.size();
            deflate(&stream, flush);
            out.append(piece.data(), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

TEST_F(PakArchive, InflatingMoreThanTheCapIsRefused)
{
    const uint32_t over = F9_INFLATE_WHOLEMAX + 1;
    const std::string z = DeflateRun(over);
    const uint32_t zc = (uint32_t)z.size();

    // A member that really inflates to one byte more than the cap.
    m_folder.Write("m.pak", PakBytes(z + "ok", PakEntry(1, 28, zc, over, "big") + PakEntry(0, 28 + zc, 2, 2, "ok"), 2));
    ASSERT_EQ(F9_ArchiveOpen("m.pak", F9_ARCHIVE_PAK, nullptr), 0);
    EXPECT_EQ(F9_FileOpen("big", F9_READ), nullptr);
    ExpectLogged("Member big of m.pak refused: it inflates to " + std::to_string(over) + " bytes, more than " +
                 std::to_string(F9_INFLATE_WHOLEMAX) + ".\n");
    // Only the member over the cap is refused. The archive stays open, and its other member reads.
    EXPECT_EQ(ReadFile("ok"), "ok");
    F9_ArchiveClose(0);

    // A table that does.
    std::string header = Le32(F9_PAK_MAGIC) + Le32(1) + Le32(28) + Le32(zc) + Le32(over) +
                         Le32(f9_PakSum((const uint8_t*)z.data(), z.size())) + Le32(0);
    m_folder.Write("t.pak", header + z);
    EXPECT_EQ(F9_ArchiveOpen("t.pak", F9_ARCHIVE_PAK, nullptr), -1);
    ExpectLogged("Archive t.pak refused: its table inflates to " + std::to_string(over) + " bytes, more than " +
                 std::to_string(F9_INFLATE_WHOLEMAX) + ".\n");
}

TEST_F(PakArchive, WriterStoresWhatDoesNotShrink)
{
    f9PakWriter writer;
    ASSERT_EQ(writer.Open("w.pak"), 0);
    std::string noise = Noise(300);
    std::string text = Compressible(300);
    EXPECT_EQ(writer.Add("noise", noise.data(), 300, 1), 0);
    // Add returns the new entry's index.
    EXPECT_EQ(writer.Add("text", text.data(), 300, 1), 1);
    // With compression turned off, even compressible text is stored.
    EXPECT_EQ(writer.Add("kept", text.data(), 300, 0), 2);
    EXPECT_EQ(writer.Entry(0)->m_flags, 0u);
    EXPECT_EQ(writer.Entry(0)->m_sizec, 300u);
    EXPECT_EQ(writer.Entry(1)->m_flags, (uint32_t)F9_PAK_COMPRESSED);
    EXPECT_LT(writer.Entry(1)->m_sizec, 300u);
    EXPECT_EQ(writer.Entry(2)->m_flags, 0u);
    // The noise is stored at 28 and takes 300 bytes, so the next member starts at 328.
    EXPECT_EQ(writer.Entry(1)->m_offset, 28u + 300u);
    EXPECT_EQ(writer.Entry(3), nullptr);
    EXPECT_EQ(writer.Add(nullptr, "", 0, 1), -1);
    EXPECT_EQ(writer.Finish(nullptr), 0);
    // A second Finish fails, and so does any Add after Finish.
    EXPECT_EQ(writer.Finish(nullptr), -1);
    EXPECT_EQ(writer.Add("late", "x", 1, 1), -1);
}

TEST_F(PakArchive, WriterStoresMembersLargerThanTheCapAsIs)
{
    const uint32_t over = F9_INFLATE_WHOLEMAX + 1;
    std::string big(over, 'a');
    f9PakWriter writer;
    ASSERT_EQ(writer.Open("big.pak"), 0);
    // The writer stores a member over the cap as it is. A stored member is never inflated, so the
    // reader opens it despite its size.
    ASSERT_EQ(writer.Add("big", big.data(), over, 1), 0);
    EXPECT_EQ(writer.Entry(0)->m_flags, 0u);
    ASSERT_EQ(writer.Finish(nullptr), 0);
    ASSERT_EQ(F9_ArchiveOpen("big.pak", F9_ARCHIVE_PAK, nullptr), 0);
    f9File* file = F9_FileOpen("big", F9_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(F9_FileSize(file), (int64_t)over);
    F9_FileClose(file);
}

} // namespace
