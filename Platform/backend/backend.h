// The back end under the window side: where top-level windows appear and
// where input comes from. X11 (backend/x11.cpp) when a display is reachable,
// headless (backend/headless.cpp) otherwise; the choice is made once, in
// backend/backend.cpp, when the first window-system call needs it.
//
// A back end knows windows by their handles and what it is told of them; it
// never looks into the window side. What happens on the screen goes up
// through BackendEvents, which the window side implements.
#pragma once

#include "Platform/private.h"

#include "backend/pixels.h"

#include <vector>

namespace plat {

// What the window side sends up from a back end (user/events.cpp).
class BackendEvents {
public:
    // Mouse and key input, in screen coordinates: WM_MOUSEMOVE and the
    // button messages with the MK_* keys, WM_KEYDOWN and WM_KEYUP with the
    // virtual key and the character typed (0 for none).
    virtual void MouseInput(UINT message, POINT screen, WPARAM keys) = 0;
    virtual void KeyInput(UINT message, WPARAM virtualKey, int character) = 0;
    // The window system gave one of our windows the input focus, or gave it
    // to another application.
    virtual void FocusGained(HWND hwnd) = 0;
    virtual void FocusLost() = 0;
    // A part of a window (window coordinates) needs painting again.
    virtual void Exposed(HWND hwnd, const RECT& area) = 0;
    // The window system moved or resized a top-level window.
    virtual void Placed(HWND hwnd, const RECT& rect) = 0;
    // The user asked to close a window (its frame's close button).
    virtual void CloseRequest(HWND hwnd) = 0;

protected:
    ~BackendEvents() = default;
};

// A top-level window as a back end shows it.
struct TopLevelLook {
    HWND hwnd = nullptr;
    HWND owner = nullptr; // the owner window, or null
    RECT rect{};          // on the screen
    const char* title = "";
    bool frameless = false;                   // WS_POPUP: no frame from the window manager
    bool tooltip = false;                     // a tool window the mouse goes through
    const std::vector<RECT>* shape = nullptr; // the window region (window coordinates); null: rectangular
};

// A cursor: a system one (an IDC_* id), else a picture and its mask (0 where
// the picture shows, 0xFFFFFF where transparent).
struct CursorLook {
    int system = 0;
    POINT hotspot{0, 0};
    const Surface* color = nullptr;
    const Surface* mask = nullptr;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Headless() const = 0;
    virtual SIZE ScreenSize() = 0;

    // Top-level windows only; child windows are drawn into their top-level
    // window's picture.
    virtual void Show(const TopLevelLook& w) = 0;
    virtual void Hide(HWND hwnd) = 0;
    virtual void Destroyed(HWND hwnd) = 0;
    virtual void Placed(HWND hwnd, const RECT& rect) = 0; // position or size set by the program
    virtual void Shaped(HWND hwnd, const std::vector<RECT>* shape) = 0;
    virtual void Raised(HWND hwnd) = 0; // activated by the program
    // Shows the part of the window's picture (its own pixels with its
    // children on top, top-down, the window's size) inside the rectangle, in
    // window coordinates.
    virtual void Present(HWND hwnd, const Surface& picture, const RECT& area) = 0;
    // Returns once the window system has carried out everything sent to it.
    virtual void Flush() = 0;

    // Null: no cursor.
    virtual void SetCursor(HCURSOR cursor, const CursorLook* look) = 0;
    // The cursor is about to be destroyed: drop what was made for it.
    virtual void CursorGone(HCURSOR cursor) = 0;
    // Routes the mouse to a top-level window; null releases.
    virtual void Capture(HWND top) = 0;
    virtual POINT CursorPos() = 0;
    virtual void SetCursorPos(POINT p) = 0;

    // Sends the window system's pending events up without waiting.
    virtual void Poll(BackendEvents& events) = 0;
    // Waits up to ms milliseconds for events (INFINITE: until one comes).
    virtual void Wait(DWORD ms) = 0;
};

// The back end in use, chosen on first use.
Backend& TheBackend();
// Puts another back end in use; false (and nothing changes) for null.
bool SwitchBackend(Backend* next);

Backend* NewHeadlessBackend();
// Sets the desktop size of a headless back end; ignored by others.
void SetHeadlessScreen(Backend& backend, SIZE size);
// Null when the display cannot be opened.
Backend* NewX11Backend(const char* display);

} // namespace plat
