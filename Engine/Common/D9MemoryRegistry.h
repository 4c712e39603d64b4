// The memory tracker's record of live blocks, for Engine/Common/D9Memory.cpp
// only. Its memory comes from the plain allocator and the system's tables for
// random reads (D9MemorySystem.h), so the tracker never tracks itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Engine/Common/D9MemorySystem.h"

// The allocation paths are inlined whole into the tracker's entry points;
// logs, growth and other rare paths stay out of their way.
#define D9_HOT inline __attribute__((always_inline))
#define D9_COLD __attribute__((cold, noinline))

enum d9MemMode { D9_MEM_BUFFER = 0, D9_MEM_OBJECT = 1 };

struct D9_MemBlock {
    void* address;
    size_t size;
    int mode;
    int line;
    const char* file;
    const char* function;
};

// The call sites (file, line, function) that blocks were registered from,
// each under a small id that the registry's slots carry in place of the three
// fields. Call sites are few and fixed, so the table stays small and in
// cache. It only grows: an id, once given, names its call site until Clear.
class d9MemOrigins {
public:
    static constexpr int kIdBits = 20;
    static constexpr uint32_t kFull = 0; // no id: ids are used up or the table cannot grow

    // The call site's id, entered when it is new. Blocks in a row often come
    // from one call site, so the site found last is tried first; the index
    // holds the call sites themselves, so a lookup there reads one entry.
    D9_HOT uint32_t Id(const char* file, int line, const char* function)
    {
        if (Is(m_last, file, line, function)) return m_last.id;
        for (size_t i = Hash(line, function) & m_mask;; i = (i + 1) & m_mask) {
            const Origin& o = m_index[i];
            if (Is(o, file, line, function)) {
                m_last = o;
                return o.id;
            }
            if (o.id == 0) return Enter(file, line, function);
        }
    }

    bool Create() { return Reindex(256); }

    const char* File(uint32_t id) const { return m_origins[id].file; }
    int Line(uint32_t id) const { return m_origins[id].line; }
    const char* Function(uint32_t id) const { return m_origins[id].function; }

    void Clear()
    {
        free(m_origins);
        free(m_index);
        *this = d9MemOrigins();
    }

private:
    struct Origin {
        const char* file;
        const char* function;
        int line;
        uint32_t id; // 0 in an empty entry of the index
    };

    static constexpr uint32_t kMaxId = ((uint32_t)1 << kIdBits) - 1;

    static bool Is(const Origin& o, const char* file, int line, const char* function)
    {
        return o.function == function && o.line == line && o.file == file && o.id != 0;
    }

    // Call sites in one function differ by line, functions by their name's
    // address; the file takes part only in the comparison.
    static size_t Hash(int line, const char* function)
    {
        return (size_t)(((uint64_t)(uintptr_t)function + (uint32_t)line) * 0x9E3779B97F4A7C15u >> 32);
    }

    // Ids start at 1; the index is kept at most a quarter full, so that call
    // sites seldom share a first entry.
    D9_COLD uint32_t Enter(const char* file, int line, const char* function)
    {
        if (m_count == kMaxId) return kFull;
        uint32_t id = m_count + 1;
        if (id >= m_capacity) {
            uint32_t capacity = m_capacity ? m_capacity * 2 : 64;
            Origin* grown = static_cast<Origin*>(realloc(m_origins, sizeof(Origin) * capacity));
            if (!grown) return kFull;
            m_origins = grown;
            m_capacity = capacity;
        }
        if ((size_t)id * 4 > m_mask && !Reindex((m_mask + 1) * 2)) return kFull;
        m_origins[id] = Origin{file, function, line, id};
        Place(m_origins[id]);
        m_count = id;
        return id;
    }

    void Place(const Origin& o)
    {
        size_t i = Hash(o.line, o.function) & m_mask;
        while (m_index[i].id != 0) i = (i + 1) & m_mask;
        m_index[i] = o;
    }

    bool Reindex(size_t entries)
    {
        Origin* fresh = static_cast<Origin*>(calloc(entries, sizeof(Origin)));
        if (!fresh) return false;
        free(m_index);
        m_index = fresh;
        m_mask = entries - 1;
        for (uint32_t id = 1; id <= m_count; id++) Place(m_origins[id]);
        return true;
    }

    Origin m_last{};             // the site found last
    Origin* m_origins = nullptr; // by id; entry 0 unused
    Origin* m_index = nullptr;
    size_t m_mask = 0; // index entries - 1
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

// The registry of objects (D9_New): an open-addressing table keyed by the
// object's address, linear probing, with removed slots marked rather than
// emptied. A slot's other word holds the size (below 2^44 bytes, 16 TiB) and
// the id of the call site, so a 16-byte slot holds everything a release
// needs. Buffers carry their record themselves; the registry also keeps the
// call sites for both. The table's memory is asked for in huge pages once it
// is large, so that lookups at random seldom miss the TLB. Live and removed
// slots together never fill more than half the table; when they would, the
// table is rebuilt, and doubled until the live objects fill less than 3/8 of
// it.
class d9MemRegistry {
public:
    static constexpr size_t kNone = ~(size_t)0;
    static constexpr int kSizeBits = 64 - d9MemOrigins::kIdBits;
    static constexpr uint64_t kSizeMask = ((uint64_t)1 << kSizeBits) - 1;

