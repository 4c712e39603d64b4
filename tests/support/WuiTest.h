// What the window UI tests share: a fixture on a fresh headless back end with
// the memory tracker, the file manager in a fresh current folder, the UI
// resource manager with stand-in cursors, the window class and the script
// machine, checking at the end that nothing leaked; PNG files written and
// read with libpng; comparison of pictures with reference PNGs kept in
// tests/Wui/ref.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Platform/platform_test.h"
#include "Platform/w32.h"
#include "Setup/Wui/WUIItem.h"
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/WndDlg.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "tests/support/PngFiles.h"

// The pixels of a DC's rectangle.
Picture Grab(HDC dc, const RECT& r);
// The pixels of a window's client area, WUI_OUTSIDE where its region leaves
// them out.
Picture GrabWindow(HWND hwnd, int width, int height);
#define WUI_OUTSIDE RGB(255, 0, 255)

// The tools of the dialog's tooltip window, as "left top right bottom text".
std::vector<std::string> Tools(cWndDlg* dlg);

// Compares the picture with the reference PNG tests/Wui/ref/<name>.png.
// Every pixel must be equal, except inside the glyph rectangles: there at
// most 4% of the pixels may differ, each channel by at most 96, so that
// another FreeType build's anti-aliasing of glyph edges passes while a moved
// or missing text does not. With WUI_WRITE_REFERENCES set in the environment
// the reference is written instead (and the test is marked as skipped).
void ExpectLikeReference(const Picture& picture, const std::string& name, const std::vector<RECT>& glyphs = {});

class WuiTest : public ::testing::Test {
public:
    // Script functions bound for the tests: Record(text) appends the text to
    // s_commands, Act() runs s_action.
    static std::vector<std::string> s_commands;
    static std::function<void()> s_action;
    static int s_quits;

protected:
    void SetUp() override;
    void TearDown() override;

    // A dialog of the given client size at (x, y), registered for clean-up.
    cWndDlg* OpenDialog(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE);
    // A new item added to the dialog.
    cWUIItem* AddItem(cWndDlg* dlg, int type, RECT rect);
    // Handles everything waiting in the queue; counts WM_QUIT in s_quits.
    static void Pump();
    // Mouse input at a client position of the dialog, as the user gives it.
    // A move is two motion events, the last one at the point: a hand on a
    // mouse makes several.
    static void MouseMove(cWndDlg* dlg, int x, int y);
    static void MouseButton(cWndDlg* dlg, int x, int y, bool down);
    static void Click(cWndDlg* dlg, int x, int y);
    // The cursor index (0..3) set last, or -1 for another cursor.
    static int CursorIndex();

    LogCapture m_log;
    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
    int m_baseline = 0;
    std::vector<HWND> m_windows;
};
