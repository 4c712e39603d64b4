// The demo game: a window, titled with the game's title, that shows the
// options the game read from vorbo.ini in the current folder; Escape or the
// close button ends it.
//
//     vorbo [--print]
//
// With --print the same text goes to standard output and no window opens.
#include "demo/options.h"

#include "Platform/w32.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kTitle[] = VORBO_TITLE;
const char kClass[] = "VorboDemo";
const int kWidth = 560, kHeight = 300;

// What the window shows: the title, the options, how to leave.
std::vector<std::string> g_lines;
HFONT g_titleFont, g_textFont;

std::string IniPath()
{
    char folder[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof(folder), folder);
    return std::string(folder, length < sizeof(folder) ? length : 0) + "\\vorbo.ini";
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH back = CreateSolidBrush(RGB(24, 30, 48));
    FillRect(dc, &client, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, g_titleFont);
    SetTextColor(dc, RGB(255, 214, 120));
    TextOutA(dc, 24, 18, kTitle, (int)strlen(kTitle));
    SelectObject(dc, g_textFont);
    SetTextColor(dc, RGB(226, 232, 240));
    int y = 70;
    for (const std::string& line : g_lines) {
        TextOutA(dc, 24, y, line.c_str(), (int)line.size());
        y += 24;
    }
    const char hint[] = "Press Escape to close the game.";
    SetTextColor(dc, RGB(140, 150, 170));
    TextOutA(dc, 24, client.bottom - 36, hint, (int)strlen(hint));
    SelectObject(dc, old);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int RunWindow()
{
    // No instance: the class and window belong to the program's own module.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    if (!RegisterClassA(&wc)) return 1;
    g_titleFont = CreateFontA(30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Arial");
    g_textFont = CreateFontA(17, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Arial");
    HWND hwnd = CreateWindowExA(0, kClass, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DeleteObject(g_titleFont);
    DeleteObject(g_textFont);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool print = argc == 2 && strcmp(argv[1], "--print") == 0;
    if (argc > 1 && !print) {
        fputs("usage: vorbo [--print]\n", stderr);
        return 2;
    }
    g_lines = DescribeOptions(ReadOptions(IniPath()));
    if (!print) return RunWindow();
    printf("%s\n", kTitle);
    for (const std::string& line : g_lines) printf("%s\n", line.c_str());
    return 0;
}
