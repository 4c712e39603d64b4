// What the back end sends up, turned into USER's own input, activation,
// placement and painting.
#include "user/window.h"

namespace plat {

namespace {

// Each override hands one back-end notification to USER's own code; a handle that FindWindow no
// longer knows is ignored rather than passed on.
class Events final : public BackendEvents {
public:
    void MouseInput(UINT message, POINT screen, WPARAM keys) override { PostMouseInput(message, screen, keys); }
    void KeyInput(UINT message, WPARAM virtualKey, int character) override
    {
        PostKeyInput(message, virtualKey, character);
    }
    void FocusGained(HWND hwnd) override
    {
        if (!FindWindow(hwnd)) return;
        // With the application already active, gaining the focus only moves the activation to this
        // window; otherwise the whole application turns active, with hwnd as the window to
        // activate.
        if (GetActiveWindow())
            Activate(hwnd, WA_ACTIVE);
        else
            AppActivation(true, hwnd);
    }
    void FocusLost() override { AppActivation(false, nullptr); }
    void Exposed(HWND hwnd, const RECT& area) override
    {
        if (Window* w = FindWindow(hwnd)) PresentArea(*w, area);
    }
    void Placed(HWND hwnd, const RECT& rect) override
    {
        if (Window* w = FindWindow(hwnd)) WindowPlacedBySystem(*w, rect);
    }
    void CloseRequest(HWND hwnd) override
    {
        if (FindWindow(hwnd)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
};

} // namespace

BackendEvents& WindowEvents()
{
    // One static instance serves every Poll for the life of the program.
    static Events events;
    return events;
}

} // namespace plat
