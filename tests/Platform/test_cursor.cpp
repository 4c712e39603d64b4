/*
 * Builds one-bit cursor and icon files in memory, installs them beside a junk entry in a resource
 * table through plat_SetResourceTable, and checks that LoadCursorA and LoadIconA find them, keep
 * the hot spot and split colour from mask. The fixture restores the previous table in TearDown,
 * and its strings must live as long as the table points into them.
 */
#include "Platform/resource_table.h"
#include "tests/support/GuiTest.h"

#include <string>

namespace {

// Writes v's low two bytes, low byte first.
void Put16(std::string& s, unsigned v)
{
    s += (char)(v & 0xFF);
    s += (char)(v >> 8);
}
void Put32(std::string& s, unsigned v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A 32x32 one-bit cursor or icon file: a black 4x4 block at the top left,
// a white one beside it, everything else transparent.
std::string MonochromeFile(bool cursor, unsigned hotX, unsigned hotY)
{
    std::string image;
    Put32(image, 40);
    Put32(image, 32);
    Put32(image, 64);
    Put16(image, 1);
    Put16(image, 1);
    Put32(image, 0);
    // Size of the bit data: 32 rows of 4 bytes for the colours and as many for the mask, 256
    // bytes.
    Put32(image, 32 * 4 * 2);
    Put32(image, 0);
    Put32(image, 0);
    Put32(image, 2);
    Put32(image, 0);
    Put32(image, 0);                    // palette: black
    Put32(image, 0x00FFFFFF);           // white
    for (int row = 31; row >= 0; row--) // colour bits, bottom-up
        image += row < 4 ? std::string("\x0F\0\0\0", 4) : std::string(4, '\0');
    for (int row = 31; row >= 0; row--) // mask bits: 1 is transparent
        image += row < 4 ? std::string("\x00\xFF\xFF\xFF", 4) : std::string(4, '\xFF');
    std::string file;
    Put16(file, 0);
    // Type 2 marks a cursor file and 1 an icon file; only a cursor takes hotX and hotY in the
    // entry.
    Put16(file, cursor ? 2 : 1);
    Put16(file, 1);
    file += (char)32;
    file += (char)32;
    file += (char)2;
    file += '\0';
    Put16(file, cursor ? hotX : 1);
    Put16(file, cursor ? hotY : 1);
    Put32(file, (unsigned)image.size());
    // The image follows 22 bytes: the 6-byte header and one 16-byte entry.
    Put32(file, 22);
    return file + image;
}

class Cursors : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_cursor = MonochromeFile(true, 8, 8);
        m_icon = MonochromeFile(false, 0, 0);
        // Each row gives the resource type, name, bytes and length; the pointers stay valid only
        // while m_cursor and m_icon do.
        m_table[0] = {"#12", "#102", (const BYTE*)m_cursor.data(), (DWORD)m_cursor.size()};
        m_table[1] = {"#14", "#101", (const BYTE*)m_icon.data(), (DWORD)m_icon.size()};
        m_table[2] = {"#12", "#103", (const BYTE*)"junk", 4};
        // The all-null row ends the table.
        m_table[3] = {nullptr, nullptr, nullptr, 0};
        m_previous = plat_SetResourceTable(m_table);
    }
    void TearDown() override
    {
        plat_SetResourceTable(m_previous);
        GuiTest::TearDown();
    }
    std::string m_cursor, m_icon;
    plat_Resource m_table[4];
    const plat_Resource* m_previous = nullptr;
};

TEST_F(Cursors, SystemCursorsAreShared)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(wait, arrow);
    HCURSOR before = SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    SetCursor(before);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST_F(Cursors, CursorFileFromTheResourcesKeepsHotSpotAndMask)
{
    // Loading with instance 1 takes resources from the table installed in SetUp.
    HINSTANCE self = (HINSTANCE)(uintptr_t)1;
    HCURSOR hand = LoadCursorA(self, MAKEINTRESOURCEA(102));
    ASSERT_NE(hand, nullptr);
    // Name 103 exists but holds four junk bytes.
    EXPECT_EQ(LoadCursorA(self, MAKEINTRESOURCEA(103)), nullptr) << "bytes that are no .cur file";
    EXPECT_EQ(LoadCursorA(self, MAKEINTRESOURCEA(104)), nullptr) << "no such resource";
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 8u);
    EXPECT_EQ(info.yHotspot, 8u);
    HDC dc = CreateCompatibleDC(nullptr);
    // The returned bitmaps belong to the caller, hence the deletes at the end.
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 0), RGB(255, 255, 255));
    SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "opaque";
    // Pixel 5,3 is in the last row of the opaque top block, while 9,0 and 0,4 fall just outside
    // it.
    EXPECT_EQ(GetPixel(dc, 5, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 9, 0), RGB(255, 255, 255)) << "transparent";
    EXPECT_EQ(GetPixel(dc, 0, 4), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(Cursors, IconGroupFromTheResources)
{
    HICON icon = LoadIconA((HINSTANCE)(uintptr_t)1, MAKEINTRESOURCEA(101));
    ASSERT_NE(icon, nullptr);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Name 101 is stored only under the icon type, so a cursor lookup finds nothing.
    EXPECT_EQ(LoadCursorA((HINSTANCE)(uintptr_t)1, MAKEINTRESOURCEA(101)), nullptr) << "an icon is no cursor";
}

} // namespace
