#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef _WIN32
#include <malloc.h>
#endif
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "tests/support/LogCapture.h"

namespace {

#ifdef _WIN32
const size_t kEmptyBlock = 1;
#else
const size_t kEmptyBlock = 0;
#endif

const std::string D(70, '-');

class Memory : public ::testing::Test {
protected:
    void SetUp() override
    {
        D9_MemInit();
        m_start = D9_MemCounters();
    }
    void TearDown() override { D9_MemDone(); }
    d9MemCounters Delta() const
    {
        d9MemCounters now = D9_MemCounters();
        return {now.total - m_start.total,
                now.peak,
                now.buffers - m_start.buffers,
                now.objects - m_start.objects,
                now.malloc_calls - m_start.malloc_calls,
                now.free_calls - m_start.free_calls,
                now.new_calls - m_start.new_calls,
                now.delete_calls - m_start.delete_calls};
    }
    d9MemCounters m_start;
};

struct Probe {
    int value = 7;
    virtual ~Probe() = default;
};

struct Throws {
    Throws() { throw std::runtime_error("constructor failed"); }
    char pad[40];
};

TEST_F(Memory, CountersFollowBothFamilies)
{
    LogCapture log;
    void* a = D9_Malloc(100, D9_HERE);
    Probe* p = new (D9_HERE) Probe;
    d9MemCounters d = Delta();
    EXPECT_EQ(d.buffers, 100);
    EXPECT_EQ(d.objects, (int)sizeof(Probe));
    EXPECT_EQ(d.total, 100 + (int)sizeof(Probe));
    EXPECT_EQ(d.malloc_calls, 1);
    EXPECT_EQ(d.new_calls, 1);
    EXPECT_EQ(D9_MemBlockCount(), 2);

    a = D9_Realloc(a, 300, D9_HERE);
    EXPECT_EQ(Delta().buffers, 300);
    EXPECT_EQ(Delta().malloc_calls, 1) << "a realloc of a live block is not a malloc call";

    D9_Free(a, D9_HERE);
    D9_DeleteObj(p, D9_HERE);
    d = Delta();
    EXPECT_EQ(d.total, 0);
    EXPECT_EQ(d.free_calls, 1);
    EXPECT_EQ(d.delete_calls, 1);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(Memory, ReallocOfNullIsAMallocThatLeavesThePeak)
{
    LogCapture log;
    int peak = D9_MemCounters().peak;
    void* big = D9_Realloc(nullptr, peak + 4096, D9_HERE);
    EXPECT_EQ(D9_MemCounters().peak, peak);
    EXPECT_EQ(Delta().malloc_calls, 1);
    D9_Free(big, D9_HERE);
    void* again = D9_Malloc(peak + 4096, D9_HERE);
    EXPECT_GE(D9_MemCounters().peak, peak + 4096);
    D9_Free(again, D9_HERE);
}

TEST_F(Memory, FreeNullIsLoggedAndHarmless)
{
    LogCapture log;
    D9_Free(nullptr, "a.cpp", 12, "cA::F");
    D9_Delete(nullptr, "b.cpp", 13, "cB::G");
    EXPECT_EQ(log.Text(), "Free NULL pointer [cA::F; 12; a.cpp]\nDelete NULL pointer [cB::G; 13; b.cpp]\n");
    EXPECT_EQ(Delta().free_calls, 0);
}

TEST_F(Memory, SecondFreeIsLoggedAndNeverReachesTheHeap)
{
    LogCapture log;
    void* p = D9_Malloc(32, D9_HERE);
    D9_Free(p, "x.cpp", 5, "cX::Twice");
    d9MemCounters after = Delta();
    D9_Free(p, "x.cpp", 6, "cX::Twice"); // would be a heap double free if handed on
    EXPECT_EQ(log.Text(), "Releasing unregistered (or released) pointer [cX::Twice; 6; x.cpp]\n");
    EXPECT_EQ(Delta().total, after.total);
    EXPECT_EQ(Delta().free_calls, after.free_calls);
}

TEST_F(Memory, WrongFamilyIsLoggedAndReleased)
{
    LogCapture log;
    void* obj = D9_New(24, "n.cpp", 3, "cN::Make");
    D9_Free(obj, "f.cpp", 9, "cF::Drop");
    EXPECT_EQ(log.Text(), "Releasing pointer that don't match:   THIS: [cF::Drop; 9; f.cpp] size=24, mode=0   "
                          "TRACK:[cN::Make; 3; n.cpp] size=24, mode=1\n");
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(Delta().total, 0);
    EXPECT_EQ(Delta().objects, 0);

    // A realloc moves an object's bytes over to the buffers.
    obj = D9_New(24, D9_HERE);
    void* grown = D9_Realloc(obj, 40, D9_HERE);
    EXPECT_EQ(Delta().objects, 0);
    EXPECT_EQ(Delta().buffers, 40);
    D9_Free(grown, D9_HERE);
    EXPECT_EQ(Delta().total, 0);
}

// A realloc registers the block anew with the new size and the realloc's own
// call site, whether the heap kept the address or moved the block. A release
// with the other family shows what the registry holds.
TEST_F(Memory, ReallocRecordsTheNewSizeAndCallSite)
{
    struct Case {
        size_t from, to;
    };
    for (Case c : {Case{4096, 16}, Case{16, 24}, Case{24, 100000}, Case{100000, 0}}) {
        LogCapture log;
        void* p = D9_Malloc(c.from, "m.cpp", 1, "cM::Make");
        p = D9_Realloc(p, c.to, "r.cpp", 21, "cR::Resize");
        // Windows counts the size its heap keeps: 1 for a block of 0.
        const size_t kept = c.to ? c.to : kEmptyBlock;
        EXPECT_EQ(Delta().buffers, (int64_t)kept);
        EXPECT_EQ(D9_MemBlockCount(), 1);
        D9_DeleteFree(p, "d.cpp", 5, "cD::Drop");
        EXPECT_EQ(log.Text(),
                  "Releasing pointer that don't match:   THIS: [cD::Drop; 5; d.cpp] size=" + std::to_string(kept) +
                      ", mode=1   TRACK:[cR::Resize; 21; r.cpp] size=" + std::to_string(kept) + ", mode=0\n")
            << c.from << " -> " << c.to;
        EXPECT_EQ(Delta().total, 0);
    }
}

// A realloc that cannot be done leaves the old block registered as it was;
// an unregistered pointer is logged and gives a null result.
TEST_F(Memory, ReallocFailuresLeaveTheBlockAsItWas)
{
    LogCapture log;
    void* p = D9_Malloc(48, "m.cpp", 3, "cM::Keep");
    d9MemCounters before = Delta();
    EXPECT_THROW(D9_Realloc(p, (size_t)1 << 44, D9_HERE), d9Exception);
    EXPECT_NE(log.Text().find("ERROREXIT: Out of memory\n"), std::string::npos) << log.Text();
    EXPECT_EQ(Delta().total, before.total);
    EXPECT_EQ(D9_MemBlockCount(), 1);

    log.Clear();
    void* foreign = malloc(16);
    EXPECT_EQ(D9_Realloc(foreign, 32, "u.cpp", 8, "cU::Grow"), nullptr);
    EXPECT_EQ(log.Text(), "Releasing unregistered (or released) pointer [cU::Grow; 8; u.cpp]\n");
    free(foreign);
    EXPECT_EQ(Delta().total, before.total);
    EXPECT_EQ(Delta().malloc_calls, before.malloc_calls);

    log.Clear();
    D9_DeleteFree(p, "d.cpp", 4, "cD::Drop");
    EXPECT_EQ(log.Text(), "Releasing pointer that don't match:   THIS: [cD::Drop; 4; d.cpp] size=48, mode=1   "
                          "TRACK:[cM::Keep; 3; m.cpp] size=48, mode=0\n");
}

// Once the process has had a second thread, every call takes the lock: the
// locked paths count, register and complain like the inline ones. Each run
// is a child process, as a process never goes back to one thread.
TEST_F(Memory, LockedPathsBehaveLikeTheInlineOnes)
{
    auto run = [this](bool threaded) {
        if (threaded) std::thread([] {}).join();
        LogCapture log;
        void* a = D9_Malloc(100, D9_HERE);
        void* b = D9_Realloc(nullptr, 40, D9_HERE);
        a = D9_Realloc(a, 300, "r.cpp", 7, "cR::Grow");
        Probe* p = new (D9_HERE) Probe;
        d9MemCounters d = Delta();
        bool counted = d.buffers == 340 && d.objects == (int64_t)sizeof(Probe) && d.malloc_calls == 2 &&
                       d.new_calls == 1 && D9_MemBlockCount() == 3;
        D9_DeleteObj(p, D9_HERE);
        D9_Free(b, D9_HERE);
        D9_DeleteFree(a, "d.cpp", 5, "cD::Drop");
        D9_Free(a, "x.cpp", 6, "cX::Twice");
        d = Delta();
        bool released = d.total == 0 && d.free_calls == 1 && d.delete_calls == 2 && D9_MemBlockCount() == 0;
        bool logged = log.Text() ==
                      "Releasing pointer that don't match:   THIS: [cD::Drop; 5; d.cpp] size=300, mode=1   "
                      "TRACK:[cR::Grow; 7; r.cpp] size=300, mode=0\n"
                      "Releasing unregistered (or released) pointer [cX::Twice; 6; x.cpp]\n";
        fprintf(stderr, "counted %d released %d logged %d\n", counted, released, logged);
        std::_Exit(0);
    };
    for (bool threaded : {false, true})
        EXPECT_EXIT(run(threaded), ::testing::ExitedWithCode(0), "counted 1 released 1 logged 1") << threaded;
}

// Every kind of block the tracker can be handed, released or resized through
// every entry point. What the inline paths do while the process has one
// thread, and what the locked paths do once it has had a second, must agree
// row by row, and each row logs what the table says. Both run in one child
// process started afresh (a process never goes back to one thread); it
// prints what went wrong. Windows has no inline paths, and there the table
// alone is checked.
TEST_F(Memory, InlineAndLockedPathsAgreeOnEveryKindOfBlock)
{
    enum Kind { kBuffer, kObject, kEarlierBuffer, kUnrecordedBuffer, kUntrackedBuffer, kForeign, kFreed, kDeleted, kNull };
    enum Op { kFree, kDelete, kDeleteFree, kRealloc };
    enum Outcome { kDone, kMismatch, kUnregistered, kNullLine };
    struct Row {
        Kind kind;
        Op op;
        Outcome outcome;
    };
    std::vector<Row> rows;
    for (Op op : {kFree, kDelete, kDeleteFree, kRealloc}) {
        rows.push_back({kBuffer, op, op == kFree || op == kRealloc ? kDone : kMismatch});
        rows.push_back({kObject, op, op == kDelete || op == kDeleteFree ? kDone : kMismatch});
        for (Kind kind : {kEarlierBuffer, kUnrecordedBuffer, kUntrackedBuffer, kForeign, kFreed, kDeleted})
            rows.push_back({kind, op, kUnregistered});
        rows.push_back({kNull, op, op == kRealloc ? kDone : kNullLine});
    }
    auto Make = [](Kind kind) -> void* {
        void* p = nullptr;
        switch (kind) {
        case kBuffer: return D9_Malloc(24, "m.cpp", 1, "cM::Make");
        case kObject: return D9_New(24, "n.cpp", 2, "cN::Make");
        case kEarlierBuffer:
            p = D9_Malloc(24, D9_HERE);
            D9_MemDone();
            D9_MemInit();
            return p;
        case kUnrecordedBuffer:
            D9_MemDone();
            p = D9_Malloc(24, D9_HERE);
            D9_MemInit();
            return p;
        case kUntrackedBuffer:
            p = D9_Malloc(24, D9_HERE);
            D9_Delete(p, D9_HERE);
            return p;
        case kForeign: return malloc(24);
        case kFreed:
            p = D9_Malloc(24, D9_HERE);
            D9_Free(p, D9_HERE);
            return p;
        case kDeleted:
            p = D9_New(24, D9_HERE);
            D9_DeleteFree(p, D9_HERE);
            return p;
        case kNull: return nullptr;
        }
        return p;
    };
    const char* const site = "[cO::Op; 5; o.cpp]";
    auto Expected = [&](const Row& row) -> std::string {
        bool objectop = row.op == kDelete || row.op == kDeleteFree;
        switch (row.outcome) {
        case kDone: return "";
        case kMismatch:
            return std::string("Releasing pointer that don't match:   THIS: ") + site + " size=24, mode=" +
                   (objectop ? "1" : "0") + "   TRACK:" +
                   (row.kind == kBuffer ? "[cM::Make; 1; m.cpp] size=24, mode=0\n"
                                        : "[cN::Make; 2; n.cpp] size=24, mode=1\n");
        case kUnregistered: return std::string("Releasing unregistered (or released) pointer ") + site + "\n";
        case kNullLine: return std::string(objectop ? "Delete" : "Free") + " NULL pointer " + site + "\n";
        }
        return "";
    };
    // What a row did: its log, how the counters and the live blocks moved,
    // and whether a realloc gave a block.
    auto Run = [&](const Row& row) {
        void* p;
        {
            LogCapture setup;
            p = Make(row.kind);
        }
        d9MemCounters before = D9_MemCounters();
        int blocks = D9_MemBlockCount();
        LogCapture log;
        bool result = true;
        switch (row.op) {
        case kFree: D9_Free(p, "o.cpp", 5, "cO::Op"); break;
        case kDelete: D9_Delete(p, "o.cpp", 5, "cO::Op"); break;
        case kDeleteFree: D9_DeleteFree(p, "o.cpp", 5, "cO::Op"); break;
        case kRealloc: result = D9_Realloc(p, 40, "o.cpp", 5, "cO::Op") != nullptr; break;
        }
        d9MemCounters after = D9_MemCounters();
        char moved[200];
        snprintf(moved, sizeof(moved), "total %lld buffers %lld objects %lld calls %lld/%lld/%lld/%lld blocks %d%s",
                 (long long)(after.total - before.total), (long long)(after.buffers - before.buffers),
                 (long long)(after.objects - before.objects), (long long)(after.malloc_calls - before.malloc_calls),
                 (long long)(after.free_calls - before.free_calls), (long long)(after.new_calls - before.new_calls),
                 (long long)(after.delete_calls - before.delete_calls), D9_MemBlockCount() - blocks,
                 result ? "" : " no block");
        return std::pair<std::string, std::string>(log.Text(), moved);
    };
    auto child = [&] {
        std::vector<std::pair<std::string, std::string>> inline_runs, locked_runs;
        for (const Row& row : rows) inline_runs.push_back(Run(row));
        std::thread([] {}).join();
        for (const Row& row : rows) locked_runs.push_back(Run(row));
        int problems = 0;
        for (size_t i = 0; i < rows.size(); i++) {
            const Row& row = rows[i];
            const auto& [log, moved] = locked_runs[i];
            std::string unchanged = "total 0 buffers 0 objects 0 calls 0/0/0/0 blocks 0";
            if (row.op == kRealloc) unchanged += " no block";
            std::string wrong;
            if (inline_runs[i] != locked_runs[i])
                wrong = "inline: " + inline_runs[i].first + inline_runs[i].second;
            else if (log != Expected(row))
                wrong = "expected: " + Expected(row);
            else if (row.outcome == kUnregistered && moved != unchanged)
                wrong = "expected: " + unchanged;
            if (wrong.empty()) continue;
            problems++;
            fprintf(stderr, "kind %d op %d, locked: %s%s\n  %s\n", row.kind, row.op, log.c_str(), moved.c_str(),
                    wrong.c_str());
        }
        fprintf(stderr, "problems: %d\n", problems);
        std::_Exit(0);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "problems: 0\n");
}

// Every block keeps its own call site among many: call sites that differ in
// file, line or function only, and lines of any size.
TEST_F(Memory, ManyCallSitesAreTold)
{
    static const char* const files[] = {"a.cpp", "b.cpp"};
    static const char* const functions[] = {"cA::F", "cB::G", "cC::H"};
    auto Line = [](int i) { return i / 6 == 400 ? 3000000 + i : i / 6; };
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; i++) blocks.push_back(D9_Malloc(8, files[i % 2], Line(i), functions[i % 3]));
    for (int i = 0; i < 3000; i++) {
        LogCapture log;
        D9_DeleteFree(blocks[i], "d.cpp", 1, "x");
        std::string track = "TRACK:[" + std::string(functions[i % 3]) + "; " + std::to_string(Line(i)) + "; " +
                            files[i % 2] + "] size=8, mode=0\n";
        ASSERT_NE(log.Text().find(track), std::string::npos) << log.Text();
    }
    EXPECT_EQ(Delta().total, 0);
}

// The release's side of a mismatch shows the size the heap keeps for the
// block when it is released, the record's side the size it was given; they
// differ for a block the heap shrank in place behind the tracker's back.
TEST_F(Memory, MismatchShowsTheSizeTheReleaseSees)
{
#ifdef _WIN32
    LogCapture log;
    void* obj = D9_New(64, "n.cpp", 3, "cN::Make");
    ASSERT_EQ(_expand(obj, 16), obj) << "the heap shrinks a block where it is";
    D9_Free(obj, "f.cpp", 9, "cF::Drop");
    EXPECT_EQ(log.Text(), "Releasing pointer that don't match:   THIS: [cF::Drop; 9; f.cpp] size=16, mode=0   "
                          "TRACK:[cN::Make; 3; n.cpp] size=64, mode=1\n");
    EXPECT_EQ(Delta().total, 0) << "the counters drop what they counted";
#else
    GTEST_SKIP() << "this heap has no block-size query: a release knows its block's size from the record alone";
#endif
}

TEST_F(Memory, ThrowingConstructorGivesItsMemoryBack)
{
    LogCapture log;
    EXPECT_THROW(new (D9_HERE) Throws, std::runtime_error);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(Delta().objects, 0);
    EXPECT_EQ(log.Text(), "");
}

// 40,000 blocks take a table of 2 MB, mapped in huge pages.
TEST_F(Memory, ManyBlocksAreFoundInAnyOrder)
{
    LogCapture log;
    std::vector<void*> blocks;
    for (int i = 0; i < 40000; i++) blocks.push_back(D9_Malloc(1 + i % 200, D9_HERE));
    EXPECT_EQ(D9_MemBlockCount(), 40000);
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(9));
    for (size_t i = 0; i < blocks.size(); i += 2) D9_Free(blocks[i], D9_HERE);
    for (size_t i = 0; i < blocks.size(); i += 2) blocks[i] = D9_Malloc(64, D9_HERE);
    for (void* b : blocks) D9_Free(b, D9_HERE);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(Delta().total, 0);
    EXPECT_EQ(log.Text(), "") << "every release found its block";
}

