#include "Engine/Common/D9Memory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "Engine/Common/D9Log.h"
#include "Platform/platform.h"
#include "Platform/w32.h"

namespace {

// The allocation paths are inlined whole into the public entry points.
#define D9_HOT inline __attribute__((always_inline))

enum d9MemMode { D9_MEM_BUFFER = 0, D9_MEM_OBJECT = 1 };

struct D9_MemBlock {
    void* address; // null marks a free slot of the registry
    int size;
    int mode;
    int line;
    const char* file;
    const char* function;
};

// The registry: an open-addressing table keyed by block address, linear
// probing, never more than half full, deletions by backward shift. A slot is
// split in two parallel arrays: what a release needs (address, size, mode) in
// a compact hot array, the origin in a cold one read only by reports and
// complaints. Its memory comes from the plain allocator, so the tracker never
// tracks itself.
class d9MemRegistry {
public:
    static constexpr size_t kNone = ~(size_t)0;

    bool Create() { return Allocate(1024); }

    void Destroy()
    {
        free(m_hot);
        free(m_cold);
        m_hot = nullptr;
        m_cold = nullptr;
        m_count = 0;
    }

    bool Exists() const { return m_hot != nullptr; }
    int Count() const { return m_count; }

    // False only when the table cannot grow; the block then goes unrecorded.
    D9_HOT bool Add(void* address, int size, int mode, const char* file, int line, const char* function)
    {
        if ((size_t)(m_count + 1) * 2 > m_mask + 1 && !Grow()) return false;
        size_t i = Home(address);
        while (m_hot[i].address) i = (i + 1) & m_mask;
        m_hot[i] = Hot{address, size, mode};
        m_cold[i] = Cold{file, function, line};
        m_count++;
        return true;
    }

    // What a release needs: the block's size and family.
    int Size(size_t i) const { return m_hot[i].size; }
    int Mode(size_t i) const { return m_hot[i].mode; }

    D9_HOT size_t Find(const void* address) const
    {
        for (size_t i = Home(address);; i = (i + 1) & m_mask) {
            if (m_hot[i].address == address) return i;
            if (!m_hot[i].address) return kNone;
        }
    }

    D9_MemBlock Get(size_t i) const
    {
        return D9_MemBlock{m_hot[i].address, m_hot[i].size, m_hot[i].mode, m_cold[i].line, m_cold[i].file,
                           m_cold[i].function};
    }

    D9_HOT void Remove(size_t hole)
    {
        m_hot[hole].address = nullptr;
        m_count--;
        // Pull later members of the probe run back over the hole, so a
        // lookup never stops early at it.
        for (size_t i = (hole + 1) & m_mask; m_hot[i].address; i = (i + 1) & m_mask) {
            size_t home = Home(m_hot[i].address);
            if (((i - home) & m_mask) >= ((i - hole) & m_mask)) {
                m_hot[hole] = m_hot[i];
                m_cold[hole] = m_cold[i];
                m_hot[i].address = nullptr;
                hole = i;
            }
        }
    }

    template <class Fn>
    void ForEach(Fn fn) const
    {
        if (!m_hot) return;
        for (size_t i = 0; i <= m_mask; i++)
            if (m_hot[i].address) fn(Get(i));
    }

private:
    struct Hot {
        void* address; // null marks a free slot
        int size;
        int mode;
    };
    struct Cold {
        const char* file;
        const char* function;
        int line;
    };

    size_t Home(const void* address) const
    {
        // Heap blocks are 16-byte aligned and at least 32 bytes apart, so
        // neighbouring blocks take neighbouring slots, at most every other
        // one: lookups stay cache-friendly and probe runs short.
        return (size_t)((uintptr_t)address >> 4) & m_mask;
    }

    bool Allocate(size_t slots)
    {
        Hot* hot = static_cast<Hot*>(calloc(slots, sizeof(Hot)));
        Cold* cold = static_cast<Cold*>(calloc(slots, sizeof(Cold)));
        if (!hot || !cold) {
            free(hot);
            free(cold);
            return false;
        }
        m_hot = hot;
        m_cold = cold;
        m_mask = slots - 1;
        m_count = 0;
        return true;
    }

    bool Grow()
    {
        Hot* oldhot = m_hot;
        Cold* oldcold = m_cold;
        size_t oldslots = m_mask + 1;
        if (!Allocate(oldslots * 2)) return false;
        for (size_t i = 0; i < oldslots; i++)
            if (oldhot[i].address)
                Add(oldhot[i].address, oldhot[i].size, oldhot[i].mode, oldcold[i].file, oldcold[i].line,
                    oldcold[i].function);
        free(oldhot);
        free(oldcold);
        return true;
    }

