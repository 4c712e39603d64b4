// The X11 back end: one X window per visible top-level window, borderless
// for WS_POPUP (Motif window-manager hints), override-redirect for tool
// windows (tooltips), outlined with XShape from the window region; pointer
// grabs for the capture; core cursors; X events turned into mouse, key,
// activation, placement and close input, sent up as BackendEvents.
#include "backend/backend.h"

#include "w32/kernel32.h"
#include "w32/user32.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace plat {

namespace {

using XWindow = ::Window;

// Installed in the constructor as Xlib's error handler; returning 0 drops every protocol error, so
// a request on a window the server has already destroyed does not end the program.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Turns an X button and modifier state into the MK_ flags of a mouse message's wParam; only
// buttons 1 to 3, Shift and Control are carried, and other modifiers are dropped.
WPARAM KeysFromState(unsigned state)
{
    WPARAM keys = 0;
    if (state & Button1Mask) keys |= MK_LBUTTON;
    if (state & Button2Mask) keys |= MK_MBUTTON;
    if (state & Button3Mask) keys |= MK_RBUTTON;
    if (state & ShiftMask) keys |= MK_SHIFT;
    if (state & ControlMask) keys |= MK_CONTROL;
    return keys;
}

// Maps a key symbol to a virtual-key code: letters of either case give the upper-case letter, so
// XK_q gives 'Q', digits give their character, and any symbol not listed gives 0.
WPARAM VirtualKey(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z) return 'A' + (sym - XK_a);
    if (sym >= XK_A && sym <= XK_Z) return 'A' + (sym - XK_A);
    if (sym >= XK_0 && sym <= XK_9) return '0' + (sym - XK_0);
    switch (sym) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: return VK_TAB;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Left: return VK_LEFT;
    case XK_Right: return VK_RIGHT;
    case XK_Up: return VK_UP;
    case XK_Down: return VK_DOWN;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Delete: return VK_DELETE;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    default: return 0;
    }
}

// Each shown top-level window is held in two maps, X window to HWND for incoming events and HWND
// to X window for outgoing calls. The current X cursor is kept so that new windows and pointer
// grabs use it.
class X11Backend : public Backend {
    using XCursor = ::Cursor;

public:
    // Takes ownership of an open display, which the destructor closes; the atoms are looked up
    // once, and are created if the server lacks them because only_if_exists is False.
    explicit X11Backend(Display* display) : m_display(display)
    {
        m_screen = DefaultScreen(display);
        m_root = RootWindow(display, m_screen);
        m_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        m_motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        m_windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        m_typeTooltip = XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
        int event, error;
        // Records whether the server offers the shape extension; without it Shaped does nothing.
        m_shape = XShapeQueryExtension(display, &event, &error);
        XSetErrorHandler(IgnoreErrors);
    }
    // Frees every cached cursor before closing the display they belong to.
    ~X11Backend() override
    {
        for (auto& entry : m_cursors) XFreeCursor(m_display, entry.second);
        XCloseDisplay(m_display);
    }

    bool Headless() const override { return false; }
    SIZE ScreenSize() override { return SIZE{DisplayWidth(m_display, m_screen), DisplayHeight(m_display, m_screen)}; }

    // The X window is made when the window is first shown: by then its
    // procedure has set what the window is (a tooltip, for example).
    void Show(const TopLevelLook& w) override
    {
        // Make returns the existing X window when there is one, so showing a hidden window again
        // only remaps it.
        XWindow x = Make(w);
        XMapRaised(m_display, x);
        // Where the window manager let us, the window sits where asked.
        XMoveWindow(m_display, x, w.rect.left, w.rect.top);
        XFlush(m_display);
    }

    // Unmaps but keeps the X window and its map entries, so a later Show reuses it; a window never
    // shown has no X window and only the flush happens.
    void Hide(HWND hwnd) override
    {
        if (XWindow x = NativeOf(hwnd)) XUnmapWindow(m_display, x);
        XFlush(m_display);
    }

