/*
 * Checks the blit family, BitBlt, StretchBlt in COLORONCOLOR and HALFTONE modes, TransparentBlt
 * and GradientFill, by drawing into small memory pictures and reading pixels back with GetPixel or
 * with Row strings, where '#' marks a pixel equal to the colour given. Ramp gives every source
 * pixel a colour that encodes its position, so each copied pixel shows which source pixel it came
 * from. Vertex turns a COLORREF into a gradient vertex. Every test builds its own pictures, so no
 * state passes between tests.
 */
#include "tests/support/GuiTest.h"

#include <climits>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
// Fills destinations whose untouched pixels must stand out, and serves as the transparent key in
// TransparentBlt cases.
const COLORREF kKey = RGB(255, 0, 255);

using GdiBlit = GuiTest;

// A source whose pixel (x, y) has the colour RGB(x * 10, y * 10, 7).
void Ramp(MemoryPicture& pic, int w, int h)
{
    // Colours stay within a byte only while x and y are at most 25; the pictures here are at most
    // 5 pixels wide.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) SetPixel(pic.dc(), x, y, RGB(x * 10, y * 10, 7));
}

TEST_F(GdiBlit, BitBltCopiesAndClipsToBothBitmaps)
{
    MemoryPicture src(4, 4, kBlack);
    Ramp(src, 4, 4);
    MemoryPicture dst(5, 5, kWhite);
    // Destination (2,1) takes source (1,0); the 4x4 block is cut to columns 2..4 and rows 1..4 of
    // the 5x5 destination, so (4,4) takes source (3,3), which is RGB(30, 30, 7).
    ASSERT_TRUE(BitBlt(dst.dc(), 2, 1, 4, 4, src.dc(), 1, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc(), 2, 1), RGB(10, 0, 7));
    EXPECT_EQ(GetPixel(dst.dc(), 4, 4), RGB(30, 30, 7));
    EXPECT_EQ(GetPixel(dst.dc(), 1, 1), kWhite);
    // Source column 4 does not exist: the destination keeps its pixel.
    MemoryPicture wide(6, 1, kWhite);
    // Only source columns 0..3 exist, so destination columns 4 and 5 stay white.
    BitBlt(wide.dc(), 0, 0, 6, 1, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(wide.dc(), 3, 0), RGB(30, 0, 7));
    EXPECT_EQ(GetPixel(wide.dc(), 4, 0), kWhite);
}

TEST_F(GdiBlit, OverlappingBlitWithinOneBitmapMovesThePicture)
{
    MemoryPicture pic(5, 1, kBlack);
    Ramp(pic, 5, 1);
    // Columns 0..3 move one place right onto themselves; pixel 4 must still get the old column 3
    // (30), so the source must be read before it is overwritten and not left to right.
    BitBlt(pic.dc(), 1, 0, 4, 1, pic.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(pic.dc(), 1, 0), RGB(0, 0, 7));
    EXPECT_EQ(GetPixel(pic.dc(), 4, 0), RGB(30, 0, 7));
}

TEST_F(GdiBlit, RasterOperations)
{
    // Source 0x0F,0xF0,0x33 over destination 0x80,0x80,0x00, with each operation worked per
    // channel: SRCPAINT ORs red to 0x8F, SRCAND ANDs green to 0x80, SRCINVERT XORs green to 0x70,
    // NOTSRCCOPY inverts blue to 0xCC.
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, RGB(0x0F, 0xF0, 0x33)},
        {SRCPAINT, RGB(0x8F, 0xF0, 0x33)},
        {SRCAND, RGB(0x00, 0x80, 0x00)},
        {SRCINVERT, RGB(0x8F, 0x70, 0x33)},
        {NOTSRCCOPY, RGB(0xF0, 0x0F, 0xCC)},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
    };
    for (const Case& c : cases) {
        MemoryPicture src(1, 1, RGB(0x0F, 0xF0, 0x33));
        MemoryPicture dst(1, 1, RGB(0x80, 0x80, 0x00));
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, c.rop));
        // The failing raster operation is printed in hex to name the case.
        EXPECT_EQ(GetPixel(dst.dc(), 0, 0), c.expected) << std::hex << c.rop;
    }
}

