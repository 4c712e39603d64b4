/*
 * Shared reading, seeking and closing for files over a memory block. All of them work on m_data,
 * m_pos and m_size, which each subclass's Open sets.
 */
#include "Engine/Files/F9FileBlock.h"

#include <cstring>

int64_t f9FileBlock::BlockRead(void* buffer, int64_t count)
{
    if (!m_open || !buffer || count <= 0) return 0;
    // The count is cut at the bytes left: at position 90 of 100, a request for 50 copies 10.
    if (count > m_size - m_pos) count = m_size - m_pos;
    if (count <= 0) return 0;
    memcpy(buffer, m_data + m_pos, (size_t)count);
    m_pos += count;
    return count;
}

int f9FileBlock::Seek(int64_t offset, int origin)
{
    int64_t target;
    if (!m_open || !SeekTarget(offset, origin, m_pos, m_size, target)) return -1;
    // The target may equal the size, which is the end, but may not go past it.
    if (target < 0 || target > m_size) return -1;
    m_pos = target;
    return 0;
}

int64_t f9FileBlock::Tell()
{
    return m_open ? m_pos : -1;
}

int64_t f9FileBlock::Size()
{
    return m_open ? m_size : -1;
}

int f9FileBlock::Eof()
{
    if (!m_open) return -1;
    return m_pos == m_size ? 1 : 0;
}

void f9FileBlock::BlockClose()
{
    m_data = nullptr;
    m_pos = 0;
    m_size = 0;
    m_open = 0;
}
