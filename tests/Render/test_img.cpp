/*
 * Checks the image record helpers. R9_ImgCreate either sizes and allocates the pixel buffer from
 * width, height and pixel format, or leaves the record empty. The format table gives bits, bytes
 * and name for each format. FlipV, FlipRGB and GetPixel work on the bytes in place. Tests build a
 * record, create it, fill it through Fill, then compare Bytes() or the returned pixel.
 */
#include "tests/Render/RenderTest.h"

#include <cstring>

namespace {

using Img = RenderTest;

// The byte list must match m_size exactly, which is width times height times bytes per pixel. An
// ASSERT inside a void helper returns only from Fill, not from the calling test.
void Fill(r9Img& img, const std::vector<uint8_t>& bytes)
{
    ASSERT_EQ((size_t)img.m_size, bytes.size());
    memcpy(img.m_data, bytes.data(), bytes.size());
}

TEST_F(Img, CreateSizesTheDataOrRefuses)
{
    // The size is width times height times bytes per pixel, so 3 x 2 RGB gives 18. Zero or
    // negative sides, an unknown or out-of-range format, and sizes over R9_IMG_MAXSIZE return 0
    // and no buffer. 4096 x 4096 x 4 is exactly the limit, while 4096 x 4097 x 4 is 16384 bytes
    // over it.
    struct {
        int width, height, pf;
        int result, size;
    } cases[] = {
        {3, 2, R9_PF_A, 1, 6},
        {3, 2, R9_PF_RGB, 1, 18},
        {3, 2, R9_PF_ABGR, 1, 24},
        {0, 2, R9_PF_RGB, 0, 0},
        {3, 0, R9_PF_RGB, 0, 0},
        {3, 2, R9_PF_UNKNOWN, 0, 0},
        {-3, -2, R9_PF_RGB, 0, 0},
        {3, 2, 9, 0, 0},
        // 65535 x 65535 x 4 wraps to a small 32-bit number.
        {65535, 65535, R9_PF_ARGB, 0, 0},
        {4096, 4097, R9_PF_ARGB, 0, 0},
        {4096, 4096, R9_PF_ARGB, 1, R9_IMG_MAXSIZE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " pf " + std::to_string(c.pf));
        r9Img img{c.width, c.height, c.pf, 0, nullptr};
        EXPECT_EQ(R9_ImgCreate(&img), c.result);
        EXPECT_EQ(img.m_size, c.size);
        EXPECT_EQ(img.m_data != nullptr, c.result == 1);
        EXPECT_EQ(R9_ImgIsValid(&img), c.result == 1);
        R9_ImgDestroy(&img);
        // Destroy zeroes the record whether creation failed or not; the OR of the four ints is 0
        // only if each of them is 0.
        EXPECT_EQ(img.m_width | img.m_height | img.m_pf | img.m_size, 0);
        EXPECT_EQ(img.m_data, nullptr);
    }
    R9_ImgDestroy(nullptr);
}

TEST_F(Img, FormatTable)
{
    // The values -1 and R9_PF_COUNT probe both ends of the valid range and must answer like
    // R9_PF_UNKNOWN.
    struct {
        int pf, bits, bytes;
        const char* name;
    } formats[] = {{R9_PF_UNKNOWN, 0, 0, "UNKNOWN"},
                   {R9_PF_A, 8, 1, "A"},
                   {R9_PF_RGB, 24, 3, "RGB"},
                   {R9_PF_BGR, 24, 3, "BGR"},
                   {R9_PF_ARGB, 32, 4, "ARGB"},
                   {R9_PF_ABGR, 32, 4, "ABGR"},
                   {-1, 0, 0, "UNKNOWN"},
                   {R9_PF_COUNT, 0, 0, "UNKNOWN"}};
    for (const auto& f : formats) {
        EXPECT_EQ(R9_PFBits(f.pf), f.bits) << f.pf;
        EXPECT_EQ(R9_PFBytes(f.pf), f.bytes) << f.pf;
        EXPECT_STREQ(R9_PFName(f.pf), f.name) << f.pf;
    }
}

TEST_F(Img, FlipVReversesRowsAndKeepsTheMiddleOne)
{
    // The rows are {1,2}, {3,4} and {5,6}; rows 0 and 2 trade places and the odd middle row stays.
    m_img = r9Img{2, 3, R9_PF_A, 0, nullptr};
    ASSERT_EQ(R9_ImgCreate(&m_img), 1);
    Fill(m_img, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(R9_ImgFlipV(&m_img), 1);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
    r9Img empty{};
    EXPECT_EQ(R9_ImgFlipV(&empty), 0);
    EXPECT_EQ(R9_ImgFlipV(nullptr), 0);
}

TEST_F(Img, FlipRGBSwapsFirstAndThirdByteOfThreeAndFourBytePixels)
{
    m_img = r9Img{2, 1, R9_PF_RGB, 0, nullptr};
    ASSERT_EQ(R9_ImgCreate(&m_img), 1);
    Fill(m_img, {1, 2, 3, 4, 5, 6});
    // Bytes 0 and 2 of each pixel are swapped, so {1,2,3} becomes {3,2,1}, and the format tag is
    // not changed.
    EXPECT_EQ(R9_ImgFlipRGB(&m_img), 1);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(m_img.m_pf, R9_PF_RGB);
    R9_ImgDestroy(&m_img);

    m_img = r9Img{2, 1, R9_PF_ARGB, 0, nullptr};
    ASSERT_EQ(R9_ImgCreate(&m_img), 1);
    Fill(m_img, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(R9_ImgFlipRGB(&m_img), 1);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    R9_ImgDestroy(&m_img);

    m_img = r9Img{2, 1, R9_PF_A, 0, nullptr};
    ASSERT_EQ(R9_ImgCreate(&m_img), 1);
    Fill(m_img, {1, 2});
    EXPECT_EQ(R9_ImgFlipRGB(&m_img), 0);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{1, 2}));
    r9Img empty{};
    EXPECT_EQ(R9_ImgFlipRGB(&empty), 0);
}

TEST_F(Img, GetPixelReadsEachWidth)
{
    struct {
        int pf;
        std::vector<uint8_t> bytes; // a 2 x 2 image
        uint32_t pixel;             // at column 1, row 1
    } cases[] = {
        {R9_PF_A, {0, 0, 0, 0x7F}, 0x7F000000u},
        {R9_PF_RGB, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33}, 0xFF332211u},
        {R9_PF_ARGB, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44}, 0x44332211u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(R9_PFName(c.pf));
        r9Img img{2, 2, c.pf, 0, nullptr};
        ASSERT_EQ(R9_ImgCreate(&img), 1);
        Fill(img, c.bytes);
        EXPECT_EQ(R9_ImgGetPixel(&img, 1, 1), c.pixel);
        EXPECT_EQ(R9_ImgGetPixel(&img, 0, 1), c.pf == R9_PF_RGB ? 0xFF000000u : 0u);
        R9_ImgDestroy(&img);
    }
}

} // namespace
