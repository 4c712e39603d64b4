// Mouse capture, activation, keyboard focus and the cursor position.
#include "user/window.h"

#include "backend/backend.h"

namespace plat {

namespace {

// The window that gets all mouse input, or null; GetCapture drops it once it is no longer a
// window.
HWND g_capture = nullptr;
// Kept even while the application is inactive, so activation can return to it; GetActiveWindow
// reports it only while g_appActive is set.
HWND g_active = nullptr;
HWND g_focus = nullptr;
// Whether the application as a whole is active; every change of it goes with a round of
// WM_ACTIVATEAPP to the top-level windows.
bool g_appActive = false;

// Climbs through parents only while the window is a child, so a top-level window's owner is never
// followed; a window counts as within itself.
bool Within(HWND hwnd, HWND ancestor)
{
    for (Window* w = FindWindow(hwnd); w; w = w->Child() ? FindWindow(w->parent) : nullptr)
        if (w->Handle() == ancestor) return true;
    return false;
}

void SendActivateApp(bool active, HWND except)
{
    // Top to bottom.
    std::vector<HWND> tops(TopLevelWindows().rbegin(), TopLevelWindows().rend());
    for (HWND t : tops)
        if (t != except && IsWindow(t)) SendMessageA(t, WM_ACTIVATEAPP, active, 0);
}

// The window that becomes active when the active one goes: its owner, or
// else the topmost other visible top-level window.
HWND NextActive(Window& going)
{
    if (Window* o = FindWindow(going.owner); o && (o->style & WS_VISIBLE)) return o->Handle();
    const std::vector<HWND>& tops = TopLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = FindWindow(*it);
        // Tool windows are passed over, so one never inherits the activation.
        if (w && w != &going && (w->style & WS_VISIBLE) && !(w->exStyle & WS_EX_TOOLWINDOW)) return w->Handle();
    }
    return nullptr;
}

} // namespace

void Activate(HWND hwnd, WORD how)
{
    HWND old = g_active;
    // Nothing to do when hwnd is already active in an active application, or when both old and
    // hwnd are null; a repeated hwnd in an inactive application still runs, which reactivates it.
    if (old == hwnd && (g_appActive || !hwnd)) return;
    if (hwnd && !g_appActive) {
        g_appActive = true;
        SendActivateApp(true, nullptr);
    }
    if (old && IsWindow(old) && old != hwnd) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), (LPARAM)hwnd);
    }
    g_active = hwnd;
    Window* w = FindWindow(hwnd);
    // Activating null, or a handle no longer in the table, deactivates the application and drops
    // the focus.
    if (!w) {
        if (g_appActive) {
            g_appActive = false;
            SendActivateApp(false, nullptr);
        }
        if (g_focus) SetFocus(nullptr);
        return;
    }
    Raise(*w);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), (LPARAM)old);
}

void AppActivation(bool active, HWND window)
{
    if (active) {
        // Activation comes back to the given window when it is valid, else to the recorded
        // g_active.
        if (!g_appActive) Activate(window && IsWindow(window) ? window : g_active, WA_ACTIVE);
        return;
    }
    if (!g_appActive) return;
    HWND old = g_active;
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
    g_appActive = false;
    SendActivateApp(false, nullptr);
    if (g_focus) {
        // g_focus is cleared before WM_KILLFOCUS, so GetFocus already returns null inside the
        // handler; wParam is 0 as no window gains the focus.
        HWND focus = g_focus;
        g_focus = nullptr;
        if (IsWindow(focus)) SendMessageA(focus, WM_KILLFOCUS, 0, 0);
    }
    // The active window stays recorded, so activation comes back to it.
}

// For a window being removed: capture and focus held by it or any of its descendants are dropped,
// and activation passes to NextActive or, failing that, the application turns inactive.
void WindowGoing(Window& w)
{
    HWND hwnd = w.Handle();
    if (g_capture && Within(g_capture, hwnd)) ReleaseCapture();
    if (g_focus && Within(g_focus, hwnd)) SetFocus(nullptr);
    if (g_active == hwnd) {
        // Releasing the capture and focus sent messages whose handlers may have removed the
        // window, so it is looked up again.
        Window* still = FindWindow(hwnd);
        HWND next = still ? NextActive(*still) : nullptr;
        if (next)
            Activate(next, WA_ACTIVE);
        else {
            SendMessageA(hwnd, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
            g_active = nullptr;
            if (g_appActive) {
                g_appActive = false;
                SendActivateApp(false, nullptr);
            }
        }
    }
}

} // namespace plat

using namespace plat;

HWND SetCapture(HWND hwnd)
{
    HWND old = g_capture;
    // An invalid hwnd leaves the capture as it is and returns its holder.
    if (!IsWindow(hwnd)) return old;
    g_capture = hwnd;
    if (old && old != hwnd && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    // The back end grabs for the top-level window, as it knows only top-level windows by handle.
    if (Window* w = FindWindow(g_capture)) Display().Capture(TopLevelOf(*w)->Handle());
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = g_capture;
    g_capture = nullptr;
    Display().Capture(nullptr);
    if (old && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    if (g_capture && !IsWindow(g_capture)) g_capture = nullptr;
    return g_capture;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) return FALSE;
    *point = Display().CursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    Display().SetCursorPos(POINT{x, y});
    return TRUE;
}

HWND GetActiveWindow()
{
    return g_appActive && IsWindow(g_active) ? g_active : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    if (!w || w->Child()) return nullptr;
    HWND old = GetActiveWindow();
    Activate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}
BOOL SetForegroundWindow(HWND hwnd)
{
    // Also true when hwnd was active already, where SetActiveWindow can return null because
    // nothing was active before.
    return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == hwnd;
}

HWND GetFocus()
{
    return IsWindow(g_focus) ? g_focus : nullptr;
}

HWND SetFocus(HWND hwnd)
{
    HWND old = GetFocus();
    if (hwnd == old) return old;
    if (hwnd) {
        Window* w = FindWindow(hwnd);
        if (!w || (w->style & WS_DISABLED)) return nullptr;
        HWND top = TopLevelOf(*w)->Handle();
        // Activating the top-level window first; its WM_ACTIVATE handler may set this same focus
        // itself, in which case nothing is left to do.
        if (top != GetActiveWindow()) Activate(top, WA_ACTIVE);
        if (GetFocus() == hwnd) return old;
    }
    // g_focus is set before the messages so GetFocus reports the new window inside WM_KILLFOCUS;
    // WM_SETFOCUS goes out only if no handler moved the focus elsewhere meanwhile.
    g_focus = hwnd;
    if (old) SendMessageA(old, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    if (hwnd && IsWindow(hwnd) && g_focus == hwnd) SendMessageA(hwnd, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

UINT GetDoubleClickTime()
{
    return 500;
}
