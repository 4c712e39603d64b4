// A table of owned objects with free-slot reuse: an object keeps its index
// until it is deleted, and deleted slots are handed out again.
#pragma once

#include <type_traits>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"

// The untyped slot table behind cPArray: finding and filling free slots and
// reallocating the slots. It never deletes an element; cPArray does that.
class cPArrayBase {
public:
    int Size() const { return m_size; }

protected:
    cPArrayBase() = default;
    ~cPArrayBase() = default;
    cPArrayBase(const cPArrayBase&) = delete;
    cPArrayBase& operator=(const cPArrayBase&) = delete;

    void InitSlots(int size, int grow);
    // Stores element in a free slot, growing by m_grow when none is free;
    // returns its index, or -1 (m_last = -1) when the table cannot take it.
    int AddSlot(void* element);
    void* GetSlot(int index) const { return index >= 0 && index < m_size ? m_array[index] : nullptr; }
    int SetSlot(int index, void* element);
    // Reallocates to n slots. Growing nulls the new slots and points m_last at
    // the first of them; shrinking drops the tail (already emptied by the
    // caller) and resets m_last to 0.
    void ResizeSlots(int n);
    void FreeSlots(const char* function);

    int m_grow = 32;
    int m_size = 0;
    void** m_array = nullptr;
    int m_last = 0; // where the next search for a free slot starts

private:
    int FindFree() const;
};

// Owns objects of class T (or classes derived from it) made with the tracked
// new; they are deleted through T's virtual destructor. The destructor runs
// Done.
template <class T>
class cPArray : public cPArrayBase {
    static_assert(std::has_virtual_destructor_v<T>, "cPArray deletes its elements through a virtual destructor");

public:
    cPArray() = default;
    ~cPArray() { Done(); }

    // Allocates size empty slots; the table must not be initialised.
    void Init(int size, int grow) { InitSlots(size, grow); }
    // The index of the slot that took element, or -1 when the table is full
    // and cannot grow (the element stays the caller's).
    int Add(T* element) { return AddSlot(element); }
    // The element at index, or null outside 0 to Size() - 1.
    T* Get(int index) const { return static_cast<T*>(GetSlot(index)); }
    // Puts element into the slot at index, if inside the table, without
    // deleting what the slot held; the next free-slot search starts at index.
    int Set(int index, T* element) { return SetSlot(index, element); }
    // Deletes the element at index and frees its slot; outside does nothing.
    void Del(int index);
    // Resizes to n slots; shrinking deletes the elements of the dropped
    // slots. A negative n does nothing.
    void Resize(int n);
    // Deletes every element; the slots stay.
    void Empty();
    // Empty, then frees the slots.
    void Done();

private:
    void DeleteAt(int index, const char* function);
};

template <class T>
void cPArray<T>::DeleteAt(int index, const char* function)
{
    T* element = static_cast<T*>(m_array[index]);
    if (!element) return;
    D9_DeleteObj(element, __FILE__, __LINE__, function);
    m_array[index] = nullptr;
}

template <class T>
void cPArray<T>::Del(int index)
{
    if (index < 0 || index >= m_size) return;
    DeleteAt(index, "cPArray::Del");
    m_last = index;
}

template <class T>
void cPArray<T>::Resize(int n)
{
    if (n < 0) return;
    for (int i = n; i < m_size; i++) DeleteAt(i, "cPArray::Resize");
    ResizeSlots(n);
}

template <class T>
void cPArray<T>::Empty()
{
    for (int i = 0; i < m_size; i++) DeleteAt(i, "cPArray::Empty");
    m_last = 0;
}

template <class T>
void cPArray<T>::Done()
{
    if (!m_array) return;
    Empty();
    FreeSlots("cPArray::Done");
}
