/*
 * Checks the TGA reader. It covers row order from the descriptor's 0x20 bit, skipping of the ID
 * field and colour map, and the formats accepted. It also checks refusals that leave an empty
 * record and allocate no pixel data. Load writes a TgaFile as pic.tga and loads it into the given
 * record. The distinct bytes of kPixels show where each row ended up.
 */
#include "tests/Render/RenderTest.h"

namespace {

using Tga = RenderTest;

// Two rows of two blue-green-red pixels, top row first as the file stores
// them.
const std::string kPixels = std::string("\x01\x02\x03\x04\x05\x06", 6) + std::string("\x07\x08\x09\x0A\x0B\x0C", 6);

int Load(const TgaFile& tga, TempFolder& folder, r9Img& img)
{
    folder.Write("pic.tga", tga.Bytes());
    return R9_ImgLoadFile("pic.tga", &img);
}

TEST_F(Tga, BottomUpRowsAreFlippedTopDownRowsKept)
{
    TgaFile tga;
    tga.pixels = kPixels;
    // The descriptor's 0x20 bit is clear here, which means bottom-up storage, so the two 6-byte
    // rows are swapped. Pixel (0, 0) then comes from bytes 07 08 09 and reads 0xFF090807.
    ASSERT_EQ(Load(tga, m_folder, m_img), 1);
    EXPECT_EQ(m_img.m_width, 2);
    EXPECT_EQ(m_img.m_height, 2);
    EXPECT_EQ(m_img.m_pf, R9_PF_RGB);
    EXPECT_EQ(m_img.m_size, 12);
    std::vector<uint8_t> swapped(kPixels.begin() + 6, kPixels.end());
    swapped.insert(swapped.end(), kPixels.begin(), kPixels.begin() + 6);
    EXPECT_EQ(Bytes(), swapped);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0xFF090807u);
    R9_ImgDestroy(&m_img);

    // With bit 0x20 set the rows are top-down and are kept as stored.
    tga.descriptor = 0x20;
    ASSERT_EQ(Load(tga, m_folder, m_img), 1);
    EXPECT_EQ(Bytes(), std::vector<uint8_t>(kPixels.begin(), kPixels.end()));
}

TEST_F(Tga, IdFieldAndColourMapAreSkipped)
{
    TgaFile plain;
    plain.descriptor = 0x20;
    plain.pixels = kPixels;
    TgaFile variants[3] = {plain, plain, plain};
    variants[0].id = "hello";
    variants[1].maptype = 1, variants[1].maplength = 3, variants[1].mapbits = 15; // 3 entries of 2 bytes
    // This variant skips 9 bytes before the pixels: one ID byte plus 2 map entries of 4 bytes.
    variants[2].id = "x", variants[2].maptype = 1, variants[2].maplength = 2, variants[2].mapbits = 32;
    for (const TgaFile& tga : variants) {
        // The file size tells the three variants apart in a failure message.
        SCOPED_TRACE(tga.Bytes().size());
        ASSERT_EQ(Load(tga, m_folder, m_img), 1);
        EXPECT_EQ(Bytes(), std::vector<uint8_t>(kPixels.begin(), kPixels.end()));
        R9_ImgDestroy(&m_img);
    }
}

TEST_F(Tga, GreyAndAlphaImages)
{
    TgaFile grey;
    // An 8-bit type 3 image loads as R9_PF_A, with its byte in the top 8 bits of the pixel value.
    grey.type = 3, grey.bits = 8, grey.width = 3, grey.height = 1, grey.pixels = "\x10\x20\x30";
    ASSERT_EQ(Load(grey, m_folder, m_img), 1);
    EXPECT_EQ(m_img.m_pf, R9_PF_A);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 2, 0), 0x30000000u);
    R9_ImgDestroy(&m_img);

    TgaFile alpha;
    // 32-bit true colour loads as ARGB with the fourth byte as alpha, so 01 02 03 80 reads
    // 0x80030201.
    alpha.bits = 32, alpha.width = 1, alpha.height = 1, alpha.pixels = std::string("\x01\x02\x03\x80", 4);
    ASSERT_EQ(Load(alpha, m_folder, m_img), 1);
    EXPECT_EQ(m_img.m_pf, R9_PF_ARGB);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0x80030201u);
}

