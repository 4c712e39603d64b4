// GDI work of the setup dialog on the headless back end: the window outline
// built from a colour-keyed picture, and one full repaint of a page.
#include "Platform/platform_test.h"
#include "Platform/w32.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const COLORREF kKey = RGB(255, 0, 255);

// A memory DC holding a w x h picture: an ellipse of colours on the key.
struct Picture {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    Picture(int w, int h, bool keyed)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
                bool inside = dx * dx + dy * dy <= 1.0;
                SetPixel(dc, x, y, keyed && !inside ? kKey : RGB(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
            }
    }
    ~Picture()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

// The outline algorithm of the dialog: one rectangle per run of non-key
// pixels, combined with RGN_OR.
HRGN RegionFromPicture(HDC dc, COLORREF key)
{
    BITMAP bm;
    GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof(bm), &bm);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < bm.bmHeight; y++) {
        int x = 0;
        while (x < bm.bmWidth) {
            while (x < bm.bmWidth && (GetPixel(dc, x, y) & 0xFFFFFF) == key) x++;
            if (x >= bm.bmWidth) break;
            int start = x;
            while (x < bm.bmWidth && (GetPixel(dc, x, y) & 0xFFFFFF) != key) x++;
            HRGN run = CreateRectRgn(start, y, x, y + 1);
            CombineRgn(region, region, run, RGN_OR);
            DeleteObject(run);
        }
    }
    return region;
}

void BM_RegionFromKeyedPicture(benchmark::State& state)
{
    plat_UseHeadless();
    Picture picture(240, 315, true);
    for (auto _ : state) {
        HRGN region = RegionFromPicture(picture.dc, kKey);
        benchmark::DoNotOptimize(region);
        DeleteObject(region);
    }
}
BENCHMARK(BM_RegionFromKeyedPicture)->Unit(benchmark::kMillisecond);

LRESULT CALLBACK Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TRIVERTEX Vertex(int x, int y, COLORREF c)
{
    return TRIVERTEX{x, y, (COLOR16)(GetRValue(c) << 8), (COLOR16)(GetGValue(c) << 8), (COLOR16)(GetBValue(c) << 8), 0};
}

// A page like the setup's: background picture, a gradient band, 10 keyed
// buttons (two frames side by side), 10 texts and 8 colour fills, drawn into
// the back buffer and copied to the window.
void BM_RepaintPageOf30Items(benchmark::State& state)
{
    plat_UseHeadless();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "BenchPage";
    RegisterClassExA(&wc);
    HWND window =
        CreateWindowExA(0, "BenchPage", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 315, nullptr, nullptr, nullptr, nullptr);
    Picture background(240, 315, false);
    Picture buttons(136, 34, true);
    Picture back(240, 315, false);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, "Arial");
    char labels[10][32];
    for (int i = 0; i < 10; i++) snprintf(labels[i], sizeof(labels[i]), "Option number %d", i + 1);

    for (auto _ : state) {
        HDC dc = back.dc;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, 240, 315, background.dc, 0, 0, 240, 315, SRCCOPY);
        TRIVERTEX v[4] = {Vertex(10, 10, RGB(0, 0, 80)), Vertex(230, 10, RGB(0, 0, 200)),
                          Vertex(230, 40, RGB(0, 0, 200)), Vertex(10, 40, RGB(0, 0, 80))};
        GRADIENT_TRIANGLE t[2] = {{0, 1, 2}, {0, 2, 3}};
        GradientFill(dc, v, 4, t, 2, GRADIENT_FILL_TRIANGLE);
        for (int i = 0; i < 8; i++) {
            HBRUSH b = CreateSolidBrush(RGB(i * 30, 100, 50));
            RECT r{10 + i * 27, 45, 30 + i * 27, 55};
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < 10; i++) {
            int y = 60 + i * 25;
            TransparentBlt(dc, 10, y, 68, 22, buttons.dc, (i & 1) * 68, 0, 68, 34, kKey);
            SetTextColor(dc, RGB(255, 255, 255));
            RECT r{85, y, 230, y + 22};
            DrawTextA(dc, labels[i], -1, &r, DT_SINGLELINE | DT_VCENTER | DT_WORDBREAK);
        }
        SelectObject(dc, oldFont);
        HDC wdc = GetDC(window);
        BitBlt(wdc, 0, 0, 240, 315, dc, 0, 0, SRCCOPY);
        ReleaseDC(window, wdc);
    }
    DeleteObject(font);
    DestroyWindow(window);
}
BENCHMARK(BM_RepaintPageOf30Items)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
