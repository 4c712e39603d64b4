/*
 * Implements cWnd: GlobalWndProc, the class procedure, binds each new window to the cWnd passed as
 * its creation parameter, adding the handle to a fixed-size static registry and the object pointer
 * to the window's user data. Later messages are looked up through that registry and handed to the
 * object's WndProc, which splits them into the OnHWnd handlers; WM_NCDESTROY unbinds the object
 * and deletes it. SetRgnFromDC shapes a window from a bitmap by copying its pixels into a 32-bit
 * section and joining the runs of non-key pixels into one region.
 */
#include "Setup/Wui/Wnd.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"

// Holds up to WND_MAXHWND bound handles in slots 0..m_hwndcount-1, kept packed.
HWND cWnd::m_hwndlist[WND_MAXHWND];
int cWnd::m_hwndcount = 0;

cWnd::~cWnd() = default;

int cWnd::CreateHWND(DWORD exstyle, const char* title, DWORD style, int x, int y, int width, int height, cWnd* parent,
                     HMENU menu, HINSTANCE instance)
{
    return D9_Guard("cWnd::CreateHWND", [&] {
        D9_ASSERT_AS(m_hwnd == nullptr, "m_hwnd==NULL", "cWnd::CreateHWND");
        // this travels as lpCreateParams, so GlobalWndProc binds the window at WM_NCCREATE, before
        // CreateWindowExA returns.
        HWND hwnd = CreateWindowExA(exstyle, HWNDCLASS_CWND, title, style, x, y, width, height,
                                    parent ? parent->m_hwnd : nullptr, menu, instance, this);
        m_hwnd = hwnd;
        if (!hwnd) {
            D9_Log(D9_LOG_ERR, "WUI: create window failed (%i).\n", (int)GetLastError());
            return 0;
        }
        return 1;
    });
}

int cWnd::Send(UINT message, WPARAM wparam, LPARAM lparam)
{
    return (int)SendMessageA(m_hwnd, message, wparam, lparam);
}
int cWnd::Post(UINT message, WPARAM wparam, LPARAM lparam)
{
    return PostMessageA(m_hwnd, message, wparam, lparam);
}
int cWnd::Enable(int enable)
{
    return EnableWindow(m_hwnd, enable);
}
int cWnd::Show(int command)
{
    return ShowWindow(m_hwnd, command);
}
int cWnd::Destroy()
{
    return DestroyWindow(m_hwnd);
}
int cWnd::Move(int x, int y, int width, int height, int repaint)
{
    return MoveWindow(m_hwnd, x, y, width, height, repaint);
}
int cWnd::Invalidate(const RECT* rect, int erase)
{
    return InvalidateRect(m_hwnd, rect, erase);
}
int cWnd::GetWindowRect(RECT* rect)
{
    return ::GetWindowRect(m_hwnd, rect);
}
int cWnd::GetClientRect(RECT* rect)
{
    return ::GetClientRect(m_hwnd, rect);
}

LRESULT cWnd::WndProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    return D9_Guard("cWnd::WndProc", [&]() -> LRESULT {
        switch (message) {
        case WM_CREATE: return OnHWndCreate(lparam);
        case WM_DESTROY: return OnHWndDestroy();
        // The casts to short keep positions left of or above the parent's origin negative: an x of
        // -10 arrives as 0xFFF6 and becomes -10 again.
        case WM_MOVE: return OnHWndMove((short)LOWORD(lparam), (short)HIWORD(lparam));
        case WM_SIZE: return OnHWndSize((int)wparam, LOWORD(lparam), HIWORD(lparam));
        case WM_PAINT: return OnHWndPaint(wparam);
        case WM_NCHITTEST: return OnHWndNcHitTest(LOWORD(lparam), HIWORD(lparam));
        // Key codes are narrowed to signed char, so codes above 127 come out negative (0xA0
        // becomes -96); the full wparam follows as the second argument.
        case WM_KEYDOWN: return OnHWndKeyDown((signed char)LOBYTE(wparam), wparam);
        case WM_KEYUP: return OnHWndKeyUp((signed char)LOBYTE(wparam), wparam);
        case WM_CHAR: return OnHWndChar((signed char)LOBYTE(wparam), wparam);
        // The notification code is the high word and the control id the low word.
        case WM_COMMAND: return OnHWndCommand(HIWORD(wparam), LOWORD(wparam), lparam);
        case WM_TIMER: return OnHWndTimer(wparam, lparam);
        // Unsigned: a captured mouse left of or above the client area arrives
        // as positions near 65535.
        case WM_MOUSEMOVE: return OnHWndMouseMove((int)wparam, LOWORD(lparam), HIWORD(lparam));
        // The class asks for double clicks, so the second of two quick
        // presses arrives as one: it is a press like the first, or a second
        // quick tap on a button would be lost.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnHWndLButtonDown((int)wparam, LOWORD(lparam), HIWORD(lparam));
        case WM_LBUTTONUP: return OnHWndLButtonUp((int)wparam, LOWORD(lparam), HIWORD(lparam));
        default: return DefWindowProcA(m_hwnd, message, wparam, lparam);
        }
    });
}

