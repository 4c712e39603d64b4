/*
 * Keeps the registered memory blocks in a pointer array, keyed by start address. Every operation
 * finds a block by a linear scan in Index. Register updates an existing entry instead of adding
 * another, so each address appears at most once.
 */
#include "Engine/Files/F9MemBlocks.h"

#include "Engine/Common/D9Memory.h"

int f9MemBlocks::Index(const void* address) const
{
    for (int i = 0; i < m_blocks.Size(); i++) {
        const f9MemBlock* block = m_blocks.Get(i);
        if (block && block->m_address == address) return i;
    }
    return -1;
}

void f9MemBlocks::Register(void* address, uint64_t room)
{
    // A null address or zero room is ignored without any report.
    if (!address || room == 0) return;
    int index = Index(address);
    if (index >= 0) {
        m_blocks.Get(index)->m_room = room;
        return;
    }
    f9MemBlock* block = new (__FILE__, __LINE__, "f9MemBlocks::Register") f9MemBlock;
    block->m_address = address;
    block->m_room = room;
    // If the array cannot take the block, the block is deleted so nothing is held outside the
    // array.
    if (m_blocks.Add(block) < 0) D9_DeleteObj(block, __FILE__, __LINE__, "f9MemBlocks::Register");
}

void f9MemBlocks::Unregister(const void* address)
{
    int index = Index(address);
    if (index >= 0) m_blocks.Del(index);
}

bool f9MemBlocks::Find(const void* address, uint64_t& room) const
{
    int index = Index(address);
    if (index < 0) return false;
    room = m_blocks.Get(index)->m_room;
    return true;
}
