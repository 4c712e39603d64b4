/*
 * Draws the pictures of a small skinned setup page, writes them as PNG files, loads them as UI
 * resources and fills a dialog with items that use them. WritePictures runs first, into a folder
 * the resource manager reads by bare file name. LoadResources then stores the resource indices in
 * Page. Build reads those indices and writes the indices of the play, options and toggle items
 * back into Page.
 */
#include "tests/support/SkinnedDialog.h"

#include <algorithm>

#include "Engine/Common/D9Memory.h"
#include "tests/support/PngFiles.h"

namespace skin {

COLORREF Background(int x, int y)
{
    // A rectangle with corners cut at 45 degrees, 24 pixels deep.
    int cx = std::min(x, kWidth - 1 - x), cy = std::min(y, kHeight - 1 - y);
    // cx and cy are the distances to the nearest side and to the top or bottom edge, so the key
    // colour fills a triangle at each corner: (10, 10) gives 20 and is cut, (12, 12) gives 24 and
    // is kept.
    if (cx + cy < 24) return kKey;
    return RGB(20 + y / 3, 40 + y / 4, 90 + (x % 32));
}

namespace {

// Two frames of a framed button: a border of 4 pixels, a lighter face; the
// pressed frame is darker.
COLORREF Button(int x, int y)
{
    // The 68 x 34 picture holds two 34-pixel frames side by side, x 0..33 normal and 34..67
    // pressed; fx is the column inside a frame.
    bool pressed = x >= 34;
    int fx = x % 34;
    bool border = fx < 4 || fx >= 30 || y < 4 || y >= 30;
    if (border) return pressed ? RGB(20, 20, 60) : RGB(200, 200, 230);
    return pressed ? RGB(60, 60, 140) : RGB(90 + y * 2, 90 + y * 2, 200);
}

COLORREF Check(int x, int y)
{
    bool on = x >= 20;
    int fx = x % 20;
    if (fx < 2 || fx >= 18 || y < 2 || y >= 18) return RGB(230, 230, 230);
    // Two 20-pixel frames with a 2-pixel light border; only the on frame has the green 8 x 8
    // square at 6..13.
    return on && fx >= 6 && fx < 14 && y >= 6 && y < 14 ? RGB(40, 200, 40) : RGB(30, 30, 30);
}

COLORREF Logo(int x, int y)
{
    // An 8-pixel checkerboard whose other squares are the key colour, which the logo item's
    // colour-key blend leaves out.
    return (x / 8 + y / 8) % 2 ? RGB(250, 200, 40) : kKey;
}

cWUIItem* Add(cWndDlg* dlg, int type, const RECT& r)
{
    cWUIItem* item = new (__FILE__, __LINE__, "skin::Add") cWUIItem;
    // When the dialog refuses the item, it is freed with the tracked delete and null is returned.
    if (dlg->ItemAdd(item) < 0) {
        D9_DeleteObj(item, __FILE__, __LINE__, "skin::Add");
        return nullptr;
    }
    item->SetInt(IITYPE, type);
    item->SetRect(IIRECT, r.left, r.top, r.right, r.bottom);
    return item;
}

void Text(cWUIItem* item, int font, const char* text, COLORREF color, int align)
{
    item->SetInt(IITXTRES, font);
    item->SetText(IITEXT, text);
    item->SetInt(IICOLOR, color);
    item->SetInt(IITXTALIGN, align);
}

cWUIItem* PushButton(cWndDlg* dlg, const Page& page, const RECT& r, const char* text, const char* cmd)
{
    cWUIItem* b = Add(dlg, IITYPE_BUTTON, r);
    b->SetInt(IIINTERACTIVE, 1);
    b->SetInt(IIIMGRES, page.button);
    b->SetRect(IIIMGMAP, 0, 0, 34, 34);
    b->SetInt(IIIMG9, 1);
    // The 4-pixel image border matches the frame border Button draws; the map picks the first,
    // unpressed frame.
    b->SetRect(IIIMGBORDER, 4, 4, 4, 4);
    b->SetInt(IIIMGWRAP, IIWRAP_STRETCH);
    b->SetInt(IIIMGWRAPTOP, IIWRAP_STRETCH);
    b->SetInt(IIIMGWRAPBOTTOM, IIWRAP_STRETCH);
    Text(b, page.font, text, RGB(255, 255, 255), IIALIGN_CENTERX + IIALIGN_CENTERY);
    b->SetInt(IICOLOR + 1, RGB(255, 220, 0));
    b->SetText(IIBUTCMDTEXT, cmd);
    return b;
}

} // namespace

bool WritePictures(const std::string& folder)
{
    return WritePng(folder + "/background.png", kWidth, kHeight, Background) &&
           WritePng(folder + "/button.png", 68, 34, Button) && WritePng(folder + "/check.png", 40, 20, Check) &&
           WritePng(folder + "/logo.png", 32, 32, Logo);
}

bool LoadResources(Page& page)
{
    cWUIResource* res = cWUIResource::GetManager();
    page.background = res->LoadBitmapA("background.png");
    page.button = res->LoadBitmapA("button.png");
    page.check = res->LoadBitmapA("check.png");
    page.logo = res->LoadBitmapA("logo.png");
    page.font = res->CreateFontA("Arial", 0, 16, BOLD);
    // Every load runs even after one fails; the result is true only when all five indices are
    // valid.
    return page.background >= 0 && page.button >= 0 && page.check >= 0 && page.logo >= 0 && page.font >= 0;
}

void Build(cWndDlg* dlg, Page& page, const char* playCmd, const char* optionsCmd, const char* checkCmd, int extra)
{
    cWUIItem* bk = Add(dlg, IITYPE_IMG, {0, 0, kWidth, kHeight});
    bk->SetInt(IIIMGRES, page.background);
    bk->SetRect(IIIMGMAP, 0, 0, kWidth, kHeight);

    cWUIItem* logo = Add(dlg, IITYPE_IMG, {104, 36, 136, 68});
    logo->SetInt(IIIMGRES, page.logo);
    logo->SetRect(IIIMGMAP, 0, 0, 32, 32);
    logo->SetInt(IIIMGBLEND, IIBLEND_COLORKEY);
    logo->SetInt(IICOLORKEY, kKey);

    Text(Add(dlg, IITYPE_TEXT, {20, 76, 220, 110}), page.font, "Vorbo Setup", RGB(255, 255, 255),
         IIALIGN_CENTERX + IIALIGN_CENTERY);

    cWUIItem* play = PushButton(dlg, page, kPlay, "Play", playCmd);
    play->SetText(IITOOLTIP, "Start the game");
    page.play = play->m_index;
    cWUIItem* options = PushButton(dlg, page, kOptions, "Options", optionsCmd);
    options->SetText(IITOOLTIP, "Video, audio\nand input");
    page.options = options->m_index;

    cWUIItem* toggle = Add(dlg, IITYPE_BUTTON, kToggle);
    toggle->SetInt(IIINTERACTIVE, 1);
    toggle->SetInt(IIBUTCHECK, 1);
    toggle->SetInt(IIIMGRES, page.check);
    toggle->SetRect(IIIMGMAP, 0, 0, 20, 20);
    toggle->SetText(IIBUTCMDTEXT, checkCmd);
    page.toggle = toggle->m_index;
    Text(Add(dlg, IITYPE_TEXT, {96, 220, 200, 240}), page.font, "Music", RGB(230, 230, 230),
         IIALIGN_LEFT + IIALIGN_CENTERY);

    // More rows of small labels and framed buttons down the free space.
    for (int i = 0; i < extra; i++) {
        int row = i / 2, col = i % 2;
        // Labels fill the left column and buttons the right, and rows repeat every three, so i = 5
        // gives {125, 274, 210, 286} and i = 6 lands where i = 0 does.
        RECT r{30 + col * 95, 250 + (row % 3) * 12, 115 + col * 95, 262 + (row % 3) * 12};
        if (i % 2)
            PushButton(dlg, page, r, "", nullptr);
        else
            Text(Add(dlg, IITYPE_TEXT, r), page.font, "label", RGB(200, 200, 200), IIALIGN_LEFT);
    }
}

} // namespace skin
