// Window classes, window creation and destruction, window data, placement,
// visibility, regions and the default window procedure.
#include "user/window.h"

#include "user/msgbox_headless.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace plat {

namespace {

// Only top-level windows appear here. Topmost windows always follow all the others.
std::vector<HWND> g_top; // bottom to top
// A class's atom is its index plus one. Slots are never removed, so atoms stay stable.
std::vector<std::unique_ptr<WindowClass>> g_classes;

bool Topmost(HWND h)
{
    Window* w = FindWindow(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

void InsertTop(HWND h)
{
    // Topmost windows stay above the others.
    auto at = g_top.end();
    // A non-topmost window goes just below the first topmost one; a topmost window goes at the
    // very top.
    if (!Topmost(h)) at = std::find_if(g_top.begin(), g_top.end(), [](HWND t) { return Topmost(t); });
    g_top.insert(at, h);
}

// WM_DESTROY reaches the parent before its children. Lookups are repeated because a handler may
// free the window.
void SendDestroy(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    if (!w) return;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    w = FindWindow(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) SendDestroy(c);
}

// Children are freed before their parent, so WM_NCDESTROY runs deepest first, the reverse of
// SendDestroy.
void FreeWindow(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) FreeWindow(c);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    w = FindWindow(hwnd);
    if (!w) return;
    // Queued messages and tooltip tools that refer to the handle are dropped before it is
    // released.
    ForgetWindowQueue(hwnd);
    ForgetToolOwner(hwnd);
    if (Window* p = FindWindow(w->parent)) {
        auto& list = p->children;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    } else {
        g_top.erase(std::remove(g_top.begin(), g_top.end(), hwnd), g_top.end());
        // Only top-level windows are reported to the display.
        Display().Destroyed(hwnd);
    }
    // The class count lets UnregisterClassA refuse while any window of the class exists.
    w->cls->windows--;
    RemoveHandle(w);
    delete w;
}

void ResizeSurface(Window& w)
{
    Surface old = std::move(w.surface);
    w.surface = Surface();
    // The new surface starts white and the overlap is copied: resizing 100x50 to 80x60 keeps the
    // left 80 columns of the 50 rows, and the bottom 10 rows stay white.
    w.surface.Allocate(std::max(0, w.Width()), std::max(0, w.Height()), 0xFFFFFF);
    int cw = std::min(old.width, w.surface.width), ch = std::min(old.height, w.surface.height);
    for (int y = 0; y < ch; y++) std::copy(old.Row(y), old.Row(y) + cw, w.surface.Row(y));
}

void DrawInto(Window& w, Surface& out, POINT origin, const RECT& clip)
{
    // clip is the part of the parent visible in the output, so each child is limited to its
    // ancestors' visible area.
    RECT r = RectIntersect(RECT{origin.x, origin.y, origin.x + w.surface.width, origin.y + w.surface.height}, clip);
    if (RectEmpty(r)) return; // nothing of it shows, nor of its children, which are clipped to it
    for (int y = r.top; y < r.bottom; y++) {
        const uint32_t* in = w.surface.Row(y - origin.y);
        std::copy(in + (r.left - origin.x), in + (r.right - origin.x), out.Row(y) + r.left);
    }
    for (HWND h : w.children) {
        Window* c = FindWindow(h);
        // A child's rect is in its parent's client space, so its origin is the parent's origin
        // plus the child's left and top.
        if (c && (c->style & WS_VISIBLE)) DrawInto(*c, out, POINT{origin.x + c->rect.left, origin.y + c->rect.top}, r);
    }
}

void InvalidateAll(Window& w)
{
    InvalidateRect(w.Handle(), nullptr, TRUE);
}

} // namespace

Backend& Display()
{
    // Tracks whether RunMessageBox is installed. It is installed only for a non-headless backend,
    // and the hook is reset each time the backend's kind changes.
    static bool s_box = false;
    Backend& backend = TheBackend();
    if (s_box == backend.Headless()) {
        s_box = !backend.Headless();
        SetWindowMessageBox(s_box ? RunMessageBox : nullptr);
    }
    return backend;
}

Window* FindWindow(HWND hwnd)
{
    Handled* h = FindHandle(hwnd);
    // The handle table also holds other kinds, which give null here.
    return h && h->kind == Kind::Window ? static_cast<Window*>(h) : nullptr;
}

TopLevelLook LookOf(Window& w)
{
    TopLevelLook look;
    look.hwnd = w.Handle();
    look.owner = w.owner;
    look.rect = w.rect;
    look.title = w.text.c_str();
    look.frameless = (w.style & WS_POPUP) != 0;
    look.tooltip = (w.exStyle & WS_EX_TOOLWINDOW) && w.mouseTransparent;
    // The pointer refers into the window and stays valid only while the window and its shape do.
    look.shape = w.hasShape ? &w.shape.Rects() : nullptr;
    return look;
}

const std::vector<HWND>& TopLevelWindows()
{
    return g_top;
}

Window* TopLevelOf(Window& w)
{
    Window* t = &w;
    // Climbs parents and stops at a child whose parent is no longer found.
    while (t->Child()) {
        Window* p = FindWindow(t->parent);
        if (!p) break;
        t = p;
    }
    return t;
}

POINT OffsetInTop(Window& w)
{
    POINT p{0, 0};
    Window* t = &w;
    // Sums the rects of w and each child ancestor: a child at (10,5) inside a child at (3,4) gives
    // (13,9).
    while (t->Child()) {
        p.x += t->rect.left;
        p.y += t->rect.top;
        Window* parent = FindWindow(t->parent);
        if (!parent) break;
        t = parent;
    }
    return p;
}

bool Visible(Window& w)
{
    for (Window* t = &w; t; t = t->Child() ? FindWindow(t->parent) : nullptr)
        if (!(t->style & WS_VISIBLE)) return false;
    return true;
}

void PresentArea(Window& w, const RECT& area)
{
    Window* top = TopLevelOf(w);
    // Nothing is presented unless the window and all its ancestors are visible.
    if (!Visible(w)) return;
    POINT o = OffsetInTop(w);
    // area is in w's client space and is shifted into the top-level surface before clipping.
    RECT r{area.left + o.x, area.top + o.y, area.right + o.x, area.bottom + o.y};
    r = RectIntersect(r, RECT{0, 0, top->Width(), top->Height()});
    // A headless display gets nothing, though clipping still runs first.
    if (RectEmpty(r) || Display().Headless()) return;
    Surface picture;
    Compose(*top, picture);
    Display().Present(top->Handle(), picture, r);
}

void Compose(Window& w, Surface& out)
{
    out.Allocate(std::max(0, w.Width()), std::max(0, w.Height()), 0);
    DrawInto(w, out, POINT{0, 0}, out.Bounds());
}

WindowClass* FindClass(const char* name)
{
    RegisterSystemClasses();
    if (!name) return nullptr;
    // Small values are atoms. An unregistered slot still resolves by atom but has a null proc,
    // which CreateWindowExA rejects.
    if ((uintptr_t)name < 0x10000) {
        size_t atom = (uintptr_t)name;
        return atom >= 1 && atom <= g_classes.size() ? g_classes[atom - 1].get() : nullptr;
    }
    for (auto& c : g_classes)
        if (!c->name.empty() && strcasecmp(c->name.c_str(), name) == 0) return c.get();
    return nullptr;
}

void RegisterSystemClasses()
{
    // Registration runs once. EDIT must stay first, because the cursor line below assigns its
    // I-beam through index 0.
    if (!g_classes.empty()) return;
    auto add = [](const char* name, WNDPROC proc, HBRUSH background) {
        auto c = std::make_unique<WindowClass>();
        c->name = name;
        c->proc = proc;
        c->system = true;
        c->cursor = LoadCursorA(nullptr, IDC_ARROW);
        c->background = background;
        g_classes.push_back(std::move(c));
    };
    add("EDIT", EditProc, nullptr);
    add(TOOLTIPS_CLASSA, TooltipProc, nullptr);
    g_classes[0]->cursor = LoadCursorA(nullptr, IDC_IBEAM);
}

void WindowPlacedBySystem(Window& w, const RECT& rect)
{
    HWND hwnd = w.Handle();
    RECT old = w.rect;
    w.rect = rect;
    bool moved = old.left != rect.left || old.top != rect.top;
    // Width() already reflects the new rect, so it is compared against the old size.
    bool sized = old.right - old.left != w.Width() || old.bottom - old.top != w.Height();
    if (sized) {
        ResizeSurface(w);
        InvalidateAll(w);
    }
    // WM_MOVE goes first, and WM_SIZE is sent only if the window survived it.
    if (moved) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    Window* still = FindWindow(hwnd);
    if (sized && still) SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(still->Width(), still->Height()));
}

