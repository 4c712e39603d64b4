// The last-error code, one per thread as on Windows.
#include "w32/kernel32.h"

namespace {
thread_local DWORD g_lastError = 0;
}

DWORD GetLastError()
{
    return g_lastError;
}
void SetLastError(DWORD code)
{
    g_lastError = code;
}
