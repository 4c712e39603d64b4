// Item drawing into a memory DC: every pixel is checked, against what the
// operation must copy from a picture whose pixels are all different, or
// against a reference picture.
#include "tests/support/GuiTest.h"
#include "tests/support/WuiTest.h"

#include <climits>
#include <cstring>

namespace {

// The canvas colour. ExpectCopy expects it wherever the item should draw nothing.
const COLORREF kBack = RGB(40, 40, 40);
// The key colour that Keyed puts into the source pictures.
const COLORREF kKey = RGB(255, 0, 255);

// Every pixel of the source pictures differs from every other one.
COLORREF Unique(int x, int y)
{
    // Each (x, y) gives a different colour while both coordinates stay below 256, which holds for
    // every picture here (the widest is 100). A canvas pixel therefore tells which source pixel
    // was copied to it.
    return RGB(x, y, 0x80);
}

class DrawTest : public WuiTest {
protected:
    void SetUp() override
    {
        WuiTest::SetUp();
        // m_res is the resource manager that the bitmaps and fonts are loaded into and referred to
        // by id.
        m_res = cWUIResource::GetManager();
    }
    void TearDown() override
    {
        // The draw DC is cleared here as well as in Draw, so a failed test cannot leave a pointer
        // to a canvas that has already been deleted.
        cWUIItem::SetDrawDC(nullptr);
        WuiTest::TearDown();
    }
    // Writes the picture as a PNG into the test folder and loads it. The returned id is what
    // IIIMGRES expects, and EXPECT_GE checks that it is not negative.
    int Bitmap(const char* name, int w, int h, const std::function<COLORREF(int, int)>& color = Unique)
    {
        EXPECT_TRUE(WritePng(m_folder.Path(name), w, h, color));
        int id = m_res->LoadBitmapA(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }
    // An image item on the bitmap's whole source.
    static void Image(cWUIItem& item, int bitmap, RECT rect, RECT map)
    {
        item.SetInt(IITYPE, IITYPE_IMG);
        item.SetInt(IIIMGRES, bitmap);
        item.SetRect(IIRECT, rect.left, rect.top, rect.right, rect.bottom);
        item.SetRect(IIIMGMAP, map.left, map.top, map.right, map.bottom);
    }
    static void Draw(cWUIItem& item, const MemoryPicture& canvas)
    {
        // The DC is set only around the single draw, so each call draws into the canvas it is
        // given.
        cWUIItem::SetDrawDC(canvas.dc());
        item.Draw();
        cWUIItem::SetDrawDC(nullptr);
    }
    // Every pixel of the canvas is source(x, y) where it gives a point of the
    // source picture (Unique), and the background elsewhere.
    static void ExpectCopy(const MemoryPicture& canvas, int w, int h,
                           const std::function<bool(int x, int y, int& sx, int& sy)>& source)
    {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int sx = 0, sy = 0;
                COLORREF expected = source(x, y, sx, sy) ? Unique(sx, sy) : kBack;
                ASSERT_EQ(GetPixel(canvas.dc(), x, y), expected) << "pixel " << x << ", " << y;
            }
    }
    cWUIResource* m_res = nullptr;
};

TEST_F(DrawTest, OutlineFillAndGradientMatchTheReference)
{
    MemoryPicture canvas(64, 40, kBack);
    cWUIItem rect, fill, gradient;
    rect.SetInt(IITYPE, IITYPE_RECT);
    rect.SetRect(IIRECT, 2, 2, 20, 12);
    rect.SetInt(IICOLOR, RGB(255, 0, 0));
    fill.SetRect(IIRECT, 24, 2, 40, 12);
    fill.SetInt(IICOLOR, RGB(0, 0, 255));
    gradient.SetInt(IITYPE, IITYPE_GRADIENT);
    gradient.SetRect(IIRECT, 2, 16, 62, 38);
    gradient.SetRect(IICOLOR, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255));
    for (cWUIItem* item : {&rect, &fill, &gradient}) Draw(*item, canvas);