TEST_F(GdiBlit, ColorOnColorPicksTheNearestSourcePixel)
{
    MemoryPicture src(4, 1, kBlack);
    Ramp(src, 4, 1);
    // Doubling repeats every column, halving keeps every second one.
    MemoryPicture big(8, 1, kWhite);
    SetStretchBltMode(big.dc(), COLORONCOLOR);
    // The expected colours match taking, for destination pixel i, source pixel floor((i + 0.5) * 4
    // / 8); for i = 5 that is floor(1.375) = 1, so source column 2 with RGB(20, 0, 7).
    StretchBlt(big.dc(), 0, 0, 8, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 8; x++) EXPECT_EQ(GetPixel(big.dc(), x, 0), RGB(x / 2 * 10, 0, 7)) << x;
    MemoryPicture small(2, 1, kWhite);
    SetStretchBltMode(small.dc(), COLORONCOLOR);
    // The same rule when halving: i = 0 gives floor(0.5 * 2) = 1 and i = 1 gives floor(1.5 * 2) =
    // 3, so source columns 1 and 3.
    StretchBlt(small.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(small.dc(), 0, 0), RGB(10, 0, 7));
    EXPECT_EQ(GetPixel(small.dc(), 1, 0), RGB(30, 0, 7));
}

TEST_F(GdiBlit, HalftoneInterpolatesBetweenNeighbours)
{
    // Destination pixel i samples the source at i * 2 / 4: 0, 0.5, 1, 1.5.
    MemoryPicture src(2, 1, kBlack);
    SetPixel(src.dc(), 1, 0, kWhite);
    MemoryPicture dst(4, 1, kKey);
    SetStretchBltMode(dst.dc(), HALFTONE);
    // The mode is stored and read back before it is relied on.
    EXPECT_EQ(GetStretchBltMode(dst.dc()), HALFTONE);
    StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), kBlack);
    // At position 0.5 the result lies midway between 0 and 255, which is 127.5, and is expected to
    // round to 128.
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dst.dc(), 2, 0), kWhite);
    EXPECT_EQ(GetPixel(dst.dc(), 3, 0), kWhite) << "the last pixel has no right neighbour";
    // At the same size HALFTONE copies exactly.
    MemoryPicture same(2, 1, kKey);
    SetStretchBltMode(same.dc(), HALFTONE);
    StretchBlt(same.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(same.dc(), 0, 0), kBlack);
    EXPECT_EQ(GetPixel(same.dc(), 1, 0), kWhite);
}

TEST_F(GdiBlit, NegativeWidthMirrors)
{
    MemoryPicture src(3, 1, kBlack);
    Ramp(src, 3, 1);
    MemoryPicture dst(4, 1, kWhite);
    // A negative width covers x+w+1 .. x.
    StretchBlt(dst.dc(), 3, 0, -3, 1, src.dc(), 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), RGB(20, 0, 7));
    EXPECT_EQ(GetPixel(dst.dc(), 3, 0), RGB(0, 0, 7));
}

TEST_F(GdiBlit, TransparentBltSkipsTheKeyColour)
{
    MemoryPicture src(3, 1, kKey);
    SetPixel(src.dc(), 1, 0, RGB(1, 2, 3));
    MemoryPicture dst(6, 1, kWhite);
    // The 3-pixel source is stretched to 6, so only destination columns 2 and 3 come from the
    // non-key pixel; the key pixels leave the white showing.
    ASSERT_TRUE(TransparentBlt(dst.dc(), 0, 0, 6, 1, src.dc(), 0, 0, 3, 1, kKey));
    EXPECT_EQ(dst.Row(0, 0, 6, kWhite), "##..##");
    EXPECT_EQ(GetPixel(dst.dc(), 2, 0), RGB(1, 2, 3));
    // A key with bits above the colour matches no pixel at all.
    MemoryPicture all(3, 1, kWhite);
    TransparentBlt(all.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, 0xFF000000 | kKey);
    EXPECT_EQ(GetPixel(all.dc(), 0, 0), kKey);
    // A source rectangle outside the source bitmap fails.
    EXPECT_FALSE(TransparentBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 2, 0, 2, 1, kKey));
    // A negative destination width makes TransparentBlt fail instead of mirroring as StretchBlt
    // does.
    EXPECT_FALSE(TransparentBlt(dst.dc(), 0, 0, -2, 1, src.dc(), 0, 0, 2, 1, kKey));
}

