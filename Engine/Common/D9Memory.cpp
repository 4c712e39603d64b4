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
#include "Engine/Common/D9MemorySystem.h"
#include "Platform/w32.h"

namespace {

// How long a tracked call waits for another thread's before it goes on
// unguarded: a stuck owner must not hang the program.
constexpr DWORD kLockWaitMs = 2000;

// A binary semaphore whose wait gives up after kLockWaitMs.
class d9MemSemaphore {
public:
    D9_COLD bool Wait()
    {
        if (TryTake()) return true;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kLockWaitMs) {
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

// The counters by family (D9_MEM_BUFFER, D9_MEM_OBJECT), so the hot paths
// index rather than branch.
struct d9MemCount {
    int64_t total;
    int64_t peak;
    int64_t bytes[2];
    int64_t allocs[2];   // malloc, new
    int64_t releases[2]; // free, delete
};

// Each registry records its buffers under a number of its own, so that a
// buffer of an earlier one, or of none (0), is unregistered. Without a
// registry no buffer has the live number.
constexpr uint64_t kNoGeneration = ~(uint64_t)0;

// Everything the tracker knows. It is ready before any constructor runs, as
// static objects may allocate before D9_MemInit.
struct d9MemState {
    d9MemRegistry registry; // objects, and the call sites of every block
    d9MemShadow shadow;     // the addresses of the tracker's buffers, as long as the process lives
    d9MemSemaphore semaphore;
    d9MemCount count{};
    int buffers = 0;                     // registered live buffers
    uint64_t generations = 0;            // registries made so far
    uint64_t generation = kNoGeneration; // the live registry's number
};
constinit d9MemState g_mem;

// Holds the semaphore for a scope. While the process has a single thread
// nobody can race for it, and it is not taken.
class d9MemLock {
public:
    d9MemLock() : m_owned(!d9MemSystem::OneThread() && g_mem.semaphore.Wait()) {}
    ~d9MemLock()
    {
        if (m_owned) g_mem.semaphore.Post();
    }
    d9MemLock(const d9MemLock&) = delete;
    d9MemLock& operator=(const d9MemLock&) = delete;

private:
    bool m_owned;
};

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

d9MemHeader* HeaderOf(void* buffer)
{
    return static_cast<d9MemHeader*>(buffer) - 1;
}

// Whether a buffer of the tracker's was recorded by the live registry.
bool Registered(void* buffer)
{
    return HeaderOf(buffer)->generation == g_mem.generation;
}

// What a block handed back to the tracker is, as far as it can tell. A block
// already released looks like foreign memory, its mark cleared or its slot
// gone; both are left alone.
enum class d9MemKind {
    kForeign,       // no block of the tracker's: foreign memory, or a block already released
    kBuffer,        // a buffer of the live registry
    kEarlierBuffer, // a buffer of the tracker's that the live registry does not know: made
                    // under an earlier registry or none, or untracked by D9_Delete
    kObject,        // an object of the live registry
};

struct d9MemFound {
    d9MemKind kind;
    d9MemShadow::Mark mark; // a buffer's mark
    size_t slot;            // an object's slot in the registry
};

// The one answer to "is this block ours, and live?" that every release and
// resize acts on. A buffer is told by its mark and by the registry's number
// in its header, an object by the registry; a null pointer is foreign. No
// address is both, so the family the caller expects is asked about first:
// the order changes only the cost. Inline and without calls, so that the
// common release needs no frame.
D9_HOT d9MemFound Classify(void* ptr, int expected)
{
    auto Object = [ptr]() {
        const d9MemRegistry& registry = g_mem.registry;
        return ptr && registry.Exists() ? registry.Find(ptr) : d9MemRegistry::kNone;
    };
    size_t slot = expected == D9_MEM_OBJECT ? Object() : d9MemRegistry::kNone;
    if (slot != d9MemRegistry::kNone) return {d9MemKind::kObject, d9MemShadow::Mark{}, slot};
    d9MemShadow::Mark mark{};
    if (g_mem.shadow.Find(ptr, mark) && mark.IsSet())
        return {Registered(ptr) ? d9MemKind::kBuffer : d9MemKind::kEarlierBuffer, mark, d9MemRegistry::kNone};
    if (expected == D9_MEM_BUFFER) slot = Object();
    return {slot != d9MemRegistry::kNone ? d9MemKind::kObject : d9MemKind::kForeign, d9MemShadow::Mark{}, slot};
}

// With a registry, a block it does not know is logged and left alone;
// without one, every block is released or resized as it is, unrecorded.
bool Refused(const d9MemFound& found)
{
    return (found.kind == d9MemKind::kForeign || found.kind == d9MemKind::kEarlierBuffer) && g_mem.registry.Exists();
}

bool IsBuffer(const d9MemFound& found)
{
    return found.kind == d9MemKind::kBuffer || found.kind == d9MemKind::kEarlierBuffer;
}

D9_MemBlock DescribeBuffer(void* buffer)
{
    return g_mem.registry.Block(buffer, D9_MEM_BUFFER, HeaderOf(buffer)->word);
}

// The size the heap keeps for a block of the tracker's: the run time's
// block-size query where it has one, `known` (the size asked for, or
// recorded) elsewhere. A buffer's header is not counted.
inline size_t HeapSize(void* ptr, bool buffer, size_t known)
{
    return buffer ? d9MemSystem::BlockSize(HeaderOf(ptr), sizeof(d9MemHeader) + known) - sizeof(d9MemHeader)
                  : d9MemSystem::BlockSize(ptr, known);
}

// The release's side shows the size the heap keeps for the block now, the
// record's side the size it was given.
D9_COLD void LogMismatch(const D9_MemBlock& record, int wantmode, const char* file, int line, const char* function)
{
    size_t size = HeapSize(record.address, record.mode == D9_MEM_BUFFER, record.size);
    D9_Log(
        D9_LOG_SYS,
        "Releasing pointer that don't match:   THIS: [%s; %d; %s] size=%llu, mode=%d   TRACK:[%s; %d; %s] size=%llu, "
        "mode=%d\n",
        function, line, file, (unsigned long long)size, wantmode, record.function, record.line, record.file,
        (unsigned long long)record.size, record.mode);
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
    g_mem.count.total += delta;
    g_mem.count.bytes[mode] += delta;
}

// A buffer with room for its header, or null; its header is still to be
// written and its address to be marked.
D9_HOT void* AllocateBuffer(size_t size)
{
    if (size > kMaxBlock) return nullptr;
    auto* header = static_cast<d9MemHeader*>(malloc(sizeof(d9MemHeader) + (size ? size : 1)));
    return header ? header + 1 : nullptr;
}

// Writes a fresh buffer's header and marks its address; a call site without
// an id (no registry, or no room for the site) leaves it unregistered. With
// no memory for the mark, the buffer goes back to the heap: an unmarked
// buffer could never be released.
D9_HOT void MarkBuffer(void* buffer, size_t size, uint32_t origin)
{
    if (!g_mem.shadow.Set(buffer)) {
        free(HeaderOf(buffer));
        OutOfMemory();
    }
    bool registered = origin != d9MemOrigins::kFull;
    *HeaderOf(buffer) = d9MemHeader{d9MemRegistry::Pack(size, origin), registered ? g_mem.generation : 0};
    g_mem.buffers += registered;
}

// A buffer of the tracker's resized, its mark moved with it when the heap
// moves it; null with the buffer as it was. Its header is still to be
// written, with the size the heap keeps, which comes back through size.
void* ResizeBuffer(void* buffer, d9MemShadow::Mark mark, size_t& size)
{
    if (size > kMaxBlock) return nullptr;
    auto* header = static_cast<d9MemHeader*>(realloc(HeaderOf(buffer), sizeof(d9MemHeader) + (size ? size : 1)));
    if (!header) return nullptr;
    void* fresh = header + 1;
    size = HeapSize(fresh, true, size);
    if (fresh != buffer) mark.Clear();
    return fresh;
}

// A buffer of the live registry resized and recorded anew under the call
// site's id, or null with the buffer as it was.
D9_HOT void* ResizeRegistered(void* buffer, d9MemShadow::Mark mark, size_t size, uint32_t origin)
{
    size_t oldsize = d9MemRegistry::SizeOf(HeaderOf(buffer)->word);
    void* fresh = ResizeBuffer(buffer, mark, size);
    if (!fresh) return nullptr;
    g_mem.buffers--;
    MarkBuffer(fresh, size, origin);
    Count(D9_MEM_BUFFER, (int64_t)size - (int64_t)oldsize);
    return fresh;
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

// Drops a block of the live registry from the counters, and an object from
// the registry; a buffer's mark goes when its memory does.
D9_HOT void Forget(void* ptr, const d9MemFound& found)
{
    if (found.kind == d9MemKind::kBuffer) {
        Count(D9_MEM_BUFFER, -(int64_t)d9MemRegistry::SizeOf(HeaderOf(ptr)->word));
        g_mem.buffers--;
    } else {
        Count(D9_MEM_OBJECT, -(int64_t)g_mem.registry.Size(found.slot));
        g_mem.registry.Remove(found.slot);
    }
}

// Hands a released block back to the heap: a buffer of the tracker's with its
// header, an object through operator delete, foreign memory (released while
// there is no registry) by the family it was released as. A buffer's mark is
// cleared before, under the lock.
void Deallocate(void* ptr, const d9MemFound& found, int mode)
{
    if (IsBuffer(found))
        free(HeaderOf(ptr));
    else if (found.kind == d9MemKind::kObject || mode == D9_MEM_OBJECT)
        ::operator delete(ptr);
    else
        free(ptr);
}

// Releases a block as the given family: logs a null pointer, refuses a block
// the live registry does not know, and returns the memory to the heap when it
// is to be freed. The call site comes first, in the registers the entry
// points receive it in, which keeps the inline releases free of saved
// registers.
__attribute__((noinline)) void ReleaseChecked(void* ptr, const char* file, int line, const char* function, int mode,
                                              bool freeit)
{
    if (!ptr) return LogNull(mode, file, line, function);
    d9MemFound found;
    {
        d9MemLock lock;
        found = Classify(ptr, mode);
        if (Refused(found)) return LogUnregistered(file, line, function);
        if (found.kind == d9MemKind::kBuffer || found.kind == d9MemKind::kObject) {
            bool buffer = found.kind == d9MemKind::kBuffer;
            if (mode != (buffer ? D9_MEM_BUFFER : D9_MEM_OBJECT))
                LogMismatch(buffer ? DescribeBuffer(ptr) : g_mem.registry.Get(found.slot), mode, file, line, function);
            Forget(ptr, found);
            // Untracked, yet still the tracker's buffer: a later release is refused.
            if (buffer && !freeit) HeaderOf(ptr)->generation = 0;
        }
        g_mem.count.releases[mode]++;
        if (freeit && IsBuffer(found)) found.mark.Clear();
    }
    if (freeit) Deallocate(ptr, found, mode);
}

// The common release, of a block of the expected family while the process
// has one thread, needs neither the lock nor a log and is done inline;
// anything else takes the checked path.
D9_HOT void Release(void* ptr, int mode, bool freeit, const char* file, int line, const char* function)
{
    if (d9MemSystem::OneThread()) {
        d9MemFound found = Classify(ptr, mode);
        if (found.kind == (mode == D9_MEM_BUFFER ? d9MemKind::kBuffer : d9MemKind::kObject)) {
            Forget(ptr, found);
            g_mem.count.releases[mode]++;
            if (freeit) {
                if (IsBuffer(found)) found.mark.Clear();
                Deallocate(ptr, found, mode);
            }
            return;
        }
    }
    ReleaseChecked(ptr, file, line, function, mode, freeit);
}

// The id of a call site, kFull without a registry.
D9_HOT uint32_t Origin(const char* file, int line, const char* function)
{
    return g_mem.registry.Exists() ? g_mem.registry.Origin(file, line, function) : d9MemOrigins::kFull;
}

// A fresh block from the heap of its family; null when there is none.
D9_HOT void* Obtain(size_t size, int mode)
{
    return mode == D9_MEM_BUFFER ? AllocateBuffer(size)
           : size > kMaxBlock    ? nullptr
                                 : ::operator new(size, std::nothrow);
}

// Registers a fresh block and counts it; a call site without an id (no
// registry, or no room for the site) records nothing. A realloc of a null
// pointer leaves the peak alone.
D9_HOT void Record(void* ptr, size_t size, int mode, uint32_t origin, bool peak)
{
    if (mode == D9_MEM_BUFFER)
        MarkBuffer(ptr, size, origin);
    else if (origin != d9MemOrigins::kFull)
        g_mem.registry.Add(ptr, size, origin);
    d9MemCount& count = g_mem.count;
    Count(mode, (int64_t)size);
    if (peak && count.total >= count.peak) count.peak = count.total;
    count.allocs[mode]++;
}

// The allocation once the process has more than one thread, and of a block
// that goes unrecorded: the call site is looked up under the lock too.
__attribute__((noinline)) void* AllocateLocked(size_t size, int mode, const char* file, int line, const char* function)
{
    void* ptr = Obtain(size, mode);
    if (!ptr) OutOfMemory();
    size = HeapSize(ptr, mode == D9_MEM_BUFFER, size);
    d9MemLock lock;
    Record(ptr, size, mode, Origin(file, line, function), true);
    return ptr;
}

// The common path carries no lock object, as it would never take it. The
// call site is looked up before the heap is asked, so that only the size and
// the site's id need to outlive the heap call.
D9_HOT void* Allocate(size_t size, int mode, const char* file, int line, const char* function)
{
    if (!d9MemSystem::OneThread()) return AllocateLocked(size, mode, file, line, function);
    uint32_t origin = Origin(file, line, function);
    if (origin == d9MemOrigins::kFull) return AllocateLocked(size, mode, file, line, function);
    void* ptr = Obtain(size, mode);
    if (!ptr) OutOfMemory();
    size = HeapSize(ptr, mode == D9_MEM_BUFFER, size);
    Record(ptr, size, mode, origin, true);
    return ptr;
}

// What a realloc makes of a block that is not refused; null with the block
// as it was when the heap has no room.
void* Resize(void* ptr, const d9MemFound& found, size_t size, const char* file, int line, const char* function)
{
    switch (found.kind) {
    case d9MemKind::kBuffer:
        return ResizeRegistered(ptr, found.mark, size, Origin(file, line, function));
    case d9MemKind::kObject: {
        // The object's memory becomes a buffer; the object stays registered
        // until that is done.
        D9_MemBlock old = g_mem.registry.Get(found.slot);
        LogMismatch(old, D9_MEM_BUFFER, file, line, function);
        void* fresh = Reallocate(ptr, old.size, size);
        if (!fresh) return nullptr;
        Forget(ptr, found);
        size = HeapSize(fresh, true, size);
        MarkBuffer(fresh, size, Origin(file, line, function));
        Count(D9_MEM_BUFFER, (int64_t)size);
        return fresh;
    }
    case d9MemKind::kEarlierBuffer: {
        // No registry: the buffer stays the tracker's, unrecorded.
        void* fresh = ResizeBuffer(ptr, found.mark, size);
        if (!fresh) return nullptr;
        MarkBuffer(fresh, size, d9MemOrigins::kFull);
        Count(D9_MEM_BUFFER, (int64_t)size);
        return fresh;
    }
    case d9MemKind::kForeign: {
        // No registry: the heap resizes the block, which stays foreign.
        void* fresh = size > kMaxBlock ? nullptr : realloc(ptr, size ? size : 1);
        if (fresh) Count(D9_MEM_BUFFER, (int64_t)HeapSize(fresh, false, size));
        return fresh;
    }
    }
    return nullptr;
}

// realloc under the lock, for everything the inline path of D9_Realloc
// leaves: a null pointer, a block that is not a buffer of the live registry,
// and a process with more than one thread. A null pointer is allocated
// afresh; a block the live registry does not know is logged and left alone,
// with a null result.
__attribute__((noinline)) void* ReallocChecked(void* ptr, size_t size, const char* file, int line, const char* function)
{
    void* fresh;
    {
        d9MemLock lock;
        if (ptr) {
            d9MemFound found = Classify(ptr, D9_MEM_BUFFER);
            if (Refused(found)) {
                LogUnregistered(file, line, function);
                return nullptr;
            }
            fresh = Resize(ptr, found, size, file, line, function);
        } else {
            fresh = AllocateBuffer(size);
            if (fresh) Record(fresh, HeapSize(fresh, true, size), D9_MEM_BUFFER, Origin(file, line, function), false);
        }
    }
    if (!fresh) OutOfMemory(); // the old block stays allocated and registered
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

const char kDash[] = "----------------------------------------------------------------------\n";

// The report's ID column: blocks carry no id, and the column always shows
// ffffffff.
constexpr unsigned kNoId = 0xFFFFFFFFu;

} // namespace

void D9_MemInit()
{
    d9MemLock lock;
    if (g_mem.registry.Exists()) return;
    d9MemSystem::KeepHeapTop();
    if (g_mem.registry.Create()) g_mem.generation = ++g_mem.generations;
}

// Buffers outlive the registry as unregistered ones: their marks stay, so a
// later release still hands the right memory to the heap.
void D9_MemDone()
{
    d9MemLock lock;
    g_mem.registry.Destroy();
    g_mem.buffers = 0;
    g_mem.generation = kNoGeneration;
}

d9MemCounters D9_MemCounters()
{
    const d9MemCount& c = g_mem.count;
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
    return g_mem.registry.Count() + g_mem.buffers;
}

void* D9_Malloc(size_t size, const char* file, int line, const char* function)
{
    return Allocate(size, D9_MEM_BUFFER, file, line, function);
}

void* D9_New(size_t size, const char* file, int line, const char* function)
{
    return Allocate(size, D9_MEM_OBJECT, file, line, function);
}

// The common case, a buffer of the live registry while the process has one
// thread, takes neither the lock nor a log.
void* D9_Realloc(void* ptr, size_t size, const char* file, int line, const char* function)
{
    if (d9MemSystem::OneThread()) {
        d9MemFound found = Classify(ptr, D9_MEM_BUFFER);
        if (found.kind == d9MemKind::kBuffer) {
            // A buffer of the live registry: the registry exists.
            void* fresh = ResizeRegistered(ptr, found.mark, size, g_mem.registry.Origin(file, line, function));
            if (!fresh) OutOfMemory(); // the old block stays allocated and registered
            return fresh;
        }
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
    D9_Log(D9_LOG_DBG, "%s", kDash);
    D9_Log(D9_LOG_DBG, "MEMORY REPORT  (%lli Kb used)\n", (long long)(g_mem.count.peak / 1024));
    if (detailed && n == 0) {
        D9_Log(D9_LOG_DBG, "%s", kDash);
        return;
    }
    if (detailed) {
        D9_MemBlock* blocks = static_cast<D9_MemBlock*>(malloc(sizeof(D9_MemBlock) * (size_t)n));
        int count = 0;
        if (blocks) {
            g_mem.registry.ForEach([&](const D9_MemBlock& b) { blocks[count++] = b; });
            g_mem.shadow.ForEach([&](void* buffer) {
                if (Registered(buffer) && count < n) blocks[count++] = DescribeBuffer(buffer);
            });
        }
        std::sort(blocks, blocks + count, [](const D9_MemBlock& a, const D9_MemBlock& b) {
            int c = strcmp(a.function ? a.function : "", b.function ? b.function : "");
            return c != 0 ? c < 0 : a.size < b.size;
        });
        D9_Log(D9_LOG_DBG, "There are %d memory blocks registered.\n", n);
        D9_Log(D9_LOG_DBG, "%s", kDash);
        D9_Log(D9_LOG_DBG, "%4s NEW %8s %8s %12s %20s %8s %40s %16s\n", "NO", "ADDR", "ID", "SIZE", "FUNC", "LINE",
               "FILE", "CONTENT");
        for (int i = 0; i < count; i++) {
            const D9_MemBlock& b = blocks[i];
            char preview[16];
            Preview(b, preview);
            D9_Log(D9_LOG_DBG, "%4d  %c  %08llx %8x %12llu %20s %8d %40s %16s ", i + 1,
                   b.mode == D9_MEM_OBJECT ? '*' : ' ', (unsigned long long)(uintptr_t)b.address, kNoId,
                   (unsigned long long)b.size, b.function, b.line, b.file, preview);
            D9_Log(D9_LOG_DBG, "\n");
        }
        free(blocks);
        D9_Log(D9_LOG_DBG, "%s", kDash);
        d9MemCounters c = D9_MemCounters();
        D9_Log(D9_LOG_DBG, "size             = %lld = %lld (malloc) + %lld (new)\n", (long long)c.total,
               (long long)c.buffers, (long long)c.objects);
        D9_Log(D9_LOG_DBG, "calls            = %lld (malloc) / %lld (free)\n", (long long)c.malloc_calls,
               (long long)c.free_calls);
        D9_Log(D9_LOG_DBG, "calls            = %lld (new) / %lld (delete)\n", (long long)c.new_calls,
               (long long)c.delete_calls);
    }
    if (n > 0) {
        D9_Log(D9_LOG_DBG, "%s", kDash);
        D9_Log(D9_LOG_SYS, "%-8i                                      MEMORY LEAKS DETECTED :(\n", n);
    }
    D9_Log(D9_LOG_DBG, "%s", kDash);
}

void* operator new(size_t size, const char* file, int line, const char* function)
{
    return D9_New(size, file, line, function);
}

void operator delete(void* ptr, const char* file, int line, const char* function) noexcept
{
    D9_DeleteFree(ptr, file, line, function);
}
