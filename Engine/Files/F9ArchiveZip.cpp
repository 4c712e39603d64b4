#include "Engine/Files/F9ArchiveZip.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Bytes.h"
#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9FileZip.h"
#include "Engine/Files/F9ZipFormat.h"

f9ArchiveZip::~f9ArchiveZip()
{
    if (m_open) Close();
}

int f9ArchiveZip::Open(const char* path, int mode, const char* password)
{
    return D9_Guard("f9ArchiveZip::Open", [&] {
        if (m_open) Close();
        if (!path || (mode & 3) != F9_READ) return -1;
        f9Archive::Open(path, mode, password);
        m_entries.Init(1024, 128);
        m_index.Init(256, 1);
        if (ReadFAT() != 0) {
            Close();
            return -1;
        }
        return 0;
    });
}

int f9ArchiveZip::Close()
{
    return D9_Guard("f9ArchiveZip::Close", [&] {
        if (!m_open) return -1;
        m_index.Done();
        m_entries.Done();
        return f9Archive::Close();
    });
}

int f9ArchiveZip::ReadFAT()
{
    return D9_Guard("f9ArchiveZip::ReadFAT", [&] {
        f9FileDisk disk;
        if (disk.Open(m_name, F9_READ) != 0) return -1;
        int64_t size = disk.Size();
        uint32_t tail = size < F9_ZIP_ENDSCAN ? (uint32_t)(size < 0 ? 0 : size) : F9_ZIP_ENDSCAN;
        uint8_t* end = tail >= F9_ZIP_ENDSIZE ? disk.ReadBlock((uint64_t)size - tail, tail, size) : nullptr;
        if (!end) return -1;

        // The last record wins; only a whole record counts.
        const uint8_t* record = nullptr;
        for (int64_t pos = tail - F9_ZIP_ENDSIZE; pos >= 0 && !record; pos--) {
            if (f9_get32(end + pos) == F9_ZIP_ENDSIG) record = end + pos;
        }
        uint32_t entries = record ? f9_get16(record + F9_ZIP_END_ENTRIES) : 0;
        uint32_t dirsize = record ? f9_get32(record + F9_ZIP_END_DIRSIZE) : 0;
        uint32_t dirofs = record ? f9_get32(record + F9_ZIP_END_DIROFS) : 0;
        D9_Free(end, __FILE__, __LINE__, "f9ArchiveZip::ReadFAT");
        if (!record) return -1;
        if (entries == 0) return 0;

        uint8_t* dir = disk.ReadBlock(dirofs, dirsize, size);
        if (!dir) return -1;
        bool parsed = ParseDirectory(dir, dirsize, entries);
        D9_Free(dir, __FILE__, __LINE__, "f9ArchiveZip::ReadFAT");
        return parsed ? 0 : -1;
    });
}

bool f9ArchiveZip::ParseDirectory(const uint8_t* dir, uint32_t size, uint32_t entries)
{
    uint32_t pos = 0;
    for (uint32_t i = 0; i < entries; i++) {
        const uint8_t* header = dir + pos;
        if (size - pos < F9_ZIP_DIRSIZE || f9_get32(header) != F9_ZIP_DIRSIG) return false;
        uint32_t namelen = f9_get16(header + F9_ZIP_DIR_NAMELEN);
        uint32_t length = F9_ZIP_DIRSIZE + namelen + f9_get16(header + F9_ZIP_DIR_EXTRALEN) +
                          f9_get16(header + F9_ZIP_DIR_COMMENTLEN);
        if (size - pos < length) return false;

        char name[F9_ZIP_NAMEMAX + 1];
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
        int idx = m_entries.Add(info);
        D9_ASSERT_IN(idx!=-1, "f9ArchiveZip::ReadFAT");
        m_index.Add(info->m_name.Text(), idx);
        pos += length;
    }
    return true;
}

f9File* f9ArchiveZip::FileOpen(const char* name, int mode)
{
    return D9_Guard("f9ArchiveZip::FileOpen", [&]() -> f9File* {
        if (!m_open || !name || (mode & 3) != (m_mode & 3)) return nullptr;
        const f9ZipFileInfo* info = m_entries.Get(FileFind(name));
        if (!info) return nullptr;
        f9File* file = new (__FILE__, __LINE__, "f9ArchiveZip::FileOpen") f9FileZip(info, m_name);
        if (file->Open(name, m_mode) != 0) {
            D9_DeleteObj(file, __FILE__, __LINE__, "f9ArchiveZip::FileOpen");
            return nullptr;
        }
        return file;
    });
}

int f9ArchiveZip::FileClose(f9File* file)
{
    return D9_Guard("f9ArchiveZip::FileClose", [&] { return CloseMember(file); });
}

int f9ArchiveZip::FileCount()
{
    return m_entries.Size();
}

int f9ArchiveZip::FileFind(const char* name)
{
    return D9_Guard("f9ArchiveZip::FileFind", [&] { return FindInIndex(m_index, name); });
}

const char* f9ArchiveZip::FileGetName(int index)
{
    const f9ZipFileInfo* info = m_entries.Get(index);
    return info ? info->m_name.Text() : nullptr;
}

uint32_t f9ArchiveZip::FileGetSize(int index)
{
    const f9ZipFileInfo* info = m_entries.Get(index);
    return info ? info->m_size : 0;
}