TEST_F(GdiBlit, MonochromeSourceTakesTextAndBackgroundColours)
{
    HDC mono = CreateCompatibleDC(nullptr);
    // The memory DC starts with a 1-bit bitmap, so the compatible bitmap is monochrome and stores
    // only black or white.
    HBITMAP bits = CreateCompatibleBitmap(mono, 2, 1);
    HGDIOBJ old = SelectObject(mono, bits);
    SetPixel(mono, 0, 0, kBlack);
    SetPixel(mono, 1, 0, kWhite);
    MemoryPicture dst(2, 1, kKey);
    SetTextColor(dst.dc(), RGB(1, 1, 1));
    SetBkColor(dst.dc(), RGB(2, 2, 2));
    // Black source bits take the destination's text colour and white bits take its background
    // colour.
    BitBlt(dst.dc(), 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), RGB(2, 2, 2));
    // The original bitmap is put back first, because a bitmap still selected into a DC cannot be
    // deleted.
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

TRIVERTEX Vertex(int x, int y, COLORREF c)
{
    // COLOR16 channels are 16 bits wide, so each byte moves to the high byte: 200 becomes 0xC800.
    // Alpha is left at 0.
    return TRIVERTEX{x, y, (COLOR16)(GetRValue(c) << 8), (COLOR16)(GetGValue(c) << 8), (COLOR16)(GetBValue(c) << 8), 0};
}

TEST_F(GdiBlit, TwoGradientTrianglesCoverTheRectangleOnce)
{
    // The item gradient: (L,T) (R,T) (R,B) (L,B), triangles 0-1-2 and 0-2-3.
    MemoryPicture pic(12, 8, kKey);
    TRIVERTEX v[4] = {Vertex(1, 1, RGB(0, 0, 0)), Vertex(11, 1, RGB(200, 0, 0)), Vertex(11, 7, RGB(200, 0, 0)),
                      Vertex(1, 7, RGB(0, 0, 0))};
    GRADIENT_TRIANGLE t[2] = {{0, 1, 2}, {0, 2, 3}};
    // The rectangle runs from (1,1) to (11,7); columns 1..10 and rows 1..6 are filled and the
    // right and bottom edges are left out.
    ASSERT_TRUE(GradientFill(pic.dc(), v, 4, t, 2, GRADIENT_FILL_TRIANGLE));
    EXPECT_EQ(pic.Row(0, 0, 12, kKey), "############");
    for (int y = 1; y < 7; y++) EXPECT_EQ(pic.Row(y, 0, 12, kKey), "#..........#") << y;
    EXPECT_EQ(pic.Row(7, 0, 12, kKey), "############");
    // Red grows from left to right, 20 per column.
    EXPECT_EQ(GetPixel(pic.dc(), 1, 3), RGB(0, 0, 0));
    // Red is 200 across the 10 columns from x = 1 to 11, so column x gets (x - 1) * 20: 100 at x =
    // 6 and 180 at x = 10.
    EXPECT_EQ(GetPixel(pic.dc(), 6, 3), RGB(100, 0, 0));
    EXPECT_EQ(GetPixel(pic.dc(), 10, 5), RGB(180, 0, 0));
    GRADIENT_TRIANGLE bad = {0, 1, 4};
    // Index 4 is beyond the four vertices, so the call fails.
    EXPECT_FALSE(GradientFill(pic.dc(), v, 4, &bad, 1, GRADIENT_FILL_TRIANGLE));
}

