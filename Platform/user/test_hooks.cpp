// The test hooks of the window side (Platform/platform_test.h).
#include "platform_test.h"
#include "user/window.h"

using namespace plat;

bool plat_UseHeadless()
{
    // Switching is refused while any top-level window exists, so a test must destroy its windows
    // first. Display() is then called so the message-box hook follows the new backend's headless
    // state.
    if (!TopLevelWindows().empty() || !SwitchBackend(NewHeadlessBackend())) return false;
    Display();
    return true;
}

bool plat_UseX11(const char* display)
{
    if (!TopLevelWindows().empty() || !SwitchBackend(NewX11Backend(display))) return false;
    Display();
    return true;
}

void plat_SetScreenSize(int width, int height)
{
    SetHeadlessScreen(Display(), SIZE{width, height});
}

void plat_InjectMouseMove(int x, int y)
{
    // The cursor is moved before the message is posted, so code that reads GetCursorPos while
    // handling it sees the same point.
    Display().SetCursorPos(POINT{x, y});
    PostMouseInput(WM_MOUSEMOVE, POINT{x, y}, 0);
}

void plat_InjectMouseButton(int x, int y, bool down)
{
    Display().SetCursorPos(POINT{x, y});
    PostMouseInput(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, POINT{x, y}, down ? MK_LBUTTON : 0);
}

void plat_InjectKey(unsigned virtualKey, int character)
{
    // Only the key-down message carries the character; the key-up always carries 0.
    PostKeyInput(WM_KEYDOWN, virtualKey, character);
    PostKeyInput(WM_KEYUP, virtualKey, 0);
}

void plat_InjectAppActivation(bool active)
{
    AppActivation(active, nullptr);
}

COLORREF plat_WindowPixel(HWND hwnd, int x, int y)
{
    Window* w = FindWindow(hwnd);
    // CLR_INVALID covers an unknown handle, a hidden window or ancestor, a point outside the
    // client area, and a point outside the window's shape.
    if (!w || !Visible(*w) || x < 0 || y < 0 || x >= w->Width() || y >= w->Height()) return CLR_INVALID;
    if (w->hasShape && !w->shape.Contains(x, y)) return CLR_INVALID;
    Surface picture;
    // The pixel comes from a fresh composition of the window and its visible children, not from
    // any backend screen.
    Compose(*w, picture);
    return ColorFromPixel(picture.Row(y)[x]);
}
