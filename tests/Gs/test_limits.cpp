// Sizes a script asks for that no value can have, or that would take the
// machine's storage ceiling, end in a script error; the host goes on.
#include "tests/support/GsRuntime.h"

namespace {

using Limits = GsRuntime;

// Each case must return its code and raise exactly one report whose code and two parameters match
// the row. For example, tabdel(&t, -1, -1) expects OUTBOUND with -1 and 1, while tabins(&t, -1, 1)
// also expects -1 and 1.
TEST_F(Limits, ImpossibleSizesAreScriptErrors)
{
    struct {
        const char* what;
        const char* source;
        int code, param1, param2;
    } cases[] = {
        {"tabadd past the largest size", "t = tab(1); tabadd(&t, 2147483647);", gsErr::OUTOFMEMORY, 0, 0},
        {"tab of the largest size", "t = tab(2147483647);", gsErr::OUTOFMEMORY, 0, 0},
        {"tabresize to the largest size", "t = tab(1); tabresize(&t, 2147483647);", gsErr::OUTOFMEMORY, 0, 0},
        {"str of the largest size", "s = str(2147483647);", gsErr::OUTOFMEMORY, 0, 0},
        {"tabins beyond the end", "t = tab(1); tabins(&t, 5, 1);", gsErr::OUTBOUND, 5, 1},
        {"tabins before the start", "t = tab(1); tabins(&t, -1, 1);", gsErr::OUTBOUND, -1, 1},
        {"tabdel before the start", "t = tab(1); tabdel(&t, -1, -1);", gsErr::OUTBOUND, -1, 1},
        {"tabdel on an empty table", "t = {}; tabdel(&t, 0, -1);", gsErr::OUTBOUND, 0, 0},
    };
    // This total is taken once, before all cases. Every refused run must give back each block it
    // took, so the total is compared with this one value after every case.
    int64_t before = gso_memused();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reports are cleared for each case, so the count below sees only this run's reports.
        m_reports.clear();
        EXPECT_EQ(Do(c.source), c.code);
        // ASSERT ends the case before m_reports[0] is read when no report came.
        ASSERT_EQ(m_reports.size(), 1u);
        EXPECT_EQ(m_reports[0].code, c.code);
        EXPECT_EQ(m_reports[0].param1, c.param1);
        EXPECT_EQ(m_reports[0].param2, c.param2);
        EXPECT_EQ(gso_memused(), before);
    }
    m_reports.clear();
    // The same operations, kept within bounds, must then succeed without a report, showing that
    // the refusals left the machine usable.
    EXPECT_EQ(Do("t = tab(2); tabins(&t, 2, 1); tabdel(&t, 0, -1); s = str(4);"), 0);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(Limits, GrowthStopsAtTheCeiling)
{
    // The ceiling is set to 1 << 20 = 1048576. None of the loops below has an exit, so reaching
    // this ceiling is the only way they return.
    m_vm->SetMemLimit(1 << 20);
    struct {
        const char* what;
        const char* source;
    } cases[] = {
        {"table grown", "t = {}; while (1) tabadd(&t, 1000);"},
        {"string doubled", "s = \"0123456789\"; while (1) s = s + s;"},
        {"tables kept", "t = {}; while (1) t = t + {tab(100)};"},
        {"copies made", "t = tab(10000); c = {}; while (1) c = c + {t};"},
        {"pieces made", "s = \",\"; while (1) { t = strexplode(s, ','); s = s + s; }"},
    };
    int64_t before = gso_memused();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_reports.clear();
        EXPECT_EQ(Do(c.source), gsErr::OUTOFMEMORY);
        ASSERT_EQ(m_reports.size(), 1u);
        EXPECT_EQ(m_reports[0].code, gsErr::OUTOFMEMORY);
        // Everything a loop grew before the refusal must be released, so tracked use returns to
        // its starting value.
        EXPECT_EQ(gso_memused(), before);
    }
    m_reports.clear();
    EXPECT_EQ(Do("t = tab(1000); s = \"x\" + \"y\";"), 0) << "the host and the machine go on";
    EXPECT_TRUE(m_reports.empty());
}

// The ceiling is the machine's while it runs; the host's own values outside a
// run are not limited by it.
TEST_F(Limits, CeilingHoldsOnlyWhileTheMachineRuns)
{
    // The ceiling is 1 << 10 = 1024, which is too small for a script's tab(1000). Yet the host's
    // own gso_tabnew still makes all 1000 entries and is not marked refused.
    m_vm->SetMemLimit(1 << 10);
    gsObj t;
    gso_tabnew(&t, 1000);
    EXPECT_EQ(t.size, 1000);
    EXPECT_FALSE(gso_refused());
    gso_del(&t);
    EXPECT_EQ(Do("t = tab(1000);"), gsErr::OUTOFMEMORY);
}

} // namespace
