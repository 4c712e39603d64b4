/*
 * Checks how R9_ImgLoadFile picks a reader from the file name's extension, and what it leaves
 * behind when it refuses. OnePixel builds a 1 x 1 TGA whose three bytes make a successful load
 * recognisable by its pixel value.
 */
#include "tests/Render/RenderTest.h"

namespace {

using LoadFile = RenderTest;

TgaFile OnePixel()
{
    TgaFile tga;
    tga.width = 1, tga.height = 1, tga.pixels = "\x01\x02\x03";
    return tga;
}

TEST_F(LoadFile, ExtensionChoosesTheReaderInAnyCase)
{
    m_folder.Write("Data/Pic.TGA", OnePixel().Bytes());
    // The extension and the path match case-insensitively, and a backslash finds a file written
    // under a slash.
    ASSERT_EQ(R9_ImgLoadFile("data\\pic.Tga", &m_img), 1);
    // Bytes 01 02 03 read as 0xFF030201, with the first byte lowest.
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0xFF030201u);
    R9_ImgDestroy(&m_img);

    // The same bytes under a png name go to the PNG reader, which refuses them.
    m_folder.Write("tga.png", OnePixel().Bytes());
    EXPECT_EQ(R9_ImgLoadFile("tga.png", &m_img), 0);
    EXPECT_EQ(m_log.Text(), "png sig failed\n");
}

TEST_F(LoadFile, NamesThatCannotBeLoaded)
{
    for (const char* name : {"pic.jpg", "pic.bmp", "pic", "pic.", "dir.tga/pic"})
        m_folder.Write(name, OnePixel().Bytes());
    struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"pic.jpg", "recognised, no reader"},
        {"pic.bmp", "unknown extension"},
        {"pic", "no extension"},
        {"pic.", "nothing after the dot"},
        {"dir.tga\\pic", "the extension is what follows the last dot"},
        {"missing.tga", "no such file"},
    };
    for (const auto& c : cases) {
        // Each refusal returns 0, allocates no data and, as the last check shows, logs nothing.
        EXPECT_EQ(R9_ImgLoadFile(c.name, &m_img), 0) << c.why;
        EXPECT_EQ(m_img.m_data, nullptr) << c.why;
    }
    EXPECT_EQ(R9_ImgLoadFile(nullptr, &m_img), 0);
    EXPECT_EQ(R9_ImgLoadFile("pic.tga", nullptr), 0);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(LoadFile, LoadedRecordIsNeverOverwritten)
{
    m_folder.Write("a.tga", OnePixel().Bytes());
    TgaFile other = OnePixel();
    other.pixels = "\x09\x09\x09";
    m_folder.Write("b.tga", other.Bytes());
    ASSERT_EQ(R9_ImgLoadFile("a.tga", &m_img), 1);
    uint8_t* data = m_img.m_data;
    // Loading into a record that already holds data fails and keeps the first image's buffer and
    // pixels.
    EXPECT_EQ(R9_ImgLoadFile("b.tga", &m_img), 0);
    EXPECT_EQ(m_img.m_data, data);
    EXPECT_EQ(R9_ImgGetPixel(&m_img, 0, 0), 0xFF030201u);
}

} // namespace