    bool Create() { return m_origins.Create() && Rebuild(1024); }

    void Destroy()
    {
        d9MemSystem::FreeTable(m_slots, (m_mask + 1) * sizeof(Slot));
        m_origins.Clear();
        *this = d9MemRegistry();
    }

    bool Exists() const { return m_slots != nullptr; }
    int Count() const { return m_count; }

    // The id of a call site, d9MemOrigins::kFull when it cannot be entered.
    D9_HOT uint32_t Origin(const char* file, int line, const char* function)
    {
        return m_origins.Id(file, line, function);
    }

    // False when the table cannot grow or the call site has no id; the block
    // then goes unrecorded.
    // The newest block always takes its home slot: the members of the run
    // from there to the first free (empty or removed) slot move one slot on,
    // which keeps each within its probe run. Most blocks are released soon
    // after they are allocated, and are then found at the first probe.
    D9_HOT bool Add(void* address, size_t size, uint32_t origin)
    {
        if (origin == d9MemOrigins::kFull) return false;
        if (m_used >= m_limit && !Rebuild(m_mask + 1)) return false;
        // The fields are read once: to the compiler, a slot written below
        // could be one of them.
        Slot* slots = m_slots;
        size_t mask = m_mask, home = Home(address, mask), i = home;
        while (slots[i].key > kRemoved) i = (i + 1) & mask;
        m_used += slots[i].key == kEmpty;
        for (size_t prev; i != home; i = prev) {
            prev = (i - 1) & mask;
            slots[i] = slots[prev];
        }
        slots[home] = Slot{(uintptr_t)address, Pack(size, origin)};
        m_count++;
        return true;
    }

    D9_HOT size_t Find(const void* address) const
    {
        const Slot* slots = m_slots;
        size_t mask = m_mask;
        for (size_t i = Home(address, mask);; i = (i + 1) & mask) {
            if (slots[i].key == (uintptr_t)address) return i;
            if (slots[i].key == kEmpty) return kNone;
        }
    }

    // What a release needs: the object's size.
    size_t Size(size_t i) const { return SizeOf(m_slots[i].word); }

    D9_MemBlock Get(size_t i) const { return Block((void*)m_slots[i].key, D9_MEM_OBJECT, m_slots[i].word); }

    // A size and a call site's id in one word, as a slot or a buffer's header
    // keeps them.
    static uint64_t Pack(size_t size, uint32_t origin) { return (uint64_t)size | (uint64_t)origin << kSizeBits; }
    static size_t SizeOf(uint64_t word) { return (size_t)(word & kSizeMask); }
    static uint32_t OriginOf(uint64_t word) { return (uint32_t)(word >> kSizeBits); }

    // A block's description from its packed size and call site.
    D9_MemBlock Block(void* address, int mode, uint64_t word) const
    {
        uint32_t origin = OriginOf(word);
        return D9_MemBlock{address,
                           SizeOf(word),
                           mode,
                           m_origins.Line(origin),
                           m_origins.File(origin),
                           m_origins.Function(origin)};
    }

    D9_HOT void Remove(size_t i)
    {
        m_slots[i].key = kRemoved;
        m_count--;
    }

    template <class Fn>
    void ForEach(Fn fn) const
    {
        for (size_t i = 0; m_slots && i <= m_mask; i++)
            if (m_slots[i].key > kRemoved) fn(Get(i));
    }

private:
    static constexpr uintptr_t kEmpty = 0;
    static constexpr uintptr_t kRemoved = 1; // heap blocks are aligned: none lives at 0 or 1

    struct Slot {
        uintptr_t key; // the object's address, or kEmpty, or kRemoved
        uint64_t word; // size in the low kSizeBits, call site id above
    };
    static_assert(sizeof(Slot) == 16, "four slots to a cache line");

    static size_t Home(const void* address, size_t mask)
    {
        // Heap blocks are 16-byte aligned and at least 32 bytes apart, so
        // neighbouring blocks take neighbouring slots, at most every other
        // one: lookups stay cache-friendly and probe runs short.
        return (size_t)((uintptr_t)address >> 4) & mask;
    }

    // Moves the live blocks into a table of at least the given size,
    // dropping the removed slots.
    D9_COLD bool Rebuild(size_t slots)
    {
        while ((size_t)m_count * 8 >= slots * 3) slots *= 2;
        Slot* fresh = static_cast<Slot*>(d9MemSystem::AllocTable(slots * sizeof(Slot)));
        if (!fresh) return false;
        Slot* old = m_slots;
        size_t oldslots = old ? m_mask + 1 : 0;
        m_slots = fresh;
        m_mask = slots - 1;
        m_limit = slots / 2;
        m_used = 0;
        for (size_t i = 0; i < oldslots; i++) {
            if (old[i].key <= kRemoved) continue;
            size_t j = Home((void*)old[i].key, m_mask);
            while (fresh[j].key != kEmpty) j = (j + 1) & m_mask;
            fresh[j] = old[i];
            m_used++;
        }
        d9MemSystem::FreeTable(old, oldslots * sizeof(Slot));
        return true;
    }

    d9MemOrigins m_origins;
    Slot* m_slots = nullptr;
    size_t m_mask = 0;
    size_t m_used = 0;  // live and removed slots
    size_t m_limit = 0; // the most m_used may reach
    int m_count = 0;    // live slots
};
