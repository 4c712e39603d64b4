// Which addresses hold a live buffer of the memory tracker, for
// Engine/Common/D9Memory.cpp only: one bit for each 16 bytes of address
// space, in leaves of 2 MB of it. A buffer carries its own record in a header
// just before it, so the tracker's question on a release is only whether the
// address is one of its buffers; the bits of a whole heap take 1/128 of its
// size (128 KB for 16 MB) and stay in cache where a table of records keyed by
// address would not. The leaves are found through a small directory. Its
// memory comes from the plain allocator, and it lives as long as the
// process: a buffer can outlive the tracker's registry and must still be told
// from foreign memory when it is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Engine/Common/D9MemoryRegistry.h"

class d9MemShadow {
public:
    // Where an address's mark is kept.
    struct Mark {
        uint64_t* word;
        unsigned bit;
        bool IsSet() const { return *word >> bit & 1; }
        void Clear() const { *word &= ~((uint64_t)1 << bit); }
    };

    // Where the address's mark is kept; false when its region has no leaf. A
    // heap's regions take the first entry they may take in the directory, so
    // the search seldom goes further. It makes no call, so that a release
    // that finds its buffer needs no frame.
    D9_HOT bool Find(const void* address, Mark& mark) const
    {
        uintptr_t a = (uintptr_t)address, region = a >> kRegionBits;
        const Entry* entry = &m_directory[region & m_mask];
        if (entry->region != region) [[unlikely]] {
            do {
                if (entry->region == kNoRegion) return false;
                entry = entry == &m_directory[m_mask] ? m_directory : entry + 1;
            } while (entry->region != region);
        }
        mark = MarkIn(entry->leaf, a);
        return true;
    }

    // False when there is no memory for a new leaf; the address is then not
    // marked.
    D9_HOT bool Set(const void* address)
    {
        uintptr_t a = (uintptr_t)address, region = a >> kRegionBits;
        const Entry& entry = m_directory[region & m_mask];
        uint64_t* leaf = entry.region == region ? entry.leaf : Leaf(region);
        if (!leaf) return false;
        Mark mark = MarkIn(leaf, a);
        *mark.word |= (uint64_t)1 << mark.bit;
        return true;
    }

    // Calls fn with every marked address.
    template <class Fn>
    void ForEach(Fn fn) const
    {
        for (size_t e = 0; e <= m_mask; e++) {
            const Entry& entry = m_directory[e];
            for (size_t w = 0; entry.region != kNoRegion && w < kLeafWords; w++)
                for (uint64_t bits = entry.leaf[w]; bits; bits &= bits - 1) {
                    size_t granule = w * 64 + (size_t)__builtin_ctzll(bits);
                    fn((void*)(entry.region << kRegionBits | granule << kGranuleBits));
                }
        }
    }

private:
    static constexpr int kGranuleBits = 4; // heap blocks are 16-byte aligned
    static constexpr int kRegionBits = 21;
    static constexpr size_t kLeafWords = ((size_t)1 << (kRegionBits - kGranuleBits)) / 64;
    static_assert(alignof(std::max_align_t) >= ((size_t)1 << kGranuleBits), "a bit for each heap block");

    struct Entry {
        uintptr_t region;
        uint64_t* leaf;
    };

    static Mark MarkIn(uint64_t* leaf, uintptr_t a)
    {
        return Mark{leaf + (a >> (kGranuleBits + 6) & (kLeafWords - 1)), (unsigned)(a >> kGranuleBits & 63)};
    }

    // The region's leaf, made when it has none; null when there is no memory
    // for it.
    D9_COLD uint64_t* Leaf(uintptr_t region)
    {
        size_t e = Place(region);
        if (m_directory[e].region == region) return m_directory[e].leaf;
        if (!Grow()) return nullptr;
        uint64_t* leaf = static_cast<uint64_t*>(calloc(kLeafWords, sizeof(uint64_t)));
        if (!leaf) return nullptr;
        m_directory[Place(region)] = Entry{region, leaf};
        m_count++;
        return leaf;
    }

    // The region's entry, or the empty entry where it would go.
    size_t Place(uintptr_t region) const
    {
        size_t e = region & m_mask;
        while (m_directory[e].region != region && m_directory[e].region != kNoRegion) e = (e + 1) & m_mask;
        return e;
    }

    // Room for one more leaf, the directory kept at most half full.
    bool Grow()
    {
        if (m_directory != m_none && (m_count + 1) * 2 <= m_mask + 1) return true;
        size_t entries = m_directory != m_none ? (m_mask + 1) * 2 : 16;
        Entry* fresh = static_cast<Entry*>(malloc(entries * sizeof(Entry)));
        if (!fresh) return false;
        for (size_t e = 0; e < entries; e++) fresh[e] = Entry{kNoRegion, nullptr};
        Entry* old = m_directory;
        size_t oldentries = m_mask + 1;
        m_directory = fresh;
        m_mask = entries - 1;
        for (size_t e = 0; e < oldentries; e++)
            if (old[e].region != kNoRegion) m_directory[Place(old[e].region)] = old[e];
        if (old != m_none) free(old);
        return true;
    }

    // No address lies in this region, so it marks the directory's empty
    // entries. Until the first leaf, the directory is two such entries.
    static constexpr uintptr_t kNoRegion = ~(uintptr_t)0;
    Entry m_none[2] = {{kNoRegion, nullptr}, {kNoRegion, nullptr}};
    Entry* m_directory = m_none;
    size_t m_mask = 1;  // directory entries - 1
    size_t m_count = 0; // leaves
};