void Raise(Window& w)
{
    // Child windows have no z-order here; only top-level windows move.
    if (w.Child()) return;
    g_top.erase(std::remove(g_top.begin(), g_top.end(), w.Handle()), g_top.end());
    InsertTop(w.Handle());
    Display().Raised(w.Handle());
}

} // namespace plat

using namespace plat;

ATOM RegisterClassExA(const WNDCLASSEXA* wc)
{
    RegisterSystemClasses();
    // cbSize must match exactly, and a name and a procedure are required.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    // Atom-like names and names already registered, compared without case, are refused. The
    // returned atom is the new table size.
    if ((uintptr_t)wc->lpszClassName < 0x10000 || FindClass(wc->lpszClassName)) return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    g_classes.push_back(std::move(c));
    return (ATOM)g_classes.size();
}

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    if (!wc) return 0;
    WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE)
{
    WindowClass* c = FindClass(name);
    if (!c || c->system) return FALSE;
    // A class with windows still alive cannot be unregistered.
    if (c->windows) return FALSE;
    // Atoms are positions in the table, so the slot stays, nameless.
    c->name.clear();
    c->proc = nullptr;
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowClass* cls = FindClass(className);
    if (!cls || !cls->proc) return nullptr;
    Window* parentWindow = parent ? FindWindow(parent) : nullptr;
    if (parent && !parentWindow) return nullptr;
    if ((style & WS_CHILD) && !parentWindow) return nullptr;
    // CW_USEDEFAULT in x sets both x and y to 100, discarding the given y; a default width gives a
    // size of 640x480.
    if (x == CW_USEDEFAULT) x = y = 100;
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }

    Window* w = new Window;
    w->cls = cls;
    cls->windows++;
    w->proc = cls->proc;
    // WS_VISIBLE is withheld and applied at the end through ShowWindow, so WM_SHOWWINDOW and the
    // display show follow creation.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    // Negative sizes become 0.
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child, the menu argument is its control id.
        w->id = (LONG_PTR)menu;
    } else if (parentWindow) {
        // A non-child with a parent is owned by that parent's top-level window.
        w->owner = TopLevelOf(*parentWindow)->Handle();
    }
    ResizeSurface(*w);
    HWND hwnd = (HWND)AddHandle(w);
    // The window is linked into its parent or the z-order before WM_NCCREATE, so handlers already
    // find it in the tree.
    if (parentWindow && (style & WS_CHILD))
        parentWindow->children.push_back(hwnd);
    else
        InsertTop(hwnd);

    CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, (LONG)style, title, className, exStyle};
    w->created = true;
    // A failed WM_NCCREATE frees the window without WM_DESTROY; a WM_CREATE of -1 goes through
    // full DestroyWindow.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        FreeWindow(hwnd);
        return nullptr;
    }
    // Each later send is followed by a fresh lookup, because the handler may have destroyed the
    // window.
    if (!FindWindow(hwnd)) return nullptr;
    RECT client = w->rect;
    // The computed client rect is not used; with no frame, the client area equals the window rect.
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&client);
    if (SendMessageA(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = FindWindow(hwnd))) return nullptr;
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    if (!(w = FindWindow(hwnd))) return nullptr;
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    if (!FindWindow(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return FindWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    // The destroying flag makes a nested call for the same window fail instead of recursing.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    std::vector<HWND> owned;
    // Owned top-level windows are destroyed before their owner.
    for (HWND t : g_top)
        if (Window* o = FindWindow(t); o && o->owner == hwnd) owned.push_back(t);
    for (HWND o : owned) DestroyWindow(o);
    // Hiding here sends no WM_SHOWWINDOW. A child's old area is repainted in its parent; a
    // top-level window is hidden on the display.
    if ((w = FindWindow(hwnd)) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        if (w->Child()) {
            if (Window* p = FindWindow(w->parent)) PresentArea(*p, w->rect);
        } else {
            Display().Hide(hwnd);
        }
    }
    // WindowGoing runs before WM_DESTROY, and all WM_DESTROYs are sent before any window is freed.
    if ((w = FindWindow(hwnd))) WindowGoing(*w);
    SendDestroy(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return FindWindow(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    return w && Visible(*w);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

HWND GetParent(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    if (!w) return nullptr;
    // For a top-level window this gives the owner.
    return w->Child() ? w->parent : w->owner;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(hwnd);
    // Messages are delivered synchronously to the window's current procedure; an unknown window or
    // null procedure gives 0.
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        // Small title values are treated as resource ids and leave the text empty.
        if (cs && cs->lpszName && (uintptr_t)cs->lpszName >= 0x10000) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->background;
        if (!brush) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect((HDC)wParam, &r, brush);
        return 1;
    }
    case WM_SETCURSOR: {
        // A child's parent decides first.
        if (w->Child() && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        // The class cursor is set only over the client hit-test area.
        if ((short)LOWORD(lParam) == HTCLIENT && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    }
    case WM_NCHITTEST: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r;
        GetWindowRect(hwnd, &r);
        // With no frame, a point is either in the client area or nowhere.
        return (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) ? HTCLIENT : HTNOWHERE;
    }
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_SETTEXT: w->text = lParam ? (const char*)lParam : ""; return TRUE;
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        // Room is kept for the terminator: a buffer size of 5 with text "window" copies "wind" and
        // returns 4.
        size_t n = std::min((size_t)wParam - 1, w->text.size());
        memcpy((char*)lParam, w->text.data(), n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    case WM_CTLCOLOREDIT:
        SetTextColor((HDC)wParam, SystemColor(COLOR_WINDOWTEXT));
        SetBkColor((HDC)wParam, SystemColor(COLOR_WINDOW));
        return (LRESULT)GetSysColorBrush(COLOR_WINDOW);
    default: return 0;
    }
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index)
{
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return (LONG_PTR)w->proc;
    case GWLP_HINSTANCE: return (LONG_PTR)w->instance;
    case GWLP_HWNDPARENT: return (LONG_PTR)(w->Child() ? w->parent : w->owner);
    case GWL_STYLE: return (LONG_PTR)(LONG)w->style;
    case GWL_EXSTYLE: return (LONG_PTR)(LONG)w->exStyle;
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    // The old value is read first. Unknown indices return 0 unchanged, and GWLP_HWNDPARENT can be
    // read but not set.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is refused and leaves the current one.
        if (!value) return 0;
        w->proc = (WNDPROC)value;
        break;
    // Changing the style here sends nothing to the display and does not repaint, even for
    // WS_VISIBLE.
    case GWL_STYLE: w->style = (DWORD)value; break;
    case GWL_EXSTYLE: w->exStyle = (DWORD)value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID: w->id = value; break;
    case GWLP_HINSTANCE: w->instance = (HINSTANCE)value; break;
    default: return 0;
    }
    return old;
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    return (LONG)GetWindowLongPtrA(hwnd, index);
}
LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    return (LONG)SetWindowLongPtrA(hwnd, index, value);
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!FindWindow(hwnd)) return FALSE;
    return (BOOL)SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

int GetWindowTextA(HWND hwnd, LPSTR text, int size)
{
    if (!FindWindow(hwnd) || !text || size <= 0) return 0;
    return (int)SendMessageA(hwnd, WM_GETTEXT, (WPARAM)size, (LPARAM)text);
}

int GetWindowTextLengthA(HWND hwnd)
{
    return FindWindow(hwnd) ? (int)SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0) : 0;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    bool was = (w->style & WS_VISIBLE) != 0;
    // Every command except SW_HIDE shows the window.
    bool show = command != SW_HIDE;
    if (show != was) {
        SendMessageA(hwnd, WM_SHOWWINDOW, show, 0);
        // If WM_SHOWWINDOW destroyed the window, the previous state is returned.
        if (!(w = FindWindow(hwnd))) return was;
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        if (w->Child()) {
            if (Window* p = FindWindow(w->parent)) PresentArea(*p, w->rect);
        } else if (show) {
            Display().Show(LookOf(*w));
        } else {
            Display().Hide(hwnd);
        }
        // A shown window is fully invalidated; a hidden one goes through WindowGoing.
        if (show)
            InvalidateAll(*w);
        else
            WindowGoing(*w);
    }
    // Only SW_SHOW and SW_SHOWNORMAL activate, and only top-level windows, so SW_SHOWNOACTIVATE
    // shows without activating.
    bool activate = command == SW_SHOW || command == SW_SHOWNORMAL;
    if (show && activate && (w = FindWindow(hwnd)) && !w->Child()) Activate(hwnd, WA_ACTIVE);
    return was;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // With no change, the function returns early and sends no WM_ENABLE. The result is always the
    // previous disabled state.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (!enable) {
        // A disabled window loses capture and focus before WM_ENABLE is sent.
        if (GetCapture() == hwnd) ReleaseCapture();
        if (GetFocus() == hwnd) SetFocus(nullptr);
    }
    SendMessageA(hwnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    RECT old = w->rect;
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    bool moved = old.left != w->rect.left || old.top != w->rect.top;
    bool sized = old.right - old.left != w->Width() || old.bottom - old.top != w->Height();
    if (sized) ResizeSurface(*w);
    if (w->Child()) {
        if (Window* p = FindWindow(w->parent)) {
            // For a child, both the vacated and the new area are repainted in the parent.
            PresentArea(*p, old);
            PresentArea(*p, w->rect);
        }
    } else if (moved || sized) {
        Display().Placed(hwnd, w->rect);
    }
    // WM_MOVE reports the requested x and y as given.
    if (moved) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if (sized && (w = FindWindow(hwnd)))
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    // A resize forces a full invalidation even when repaint is FALSE.
    if ((w = FindWindow(hwnd)) && (repaint || sized)) InvalidateAll(*w);
    return TRUE;
}

// A window has no frame: its rectangle is its client area on the screen.
BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    POINT origin{0, 0};
    if (!GetClientRect(hwnd, rect) || !ClientToScreen(hwnd, &origin)) return FALSE;
    *rect = RECT{origin.x, origin.y, origin.x + rect->right, origin.y + rect->bottom};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = FindWindow(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* w = FindWindow(hwnd);
    if (!w || !point) return FALSE;
    POINT o = OffsetInTop(*w);
    Window* top = TopLevelOf(*w);
    // Only the top-level window's rect is in screen coordinates; the offsets of the child chain
    // are added to it.
    point->x += o.x + top->rect.left;
    point->y += o.y + top->rect.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* w = FindWindow(hwnd);
    if (!w || !point) return FALSE;
    POINT origin{0, 0};
    // The screen position of the client origin is found by converting (0,0), then subtracted.
    ClientToScreen(hwnd, &origin);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

HWND WindowFromPoint(POINT p)
{
    // Searches from the top of the z-order, skipping hidden and mouse-transparent windows. A
    // window's shape is honoured only at the top level.
    for (auto it = g_top.rbegin(); it != g_top.rend(); ++it) {
        Window* w = FindWindow(*it);
        if (!w || !(w->style & WS_VISIBLE) || w->mouseTransparent) continue;
        int x = p.x - w->rect.left, y = p.y - w->rect.top;
        if (x < 0 || y < 0 || x >= w->Width() || y >= w->Height()) continue;
        if (w->hasShape && !w->shape.Contains(x, y)) continue;
        // Descend into the topmost child under the point.
        for (bool found = true; found;) {
            found = false;
            for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
                Window* child = FindWindow(*c);
                if (!child || !(child->style & WS_VISIBLE)) continue;
                if (x >= child->rect.left && x < child->rect.right && y >= child->rect.top && y < child->rect.bottom) {
                    x -= child->rect.left;
                    y -= child->rect.top;
                    w = child;
                    found = true;
                    break;
                }
            }
        }
        return w->Handle();
    }
    return nullptr;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw)
{
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    if (region) {
        Region* r = Find<Region>(region, Kind::Region);
        if (!r) return 0;
        w->shape = r->data;
        w->hasShape = true;
        // The region data is copied and then the handle is deleted, so the caller must not use or
        // delete it afterwards.
        DeleteObject(region);
    } else {
        w->shape.Clear();
        w->hasShape = false;
    }
    // Only top-level shapes reach the display; a child's shape affects only hit-testing and pixel
    // reads here.
    if (!w->Child()) Display().Shaped(hwnd, w->hasShape ? &w->shape.Rects() : nullptr);
    if (redraw) InvalidateAll(*w);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region)
{
    Window* w = FindWindow(hwnd);
    Region* r = Find<Region>(region, Kind::Region);
    // ERROR is returned when the window has no shape; otherwise the shape is copied into the given
    // region.
    if (!w || !r || !w->hasShape) return ERROR;
    r->data = w->shape;
    return r->data.Kind();
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return Display().ScreenSize().cx;
    case SM_CYSCREEN: return Display().ScreenSize().cy;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
    case SM_CXICON:
    // Cursor and icon sizes are fixed at 32 pixels.
    case SM_CYICON: return 32;
    default: return 0;
    }
}

DWORD GetSysColor(int index)
{
    return SystemColor(index);
}

HBRUSH GetSysColorBrush(int index)
{
    static HBRUSH brushes[32];
    // Indices from 0 to 31 get one brush each. The brush is created on first use, marked stock,
    // and returned again on every later call.
    if (index < 0 || index >= 32) return nullptr;
    if (!brushes[index]) {
        brushes[index] = CreateSolidBrush(SystemColor(index));
        Find<Brush>(brushes[index], Kind::Brush)->stock = true;
    }
    return brushes[index];
}
