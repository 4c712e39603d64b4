// The memory tracker: every block the engine allocates for itself is
// registered with its size, family (buffer or object) and the source file,
// line and function that asked for it. Releases that match no allocation are
// complained about on channel 1; the report lists every live block.
//
// Sizes are the sizes asked for, so the report's content preview never reads
// past what the caller owns. A release of an address that is not registered (a
// second free, a foreign pointer) is logged and otherwise ignored: the block is
// never handed to the heap twice and the counters are not lowered for bytes
// the tracker cannot know. Finding a block costs O(1) whatever the number of
// live blocks.
//
// A buffer (D9_Malloc, D9_Realloc) begins 16 bytes into the heap's block,
// after the tracker's record of it: it is resized and released through the
// tracker only, never by the heap's own realloc and free. Objects are the
// heap's blocks as they are, as the ordinary delete frees them.
#pragma once

#include <cstddef>
#include <cstdint>

// Sizes, totals and call counts are 64-bit: blocks of 2 GiB and more, and
// more than that alive, are counted like any other.
struct d9MemCounters {
    int64_t total;   // bytes allocated now, both families
    int64_t peak;    // highest total reached by D9_Malloc and D9_New
    int64_t buffers; // bytes in mode 0 (D9_Malloc, D9_Realloc)
    int64_t objects; // bytes in mode 1 (D9_New)
    int64_t malloc_calls;
    int64_t free_calls;
    int64_t new_calls;
    int64_t delete_calls;
};

void D9_MemInit();
void D9_MemDone();
d9MemCounters D9_MemCounters();
int D9_MemBlockCount(); // live registered blocks; 0 without a registry

// Heap exhaustion, and a request of 16 TiB or more, end in
// D9_ErrorExit("Out of memory").
void* D9_Malloc(size_t size, const char* file, int line, const char* function);
void* D9_Realloc(void* ptr, size_t size, const char* file, int line, const char* function);
void D9_Free(void* ptr, const char* file, int line, const char* function);

// Raw memory for an object built by the tracked new below.
void* D9_New(size_t size, const char* file, int line, const char* function);
// Untracks an object; the ordinary delete then destroys and frees it.
void D9_Delete(void* ptr, const char* file, int line, const char* function);
// Untracks and frees without a destructor (a constructor that threw).
void D9_DeleteFree(void* ptr, const char* file, int line, const char* function);

// Writes the memory report: channel 4, the leak line on channel 1.
void D9_MemReport(int detailed);

// The engine's tracked new:  new (D9_HERE) cStr  or  new (__FILE__, __LINE__, "cHash::Add") node
void* operator new(size_t size, const char* file, int line, const char* function);
void operator delete(void* ptr, const char* file, int line, const char* function) noexcept;

// The call site of a tracked request.
#define D9_HERE __FILE__, __LINE__, __func__

// Untracks then deletes an object made with the tracked new.
template <class T>
void D9_DeleteObj(T* obj, const char* file, int line, const char* function)
{
    D9_Delete(obj, file, line, function);
    delete obj;
}