    // The outline is the one-pixel border of the pixels 2..19 x 2..11.
    const COLORREF red = RGB(255, 0, 0);
    // Row writes '#' for each pixel of the given colour in columns 1 to 20. The outline covers
    // columns 2 to 19: the right edge 20 and the bottom edge 12 of IIRECT are exclusive.
    EXPECT_EQ(canvas.Row(2, 1, 21, red), ".##################.");
    EXPECT_EQ(canvas.Row(5, 1, 21, red), ".#................#.");
    EXPECT_EQ(canvas.Row(11, 1, 21, red), ".##################.");
    EXPECT_EQ(canvas.Row(12, 1, 21, red), "....................");
    // The fill was given no type, and it covers columns 24 to 39 across the whole height,
    // including its last row, 11.
    EXPECT_EQ(canvas.Row(11, 23, 41, RGB(0, 0, 255)), ".################.");
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 16), red) << "the first vertex's own colour";
    ExpectLikeReference(Grab(canvas.dc(), {0, 0, 64, 40}), "shapes");
}

TEST_F(DrawTest, CentredImageLargerThanTheItemShowsItsMiddle)
{
    MemoryPicture canvas(90, 90, kBack);
    cWUIItem item;
    Image(item, Bitmap("wide.png", 100, 60), {0, 0, 80, 80}, {0, 0, 100, 60});
    // The source is 100 x 60 and the item 80 x 80. Horizontally the middle is shown, (100 - 80) /
    // 2 = 10 columns in. Vertically the picture sits (80 - 60) / 2 = 10 rows down, covering rows
    // 10 to 69.
    item.SetInt(IIIMGALIGN, IIALIGN_CENTERX + IIALIGN_CENTERY);
    Draw(item, canvas);
    // The middle 80 columns at full height, 10 pixels free above and below.
    ExpectCopy(canvas, 90, 90, [](int x, int y, int& sx, int& sy) {
        sx = x + 10;
        sy = y - 10;
        return x < 80 && y >= 10 && y < 70;
    });
}

TEST_F(DrawTest, RightBottomAlignedImageSmallerThanTheItemSitsInItsCorner)
{
    MemoryPicture canvas(40, 40, kBack);
    cWUIItem item;
    // The map is 10 x 8 pixels from (10, 12). Aligned to the item's right-bottom corner (35, 35),
    // it starts at x 35 - 10 = 25 and y 35 - 8 = 27.
    Image(item, Bitmap("small.png", 30, 30), {5, 5, 35, 35}, {10, 12, 20, 20});
    item.SetInt(IIIMGALIGN, IIALIGN_RIGHT + IIALIGN_BOTTOM);
    Draw(item, canvas);
    ExpectCopy(canvas, 40, 40, [](int x, int y, int& sx, int& sy) {
        sx = x - 25 + 10;
        sy = y - 27 + 12;
        return x >= 25 && x < 35 && y >= 27 && y < 35;
    });
}

TEST_F(DrawTest, RepeatTilesTheSourceAndCutsTheLastTiles)
{
    MemoryPicture canvas(48, 24, kBack);
    cWUIItem item;
    // The map is 16 x 16 and the item 40 x 20. The columns hold tiles of 16, 16 and 8, and the
    // rows hold 16 and 4. Each pixel's source is the map origin plus its offset into the item
    // modulo 16.
    Image(item, Bitmap("tile.png", 20, 20), {2, 1, 42, 21}, {3, 2, 19, 18});
    item.SetInt(IIIMGWRAP, IIWRAP_REPEAT);
    Draw(item, canvas);
    // Six tiles: widths 16, 16, 8 in two rows of heights 16 and 4, each
    // showing the top-left part of the source.
    ExpectCopy(canvas, 48, 24, [](int x, int y, int& sx, int& sy) {
        sx = 3 + (x - 2) % 16;
        sy = 2 + (y - 1) % 16;
        return x >= 2 && x < 42 && y >= 1 && y < 21;
    });
}