    // Both map entries go before the X window is destroyed, so events still queued for it are
    // dropped by Handle's lookup.
    void Destroyed(HWND hwnd) override
    {
        XWindow x = NativeOf(hwnd);
        if (!x) return;
        m_windows.erase(x);
        m_natives.erase(hwnd);
        XDestroyWindow(m_display, x);
        XFlush(m_display);
    }

    void Placed(HWND hwnd, const RECT& rect) override
    {
        XWindow x = NativeOf(hwnd);
        if (!x) return;
        // X does not accept a zero width or height, so an empty rectangle is given at least 1x1.
        XMoveResizeWindow(m_display, x, rect.left, rect.top, std::max(1, (int)(rect.right - rect.left)),
                          std::max(1, (int)(rect.bottom - rect.top)));
        XFlush(m_display);
    }

    void Shaped(HWND hwnd, const std::vector<RECT>* shape) override
    {
        XWindow x = NativeOf(hwnd);
        if (!x || !m_shape) return;
        // A null shape sets a None mask, which makes the window rectangular again.
        if (!shape) {
            XShapeCombineMask(m_display, x, ShapeBounding, 0, 0, 0, ShapeSet);
        } else {
            std::vector<XRectangle> rects;
            // Each RECT becomes an XRectangle of position and size cast to 16 bits; YXBanded tells
            // the server the list is sorted in bands by y and then x, and the list is passed in
            // the order given.
            for (const RECT& r : *shape)
                rects.push_back(XRectangle{(short)r.left, (short)r.top, (unsigned short)(r.right - r.left),
                                           (unsigned short)(r.bottom - r.top)});
            XShapeCombineRectangles(m_display, x, ShapeBounding, 0, 0, rects.data(), (int)rects.size(), ShapeSet,
                                    YXBanded);
        }
        XFlush(m_display);
    }

    void Raised(HWND hwnd) override
    {
        XWindow x = NativeOf(hwnd);
        if (!x) return;
        XRaiseWindow(m_display, x);
        XWindowAttributes a;
        // The focus is asked for only when the window is viewable, since XSetInputFocus on an
        // unmapped window fails.
        if (XGetWindowAttributes(m_display, x, &a) && a.map_state == IsViewable)
            XSetInputFocus(m_display, x, RevertToParent, CurrentTime);
        XFlush(m_display);
    }

    void Present(HWND hwnd, const Surface& picture, const RECT& area) override
    {
        XWindow x = NativeOf(hwnd);
        // Nothing is sent for a window with no X window or for an empty picture.
        if (!x || picture.width == 0 || picture.height == 0) return;
        Visual* visual = DefaultVisual(m_display, m_screen);
        // Wraps the picture's pixels in an XImage without copying them: 32 bits per pixel, with
        // rows width * 4 bytes apart.
        XImage* image = XCreateImage(m_display, visual, DefaultDepth(m_display, m_screen), ZPixmap, 0,
                                     (char*)picture.row0, picture.width, picture.height, 32, picture.width * 4);
        if (!image) return;
        // Only the given area is sent, and it lands at the same position in the window as it has
        // in the picture.
        XPutImage(m_display, x, DefaultGC(m_display, m_screen), image, area.left, area.top, area.left, area.top,
                  area.right - area.left, area.bottom - area.top);
        image->data = nullptr; // the picture owns the pixels
        XDestroyImage(image);
        XFlush(m_display);
    }

    // Present already sends the pixels; the round trip makes sure the
    // server has drawn them before the program goes on.
    void Flush() override { XSync(m_display, False); }

    void SetCursor(HCURSOR cursor, const CursorLook* look) override
    {
        // A null look gives cursor 0 (None), so each window shows its parent's cursor; otherwise
        // the cached or newly made X cursor is set on every X window the back end holds.
        m_cursor = look ? NativeCursor(cursor, *look) : 0;
        for (auto& entry : m_windows) XDefineCursor(m_display, entry.first, m_cursor);
        XFlush(m_display);
    }

