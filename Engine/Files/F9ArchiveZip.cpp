/*
 * Reads a ZIP archive's central directory and opens its members as f9FileZip. ReadDirectory finds
 * the end-of-directory record near the file's end and reads the directory that record points to.
 * ParseDirectory adds an entry for each directory record. ReadDirectory then reads each member's
 * local header to fix the byte range that Extent reports later. All reading goes through one disk
 * file that stays open for the whole pass.
 */
#include "Engine/Files/F9ArchiveZip.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Bytes.h"
#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9FileZip.h"
#include "Engine/Files/F9ZipFormat.h"

namespace {

const f9ArchiveGuards kGuards = {"f9ArchiveZip::Open",      "f9ArchiveZip::Close",    "f9ArchiveZip::FileOpen",
                                 "f9ArchiveZip::FileClose", "f9ArchiveZip::FileFind", "f9ArchiveZip::ReadFAT"};

} // namespace

f9ArchiveZip::f9ArchiveZip() : f9ArchiveIndexed(kGuards)
{
    m_kind = F9_ARCHIVE_ZIP;
}

int f9ArchiveZip::ReadDirectory()
{
    return D9_Guard("f9ArchiveZip::ReadFAT", [&] {
        f9FileDisk disk;
        if (disk.Open(m_name, F9_READ) != 0) return -1;
        int64_t size = disk.Size();
        // The scan covers the last F9_ZIP_ENDSCAN bytes, or the whole file when it is shorter. A
        // failed Size counts as 0 bytes, and fewer bytes than one record read nothing and fail.
        uint32_t tail = size < F9_ZIP_ENDSCAN ? (uint32_t)(size < 0 ? 0 : size) : F9_ZIP_ENDSCAN;
        uint8_t* end = tail >= F9_ZIP_ENDSIZE ? disk.ReadBlock((uint64_t)size - tail, tail, size) : nullptr;
        if (!end) return -1;

        // The last record wins; only a whole record counts.
        const uint8_t* record = nullptr;
        // Starting at tail - F9_ZIP_ENDSIZE keeps every candidate record wholly inside the buffer.
        for (int64_t pos = tail - F9_ZIP_ENDSIZE; pos >= 0 && !record; pos--) {
            if (f9_get32(end + pos) == F9_ZIP_ENDSIG) record = end + pos;
        }
        // The fields are copied out before the buffer is freed, because record points into it.
        uint32_t entries = record ? f9_get16(record + F9_ZIP_END_ENTRIES) : 0;
        uint32_t dirsize = record ? f9_get32(record + F9_ZIP_END_DIRSIZE) : 0;
        uint32_t dirofs = record ? f9_get32(record + F9_ZIP_END_DIROFS) : 0;
        D9_Free(end, __FILE__, __LINE__, "f9ArchiveZip::ReadFAT");
        if (!record) return -1;
        // An archive with no entries succeeds without reading a directory.
        if (entries == 0) return 0;

        uint8_t* dir = disk.ReadBlock(dirofs, dirsize, size);
        if (!dir) return -1;
        bool parsed = ParseDirectory(dir, dirsize, entries);
        D9_Free(dir, __FILE__, __LINE__, "f9ArchiveZip::ReadFAT");
        if (!parsed) return -1;

        // Where each member's bytes lie, for the overlap check.
        uint8_t header[F9_ZIP_LOCALSIZE];
        for (int i = 0; i < m_entries.Size(); i++) {
            f9ZipFileInfo* info = m_entries.Get(i);
            f9ZipLocal local;
            // A member whose local header does not read keeps an empty extent but stays listed.
            if (!f9FileZip::ReadLocalHeader(disk, size, *info, header, local)) continue;
            // Stored members take their uncompressed length and the others their compressed
            // length. The extent runs from the local header to the end of the data.
            uint32_t length = local.method == F9_ZIP_STORED ? local.size : local.sizec;
            info->m_extent = {info->m_offset, (uint64_t)local.dataofs + length};
        }
        return 0;
    });
}

bool f9ArchiveZip::ParseDirectory(const uint8_t* dir, uint32_t size, uint32_t entries)
{
    uint32_t pos = 0;
    // The count comes from the end record. A directory holding fewer whole records returns false,
    // and the entries before the break stay added.
    for (uint32_t i = 0; i < entries; i++) {
        const uint8_t* header = dir + pos;
        // pos never passes size, because each step adds a length already checked against size -
        // pos, so this subtraction cannot wrap.
        if (size - pos < F9_ZIP_DIRSIZE || f9_get32(header) != F9_ZIP_DIRSIG) return false;
        uint32_t namelen = f9_get16(header + F9_ZIP_DIR_NAMELEN);
        uint32_t length = F9_ZIP_DIRSIZE + namelen + f9_get16(header + F9_ZIP_DIR_EXTRALEN) +
                          f9_get16(header + F9_ZIP_DIR_COMMENTLEN);
        if (size - pos < length) return false;

        char name[F9_ZIP_NAMEMAX + 1];
        // Names longer than F9_ZIP_NAMEMAX are cut, so two names that differ only past that point
        // end up the same.
        uint32_t kept = namelen < F9_ZIP_NAMEMAX ? namelen : F9_ZIP_NAMEMAX;
        for (uint32_t k = 0; k < kept; k++) {
            char c = (char)header[F9_ZIP_DIRSIZE + k];
            name[k] = c == '/' ? '\\' : f9_lower(c);
        }
        name[kept] = 0;

        f9ZipFileInfo* info = new (__FILE__, __LINE__, "f9ArchiveZip::ReadFAT") f9ZipFileInfo;
        info->m_offset = f9_get32(header + F9_ZIP_DIR_OFFSET);
        info->m_size = f9_get32(header + F9_ZIP_DIR_SIZE);
        info->m_sizec = f9_get32(header + F9_ZIP_DIR_SIZEC);
        info->m_name = name;
        AddEntry(info);
        pos += length;
    }
    return true;
}

f9File* f9ArchiveZip::NewMember(const f9ZipFileInfo* info)
{
    return new (__FILE__, __LINE__, "f9ArchiveZip::FileOpen") f9FileZip(info, m_name);
}