TEST_F(DrawTest, StretchScalesTheSourceToTheItem)
{
    MemoryPicture canvas(24, 12, kBack);
    cWUIItem item;
    // The 5 x 3 map is stretched over the 20 x 12 item, a factor of 4 both ways. For example,
    // canvas (9, 5) shows source (2 + 2, 2 + 1).
    Image(item, Bitmap("s.png", 10, 10), {0, 0, 20, 12}, {2, 2, 7, 5});
    item.SetInt(IIIMGWRAP, IIWRAP_STRETCH);
    Draw(item, canvas);
    ExpectCopy(canvas, 24, 12, [](int x, int y, int& sx, int& sy) {
        sx = 2 + x / 4;
        sy = 2 + y / 4;
        return x < 20;
    });
}

// Rectangles, image maps and border widths anywhere in the int range: each
// kind of item either covers the whole canvas or leaves it untouched, as
// the row says, with no overflow and no work or memory beyond the canvas.
TEST_F(DrawTest, ItemsAtTheIntegerLimitsDrawOnlyWhatFallsOnTheCanvas)
{
    const COLORREF ink = RGB(20, 200, 60);
    // Every pixel of this bitmap is ink, so any part of it that is drawn shows as ink on the
    // canvas.
    const int solid = Bitmap("solid.png", 32, 12, [&](int, int) { return ink; });
    const LONG lo = INT_MIN, hi = INT_MAX;
    const RECT frame{0, 0, 16, 12}, three{3, 3, 3, 3};
    // Kinds: O outline, F fill, G gradient, S stretched and R repeated image,
    // N nine pieces (edges and centre repeated), B pressed button.
    struct Case {
        const char* what;
        RECT rect, map, border;
        const char* covers;
        const char* untouched;
    } cases[] = {
        {"everything", {lo, lo, hi, hi}, frame, three, "FGSRNB", "O"},
        {"from just outside to the highest", {-5, -5, hi, hi}, frame, three, "FGSRNB", "O"},
        {"everything inverted", {hi, hi, lo, lo}, frame, three, "FGS", "ORNB"},
        {"at the far right", {hi - 5, 0, hi, 12}, frame, three, "", "OFGSRNB"},
        {"borders of the highest width", frame, frame, {hi, hi, hi, hi}, "FGSRNB", ""},
        {"borders of the lowest width", frame, frame, {lo, lo, lo, lo}, "FGSRB", "N"},
        {"a map at the limits", frame, {lo, lo, hi, hi}, three, "FG", "SRNB"},
        {"a map at the lowest", frame, {lo, lo, lo, lo}, three, "FG", "SRNB"},
    };
    for (const Case& c : cases)
        for (char kind : std::string("OFGSRNB")) {
            SCOPED_TRACE(std::string(c.what) + ", kind " + kind);
            cWUIItem item;
            // Each kind starts as an image of the solid bitmap with every wrap set to repeat. The
            // letters then change only what makes the difference, so R is this image unchanged.
            Image(item, solid, c.rect, c.map);
            item.SetRect(IIIMGBORDER, c.border.left, c.border.top, c.border.right, c.border.bottom);
            item.SetRect(IICOLOR, ink, ink, ink, ink);
            for (int v : {IIIMGWRAP, IIIMGWRAPLEFT, IIIMGWRAPTOP, IIIMGWRAPRIGHT, IIIMGWRAPBOTTOM})
                item.SetInt(v, IIWRAP_REPEAT);
            if (kind == 'O') item.SetInt(IITYPE, IITYPE_RECT);
            if (kind == 'F') item.SetInt(IITYPE, IITYPE_COLOR);
            if (kind == 'G') item.SetInt(IITYPE, IITYPE_GRADIENT);
            if (kind == 'S') item.SetInt(IIIMGWRAP, IIWRAP_STRETCH);
            if (kind == 'N') item.SetInt(IIIMG9, 1);
            if (kind == 'B') {
                item.SetInt(IITYPE, IITYPE_BUTTON);
                item.SetInt(IIBUTPRESSED, 1);
            }
            MemoryPicture canvas(16, 12, kBack);
            Draw(item, canvas);
            // The expectation is "covers", "untouched" or empty for this kind. With an empty one
            // the row loop below does not run.
            const char* expected = strchr(c.covers, kind) ? "covers" : strchr(c.untouched, kind) ? "untouched" : "";
            const COLORREF every = expected[0] == 'c' ? ink : kBack;
            for (int y = 0; *expected && y < 12; y++)
                ASSERT_EQ(canvas.Row(y, 0, 16, every), std::string(16, '#')) << expected << ", row " << y;
        }
}

