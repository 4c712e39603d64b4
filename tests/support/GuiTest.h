// Helpers for tests of the window system and GDI on the headless back end.
#pragma once

#include "Platform/platform_test.h"
#include "Platform/w32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Runs each test on a fresh headless back end and destroys what the test
// left open.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plat_UseHeadless()) << "a window outlived its test"; }
    void TearDown() override
    {
        for (HWND w : m_windows)
            if (IsWindow(w)) DestroyWindow(w);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    }
    // Registers a window class the first time a test asks for it.
    static bool RegisterOnce(const char* name, WNDPROC proc, HCURSOR cursor = nullptr)
    {
        static std::set<std::string> registered;
        if (!registered.insert(name).second) return true;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        wc.hCursor = cursor;
        return RegisterClassExA(&wc) != 0;
    }
    HWND Track(HWND w)
    {
        m_windows.push_back(w);
        return w;
    }
    // Handles everything waiting in the queue.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    std::vector<HWND> m_windows;
};

// A memory DC with a 32-bit bitmap of the given size, filled with a colour.
class MemoryPicture {
public:
    MemoryPicture(int w, int h, COLORREF fill)
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT r{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(m_dc, &r, b);
        DeleteObject(b);
    }
    ~MemoryPicture()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    // One character per pixel of a row: '#' where the pixel has the colour,
    // '.' elsewhere.
    std::string Row(int y, int x0, int x1, COLORREF color) const
    {
        std::string s;
        for (int x = x0; x < x1; x++) s += GetPixel(m_dc, x, y) == color ? '#' : '.';
        return s;
    }
    // The box around the pixels of the top-left w x h area that differ from
    // back; right and bottom exclusive, empty (left > right) when none do.
    RECT Ink(int w, int h, COLORREF back) const
    {
        return BoxWhere(w, h, [&](COLORREF c) { return c != back; });
    }
    // The same box around the pixels that have exactly the colour.
    RECT Pixels(int w, int h, COLORREF color) const
    {
        return BoxWhere(w, h, [&](COLORREF c) { return c == color; });
    }

private:
    template <class Pred>
    RECT BoxWhere(int w, int h, Pred pred) const
    {
        RECT box{w, h, 0, 0};
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (pred(GetPixel(m_dc, x, y))) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};
