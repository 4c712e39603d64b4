#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "w32/kernel32.h"

void OutputDebugStringA(LPCSTR text)
{
    static const bool enabled = getenv("SETUP_DEBUG_OUTPUT") != nullptr;
    if (enabled && text) fputs(text, stderr);
}

BOOL IsDebuggerPresent()
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return FALSE;
    char line[256];
    BOOL traced = FALSE;
    while (fgets(line, sizeof(line), f))
        if (strncmp(line, "TracerPid:", 10) == 0) {
            traced = atoi(line + 10) != 0;
            break;
        }
    fclose(f);
    return traced;
}

// Without a debugger a breakpoint trap would kill the process; the callers
// expect to carry on afterwards, so it only stops in a debugger.
void DebugBreak()
{
    if (IsDebuggerPresent()) raise(SIGTRAP);
}
