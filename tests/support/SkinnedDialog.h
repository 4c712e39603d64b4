// The skinned dialog the dialog tests, the benchmark and the X11 test click
// through: a 240x315 background shaped by its magenta key, a title, a
// picture, nine-piece push buttons with tooltips and a check button, drawn
// from pictures written as PNG files into the current folder.
#pragma once

#include <string>

#include "Platform/w32.h"
#include "Setup/Wui/WUIItem.h"
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WndDlg.h"

namespace skin {

constexpr int kWidth = 240, kHeight = 315;
constexpr COLORREF kKey = RGB(255, 0, 255);

// Writes the pictures into the folder: background.png, button.png (two
// 68x34 frames side by side), check.png (two 20x20 frames), logo.png.
bool WritePictures(const std::string& folder);

// Colours of the background picture: inside the shape (a rectangle with cut
// corners) a vertical ramp, outside it the key.
COLORREF Background(int x, int y);

struct Page {
    int background = -1, button = -1, check = -1, logo = -1, font = -1;
    // Item indices.
    int play = -1, options = -1, toggle = -1;
};

// Loads the pictures and a font into the resource manager.
bool LoadResources(Page& page);
// Adds the page's items: background, logo, title, the push buttons "Play"
// (command playCmd) and "Options" (command optionsCmd) with tooltips, and the
// check button "Music" (command checkCmd); extra adds that many more text
// and button items (for a page of 30 items).
void Build(cWndDlg* dlg, Page& page, const char* playCmd, const char* optionsCmd, const char* checkCmd, int extra = 0);

// Where the buttons are, in client coordinates.
constexpr RECT kPlay{70, 120, 170, 154};
constexpr RECT kOptions{70, 170, 170, 204};
constexpr RECT kToggle{70, 220, 90, 240};
// A point on the background that no interactive item covers.
constexpr POINT kEmpty{120, 280};

} // namespace skin