// Long churn: released slots are reused, newcomers push older blocks along
// their probe runs, and the table is rebuilt many times over. Every release
// must still find its own block, with its own size.
TEST_F(Memory, ChurnFindsEveryBlockWithItsSize)
{
    LogCapture log;
    std::mt19937 rng(5);
    std::vector<std::pair<void*, int>> live;
    long long bytes = 0;
    for (int i = 0; i < 3000; i++) {
        int size = 1 + (int)(rng() % 300);
        live.emplace_back(D9_Malloc(size, D9_HERE), size);
        bytes += size;
    }
    for (int i = 0; i < 200000; i++) {
        auto& [block, size] = live[rng() % live.size()];
        D9_Free(block, D9_HERE);
        bytes -= size;
        size = 1 + (int)(rng() % 300);
        block = D9_Malloc(size, D9_HERE);
        bytes += size;
        if (i % 1000 == 0) {
            ASSERT_EQ(Delta().buffers, bytes) << "after " << i << " replacements";
        }
    }
    EXPECT_EQ(D9_MemBlockCount(), 3000);
    for (auto& [block, size] : live) D9_Free(block, D9_HERE);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(Delta().total, 0);
    EXPECT_EQ(log.Text(), "") << "every release found its block";
}

// Sizes and totals beyond 32 bits: a block of 2 GiB, and more than 2 GiB
// alive, are counted and reported with their true sizes. The blocks are never
// touched, so they cost address space only.
TEST_F(Memory, BlocksOfTwoGigabytesAndMoreAreCounted)
{
    const size_t big = (size_t)2 << 30, more = (size_t)3 << 29;
    void* a = D9_Malloc(big, "big.cpp", 70000, "huge");
    void* b = D9_Realloc(nullptr, more, D9_HERE);
    d9MemCounters d = Delta();
    EXPECT_EQ(d.buffers, (int64_t)(big + more));
    EXPECT_EQ(d.total, (int64_t)(big + more));
    EXPECT_GE(D9_MemCounters().peak, (int64_t)big);
    {
        LogCapture log;
        D9_MemReport(1);
        EXPECT_NE(log.Text().find(" 2147483648                 huge    70000"), std::string::npos) << log.Text();
    }
    D9_Free(a, D9_HERE);
    D9_Free(b, D9_HERE);
    EXPECT_EQ(Delta().total, 0);
}

