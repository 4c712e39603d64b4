/*
 * Implements the fixture and the picture helpers declared in the header. SetUp brings up the
 * headless platform, memory tracker, file manager, UI resource manager, window class and script
 * machine in that order, binds Record and Act, and records the tracked block count; TearDown
 * destroys the registered windows, drains the queue, shuts things down in reverse and checks that
 * no window or block is left. Tests open dialogs through OpenDialog so that TearDown can find
 * them, and drive them with MouseMove, MouseButton and Click, each of which pumps the queue so its
 * effects are visible on return. The static members are shared by the script callbacks and the
 * tests, and SetUp resets them.
 */
#include "tests/support/WuiTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Setup/Wui/WUIApp.h"

std::vector<std::string> WuiTest::s_commands;
std::function<void()> WuiTest::s_action;
int WuiTest::s_quits = 0;

// Reads pixel by pixel with GetPixel, row by row, so (x, y) lands at index (y - top) * width + (x
// - left); a rect of {2, 3, 5, 4} gives three pixels.
Picture Grab(HDC dc, const RECT& r)
{
    Picture p;
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) p.pixels.push_back(GetPixel(dc, x, y));
    return p;
}

// The window's pixels are first copied into a memory bitmap, and the pixels are then read from
// that copy.
Picture GrabWindow(HWND hwnd, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(copy, bitmap);
    HDC window = GetDC(hwnd);
    BitBlt(copy, 0, 0, width, height, window, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, window);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn returns ERROR when the window has no region, so an unshaped window keeps every
    // pixel.
    bool shaped = GetWindowRgn(hwnd, region) != ERROR;
    Picture p = Grab(copy, {0, 0, width, height});
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (shaped && !PtInRegion(region, x, y)) p.pixels[(size_t)y * width + x] = WUI_OUTSIDE;
    DeleteObject(region);
    // The bitmap is deselected before the DC and the bitmap are deleted.
    SelectObject(copy, old);
    DeleteDC(copy);
    DeleteObject(bitmap);
    return p;
}

void ExpectLikeReference(const Picture& picture, const std::string& name, const std::vector<RECT>& glyphs)
{
    std::string path = std::string(WUI_REF_DIR) + "/" + name + ".png";
    // When writing, the comparison is skipped entirely, so the new reference always passes.
    if (getenv("WUI_WRITE_REFERENCES")) {
        ASSERT_TRUE(WritePng(path, picture)) << path;
        GTEST_SKIP() << "reference written: " << path;
    }
    Picture ref;
    ASSERT_TRUE(ReadPng(path, ref)) << "missing reference " << path;
    // The sizes must match before the loop, since At is indexed by the reference's size.
    ASSERT_EQ(ref.width, picture.width) << name;
    ASSERT_EQ(ref.height, picture.height) << name;
    auto inGlyphs = [&](int x, int y) {
        return std::any_of(glyphs.begin(), glyphs.end(),
                           [&](const RECT& r) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; });
    };
    int glyphPixels = 0, glyphDiffs = 0, exactDiffs = 0;
    std::string first;
    for (int y = 0; y < ref.height; y++)
        for (int x = 0; x < ref.width; x++) {
            COLORREF a = picture.At(x, y), b = ref.At(x, y);
            if (inGlyphs(x, y)) {
                glyphPixels++;
                // d is the largest channel difference; above 96 a glyph pixel counts as a hard
                // difference, and any smaller non-zero difference counts as a tolerated one.
                int d =
                    std::max({std::abs((int)GetRValue(a) - GetRValue(b)), std::abs((int)GetGValue(a) - GetGValue(b)),
                              std::abs((int)GetBValue(a) - GetBValue(b))});
                if (d > 96)
                    exactDiffs++;
                else if (d)
                    glyphDiffs++;
            } else if (a != b) {
                exactDiffs++;
            }
            // Records only the first hard difference: a tolerated glyph pixel is skipped while
            // exactDiffs is still zero.
            if (a != b && first.empty() && (!inGlyphs(x, y) || exactDiffs))
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    EXPECT_EQ(exactDiffs, 0) << name << ": pixels differ from the reference, first at " << first;
    // glyphDiffs * 25 <= glyphPixels allows at most 4%; with 500 glyph pixels, 20 may differ.
    EXPECT_LE(glyphDiffs * 25, glyphPixels) << name << ": too many glyph edge pixels differ";
}

std::vector<std::string> Tools(cWndDlg* dlg)
{
    std::vector<std::string> tools;
    char text[80];
    // Enumerates tools by index until TTM_ENUMTOOLSA returns zero; each tool's text is copied into
    // the 80-byte buffer.
    for (int i = 0;; i++) {
        TOOLINFOA ti{};
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ti.lpszText = text;
        if (!SendMessageA(dlg->m_tooltip, TTM_ENUMTOOLSA, i, (LPARAM)&ti)) break;
        tools.push_back(std::to_string(ti.rect.left) + " " + std::to_string(ti.rect.top) + " " +
                        std::to_string(ti.rect.right) + " " + std::to_string(ti.rect.bottom) + " " + text);
    }
    return tools;
}