// Every third diagonal is the key colour, for example (0, 0), (1, 2) and (3, 0). The other pixels
// stay unique.
COLORREF Keyed(int x, int y)
{
    return (x + y) % 3 == 0 ? kKey : Unique(x, y);
}

TEST_F(DrawTest, ColourKeyLeavesKeyPixelsAndAlphaDrawsNothing)
{
    int bitmap = Bitmap("keyed.png", 12, 12, Keyed);
    MemoryPicture canvas(12, 12, kBack);
    cWUIItem item;
    Image(item, bitmap, {0, 0, 12, 12}, {0, 0, 12, 12});
    item.SetInt(IIIMGBLEND, IIBLEND_COLORKEY);
    item.SetInt(IICOLORKEY, 0x7F000000 | kKey); // the high bits do not matter here
    Draw(item, canvas);
    // Each pixel is copied from its own place except the key pixels, which keep the canvas colour.
    ExpectCopy(canvas, 12, 12, [](int x, int y, int& sx, int& sy) {
        sx = x;
        sy = y;
        return Keyed(x, y) != kKey;
    });

    MemoryPicture untouched(12, 12, kBack);
    // The same item with alpha blending draws nothing of this picture, so the canvas keeps kBack
    // throughout.
    item.SetInt(IIIMGBLEND, IIBLEND_ALPHA);
    Draw(item, untouched);
    ExpectCopy(untouched, 12, 12, [](int, int, int&, int&) { return false; });
}

TEST_F(DrawTest, RepeatKeepsTheKeysHighBits)
{
    int bitmap = Bitmap("keyed.png", 12, 12, Keyed);
    MemoryPicture canvas(12, 12, kBack);
    cWUIItem item;
    Image(item, bitmap, {0, 0, 12, 12}, {0, 0, 12, 12});
    item.SetInt(IIIMGBLEND, IIBLEND_COLORKEY);
    item.SetInt(IIIMGWRAP, IIWRAP_REPEAT);
    item.SetInt(IICOLORKEY, 0x01000000 | kKey);
    Draw(item, canvas);
    // With repeat, the key keeps its 0x01000000 bit and so matches none of the picture's pixels.
    // The key pixel at (0, 0) is then drawn in the key colour itself.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kKey) << "a key with high bits matches no pixel";
    // The same key without high bits leaves that pixel as the background.
    item.SetInt(IICOLORKEY, kKey);
    MemoryPicture plain(12, 12, kBack);
    Draw(item, plain);
    EXPECT_EQ(GetPixel(plain.dc(), 0, 0), kBack);
}

// A 12x12 nine-piece source with borders of 3: corners, edges and centre.
class NinePieceTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // A 12 x 12 source with borders of 3 on every side is drawn into a 30 x 20 item, so the
        // corners are 3 x 3 and the centre source is 6 x 6.
        Image(m_item, Bitmap("nine.png", 12, 12), {0, 0, 30, 20}, {0, 0, 12, 12});
        m_item.SetInt(IIIMG9, 1);
        m_item.SetRect(IIIMGBORDER, 3, 3, 3, 3);
    }
    cWUIItem m_item;
};

