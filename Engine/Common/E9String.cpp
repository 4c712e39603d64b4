/*
 * Holds engine text in blocks taken from and returned to the tracked allocator. cStr keeps m_size
 * equal to the text's length, with a NUL at m_data[m_size]. Realloc keeps that NUL in place.
 * operator= calls Realloc to size the block before copying, or after moving when the source lies
 * inside its own text.
 */
#include "Engine/Common/E9String.h"

#include <cstddef>
#include <cstring>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"

char* sstrdup(const char* text)
{
    if (!text) return nullptr;
    size_t size = strlen(text) + 1;
    char* copy = (char*)D9_Malloc(size, __FILE__, __LINE__, "unknown");
    memcpy(copy, text, size);
    return copy;
}

cStr::cStr() : m_data(nullptr), m_size(0)
{
    Alloc();
}

cStr::~cStr()
{
    if (m_data) Release();
}

void cStr::Alloc()
{
    D9_ASSERT_IN(m_data == NULL, "cStr::Alloc");
    m_size = 0;
    m_data = (char*)D9_Malloc(1, __FILE__, __LINE__, "cStr::Alloc");
    m_data[0] = 0;
}

void cStr::Release()
{
    D9_ASSERT_IN(m_data != NULL, "cStr::Release");
    D9_Free(m_data, __FILE__, __LINE__, "cStr::Release");
    m_size = 0;
    m_data = nullptr;
}

void cStr::Realloc(int n)
{
    if (n == m_size || n < 0) return;
    // n + 1 bytes leave room for the NUL written next.
    m_data = (char*)D9_Realloc(m_data, (size_t)n + 1, __FILE__, __LINE__, "cStr::Realloc");
    m_data[n] = 0;
    m_size = n;
}

cStr& cStr::operator=(const char* sz)
{
    D9_ASSERT_IN(sz != NULL, "unknown");
    if (!sz || sz == m_data) return *this;
    int n = (int)strlen(sz);
    // Example: with "hello" held and sz at its third byte, n is 3, memmove brings "llo" and its
    // NUL to the front, and Realloc(3) then trims the block.
    if (m_data && sz > m_data && sz <= m_data + m_size) {
        // A tail of our own text: move it to the front before the block is
        // shrunk (and perhaps moved) under it.
        memmove(m_data, sz, (size_t)n + 1);
        Realloc(n);
        return *this;
    }
    Realloc(n);
    memcpy(m_data, sz, (size_t)n + 1);
    return *this;
}

char* cStr::Text()
{
    D9_ASSERT_IN(m_data != NULL, "unknown");
    return m_data;
}

const char* cStr::Text() const
{
    D9_ASSERT_IN(m_data != NULL, "unknown");
    return m_data;
}

int cStr::Length() const
{
    if (!m_data) return 0;
    D9_ASSERT_IN(m_size == (int)strlen(m_data), "unknown");
    return m_size;
}
