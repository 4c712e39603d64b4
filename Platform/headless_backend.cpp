// The back end without a display: windows live in memory only, the screen
// has a fixed size, and input comes from the test hooks.
#include "Platform/backend.h"

#include "Platform/w32_kernel.h"

namespace plat {

namespace {

class HeadlessBackend : public Backend {
public:
    bool Headless() const override { return true; }
    SIZE ScreenSize() override { return m_screen; }
    void Created(Window&) override {}
    void Destroyed(Window&) override {}
    void Shown(Window&) override {}
    void Placed(Window&) override {}
    void Shaped(Window&) override {}
    void Raised(Window&) override {}
    void Present(Window&, const RECT&) override {}
    void SetCursor(Cursor*) override {}
    void CursorGone(Cursor*) override {}
    void Capture(Window*) override {}
    POINT CursorPos() override { return m_cursor; }
    void SetCursorPos(POINT p) override { m_cursor = p; }
    void Poll() override {}
    // Nothing can arrive from outside; a wait only lets timers come due.
    void Wait(DWORD ms) override { ::Sleep(ms == INFINITE ? 10 : ms); }
    int MessageBox(HWND, const char*, const char*, UINT) override { return -1; }

    SIZE m_screen{1024, 768};
    POINT m_cursor{0, 0};
};

} // namespace

Backend* NewHeadlessBackend() { return new HeadlessBackend; }

void SetHeadlessScreen(Backend& backend, SIZE size)
{
    if (backend.Headless()) static_cast<HeadlessBackend&>(backend).m_screen = size;
}

} // namespace plat
