// The back end under the USER layer: where windows appear and where input
// comes from. X11 (Platform/x11_*.cpp) when a display is reachable, headless
// (Platform/headless_*.cpp) otherwise; the choice is made once, in
// Platform/backend.cpp, when the first window-system call needs it.
#pragma once

#include "Platform/w32_user.h"

namespace plat {

struct Window;
struct Cursor;

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Headless() const = 0;
    virtual SIZE ScreenSize() = 0;

    // Top-level windows only; child windows are drawn into their top-level
    // window's picture.
    virtual void Created(Window& w) = 0;
    virtual void Destroyed(Window& w) = 0;
    virtual void Shown(Window& w) = 0;   // visibility follows WS_VISIBLE
    virtual void Placed(Window& w) = 0;  // position or size set by the program
    virtual void Shaped(Window& w) = 0;  // the window region changed
    virtual void Raised(Window& w) = 0;  // activated by the program
    // Shows the window's picture (its own pixels with its children on top)
    // inside the rectangle, in window coordinates.
    virtual void Present(Window& w, const RECT& area) = 0;

    virtual void SetCursor(Cursor* cursor) = 0;
    // The cursor is about to be destroyed: drop what was made for it.
    virtual void CursorGone(Cursor* cursor) = 0;
    virtual void Capture(Window* w) = 0; // null releases
    virtual POINT CursorPos() = 0;
    virtual void SetCursorPos(POINT p) = 0;

    // Reads the window system's pending events into the input queue
    // (Platform/user_input.h) without waiting.
    virtual void Poll() = 0;
    // Waits up to ms milliseconds for events (INFINITE: until one comes).
    virtual void Wait(DWORD ms) = 0;

    // A real message box, or -1 when the back end has none (headless).
    virtual int MessageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;
};

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

// The back end in use, chosen on first use.
Backend& TheBackend();
// True once a back end is chosen and it is X11.
bool X11Active();

Backend* NewHeadlessBackend();
// Sets the desktop size of a headless back end; ignored by others.
void SetHeadlessScreen(Backend& backend, SIZE size);
// Null when the display cannot be opened.
Backend* NewX11Backend(const char* display);

} // namespace plat
