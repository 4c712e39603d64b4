/*
 * Checks that the last-error code belongs to each thread: a new thread starts at zero, and its own
 * setting never reaches the caller.
 */
#include "Platform/w32.h"

#include <gtest/gtest.h>

#include <thread>

TEST(LastError, EachThreadKeepsItsOwnCode)
{
    SetLastError(1407);
    DWORD other = 99;
    std::thread([&] {
        other = GetLastError();
        SetLastError(5);
    }).join();
    EXPECT_EQ(other, 0u) << "a new thread starts with no code";
    EXPECT_EQ(GetLastError(), 1407u) << "another thread's code does not leak in";
    SetLastError(0);
    EXPECT_EQ(GetLastError(), 0u);
}