    Hot* m_hot = nullptr;
    Cold* m_cold = nullptr;
    size_t m_mask = 0;
    int m_count = 0;
};

// A binary semaphore: a wait gives up after 2000 ms and the operation then
// goes on unguarded, as a stuck owner must not hang the program. While the
// process has a single thread nobody can race for it, and it is not taken:
// a second thread can only be started by the one thread, never from inside
// the tracker.
class d9MemSemaphore {
public:
    class Scope {
    public:
        explicit Scope(d9MemSemaphore& s) : m_sem(s), m_owned(!plat_SingleThreaded() && s.Wait()) {}
        ~Scope()
        {
            if (m_owned) m_sem.m_busy.store(false, std::memory_order_release);
        }

    private:
        d9MemSemaphore& m_sem;
        bool m_owned;
    };

private:
    bool TryTake() { return !m_busy.exchange(true, std::memory_order_acquire); }
    bool Wait()
    {
        if (TryTake()) return true;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 2000) {
            if (TryTake()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    std::atomic<bool> m_busy{false};
};

d9MemRegistry g_registry;
d9MemSemaphore g_semaphore;
d9MemCounters g_count{};

#define D9_COLD __attribute__((cold, noinline))

D9_COLD void LogMismatch(const D9_MemBlock& block, int wantmode, const char* file, int line, const char* function)
{
    D9_Log(D9_LOG_SYS,
           "Releasing pointer that don't match:   THIS: [%s; %d; %s] size=%d, mode=%d   TRACK:[%s; %d; %s] size=%d, "
           "mode=%d\n",
           function, line, file, block.size, wantmode, block.function, block.line, block.file, block.size, block.mode);
}

D9_COLD void LogUnregistered(const char* file, int line, const char* function)
{
    D9_Log(D9_LOG_SYS, "Releasing unregistered (or released) pointer [%s; %i; %s]\n", function, line, file);
}

D9_COLD void LogNull(const char* what, const char* file, int line, const char* function)
{
    D9_Log(D9_LOG_SYS, "%s NULL pointer [%s; %d; %s]\n", what, function, line, file);
}

[[noreturn]] D9_COLD void OutOfMemory() { D9_ErrorExit("Out of memory"); }

void Count(int mode, int delta)
{
    g_count.total += delta;
    (mode == D9_MEM_OBJECT ? g_count.objects : g_count.buffers) += delta;
}

// Releases a block of the given family: logs a null pointer, refuses an
// unregistered one, and returns the memory to the heap when it is to be freed.
D9_HOT void Release(void* ptr, int mode, bool freeit, const char* what, const char* file, int line,
                    const char* function)
{
    if (!ptr) return LogNull(what, file, line, function);
    int blockmode = mode;
    {
        d9MemSemaphore::Scope lock(g_semaphore);
        int size = 0;
        if (g_registry.Exists()) {
            size_t slot = g_registry.Find(ptr);
            if (slot == d9MemRegistry::kNone) return LogUnregistered(file, line, function);
            size = g_registry.Size(slot);
            blockmode = g_registry.Mode(slot);
            if (blockmode != mode) LogMismatch(g_registry.Get(slot), mode, file, line, function);
            g_registry.Remove(slot);
        }
        Count(blockmode, -size);
        (mode == D9_MEM_OBJECT ? g_count.delete_calls : g_count.free_calls)++;
    }
    if (!freeit) return;
    if (blockmode == D9_MEM_OBJECT)
        ::operator delete(ptr);
    else
        free(ptr);
}

D9_HOT void* Allocate(size_t size, int mode, const char* file, int line, const char* function)
{
    void* ptr = mode == D9_MEM_OBJECT ? ::operator new(size, std::nothrow) : malloc(size ? size : 1);
    if (!ptr) OutOfMemory();
    d9MemSemaphore::Scope lock(g_semaphore);
    if (g_registry.Exists()) g_registry.Add(ptr, (int)size, mode, file, line, function);
    Count(mode, (int)size);
    if (g_count.total >= g_count.peak) g_count.peak = g_count.total;
    (mode == D9_MEM_OBJECT ? g_count.new_calls : g_count.malloc_calls)++;
    return ptr;
}

void Preview(const D9_MemBlock& block, char out[16])
{
    memset(out, '.', 15);
    out[15] = 0;
    strncpy(out, static_cast<const char*>(block.address), std::min(block.size, 15));
    for (int i = 0; i < 15 && out[i]; i++)
        if ((signed char)out[i] < 32) out[i] = '.';
}

const char* g_dash = "----------------------------------------------------------------------\n";

} // namespace

void D9_MemInit()
{
    d9MemSemaphore::Scope lock(g_semaphore);
    if (!g_registry.Exists()) g_registry.Create();
}

void D9_MemDone()
{
    d9MemSemaphore::Scope lock(g_semaphore);
    g_registry.Destroy();
}

d9MemCounters D9_MemCounters() { return g_count; }
int D9_MemBlockCount() { return g_registry.Count(); }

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
void* D9_Realloc(void* ptr, size_t size, const char* file, int line, const char* function)
{
    void* fresh;
    {
        d9MemSemaphore::Scope lock(g_semaphore);
        D9_MemBlock old{};
        if (ptr && g_registry.Exists()) {
            size_t slot = g_registry.Find(ptr);
            if (slot == d9MemRegistry::kNone) {
                LogUnregistered(file, line, function);
                return nullptr;
            }
            old = g_registry.Get(slot);
            if (old.mode != D9_MEM_BUFFER) LogMismatch(old, D9_MEM_BUFFER, file, line, function);
            g_registry.Remove(slot);
        }
        fresh = ptr ? realloc(ptr, size ? size : 1) : malloc(size ? size : 1);
        if (!fresh) {
            // The old block stays allocated and registered.
            if (old.address) g_registry.Add(old.address, old.size, old.mode, old.file, old.line, old.function);
        } else {
            if (g_registry.Exists()) g_registry.Add(fresh, (int)size, D9_MEM_BUFFER, file, line, function);
            Count(D9_MEM_BUFFER, (int)size - old.size);
            if (!ptr) g_count.malloc_calls++;
        }
    }
    if (!fresh) OutOfMemory();
    return fresh;
}

void D9_Free(void* ptr, const char* file, int line, const char* function)
{
    Release(ptr, D9_MEM_BUFFER, true, "Free", file, line, function);
}

void D9_Delete(void* ptr, const char* file, int line, const char* function)
{
    Release(ptr, D9_MEM_OBJECT, false, "Delete", file, line, function);
}

void D9_DeleteFree(void* ptr, const char* file, int line, const char* function)
{
    Release(ptr, D9_MEM_OBJECT, true, "Delete", file, line, function);
}

void D9_MemReport(int detailed)
{
    int n = g_registry.Count();
    D9_Log(D9_LOG_DBG, "%s", g_dash);
    D9_Log(D9_LOG_DBG, "MEMORY REPORT  (%i Kb used)\n", g_count.peak / 1024);
    if (detailed && n == 0) {
        D9_Log(D9_LOG_DBG, "%s", g_dash);
        return;
    }
    if (detailed) {
        D9_MemBlock* blocks = static_cast<D9_MemBlock*>(malloc(sizeof(D9_MemBlock) * (size_t)n));
        int count = 0;
        if (blocks) g_registry.ForEach([&](const D9_MemBlock& b) { blocks[count++] = b; });
        std::sort(blocks, blocks + count, [](const D9_MemBlock& a, const D9_MemBlock& b) {
            int c = strcmp(a.function ? a.function : "", b.function ? b.function : "");
            return c != 0 ? c < 0 : a.size < b.size;
        });
        D9_Log(D9_LOG_DBG, "There are %d memory blocks registered.\n", n);
        D9_Log(D9_LOG_DBG, "%s", g_dash);
        D9_Log(D9_LOG_DBG, "%4s NEW %8s %8s %12s %20s %8s %40s %16s\n", "NO", "ADDR", "ID", "SIZE", "FUNC", "LINE", "FILE",
               "CONTENT");
        for (int i = 0; i < count; i++) {
            const D9_MemBlock& b = blocks[i];
            char preview[16];
            Preview(b, preview);
            D9_Log(D9_LOG_DBG, "%4d  %c  %08llx %8x %12d %20s %8d %40s %16s ", i + 1, b.mode == D9_MEM_OBJECT ? '*' : ' ',
                   (unsigned long long)(uintptr_t)b.address, -1, b.size, b.function, b.line, b.file, preview);
            D9_Log(D9_LOG_DBG, "\n");
        }
        free(blocks);
        D9_Log(D9_LOG_DBG, "%s", g_dash);
        D9_Log(D9_LOG_DBG, "size             = %d = %d (malloc) + %d (new)\n", g_count.total, g_count.buffers,
               g_count.objects);
        D9_Log(D9_LOG_DBG, "calls            = %d (malloc) / %d (free)\n", g_count.malloc_calls, g_count.free_calls);
        D9_Log(D9_LOG_DBG, "calls            = %d (new) / %d (delete)\n", g_count.new_calls, g_count.delete_calls);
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
