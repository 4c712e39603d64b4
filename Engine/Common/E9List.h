// A growable list of owned pointers addressed by position.
#pragma once

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"

// Elements are objects made with the tracked new; the list deletes them as T
// (untracking them first). The destructor runs Done.
template <class T>
class cPList {
public:
    cPList() = default;
    ~cPList() { Done(); }
    cPList(const cPList&) = delete;
    cPList& operator=(const cPList&) = delete;

    // Allocates capacity empty slots; the list must not be initialised.
    void Init(int capacity, int grow);
    // Appends element and returns its index, growing by m_grow slots when
    // full; -1 (after the assertion) when the list is full and cannot grow.
    int Add(T* element);
    // The element at index, or null outside 0 to Size() - 1.
    T* Get(int index) const { return index >= 0 && index < m_size ? m_list[index] : nullptr; }
    int Size() const { return m_size; }
    int Capacity() const { return m_capacity; }
    // Deletes every element; the slots stay allocated.
    void Empty();
    // Empty, then frees the slots.
    void Done();

private:
    int m_grow = 32;
    int m_size = 0;
    int m_capacity = 0;
    T** m_list = nullptr;
};

template <class T>
void cPList<T>::Init(int capacity, int grow)
{
    D9_ASSERT_IN(m_size==0 && m_list==NULL, "cPList::Init");
    m_size = 0;
    m_grow = grow;
    m_capacity = capacity > 0 ? capacity : 0;
    if (m_capacity == 0) return;
    m_list = (T**)D9_Malloc((size_t)m_capacity * sizeof(T*), __FILE__, __LINE__, "cPList::Init");
    for (int i = 0; i < m_capacity; i++) m_list[i] = nullptr;
}

template <class T>
int cPList<T>::Add(T* element)
{
    if (m_size == m_capacity) {
        D9_ASSERT_IN(m_grow > 0, "cPList::Add");
        if (m_grow <= 0) return -1;
        int capacity = m_capacity + m_grow;
        m_list = (T**)D9_Realloc(m_list, (size_t)capacity * sizeof(T*), __FILE__, __LINE__, "cPList::Add");
        for (int i = m_capacity; i < capacity; i++) m_list[i] = nullptr;
        m_capacity = capacity;
    }
    m_list[m_size] = element;
    return m_size++;
}

template <class T>
void cPList<T>::Empty()
{
    for (int i = 0; i < m_size; i++) {
        if (!m_list[i]) continue;
        D9_DeleteObj(m_list[i], __FILE__, __LINE__, "cPList::Empty");
        m_list[i] = nullptr;
    }
    m_size = 0;
}

template <class T>
void cPList<T>::Done()
{
    if (!m_list) return;
    Empty();
    D9_Free(m_list, __FILE__, __LINE__, "cPList::Done");
    m_list = nullptr;
    m_capacity = 0;
}
