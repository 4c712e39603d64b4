#include "Engine/Common/D9Memory.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9MemoryRegistry.h"
#include "Engine/Common/D9MemoryShadow.h"
#include "Platform/w32.h"

namespace {

// A binary semaphore: a wait gives up after 2000 ms and the operation then
// goes on unguarded, as a stuck owner must not hang the program.
class d9MemSemaphore {
public:
    D9_COLD bool Wait()
    {
        if (TryTake()) return true;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 2000) {
            if (TryTake()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    void Post() { m_busy.store(false, std::memory_order_release); }

private:
    bool TryTake() { return !m_busy.exchange(true, std::memory_order_acquire); }
    std::atomic<bool> m_busy{false};
};

d9MemRegistry g_registry;
d9MemSemaphore g_semaphore;

// Holds the semaphore for a scope. While the process has a single thread
// nobody can race for it, and it is not taken: a second thread can only be
// started by the one thread, never from inside the tracker.
class d9MemLock {
public:
    d9MemLock() : m_owned(!IsProcessSingleThreaded() && g_semaphore.Wait()) {}
    ~d9MemLock()
    {
        if (m_owned) g_semaphore.Post();
    }
    d9MemLock(const d9MemLock&) = delete;
    d9MemLock& operator=(const d9MemLock&) = delete;

private:
    bool m_owned;
};

// The counters by family (D9_MEM_BUFFER, D9_MEM_OBJECT), so the hot paths
// index rather than branch.
struct d9MemCount {
    int64_t total;
    int64_t peak;
    int64_t bytes[2];
    int64_t allocs[2];   // malloc, new
    int64_t releases[2]; // free, delete
} g_count{};

// The largest block the registry can record.
constexpr size_t kMaxBlock = (size_t)d9MemRegistry::kSizeMask;

// Buffers (D9_Malloc, D9_Realloc) carry their record in a header just before
// them, so that a release reads it from the cache line the heap reads
// anyway; the shadow tells the tracker's buffers from any other address.
// Objects cannot have one, as the ordinary delete frees them: they are kept
// in the registry.
struct d9MemHeader {
    uint64_t word;       // size and call site, packed as the registry packs them
    uint64_t generation; // the registry's that recorded the buffer, 0 for none
};
static_assert(sizeof(d9MemHeader) % alignof(std::max_align_t) == 0, "buffers keep the heap's alignment");

d9MemShadow g_shadow;
int g_buffers = 0; // registered live buffers

// Each registry records its buffers under a number of its own, so that a
// buffer of an earlier one, or of none (0), is unregistered. Without a
// registry no buffer has the live number.
constexpr uint64_t kNoGeneration = ~(uint64_t)0;
uint64_t g_generations = 0;
uint64_t g_generation = kNoGeneration;

d9MemHeader* HeaderOf(void* buffer)
{
    return static_cast<d9MemHeader*>(buffer) - 1;
}

// Whether a buffer of the tracker's was recorded by the registry that is live.
bool Registered(const d9MemHeader* header)
{
    return header->generation == g_generation;
}

D9_MemBlock DescribeBuffer(void* buffer)
{
    return g_registry.Block(buffer, D9_MEM_BUFFER, HeaderOf(buffer)->word);
}

D9_COLD void LogMismatch(const D9_MemBlock& block, int wantmode, const char* file, int line, const char* function)
{
    D9_Log(
        D9_LOG_SYS,
        "Releasing pointer that don't match:   THIS: [%s; %d; %s] size=%llu, mode=%d   TRACK:[%s; %d; %s] size=%llu, "
        "mode=%d\n",
        function, line, file, (unsigned long long)block.size, wantmode, block.function, block.line, block.file,
        (unsigned long long)block.size, block.mode);
}

D9_COLD void LogUnregistered(const char* file, int line, const char* function)
{
    D9_Log(D9_LOG_SYS, "Releasing unregistered (or released) pointer [%s; %i; %s]\n", function, line, file);
}

D9_COLD void LogNull(int mode, const char* file, int line, const char* function)
{
    D9_Log(D9_LOG_SYS, "%s NULL pointer [%s; %d; %s]\n", mode == D9_MEM_OBJECT ? "Delete" : "Free", function, line,
           file);
}

[[noreturn]] D9_COLD void OutOfMemory()
{
    D9_ErrorExit("Out of memory");
}

void Count(int mode, int64_t delta)
{
    g_count.total += delta;
    g_count.bytes[mode] += delta;
}

// A buffer with room for its header, or null; its header is still to be
// written and its address to be marked.
D9_HOT void* AllocateBuffer(size_t size)
{
    if (size > kMaxBlock) return nullptr;
    auto* header = static_cast<d9MemHeader*>(malloc(sizeof(d9MemHeader) + (size ? size : 1)));
    return header ? header + 1 : nullptr;
}

// Hands a block back to the heap: a buffer of the tracker's with its header,
// anything else through the deallocator of its family.
void Deallocate(void* ptr, int mode, bool buffer)
{
    if (buffer)
        free(HeaderOf(ptr));
    else if (mode == D9_MEM_OBJECT)
        ::operator delete(ptr);
    else
        free(ptr);
}

// The size the heap keeps for a fresh block, which the counters carry: the
// run time's block-size query on Windows, the size asked for elsewhere.
inline size_t HeapBlockSize(void* ptr, size_t asked, bool buffer)
{
#ifdef _WIN32
    (void)asked;
    return buffer ? _msize(HeaderOf(ptr)) - sizeof(d9MemHeader) : _msize(ptr);
#else
    (void)ptr;
    (void)buffer;
    return asked;
#endif
}

// Writes a fresh buffer's header and marks its address; a call site without
// an id (no registry, or no room for the site) leaves it unregistered. With
// no memory for the mark, the buffer goes back to the heap: an unmarked
// buffer could never be released.
D9_HOT void MarkBuffer(void* buffer, size_t size, uint32_t origin)
{
    if (!g_shadow.Set(buffer)) {
        free(HeaderOf(buffer));
        OutOfMemory();
    }
    bool registered = origin != d9MemOrigins::kFull;
    *HeaderOf(buffer) = d9MemHeader{d9MemRegistry::Pack(size, origin), registered ? g_generation : 0};
    g_buffers += registered;
}

// realloc for an object's memory: a fresh buffer takes the contents, and
// the object's memory goes back through operator delete, so the two heaps
// are never mixed.
D9_COLD void* Reallocate(void* object, size_t oldsize, size_t size)
{
    void* fresh = AllocateBuffer(size);
    if (!fresh) return nullptr;
    memcpy(fresh, object, std::min(oldsize, size));
    ::operator delete(object);
    return fresh;
}

// Drops a registered object from the registry and from the objects' bytes.
D9_HOT void Forget(size_t slot)
{
    Count(D9_MEM_OBJECT, -(int64_t)g_registry.Size(slot));
    g_registry.Remove(slot);
}

// Drops a registered buffer from the count of live ones and from the
// buffers' bytes; its mark goes when its memory does.
D9_HOT void ForgetBuffer(void* buffer)
{
    Count(D9_MEM_BUFFER, -(int64_t)d9MemRegistry::SizeOf(HeaderOf(buffer)->word));
    g_buffers--;
}

// Releases a block of the given family: logs a null pointer, refuses an
// unregistered one, and returns the memory to the heap when it is to be freed.
__attribute__((noinline)) void ReleaseChecked(void* ptr, int mode, bool freeit, const char* file, int line,
                                              const char* function)
{
    if (!ptr) return LogNull(mode, file, line, function);
    int blockmode = mode;
    bool buffer;
    {
        d9MemLock lock;
        buffer = g_shadow.Has(ptr);
        if (g_registry.Exists()) {
            if (buffer) {
                if (!Registered(HeaderOf(ptr))) return LogUnregistered(file, line, function);
                blockmode = D9_MEM_BUFFER;
                if (blockmode != mode) LogMismatch(DescribeBuffer(ptr), mode, file, line, function);
                ForgetBuffer(ptr);
                if (!freeit) HeaderOf(ptr)->generation = 0; // untracked, yet still the tracker's buffer
            } else {
                size_t slot = g_registry.Find(ptr);
                if (slot == d9MemRegistry::kNone) return LogUnregistered(file, line, function);
                blockmode = D9_MEM_OBJECT;
                if (blockmode != mode) LogMismatch(g_registry.Get(slot), mode, file, line, function);
                Forget(slot);
            }
        }
        g_count.releases[mode]++;
        if (freeit && buffer) g_shadow.Clear(ptr);
    }
    if (freeit) Deallocate(ptr, blockmode, buffer);
}

// The common cases of a release while the process has one thread, a
// registered block of the expected family, need neither the lock nor a log
// and are handled inline; anything else takes the checked path. A buffer's
// record is in its header, an object's in the registry.
D9_HOT void Release(void* ptr, int mode, bool freeit, const char* file, int line, const char* function)
{
    if (ptr && IsProcessSingleThreaded()) {
        if (mode == D9_MEM_BUFFER) {
            d9MemShadow::Mark mark = g_shadow.Peek(ptr);
            if (mark.IsSet() && Registered(HeaderOf(ptr))) {
                ForgetBuffer(ptr);
                g_count.releases[mode]++;
                if (freeit) {
                    mark.Clear();
                    free(HeaderOf(ptr));
                }
                return;
            }
        } else if (g_registry.Exists()) {
            size_t slot = g_registry.Find(ptr);
            if (slot != d9MemRegistry::kNone) {
                Forget(slot);
                g_count.releases[mode]++;
                if (freeit) Deallocate(ptr, mode, false);
                return;
            }
        }
    }
    ReleaseChecked(ptr, mode, freeit, file, line, function);
}

// The id of a call site, kFull without a registry.
D9_HOT uint32_t Origin(const char* file, int line, const char* function)
{
    return g_registry.Exists() ? g_registry.Origin(file, line, function) : d9MemOrigins::kFull;
}

// A fresh block from the heap of its family; null when there is none.
D9_HOT void* Obtain(size_t size, int mode)
{
    return mode == D9_MEM_BUFFER ? AllocateBuffer(size)
           : size > kMaxBlock    ? nullptr
                                 : ::operator new(size, std::nothrow);
}

// Registers a fresh block and counts it; a call site without an id (no
// registry, or no room for the site) records nothing.
D9_HOT void Record(void* ptr, size_t size, int mode, uint32_t origin)
{
    if (mode == D9_MEM_BUFFER)
        MarkBuffer(ptr, size, origin);
    else if (origin != d9MemOrigins::kFull)
        g_registry.Add(ptr, size, origin);
    Count(mode, (int64_t)size);
    if (g_count.total >= g_count.peak) g_count.peak = g_count.total;
    g_count.allocs[mode]++;
}

// The allocation once the process has more than one thread, and of a block
// that goes unrecorded: the call site is looked up under the lock too.
__attribute__((noinline)) void* AllocateLocked(size_t size, int mode, const char* file, int line, const char* function)
{
    void* ptr = Obtain(size, mode);
    if (!ptr) OutOfMemory();
    size = HeapBlockSize(ptr, size, mode == D9_MEM_BUFFER);
    d9MemLock lock;
    Record(ptr, size, mode, Origin(file, line, function));
    return ptr;
}

// The common path carries no lock object, as it would never take it. The
// call site is looked up before the heap is asked, so that only the size and
// the site's id need to outlive the heap call.
D9_HOT void* Allocate(size_t size, int mode, const char* file, int line, const char* function)
{
    if (!IsProcessSingleThreaded()) return AllocateLocked(size, mode, file, line, function);
    uint32_t origin = Origin(file, line, function);
    if (origin == d9MemOrigins::kFull) return AllocateLocked(size, mode, file, line, function);
    void* ptr = Obtain(size, mode);
    if (!ptr) OutOfMemory();
    size = HeapBlockSize(ptr, size, mode == D9_MEM_BUFFER);
    Record(ptr, size, mode, origin);
    return ptr;
}

// A buffer of the tracker's resized, or null with the buffer as it was; its
// header moves with it, and is to be written again.
void* ResizeBuffer(void* buffer, size_t size)
{
    if (size > kMaxBlock) return nullptr;
    auto* header = static_cast<d9MemHeader*>(realloc(HeaderOf(buffer), sizeof(d9MemHeader) + (size ? size : 1)));
    return header ? header + 1 : nullptr;
}

// realloc under the lock, for everything the inline path of D9_Realloc leaves:
// a null pointer, an unregistered one, an object's memory, a size beyond
// what the registry records, and a process with more than one thread. The
// result is a buffer of the tracker's, except for a foreign block resized
// while there is no registry, which stays foreign.
__attribute__((noinline)) void* ReallocChecked(void* ptr, size_t size, const char* file, int line, const char* function)
{
    void* fresh;
    {
        d9MemLock lock;
        bool buffer = ptr && g_shadow.Has(ptr);
        D9_MemBlock old{};
        if (ptr && g_registry.Exists()) {
            size_t slot = buffer ? d9MemRegistry::kNone : g_registry.Find(ptr);
            if (buffer && Registered(HeaderOf(ptr))) {
                old = DescribeBuffer(ptr);
                g_buffers--;
            } else if (slot != d9MemRegistry::kNone) {
                old = g_registry.Get(slot);
                LogMismatch(old, D9_MEM_BUFFER, file, line, function);
                g_registry.Remove(slot);
            } else {
                LogUnregistered(file, line, function);
                return nullptr;
            }
        }
        bool foreign = ptr && !buffer && old.mode != D9_MEM_OBJECT;
        fresh = old.mode == D9_MEM_OBJECT ? Reallocate(ptr, old.size, size)
                : buffer                  ? ResizeBuffer(ptr, size)
                : !ptr                    ? AllocateBuffer(size)
                : size > kMaxBlock        ? nullptr
                                          : realloc(ptr, size ? size : 1);
        if (!fresh) {
            // The old block stays allocated and registered.
            if (buffer && old.address)
                g_buffers++;
            else if (old.address)
                g_registry.Add(old.address, old.size, Origin(old.file, old.line, old.function));
        } else {
            size = HeapBlockSize(fresh, size, !foreign);
            if (buffer && fresh != ptr) g_shadow.Clear(ptr);
            if (!foreign) MarkBuffer(fresh, size, Origin(file, line, function));
            Count(old.mode, -(int64_t)old.size);
            Count(D9_MEM_BUFFER, (int64_t)size);
            if (!ptr) g_count.allocs[D9_MEM_BUFFER]++;
        }
    }
    if (!fresh) OutOfMemory();
    return fresh;
}

void Preview(const D9_MemBlock& block, char out[16])
{
    memset(out, '.', 15);
    out[15] = 0;
    strncpy(out, static_cast<const char*>(block.address), std::min(block.size, (size_t)15));
    for (int i = 0; i < 15 && out[i]; i++)
        if ((signed char)out[i] < 32) out[i] = '.';
}

const char* g_dash = "----------------------------------------------------------------------\n";

} // namespace

void D9_MemInit()
{
    d9MemLock lock;
    if (g_registry.Exists()) return;
    KeepFreedHeapTop();
    if (g_registry.Create()) g_generation = ++g_generations;
}

// Buffers outlive the registry as unregistered ones: their marks stay, so a
// later release still hands the right memory to the heap.
void D9_MemDone()
{
    d9MemLock lock;
    g_registry.Destroy();
    g_buffers = 0;
    g_generation = kNoGeneration;
}

d9MemCounters D9_MemCounters()
{
    const d9MemCount& c = g_count;
    return d9MemCounters{c.total,
                         c.peak,
                         c.bytes[D9_MEM_BUFFER],
                         c.bytes[D9_MEM_OBJECT],
                         c.allocs[D9_MEM_BUFFER],
                         c.releases[D9_MEM_BUFFER],
                         c.allocs[D9_MEM_OBJECT],
                         c.releases[D9_MEM_OBJECT]};
}
int D9_MemBlockCount()
{
    return g_registry.Count() + g_buffers;
}

void* D9_Malloc(size_t size, const char* file, int line, const char* function)
{
    return Allocate(size, D9_MEM_BUFFER, file, line, function);
}

void* D9_New(size_t size, const char* file, int line, const char* function)
{
    return Allocate(size, D9_MEM_OBJECT, file, line, function);
}

// A null pointer allocates afresh like D9_Malloc but leaves the peak alone.
// An unregistered pointer is logged and left untouched; the result is null.
// The common case, a registered buffer while the process has one thread,
// takes neither the lock nor a log.
void* D9_Realloc(void* ptr, size_t size, const char* file, int line, const char* function)
{
    if (ptr && size <= kMaxBlock && IsProcessSingleThreaded() && g_shadow.Has(ptr) && Registered(HeaderOf(ptr))) {
        size_t oldsize = d9MemRegistry::SizeOf(HeaderOf(ptr)->word);
        uint32_t origin = g_registry.Origin(file, line, function);
        void* fresh = ResizeBuffer(ptr, size);
        if (!fresh) OutOfMemory(); // the old block stays allocated and registered
        size = HeapBlockSize(fresh, size, true);
        if (fresh != ptr) g_shadow.Clear(ptr);
        g_buffers--;
        MarkBuffer(fresh, size, origin);
        Count(D9_MEM_BUFFER, (int64_t)size - (int64_t)oldsize);
        return fresh;
    }
    return ReallocChecked(ptr, size, file, line, function);
}

void D9_Free(void* ptr, const char* file, int line, const char* function)
{
    Release(ptr, D9_MEM_BUFFER, true, file, line, function);
}

void D9_Delete(void* ptr, const char* file, int line, const char* function)
{
    Release(ptr, D9_MEM_OBJECT, false, file, line, function);
}

void D9_DeleteFree(void* ptr, const char* file, int line, const char* function)
{
    Release(ptr, D9_MEM_OBJECT, true, file, line, function);
}

void D9_MemReport(int detailed)
{
    int n = D9_MemBlockCount();
    D9_Log(D9_LOG_DBG, "%s", g_dash);
    D9_Log(D9_LOG_DBG, "MEMORY REPORT  (%lli Kb used)\n", (long long)(g_count.peak / 1024));
    if (detailed && n == 0) {
        D9_Log(D9_LOG_DBG, "%s", g_dash);
        return;
    }
    if (detailed) {
        D9_MemBlock* blocks = static_cast<D9_MemBlock*>(malloc(sizeof(D9_MemBlock) * (size_t)n));
        int count = 0;
        if (blocks) {
            g_registry.ForEach([&](const D9_MemBlock& b) { blocks[count++] = b; });
            g_shadow.ForEach([&](void* buffer) {
                if (Registered(HeaderOf(buffer)) && count < n) blocks[count++] = DescribeBuffer(buffer);
            });
        }
        std::sort(blocks, blocks + count, [](const D9_MemBlock& a, const D9_MemBlock& b) {
            int c = strcmp(a.function ? a.function : "", b.function ? b.function : "");
            return c != 0 ? c < 0 : a.size < b.size;
        });
        D9_Log(D9_LOG_DBG, "There are %d memory blocks registered.\n", n);
        D9_Log(D9_LOG_DBG, "%s", g_dash);
        D9_Log(D9_LOG_DBG, "%4s NEW %8s %8s %12s %20s %8s %40s %16s\n", "NO", "ADDR", "ID", "SIZE", "FUNC", "LINE",
               "FILE", "CONTENT");
        for (int i = 0; i < count; i++) {
            const D9_MemBlock& b = blocks[i];
            char preview[16];
            Preview(b, preview);
            D9_Log(D9_LOG_DBG, "%4d  %c  %08llx %8x %12llu %20s %8d %40s %16s ", i + 1,
                   b.mode == D9_MEM_OBJECT ? '*' : ' ', (unsigned long long)(uintptr_t)b.address, -1,
                   (unsigned long long)b.size, b.function, b.line, b.file, preview);
            D9_Log(D9_LOG_DBG, "\n");
        }
        free(blocks);
        D9_Log(D9_LOG_DBG, "%s", g_dash);
        d9MemCounters c = D9_MemCounters();
        D9_Log(D9_LOG_DBG, "size             = %lld = %lld (malloc) + %lld (new)\n", (long long)c.total,
               (long long)c.buffers, (long long)c.objects);
        D9_Log(D9_LOG_DBG, "calls            = %lld (malloc) / %lld (free)\n", (long long)c.malloc_calls,
               (long long)c.free_calls);
        D9_Log(D9_LOG_DBG, "calls            = %lld (new) / %lld (delete)\n", (long long)c.new_calls,
               (long long)c.delete_calls);
    }
    if (n > 0) {
        D9_Log(D9_LOG_DBG, "%s", g_dash);
        D9_Log(D9_LOG_SYS, "%-8i                                      MEMORY LEAKS DETECTED :(\n", n);
    }
    D9_Log(D9_LOG_DBG, "%s", g_dash);
}

void* operator new(size_t size, const char* file, int line, const char* function)
{
    return D9_New(size, file, line, function);
}

void operator delete(void* ptr, const char* file, int line, const char* function) noexcept
{
    D9_DeleteFree(ptr, file, line, function);
}
