/*
 * Memory files named by address and size. Open parses the name and checks that its address starts
 * a block in f9_files' registry and that the size fits the block's room. It then points the shared
 * block fields at that block. Reads use the block base; writes fill up to the room.
 */
#include "Engine/Files/F9FileMem.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Files/F9Files.h"

namespace {

// Reads hexadecimal digits up to the next '#' and steps over it; false when
// there are none, more than 16, or something else stands in the way.
bool ParseHex(const char*& p, uint64_t& value)
{
    value = 0;
    int digits = 0;
    for (; *p != '#'; p++, digits++) {
        char c = *p;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // The check comes after the digit is validated and before it is shifted in, so a 17th
        // digit fails before any bits are lost. For example, "1f#" gives 31.
        if (digits == 16) return false;
        value = value << 4 | (uint64_t)digit;
    }
    p++;
    return digits > 0;
}

} // namespace

void F9_MemName(char* name, const void* block, uint64_t size)
{
    // snprintf stops at F9_MEMNAME_SIZE, which has room for two 16-digit numbers.
    snprintf(name, F9_MEMNAME_SIZE, "#%" PRIxPTR "#%" PRIx64 "#", (uintptr_t)block, size);
}

int f9FileMem::Open(const char* name, int mode)
{
    return D9_Guard("f9FileMem::Open", [&] {
        if (m_open) Close();
        if (!name || name[0] != '#' || !f9_files) return -1;
        const char* p = name + 1;
        uint64_t address, size, room;
        // The size must end the name: anything after its closing '#' fails.
        if (!ParseHex(p, address) || !ParseHex(p, size) || *p) return -1;
        // An address wider than a pointer must not match a block by its low bits.
        if (address == 0 || (uint64_t)(uintptr_t)address != address) return -1;
        // Find gives the block's room. A size of 0 passes, and any size up to the room opens.
        if (!f9_files->m_memblocks.Find((const void*)(uintptr_t)address, room) || size > room) return -1;
        m_data = (uint8_t*)(uintptr_t)address;
        m_room = room;
        m_mode = mode;
        m_pos = 0;
        m_size = (int64_t)size;
        m_open = 1;
        return 0;
    });
}

int f9FileMem::Close()
{
    if (!m_open) return -1;
    BlockClose();
    m_room = 0;
    return 0;
}

int64_t f9FileMem::Read(void* buffer, int64_t count)
{
    return D9_Guard("f9FileMem::Read", [&] { return BlockRead(buffer, count); });
}

int64_t f9FileMem::Write(const void* buffer, int64_t count)
{
    return D9_Guard("f9FileMem::Write", [&]() -> int64_t {
        if (!m_open || !buffer || count <= 0) return 0;
        // Writes are cut at the room, not at the size, and extend the size as they pass it. With
        // room 64, size 10 and position 10, a write of 100 copies 54 bytes and sets the size to
        // 64.
        if ((uint64_t)count > m_room - (uint64_t)m_pos) count = (int64_t)(m_room - (uint64_t)m_pos);
        memcpy(m_data + m_pos, buffer, (size_t)count);
        m_pos += count;
        if (m_pos > m_size) m_size = m_pos;
        return count;
    });
}
