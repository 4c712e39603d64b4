// The PAK archive format. All numbers are 32-bit little-endian.
//
// A 28-byte header at offset 0, then the members' data, each stored as is or
// as one zlib stream of its own, and the file allocation table (FAT): one
// zlib stream, scrambled with the archive's password when it has one, whose
// inflated bytes are the entries packed one after another: flags, offset,
// stored length, length, then the NUL-terminated name (relative, lower case,
// '\' between folders). Entries are numbered from 0 in table order.
#pragma once

#include <cstdint>

#include "Engine/Common/E9String.h"

#define F9_PAK_MAGIC 0x024B4150 // "PAK" and 2
#define F9_PAK_HEADERSIZE 28
#define F9_PAK_ENTRYSIZE 16 // the four numbers before an entry's name
#define F9_PAK_COMPRESSED 1 // entry flag: the data is a zlib stream

struct f9PakHeader {
    uint32_t m_magic = F9_PAK_MAGIC;
    uint32_t m_fatfiles = 0;               // members; 0 for an empty archive
    uint32_t m_fatofs = F9_PAK_HEADERSIZE; // where the stored FAT starts
    uint32_t m_fatsizec = 0;               // stored FAT length
    uint32_t m_fatsize = 0;                // inflated FAT length
    uint32_t m_fatsum = 0;                 // byte sum of the unscrambled stored FAT
    uint32_t m_reserved = 0;
};

// One FAT entry as the archive keeps it.
struct f9PakFileInfo {
    uint32_t m_flags = 0;
    uint32_t m_offset = 0; // where the member's data starts
    uint32_t m_sizec = 0;  // the data's length in the archive
    uint32_t m_size = 0;   // the member's length
    cStr m_name;
};

// The sum of bytes, each taken as 0-255, wrapping in 32 bits.
uint32_t f9_PakSum(const uint8_t* data, uint64_t size);
