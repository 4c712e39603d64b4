/*
 * Tests sstrdup, cStr, cPList, cPArray and cHash while the engine's memory tracker counts every
 * block. The fixture starts the tracker before each test and requires zero live blocks at
 * teardown, so every container must release its storage and the elements it owns. Elements are
 * Counted objects that bump a caller's counter when destroyed, which lets a test check exactly
 * which elements a call deleted. A captured log compared with "" shows that no assertion or
 * tracker complaint was raised, and MemoryReport reads the tracker's report through the same
 * capture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9Array.h"
#include "Engine/Common/E9Hash.h"
#include "Engine/Common/E9List.h"
#include "Engine/Common/E9String.h"
#include "Platform/w32.h"
#include "tests/support/LogCapture.h"

namespace {

// Every test starts with an empty tracker and must end with no live block:
// the containers release everything they allocated, and deleting their
// elements (tracked objects) raises no tracker complaint.
class Containers : public ::testing::Test {
protected:
    void SetUp() override { D9_MemInit(); }
    void TearDown() override
    {
        // The leak check must come before D9_MemDone, which ends tracking for this test.
        EXPECT_EQ(D9_MemBlockCount(), 0);
        D9_MemDone();
    }
    // Constructed with the fixture, so the capture covers everything the test body logs.
    LogCapture m_log;
};

// An element that counts its destruction, through a virtual destructor.
struct Counted {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    // The destructor is virtual, so a container deleting through a Counted pointer also runs
    // Derived's destructor.
    virtual ~Counted() { ++*m_deaths; }
    int* m_deaths;
};

struct Derived : Counted {
    Derived(int* deaths, int* derivedDeaths) : Counted(deaths), m_derivedDeaths(derivedDeaths) {}
    // Deleting a Derived bumps both counters: its own here, and then the base counter in ~Counted.
    ~Derived() override { ++*m_derivedDeaths; }
    int* m_derivedDeaths;
};

Counted* NewCounted(int* deaths)
{
    // Allocated through the tracker, so each element counts as one block in D9_MemBlockCount.
    return new (D9_HERE) Counted(deaths);
}

std::string MemoryReport()
{
    // The local capture collects what D9_MemReport writes, without touching the fixture's own
    // capture.
    LogCapture log;
    D9_MemReport(1);
    return log.Text();
}

// ---- sstrdup and cStr ----

TEST_F(Containers, SstrdupMakesATrackedCopy)
{
    const char text[] = "vorbo.pak";
    char* copy = sstrdup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    EXPECT_EQ(D9_MemBlockCount(), 1);
    D9_Free(copy, D9_HERE);
    // A null source gives a null result and allocates nothing.
    EXPECT_EQ(sstrdup(nullptr), nullptr);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, NewStrHoldsTheEmptyTextUntilDestroyed)
{
    {
        cStr s;
        EXPECT_STREQ(s.Text(), "");
        EXPECT_EQ(s.Length(), 0);
        // Even the empty text occupies one tracked block.
        EXPECT_EQ(D9_MemBlockCount(), 1);
    }
    EXPECT_EQ(D9_MemBlockCount(), 0);
}

TEST_F(Containers, StrAssignmentCopiesEachText)
{
    cStr s;
    // The texts run longer, then shorter, then empty, so the buffer must both grow and shrink.
    // Each assignment must copy the text, never point at the source.
    for (const char* text : {"abc", "a longer text than before", "", "x"}) {
        std::string source = text;
        s = source.c_str();
        EXPECT_NE(s.Text(), source.c_str());
        EXPECT_STREQ(s.Text(), text);
        EXPECT_EQ(s.Length(), (int)strlen(text));
    }
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, StrAssignedItsOwnTextChangesNothing)
{
    cStr s;
    s = "setup.gs";
    char* data = s.Text();
    // Assigning the object's own buffer keeps that buffer: the pointer and the length are
    // unchanged.
    s = data;
    EXPECT_EQ(s.Text(), data);
    EXPECT_STREQ(s.Text(), "setup.gs");
    EXPECT_EQ(s.Length(), 8);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, StrAssignedATailOfItsOwnTextKeepsIt)
{
    cStr s;
    s = "data\\vorbo.inf";
    // The source overlaps the target. Index 5 of "data\vorbo.inf" is the 'v', so the kept tail is
    // "vorbo.inf", 9 characters.
    s = s.Text() + 5;
    EXPECT_STREQ(s.Text(), "vorbo.inf");
    EXPECT_EQ(s.Length(), 9);
}

TEST_F(Containers, StrReallocKeepsTheContentUpToTheShorterLength)
{
    cStr s;
    s = "abcdef";
    s.Realloc(3);
    EXPECT_STREQ(s.Text(), "abc");
    // Growing from 3 to 5 keeps "abc". The test expects the text to be terminated at the new
    // length once the two new bytes are filled in.
    s.Realloc(5);
    memcpy(s.Text() + 3, "de", 2);
    EXPECT_STREQ(s.Text(), "abcde");
    EXPECT_EQ(s.Length(), 5);
}

TEST_F(Containers, StrReleaseAndAllocAgain)
{
    cStr s;
    s = "abc";
    s.Release();
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(s.Length(), 0);
    s.Alloc();
    EXPECT_STREQ(s.Text(), "");
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, StrAccessAssertionsNameTheFunctionUnknown)
{
    struct Case {
        const char* expression;
        std::function<void(cStr&)> misuse;
    };
    const Case cases[] = {
        {"sz != NULL", [](cStr& s) { s = (const char*)nullptr; }},
        {"m_data != NULL",
         [](cStr& s) {
             s.Release();
             EXPECT_EQ(s.Text(), nullptr);
         }},
        {"m_size == (int)strlen(m_data)",
         [](cStr& s) {
             // Realloc(4) stores a length of 4, but the NUL written at index 2 makes strlen give
             // 2. Length still answers 4, and the check logs the mismatch assertion.
             s.Realloc(4);
             s.Text()[2] = 0;
             EXPECT_EQ(s.Length(), 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Answers the assertion box with "ignore", so the misuse goes on; Count then shows exactly
        // one box per case.
        MessageBoxAnswer ignore(IDNO);
        LogCapture log;
        cStr s;
        s = "ab";
        c.misuse(s);
        EXPECT_NE(log.Text().find(std::string("ASSERT: ") + c.expression + "\n[unknown; "), std::string::npos)
            << log.Text();
        EXPECT_EQ(MessageBoxAnswer::Count(), 1);
    }
}

// ---- cPList ----

TEST_F(Containers, ListGrowsByItsGrowthWhenFull)
{
    int deaths = 0;
    cPList<Counted> list;
    // Starts with 1024 slots and grows by 128. The 1025th Add fills the list, so the capacity
    // becomes 1024 + 128 = 1152.
    list.Init(1024, 128);
    Counted* last = nullptr;
    int index = -1;
    for (int i = 0; i < 1025; i++) index = list.Add(last = NewCounted(&deaths));
    EXPECT_EQ(index, 1024);
    EXPECT_EQ(list.Size(), 1025);
    EXPECT_EQ(list.Capacity(), 1152);
    EXPECT_EQ(list.Get(1024), last);
    EXPECT_EQ(list.Get(1025), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    // Done deletes every element and frees the slots, leaving a capacity of 0.
    list.Done();
    EXPECT_EQ(deaths, 1025);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, ListWithoutInitGrowsBy32)
{
    cPList<Counted> list;
    // Without Init the growth is 32, so the first Add on the empty list allocates 32 slots. A null
    // element is accepted.
    EXPECT_EQ(list.Add(nullptr), 0);
    EXPECT_EQ(list.Capacity(), 32);
    list.Done();
}

TEST_F(Containers, ListEmptyDeletesElementsAndKeepsTheSlots)
{
    int deaths = 0;
    cPList<Counted> list;
    list.Init(4, 2);
    list.Add(NewCounted(&deaths));
    list.Add(nullptr);
    list.Add(NewCounted(&deaths));
    // Empty deletes the two non-null elements but keeps the slot block, the one block still live,
    // and the next Add starts again at index 0.
    list.Empty();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(D9_MemBlockCount(), 1);
    EXPECT_EQ(list.Add(NewCounted(&deaths)), 0);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, ListDestructorReleasesEverything)
{
    int deaths = 0;
    {
        cPList<Counted> list;
        list.Init(2, 2);
        // Capacity 2 with growth 2 needs two growths to hold five elements; leaving the scope
        // deletes all five.
        for (int i = 0; i < 5; i++) list.Add(NewCounted(&deaths));
    }
    EXPECT_EQ(deaths, 5);
}

// ---- cPArray ----

TEST_F(Containers, ArrayTakesTheFreeSlotWithoutGrowing)
{
    int deaths = 0;
    cPArray<Counted> table;
    // Slots 0 to 14 are taken and slot 15 is free.
    table.Init(16, 32);
    for (int i = 0; i < 15; i++) ASSERT_EQ(table.Add(NewCounted(&deaths)), i);
    table.Set(0, table.Get(0)); // the search now starts at slot 0
    // The search starts at slot 0 and finds slot 15 before any growth, so the size stays 16.
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 15);
    EXPECT_EQ(table.Size(), 16);
    table.Done();
    EXPECT_EQ(deaths, 16);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, ArraySearchStartsWhereTheLastChangeHappened)
{
    int deaths = 0;
    cPArray<Counted> table;
    // A growth of 0 means the table never grows, so a free slot must be found by searching.
    table.Init(4, 0);
    for (int i = 0; i < 4; i++) table.Add(NewCounted(&deaths));
    table.Del(0);
    table.Del(2);
    // The last change was Del(2), so the search starts at slot 2 and takes it. The next search
    // continues past slot 3 and wraps around to the free slot 0.
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 2);
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 0); // wraps from the last slot
}

TEST_F(Containers, FullArrayGrowsAndTheNewElementGetsTheOldSize)
{
    int deaths = 0;
    cPArray<Counted> table;
    table.Init(16, 32);
    for (int i = 0; i < 16; i++) table.Add(NewCounted(&deaths));
    // All 16 slots are full, so the table grows by 32 to 48 slots. The new element lands in the
    // first new slot, index 16.
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 16);
    EXPECT_EQ(table.Size(), 48);
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 17);
    table.Done();
    EXPECT_EQ(deaths, 18);
    EXPECT_EQ(table.Size(), 0);
}

TEST_F(Containers, FullArrayThatCannotGrowRefuses)
{
    for (int size : {1, 3}) {
        for (int grow : {0, -4}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " grow " << grow);
            int deaths = 0;
            cPArray<Counted> table;
            table.Init(size, grow);
            for (int i = 0; i < size; i++) table.Add(NewCounted(&deaths));
            Counted* refused = NewCounted(&deaths);
            // With zero or negative growth, a full table refuses with -1. The element stays with
            // the caller, who deletes it.
            EXPECT_EQ(table.Add(refused), -1);
            EXPECT_EQ(table.Size(), size);
            D9_DeleteObj(refused, D9_HERE);
            // A freed slot is found again from the failed search's hint.
            table.Del(size - 1);
            EXPECT_EQ(table.Add(NewCounted(&deaths)), size - 1);
        }
    }
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, ArrayDelDeletesThroughTheVirtualDestructorAndFreesTheSlot)
{
    int deaths = 0, derivedDeaths = 0;
    cPArray<Counted> table;
    table.Init(4, 4);
    table.Add(NewCounted(&deaths));
    table.Add(new (D9_HERE) Derived(&deaths, &derivedDeaths));
    table.Add(NewCounted(&deaths));
    // Deleting the Derived in slot 1 runs both destructors and leaves the slot null.
    table.Del(1);
    EXPECT_EQ(derivedDeaths, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(table.Get(1), nullptr);
    // Indexes outside 0..3 are ignored, and deleting the already empty slot 1 destroys nothing, so
    // deaths stays at 1.
    for (int outside : {-1, 4, 100}) table.Del(outside);
    table.Del(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 1);
    EXPECT_EQ(table.Get(4), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, ArraySetStoresWithoutDeleting)
{
    int deaths = 0;
    cPArray<Counted> table;
    table.Init(4, 4);
    Counted* first = NewCounted(&deaths);
    Counted* second = NewCounted(&deaths);
    table.Add(first);
    // Set returns the index and does not delete what the slot held, so first survives and the test
    // must free it itself.
    EXPECT_EQ(table.Set(0, second), 0);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(table.Get(0), second);
    // Slot 9 is beyond the 4 slots: Set still returns 9, and slot 0 keeps second.
    EXPECT_EQ(table.Set(9, first), 9);
    EXPECT_EQ(table.Get(0), second);
    D9_DeleteObj(first, D9_HERE);
}

TEST_F(Containers, ArrayResizeDeletesTheDroppedSlotsAndKeepsIndexes)
{
    int deaths = 0;
    cPArray<Counted> table;
    table.Init(8, 0);
    Counted* kept[8];
    for (int i = 0; i < 8; i++) table.Add(kept[i] = NewCounted(&deaths));
    // Shrinking from 8 to 4 slots deletes the elements in slots 4 to 7 and leaves slots 0 to 3 at
    // their indexes.
    table.Resize(4);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(table.Size(), 4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(table.Get(i), kept[i]);
    table.Del(1);
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 1);
    table.Resize(6);
    // After growing to 6, slots 4 and 5 are new and empty, and the next Add takes slot 4.
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 4);
    // A negative size is ignored. Resize(0) deletes the remaining elements and frees the storage,
    // so all 10 elements made here die and no block stays live.
    table.Resize(-1);
    EXPECT_EQ(table.Size(), 6);
    table.Resize(0);
    EXPECT_EQ(table.Size(), 0);
    EXPECT_EQ(deaths, 10);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, ArrayEmptyKeepsTheSize)
{
    int deaths = 0;
    cPArray<Counted> table;
    table.Init(4, 4);
    for (int i = 0; i < 3; i++) table.Add(NewCounted(&deaths));
    // Empty deletes the elements but keeps all 4 slots, and the next Add reuses slot 0.
    table.Empty();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(table.Size(), 4);
    EXPECT_EQ(table.Add(NewCounted(&deaths)), 0);
}

// ---- cHash ----

TEST_F(Containers, HashFindsTheNewestOfEqualKeys)
{
    // Two copies of the text: string keys compare by content.
    char first[] = "a", second[] = "a";
    cHash hash;
    // The 1 selects string keys that compare by content; the pointer-key test passes 0 instead.
    hash.Init(256, 1);
    EXPECT_EQ(hash.Add(first, 1), 1);
    // Adding an equal key succeeds and does not replace the first: both entries are kept.
    EXPECT_EQ(hash.Add(second, 2), 1);
    int value = 0;
    EXPECT_EQ(hash.Find("a", value), 1);
    EXPECT_EQ(value, 2);
    // Del removes only the newest entry, so the older value becomes visible again.
    EXPECT_EQ(hash.Del("a"), 1);
    EXPECT_EQ(hash.Find("a", value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(hash.Del("a"), 1);
    value = 77;
    // A miss leaves the value untouched, and matching is case-sensitive.
    EXPECT_EQ(hash.Find("a", value), 0);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(hash.Del("a"), 0);
    EXPECT_EQ(hash.Find("A", value), 0);
    hash.Done();
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Containers, HashBucketIsTheSignedByteSumModuloTheBuckets)
{
    struct Case {
        const char* key;
        int buckets;
        int bucket;
    };
    const Case cases[] = {
        {"ab", 256, 195},
        {"\xff", 256, 255},        // -1
        {"\xff\xfe", 7, 4},        // -3
        {"\x80\x80", 256, 0},      // -256
        {"\x80\x80\x81", 100, 17}, // -383
        {"", 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        cHash hash;
        hash.Init(c.buckets, 1);
        // A negative sum is brought into range by adding the bucket count. For example, -3 with 7
        // buckets gives 4, and -383 with 100 buckets gives 17.
        EXPECT_EQ(hash.Bucket(c.key), c.bucket);
        EXPECT_EQ(hash.Add(c.key, 5), 1);
        int value = 0;
        EXPECT_EQ(hash.Find(c.key, value), 1);
        EXPECT_EQ(value, 5);
    }
}

TEST_F(Containers, HashWithoutABucketRefuses)
{
    cHash none;
    // With no buckets there is nowhere to store a key: Bucket gives -1 and Add fails. A
    // string-keyed hash refuses a null key in Add, Find and Del.
    none.Init(0, 1);
    EXPECT_EQ(none.Bucket("a"), -1);
    EXPECT_EQ(none.Add("a", 1), 0);
    cHash strings;
    strings.Init(16, 1);
    EXPECT_EQ(strings.Add(nullptr, 1), 0);
    int value = 0;
    EXPECT_EQ(strings.Find(nullptr, value), 0);
    EXPECT_EQ(strings.Del(nullptr), 0);
}

TEST_F(Containers, HashPointerKeysCompareByAddress)
{
    char first[] = "same", second[] = "same";
    cHash hash;
    // The 0 makes keys plain pointers. Two equal texts are then different keys, null is a valid
    // key, and the literal "same" has an address of its own, so it misses.
    hash.Init(16, 0);
    hash.Add(first, 1);
    hash.Add(second, 2);
    hash.Add(nullptr, 3);
    int value = 0;
    EXPECT_EQ(hash.Find(first, value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(hash.Find(second, value), 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(hash.Find(nullptr, value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(hash.Find("same", value), 0);
}

TEST_F(Containers, HashDoneDeletesEveryNodeAndAllowsInitAgain)
{
    static char keys[100][8];
    cHash hash;
    hash.Init(8, 1);
    for (int i = 0; i < 100; i++) {
        snprintf(keys[i], sizeof(keys[i]), "k%d", i);
        hash.Add(keys[i], i);
    }
    // 101 blocks means one bucket table plus one node per added key.
    EXPECT_EQ(D9_MemBlockCount(), 101);
    hash.Done();
    // Done frees the table and every node and leaves 0 buckets, so Init can run again.
    EXPECT_EQ(hash.Buckets(), 0);
    EXPECT_EQ(D9_MemBlockCount(), 0);
    hash.Init(4, 1);
    EXPECT_EQ(hash.Buckets(), 4);
    EXPECT_EQ(m_log.Text(), "");
}

// ---- tracking ----

TEST_F(Containers, AllocationsAreNamedAfterTheirMethod)
{
    int deaths = 0;
    char* copy = sstrdup("copy");
    cStr s;
    s = "grown";
    cPList<Counted> list;
    // Capacity 1 with growth 1 makes the second Add grow each container, so the report shows the
    // growing methods, cPList::Add and cPArray::Resize.
    list.Init(1, 1);
    list.Add(NewCounted(&deaths));
    list.Add(NewCounted(&deaths));
    cPArray<Counted> table;
    table.Init(1, 1);
    table.Add(NewCounted(&deaths));
    table.Add(NewCounted(&deaths));
    cHash hash;
    hash.Init(4, 1);
    hash.Add("key", 1);

    std::string report = MemoryReport();
    for (const char* name :
         {"unknown", "cStr::Realloc", "cPList::Add", "cPArray::Resize", "cHash::Init", "cHash::Add"}) {
        // Each name must appear in the report with a space on both sides, as a whole word.
        EXPECT_NE(report.find(std::string(" ") + name + " "), std::string::npos) << name;
    }
    // Only the sstrdup copy is freed by hand; the containers release the rest when they leave the
    // scope, before teardown counts the blocks.
    D9_Free(copy, D9_HERE);
}

} // namespace
