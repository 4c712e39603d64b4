// The memory tracker's system answers over POSIX and glibc.
#include "Engine/Common/D9MemorySystem.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The usual huge page (x86-64, arm64 with 4 KiB pages); a table of at least
// this size is mapped on a boundary of it, so that its pages can all be huge.
constexpr size_t kHugePage = (size_t)2 << 20;

size_t PageRound(size_t bytes)
{
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    return (bytes + page - 1) / page * page;
}

} // namespace

// A table below a huge page comes from the heap: a mapping of its own would
// cost system calls and fresh pages on every rebuild of a small table.
void* d9MemSystem::AllocTable(size_t bytes)
{
    if (bytes < kHugePage) return calloc(1, bytes);
    size_t length = PageRound(bytes);
    size_t slack = kHugePage;
    void* mapped = mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    // Trim the mapping to a huge-page boundary at both ends of the slack.
    uintptr_t start = (uintptr_t)mapped, aligned = (start + kHugePage - 1) & ~(uintptr_t)(kHugePage - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (start + slack > aligned) munmap((void*)(aligned + length), start + slack - aligned);
    madvise((void*)aligned, length, MADV_HUGEPAGE);
    return (void*)aligned;
}

void d9MemSystem::FreeTable(void* table, size_t bytes)
{
    if (bytes < kHugePage)
        free(table);
    else if (table)
        munmap(table, PageRound(bytes));
}

// Fixed thresholds, at the largest that glibc would otherwise reach only by
// adjusting them to the first large blocks freed: blocks below 32 MB come
// from the heap, and up to 64 MB freed at its top stays there. By default a
// block of about 100 KB freed at the top gives its pages back, and the next
// one faults them in again.
void d9MemSystem::KeepHeapTop()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
