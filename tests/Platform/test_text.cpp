/*
 * Tests text drawing and measuring with an Arial font of em height 16, which the fixture creates
 * after GuiTest::SetUp and deletes before GuiTest::TearDown. Draw renders into a fresh white 200
 * by 100 MemoryPicture and returns the box of inked pixels. Calc measures with DT_CALCRECT in a
 * box starting at (10, 10). Extent returns GetTextExtentPoint32A's size. Difference returns the
 * box of pixels where two texts drawn alike differ, which isolates a prefix underline. The tests
 * cover font matching, metrics, styles, alignment, wrapping, line breaks, & prefixes, clipping,
 * opaque backgrounds and boxes at the integer limits.
 */
#include "tests/support/GuiTest.h"

#include <climits>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

class Text : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A negative height asks for an em height, as HeightSignSelectsEmOrCellHeight checks.
        m_font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override
    {
        DeleteObject(m_font);
        GuiTest::TearDown();
    }
    // Draws the text into a fresh white picture and returns its ink box.
    RECT Draw(const char* text, RECT rect, UINT format, int* result = nullptr)
    {
        MemoryPicture pic(200, 100, kWhite);
        // The old object is selected back before the picture goes, so the font is never left
        // selected in a device context that is destroyed.
        HGDIOBJ old = SelectObject(pic.dc(), m_font);
        SetBkMode(pic.dc(), TRANSPARENT);
        SetTextColor(pic.dc(), RGB(0, 0, 0));
        // DrawTextA's return value is handed out for VerticalCentreAndBottomActOnSingleLinesOnly,
        // which checks it.
        int r = DrawTextA(pic.dc(), text, -1, &rect, format);
        if (result) *result = r;
        SelectObject(pic.dc(), old);
        // A picture with no ink gives a box whose left is not below its right, and the tests read
        // that as nothing drawn.
        return pic.Ink(200, 100, kWhite);
    }
    SIZE Extent(const char* text)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, m_font);
        SIZE size;
        GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        return size;
    }
    RECT Calc(const char* text, int width, UINT format)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, m_font);
        // Every measure starts at (10, 10), so results are read as widths, heights or right - 10.
        RECT r{10, 10, 10 + width, 90};
        DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
        SelectObject(dc, old);
        DeleteDC(dc);
        return r;
    }
    // The line height is taken as the cell height of "x".
    int LineHeight() { return Extent("x").cy; }
    // The box around the pixels where two texts drawn alike differ.
    RECT Difference(const char* a, const char* b, RECT rect, UINT format)
    {
        MemoryPicture first(200, 100, kWhite), second(200, 100, kWhite);
        for (const MemoryPicture* pic : {&first, &second}) {
            HGDIOBJ old = SelectObject(pic->dc(), m_font);
            SetBkMode(pic->dc(), TRANSPARENT);
            SetTextColor(pic->dc(), RGB(0, 0, 0));
            RECT r = rect;
            DrawTextA(pic->dc(), pic == &first ? a : b, -1, &r, format);
            SelectObject(pic->dc(), old);
        }
        // The box starts inverted so that no differing pixel leaves left > right. Each differing
        // pixel widens it; a single one at (30, 40) gives {30, 40, 31, 41}.
        RECT box{200, 100, 0, 0};
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 200; x++)
                if (GetPixel(first.dc(), x, y) != GetPixel(second.dc(), x, y)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    HFONT m_font = nullptr;
};

TEST_F(Text, FaceNamesResolveToMetricCompatibleFaces)
{
    auto width = [](const char* face, const char* text) {
        HFONT f = CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, f);
        SIZE s;
        GetTextExtentPoint32A(dc, text, (int)strlen(text), &s);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(f);
        return s.cx;
    };
    const char* text = "The quick brown fox";
    // The metric-compatible faces give equal widths, while the serif and sans faces differ, so the
    // check is not trivially true.
    EXPECT_EQ(width("Arial", text), width("Liberation Sans", text));
    EXPECT_EQ(width("Times New Roman", text), width("Liberation Serif", text));
    EXPECT_NE(width("Arial", text), width("Times New Roman", text));
}

TEST_F(Text, HeightSignSelectsEmOrCellHeight)
{
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICA tm;
    HFONT cell = CreateFontA(30, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, cell);
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    // A positive height selects the cell height, which equals ascent plus descent.
    EXPECT_EQ(tm.tmHeight, 30);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    HFONT em = CreateFontA(-30, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, em);
    GetTextMetricsA(dc, &tm);
    EXPECT_GT(tm.tmHeight, 30) << "the em excludes the internal leading";
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 30);
    SelectObject(dc, old);
    DeleteObject(cell);
    DeleteObject(em);
    DeleteDC(dc);
}