    // Frees the X cursor made for a handle and drops it from the cache; a handle that was never
    // turned into an X cursor is ignored.
    void CursorGone(HCURSOR cursor) override
    {
        auto it = m_cursors.find(cursor);
        if (it == m_cursors.end()) return;
        XFreeCursor(m_display, it->second);
        m_cursors.erase(it);
    }

    void Capture(HWND top) override
    {
        // A window sends button and motion events to itself even when the pointer is outside it,
        // showing the current cursor; a null window ends the grab, and a window with no X window
        // leaves the grab as it is.
        if (top) {
            XWindow x = NativeOf(top);
            if (!x) return;
            XGrabPointer(m_display, x, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, 0, m_cursor, CurrentTime);
        } else {
            XUngrabPointer(m_display, CurrentTime);
        }
        XFlush(m_display);
    }

    POINT CursorPos() override
    {
        XWindow root, child;
        int rx = 0, ry = 0, wx, wy;
        unsigned mask;
        // The position is relative to the root window, which gives screen coordinates.
        XQueryPointer(m_display, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask);
        return POINT{rx, ry};
    }

    void SetCursorPos(POINT p) override
    {
        // A source window of 0 (None) moves the pointer to an absolute root position without
        // checking where it starts.
        XWarpPointer(m_display, 0, m_root, 0, 0, 0, 0, p.x, p.y);
        XFlush(m_display);
    }

    void Poll(BackendEvents& events) override
    {
        bool focusMoved = false;
        // Every queued event is handled first, with focus changes only noted; the focus is then
        // worked out once, below.
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            Handle(e, events, focusMoved);
        }
        // Focus events trail the requests that caused them: by now the focus
        // may have moved on, perhaps at the program's own request (two
        // windows shown one after the other). Sending each event up would
        // activate a window that no longer has the focus, whose activation
        // asks for the focus again, and the two windows would take it from
        // each other for ever. Only where the focus is now goes up; focus
        // going from one of our windows to another is no loss for the
        // application.
        if (focusMoved) {
            XWindow focus;
            int revert;
            // Asks the server where the focus is now; a focus on no window, or on one not in the
            // map, goes up as a loss.
            XGetInputFocus(m_display, &focus, &revert);
            auto it = m_windows.find(focus);
            if (it != m_windows.end())
                events.FocusGained(it->second);
            else
                events.FocusLost();
        }
    }

    void Wait(DWORD ms) override
    {
        // Returns at once when events are already queued, because poll cannot see events Xlib has
        // already read off the connection; otherwise it sleeps until the connection is readable or
        // ms runs out, and INFINITE waits without limit.
        if (XPending(m_display)) return;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, ms == INFINITE ? -1 : (int)ms);
    }

