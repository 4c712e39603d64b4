#include "Engine/Files/F9ArchivePak.h"

#include <climits>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9System.h"
#include "Engine/Files/F9Bytes.h"
#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9FilePak.h"
#include "Engine/Files/F9FilePakZ.h"

f9ArchivePak::~f9ArchivePak()
{
    if (m_open) Close();
}

int f9ArchivePak::Open(const char* path, int mode, const char* password)
{
    return D9_Guard("f9ArchivePak::Open", [&] {
        if (m_open) Close();
        if (!path || (mode & 3) != F9_READ) return -1;
        f9Archive::Open(path, mode, password);
        m_entries.Init(1024, 128);
        m_index.Init(256, 1);
        if (ReadHeader() != 0 || ReadFAT() != 0) {
            Close();
            return -1;
        }
        return 0;
    });
}

int f9ArchivePak::Close()
{
    return D9_Guard("f9ArchivePak::Close", [&] {
        if (!m_open) return -1;
        m_index.Done();
        m_entries.Done();
        return f9Archive::Close();
    });
}

int f9ArchivePak::ReadHeader()
{
    return D9_Guard("f9ArchivePak::ReadHeader", [&] {
        f9FileDisk disk;
        if (disk.Open(m_name, F9_READ) != 0) return -1;
        uint8_t bytes[F9_PAK_HEADERSIZE];
        int64_t got = disk.Read(bytes, sizeof(bytes));
        disk.Close();
        if (got != F9_PAK_HEADERSIZE) return -1;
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
        if (h.m_fatfiles == 0) return 0;
        // A table that cannot hold the members it counts, or that inflates
        // beyond what deflate can produce or an int can count, is damaged.
        if (h.m_fatsizec == 0 || h.m_fatsize == 0 || h.m_fatsize > INT_MAX) return -1;
        if (h.m_fatsize / F9_DEFLATE_MAXRATIO > h.m_fatsizec) return -1;

        f9FileDisk disk;
        if (disk.Open(m_name, F9_READ) != 0) return -1;
        uint8_t* stored = disk.ReadBlock(h.m_fatofs, h.m_fatsizec, disk.Size());
        disk.Close();
        if (!stored) return -1;
        if (m_password) decrypt_data(stored, h.m_fatsizec, m_password);
        if (f9_PakSum(stored, h.m_fatsizec) != h.m_fatsum) {
            D9_Free(stored, __FILE__, __LINE__, "f9ArchivePak::ReadFAT");
            return -1;
        }

        uint8_t* fat = (uint8_t*)D9_Malloc(h.m_fatsize, __FILE__, __LINE__, "f9ArchivePak::ReadFAT");
        int fatsize = (int)h.m_fatsize;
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
        const void* end = memchr(name, 0, size - pos - F9_PAK_ENTRYSIZE);
        if (!end) return;
        f9PakFileInfo* info = new (__FILE__, __LINE__, "f9ArchivePak::ReadFAT") f9PakFileInfo;
        info->m_flags = f9_get32(fat + pos);
        info->m_offset = f9_get32(fat + pos + 4);
        info->m_sizec = f9_get32(fat + pos + 8);
        info->m_size = f9_get32(fat + pos + 12);
        info->m_name = name;
        pos += F9_PAK_ENTRYSIZE + 1 + (uint32_t)((const char*)end - name);
        int index = m_entries.Add(info);
        m_index.Add(info->m_name.Text(), index);
    }
}

f9File* f9ArchivePak::FileOpen(const char* name, int mode)
{
    return D9_Guard("f9ArchivePak::FileOpen", [&]() -> f9File* {
        if (!m_open || !name || (mode & 3) != (m_mode & 3)) return nullptr;
        const f9PakFileInfo* info = m_entries.Get(FileFind(name));
        if (!info) return nullptr;
        f9File* file;
        if (info->m_flags & F9_PAK_COMPRESSED)
            file = new (__FILE__, __LINE__, "f9ArchivePak::FileOpen") f9FilePakZ(info, m_name);
        else
            file = new (__FILE__, __LINE__, "f9ArchivePak::FileOpen") f9FilePak(info, m_name);
        if (file->Open(name, m_mode) != 0) {
            D9_DeleteObj(file, __FILE__, __LINE__, "f9ArchivePak::FileOpen");
            return nullptr;
        }
        return file;
    });
}

int f9ArchivePak::FileClose(f9File* file)
{
    return D9_Guard("f9ArchivePak::FileClose", [&] { return CloseMember(file); });
}

int f9ArchivePak::FileCount()
{
    return m_entries.Size();
}

int f9ArchivePak::FileFind(const char* name)
{
    return D9_Guard("f9ArchivePak::FileFind", [&] { return FindInIndex(m_index, name); });
}

const char* f9ArchivePak::FileGetName(int index)
{
    const f9PakFileInfo* info = m_entries.Get(index);
    return info ? info->m_name.Text() : nullptr;
}

uint32_t f9ArchivePak::FileGetSize(int index)
{
    const f9PakFileInfo* info = m_entries.Get(index);
    return info ? info->m_size : 0;
}
