#include "Platform/w32.h"

// Windows has no cheap way to know that a process has one thread (the
// loader and the system start threads of their own): the memory tracker
// always takes its lock.
BOOL IsProcessSingleThreaded()
{
    return FALSE;
}
