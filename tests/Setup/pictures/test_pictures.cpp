// The setup pictures as the program relies on them: their sizes and format,
// the background's outline and plain places, the keyed pictures, the icon
// and cursors as resources, and the generator drawing the same bytes each run.
#include "Platform/w32.h"
#include "tests/support/PngFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every picture is read from the folder the build names. Pixels exactly equal to the key colour
// count as cut away, and anything else counts as drawn.
const std::string kDir = SETUP_PICTURES_DIR;
const COLORREF kKey = RGB(255, 0, 255);

// The pages' icons by name, in page order, as the build hands them to the
// generator (joined by commas).
std::vector<std::string> PageIcons()
{
    std::vector<std::string> names;
    std::string list = SETUP_PAGE_ICONS;
    // Splits on commas and keeps empty names. For "a,b": a is taken (at 0, comma at 1), then b (at
    // 2, end clamped to 3), and at becomes 4, ending the loop. An empty list gives one empty name,
    // and a trailing comma adds one. The <= lets the last name, with no comma after it, be taken.
    for (size_t at = 0; at <= list.size();) {
        size_t end = std::min(list.find(',', at), list.size());
        names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Each page icon's file is icon_NAME.png, in page order.
std::vector<std::string> IconFiles()
{
    std::vector<std::string> files;
    for (const std::string& name : PageIcons()) files.push_back("icon_" + name + ".png");
    return files;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The PNGs in checked order are three fixed pictures followed by the page icons. kKeyed holds
// those cut out by the key, and kAllFiles adds the icon and the two cursors, the whole set the
// generator writes.
const std::vector<std::string> kPngs = Join({"background.png", "tumblekit.png", "browse.png"}, IconFiles());
const std::vector<std::string> kKeyed = Join({"tumblekit.png"}, IconFiles());
const std::vector<std::string> kAllFiles = Join(kPngs, {"setup.ico", "grab.cur", "point.cur"});

// Returns the whole file as raw bytes, empty when it cannot be opened. Callers check the size
// before reading fixed offsets.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Big-endian, as PNG stores its sizes. There is no bounds check, so at + 3 must lie inside b.
unsigned Be32(const std::string& b, size_t at)
{
    return (unsigned char)b[at] << 24 | (unsigned char)b[at + 1] << 16 | (unsigned char)b[at + 2] << 8 |
           (unsigned char)b[at + 3];
}

// Little-endian, as icon and cursor files store their fields. at + 1 must lie inside b.
unsigned Le16(const std::string& b, size_t at)
{
    return (unsigned char)b[at] | (unsigned char)b[at + 1] << 8;
}

// A failed read is reported but still returns the empty picture, which is why callers assert its
// width before indexing.
Picture Read(const std::string& name)
{
    Picture p;
    EXPECT_TRUE(ReadPng(kDir + "/" + name, p)) << name;
    return p;
}

// How far a colour is from the key: a drawn pixel close to it would show as
// a pink fringe where the key is cut away.
int FromKey(COLORREF c)
{
    // The key itself gives 0, white gives 0 + 255 + 0 = 255 and black gives 255 + 0 + 255 = 510.
    // The background test demands at least 150, and the keyed pictures at least 100.
    return (255 - GetRValue(c)) + GetGValue(c) + (255 - GetBValue(c));
}

// The pixels reached from the seeds through 4-neighbours of the same kind.
std::vector<bool> Reach(const Picture& p, const std::vector<std::pair<int, int>>& seeds, bool key)
{
    // seen marks only pixels of the wanted kind. A seed of the other kind, or one already taken,
    // is dropped, so duplicate seeds cost nothing.
    std::vector<bool> seen(p.pixels.size());
    std::vector<std::pair<int, int>> todo;
    for (auto [x, y] : seeds)
        if ((p.At(x, y) == kKey) == key && !seen[y * p.width + x]) {
            seen[y * p.width + x] = true;
            todo.push_back({x, y});
        }
    // Depth-first with an explicit stack instead of recursion, so a region as large as the whole
    // background stays a loop.
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto [dx, dy] : step) {
            int nx = x + dx, ny = y + dy;
            // Off-picture and already visited neighbours are skipped before the colour is read, so
            // At is only called inside the picture.
            if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height || seen[ny * p.width + nx]) continue;
            if ((p.At(nx, ny) == kKey) != key) continue;
            seen[ny * p.width + nx] = true;
            todo.push_back({nx, ny});
        }
    }
    return seen;
}

