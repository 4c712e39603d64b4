#include <cstdlib>

#include "Platform/w32.h"

// Windows has no cheap way to know that a process has one thread (the
// loader and the system start threads of their own): the memory tracker
// always takes its lock.
BOOL IsProcessSingleThreaded()
{
    return FALSE;
}

// Windows gives large pages only to a privileged process: the table takes
// ordinary zeroed memory.
void* AllocLargeTable(size_t bytes)
{
    return calloc(1, bytes);
}

void FreeLargeTable(void* table, size_t)
{
    free(table);
}

// The Windows heap keeps freed memory for the process as it is.
void KeepFreedHeapTop() {}