private:
    // Gives 0 (None) for a window never shown or already destroyed, and each caller treats that as
    // nothing to do.
    XWindow NativeOf(HWND hwnd) const
    {
        auto it = m_natives.find(hwnd);
        return it == m_natives.end() ? 0 : it->second;
    }

    // The X window of a top-level window, made on first use.
    XWindow Make(const TopLevelLook& w)
    {
        if (XWindow made = NativeOf(w.hwnd)) return made;
        // The size is floored at 1 because X cannot make a window of zero size.
        int width = std::max(1, (int)(w.rect.right - w.rect.left));
        int height = std::max(1, (int)(w.rect.bottom - w.rect.top));
        XSetWindowAttributes a{};
        // These are the event kinds Handle turns into input; StructureNotifyMask brings the
        // ConfigureNotify events that report placement.
        a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
        // Tooltips are override-redirect, so the window manager neither frames nor moves them.
        a.override_redirect = w.tooltip;
        a.cursor = m_cursor;
        XWindow x = XCreateWindow(m_display, m_root, w.rect.left, w.rect.top, width, height, 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWEventMask | CWOverrideRedirect | CWCursor, &a);
        // Both maps are filled here, before Shaped runs below, because Shaped finds the X window
        // through NativeOf.
        m_natives[w.hwnd] = x;
        m_windows[x] = w.hwnd;
        XStoreName(m_display, x, w.title);
        // Registers WM_DELETE_WINDOW, so closing from the window manager sends a ClientMessage
        // that Handle turns into CloseRequest.
        XSetWMProtocols(m_display, x, &m_deleteWindow, 1);
        XSizeHints hints{};
        // Marks the position and size as user-given, so window managers place the window where
        // asked.
        hints.flags = USPosition | PPosition | USSize;
        hints.x = w.rect.left;
        hints.y = w.rect.top;
        hints.width = w.rect.right - w.rect.left;
        hints.height = w.rect.bottom - w.rect.top;
        XSetWMNormalHints(m_display, x, &hints);
        if (w.frameless) {
            // flags = decorations, decorations = none
            long motif[5] = {2, 0, 0, 0, 0};
            // The property type is the hints atom itself, with five 32-bit items.
            XChangeProperty(m_display, x, m_motifHints, m_motifHints, 32, PropModeReplace, (unsigned char*)motif, 5);
        }
        // Typed as a tooltip for window managers that read _NET_WM_WINDOW_TYPE.
        if (a.override_redirect)
            XChangeProperty(m_display, x, m_windowType, XA_ATOM, 32, PropModeReplace, (unsigned char*)&m_typeTooltip,
                            1);
        // If the owner has an X window, this window becomes transient for it; an owner that was
        // never shown, or no owner, adds no hint.
        if (XWindow owner = NativeOf(w.owner)) XSetTransientForHint(m_display, x, owner);
        // Applies any window region already set, now that the X window exists.
        Shaped(w.hwnd, w.shape);
        return x;
    }

    XCursor NativeCursor(HCURSOR handle, const CursorLook& c)
    {
        // Cursors are cached per handle: the first call makes the X cursor, and later calls return
        // it whatever look is passed.
        auto it = m_cursors.find(handle);
        if (it != m_cursors.end()) return it->second;
        XCursor x = 0;
        if (c.system) {
            unsigned shape = XC_left_ptr;
            // The known system cursors map to core font shapes; any other system id falls back to
            // the left-pointing arrow.
            if (c.system == (int)(uintptr_t)IDC_WAIT) shape = XC_watch;
            if (c.system == (int)(uintptr_t)IDC_IBEAM) shape = XC_xterm;
            if (c.system == (int)(uintptr_t)IDC_HAND) shape = XC_hand2;
            x = XCreateFontCursor(m_display, shape);
        } else {
            // Core cursors have two colours: black where the picture is
            // dark, white where it is light, nothing where the mask is set.
            int w = c.color->width, h = c.color->height, stride = (w + 7) / 8;
            std::vector<char> source(stride * h), mask(stride * h);
            for (int y = 0; y < h; y++)
                for (int px = 0; px < w; px++) {
                    uint32_t p = c.color->Row(y)[px];
                    if (c.mask->Row(y)[px]) continue;
                    // In an X bitmap the leftmost pixel is the low bit of each byte, so pixel px
                    // is bit px % 8 of byte px / 8.
                    mask[y * stride + px / 8] |= (char)(1 << (px % 8));
                    if (MonoPixel(p) == 0) source[y * stride + px / 8] |= (char)(1 << (px % 8));
                }
            Pixmap s = XCreateBitmapFromData(m_display, m_root, source.data(), w, h);
            Pixmap m = XCreateBitmapFromData(m_display, m_root, mask.data(), w, h);
            XColor black{}, white{};
            white.red = white.green = white.blue = 0xFFFF;
            // Set source bits take the first colour (black) and clear ones the second (white); the
            // hotspot comes straight from the look.
            x = XCreatePixmapCursor(m_display, s, m, &black, &white, c.hotspot.x, c.hotspot.y);
            // The cursor does not need the pixmaps once it is made, so they are freed at once.
            XFreePixmap(m_display, s);
            XFreePixmap(m_display, m);
        }
        m_cursors[handle] = x;
        return x;
    }

    void Handle(XEvent& e, BackendEvents& events, bool& focusMoved)
    {
        // Events for windows not in the map, such as ones already destroyed, are dropped before
        // dispatch.
        auto it = m_windows.find(e.xany.window);
        if (it == m_windows.end()) return;
        HWND hwnd = it->second;
        switch (e.type) {
        case Expose:
            // The exposed area is given in window coordinates.
            events.Exposed(
                hwnd, RECT{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height});
            break;
        case ButtonPress:
        case ButtonRelease: {
            bool down = e.type == ButtonPress;
            UINT message = 0;
            // Buttons other than 1 to 3 leave message at 0 and are dropped.
            if (e.xbutton.button == Button1) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            if (e.xbutton.button == Button2) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            if (e.xbutton.button == Button3) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            // The state is from before the event: the pressed button joins it.
            WPARAM keys = KeysFromState(e.xbutton.state);
            if (message == WM_LBUTTONDOWN) keys |= MK_LBUTTON;
            if (message == WM_LBUTTONUP) keys &= ~(WPARAM)MK_LBUTTON;
            // Positions are root coordinates, so mouse input goes up in screen coordinates.
            if (message) events.MouseInput(message, POINT{e.xbutton.x_root, e.xbutton.y_root}, keys);
            break;
        }
        case MotionNotify:
            events.MouseInput(WM_MOUSEMOVE, POINT{e.xmotion.x_root, e.xmotion.y_root}, KeysFromState(e.xmotion.state));
            break;
        case KeyPress:
        case KeyRelease: {
            char text[8] = {};
            KeySym sym = 0;
            // XLookupString gives both the key symbol and the bytes the key types.
            int n = XLookupString(&e.xkey, text, sizeof(text), &sym, nullptr);
            WPARAM vk = VirtualKey(sym);
            // Only a press that types exactly one byte carries a character; a release never does.
            int character = (e.type == KeyPress && n == 1) ? (unsigned char)text[0] : 0;
            // A key with neither a virtual-key code nor a character is dropped.
            if (vk || character) events.KeyInput(e.type == KeyPress ? WM_KEYDOWN : WM_KEYUP, vk, character);
            break;
        }
        case FocusIn:
            // Focus changes that come from grabbing or releasing the keyboard or pointer are
            // ignored; any other change makes Poll read the focus afterwards.
            if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab) break;
            focusMoved = true;
            break;
        case FocusOut:
            // NotifyInferior is skipped too: the focus has gone into a child of this window and is
            // still inside it.
            if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab || e.xfocus.detail == NotifyInferior)
                break;
            focusMoved = true;
            break;
        case ConfigureNotify: {
            XWindow child;
            int x = 0, y = 0;
            // The event's own coordinates can be relative to a window-manager frame, so the
            // window's origin is translated to root coordinates, which takes a round trip to the
            // server.
            XTranslateCoordinates(m_display, e.xconfigure.window, m_root, 0, 0, &x, &y, &child);
            events.Placed(hwnd, RECT{x, y, x + e.xconfigure.width, y + e.xconfigure.height});
            break;
        }
        case ClientMessage:
            // Only the WM_DELETE_WINDOW protocol message becomes a close request.
            if ((Atom)e.xclient.data.l[0] == m_deleteWindow) events.CloseRequest(hwnd);
            break;
        default: break;
        }
    }

    Display* m_display;
    int m_screen;
    XWindow m_root;
    Atom m_deleteWindow, m_motifHints, m_windowType, m_typeTooltip;
    // True when the server has the shape extension.
    bool m_shape;
    // The current X cursor, 0 for None; new windows and pointer grabs use it.
    XCursor m_cursor = 0;
    std::unordered_map<XWindow, HWND> m_windows;
    std::unordered_map<HWND, XWindow> m_natives;
    // X cursors cached per cursor handle, freed by CursorGone or the destructor.
    std::unordered_map<HCURSOR, XCursor> m_cursors;
};

} // namespace

Backend* NewX11Backend(const char* name)
{
    // A null name opens the display named by the DISPLAY environment variable; if the display
    // cannot be opened, null is returned.
    Display* display = XOpenDisplay(name);
    return display ? new X11Backend(display) : nullptr;
}

} // namespace plat
