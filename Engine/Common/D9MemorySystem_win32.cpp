// The memory tracker's system answers on Windows.
#include "Engine/Common/D9MemorySystem.h"

#include <cstdlib>

// Windows gives large pages only to a privileged process: the table takes
// ordinary zeroed memory.
void* d9MemSystem::AllocTable(size_t bytes)
{
    return calloc(1, bytes);
}

void d9MemSystem::FreeTable(void* table, size_t)
{
    free(table);
}

// The Windows heap keeps freed memory for the process as it is.
void d9MemSystem::KeepHeapTop() {}
