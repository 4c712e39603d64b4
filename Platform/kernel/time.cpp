/*
 * Win32 GetTickCount and Sleep built on the monotonic clock and nanosleep.
 */
#include <cerrno>
#include <ctime>

#include "w32/kernel32.h"

DWORD GetTickCount()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Truncating to 32 bits wraps the count after about 49.7 days of uptime.
    return (DWORD)((unsigned long long)ts.tv_sec * 1000u + (unsigned long long)ts.tv_nsec / 1000000u);
}

void Sleep(DWORD ms)
{
    timespec ts{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    // nanosleep writes the time left back into ts, so a sleep cut short by a signal resumes the
    // remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}