// Blits take any 32-bit origins and extents, negative ones included: only
// the visible part of the destination is worked out, so a blit sized in the
// billions costs what the picture does.
TEST_F(GdiBlit, BlitsAtTheIntegerLimitsDrawTheirVisiblePart)
{
    const COLORREF red = RGB(200, 10, 10);
    // 2^30: starting there with a width of INT_MAX covers the whole 4x3 destination while the
    // extent stays within int.
    const int half = 1 << 30;
    enum Call { kStretch, kHalftone, kBit, kTransparent };
    struct Case {
        const char* what;
        Call call;
        int x, y, w, h, sx, sy, sw, sh;
        // The value the blit call must return.
        BOOL result;
        bool covered; // every pixel red, or every pixel untouched
    } cases[] = {
        {"one pixel stretched over a billion", kStretch, -half, -half, INT_MAX, INT_MAX, 0, 0, 1, 1, TRUE, true},
        {"the same, halftone", kHalftone, -half, -half, INT_MAX, INT_MAX, 0, 0, 1, 1, TRUE, true},
        {"the lowest widths, mirrored", kStretch, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, 1, 1, TRUE, true},
        {"the lowest widths, halftone", kHalftone, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, 1, 1, TRUE, true},
        {"a source of the lowest widths", kStretch, 0, 0, 4, 3, INT_MAX, INT_MAX, INT_MIN, INT_MIN, TRUE, false},
        {"the same, halftone", kHalftone, 0, 0, 4, 3, INT_MAX, INT_MAX, INT_MIN, INT_MIN, TRUE, false},
        {"past the highest corner", kBit, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0, 0, TRUE, false},
        {"from the lowest corner", kBit, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, TRUE, false},
        {"a key blit past the source", kTransparent, 0, 0, 4, 3, INT_MAX, 0, INT_MAX, 1, FALSE, false},
        {"a key blit over a billion", kTransparent, -half, -half, INT_MAX, INT_MAX, 0, 0, 1, 1, TRUE, true},
    };
    MemoryPicture src(1, 1, red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPicture dst(4, 3, kWhite);
        // Only the halftone cases use HALFTONE; every other case uses COLORONCOLOR.
        SetStretchBltMode(dst.dc(), c.call == kHalftone ? HALFTONE : COLORONCOLOR);
        BOOL result = c.call == kBit ? BitBlt(dst.dc(), c.x, c.y, c.w, c.h, src.dc(), c.sx, c.sy, SRCCOPY)
                      : c.call == kTransparent
                          ? TransparentBlt(dst.dc(), c.x, c.y, c.w, c.h, src.dc(), c.sx, c.sy, c.sw, c.sh, kKey)
                          : StretchBlt(dst.dc(), c.x, c.y, c.w, c.h, src.dc(), c.sx, c.sy, c.sw, c.sh, SRCCOPY);
        EXPECT_EQ(result, c.result);
        for (int y = 0; y < 3; y++) EXPECT_EQ(dst.Row(y, 0, 4, red), c.covered ? "####" : "....") << "row " << y;
    }
}

TEST_F(GdiBlit, GradientsAtTheIntegerLimitsShadeWhatTheyReach)
{
    const LONG lo = INT_MIN, hi = INT_MAX;
    // The item gradient over everything: one colour, then black to red.
    MemoryPicture flat(6, 4, kKey), shaded(6, 4, kKey);
    TRIVERTEX one[4] = {Vertex(lo, lo, RGB(0, 90, 0)), Vertex(hi, lo, RGB(0, 90, 0)), Vertex(hi, hi, RGB(0, 90, 0)),
                        Vertex(lo, hi, RGB(0, 90, 0))};
    TRIVERTEX ramp[4] = {Vertex(lo, lo, kBlack), Vertex(hi, lo, RGB(200, 0, 0)), Vertex(hi, hi, RGB(200, 0, 0)),
                         Vertex(lo, hi, kBlack)};
    GRADIENT_TRIANGLE t[2] = {{0, 1, 2}, {0, 2, 3}};
    ASSERT_TRUE(GradientFill(flat.dc(), one, 4, t, 2, GRADIENT_FILL_TRIANGLE));
    // Both fills span the full int range, so the 6x4 picture is a tiny patch near the middle of
    // the triangles.
    ASSERT_TRUE(GradientFill(shaded.dc(), ramp, 4, t, 2, GRADIENT_FILL_TRIANGLE));
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++) {
            EXPECT_EQ(GetPixel(flat.dc(), x, y), RGB(0, 90, 0)) << x << ", " << y;
            // The middle of the span, half way from black to red.
            COLORREF c = GetPixel(shaded.dc(), x, y);
            EXPECT_NEAR(GetRValue(c), 100, 1) << x << ", " << y;
            // Green and blue must stay zero; only red may vary.
            EXPECT_EQ(c & 0xFFFF00, 0u) << x << ", " << y;
        }
    // Rectangles, across and down, inverted too.
    GRADIENT_RECT r = {0, 1};
    for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
        TRIVERTEX corners[2] = {Vertex(hi, hi, RGB(0, 0, 70)), Vertex(lo, lo, RGB(0, 0, 70))};
        MemoryPicture pic(6, 4, kKey);
        ASSERT_TRUE(GradientFill(pic.dc(), corners, 2, &r, 1, mode));
        // An inverted rectangle is still filled, in both directions.
        for (int y = 0; y < 4; y++) EXPECT_EQ(pic.Row(y, 0, 6, RGB(0, 0, 70)), "######") << "mode " << mode;
    }
}

} // namespace
