// What the memory tracker asks of the system, for Engine/Common/D9Memory*
// only. Each system answers in a file of its own, which the build chooses:
// D9MemorySystem_posix.cpp and D9MemorySystem_win32.cpp. The two questions
// asked on every allocation and release are answered inline below, as a call
// would cost the tracker's common release its frame-free tail call.
#pragma once

#include <cstddef>

#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/single_threaded.h>
#endif

namespace d9MemSystem {

// True while the process has never had more than one thread, so that the
// tracker may leave its lock alone: a second thread can only be started by
// the one thread, never from inside the tracker. Windows has no cheap way to
// know (the loader and the system start threads of their own): there the
// answer is always false, and the tracker always locks.
inline bool OneThread();

// The size the heap keeps for a block it gave for `known` bytes: the run
// time's own block-size query where it has one (Windows), `known` elsewhere.
inline size_t BlockSize(void* block, size_t known);

// Zeroed memory for a table that is read at random, backed by huge pages
// where the system offers them, so that its lookups seldom miss the TLB;
// null when there is no memory. FreeTable takes the size that was asked for.
void* AllocTable(size_t bytes);
void FreeTable(void* table, size_t bytes);

// The heap keeps what is freed at its top for the next allocations rather
// than handing it back to the system at once, and serves blocks of up to
// 32 MB itself, so that a large block freed and made again (a script's
// string or table copy) does not come back page by page. Called once, before
// the first allocation that matters.
void KeepHeapTop();

} // namespace d9MemSystem

#ifdef _WIN32
inline bool d9MemSystem::OneThread()
{
    return false;
}
inline size_t d9MemSystem::BlockSize(void* block, size_t)
{
    return _msize(block);
}
#else
inline bool d9MemSystem::OneThread()
{
    return __libc_single_threaded != 0;
}
inline size_t d9MemSystem::BlockSize(void*, size_t known)
{
    return known;
}
#endif
