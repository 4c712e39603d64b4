/*
 * Exercises the PNG path of R9_ImgLoadFile and R9_ImgReadPNG. It checks how colour types and
 * depths map to pixel formats and byte order. It also checks how each kind of bad file is
 * answered: a return of 0, a log line, or a thrown d9Exception. Load writes a PngFile as pic.png
 * and loads it into m_img. Chunk and BigEndian build raw chunks by hand, so a file can carry data
 * the writer would not produce. The damaged-stream cases also check that memory blocks return to
 * the fixture's baseline after the throw.
 */
#include "tests/Render/RenderTest.h"

#include <zlib.h>

#include "Engine/Files/F9FileMem.h"
#include "Platform/w32.h"

namespace {

class Png : public RenderTest {
protected:
    // Writes the PNG and loads it; the result of R9_ImgLoadFile.
    int Load(const PngFile& png)
    {
        EXPECT_TRUE(png.Write(m_folder.Path("pic.png")));
        return R9_ImgLoadFile("pic.png", &m_img);
    }
};

// A w x h RGB image whose every pixel differs: (x * 40, y * 50, x + y).
PngFile Gradient(int w, int h)
{
    PngFile png;
    png.width = w, png.height = h;
    for (int y = 0; y < h; y++) {
        std::vector<uint8_t> row;
        // The casts to uint8_t wrap x * 40 past 255 from x = 7 on; the tests here stay at width 5
        // or less.
        for (int x = 0; x < w; x++) row.insert(row.end(), {(uint8_t)(x * 40), (uint8_t)(y * 50), (uint8_t)(x + y)});
        png.rows.push_back(row);
    }
    return png;
}

std::string BigEndian(uint32_t v)
{
    // Most significant byte first, as PNG stores lengths and CRCs: 20000 gives 00 00 4E 20.
    return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

// One PNG chunk with its length and CRC.
std::string Chunk(const char* type, const std::string& data)
{
    std::string body = std::string(type, 4) + data;
    // The CRC covers the type and data but not the length, which is put in front afterwards.
    uLong crc = crc32(0, (const Bytef*)body.data(), (uInt)body.size());
    return BigEndian((uint32_t)data.size()) + body + BigEndian((uint32_t)crc);
}

const std::string kSignature("\x89PNG\r\n\x1A\n", 8);

TEST_F(Png, RedRgbPixelIsStoredBlueGreenRed)
{
    PngFile png;
    // With PngFile's defaults this is one RGB pixel. Memory holds it as blue, green, red, so red
    // reads in bits 16-23, and FlipRGB moves red to the low byte.
    png.rows = {{255, 0, 0}};
    ASSERT_EQ(Load(png), 1);
    EXPECT_EQ(m_img.m_pf, R9_PF_RGB);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(R9_ImgFlipRGB(&m_img), 1);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0xFF0000FFu); // red as a Windows colour value
}

TEST_F(Png, RowsArriveTopToBottomInterlacedOrNot)
{
    // Every pixel differs, so a misplaced row or a wrong deinterlace would change Bytes().
    PngFile png = Gradient(5, 3);
    ASSERT_EQ(Load(png), 1);
    EXPECT_EQ(m_img.m_width, 5);
    EXPECT_EQ(m_img.m_height, 3);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 4, 2), 0xFFA06406u); // red 160, green 100, blue 6
    std::vector<uint8_t> plain = Bytes();
    R9_ImgDestroy(&m_img);

    png.interlaced = true;
    ASSERT_EQ(Load(png), 1);
    EXPECT_EQ(Bytes(), plain);
    EXPECT_EQ(m_log.Text(), "") << "no warning on the way";
}

TEST_F(Png, TransparentColourBecomesAlpha)
{
    PngFile png;
    png.width = 2;
    png.rows = {{10, 20, 30, 40, 50, 60}};
    // Pixel 0 matches the tRNS colour, so the image becomes ARGB: that pixel gets alpha 0 and the
    // other gets 0xFF, and the colour bytes are kept.
    png.trns = true;
    png.trnscolor.red = 10, png.trnscolor.green = 20, png.trnscolor.blue = 30;
    ASSERT_EQ(Load(png), 1);
    EXPECT_EQ(m_img.m_pf, R9_PF_ARGB);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0x000A141Eu);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 1, 0), 0xFF28323Cu);
}