TEST_F(Text, WeightItalicUnderlineAndStrikeOutChangeTheText)
{
    auto ink = [](int weight, DWORD italic, DWORD underline, DWORD strike, DWORD quality) {
        HFONT f =
            CreateFontA(-20, 0, 0, 0, weight, italic, underline, strike, DEFAULT_CHARSET, 0, 0, quality, 0, "Arial");
        MemoryPicture pic(120, 40, kWhite);
        HGDIOBJ old = SelectObject(pic.dc(), f);
        SetBkMode(pic.dc(), TRANSPARENT);
        TextOutA(pic.dc(), 2, 2, "Hill", 4);
        // dark counts pure black pixels and grey counts in-between ones. Bold, underline and
        // strike-out add dark pixels, italic changes the pair, and only smoothed text has grey.
        int dark = 0, grey = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 120; x++) {
                COLORREF c = GetPixel(pic.dc(), x, y);
                dark += c == 0;
                grey += c != 0 && c != kWhite;
            }
        SelectObject(pic.dc(), old);
        DeleteObject(f);
        return std::make_pair(dark, grey);
    };
    auto plain = ink(FW_NORMAL, 0, 0, 0, DEFAULT_QUALITY);
    EXPECT_GT(ink(FW_BOLD, 0, 0, 0, DEFAULT_QUALITY).first, plain.first);
    EXPECT_NE(ink(FW_NORMAL, 1, 0, 0, DEFAULT_QUALITY), plain);
    EXPECT_GT(ink(FW_NORMAL, 0, 1, 0, DEFAULT_QUALITY).first, plain.first);
    EXPECT_GT(ink(FW_NORMAL, 0, 0, 1, DEFAULT_QUALITY).first, plain.first);
    EXPECT_GT(plain.second, 0) << "smoothed edges";
    EXPECT_EQ(ink(FW_NORMAL, 0, 0, 0, NONANTIALIASED_QUALITY).second, 0);
}

TEST_F(Text, HorizontalAlignmentMovesTheLineByTheFreeWidth)
{
    RECT rect{10, 10, 150, 60};
    int w = Extent("Align").cx;
    RECT left = Draw("Align", rect, DT_SINGLELINE);
    RECT center = Draw("Align", rect, DT_SINGLELINE | DT_CENTER);
    RECT right = Draw("Align", rect, DT_SINGLELINE | DT_RIGHT);
    // The box is 140 wide. With w = 40, right alignment moves the text by 100 and centring by (160
    // - 40) / 2 - 10 = 50, which is half the free width.
    EXPECT_EQ(right.left - left.left, 140 - w);
    EXPECT_EQ(center.left - left.left, (10 + 150 - w) / 2 - 10);
}

