// The setup program's pictures, each drawn by one function. Keyed pictures
// are drawn over the paper colour the background has where they land, so
// their soft edges blend into it; the key colour marks what is not drawn.
#pragma once

#include "Setup/pictures/canvas.h"

#include <cstdint>
#include <vector>

const uint32_t kKey = 0xFF00FF;
// The background's paper wherever the page draws.
const uint32_t kPaper = 0xEFDFB8;
// Dark ink of the lettering and outlines.
const uint32_t kInk = 0x3B2412;

struct Picture {
    int width, height;
    std::vector<uint8_t> rgb; // rows of red, green, blue
};

// 240x315: the scroll, exactly the key outside its outline.
Picture DrawBackground();
// 35x58: the engine's logo, keyed.
Picture DrawLogo();
// 34x34, keyed: a page's icon by its name; false for a name without a drawing.
bool DrawPageIcon(const char* name, Picture& picture);
// 36x15: the small browse button.
Picture DrawBrowse();
// The program icon at 32 or 16 pixels; covered tells which pixels it paints.
Canvas DrawAppIcon(int size);

// A 32x32 1-bit cursor picture: 'X' black, 'o' white, anything else
// transparent; rows may be shorter than 32 and end early (transparent).
struct CursorArt {
    const char* rows[32];
    int hotX, hotY;
};
extern const CursorArt kGrabCursor;
extern const CursorArt kPointCursor;

// Bytes of a .ico file with the icon at 32 and 16 pixels, each in 256 colours;
// of a .cur file with the 32x32 monochrome cursor.
std::vector<uint8_t> IconFile(const Canvas& large, const Canvas& small);
std::vector<uint8_t> CursorFile(const CursorArt& art);
