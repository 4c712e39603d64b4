/*
 * Checks GDI drawing, FillRect, SetPixel and GetPixel, LineTo, Rectangle, regions, clip regions
 * and DC attributes, along with the lifetime rules for handles, stock objects, selected objects
 * and DIB sections. Results are read back from memory pictures with GetPixel or Row strings. Each
 * test creates and deletes its own objects and puts the DC's original object back before deleting
 * the one it selected. Several cases push coordinates to INT_MIN and INT_MAX to show that only the
 * visible part is drawn.
 */
#include "tests/support/GuiTest.h"

#include <climits>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

using GdiDraw = GuiTest;

TEST_F(GdiDraw, FillRectLeavesRightAndBottomEdgesOut)
{
    MemoryPicture pic(6, 4, kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{1, 1, 4, 3};
    ASSERT_TRUE(FillRect(pic.dc(), &r, red));
    DeleteObject(red);
    EXPECT_EQ(pic.Row(0, 0, 6, kRed), "......");
    // The rectangle {1,1,4,3} covers columns 1..3 and rows 1..2; right = 4 and bottom = 3 are left
    // out.
    EXPECT_EQ(pic.Row(1, 0, 6, kRed), ".###..");
    EXPECT_EQ(pic.Row(2, 0, 6, kRed), ".###..");
    EXPECT_EQ(pic.Row(3, 0, 6, kRed), "......");
}

TEST_F(GdiDraw, InvertedRectangleStillLeavesOutItsSecondEdge)
{
    MemoryPicture pic(6, 3, kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{4, 2, 1, 0};
    FillRect(pic.dc(), &r, red);
    DeleteObject(red);
    EXPECT_EQ(pic.Row(0, 0, 6, kRed), "......");
    // With left 4 and right 1 the fill covers 2..4, and with top 2 and bottom 0 it covers rows
    // 1..2: from the second coordinate plus one up to the first.
    EXPECT_EQ(pic.Row(1, 0, 6, kRed), "..###.");
    EXPECT_EQ(pic.Row(2, 0, 6, kRed), "..###.");
}

TEST_F(GdiDraw, FillRectTakesSystemColourIndexPlusOne)
{
    MemoryPicture pic(2, 2, RGB(1, 2, 3));
    RECT r{0, 0, 2, 2};
    // A brush handle with the value COLOR_WINDOW + 1 stands for that system colour. The cast goes
    // through uintptr_t to turn the integer into a handle.
    FillRect(pic.dc(), &r, (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1));
    EXPECT_EQ(GetPixel(pic.dc(), 1, 1), GetSysColor(COLOR_WINDOW));
}

TEST_F(GdiDraw, PixelsRoundTripAndOutsideIsInvalid)
{
    MemoryPicture pic(3, 3, kWhite);
    // SetPixel returns the colour it actually stored.
    EXPECT_EQ(SetPixel(pic.dc(), 2, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(pic.dc(), 2, 1), RGB(10, 20, 30));
    // Bits above the colour are not kept.
    SetPixel(pic.dc(), 0, 0, 0xFF000000 | RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(pic.dc(), 0, 0), RGB(1, 2, 3));
    // x = 3 is one past the last column of a 3-wide picture.
    EXPECT_EQ(GetPixel(pic.dc(), 3, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(pic.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(pic.dc(), 0, 3, kRed), CLR_INVALID);
}

TEST_F(GdiDraw, LinesExcludeTheirEndPoint)
{
    struct Case {
        POINT from, to;
        std::vector<std::string> rows;
    } cases[] = {
        {{1, 1}, {5, 1}, {"......", ".####.", "......"}},
        {{5, 1}, {1, 1}, {"......", "..####", "......"}},
        {{1, 0}, {1, 3}, {".#....", ".#....", ".#....", "......"}},
        {{0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
        {{2, 2}, {2, 2}, {"......", "......", "......"}},
        // Ties between two pixels (x = 2 here) go to the smaller coordinate,
        // whichever way the line runs.
        {{0, 0}, {4, 1}, {"###...", "...#..", "......"}},
        {{4, 1}, {0, 0}, {".##...", "...##.", "......"}},
    };
    for (const Case& c : cases) {
        MemoryPicture pic(6, 4, kWhite);
        HPEN pen = CreatePen(PS_SOLID, 0, kRed);
        HGDIOBJ old = SelectObject(pic.dc(), pen);
        POINT previous;
        MoveToEx(pic.dc(), c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(pic.dc(), c.to.x, c.to.y));
        // MoveToEx writes the old current position into previous, which shows where LineTo left
        // it; only x is checked.
        MoveToEx(pic.dc(), 0, 0, &previous);
        EXPECT_EQ(previous.x, c.to.x) << "the end point becomes the current position";
        for (size_t y = 0; y < c.rows.size(); y++)
            EXPECT_EQ(pic.Row((int)y, 0, 6, kRed), c.rows[y]) << "line from " << c.from.x << "," << c.from.y;
        SelectObject(pic.dc(), old);
        DeleteObject(pen);
    }
}

TEST_F(GdiDraw, OutlineDrawnAsFourLinesCoversTheBorderPixels)
{
    // The item outline: (L,T)->(R-1,T)->(R-1,B) and (L,T)->(L,B-1)->(R-1,B-1).
    MemoryPicture pic(6, 5, kWhite);
    HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    HGDIOBJ old = SelectObject(pic.dc(), pen);
    int L = 1, T = 1, R = 5, B = 4;
    MoveToEx(pic.dc(), L, T, nullptr);
    // Each LineTo leaves out its end point, so the four segments cover (1..3,1), (4,1..3),
    // (1,1..2) and (1..3,3): a closed box from columns 1 to 4 and rows 1 to 3, with no pixel drawn
    // twice.
    LineTo(pic.dc(), R - 1, T);
    LineTo(pic.dc(), R - 1, B);
    MoveToEx(pic.dc(), L, T, nullptr);
    LineTo(pic.dc(), L, B - 1);
    LineTo(pic.dc(), R - 1, B - 1);
    SelectObject(pic.dc(), old);
    DeleteObject(pen);
    EXPECT_EQ(pic.Row(0, 0, 6, kRed), "......");
    EXPECT_EQ(pic.Row(1, 0, 6, kRed), ".####.");
    EXPECT_EQ(pic.Row(2, 0, 6, kRed), ".#..#.");
    EXPECT_EQ(pic.Row(3, 0, 6, kRed), ".####.");
    EXPECT_EQ(pic.Row(4, 0, 6, kRed), "......");
}

TEST_F(GdiDraw, MemoryDcStartsMonochromeSoItsCompatibleBitmapIsMonochrome)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ first = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP bm;
    // The DC's first bitmap is 1x1 with 1 bit per pixel.
    ASSERT_EQ(GetObjectA(first, sizeof(bm), &bm), (int)sizeof(bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
    GetObjectA(mono, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    SelectObject(dc, mono);
    // On a monochrome bitmap SetPixel returns the colour stored: light grey becomes white and the
    // dark blue becomes black.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(200, 200, 200)), kWhite);
    EXPECT_EQ(SetPixel(dc, 1, 0, RGB(20, 20, 200)), RGB(0, 0, 0));
    // The original bitmap goes back in before mono is deleted.
    SelectObject(dc, first);
    DeleteObject(mono);

    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, 240, 315);
    ReleaseDC(nullptr, screen);
    GetObjectA(color, sizeof(bm), &bm);
    // A bitmap compatible with the screen DC has 32 bits per pixel and the requested size.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 240);
    EXPECT_EQ(bm.bmHeight, 315);
    DeleteObject(color);
    DeleteDC(dc);
}

TEST_F(GdiDraw, SelectedBitmapCannotBeDeletedButPensGoWhenReleased)
{
    MemoryPicture pic(2, 2, kWhite);
    // Deleting the bitmap while it is selected fails, and it stays the DC's current bitmap.
    EXPECT_FALSE(DeleteObject(pic.bitmap()));
    EXPECT_EQ(GetCurrentObject(pic.dc(), OBJ_BITMAP), pic.bitmap());
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(pic.dc(), pen);
    // Deleting a selected pen reports success, but the pen lives on until it is deselected.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), (DWORD)OBJ_PEN) << "still selected";
    SelectObject(pic.dc(), old);
    EXPECT_EQ(GetObjectType(pen), 0u);
    // Deleting a stock object reports success but leaves it valid.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), (DWORD)OBJ_BRUSH);
}

TEST_F(GdiDraw, DibSectionBitsAreThePixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2; // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    SetPixel(dc, 0, 0, RGB(1, 2, 3));
    // Top-left pixel is in the last row of memory, bytes blue, green, red.
    const BYTE* p = (const BYTE*)bits + 3 * 4;
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 1);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    info.bmiHeader.biBitCount = 24;
    // The same header with 24 bits per pixel is refused.
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST_F(GdiDraw, StaleHandlesAreRefused)
{
    HBRUSH b = CreateSolidBrush(kRed);
    DeleteObject(b);
    HBRUSH again = CreateSolidBrush(kRed);
    EXPECT_NE(b, again) << "a reused slot gets a new handle";
    MemoryPicture pic(2, 2, kWhite);
    RECT r{0, 0, 2, 2};
    // A deleted handle stays invalid even after its slot is reused, so the fill fails and draws
    // nothing.
    EXPECT_EQ(FillRect(pic.dc(), &r, b), 0);
    EXPECT_EQ(GetPixel(pic.dc(), 0, 0), kWhite);
    DeleteObject(again);
}

TEST_F(GdiDraw, DcAttributesGiveTheOldValueAndRefuseBadOnes)
{
    MemoryPicture pic(1, 1, kWhite);
    HDC dc = pic.dc();
    // Each setter returns the previous value: a new DC starts OPAQUE, BLACKONWHITE, white
    // background and black text.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // A refused value returns 0 and leaves the old mode in place.
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "an unknown mode is refused";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(dc, HALFTONE + 1), 0);
    EXPECT_EQ(GetStretchBltMode(dc), HALFTONE);
    EXPECT_EQ(SetBkColor(dc, 0xFF00FF00), kWhite);
    EXPECT_EQ(GetBkColor(dc), 0x0000FF00u) << "the top byte is dropped";
    EXPECT_EQ(SetTextColor(dc, kRed), 0u);
    EXPECT_EQ(GetTextColor(dc), kRed);

    HDC stale = CreateCompatibleDC(nullptr);
    DeleteDC(stale);
    // On a deleted DC every getter and setter fails, with 0 for modes and CLR_INVALID for colours.
    EXPECT_EQ(SetBkMode(stale, OPAQUE), 0);
    EXPECT_EQ(GetBkMode(stale), 0);
    EXPECT_EQ(SetBkColor(stale, kRed), CLR_INVALID);
    EXPECT_EQ(GetTextColor(stale), CLR_INVALID);
    EXPECT_EQ(GetStretchBltMode(stale), 0);
}

TEST_F(GdiDraw, RegionsCombineIntoBands)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode, kind;
        POINT in, out;
    } cases[] = {
        {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_AND, SIMPLEREGION, {5, 5}, {4, 4}},
        {RGN_DIFF, COMPLEXREGION, {2, 9}, {7, 7}},
        {RGN_XOR, COMPLEXREGION, {12, 6}, {7, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
    }
    RECT box;
    CombineRgn(out, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(out, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 15);
    // Three bands: 0-5, 5-10, 10-15.
    std::vector<char> buffer(GetRegionData(out, 0, nullptr));
    RGNDATA* data = (RGNDATA*)buffer.data();
    ASSERT_EQ(GetRegionData(out, (DWORD)buffer.size(), data), buffer.size());
    EXPECT_EQ(data->rdh.nCount, 3u);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
}

TEST_F(GdiDraw, RowRunsMergeIntoOneRectanglePerEqualBand)
{
    // The window-outline algorithm: one 1-pixel-high rectangle per run.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < 4; y++)
        for (int x : {0, 6}) {
            HRGN run = CreateRectRgn(x, y, x + 3, y + 1);
            // Each OR adds a 3-pixel run at columns 0 and 6 on row y, eight runs in all.
            ASSERT_NE(CombineRgn(region, region, run, RGN_OR), ERROR);
            DeleteObject(run);
        }
    HRGN expected = CreateRectRgn(0, 0, 3, 4);
    HRGN right = CreateRectRgn(6, 0, 9, 4);
    CombineRgn(expected, expected, right, RGN_OR);
    EXPECT_TRUE(EqualRgn(region, expected));
    // Vertically touching bands with the same spans merge, so the eight runs end as two rectangles
    // after the header.
    EXPECT_EQ(GetRegionData(region, 0, nullptr), sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
    DeleteObject(region);
    DeleteObject(expected);
    DeleteObject(right);
}

TEST_F(GdiDraw, ClipRegionLimitsDrawing)
{
    MemoryPicture pic(6, 1, kWhite);
    HRGN clip = CreateRectRgn(2, 0, 4, 1);
    EXPECT_EQ(SelectClipRgn(pic.dc(), clip), SIMPLEREGION);
    // The clip region can be deleted right after selection and still limits the fill below, so the
    // DC does not depend on the handle passed in.
    DeleteObject(clip);
    RECT all{0, 0, 6, 1};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(pic.dc(), &all, red);
    // nullptr removes the clip, which is why the second fill covers the whole row.
    SelectClipRgn(pic.dc(), nullptr);
    EXPECT_EQ(pic.Row(0, 0, 6, kRed), "..##..");
    FillRect(pic.dc(), &all, red);
    EXPECT_EQ(pic.Row(0, 0, 6, kRed), "######");
    DeleteObject(red);
}

// Fills, lines and rectangles take any 32-bit coordinates: what they cover is
// clipped to the picture, and a line billions of pixels long is walked only
// where it can be seen.
TEST_F(GdiDraw, FillsAtTheIntegerLimitsCoverWhatTheyReach)
{
    struct Case {
        const char* what;
        RECT rect;
    } cases[] = {
        {"everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"everything inverted", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
        {"inverted across, rows 1 and 2", {INT_MAX, 1, INT_MIN, 3}},
        {"inverted down, columns 2 to 4", {2, INT_MAX, 5, INT_MIN}},
        {"from just outside to the limits", {-5, -5, INT_MAX, INT_MAX}},
        {"from the far left to column 3", {INT_MIN, 0, 3, 4}},
        {"at the far right", {INT_MAX - 1, 0, INT_MAX, 4}},
        {"an empty one at the lowest", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
    };
    // Right and bottom are left out; an inverted side covers its second
    // coordinate + 1 up to its first.
    auto inside = [](int64_t v, LONG a, LONG b) { return a <= b ? a <= v && v < b : b < v && v <= a; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPicture pic(6, 4, kWhite);
        HBRUSH red = CreateSolidBrush(kRed);
        // Every case must report success, even the empty one.
        ASSERT_TRUE(FillRect(pic.dc(), &c.rect, red));
        DeleteObject(red);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 6; x++) {
                bool covered = inside(x, c.rect.left, c.rect.right) && inside(y, c.rect.top, c.rect.bottom);
                ASSERT_EQ(GetPixel(pic.dc(), x, y), covered ? kRed : kWhite) << x << ", " << y;
            }
    }
}

TEST_F(GdiDraw, LinesAtTheIntegerLimitsDrawTheirVisiblePart)
{
    struct Case {
        const char* what;
        POINT from, to;
        int width;
        std::vector<std::string> rows;
    } cases[] = {
        {"across", {INT_MIN, 1}, {INT_MAX, 1}, 0, {"......", "######", "......", "......"}},
        {"back across", {INT_MAX, 2}, {INT_MIN, 2}, 0, {"......", "......", "######", "......"}},
        {"down", {2, INT_MIN}, {2, INT_MAX}, 0, {"..#...", "..#...", "..#...", "..#..."}},
        {"corner to corner", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 0, {"#.....", ".#....", "..#...", "...#.."}},
        // Half way down, at row 0, x steps from 0 to 1.
        {"steep, one column over", {0, INT_MIN}, {1, INT_MAX}, 0, {".#....", ".#....", ".#....", ".#...."}},
        {"a wide pen across", {INT_MIN, 2}, {INT_MAX, 2}, 3, {"......", "######", "######", "######"}},
        {"far below", {INT_MIN, 1000}, {INT_MAX, 1000}, 0, {"......", "......", "......", "......"}},
        {"to the lowest corner", {5, 3}, {INT_MIN, INT_MIN}, 0, {"..#...", "...#..", "....#.", ".....#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPicture pic(6, 4, kWhite);
        HPEN pen = CreatePen(PS_SOLID, c.width, kRed);
        HGDIOBJ old = SelectObject(pic.dc(), pen);
        MoveToEx(pic.dc(), c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(pic.dc(), c.to.x, c.to.y));
        for (size_t y = 0; y < c.rows.size(); y++) EXPECT_EQ(pic.Row((int)y, 0, 6, kRed), c.rows[y]) << "row " << y;
        SelectObject(pic.dc(), old);
        DeleteObject(pen);
    }
}

TEST_F(GdiDraw, RectanglesAtTheIntegerLimits)
{
    const COLORREF blue = RGB(0, 0, 255);
    struct Case {
        const char* what;
        RECT rect;
        // red holds the expected outline pixels and blue the expected fill pixels, both as Row
        // strings.
        std::vector<std::string> red, blue; // outline and inside
    } cases[] = {
        {"rows 1 and 2 across everything",
         {INT_MIN, 1, INT_MAX, 3},
         {"....", "####", "####", "...."},
         {"....", "....", "....", "...."}},
        {"inside fills all",
         {-1, -1, INT_MAX, INT_MAX},
         {"....", "....", "....", "...."},
         {"####", "####", "####", "####"}},
        {"empty at the lowest",
         {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
         {"....", "....", "....", "...."},
         {"....", "....", "....", "...."}},
        {"empty at the highest",
         {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
         {"....", "....", "....", "...."},
         {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPicture pic(4, 4, kWhite);
        HPEN pen = CreatePen(PS_SOLID, 0, kRed);
        HBRUSH brush = CreateSolidBrush(blue);
        HGDIOBJ oldPen = SelectObject(pic.dc(), pen), oldBrush = SelectObject(pic.dc(), brush);
        // Even the empty rectangles must return TRUE.
        ASSERT_TRUE(Rectangle(pic.dc(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
        for (int y = 0; y < 4; y++) {
            EXPECT_EQ(pic.Row(y, 0, 4, kRed), c.red[y]) << "outline, row " << y;
            EXPECT_EQ(pic.Row(y, 0, 4, blue), c.blue[y]) << "inside, row " << y;
        }
        SelectObject(pic.dc(), oldPen);
        SelectObject(pic.dc(), oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

} // namespace