TEST_F(Tga, UnsupportedOrDamagedFilesGiveZeroAndAnEmptyRecord)
{
    struct Case {
        const char* what;
        TgaFile tga;
        size_t cut; // bytes removed from the end
    };
    auto Make = [](int type, int bits, int width, int height, std::string pixels) {
        TgaFile t;
        t.type = type, t.bits = bits, t.width = width, t.height = height, t.pixels = std::move(pixels);
        return t;
    };
    const Case cases[] = {
        {"RLE true colour (type 10)", Make(10, 24, 2, 2, kPixels), 0},
        {"colour-mapped (type 1)", Make(1, 8, 2, 2, "abcd"), 0},
        {"16 bits true colour", Make(2, 16, 2, 2, "abcdefgh"), 0},
        {"24 bits grey", Make(3, 24, 2, 2, kPixels), 0},
        {"zero width", Make(2, 24, 0, 2, kPixels), 0},
        {"zero height", Make(2, 24, 2, 0, kPixels), 0},
        {"one pixel byte short", Make(2, 24, 2, 2, kPixels), 1},
        {"header cut", Make(2, 24, 2, 2, ""), 1},
        {"65535 x 65535 announced in 30 bytes", Make(2, 32, 65535, 65535, kPixels), 0},
        {"4096 x 4096 announced in 30 bytes", Make(2, 32, 4096, 4096, kPixels), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.tga.Bytes();
        m_folder.Write("pic.tga", bytes.substr(0, bytes.size() - c.cut));
        int mallocs = D9_MemCounters().malloc_calls;
        EXPECT_EQ(R9_ImgLoadFile("pic.tga", &m_img), 0);
        EXPECT_FALSE(R9_ImgIsValid(&m_img));
        EXPECT_EQ(m_img.m_data, nullptr);
        // Refused before any pixel data was allocated: the file's size is
        // known when it is opened by name.
        EXPECT_EQ(D9_MemCounters().malloc_calls, mallocs);
    }
}

TEST_F(Tga, ColourMapLongerThanTheFileFails)
{
    TgaFile tga;
    tga.maptype = 1, tga.maplength = 1000, tga.mapbits = 24;
    tga.pixels = kPixels;
    std::string bytes = tga.Bytes();
    // The map announces 1000 entries of 3 bytes, 3000 bytes in all. The file stops 100 bytes after
    // the 18-byte header, so skipping the map runs past its end.
    m_folder.Write("pic.tga", bytes.substr(0, 18 + 100));
    EXPECT_EQ(R9_ImgLoadFile("pic.tga", &m_img), 0);
    EXPECT_EQ(m_img.m_data, nullptr);
}

TEST_F(Tga, ReadsFromAFileWhoseSizeIsNotKnownAhead)
{
    // Opened and moved past its start, a disk file does not tell its size:
    // the reader then relies on the read itself.
    TgaFile tga;
    tga.descriptor = 0x20, tga.pixels = kPixels;
    m_folder.Write("pic.tga", "junk" + tga.Bytes());
    f9File* file = F9_FileOpen("pic.tga", F9_READ);
    ASSERT_NE(file, nullptr);
    F9_FileSeek(file, 4, 0);
    EXPECT_EQ(R9_ImgReadTGA(file, &m_img), 1);
    EXPECT_EQ(Bytes(), std::vector<uint8_t>(kPixels.begin(), kPixels.end()));
    R9_ImgDestroy(&m_img);

    // After the junk, 20 bytes are only the 18-byte header and 2 pixel bytes, so the read runs out
    // and must fail.
    m_folder.Write("short.tga", "junk" + tga.Bytes().substr(0, 20));
    F9_FileClose(file);
    file = F9_FileOpen("short.tga", F9_READ);
    F9_FileSeek(file, 4, 0);
    EXPECT_EQ(R9_ImgReadTGA(file, &m_img), 0);
    EXPECT_EQ(m_img.m_data, nullptr);
    F9_FileClose(file);
}

} // namespace
