// Tracked against plain malloc+free with 100,000 live blocks. "Pair" allocates
// a block and frees it again while the 100,000 others stay alive; "Replace"
// releases one live block, chosen in a fixed pseudo-random order, and
// allocates its replacement, so most lookups miss the cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"

namespace {

// Blocks kept alive through each benchmark, so the allocator always works next to 100,000 others.
constexpr int kLive = 100000;

// 65,536 slots (0 to kLive - 1) and sizes (16 to 255 bytes) from a fixed seed. Plain and tracked
// versions replay the same sequence.
struct Workload {
    std::vector<unsigned> slot;
    std::vector<unsigned> size;
    Workload()
    {
        std::mt19937 rng(42);
        for (int i = 0; i < 1 << 16; i++) {
            slot.push_back(rng() % kLive);
            size.push_back(16 + rng() % 240);
        }
    }
};
const Workload g_work;

void PlainReplace(benchmark::State& state)
{
    std::vector<void*> live(kLive);
    // i % 65536 reuses the size table for the 100,000 starting blocks.
    for (int i = 0; i < kLive; i++) live[i] = malloc(g_work.size[i % g_work.size.size()]);
    size_t k = 0;
    for (auto _ : state) {
        // k & 0xFFFF wraps into the 65,536 entries, and the replacement takes the size at the same
        // position.
        unsigned s = g_work.slot[k & 0xFFFF];
        free(live[s]);
        live[s] = malloc(g_work.size[k & 0xFFFF]);
        benchmark::DoNotOptimize(live[s]);
        k++;
    }
    for (void* p : live) free(p);
}

void TrackedReplace(benchmark::State& state)
{
    // The tracker is set up per benchmark and torn down by D9_MemDone only after every block has
    // been freed.
    D9_LogInitChannels(0);
    D9_MemInit();
    std::vector<void*> live(kLive);
    for (int i = 0; i < kLive; i++) live[i] = D9_Malloc(g_work.size[i % g_work.size.size()], D9_HERE);
    size_t k = 0;
    for (auto _ : state) {
        unsigned s = g_work.slot[k & 0xFFFF];
        D9_Free(live[s], D9_HERE);
        live[s] = D9_Malloc(g_work.size[k & 0xFFFF], D9_HERE);
        benchmark::DoNotOptimize(live[s]);
        k++;
    }
    // Reported after the timed loop, while the 100,000 live blocks are still held.
    state.counters["live"] = D9_MemBlockCount();
    for (void* p : live) D9_Free(p, D9_HERE);
    D9_MemDone();
}

void PlainPair(benchmark::State& state)
{
    std::vector<void*> live(kLive);
    for (int i = 0; i < kLive; i++) live[i] = malloc(g_work.size[i % g_work.size.size()]);
    size_t k = 0;
    for (auto _ : state) {
        void* p = malloc(g_work.size[k++ & 0xFFFF]);
        benchmark::DoNotOptimize(p);
        free(p);
    }
    for (void* p : live) free(p);
}

void TrackedPair(benchmark::State& state)
{
    D9_LogInitChannels(0);
    D9_MemInit();
    std::vector<void*> live(kLive);
    for (int i = 0; i < kLive; i++) live[i] = D9_Malloc(g_work.size[i % g_work.size.size()], D9_HERE);
    size_t k = 0;
    for (auto _ : state) {
        // Only one extra block exists at a time on top of the live ones.
        void* p = D9_Malloc(g_work.size[k++ & 0xFFFF], D9_HERE);
        benchmark::DoNotOptimize(p);
        D9_Free(p, D9_HERE);
    }
    state.counters["live"] = D9_MemBlockCount();
    for (void* p : live) D9_Free(p, D9_HERE);
    D9_MemDone();
}

} // namespace

BENCHMARK(PlainPair);
BENCHMARK(TrackedPair);
BENCHMARK(PlainReplace);
BENCHMARK(TrackedReplace);
