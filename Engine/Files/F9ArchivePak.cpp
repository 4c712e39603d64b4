/*
 * Reads a PAK archive's directory and opens its members. ReadDirectory loads the fixed header into
 * m_header. ReadFAT then reads the stored table at the header's offset, unscrambles it when a
 * password is set, checks its sum, inflates it and hands it to ParseFAT, which adds one entry per
 * record. Each step opens its own disk file on the archive and closes it before returning. Extent
 * and NewMember then serve the indexed base for each entry: they give the byte range a member
 * covers, and make an f9FilePakZ or an f9FilePak for it, chosen by its compressed flag.
 */
#include "Engine/Files/F9ArchivePak.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9System.h"
#include "Engine/Files/F9Bytes.h"
#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9FilePak.h"
#include "Engine/Files/F9FilePakZ.h"

namespace {

const f9ArchiveGuards kGuards = {"f9ArchivePak::Open",      "f9ArchivePak::Close",    "f9ArchivePak::FileOpen",
                                 "f9ArchivePak::FileClose", "f9ArchivePak::FileFind", "f9ArchivePak::ReadFAT"};

} // namespace

f9ArchivePak::f9ArchivePak() : f9ArchiveIndexed(kGuards)
{
    m_kind = F9_ARCHIVE_PAK;
}

int f9ArchivePak::ReadDirectory()
{
    // The && stops at a failed header, so the table is never read from an unchecked header.
    return ReadHeader() == 0 && ReadFAT() == 0 ? 0 : -1;
}

f9ArchiveExtent f9ArchivePak::Extent(const f9PakFileInfo& info) const
{
    // A stored member reads its length from the offset, a compressed one its
    // stored length.
    uint32_t length = (info.m_flags & F9_PAK_COMPRESSED) ? info.m_sizec : info.m_size;
    return {info.m_offset, (uint64_t)info.m_offset + length};
}

f9File* f9ArchivePak::NewMember(const f9PakFileInfo* info)
{
    if (info->m_flags & F9_PAK_COMPRESSED)
        return new (__FILE__, __LINE__, "f9ArchivePak::FileOpen") f9FilePakZ(info, m_name);
    return new (__FILE__, __LINE__, "f9ArchivePak::FileOpen") f9FilePak(info, m_name);
}

int f9ArchivePak::ReadHeader()
{
    return D9_Guard("f9ArchivePak::ReadHeader", [&] {
        f9FileDisk disk;
        if (disk.Open(m_name, F9_READ) != 0) return -1;
        uint8_t bytes[F9_PAK_HEADERSIZE];
        // A short read, from a file smaller than the header, fails below, after the disk file is
        // already closed.
        int64_t got = disk.Read(bytes, sizeof(bytes));
        disk.Close();
        if (got != F9_PAK_HEADERSIZE) return -1;
        // The seven header words are little-endian and lie back to back from byte 0. Only the
        // magic is checked here; ReadFAT checks the table fields.
        m_header.m_magic = f9_get32(bytes);
        m_header.m_fatfiles = f9_get32(bytes + 4);
        m_header.m_fatofs = f9_get32(bytes + 8);
        m_header.m_fatsizec = f9_get32(bytes + 12);
        m_header.m_fatsize = f9_get32(bytes + 16);
        m_header.m_fatsum = f9_get32(bytes + 20);
        m_header.m_reserved = f9_get32(bytes + 24);
        return m_header.m_magic == F9_PAK_MAGIC ? 0 : -1;
    });
}

int f9ArchivePak::ReadFAT()
{
    return D9_Guard("f9ArchivePak::ReadFAT", [&] {
        const f9PakHeader& h = m_header;
        // An archive that counts no members succeeds with no entries and without reading any
        // table.
        if (h.m_fatfiles == 0) return 0;
        // A table that cannot hold the members it counts, or that inflates
        // beyond what deflate can produce, is damaged.
        if (h.m_fatsizec == 0 || h.m_fatsize == 0) return -1;
        // The stored length times the ratio must reach the inflated length. If the ratio were 10,
        // a table of 50 stored bytes claiming 600 inflated bytes would fail, since 600 / 10 = 60 >
        // 50.
        if (h.m_fatsize / F9_DEFLATE_MAXRATIO > h.m_fatsizec) return -1;
        if (h.m_fatsize > F9_INFLATE_WHOLEMAX) {
            D9_Log(D9_LOG_FIL, "Archive %s refused: its table inflates to %u bytes, more than %u.\n", m_name,
                   h.m_fatsize, F9_INFLATE_WHOLEMAX);
            return -1;
        }

        f9FileDisk disk;
        if (disk.Open(m_name, F9_READ) != 0) return -1;
        // Size is measured right after Open, at position 0 where it works, and ReadBlock refuses a
        // table that reaches past the end.
        uint8_t* stored = disk.ReadBlock(h.m_fatofs, h.m_fatsizec, disk.Size());
        disk.Close();
        if (!stored) return -1;
        if (m_password) decrypt_data(stored, h.m_fatsizec, m_password);
        // The sum is taken after unscrambling, so it covers the bytes that will be inflated.
        if (f9_PakSum(stored, h.m_fatsizec) != h.m_fatsum) {
            D9_Free(stored, __FILE__, __LINE__, "f9ArchivePak::ReadFAT");
            return -1;
        }

        uint8_t* fat = (uint8_t*)D9_Malloc(h.m_fatsize, __FILE__, __LINE__, "f9ArchivePak::ReadFAT");
        int fatsize = (int)h.m_fatsize;
        // The table counts as complete only when inflating succeeds and fatsize afterwards still
        // equals the header's length. A failed or short result adds no entries.
        bool complete = decompress_data(fatsize, stored, (int)h.m_fatsizec, fat) && fatsize == (int)h.m_fatsize;
        D9_Free(stored, __FILE__, __LINE__, "f9ArchivePak::ReadFAT");
        if (complete) ParseFAT(fat, h.m_fatsize);
        D9_Free(fat, __FILE__, __LINE__, "f9ArchivePak::ReadFAT");
        return complete ? 0 : -1;
    });
}

void f9ArchivePak::ParseFAT(const uint8_t* fat, uint32_t size)
{
    // An entry is the four numbers, at least one name character and the NUL.
    for (uint32_t pos = 0; size > F9_PAK_ENTRYSIZE + 1 && pos < size - (F9_PAK_ENTRYSIZE + 1);) {
        const char* name = (const char*)fat + pos + F9_PAK_ENTRYSIZE;
        // The name's NUL is sought only in the bytes left in the table. A record without one ends
        // parsing, and the entries already added are kept.
        const void* end = memchr(name, 0, size - pos - F9_PAK_ENTRYSIZE);
        if (!end) return;
        f9PakFileInfo* info = new (__FILE__, __LINE__, "f9ArchivePak::ReadFAT") f9PakFileInfo;
        info->m_flags = f9_get32(fat + pos);
        info->m_offset = f9_get32(fat + pos + 4);
        info->m_sizec = f9_get32(fat + pos + 8);
        info->m_size = f9_get32(fat + pos + 12);
        info->m_name = name;
        // The next record starts after the numbers, the name and its NUL: for the name "a.txt",
        // pos moves on by F9_PAK_ENTRYSIZE + 6.
        pos += F9_PAK_ENTRYSIZE + 1 + (uint32_t)((const char*)end - name);
        AddEntry(info);
    }
}
