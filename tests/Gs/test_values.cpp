/*
 * Tests for the Gs value layer: deep copies and destroying a value twice, void versus empty
 * strings, string appends, casts between kinds, table editing, log forms, name lookups and the
 * name hash. Values are built with the Table helper and the fixture's Str. Results are checked
 * through Logged, which renders a value as the value log writes it. Each test releases what it
 * made with gso_del.
 */
#include <climits>
#include <cmath>
#include <limits>

#include "tests/Gs/GsFixture.h"

namespace {

using Values = GsFixture;

// Allocates a table of exactly items.size() slots with gso_tabnew and stores the k-th item into
// slot k, so Table({}) asks for a table of size zero.
gsObj Table(std::initializer_list<gsObj> items)
{
    gsObj t;
    gso_tabnew(&t, (int)items.size());
    int k = 0;
    for (const gsObj& v : items) t.o[k++] = v;
    return t;
}

TEST_F(Values, CopiesAreDeep)
{
    // The last slot of src is itself a table, so the copy is checked two levels deep.
    gsObj src = Table({gso_int(1), Str("a"), Table({gso_flt(2.5f)})});
    gsObj copy;
    gso_copy(&copy, &src);
    // Changing the copy's string, its inner float and the length of its inner table must leave src
    // as it was, while the copy's inner table gains a NUL slot.
    copy.o[1].s[0] = 'z';
    copy.o[2].o[0].f = 9.0f;
    gso_tabadd(&copy.o[2], 1);
    EXPECT_EQ(Logged(src), "[1,a,[2.500000]]");
    EXPECT_EQ(Logged(copy), "[1,z,[9.000000,NUL]]");
    gso_del(&src);
    gso_del(&copy);
    gso_del(&copy); // a destroyed value may be destroyed again
}

TEST_F(Values, VoidAndEmptyStringsDiffer)
{
    gsObj sized;
    // A sized string reports its buffer space (10) as size while holding empty text, so size is
    // not the text length.
    gso_strnew(&sized, 10);
    EXPECT_EQ(sized.size, 10);
    EXPECT_STREQ(sized.s, "");
    // Str("") has size 1, just the terminator, while gso_strnew with 0 gives size 0 and a null
    // buffer that logs as VOID; gs_strcmp orders the empty text after the null one and treats two
    // nulls as equal.
    gsObj empty = Str(""), nothing;
    gso_strnew(&nothing, 0);
    EXPECT_EQ(empty.size, 1);
    EXPECT_EQ(nothing.size, 0);
    EXPECT_EQ(nothing.s, nullptr);
    EXPECT_EQ(gs_strcmp(empty.s, nothing.s), 1);
    EXPECT_EQ(gs_strcmp(nullptr, nullptr), 0);
    EXPECT_EQ(Logged(nothing), "VOID");
    EXPECT_EQ(Logged(empty), "");
    // gs_strcat on two nulls yields null; with one null side it returns a new buffer holding the
    // other text, which the caller frees with D9_Free.
    char* both = gs_strcat(nullptr, nullptr);
    EXPECT_EQ(both, nullptr);
    char* joined = gs_strcat("ab", nullptr);
    EXPECT_STREQ(joined, "ab");
    D9_Free(joined, D9_HERE);
    gso_del(&sized);
    gso_del(&empty);
}

// Appends grow and shrink a string's buffer across the sizes of the blocks
// behind it: a sized string (str(n)) shrinks to its text on an append.
TEST_F(Values, AppendsKeepTextAndSizeAcrossBlockSizes)
{
    // grown starts as empty text and sized as a 40-byte buffer with empty text; both receive the
    // same pieces in the same order.
    gsObj grown = Str(""), sized;
    gso_strnew(&sized, 40);
    std::string expected;
    for (int k = 1; k <= 40; k++) {
        // Pieces vary in length from 1 to 7 and in letter: k = 1 gives "bb" (1 % 7 + 1 = 2, 'a' +
        // 1), k = 6 gives "ggggggg".
        gsObj piece = Str(std::string((size_t)k % 7 + 1, (char)('a' + k % 26)).c_str());
        // Odd steps use gso_strappend and even steps gso_strappendbeside, so both append paths
        // must build the same text.
        if (k % 2)
            gso_strappend(&grown, &piece);
        else
            ASSERT_TRUE(gso_strappendbeside(&grown, &piece, 0));
        gso_strappend(&sized, &piece);
        expected += piece.s;
        ASSERT_STREQ(grown.s, expected.c_str());
        // After every append size must equal the text length plus the terminator, for the sized
        // string as well as the grown one.
        ASSERT_EQ(grown.size, (int)expected.size() + 1);
        ASSERT_STREQ(sized.s, expected.c_str());
        ASSERT_EQ(sized.size, (int)expected.size() + 1);
        gso_del(&piece);
    }
    gso_del(&grown);
    gso_del(&sized);
}

// One cast case: make builds the source, type is the kind asked for, fmt an optional format, and
// resulttype the kind actually produced, which is NUL where the cast is refused.
struct CastCase {
    const char* what;
    gsObj (*make)();
    int type;
    const char* fmt;
    const char* logged; // the result as the value log writes it
    int resulttype;
};

// Casts to text use a printf-style format and casts from text a scanf-style one; a format that is
// not exactly one conversion fitting the source's kind yields VOID text or zero. Floats truncate
// toward zero, saturate at INT_MAX and turn NaN into 0; text without a format reads "0x" as hex
// and a leading zero as octal, after leading blanks.
const CastCase kCasts[] = {
    {"int to hex text", [] { return gso_int(255); }, GS_STR, "%04X", "00FF", GS_STR},
    {"int default text", [] { return gso_int(-12); }, GS_STR, nullptr, "-12", GS_STR},
    {"int to float", [] { return gso_int(3); }, GS_FLT, nullptr, "3.000000", GS_FLT},
    {"float default text", [] { return gso_flt(1.5f); }, GS_STR, nullptr, "1.500000", GS_STR},
    {"float with format", [] { return gso_flt(1.25f); }, GS_STR, "%+08.2f|%%", "+0001.25|%", GS_STR},
    {"positive float truncates", [] { return gso_flt(2.9f); }, GS_INT, nullptr, "2", GS_INT},
    {"negative float truncates", [] { return gso_flt(-2.9f); }, GS_INT, nullptr, "-2", GS_INT},
    {"huge float saturates", [] { return gso_flt(1e20f); }, GS_INT, nullptr, "2147483647", GS_INT},
    {"NaN gives zero", [] { return gso_flt(std::numeric_limits<float>::quiet_NaN()); }, GS_INT, nullptr, "0", GS_INT},
    {"hex text to int", [] { return GsFixture::Str("0x1F"); }, GS_INT, nullptr, "31", GS_INT},
    {"octal text to int", [] { return GsFixture::Str("  010"); }, GS_INT, nullptr, "8", GS_INT},
    {"bad text to int", [] { return GsFixture::Str("abc"); }, GS_INT, nullptr, "0", GS_INT},
    {"text with scan format", [] { return GsFixture::Str("ff"); }, GS_INT, "%x", "255", GS_INT},
    {"text to float", [] { return GsFixture::Str("2.5"); }, GS_FLT, nullptr, "2.500000", GS_FLT},
    {"void text to int",
     [] {
         // A string kind with no buffer, the void string, which casts to int as 0.
         gsObj v{};
         v.type = GS_STR;
         return v;
     },
     GS_INT, nullptr, "0", GS_INT},
    {"table to text", [] { return Table({gso_int(1)}); }, GS_STR, nullptr, "VOID", GS_STR},
    {"table to int", [] { return Table({}); }, GS_INT, nullptr, "0", GS_INT},
    {"nul to pointer", [] { return gsObj{}; }, GS_PTR, nullptr, "NULL", GS_PTR},
    {"int to pointer", [] { return gso_int(5); }, GS_PTR, nullptr, "NUL", GS_NUL},
    {"int to reference", [] { return gso_int(5); }, GS_REF, nullptr, "NUL", GS_NUL},
    {"zero to text", [] { return gso_int(0); }, GS_STR, nullptr, "0", GS_STR},
    {"least int to text", [] { return gso_int(INT_MIN); }, GS_STR, nullptr, "-2147483648", GS_STR},
    {"greatest int to text", [] { return gso_int(INT_MAX); }, GS_STR, nullptr, "2147483647", GS_STR},
    {"same type copies", [] { return GsFixture::Str("same"); }, GS_STR, "%d", "same", GS_STR},
    // Formats from scripts that do not fit one value of the source's kind.
    {"text conversion for an int", [] { return gso_int(1); }, GS_STR, "%s", "VOID", GS_STR},
    {"two conversions", [] { return gso_int(1); }, GS_STR, "%d %d", "VOID", GS_STR},
    {"count conversion", [] { return gso_int(1); }, GS_STR, "%n", "VOID", GS_STR},
    {"length modifier", [] { return gso_int(1); }, GS_STR, "%lld", "VOID", GS_STR},
    {"star width", [] { return gso_int(1); }, GS_STR, "%*d", "VOID", GS_STR},
    {"positional", [] { return gso_int(1); }, GS_STR, "%1$d", "VOID", GS_STR},
    {"no conversion", [] { return gso_int(1); }, GS_STR, "plain", "VOID", GS_STR},
    {"int conversion for a float", [] { return gso_flt(1.0f); }, GS_STR, "%d", "VOID", GS_STR},
    {"scan into a string", [] { return GsFixture::Str("abc"); }, GS_INT, "%s", "0", GS_INT},
    {"scan suppressed", [] { return GsFixture::Str("1 2"); }, GS_INT, "%*d%d", "0", GS_INT},
    {"scan set", [] { return GsFixture::Str("abc"); }, GS_INT, "%[a-z]", "0", GS_INT},
    {"double scan for a float", [] { return GsFixture::Str("1.5"); }, GS_FLT, "%lf", "0.000000", GS_FLT},
};

TEST_F(Values, CastTable)
{
    for (const CastCase& c : kCasts) {
        gsObj v = c.make(), r;
        gso_cast(&r, &v, c.type, c.fmt);
        EXPECT_EQ(Logged(r), c.logged) << c.what;
        EXPECT_EQ(r.type, c.resulttype) << c.what;
        // A text result must have size equal to its length plus the terminator, e.g. "00FF" has
        // size 5.
        if (r.type == GS_STR && r.s) {
            EXPECT_EQ(r.size, (int)strlen(r.s) + 1) << c.what;
        }
        gso_del(&v);
        gso_del(&r);
    }
}

TEST_F(Values, CastTextStaysWithinItsBuffer)
{
    gsObj v = gso_int(7), r;
    // A width of 500 would need 500 characters, but the result is held to a 128-byte buffer.
    gso_cast(&r, &v, GS_STR, "%500d");
    EXPECT_EQ(r.size, 128) << "127 characters and the terminator";
    gso_del(&r);
}

TEST_F(Values, TableEditing)
{
    // Four rebuilds [0,1,"two",3] before each part, since the edits change t.
    auto Four = [] { return Table({gso_int(0), gso_int(1), Str("two"), gso_int(3)}); };
    gsObj t = Four();
    // A count of -1 deletes from the position to the end, leaving [0].
    gso_tabdel(&t, 1, -1);
    EXPECT_EQ(Logged(t), "[0]");
    gso_del(&t);

    t = Four();
    // A count past the end is clipped to what remains: deleting 10 from position 2 of four slots
    // leaves [0,1].
    gso_tabdel(&t, 2, 10);
    EXPECT_EQ(Logged(t), "[0,1]");
    // Inserting one slot at 2, the end, appends a NUL giving [0,1,NUL]; inserting two at 1 then
    // gives [0,NUL,NUL,1,NUL].
    gso_tabins(&t, 2, 1);
    gso_tabins(&t, 1, 2);
    EXPECT_EQ(Logged(t), "[0,NUL,NUL,1,NUL]");
    // Resizing to 2 keeps the first two slots; resizing to 0 releases the array, leaving a null
    // pointer and size 0 from which gso_tabadd grows again.
    gso_tabresize(&t, 2);
    EXPECT_EQ(Logged(t), "[0,NUL]");
    gso_tabresize(&t, 0);
    EXPECT_EQ(t.o, nullptr);
    EXPECT_EQ(t.size, 0);
    gso_tabadd(&t, 1);
    EXPECT_EQ(Logged(t), "[NUL]");
    gso_del(&t);

    t = Four();
    // Deleting every element leaves the same null array and size 0 as a resize to 0.
    gso_tabdel(&t, 0, 4);
    EXPECT_EQ(t.o, nullptr);
    EXPECT_EQ(t.size, 0);

    gsObj a = Table({gso_int(1)}), b = Table({Str("x")}), sum;
    // gso_tabplus writes a followed by b into sum and leaves b as it was; gso_tabget gives null
    // for any index outside 0..size-1, here 2 and -1.
    gso_tabplus(&sum, &a, &b);
    EXPECT_EQ(Logged(sum), "[1,x]");
    EXPECT_EQ(Logged(b), "[x]");
    EXPECT_EQ(gso_tabget(&sum, 2), nullptr);
    EXPECT_EQ(gso_tabget(&sum, -1), nullptr);
    EXPECT_EQ(gso_tabget(&sum, 1)->type, GS_STR);
    gso_del(&a);
    gso_del(&b);
    gso_del(&sum);
}

TEST_F(Values, TableEditAtABadPositionIsAnAssertionAndTouchesNothing)
{
    LogCapture log;
    // The assertion's message box is answered with IDNO in advance; deleting at 1 of a one-slot
    // table and inserting at 5 both fail their position checks, leave [1] unchanged, and log the
    // failed condition with the function's name.
    MessageBoxAnswer no(IDNO);
    gsObj t = Table({gso_int(1)});
    gso_tabdel(&t, 1, 1);
    gso_tabins(&t, 5, 1);
    EXPECT_EQ(Logged(t), "[1]");
    EXPECT_NE(log.Text().find("ASSERT: 0<=pos && pos<a.size\n[gso_tabdel;"), std::string::npos);
    EXPECT_NE(log.Text().find("ASSERT: 0<=pos && pos<=a.size\n[gso_tabins;"), std::string::npos);
    gso_del(&t);
}

TEST_F(Values, LogForms)
{
    // A reference logs as @ and its target, a null reference as a bare @; a pointer logs in hex or
    // as NULL, and a kind outside the known ones logs its number.
    gsObj target = gso_int(4);
    gsObj ref = gso_ref(&target);
    EXPECT_EQ(Logged(ref), "@4");
    EXPECT_EQ(Logged(gso_ref(nullptr)), "@");
    EXPECT_EQ(Logged(gso_ptr(nullptr)), "NULL");
    EXPECT_EQ(Logged(gso_ptr((void*)0xAB)), "0xAB");
    EXPECT_EQ(Logged(gsObj{}), "NUL");
    gsObj odd{};
    odd.type = 9;
    EXPECT_EQ(Logged(odd), "<unknown type 9>");
    EXPECT_EQ(Logged(Table({})), "[]");
}

TEST_F(Values, Names)
{
    EXPECT_STREQ(gs_nametype(GS_PTR), "PTR");
    EXPECT_STREQ(gs_nametype(7), "???");
    EXPECT_STREQ(gs_nametype(-1), "???");
    EXPECT_STREQ(gs_nameop(0), "NOP");
    EXPECT_STREQ(gs_nameop(25), "CALL");
    EXPECT_STREQ(gs_nameop(49), "CPGE");
    EXPECT_EQ(gs_nameop(50), nullptr);
    EXPECT_EQ(gs_nameop(-1), nullptr);
}

TEST_F(Values, HashBucketsAndNewestFirst)
{
    EXPECT_EQ(gsHash::Hash("a"), 97);
    EXPECT_EQ(gsHash::Hash("abc"), 2);
    EXPECT_EQ(gsHash::Hash("main"), 160);
    // Hash gives -1 for the empty string, and Add refuses the empty name by returning 0.
    EXPECT_EQ(gsHash::Hash(""), -1);

    gsHash h;
    EXPECT_EQ(h.Add("", 1), 0);
    // Adding a name twice keeps both entries: Find gives the newest value 2, and Del removes only
    // that one, so 1 shows again.
    h.Add("name", 1);
    h.Add("name", 2);
    int v = 0;
    EXPECT_EQ(h.Find("name", &v), 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(h.Del("name"), 1);
    EXPECT_EQ(h.Find("name", &v), 1);
    EXPECT_EQ(v, 1);

    // These two names differ at one position yet hash alike, and Find still tells 10 from 20.
    const char* long1 = "abcdefghijklmnopqrst";
    const char* long2 = "abcdefghijklmnopqXst";
    EXPECT_EQ(gsHash::Hash(long1), gsHash::Hash(long2));
    h.Add(long1, 10);
    h.Add(long2, 20);
    EXPECT_EQ(h.Find(long1, &v), 1);
    EXPECT_EQ(v, 10);
    // A name never added gives 0 from both Find and Del.
    EXPECT_EQ(h.Find("missing", &v), 0);
    EXPECT_EQ(h.Del("missing"), 0);
}

} // namespace
