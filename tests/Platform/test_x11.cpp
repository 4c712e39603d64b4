// The X11 back end against a real X server: Xvfb on a free display, input
// from xdotool.
#include "tests/support/GuiTest.h"
#include "tests/support/Xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

// Button presses seen by Shaped, as "down(x,y)" or "up(x,y)" in client coordinates.
std::vector<std::string> g_mouse;

// Records button presses and paints the update rectangle gray, so the shaped window shows on
// screen.
LRESULT CALLBACK Shaped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        g_mouse.push_back(std::string(message == WM_LBUTTONDOWN ? "down" : "up") + "(" +
                          std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)) + ")");
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, (HBRUSH)GetStockObject(GRAY_BRUSH));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Clicks on a shaped popup through a real X server, checks the cursor position, answers a message
// box by key and returns to headless mode.
TEST(X11, ShapedBorderlessWindowGetsClicksInsideItsOutline)
{
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh test)";
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh test)";
    Xvfb server;
    // An empty display name means the server could not be started or opened.
    ASSERT_FALSE(server.Display().empty()) << "no Xvfb server could be started and opened";
    // These are the same 1024 x 768 metrics as the headless default.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Shaped;
    wc.lpszClassName = "X11Shaped";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassExA(&wc);
    HWND w = CreateWindowExA(0, "X11Shaped", "shaped", WS_POPUP, 100, 100, 100, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // An L: the top half whole, the bottom half only on the left.
    HRGN shape = CreateRectRgn(0, 0, 100, 40);
    HRGN foot = CreateRectRgn(0, 40, 50, 80);
    // The union combines into shape itself, so foot can be deleted right after.
    CombineRgn(shape, shape, foot, RGN_OR);
    DeleteObject(foot);
    // The window takes the region, so shape is not deleted here.
    SetWindowRgn(w, shape, TRUE);
    ShowWindow(w, SW_SHOW);
    // A predicate that never holds makes PumpFor pump messages for the full 300 ms so the window
    // appears.
    PumpFor(300, [] { return false; });

    std::string xdotool = "DISPLAY=" + server.Display() + " timeout 10 xdotool";
    g_mouse.clear();
    // The window is at (100,100), so screen (120,110) is client (20,10), inside the whole top
    // half.
    ASSERT_EQ(system((xdotool + " mousemove --sync 120 110 click 1").c_str()), 0);
    // Pumps until both the press and the release have arrived, for at most 3 s.
    EXPECT_TRUE(PumpFor(3000, [] { return g_mouse.size() >= 2; }));
    EXPECT_EQ(g_mouse, (std::vector<std::string>{"down(20,10)", "up(20,10)"}));
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 120);
    EXPECT_EQ(cursor.y, 110);

    // Cut out by the region: the click goes past the window.
    g_mouse.clear();
    // Client (80,70) lies in the bottom right, which the region cuts away.
    ASSERT_EQ(system((xdotool + " mousemove --sync 180 170 click 1").c_str()), 0);
    PumpFor(300, [] { return false; });
    EXPECT_TRUE(g_mouse.empty());

    // A real message box: xdotool finds it by its caption and presses Enter.
    // Should the key never come, a quit after 10 s ends the box (answer 0).
    ASSERT_EQ(system((xdotool + " search --sync --name '^X11 box$' key --window %1 Return &").c_str()), 0);
    // The guard's quit ends the box's loop with answer 0, which fails the IDOK check instead of
    // hanging.
    UINT_PTR guard = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    EXPECT_EQ(MessageBoxA(w, "Press Enter", "X11 box", MB_OKCANCEL), IDOK);
    KillTimer(nullptr, guard);

    DestroyWindow(w);
    UnregisterClassA("X11Shaped", nullptr);
    // Returns the platform to headless mode for the tests after this one.
    EXPECT_TRUE(plat_UseHeadless());
}

// What a window's DC drew is on the screen once GdiFlush returns: another
// client of the server reads it there.
TEST(X11, GdiFlushReturnsWithTheDrawingOnTheScreen)
{
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh test)";
    Xvfb server;
    ASSERT_FALSE(server.Display().empty()) << "no Xvfb server could be started and opened";
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "X11Flushed";
    RegisterClassExA(&wc);
    HWND w = CreateWindowExA(0, "X11Flushed", "flushed", WS_POPUP, 50, 60, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    ShowWindow(w, SW_SHOW);
    PumpFor(300, [] { return false; });
    ::Display* other = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(other, nullptr);
    auto shown = [&] {
        // Screen (70,75) is client (20,15) of the window at (50,60), inside the filled area.
        XImage* image = XGetImage(other, DefaultRootWindow(other), 70, 75, 1, 1, AllPlanes, ZPixmap);
        // The low 24 bits hold the pixel; 0xFFFFFFFF marks a failed read and cannot equal any
        // colour.
        unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xFFFFFFFF;
        if (image) XDestroyImage(image);
        return pixel;
    };
    for (COLORREF colour : {RGB(200, 30, 40), RGB(10, 220, 90)}) {
        HDC dc = GetDC(w);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, 40, 30};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(w, dc);
        EXPECT_TRUE(GdiFlush());
        // The screen pixel is compared as red, green and blue packed from high byte to low.
        EXPECT_EQ(shown(), (unsigned long)(GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour)));
    }
    XCloseDisplay(other);
    DestroyWindow(w);
    UnregisterClassA("X11Flushed", nullptr);
    EXPECT_TRUE(plat_UseHeadless());
    EXPECT_TRUE(GdiFlush()) << "headless there is nothing to wait for";
}

} // namespace