TEST_F(NinePieceTest, CornersAreCopiedAndEdgesAndCentreWrapped)
{
    MemoryPicture canvas(34, 24, kBack);
    m_item.SetInt(IIIMGWRAPTOP, IIWRAP_STRETCH);
    m_item.SetInt(IIIMGWRAPBOTTOM, IIWRAP_REPEAT);
    m_item.SetInt(IIIMGWRAPLEFT, IIWRAP_REPEAT);
    m_item.SetInt(IIIMGWRAPRIGHT, IIWRAP_STRETCH);
    m_item.SetInt(IIIMGWRAP, IIWRAP_REPEAT);
    Draw(m_item, canvas);
    // The corners are copied one to one at the item's four corners. For example, canvas (29, 0)
    // shows source (11, 0).
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), Unique(0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 29, 0), Unique(11, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 19), Unique(0, 11));
    EXPECT_EQ(GetPixel(canvas.dc(), 29, 19), Unique(11, 11));
    // The centre starts at (3, 3). Six pixels further on, the 6 x 6 tile starts again at source
    // (3, 3).
    EXPECT_EQ(GetPixel(canvas.dc(), 3 + 6, 3 + 6), Unique(3, 3)) << "the centre repeats its 6x6 source";
    EXPECT_EQ(GetPixel(canvas.dc(), 30, 0), kBack);
    ExpectLikeReference(Grab(canvas.dc(), {0, 0, 34, 24}), "nine_piece");
    // The draw leaves the item's alignment, map and rectangle exactly as they were set.
    EXPECT_EQ(m_item.GetInt(IIIMGALIGN), 0) << "the variables are as before";
    EXPECT_EQ(m_item.GetRect(IIIMGMAP).right, 12);
    EXPECT_EQ(m_item.GetRect(IIRECT).right, 30);
}

TEST_F(NinePieceTest, BordersAsWideAsTheSourceLeaveNoCentre)
{
    MemoryPicture canvas(30, 20, kBack);
    // Left and right borders of 6 use all 12 source columns. That leaves no centre and no columns
    // for the top and bottom edges, which lie between x 6 and 23 of the item.
    m_item.SetRect(IIIMGBORDER, 6, 3, 6, 3);
    m_item.SetInt(IIIMGWRAP, IIWRAP_STRETCH);
    Draw(m_item, canvas);
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 10), kBack) << "no centre piece";
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 0), kBack) << "the top edge has no source columns";
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), Unique(0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 29, 19), Unique(11, 11));
}

TEST_F(NinePieceTest, CornersLargerThanTheItemAreCroppedFromTheInside)
{
    MemoryPicture canvas(8, 8, kBack);
    // The item is 4 x 4 at (2, 2) and each 3 x 3 corner sits at its own outer corner. Top-left
    // takes canvas 2 to 4 and top-right 3 to 5, so (5, 2) shows source (11, 0).
    m_item.SetRect(IIRECT, 2, 2, 6, 6);
    Draw(m_item, canvas);
    // Each corner anchored at its own outer corner; later pieces cover the
    // earlier ones where they overlap.
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 2), Unique(0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 2), Unique(11, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 5), Unique(0, 11));
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), Unique(11, 11));
    EXPECT_EQ(GetPixel(canvas.dc(), 6, 6), kBack);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kBack);
}

class TextTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // CreateFontA returns a font id for IITXTRES, and the ASSERT stops the test if it is
        // negative.
        m_font = m_res->CreateFontA("Arial", 0, 16, 0);
        ASSERT_GE(m_font, 0);
    }
    // Returns the item so that a call can be chained, as in the Draw and SetInt calls below.
    cWUIItem& Text(cWUIItem& item, const char* text, RECT rect, int align, int singleline = 1)
    {
        item.SetInt(IITYPE, IITYPE_TEXT);
        item.SetInt(IITXTRES, m_font);
        item.SetText(IITEXT, text);
        item.SetRect(IIRECT, rect.left, rect.top, rect.right, rect.bottom);
        item.SetInt(IITXTALIGN, align);
        item.SetInt(IITXTSINGLELINE, singleline);
        item.SetInt(IICOLOR, RGB(255, 255, 255));
        return item;
    }
    int m_font = -1;
};

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle)
{
    struct Case {
        int align;
        int singleline;
        const char* where; // horizontal and vertical place of the ink
    } cases[] = {
        {IIALIGN_LEFT + IIALIGN_TOP, 1, "left top"},
        {IIALIGN_CENTERX + IIALIGN_CENTERY, 1, "centre centre"},
        {IIALIGN_RIGHT + IIALIGN_BOTTOM, 1, "right bottom"},
        {IIALIGN_CENTERX + IIALIGN_CENTERY, 0, "centre top"}, // vertical centring needs one line
        {IIALIGN_LEFT + IIALIGN_RIGHT, 1, "centre top"},      // both horizontal bits: centred
        {IIALIGN_RIGHT + IIALIGN_TOP + IIALIGN_BOTTOM, 1, "right centre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        MemoryPicture canvas(120, 60, kBack);
        cWUIItem item;
        Draw(Text(item, "Wq", {0, 0, 120, 60}, c.align, c.singleline), canvas);
        // Ink is the bounding box of every pixel that differs from kBack. It is empty (left >=
        // right) when nothing was drawn.
        RECT ink = canvas.Ink(120, 60, kBack);
        ASSERT_LT(ink.left, ink.right) << "something is drawn";
        int freeLeft = ink.left, freeRight = 120 - ink.right, freeTop = ink.top, freeBottom = 60 - ink.bottom;
        // Ink within 6 columns of an edge counts as left or right. Otherwise, margins within 4 of
        // each other count as centred.
        std::string h = freeLeft < 6                          ? "left"
                        : freeRight < 6                       ? "right"
                        : std::abs(freeLeft - freeRight) <= 4 ? "centre"
                                                              : "?";
        // The bottom allows 8 free rows against 6 at the top. The vertical margins count as
        // centred when they differ by at most 6.
        std::string v = freeTop < 6                           ? "top"
                        : freeBottom < 8                      ? "bottom"
                        : std::abs(freeTop - freeBottom) <= 6 ? "centre"
                                                              : "?";
        EXPECT_EQ(h + " " + v, c.where);
    }
}

TEST_F(TextTest, TextsMatchTheReferenceWithinGlyphTolerance)
{
    MemoryPicture canvas(160, 80, kBack);
    cWUIItem wrapped, lines, centred;
    Text(wrapped, "Play the game now", {4, 4, 70, 76}, IIALIGN_LEFT, 0);
    Text(lines, "Options\nLanguage", {80, 4, 156, 40}, IIALIGN_RIGHT, 0);
    Text(centred, "Exit", {80, 44, 156, 76}, IIALIGN_CENTERX + IIALIGN_CENTERY);
    centred.SetInt(IICOLOR, RGB(255, 200, 0));
    for (cWUIItem* item : {&wrapped, &lines, &centred}) Draw(*item, canvas);
    // The ink of the left 70 columns is the wrapped text alone.
    RECT ink = canvas.Ink(70, 80, kBack);
    EXPECT_GT(ink.bottom - ink.top, 20) << "the words wrap onto more than one line";
    ExpectLikeReference(Grab(canvas.dc(), {0, 0, 160, 80}), "texts",
                        {{4, 4, 70, 76}, {80, 4, 156, 40}, {80, 44, 156, 76}});
}

TEST_F(TextTest, MissingFontOrTextDrawsNothing)
{
    MemoryPicture canvas(40, 20, kBack);
    cWUIItem noFont, noText;
    // The font id -1 names no font, and the second item has no text at all.
    Text(noFont, "x", {0, 0, 40, 20}, 0).SetInt(IITXTRES, -1);
    Text(noText, nullptr, {0, 0, 40, 20}, 0);
    Draw(noFont, canvas);
    Draw(noText, canvas);
    RECT ink = canvas.Ink(40, 20, kBack);
    EXPECT_GE(ink.left, ink.right);
}

TEST_F(TextTest, TextBoxesAtTheIntegerLimitsDrawNearTheirPlace)
{
    // Centred on everything: around the canvas's top-left corner, pressed
    // or not; from the lowest corner: nowhere on the canvas.
    const RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    for (int pressed : {0, 1}) {
        SCOPED_TRACE(pressed ? "pressed button" : "text");
        MemoryPicture canvas(64, 48, kBack);
        cWUIItem item;
        Text(item, "Wide text", everything, IIALIGN_CENTERX + IIALIGN_CENTERY);
        if (pressed) {
            item.SetInt(IITYPE, IITYPE_BUTTON);
            item.SetInt(IIBUTPRESSED, 1);
            // The second colour of IICOLOR is the one a pressed button writes its text in, as the
            // sprite test below also shows.
            item.SetInt(IICOLOR + 1, RGB(255, 255, 255));
        }
        Draw(item, canvas);
        RECT ink = canvas.Ink(64, 48, kBack);
        ASSERT_LT(ink.left, ink.right) << "something is drawn";
        // Centred on the full int range, the text lands near the canvas's top-left corner: inside
        // the first 48 columns and 16 rows.
        EXPECT_LT(ink.right, 48);
        EXPECT_LT(ink.bottom, 16);
    }
    MemoryPicture canvas(64, 48, kBack);
    cWUIItem corner;
    Draw(Text(corner, "Wide text", everything, IIALIGN_LEFT + IIALIGN_TOP), canvas);
    RECT ink = canvas.Ink(64, 48, kBack);
    EXPECT_GE(ink.left, ink.right) << "nothing is drawn";
}

COLORREF Sprite(int x, int y)
{
    // The left frame is Unique(x, y), and the right frame shifts y by 40, so a pixel tells which
    // frame it came from.
    return x < 34 ? Unique(x, y) : Unique(x, y + 40);
}

TEST_F(TextTest, PressedButtonUsesTheSecondFrameAndMovesItsText)
{
    int sprite = Bitmap("button.png", 68, 34, Sprite);
    const COLORREF up = RGB(255, 255, 255), down = RGB(0, 255, 0);
    auto draw = [&](int pressed, MemoryPicture& canvas) {
        cWUIItem item;
        Image(item, sprite, {0, 0, 34, 34}, {0, 0, 34, 34});
        item.SetInt(IITYPE, IITYPE_BUTTON);
        item.SetInt(IITXTRES, m_font);
        item.SetText(IITEXT, "OK");
        item.SetInt(IITXTALIGN, IIALIGN_CENTERX + IIALIGN_CENTERY);
        // The first colour is for the normal button and the second for the pressed one.
        item.SetRect(IICOLOR, up, down, 0, 0);
        item.SetInt(IIBUTPRESSED, pressed);
        Draw(item, canvas);
        // Drawing the pressed frame must leave the item's map and colour as they were set.
        EXPECT_EQ(item.GetRect(IIIMGMAP).left, 0) << "the map is restored";
        EXPECT_EQ(item.GetInt(IICOLOR), (int)up) << "the colour is restored";
    };
    MemoryPicture normal(34, 34, kBack), pressed(34, 34, kBack);
    draw(0, normal);
    draw(1, pressed);
    EXPECT_EQ(GetPixel(normal.dc(), 0, 0), Sprite(0, 0));
    EXPECT_EQ(GetPixel(pressed.dc(), 0, 0), Sprite(34, 0)) << "drawn from (34, 0, 68, 34)";
    EXPECT_EQ(GetPixel(pressed.dc(), 33, 33), Sprite(67, 33));
    // The text: its ink (exact text colour) one pixel right and down.
    RECT a = normal.Pixels(34, 34, up), b = pressed.Pixels(34, 34, down);
    ASSERT_LT(a.left, a.right);
    EXPECT_EQ(b.left, a.left + 1);
    EXPECT_EQ(b.top, a.top + 1);
    EXPECT_EQ(b.right, a.right + 1);
    EXPECT_EQ(b.bottom, a.bottom + 1);
}

TEST_F(DrawTest, MissingBitmapAndUnknownTypeDrawNothing)
{
    MemoryPicture canvas(20, 20, kBack);
    cWUIItem none, odd, invisible;
    // A bitmap id of -1 names no bitmap, and type 9 is not a known type.
    Image(none, -1, {0, 0, 20, 20}, {0, 0, 20, 20});
    odd.SetInt(IITYPE, 9);
    odd.SetRect(IIRECT, 0, 0, 20, 20);
    // The invisible item has no type set, so it is drawn as a plain fill over 0 to 9, the same way
    // the fill in the shapes test was drawn.
    invisible.SetRect(IIRECT, 0, 0, 10, 10);
    invisible.SetInt(IIINVISIBLE, 1);
    invisible.SetInt(IICOLOR, RGB(1, 2, 3));
    for (cWUIItem* item : {&none, &odd, &invisible}) Draw(*item, canvas);
    // (15, 15) lies outside the invisible item. Its background shows that neither the missing
    // bitmap nor the unknown type drew anything.
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 15), kBack);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), RGB(1, 2, 3)) << "IIINVISIBLE changes nothing on screen";
}

} // namespace
