// The blocks of memory that the program has handed out as memory files. A
// memory-file name opens only over a block registered here, so a name made up
// elsewhere (written into a script, say) cannot reach any other memory.
#pragma once

#include <cstdint>

#include "Engine/Common/E9Array.h"

struct f9MemBlock {
    virtual ~f9MemBlock() = default;
    void* m_address;
    uint64_t m_room; // bytes the owner lets memory files read and write
};

class f9MemBlocks {
public:
    // Registers the block, or changes the room of one registered at the same
    // address. A null address or no room registers nothing.
    void Register(void* address, uint64_t room);
    // Forgets the block at address; an unknown address does nothing.
    void Unregister(const void* address);
    // True with the room of the block that starts at address.
    bool Find(const void* address, uint64_t& room) const;
    void Done() { m_blocks.Done(); }

private:
    int Index(const void* address) const;

    cPArray<f9MemBlock> m_blocks;
};
