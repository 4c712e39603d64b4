// The base of the archive classes. An archive checks its signature, reads its
// directory into entries and opens its members as f9File objects. Member
// names are matched in lower case with '\' separating folders. Members point
// into their archive: close them before the archive.
#pragma once

#include <cstdint>

#include "Engine/Files/F9File.h"

// Archive kinds, passed to F9_ArchiveOpen beside the open mode (low 8 bits).
#define F9_ARCHIVE_ZIP 0x100
#define F9_ARCHIVE_PAK 0x200

// The most a member or table that is inflated whole into memory may hold.
// A larger one is refused rather than allocated: archives that need bigger
// members store them as is, and stored members are read from the archive as
// they are used.
#define F9_INFLATE_WHOLEMAX (256u << 20)

// Deflate never makes more than 1032 bytes out of one byte of input (a
// 258-byte match coded in two bits), so a member or table that claims more is
// damaged, and refusing it keeps a forged size from becoming an allocation.
#define F9_DEFLATE_MAXRATIO 1032

class f9Archive {
public:
    f9Archive() = default;
    virtual ~f9Archive();
    f9Archive(const f9Archive&) = delete;
    f9Archive& operator=(const f9Archive&) = delete;

    // Closes first if open; -1 for a null path. Keeps copies of path and
    // password.
    virtual int Open(const char* path, int mode, const char* password);
    virtual int Close(); // -1 when not open
    // A new member file made with the tracked new, or null.
    virtual f9File* FileOpen(const char* name, int mode);
    // The same for the member at index, whatever its name: a name that a
    // lookup cannot find (capitals, a later twin) still opens this way.
    virtual f9File* FileOpenIndex(int index, int mode);
    // Closes and deletes a member file: 0, or -1 (the file stays) on failure.
    virtual int FileClose(f9File* file);
    virtual int FileCount();
    virtual int FileFind(const char* name);     // member index, or -1
    virtual const char* FileGetName(int index); // null outside the members
    virtual uint32_t FileGetSize(int index);    // 0 outside the members

    int m_kind = 0;
    int m_mode = 0;
    int m_open = 0;
    char* m_name = nullptr;     // the path as given to Open
    char* m_password = nullptr; // null when opened without one
};

// Lower-cases A-Z only, as member names are folded.
inline char f9_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
