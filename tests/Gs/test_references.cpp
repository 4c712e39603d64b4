// References that outlive what they point at: every use is refused with
// NULLREF instead of reaching freed or reused memory.
#include "tests/support/GsRuntime.h"

namespace {

using References = GsRuntime;

TEST_F(References, StaleReferencesAreRefused)
{
    ASSERT_EQ(Compile("func leak() { x = 1; return &x; }"), 0);
    struct {
        const char* what;
        const char* source;
    } cases[] = {
        {"table grown", "t = tab(1); r = &t[0]; tabresize(&t, 100000); *r = \"x\";"},
        {"table emptied", "t = tab(2); r = &t[0]; tabresize(&t, 0); *r = 1;"},
        {"element deleted", "t = tab(3); r = &t[2]; tabdel(&t, 0, 1); *r = 1;"},
        {"element inserted", "t = tab(2); r = &t[0]; tabins(&t, 0, 1); *r = 1;"},
        {"element added", "t = tab(2); r = &t[1]; tabadd(&t, 1); x = *r;"},
        {"table reassigned", "t = tab(2); r = &t[0]; t = {1}; *r = 1;"},
        {"table summed", "t = {1}; r = &t[0]; t = t + {2}; *r = 3;"},
        {"inner table replaced", "t = {{1}}; r = &t[0][0]; t[0] = {2}; *r = 3;"},
        {"local of a returned call", "r = leak(); *r = 2;"},
        {"read through a stale reference", "t = tab(1); r = &t[0]; tabresize(&t, 0); println(strlen(r));"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_reports.clear();
        EXPECT_EQ(Do(c.source), gsErr::NULLREF);
        ASSERT_EQ(m_reports.size(), 1u);
        EXPECT_EQ(m_reports[0].code, gsErr::NULLREF);
    }
}

TEST_F(References, LiveReferencesStillWork)
{
    ASSERT_EQ(Compile(R"(
        func set(r, v) { *r = v; }
        func f() {
            t = tab(3); r = &t[1]; t[0] = 5; *r = 7; set(&t[2], 9);
            u = t; q = &u[0]; *q = 1;
            return (str)t[0] + (str)t[1] + (str)t[2] + (str)u[0];
        })"),
              0);
    EXPECT_EQ(Call("f"), 0);
    ASSERT_EQ(m_result.type, GS_STR);
    EXPECT_STREQ(m_result.s, "5791");
    EXPECT_TRUE(m_reports.empty());
}

// A global replaced by the host takes the references to the old one with it.
TEST_F(References, ReplacedGlobalsLeaveTheirReferencesStale)
{
    ASSERT_EQ(Compile("var g; var r; func take() { r = &g; *r = 4; return g; } func use() { *r = 1; }"), 0);
    EXPECT_EQ(Call("take"), 0);
    EXPECT_EQ(m_result.i, 4);
    gs_regint(m_vm, "g", 5);
    EXPECT_EQ(Call("use"), gsErr::NULLREF);
}

// The host's own references hold an address and are trusted as they are.
TEST_F(References, HostReferencesResolveToTheirTarget)
{
    gsObj target = gso_int(3);
    gsObj ref = gso_ref(&target);
    EXPECT_EQ(gso_target(&ref), &target);
    gsObj none = gso_ref(nullptr);
    EXPECT_EQ(gso_target(&none), nullptr);
}

// A machine's reference names its table's slot, which a resize re-stamps.
TEST_F(References, TableReferencesGoStaleWhenTheArrayChanges)
{
    gsObj t;
    gso_tabnew(&t, 2);
    gsObj ref = gso_elemref(&t, 1);
    EXPECT_EQ(gso_target(&ref), &t.o[1]);
    gsObj past = gso_elemref(&t, 2);
    EXPECT_EQ(gso_target(&past), nullptr) << "index beyond the table";
    gso_tabresize(&t, 3);
    EXPECT_EQ(gso_target(&ref), nullptr);
    gso_del(&t);
}

} // namespace