LRESULT cWnd::OnHWndCreate(LPARAM lparam)
{
    return DefWindowProcA(m_hwnd, WM_CREATE, 0, lparam);
}

LRESULT cWnd::OnHWndDestroy()
{
    // Only a top-level window ends the message loop when it is destroyed; child windows do not.
    if (!GetParent(m_hwnd)) PostQuitMessage(0);
    return DefWindowProcA(m_hwnd, WM_DESTROY, 0, 0);
}

LRESULT cWnd::OnHWndPaint(WPARAM)
{
    PAINTSTRUCT ps;
    BeginPaint(m_hwnd, &ps);
    // A system colour index plus one stands in for its brush, as Win32 allows for class and fill
    // brushes.
    FillRect(ps.hdc, &ps.rcPaint, (HBRUSH)(COLOR_WINDOW + 1));
    EndPaint(m_hwnd, &ps);
    return 0;
}

LRESULT cWnd::OnHWndMove(int x, int y)
{
    return DefWindowProcA(m_hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
}
LRESULT cWnd::OnHWndSize(int type, int width, int height)
{
    return DefWindowProcA(m_hwnd, WM_SIZE, type, MAKELPARAM(width, height));
}
LRESULT cWnd::OnHWndTimer(WPARAM id, LPARAM lparam)
{
    return DefWindowProcA(m_hwnd, WM_TIMER, id, lparam);
}
LRESULT cWnd::OnHWndLButtonDown(int keys, int x, int y)
{
    return DefWindowProcA(m_hwnd, WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
}
LRESULT cWnd::OnHWndLButtonUp(int keys, int x, int y)
{
    return DefWindowProcA(m_hwnd, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
}
LRESULT cWnd::OnHWndMouseMove(int keys, int x, int y)
{
    return DefWindowProcA(m_hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
}
LRESULT cWnd::OnHWndNcHitTest(int x, int y)
{
    return DefWindowProcA(m_hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
}
LRESULT cWnd::OnHWndCommand(int code, int id, LPARAM control)
{
    return DefWindowProcA(m_hwnd, WM_COMMAND, MAKEWPARAM(id, code), control);
}
LRESULT cWnd::OnHWndKeyDown(int key, WPARAM wparam)
{
    return DefWindowProcA(m_hwnd, WM_KEYDOWN, key, wparam);
}
LRESULT cWnd::OnHWndKeyUp(int key, WPARAM wparam)
{
    return DefWindowProcA(m_hwnd, WM_KEYUP, key, wparam);
}
LRESULT cWnd::OnHWndChar(int key, WPARAM wparam)
{
    return DefWindowProcA(m_hwnd, WM_CHAR, key, wparam);
}

int cWnd::Attach(HWND hwnd)
{
    return D9_Guard("cWnd::Attach", [&] {
        if (m_hwnd) return 0;
        D9_ASSERT_AS(FindHWND(hwnd) == -1, "FindHWND(hwnd)==-1", "cWnd::Attach");
        // The registry is filled first, so a full registry leaves the window untouched.
        if (AddHWND(hwnd) < 0) return 0;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)this);
        m_hwnd = hwnd;
        return 1;
    });
}

int cWnd::Detach()
{
    return D9_Guard("cWnd::Detach", [&] {
        if (!m_hwnd) return 0;
        D9_ASSERT_AS((cWnd*)GetWindowLongPtrA(m_hwnd, GWLP_USERDATA) == this, "GetCWND(m_hwnd)==this", "cWnd::Detach");
        D9_ASSERT_AS(FindHWND(m_hwnd) != -1, "FindHWND(m_hwnd)!=-1", "cWnd::Detach");
        // The user data is cleared before the registry entry, so GetWindow cannot return this
        // object once Detach has returned.
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
        DelHWND(m_hwnd);
        m_hwnd = nullptr;
        return 1;
    });
}

POINT cWnd::ScreenToClient(int x, int y)
{
    POINT p{x, y};
    ::ScreenToClient(m_hwnd, &p);
    return p;
}

namespace {

// The bitmap's pixels copied in one blit into a top-down 32-bit section:
// bytes blue, green, red, unused, whatever the bitmap's own format.
class cPixelCopy {
public:
    cPixelCopy(HDC dc, int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height makes the section top-down, so row 0 is the top row; at 32 bits per
        // pixel rows need no padding, and row y starts at y * width pixels.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(dc);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_dc || !m_bitmap) return;
        m_old = SelectObject(m_dc, m_bitmap);
        // Bits stays null unless the copy succeeded, which is what SetRgnFromDC tests.
        if (BitBlt(m_dc, 0, 0, width, height, dc, 0, 0, SRCCOPY)) m_bits = (const uint32_t*)bits;
    }
    ~cPixelCopy()
    {
        // The section is selected out before deletion, because a bitmap still selected into a DC
        // cannot be deleted.
        if (m_old) SelectObject(m_dc, m_old);
        if (m_dc) DeleteDC(m_dc);
        if (m_bitmap) DeleteObject(m_bitmap);
    }
    cPixelCopy(const cPixelCopy&) = delete;
    cPixelCopy& operator=(const cPixelCopy&) = delete;
    // Null when the copy failed.
    const uint32_t* Bits() const { return m_bits; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const uint32_t* m_bits = nullptr;
};

} // namespace

int cWnd::SetRgnFromDC(HDC dc, COLORREF key)
{
    if (!dc) return SetWindowRgn(m_hwnd, nullptr, TRUE);
    // The key as a section pixel: 0x00RRGGBB.
    uint32_t k = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    // The size is taken from the bitmap selected into dc, not from the window.
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    if (!bitmap) return 0;
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof(bm), &bm)) return 0;
    int width = bm.bmWidth, height = bm.bmHeight;
    cPixelCopy pixels(dc, width, height);
    if (!pixels.Bits()) return 0;

    // Starts as an empty region into which each row's runs are OR'd.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < height; y++) {
        const uint32_t* row = pixels.Bits() + (size_t)y * width;
        int x = 0;
        // Skips key pixels, then measures the run of other pixels: a row key, key, A, A, key adds
        // the rectangle (2, y)-(4, y+1).
        while (x < width) {
            while (x < width && (row[x] & 0xFFFFFF) == k) x++;
            if (x >= width) break;
            int start = x;
            while (x < width && (row[x] & 0xFFFFFF) != k) x++;
            HRGN run = CreateRectRgn(start, y, x, y + 1);
            int result = CombineRgn(region, region, run, RGN_OR);
            DeleteObject(run);
            if (result == ERROR) {
                DeleteObject(region);
                return 0;
            }
        }
    }
    // After a successful SetWindowRgn the system owns the region, so it is deleted only when the
    // call fails.
    if (!SetWindowRgn(m_hwnd, region, TRUE)) {
        DeleteObject(region);
        return 0;
    }
    return 1;
}

LRESULT CALLBACK cWnd::GlobalWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return D9_Guard("cWnd::GlobalWndProc", [&]() -> LRESULT {
        if (message == WM_NCCREATE) {
            cWnd* wnd = (cWnd*)((CREATESTRUCTA*)lparam)->lpCreateParams;
            if (wnd) {
                // A window the full registry cannot hold could never be found
                // again: its creation fails instead.
                if (AddHWND(hwnd) < 0) return FALSE;
                SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)wnd);
                wnd->m_hwnd = hwnd;
                return DefWindowProcA(hwnd, message, wparam, lparam);
            }
        } else if (message == WM_NCDESTROY) {
            cWnd* wnd = GetWindow(hwnd);
            if (wnd) {
                // WM_NCDESTROY is the window's last message, so the object is unbound and deleted
                // here.
                wnd->Detach();
                D9_DeleteObj(wnd, __FILE__, __LINE__, "cWnd::GlobalWndProc");
            }
            return DefWindowProcA(hwnd, message, wparam, lparam);
        }
        cWnd* wnd = GetWindow(hwnd);
        // A handle that is not bound, such as a window created without an object, gets the default
        // procedure.
        return wnd ? wnd->WndProc(message, wparam, lparam) : DefWindowProcA(hwnd, message, wparam, lparam);
    });
}