// A buffer outlives the registry it was made under. Without a registry its
// release and resizing hand the right memory to the heap (the sanitizers
// would tell otherwise); under a later registry it is unregistered, and is
// refused like any foreign pointer.
TEST_F(Memory, BuffersOutliveTheirRegistry)
{
    LogCapture log;
    void* kept = D9_Malloc(40, D9_HERE);
    void* grown = D9_Malloc(8, D9_HERE);
    memset(grown, 'g', 8);
    D9_MemDone();
    EXPECT_EQ(D9_MemBlockCount(), 0);
    grown = D9_Realloc(grown, 5000, D9_HERE);
    EXPECT_EQ(memcmp(grown, "gggggggg", 8), 0);
    D9_Free(grown, D9_HERE);
    void* unrecorded = D9_Malloc(24, D9_HERE);

    D9_MemInit();
    m_start = D9_MemCounters();
    D9_Free(kept, "k.cpp", 1, "cK::Old");
    D9_Free(unrecorded, "u.cpp", 2, "cU::None");
    void* foreign = malloc(32);
    D9_Free(foreign, "f.cpp", 3, "cF::Foreign");
    EXPECT_EQ(log.Text(), "Releasing unregistered (or released) pointer [cK::Old; 1; k.cpp]\n"
                          "Releasing unregistered (or released) pointer [cU::None; 2; u.cpp]\n"
                          "Releasing unregistered (or released) pointer [cF::Foreign; 3; f.cpp]\n");
    EXPECT_EQ(Delta().total, 0);
    EXPECT_EQ(Delta().free_calls, 0);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    free(foreign);

    D9_MemDone();
    D9_Free(kept, D9_HERE);
    D9_Free(unrecorded, D9_HERE);
    D9_MemInit();
}

