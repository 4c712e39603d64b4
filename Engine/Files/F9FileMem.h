// A registered block of memory presented as a file. Its name is '#', the
// block's address in hexadecimal, '#', the file's size in hexadecimal and '#'
// (F9_MemName writes it). The program registers a block with F9_MemRegister
// before it hands out a name for it and unregisters it before freeing it; a
// name whose address is not the start of a registered block, or whose size
// exceeds the block's room, does not open.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Engine/Files/F9FileBlock.h"

// Room for the longest name: two 16-digit numbers, three '#' and the NUL.
#define F9_MEMNAME_SIZE 36

// Writes the name of a memory file over block holding size bytes into name,
// which holds F9_MEMNAME_SIZE bytes.
void F9_MemName(char* name, const void* block, uint64_t size);

// Every mode opens; reads stop at the size, writes at the block's room and
// grow the size as they pass it.
class f9FileMem : public f9FileBlock {
public:
    f9FileMem() { m_type = F9_FILE_MEM; }
    ~f9FileMem() override = default;

    int Open(const char* name, int mode) override;
    int Close() override;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;

private:
    uint64_t m_room = 0;
};
