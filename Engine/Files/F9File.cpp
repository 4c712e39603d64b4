/*
 * Default answers of the file base: each operation fails or moves no bytes until a class overrides
 * it.
 */
#include "Engine/Files/F9File.h"

int f9File::Open(const char*, int)
{
    return -1;
}

int f9File::Close()
{
    return -1;
}

int64_t f9File::Read(void*, int64_t)
{
    return 0;
}

int64_t f9File::Write(const void*, int64_t)
{
    return 0;
}

int f9File::Seek(int64_t, int)
{
    return -1;
}

int64_t f9File::Tell()
{
    return -1;
}

int64_t f9File::Size()
{
    return -1;
}

int f9File::Eof()
{
    return m_pos >= m_size ? -1 : 0;
}

bool f9File::SeekTarget(int64_t offset, int origin, int64_t pos, int64_t size, int64_t& target)
{
    switch (origin) {
    case 0: target = offset; return true;
    case 1: return !__builtin_add_overflow(pos, offset, &target);
    // Origin 2 counts back from the size: with size 100, offset 10 aims at 90. Overflow in either
    // sum fails.
    case 2: return !__builtin_sub_overflow(size, offset, &target);
    default: return false;
    }
}