int cWnd::FindHWND(HWND hwnd)
{
    for (int i = 0; i < m_hwndcount; i++)
        if (m_hwndlist[i] == hwnd) return i;
    return -1;
}

int cWnd::AddHWND(HWND hwnd)
{
    return D9_Guard("cWnd::AddHWND", [&] {
        D9_ASSERT_AS(m_hwndcount <= WND_MAXHWND, "m_hwndcount<=WND_MAXHWND", "cWnd::AddHWND");
        if (m_hwndcount >= WND_MAXHWND) return -1;
        m_hwndlist[m_hwndcount] = hwnd;
        return m_hwndcount++;
    });
}

void cWnd::DelHWND(HWND hwnd)
{
    D9_Guard("cWnd::DelHWND", [&] {
        int i = FindHWND(hwnd);
        if (i < 0) return;
        // Later handles shift down one place, so an index from GetHWND is valid only until the
        // next removal.
        for (; i + 1 < m_hwndcount; i++) m_hwndlist[i] = m_hwndlist[i + 1];
        m_hwndcount--;
    });
}

cWnd* cWnd::GetWindow(HWND hwnd)
{
    return D9_Guard("cWnd::GetWindow",
                    [&] { return FindHWND(hwnd) < 0 ? nullptr : (cWnd*)GetWindowLongPtrA(hwnd, GWLP_USERDATA); });
}

ATOM WndRegisterClass(const char* classname, UINT style, HINSTANCE instance, HICON icon, HCURSOR cursor,
                      HBRUSH background)
{
    return D9_Guard("WndRegisterClass", [&]() -> ATOM {
        D9_ASSERT_AS(classname != nullptr, "classname!=NULL", "WndRegisterClass");
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = style;
        // Every window of a class registered here goes through GlobalWndProc, whose binding keeps
        // the object pointer in GWLP_USERDATA, so the class needs no extra window bytes.
        wc.lpfnWndProc = cWnd::GlobalWndProc;
        wc.hInstance = instance;
        wc.hIcon = icon;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = classname;
        return RegisterClassExA(&wc);
    });
}
