// The back end without a display: windows live in memory only, the screen
// has a fixed size, and input comes from the test hooks.
#include "backend/backend.h"

#include "w32/kernel32.h"

namespace plat {

namespace {

class HeadlessBackend : public Backend {
public:
    bool Headless() const override { return true; }
    SIZE ScreenSize() override { return m_screen; }
    void Show(const TopLevelLook&) override {}
    void Hide(HWND) override {}
    void Destroyed(HWND) override {}
    void Placed(HWND, const RECT&) override {}
    void Shaped(HWND, const std::vector<RECT>*) override {}
    void Raised(HWND) override {}
    void Present(HWND, const Surface&, const RECT&) override {}
    void Flush() override {}
    void SetCursor(HCURSOR, const CursorLook*) override {}
    void CursorGone(HCURSOR) override {}
    void Capture(HWND) override {}
    POINT CursorPos() override { return m_cursor; }
    void SetCursorPos(POINT p) override { m_cursor = p; }
    void Poll(BackendEvents&) override {}
    // Nothing can arrive from outside; a wait only lets timers come due.
    void Wait(DWORD ms) override { ::Sleep(ms == INFINITE ? 10 : ms); }

    SIZE m_screen{1024, 768};
    POINT m_cursor{0, 0};
};

} // namespace

Backend* NewHeadlessBackend()
{
    return new HeadlessBackend;
}

void SetHeadlessScreen(Backend& backend, SIZE size)
{
    if (backend.Headless()) static_cast<HeadlessBackend&>(backend).m_screen = size;
}

} // namespace plat
