// cWnd binds one window of the class HWNDCLASS_CWND to one object and splits
// its messages into one virtual handler each. The window owns the object:
// WM_NCDESTROY detaches and deletes it. A process-wide registry of bound
// handles tells which windows belong to the UI layer.
#pragma once

#include "Platform/w32.h"

#define WND_MAXHWND 1024
#define HWNDCLASS_CWND "HWNDCLASS_CWND"

class cWnd {
public:
    cWnd() = default;
    // Releases nothing: a cWnd is deleted after it has been detached.
    virtual ~cWnd();
    cWnd(const cWnd&) = delete;
    cWnd& operator=(const cWnd&) = delete;

    // Creates the window of class HWNDCLASS_CWND with this object as its
    // creation parameter; the binding happens during creation. 1, or 0 (with
    // a channel 2 message) when the window cannot be created, also when the
    // registry is full (WND_MAXHWND bound windows).
    virtual int CreateHWND(DWORD exstyle, const char* title, DWORD style, int x, int y, int width, int height,
                           cWnd* parent, HMENU menu, HINSTANCE instance);
    // One Win32 call each on the bound window. Send, Destroy and
    // GetClientRect complete the set; nothing in this program calls them.
    virtual int Send(UINT message, WPARAM wparam, LPARAM lparam);
    virtual int Post(UINT message, WPARAM wparam, LPARAM lparam);
    virtual int Enable(int enable);
    virtual int Show(int command);
    virtual int Destroy();
    virtual int Move(int x, int y, int width, int height, int repaint);
    virtual int Invalidate(const RECT* rect, int erase);
    virtual int GetWindowRect(RECT* rect);
    virtual int GetClientRect(RECT* rect);

    // Handlers return the window procedure's result. LRESULT rather than int:
    // some messages answer with a handle (WM_CTLCOLOREDIT), which a 64-bit
    // int would cut. The default handlers rebuild their message from the
    // arguments and return DefWindowProcA.
    virtual LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam);
    virtual LRESULT OnHWndCreate(LPARAM lparam);
    // Posts the quit message when the window has no parent.
    virtual LRESULT OnHWndDestroy();
    // Fills the invalid area with the system window colour.
    virtual LRESULT OnHWndPaint(WPARAM wparam);
    virtual LRESULT OnHWndMove(int x, int y);
    virtual LRESULT OnHWndSize(int type, int width, int height);
    virtual LRESULT OnHWndTimer(WPARAM id, LPARAM lparam);
    virtual LRESULT OnHWndLButtonDown(int keys, int x, int y);
    virtual LRESULT OnHWndLButtonUp(int keys, int x, int y);
    virtual LRESULT OnHWndMouseMove(int keys, int x, int y);
    virtual LRESULT OnHWndNcHitTest(int x, int y);
    virtual LRESULT OnHWndCommand(int code, int id, LPARAM control);
    virtual LRESULT OnHWndKeyDown(int key, WPARAM wparam);
    virtual LRESULT OnHWndKeyUp(int key, WPARAM wparam);
    virtual LRESULT OnHWndChar(int key, WPARAM wparam);

    // Binds an existing window: 0 when this object already has one or the
    // registry is full. Nothing in this program calls it: its windows are
    // bound as they are created.
    virtual int Attach(HWND hwnd);
    // Unbinds the window (the window lives on): 0 when there is none.
    virtual int Detach();

    // A screen position in client coordinates of the window.
    POINT ScreenToClient(int x, int y);
    // Sets the window's region to the non-key pixels of the bitmap selected
    // into dc (pixel (0, 0) at the window's top-left), one rectangle per run
    // of them in a row; the key's bits above the low 24 are ignored. A null dc
    // makes the window rectangular again and returns SetWindowRgn's result.
    // 0 when dc holds no bitmap or the region cannot be built.
    int SetRgnFromDC(HDC dc, COLORREF key);

    static LRESULT CALLBACK GlobalWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    // Registry of bound handles, in the order they were added.
    static int FindHWND(HWND hwnd);
    // The new index, or -1 when the registry is full.
    static int AddHWND(HWND hwnd);
    // Removes the handle if present, keeping the order of the others.
    static void DelHWND(HWND hwnd);
    // The object bound to the window, null for a handle not in the registry.
    static cWnd* GetWindow(HWND hwnd);

    // The number of bound handles, and the one at an index (null outside
    // 0..count-1).
    static int GetHWNDCount() { return m_hwndcount; }
    static HWND GetHWND(int index) { return index >= 0 && index < m_hwndcount ? m_hwndlist[index] : nullptr; }

    HWND m_hwnd = nullptr;

private:
    static HWND m_hwndlist[WND_MAXHWND];
    static int m_hwndcount;
};

// Registers a class whose procedure is cWnd::GlobalWndProc: the atom, or 0.
ATOM WndRegisterClass(const char* classname, UINT style, HINSTANCE instance, HICON icon, HCURSOR cursor,
                      HBRUSH background);