TEST_F(Png, SixteenBitRgbaIsStrippedToEightBits)
{
    PngFile png;
    png.colortype = PNG_COLOR_TYPE_RGB_ALPHA, png.depth = 16;
    // Each channel is two bytes, high byte first. Stripping keeps 0x12, 0x56, 0x9A and 0xDE,
    // giving one 4-byte pixel with alpha 0xDE on top.
    png.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}};
    ASSERT_EQ(Load(png), 1);
    EXPECT_EQ(m_img.m_pf, R9_PF_ARGB);
    EXPECT_EQ(m_img.m_size, 4);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0xDE12569Au);
}

TEST_F(Png, OtherColourTypesAreRefusedWithALine)
{
    struct {
        const char* what;
        int colortype;
        std::vector<uint8_t> row;
    } cases[] = {
        {"palette", PNG_COLOR_TYPE_PALETTE, {0}},
        {"grey", PNG_COLOR_TYPE_GRAY, {7}},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {7, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PngFile png;
        png.colortype = c.colortype;
        png.rows = {c.row};
        // A palette image needs a PLTE chunk, so it gets one red entry.
        if (c.colortype == PNG_COLOR_TYPE_PALETTE) png.palette = {{255, 0, 0}};
        m_log.Clear();
        EXPECT_EQ(Load(png), 0);
        EXPECT_EQ(m_log.Text(), "png wrong color format\n");
        EXPECT_EQ(m_img.m_width | m_img.m_height | m_img.m_pf | m_img.m_size, 0);
        EXPECT_EQ(m_img.m_data, nullptr);
    }
}

TEST_F(Png, SignatureIsChecked)
{
    m_folder.Write("pic.png", "GIF89a.. not a png at all");
    EXPECT_EQ(R9_ImgLoadFile("pic.png", &m_img), 0);
    EXPECT_EQ(m_log.Text(), "png sig failed\n");
    m_log.Clear();
    // Seven signature bytes fail with no log line, unlike a wrong signature, which logs "png sig
    // failed".
    m_folder.Write("pic.png", kSignature.substr(0, 7));
    EXPECT_EQ(R9_ImgLoadFile("pic.png", &m_img), 0);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Png, ImageLargerThanTheLimitIsRefusedBeforeItsDataIsRead)
{
    // The IHDR data holds width and height 20000, then depth 8, colour type 2 (RGB), and
    // compression, filter and interlace 0. At 20000 x 20000 x 3 bytes the image is over the limit.
    // The one-byte IDAT could not decode, so a silent 0 shows the size was refused first.
    std::string ihdr = BigEndian(20000) + BigEndian(20000) + std::string("\x08\x02\x00\x00\x00", 5);
    m_folder.Write("pic.png", kSignature + Chunk("IHDR", ihdr) + Chunk("IDAT", "x") + Chunk("IEND", ""));
    EXPECT_EQ(R9_ImgLoadFile("pic.png", &m_img), 0);
    EXPECT_EQ(m_img.m_data, nullptr);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Png, HugeChunkLengthIsNeverAllocated)
{
    // A text chunk announcing 1 GB in a file of a few hundred bytes.
    ASSERT_TRUE(Gradient(2, 2).Write(m_folder.Path("good.png")));
    std::string bytes = m_folder.Read("good.png");
    // Offset 8 + 25 lies past the signature and the 25-byte IHDR chunk (length 4, type 4, data 13,
    // CRC 4). The inserted header announces data running far past the file's end.
    bytes.insert(8 + 25, BigEndian(0x40000000) + "tEXtTitle");
    m_folder.Write("pic.png", bytes);
    MessageBoxAnswer ignore(IDNO);
    // libpng is refused the buffer, skips the chunk and then finds the stream
    // damaged.
    EXPECT_THROW(R9_ImgLoadFile("pic.png", &m_img), d9Exception);
    EXPECT_NE(m_log.Text().find("tEXt: insufficient memory"), std::string::npos) << m_log.Text();
}

TEST_F(Png, AncillaryChunkWithABadChecksumIsOnlyAWarning)
{
    ASSERT_TRUE(Gradient(2, 2).Write(m_folder.Path("good.png")));
    std::string bytes = m_folder.Read("good.png");
    std::string text = Chunk("tEXt", std::string("Title\0Vorbo", 11));
    // The eleven bytes are the keyword, its NUL and the text. Flipping the last CRC bit keeps the
    // chunk well formed but with a wrong checksum.
    text[text.size() - 1] ^= 1;
    bytes.insert(8 + 25, text); // after the signature and IHDR
    m_folder.Write("pic.png", bytes);
    ASSERT_EQ(R9_ImgLoadFile("pic.png", &m_img), 1);
    // This warning is logged without a trailing newline, unlike the ERROREXIT lines.
    EXPECT_EQ(m_log.Text(), "tEXt: CRC error");
}

TEST_F(Png, DamagedStreamIsFatalAfterEverythingIsReleased)
{
    ASSERT_TRUE(Gradient(4, 4).Write(m_folder.Path("good.png")));
    const std::string good = m_folder.Read("good.png");
    struct {
        const char* what;
        size_t offset; // byte flipped
        const char* message;
    } cases[] = {
        {"IHDR width", 8 + 8 + 2, "IHDR: CRC error"},
        {"IHDR checksum", 8 + 8 + 13, "IHDR: CRC error"},
        {"IDAT zlib header", 8 + 25 + 8 + 1, "IDAT: incorrect header check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        bytes[c.offset] ^= 0x40;
        m_folder.Write("pic.png", bytes);
        m_log.Clear();
        EXPECT_THROW(R9_ImgLoadFile("pic.png", &m_img), d9Exception);
        EXPECT_NE(m_log.Text().find(std::string("ERROREXIT: ") + c.message + "\n"), std::string::npos) << m_log.Text();
        // The call chain is logged innermost first, from the fatal handler back to R9_ImgLoadFile.
        EXPECT_NE(m_log.Text().find("R9_ImgPNG_FatalError < R9_ImgReadPNG < R9_ImgLoadFile < "), std::string::npos)
            << m_log.Text();
        EXPECT_EQ(m_img.m_data, nullptr);
        EXPECT_EQ(D9_MemBlockCount(), m_baseline) << "libpng's memory and the row table are released";
    }
}

TEST_F(Png, StreamCutShortTripsTheAssertionThenFails)
{
    ASSERT_TRUE(Gradient(4, 4).Write(m_folder.Path("good.png")));
    std::string bytes = m_folder.Read("good.png");
    // Dropping the last 20 bytes makes a read come up short. This raises one assertion box, and
    // once it is answered No the load logs Read Error and throws.
    m_folder.Write("pic.png", bytes.substr(0, bytes.size() - 20));
    MessageBoxAnswer ignore(IDNO);
    EXPECT_THROW(R9_ImgLoadFile("pic.png", &m_img), d9Exception);
    EXPECT_EQ(MessageBoxAnswer::Count(), 1);
    EXPECT_NE(MessageBoxAnswer::LastText().find("ASSERT: ret==length"), std::string::npos);
    EXPECT_NE(m_log.Text().find("ERROREXIT: Read Error\n"), std::string::npos) << m_log.Text();
    EXPECT_EQ(m_img.m_data, nullptr);
}

TEST_F(Png, ReadsThroughTheFileLayer)
{
    // A memory file: libpng sees only what the file manager hands it.
    ASSERT_TRUE(Gradient(3, 2).Write(m_folder.Path("good.png")));
    std::string bytes = m_folder.Read("good.png");
    ASSERT_EQ(R9_ImgLoadFile("good.png", &m_img), 1);
    std::vector<uint8_t> fromdisk = Bytes();
    R9_ImgDestroy(&m_img);

    F9_MemRegister(bytes.data(), bytes.size());
    char name[F9_MEMNAME_SIZE];
    // The bytes are registered as a memory file and opened by the generated name, so R9_ImgReadPNG
    // reads through f9File; its pixels must equal those of the disk load.
    F9_MemName(name, bytes.data(), bytes.size());
    f9File* file = F9_FileOpen(name, F9_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(R9_ImgReadPNG(file, &m_img), 1);
    EXPECT_EQ(Bytes(), fromdisk);
    F9_FileClose(file);
    F9_MemUnregister(bytes.data());
}

} // namespace