// Untracking a buffer as an object complains and leaves it unregistered: a
// later release is refused rather than counted twice.
TEST_F(Memory, UntrackedBufferStaysUnregistered)
{
    LogCapture log;
    void* p = D9_Malloc(8, "m.cpp", 1, "cM::Make");
    D9_Delete(p, "d.cpp", 2, "cD::Drop");
    D9_Free(p, "f.cpp", 3, "cF::Again");
    EXPECT_EQ(log.Text(), "Releasing pointer that don't match:   THIS: [cD::Drop; 2; d.cpp] size=8, mode=1   "
                          "TRACK:[cM::Make; 1; m.cpp] size=8, mode=0\n"
                          "Releasing unregistered (or released) pointer [cF::Again; 3; f.cpp]\n");
    EXPECT_EQ(Delta().total, 0);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    D9_MemDone();
    D9_Free(p, D9_HERE);
    D9_MemInit();
}

// Buffers far apart in the address space, each in a region of its own: the
// heap maps blocks of this size apart. They are never touched beyond their
// records.
TEST_F(Memory, BuffersFarApartAreFound)
{
    LogCapture log;
    const size_t size = (size_t)40 << 20;
    std::vector<void*> blocks;
    for (int i = 0; i < 40; i++) blocks.push_back(D9_Malloc(size, D9_HERE));
    EXPECT_EQ(D9_MemBlockCount(), 40);
    EXPECT_EQ(Delta().buffers, (int64_t)(40 * size));
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(3));
    for (void* b : blocks) D9_Free(b, D9_HERE);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(Delta().total, 0);
    EXPECT_EQ(log.Text(), "") << "every release found its block";
}

