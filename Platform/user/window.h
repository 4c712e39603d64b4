// Windows, classes and the state of the one GUI thread, shared by the USER
// sources of the platform layer.
#pragma once

#include "Platform/private.h"

#include "backend/backend.h"
#include "gdi/objects.h"
#include "handles/handle_table.h"
#include "w32/user32.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool system = false; // EDIT, tooltips_class32
    int windows = 0;     // windows of the class that exist
};

// State a built-in control keeps per window.
struct ControlState {
    virtual ~ControlState() = default;
};

// A window, in the handle table beside the GDI objects.
struct Window : Handled {
    Window() : Handled(Kind::Window) {}
    HWND Handle() const { return (HWND)handle; }
    Surface* DrawingSurface() override { return &surface; }

    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    std::string text;
    HWND parent = nullptr; // the parent of a child window
    HWND owner = nullptr;  // the owner of a top-level window
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    RECT rect{};     // child: in the parent's client area; top-level: on the screen
    Surface surface; // the client area's pixels
    bool hasShape = false;
    RegionData shape;  // the window region, window coordinates
    RegionData update; // what needs painting, client coordinates
    bool erase = false;
    bool created = false; // WM_NCCREATE done
    bool destroying = false;
    bool mouseTransparent = false; // WindowFromPoint looks through it (tooltips)
    std::vector<HWND> children;    // bottom to top
    std::unique_ptr<ControlState> control;

    bool Child() const { return (style & WS_CHILD) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

Window* FindWindow(HWND hwnd);
// Top-level windows, bottom to top.
const std::vector<HWND>& TopLevelWindows();
// The top-level window a window belongs to (itself for a top-level one).
Window* TopLevelOf(Window& w);
// The window's client origin in its top-level window's coordinates.
POINT OffsetInTop(Window& w);
// Visible along the whole parent chain.
bool Visible(Window& w);

// The back end, for the USER sources: on each use the window side's message
// box follows it (installed while it shows windows, removed otherwise).
Backend& Display();
// What the back end sends up (user/events.cpp).
BackendEvents& WindowEvents();
// What the back end is told of a top-level window it shows.
TopLevelLook LookOf(Window& w);

// Shows the window's changed area on the screen (through the back end).
void PresentArea(Window& w, const RECT& area);
// Composes the window's picture (its pixels with its visible children on
// top) into out, sized to the window.
void Compose(Window& w, Surface& out);

void RegisterSystemClasses();
WindowClass* FindClass(const char* name);

// Controls (user/edit.cpp, user/tooltip.cpp).
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Tooltips watching a window's mouse messages (TTF_SUBCLASS) see them here
// before the window does.
void RelayToTooltips(const MSG& msg);
// Forgets tools owned by a window that goes away.
void ForgetToolOwner(HWND hwnd);

// Makes a top-level window the active one (how: WA_ACTIVE or
// WA_CLICKACTIVE), sending the activation messages; null deactivates.
void Activate(HWND hwnd, WORD how);
// Brings a top-level window to the top of its z-order band.
void Raise(Window& w);

// Timers and posted messages of a window that goes away.
void ForgetWindowQueue(HWND hwnd);
// Capture, focus and activation leave a window that goes away or hides.
void WindowGoing(Window& w);

// Input from the back end and the test hooks (user/queue.cpp).
void PostMouseInput(UINT message, POINT screen, WPARAM keys);
void PostKeyInput(UINT message, WPARAM vk, int character);
// The application gains or loses the input focus as a whole.
void AppActivation(bool active, HWND window);
// The window system moved or resized a top-level window.
void WindowPlacedBySystem(Window& w, const RECT& rect);

// A message box made of a window of our own (user/msgbox.cpp), for back ends
// that show real windows.
int RunMessageBox(HWND owner, const char* text, const char* caption, UINT type);

} // namespace plat