TEST_F(Text, VerticalCentreAndBottomActOnSingleLinesOnly)
{
    RECT rect{10, 10, 150, 81};
    int h = LineHeight();
    RECT top = Draw("Vert", rect, DT_SINGLELINE);
    int result = 0;
    RECT middle = Draw("Vert", rect, DT_SINGLELINE | DT_VCENTER, &result);
    // The box is 71 high. With h = 19, the centred top moves by (91 - 19) / 2 - 10 = 26, and the
    // return value is 26 + 19 = 45.
    EXPECT_EQ(middle.top - top.top, (10 + 81 - h) / 2 - 10);
    EXPECT_EQ(result, (10 + 81 - h) / 2 - 10 + h) << "offset to the bottom of the text";
    RECT bottom = Draw("Vert", rect, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_EQ(bottom.top - top.top, 71 - h);
    RECT multi = Draw("Vert", rect, DT_VCENTER | DT_WORDBREAK);
    // With DT_WORDBREAK and no DT_SINGLELINE, DT_VCENTER has no effect and the text stays at the
    // top.
    EXPECT_EQ(multi.top, top.top);
}

TEST_F(Text, WordBreakWrapsAtBlanksAndKeepsLongWordsWhole)
{
    int h = LineHeight();
    int two = Extent("aaa bbb").cx;
    // Two extra pixels fit "aaa bbb" but not the third word, so there are two lines, and the
    // measured width drops the trailing blank.
    RECT r = Calc("aaa bbb ccc", two + 2, DT_WORDBREAK);
    EXPECT_EQ(r.bottom - r.top, 2 * h);
    EXPECT_EQ(r.right - r.left, two) << "the widest line, trailing blank dropped";
    RECT one = Calc("aaa bbb ccc", 1000, DT_WORDBREAK);
    EXPECT_EQ(one.bottom - one.top, h);
    // A word wider than the box is not split, so the measured width exceeds the 20 given.
    RECT longWord = Calc("abcdefghij", 20, DT_WORDBREAK);
    EXPECT_EQ(longWord.bottom - longWord.top, h);
    EXPECT_EQ(longWord.right - longWord.left, Extent("abcdefghij").cx);
    RECT noBreak = Calc("aaa bbb ccc", 20, 0);
    EXPECT_EQ(noBreak.bottom - noBreak.top, h) << "no DT_WORDBREAK: one line";
}

TEST_F(Text, LineBreaksStartNewLinesUnlessSingleLine)
{
    int h = LineHeight();
    // \n, \r\n and a lone \r each end a line, giving four lines, and the widest line is "bb".
    RECT r = Calc("a\nbb\r\nc\rd", 100, 0);
    EXPECT_EQ(r.bottom - r.top, 4 * h);
    EXPECT_EQ(r.right - r.left, Extent("bb").cx);
    // DT_SINGLELINE drops the break entirely, so the text measures as "abb".
    RECT single = Calc("a\nbb", 100, DT_SINGLELINE);
    EXPECT_EQ(single.bottom - single.top, h);
    EXPECT_EQ(single.right - single.left, Extent("abb").cx);
    // The width fits "aaa" only, so "aaa bbb" wraps into two lines and the break adds a third.
    RECT wrapped = Calc("aaa bbb\nc", Extent("aaa").cx + 1, DT_WORDBREAK);
    EXPECT_EQ(wrapped.bottom - wrapped.top, 3 * h);
}

TEST_F(Text, AmpersandMarksAPrefix)
{
    // A single & takes no room, && shows one &, and DT_NOPREFIX keeps the & as text.
    EXPECT_EQ(Calc("&File", 200, DT_SINGLELINE).right - 10, Extent("File").cx);
    EXPECT_EQ(Calc("a&&b", 200, DT_SINGLELINE).right - 10, Extent("a&b").cx);
    EXPECT_EQ(Calc("&File", 200, DT_SINGLELINE | DT_NOPREFIX).right - 10, Extent("&File").cx);
    RECT rect{10, 10, 150, 60};
    RECT marked = Draw("&_x", rect, DT_SINGLELINE);
    RECT plain = Draw("_x", rect, DT_SINGLELINE);
    // The prefix underline adds no width, so the marked text starts where the plain one does.
    EXPECT_EQ(marked.left, plain.left);
}

// The underline of a prefix stands under its own character, on whichever
// line that character ends up after line breaks and word wrapping.
TEST_F(Text, APrefixUnderlinesItsCharacterOnItsLine)
{
    int h = LineHeight();
    struct Case {
        const char* name;
        const char* marked;
        const char* plain;
        UINT format;
        int width;
        const char* before; // the text on the marked character's line before it
        int line;
    };
    // Each case pairs a text containing & with the same text without it. The differing pixels must
    // lie under the character after &, from the width of before onward, within the band of line.
    const Case cases[] = {
        {"first line", "&ab\ncd", "ab\ncd", 0, 150, "", 0},
        {"after a line break", "ab\nc&de", "ab\ncde", 0, 150, "c", 1},
        {"after CR LF", "ab\r\nc&de", "ab\r\ncde", 0, 150, "c", 1},
        {"on a wrapped line", "aaa b&bb", "aaa bbb", DT_WORDBREAK, Extent("aaa b").cx - 1, "b", 1},
        {"on a single line through a break", "ab\nc&de", "ab\ncde", DT_SINGLELINE, 150, "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT rect{10, 10, 10 + c.width, 90};
        RECT diff = Difference(c.marked, c.plain, rect, c.format);
        ASSERT_LT(diff.left, diff.right) << "an underline is drawn";
        int x = 10 + Extent(c.before).cx;
        EXPECT_GE(diff.left, x);
        // The width of "d" plus one pixel bounds the underline of the single marked character.
        EXPECT_LE(diff.right, x + Extent("d").cx + 1);
        EXPECT_GE(diff.top, 10 + c.line * h);
        EXPECT_LT(diff.bottom, 10 + (c.line + 1) * h);
    }
    // A trailing & marks nothing, so the text measures as "ab".
    EXPECT_EQ(Calc("ab&", 200, DT_SINGLELINE).right - 10, Extent("ab").cx) << "a closing & is dropped";
}

// Lines that lie across the edge of the picture: what falls outside, even a
// whole underline, is not drawn, and nothing is written outside the picture.
TEST_F(Text, UnderlinesOutsideThePictureAreLeftOut)
{
    RECT left{-20, 10, 150, 90};
    // The box starts at x = -20, so F and its underline lie off the picture and no pixel differs,
    // which leaves Difference's box inverted.
    RECT marked = Difference("&File", "File", left, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(marked.left, marked.right) << "the underline under F lies left of the picture";
    HFONT underlined = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, TRUE, TRUE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    // The swap lets Draw use the underlined, struck-out font, and the swap back restores m_font
    // for TearDown to delete.
    std::swap(m_font, underlined);
    RECT shown = Draw("ab", left, DT_SINGLELINE | DT_NOCLIP);
    std::swap(m_font, underlined);
    DeleteObject(underlined);
    EXPECT_GT(shown.left, shown.right) << "the whole line lies left of the picture";
}

TEST_F(Text, TextIsClippedToTheRectangleUnlessNoClip)
{
    RECT narrow{10, 10, 20, 60};
    RECT clipped = Draw("Wide text", narrow, DT_SINGLELINE);
    // Without DT_NOCLIP no ink passes the box's right edge at 20.
    EXPECT_LE(clipped.right, 20);
    RECT free = Draw("Wide text", narrow, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(free.right, 20);
}

TEST_F(Text, OpaqueModeFillsTheCellWithTheBackground)
{
    MemoryPicture pic(100, 40, kWhite);
    HGDIOBJ old = SelectObject(pic.dc(), m_font);
    SetBkMode(pic.dc(), OPAQUE);
    SetBkColor(pic.dc(), RGB(0, 0, 255));
    TextOutA(pic.dc(), 5, 5, "i", 1);
    SelectObject(pic.dc(), old);
    SIZE s = Extent("i");
    // OPAQUE fills the whole cell, from (5, 5) to the last pixel of the extent, with the
    // background colour, and the pixel just past it stays white.
    EXPECT_EQ(GetPixel(pic.dc(), 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(pic.dc(), 5 + s.cx - 1, 5 + s.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(pic.dc(), 5 + s.cx, 5), kWhite);
}

// A text box may lie anywhere in the 32-bit range: the text is placed by the
// same rules, so it draws as in an ordinary box that puts it at the same
// place.
TEST_F(Text, BoxesAtTheIntegerLimitsPlaceTheTextByTheSameRules)
{
    const RECT none{0, 0, 0, 0};
    struct Case {
        const char* what;
        RECT rect;
        UINT format;
        // A same box whose right is 0 marks a case that must draw nothing.
        RECT same; // an ordinary box of the same text place; none: no ink
    } cases[] = {
        {"centred on the origin",
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         DT_SINGLELINE | DT_CENTER | DT_VCENTER,
         {-1001, -1001, 1000, 1000}},
        {"at the lowest corner", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, DT_SINGLELINE, none},
        {"at the far right", {INT_MAX - 5, 10, INT_MAX, 60}, DT_SINGLELINE, none},
        {"right and bottom on the picture",
         {INT_MIN, INT_MIN, 150, 80},
         DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
         {-1000, -1000, 150, 80}},
        {"wrapped from just outside", {-5, -5, INT_MAX, INT_MAX}, DT_WORDBREAK, {-5, -5, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each drawing is compared with its ordinary box edge by edge, so a shift by one pixel
        // fails.
        RECT ink = Draw("Wide text", c.rect, c.format);
        if (c.same.right == 0) {
            EXPECT_GE(ink.left, ink.right) << "nothing is drawn";
            continue;
        }
        RECT same = Draw("Wide text", c.same, c.format);
        ASSERT_LT(same.left, same.right) << "the ordinary box shows the text";
        EXPECT_EQ(ink.left, same.left);
        EXPECT_EQ(ink.top, same.top);
        EXPECT_EQ(ink.right, same.right);
        EXPECT_EQ(ink.bottom, same.bottom);
    }
    // Measuring at the highest corner gives a box cut to the range.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, m_font);
    RECT r{INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX};
    // DT_CALCRECT still returns the line height, and the measured right and bottom stop at INT_MAX
    // rather than going past it.
    EXPECT_EQ(DrawTextA(dc, "Wide text", -1, &r, DT_SINGLELINE | DT_CALCRECT), Extent("Wide text").cy);
    EXPECT_EQ(r.right, INT_MAX);
    EXPECT_EQ(r.bottom, INT_MAX);
    SelectObject(dc, old);
    DeleteDC(dc);
}

} // namespace
