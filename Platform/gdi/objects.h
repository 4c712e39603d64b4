// The GDI objects behind the handles (handles/handle_table.h), shared by the GDI
// and USER sources of the platform layer.
#pragma once

#include "Platform/private.h"

#include "gdi/region.h"
#include "handles/handle_table.h"
#include "w32/gdi32.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct Object : Handled {
    explicit Object(Kind k) : Handled(k) {}
    HGDIOBJ Handle() const { return (HGDIOBJ)handle; }
    bool stock = false;
    int selected = 0;           // DCs holding it
    bool deletePending = false; // deleted while selected: goes when released
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    Surface surface;
    bool mono = false;
    bool dib = false;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    COLORREF color = 0;
    bool hollow = false;
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct FontFace;
struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTA logfont{};
    std::shared_ptr<FontFace> face; // resolved on first use
};

struct Region : Object {
    Region() : Object(Kind::Region) {}
    RegionData data;
};

struct DC : Object {
    DC() : Object(Kind::DC) {}
    bool memory = false;
    HWND window = nullptr; // window DCs draw into the window's surface
    bool screen = false;   // the screen DC has no pixels of its own
    HBITMAP bitmap = nullptr;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT position{0, 0};
    bool hasClip = false;
    RegionData clip; // SelectClipRgn, in DC coordinates
    bool hasPaintClip = false;
    RegionData paintClip; // the update region while painting
};

HGDIOBJ AddObject(Object* object);
// Null for anything but a GDI object.
Object* FindObject(HGDIOBJ handle);
template <class T>
T* Find(HGDIOBJ handle, Kind kind)
{
    Object* o = FindObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline DC* FindDC(HDC dc)
{
    return Find<DC>((HGDIOBJ)dc, Kind::DC);
}
// Frees an object and its slot.
void FreeObject(Object* object);

// The pixels a DC draws into (null for the screen DC or a dead window) and
// whether they are monochrome.
Surface* Target(DC& dc, bool* mono = nullptr);
// The rectangles a DC may draw into: the target's bounds cut by the clip
// and paint regions. Empty when nothing can be drawn.
void ClipRects(DC& dc, std::vector<RECT>& out);
// As ClipRects, restricted to one rectangle.
void ClipRects(DC& dc, const RECT& area, std::vector<RECT>& out);

// A DC on a window's client area (null: the screen), for GetDC and painting
// (user/paint.cpp).
HDC NewWindowDC(HWND window);

// The system colour brushes' colours (COLOR_*).
COLORREF SystemColor(int index);

} // namespace plat
