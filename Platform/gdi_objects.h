// The GDI objects behind the handles, shared by the GDI and USER sources of
// the platform layer. Handles are slot numbers with a generation, so a stale
// handle is refused instead of reaching freed memory.
#pragma once

#include "Platform/gdi_region.h"
#include "Platform/w32_gdi.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Pixels are 32-bit 0x00RRGGBB (bytes blue, green, red, unused), the layout
// of a 32-bit DIB and of a 24-bit X11 visual.
inline uint32_t PixelFromColor(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ColorFromPixel(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// Pixel storage: rows may run bottom-up (a negative stride), as in a DIB.
struct Surface {
    int width = 0;
    int height = 0;
    uint32_t* row0 = nullptr;
    ptrdiff_t stride = 0; // in pixels
    std::vector<uint32_t> storage;

    // Allocates width x height top-down pixels of the given value.
    void Allocate(int w, int h, uint32_t fill = 0);
    uint32_t* Row(int y) const { return row0 + y * stride; }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
};

enum class Kind : uint8_t {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    DC = OBJ_DC,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION
};

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    int selected = 0;            // DCs holding it
    bool deletePending = false;  // deleted while selected: goes when released
    HGDIOBJ handle = nullptr;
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

struct Window;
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
    RegionData clip;          // SelectClipRgn, in DC coordinates
    bool hasPaintClip = false;
    RegionData paintClip;     // the update region while painting
};

// Handle table.
HGDIOBJ AddObject(Object* object);
Object* FindObject(HGDIOBJ handle);
template <class T> T* Find(HGDIOBJ handle, Kind kind)
{
    Object* o = FindObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline DC* FindDC(HDC dc) { return Find<DC>((HGDIOBJ)dc, Kind::DC); }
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

// A colour as it lands in a monochrome bitmap: white when nearer white.
uint32_t MonoPixel(uint32_t pixel);

// Used by window DCs and painting (Platform/user_*.cpp).
HDC NewWindowDC(HWND window);
Surface* WindowSurface(HWND window);

// The system colour brushes' colours (COLOR_*).
COLORREF SystemColor(int index);

} // namespace plat