TEST(SetupPictures, PngFilesAre24BitRgbOfTheirSizes)
{
    // Reads IHDR at its fixed PNG offsets: width at 16, height at 20, bit depth at 24 and colour
    // type at 25. The 33 bytes are the 8-byte signature, the chunk's length and type, its 13 data
    // bytes and its CRC.
    struct Case {
        std::string name;
        unsigned width, height;
    };
    std::vector<Case> cases = {{"background.png", 240, 315}, {"tumblekit.png", 35, 58}, {"browse.png", 36, 15}};
    for (const std::string& icon : IconFiles()) cases.push_back({icon, 34, 34});
    // Fails when a picture is added to kPngs without an expected size here.
    ASSERT_EQ(cases.size(), kPngs.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string b = Bytes(kDir + "/" + c.name);
        ASSERT_GE(b.size(), 33u);
        EXPECT_EQ(b.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(b.substr(12, 4), "IHDR");
        EXPECT_EQ(Be32(b, 16), c.width);
        EXPECT_EQ(Be32(b, 20), c.height);
        EXPECT_EQ(b[24], 8) << "bit depth";
        EXPECT_EQ(b[25], 2) << "colour type RGB";
    }
}

TEST(SetupPictures, BackgroundIsKeyedOutsideOneScrollShape)
{
    Picture p = Read("background.png");
    ASSERT_EQ(p.width, 240);
    // border holds every edge pixel as a seed for the key outside. paper holds the first painted
    // pixel in row order, the seed for the scroll.
    std::vector<std::pair<int, int>> border, paper;
    int painted = 0;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) border.push_back({x, y});
            if (p.At(x, y) == kKey) continue;
            painted++;
            if (paper.empty()) paper.push_back({x, y});
            // ASSERT stops at the first near-key pixel instead of reporting one failure per pixel.
            ASSERT_GE(FromKey(p.At(x, y)), 150) << "a pixel near the key at " << x << "," << y;
        }
    for (auto [x, y] : {std::pair{0, 0}, {239, 0}, {0, 314}, {239, 314}}) EXPECT_EQ(p.At(x, y), kKey);
    // 240 * 315 = 75600 pixels, so more than 56700 must be painted.
    EXPECT_GT(painted, 240 * 315 * 3 / 4) << "the scroll fills most of the window";
    // Every key pixel must connect to the edge, or it is a hole. Every painted pixel must connect
    // to the first one, or the paper is in two pieces.
    std::vector<bool> shape = Reach(p, paper, false), outside = Reach(p, border, true);
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            bool key = p.At(x, y) == kKey;
            ASSERT_TRUE(key ? outside[y * p.width + x] : shape[y * p.width + x])
                << (key ? "a hole in the scroll" : "a second piece of paper") << " at " << x << "," << y;
        }
}

