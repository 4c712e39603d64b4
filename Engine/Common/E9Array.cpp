/*
 * Keeps a table of untyped pointer slots in which a stored pointer keeps its index until its slot
 * is cleared, and cleared slots are handed out again. AddSlot asks FindFree for an empty slot,
 * searching from m_last and wrapping around. When none is left, it grows the table by m_grow
 * through ResizeSlots and searches again. Every store, clear or resize moves m_last, so the next
 * search starts near the last change.
 */
#include "Engine/Common/E9Array.h"

void cPArrayBase::InitSlots(int size, int grow)
{
    D9_ASSERT_IN(m_size==0 && m_array==NULL, "cPArray::Init");
    m_grow = grow;
    // With a size of 0 or less the table has no slots, and the first AddSlot grows it by grow.
    if (size <= 0) return;
    m_size = size;
    m_array = (void**)D9_Malloc((size_t)size * sizeof(void*), __FILE__, __LINE__, "cPArray::Init");
    for (int i = 0; i < size; i++) m_array[i] = nullptr;
    m_last = 0;
}

int cPArrayBase::FindFree() const
{
    if (m_size <= 0 || !m_array) return -1;
    if (m_size == 1) return m_array[0] ? -1 : 0;
    // m_last is -1 after a failed add; taken unsigned it still names a slot.
    unsigned start = (unsigned)m_last % (unsigned)m_size;
    // Example: with 4 slots and m_last 2, the search visits slots 2, 3, 0 and 1.
    for (unsigned k = 0; k < (unsigned)m_size; k++) {
        unsigned i = (start + k) % (unsigned)m_size;
        if (!m_array[i]) return (int)i;
    }
    return -1;
}

int cPArrayBase::AddSlot(void* element)
{
    int index = FindFree();
    if (index < 0) {
        if (m_grow > 0) {
            ResizeSlots(m_size + m_grow);
            index = FindFree();
        }
        if (index < 0) {
            m_last = -1;
            return -1;
        }
    }
    m_array[index] = element;
    m_last = index;
    return index;
}

int cPArrayBase::SetSlot(int index, void* element)
{
    if (index >= 0 && index < m_size) m_array[index] = element;
    m_last = index;
    return index;
}

void cPArrayBase::ResizeSlots(int n)
{
    if (n == m_size || n < 0) return;
    if (n == 0) {
        FreeSlots("cPArray::Resize");
        m_last = 0;
        return;
    }
    m_array = (void**)D9_Realloc(m_array, (size_t)n * sizeof(void*), __FILE__, __LINE__, "cPArray::Resize");
    if (n > m_size) {
        for (int i = m_size; i < n; i++) m_array[i] = nullptr;
        m_last = m_size;
    } else {
        m_last = 0;
    }
    m_size = n;
}

void cPArrayBase::FreeSlots(const char* function)
{
    if (!m_array) return;
    D9_Free(m_array, __FILE__, __LINE__, function);
    m_array = nullptr;
    m_size = 0;
}