namespace {

int Record(gsVM* vm)
{
    // A null argument is stored as an empty string.
    const char* text = gs_tostr(vm, 0);
    WuiTest::s_commands.push_back(text ? text : "");
    return 0;
}

int Act(gsVM*)
{
    if (WuiTest::s_action) WuiTest::s_action();
    return 0;
}

void ReportError(gsVM*, gsErrorInfo* info)
{
    // Any script error fails the running test.
    ADD_FAILURE() << "script error " << info->code << ": " << (info->text ? info->text : "");
}

} // namespace

void WuiTest::SetUp()
{
    // A false result stops SetUp, and the rest of the test with it.
    ASSERT_TRUE(plat_UseHeadless()) << "a window outlived its test";
    D9_MemInit();
    F9_Init();
    // The baseline is taken after the memory tracker and file manager start; TearDown compares
    // against it once the resource manager and script machine are shut down.
    m_baseline = D9_MemBlockCount();
    ASSERT_EQ(InitWUIResource(), 1);
    cWUIResource* res = cWUIResource::GetManager();
    // CursorIndex matches GetCursor against these four slots.
    res->m_cursor[WUI_CURSOR_ARROW] = LoadCursorA(nullptr, IDC_ARROW);
    res->m_cursor[WUI_CURSOR_GRAB] = LoadCursorA(nullptr, IDC_IBEAM);
    res->m_cursor[WUI_CURSOR_HAND] = LoadCursorA(nullptr, IDC_HAND);
    res->m_cursor[3] = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(WndRegisterClass(HWNDCLASS_CWND, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, nullptr,
                               LoadCursorA(nullptr, IDC_ARROW), nullptr),
              0);
    ASSERT_EQ(WUIScriptInit(), 1);
    WUIScriptVM()->m_errhandler = ReportError;
    gs_regfn(WUIScriptVM(), "Record", Record);
    gs_regfn(WUIScriptVM(), "Act", Act);
    // The statics outlive each test, so they start empty here.
    s_commands.clear();
    s_action = nullptr;
    s_quits = 0;
}

void WuiTest::TearDown()
{
    // Cleared first, so that no script run while windows are destroyed reaches the previous test's
    // callback through Act.
    s_action = nullptr;
    // IsWindow skips handles that the test has already destroyed.
    for (HWND w : m_windows)
        if (IsWindow(w)) DestroyWindow(w);
    MSG msg;
    // Messages left by the destruction are handled here, before the bound-window count is checked.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    EXPECT_EQ(cWnd::GetHWNDCount(), 0) << "every bound window is gone";
    UnregisterClassA(HWNDCLASS_CWND, nullptr);
    WUIScriptDone();
    DoneWUIResource();
    EXPECT_EQ(D9_MemBlockCount(), m_baseline) << "every tracked block is released";
    // Whatever a failed test left behind, the next one starts afresh.
    WUIResetState();
    // Drained again, so that nothing queued by the reset reaches the next test.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    F9_Done();
    D9_MemDone();
}

cWndDlg* WuiTest::OpenDialog(int x, int y, int width, int height, DWORD style)
{
    cWndDlg* dlg = cWndDlg::DlgNew();
    // EXPECT rather than ASSERT, so the dialog is still returned and registered for TearDown.
    EXPECT_EQ(dlg->CreateDlg("dialog", style, x, y, width, height, nullptr), 1);
    m_windows.push_back(dlg->m_hwnd);
    // Handles the messages that creation queued.
    Pump();
    return dlg;
}

cWUIItem* WuiTest::AddItem(cWndDlg* dlg, int type, RECT rect)
{
    // A tracked allocation, so it counts against the leak baseline.
    cWUIItem* item = new (D9_HERE) cWUIItem;
    EXPECT_GE(dlg->ItemAdd(item), 0);
    item->SetInt(IITYPE, type);
    item->SetRect(IIRECT, rect.left, rect.top, rect.right, rect.bottom);
    return item;
}

void WuiTest::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // WM_QUIT is counted and skipped, and the loop goes on, so that tests can check for
            // quit requests.
            s_quits++;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void WuiTest::MouseMove(cWndDlg* dlg, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(dlg->m_hwnd, &p);
    // Moving first to one pixel to the right makes the second event a real motion even when the
    // pointer already rests on the point.
    plat_InjectMouseMove(p.x + 1, p.y);
    Pump();
    plat_InjectMouseMove(p.x, p.y);
    Pump();
}

void WuiTest::MouseButton(cWndDlg* dlg, int x, int y, bool down)
{
    POINT p{x, y};
    ClientToScreen(dlg->m_hwnd, &p);
    plat_InjectMouseButton(p.x, p.y, down);
    Pump();
}

void WuiTest::Click(cWndDlg* dlg, int x, int y)
{
    MouseMove(dlg, x, y);
    MouseButton(dlg, x, y, true);
    MouseButton(dlg, x, y, false);
}

int WuiTest::CursorIndex()
{
    HCURSOR current = GetCursor();
    for (int i = 0; i < WUI_CURSORS; i++)
        if (cWUIResource::GetManager()->m_cursor[i] == current) return i;
    return -1;
}