TEST_F(Memory, EmptyReportIsThreeLines)
{
    LogCapture log;
    D9_MemReport(1);
    std::string kb = std::to_string(D9_MemCounters().peak / 1024);
    EXPECT_EQ(log.Text(), D + "\nMEMORY REPORT  (" + kb + " Kb used)\n" + D + "\n");
}

struct Plain {
    char text[8] = "obj";
};

TEST_F(Memory, ReportListsLiveBlocksSortedWithPreview)
{
    LogCapture log;
    char* text = static_cast<char*>(D9_Malloc(12, "w.cpp", 7, "zeta"));
    memcpy(text, "hello\nworld", 12);
    char* raw = static_cast<char*>(D9_Malloc(4, "r.cpp", 8, "alpha"));
    memcpy(raw, "abcd", 4);
    Plain* obj = new ("o.cpp", 4, "mid") Plain;
    unsigned char* high = static_cast<unsigned char*>(D9_Malloc(3, "h.cpp", 9, "alpha"));
    memcpy(high, "A\xE9", 3);

    D9_MemReport(1);
    d9MemCounters c = D9_MemCounters();
    auto Row = [](int no, bool object, const void* p, long long size, const char* fn, int line, const char* file,
                  const char* preview) {
        char row[512];
        snprintf(row, sizeof(row), "%4d  %c  %08llx %8x %12lld %20s %8d %40s %16s \n", no, object ? '*' : ' ',
                 (unsigned long long)(uintptr_t)p, -1, size, fn, line, file, preview);
        return std::string(row);
    };
    char header[256];
    snprintf(header, sizeof(header), "%4s NEW %8s %8s %12s %20s %8s %40s %16s\n", "NO", "ADDR", "ID", "SIZE", "FUNC",
             "LINE", "FILE", "CONTENT");
    char sums[256];
    snprintf(sums, sizeof(sums),
             "size             = %lld = %lld (malloc) + %lld (new)\ncalls            = %lld (malloc) / %lld (free)\n"
             "calls            = %lld (new) / %lld (delete)\n",
             (long long)c.total, (long long)c.buffers, (long long)c.objects, (long long)c.malloc_calls,
             (long long)c.free_calls, (long long)c.new_calls, (long long)c.delete_calls);
    std::string expected = D + "\nMEMORY REPORT  (" + std::to_string(c.peak / 1024) + " Kb used)\n" +
                           "There are 4 memory blocks registered.\n" + D + "\n" + header +
                           Row(1, false, high, 3, "alpha", 9, "h.cpp", "A.") +
                           Row(2, false, raw, 4, "alpha", 8, "r.cpp", "abcd...........") +
                           Row(3, true, obj, 8, "mid", 4, "o.cpp", "obj") +
                           Row(4, false, text, 12, "zeta", 7, "w.cpp", "hello.world") + D + "\n" + sums + D + "\n" +
                           "4                                             MEMORY LEAKS DETECTED :(\n" + D + "\n";
    EXPECT_EQ(log.Text(), expected);

    // Without debug logging only the leak line reaches the log.
    LogCapture quiet(0);
    D9_MemReport(1);
    EXPECT_EQ(quiet.Text(), "4                                             MEMORY LEAKS DETECTED :(\n");

    D9_Free(text, D9_HERE);
    D9_Free(raw, D9_HERE);
    D9_Free(high, D9_HERE);
    D9_DeleteObj(obj, D9_HERE);
}

} // namespace