TEST(SetupPictures, PageDrawsOnPlainPaper)
{
    Picture p = Read("background.png");
    ASSERT_EQ(p.width, 240);
    // Rectangles are half-open, so x1 and y1 are excluded. The page icon's 34 by 34 place starts
    // at 30,55, the position Icon() in the script fixture looks for.
    struct {
        const char* what;
        int x0, y0, x1, y1;
    } places[] = {{"page icon", 30, 55, 64, 89}, {"buttons", 20, 100, 220, 252}, {"logo", 174, 206, 209, 264}};
    for (auto place : places) {
        SCOPED_TRACE(place.what);
        int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        for (int y = place.y0; y < place.y1; y++)
            for (int x = place.x0; x < place.x1; x++) {
                COLORREF c = p.At(x, y);
                ASSERT_NE(c, kKey) << x << "," << y;
                int v[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                for (int k = 0; k < 3; k++) {
                    low[k] = std::min(low[k], v[k]);
                    high[k] = std::max(high[k], v[k]);
                }
            }
        // Each channel may vary by at most 2 across the place, so what the page draws there lies
        // on an even colour.
        for (int k = 0; k < 3; k++) EXPECT_LE(high[k] - low[k], 2) << "channel " << k;
    }
}

TEST(SetupPictures, KeyedPicturesAreDrawnOnTheKey)
{
    std::vector<std::vector<COLORREF>> seen;
    for (const std::string& name : kKeyed) {
        SCOPED_TRACE(name);
        Picture p = Read(name);
        ASSERT_GT(p.width, 0);
        // All four corners must be the key, so each drawing is cut out rather than boxed.
        for (auto [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
            EXPECT_EQ(p.At(x, y), kKey) << "corner " << x << "," << y;
        int drawn = 0;
        for (COLORREF c : p.pixels) {
            if (c == kKey) continue;
            drawn++;
            EXPECT_GE(FromKey(c), 100) << "a pink fringe";
        }
        // More than a quarter of the pixels must be drawn, so a nearly empty picture fails.
        EXPECT_GT(drawn, (int)p.pixels.size() / 4);
        // Each picture is compared with every one before it, so two pictures drawn alike fail.
        for (const auto& other : seen) EXPECT_NE(other, p.pixels) << "the same drawing twice";
        seen.push_back(p.pixels);
    }
}

TEST(SetupPictures, IconAndCursorsLoadFromTheResources)
{
    // An icon's hot spot is its middle.
    HINSTANCE self = (HINSTANCE)(uintptr_t)1;
    struct {
        int id;
        bool icon;
        DWORD hotX, hotY;
    } resources[] = {{101, true, 16, 16}, {102, false, 8, 8}, {103, false, 4, 1}};
    // Each resource must load as the kind and hot spot listed, with a 32 by 32 colour bitmap.
    // GetIconInfo hands its bitmaps to the caller, hence the two DeleteObject calls.
    for (auto r : resources) {
        SCOPED_TRACE(r.id);
        HICON handle = r.icon ? LoadIconA(self, MAKEINTRESOURCEA(r.id)) : LoadCursorA(self, MAKEINTRESOURCEA(r.id));
        ASSERT_NE(handle, nullptr);
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(handle, &info));
        EXPECT_EQ(info.fIcon != 0, r.icon);
        EXPECT_EQ(info.xHotspot, r.hotX);
        EXPECT_EQ(info.yHotspot, r.hotY);
        BITMAP bitmap;
        ASSERT_NE(GetObjectA(info.hbmColor, sizeof(bitmap), &bitmap), 0);
        EXPECT_EQ(bitmap.bmWidth, 32);
        EXPECT_EQ(bitmap.bmHeight, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST(SetupPictures, IconAndCursorFilesHoldTheAgreedImages)
{
    // Directory entries: width, height, colour count, then for cursors the
    // hot spot; each image's header gives its bits per pixel.
    std::string ico = Bytes(kDir + "/setup.ico");
    // 38 bytes are the 6-byte header plus two 16-byte entries. The field at 2 is the type, 1 for
    // an icon, and the field at 4 is the image count, asserted as 2 because the loop reads two
    // entries.
    ASSERT_GE(ico.size(), 38u);
    EXPECT_EQ(Le16(ico, 2), 1u);
    ASSERT_EQ(Le16(ico, 4), 2u);
    for (int i = 0; i < 2; i++) {
        // Entries are 16 bytes each, starting at offset 6. An entry's first byte is the width (32,
        // then 16), and its field at 12 is the image's offset, whose header holds the bit count at
        // 14.
        size_t entry = 6 + 16 * i, image = Le16(ico, entry + 12);
        EXPECT_EQ((unsigned char)ico[entry], i ? 16 : 32);
        ASSERT_LT(image + 16, ico.size());
        EXPECT_EQ(Le16(ico, image + 14), 8u) << "256 colours";
    }
    struct {
        const char* name;
        unsigned hotX, hotY;
    } cursors[] = {{"grab.cur", 8, 8}, {"point.cur", 4, 1}};
    for (auto c : cursors) {
        SCOPED_TRACE(c.name);
        std::string cur = Bytes(kDir + "/" + c.name);
        // A cursor is the 6-byte header, one 16-byte entry and at least the 40-byte header of its
        // image at 22. Type 2 marks a cursor, and the entry's fields at 10 and 12 in the file hold
        // the hot spot.
        ASSERT_GE(cur.size(), 22u + 40u);
        EXPECT_EQ(Le16(cur, 2), 2u);
        EXPECT_EQ(Le16(cur, 4), 1u);
        EXPECT_EQ((unsigned char)cur[6], 32);
        EXPECT_EQ((unsigned char)cur[7], 32);
        EXPECT_EQ(Le16(cur, 10), c.hotX);
        EXPECT_EQ(Le16(cur, 12), c.hotY);
        EXPECT_EQ(Le16(cur, 22 + 14), 1u) << "monochrome";
    }
}

TEST(SetupPictures, GeneratorDrawsTheSameBytesEveryRun)
{
    TempFolder first, second;
    std::string icons;
    // The names go as separate arguments after the output folder, which is single-quoted so a
    // blank in its path stays within one argument.
    for (const std::string& name : PageIcons()) icons += " " + name;
    for (const TempFolder* run : {&first, &second})
        ASSERT_EQ(std::system(("'" + std::string(PICTURES_TOOL) + "' '" + run->Path() + "'" + icons).c_str()), 0);
    for (const std::string& name : kAllFiles) {
        SCOPED_TRACE(name);
        std::string built = Bytes(kDir + "/" + name);
        EXPECT_FALSE(built.empty());
        // Both runs must match the built files byte for byte, which shows the drawing repeats
        // exactly and the built pictures are current.
        EXPECT_EQ(first.Read(name), built);
        EXPECT_EQ(second.Read(name), built);
    }
    // The first run must write no file beyond the expected set.
    EXPECT_EQ(first.Entries().size(), kAllFiles.size());
}

TEST(SetupPictures, GeneratorRefusesAPageIconWithoutADrawing)
{
    TempFolder out;
    // One known icon name followed by one with no drawing. Only a non-zero exit is checked.
    std::string command = "'" + std::string(PICTURES_TOOL) + "' '" + out.Path() + "' " + PageIcons()[0] + " wardrobe";
    EXPECT_NE(std::system(command.c_str()), 0);
}

// The script loads the page icons by the names of one list of its own; it
// must be the build's list, in the same order.
TEST(SetupPictures, SetupScriptLoadsThePageIconsInPageOrder)
{
    std::ifstream in(SETUP_SCRIPT);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Narrows the search to the first brace list after names = { in LoadResources, so quoted
    // strings elsewhere in the script are not collected.
    size_t load = script.find("func LoadResources()");
    ASSERT_NE(load, std::string::npos);
    size_t open = script.find("names = {", load);
    ASSERT_NE(open, std::string::npos);
    size_t close = script.find('}', open);
    ASSERT_NE(close, std::string::npos);
    std::vector<std::string> names;
    // Takes quotes in pairs: at is an opening quote, end is its closer, and the next search starts
    // after the closer. A missing quote gives npos, which lies past close and ends the loop.
    for (size_t at = script.find('"', open); at < close; at = script.find('"', at + 1)) {
        size_t end = script.find('"', at + 1);
        names.push_back(script.substr(at + 1, end - at - 1));
        at = end;
    }
    EXPECT_EQ(names, PageIcons());
}

} // namespace
