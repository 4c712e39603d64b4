// GDI object handles, stock objects, DCs, bitmaps, brushes and pens, and
// the DC attributes.
#include "gdi/objects.h"

#include "backend/backend.h"
#include "w32/user32.h"

#include <cstring>

namespace plat {

namespace {

// Indexed by stock-object constant, and slots MakeStock does not fill stay null.
HGDIOBJ g_stock[DEFAULT_GUI_FONT + 1];
HBITMAP g_defaultBitmap;

// Runs once, with g_defaultBitmap as the flag, and is called lazily by NewWindowDC and
// GetStockObject. Every object it makes is marked stock, so DeleteObject leaves it alone.
void MakeStock()
{
    if (g_defaultBitmap) return;
    auto brush = [](COLORREF color, bool hollow) {
        Brush* b = new Brush;
        b->color = color;
        b->hollow = hollow;
        b->stock = true;
        return AddObject(b);
    };
    auto pen = [](COLORREF color, int style) {
        Pen* p = new Pen;
        p->color = color;
        p->style = style;
        p->stock = true;
        return AddObject(p);
    };
    auto font = [](int height, int weight, const char* face) {
        Font* f = new Font;
        f->logfont.lfHeight = height;
        f->logfont.lfWeight = weight;
        strncpy(f->logfont.lfFaceName, face, LF_FACESIZE - 1);
        f->stock = true;
        return AddObject(f);
    };
    g_stock[WHITE_BRUSH] = brush(RGB(255, 255, 255), false);
    g_stock[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), false);
    g_stock[GRAY_BRUSH] = brush(RGB(128, 128, 128), false);
    g_stock[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), false);
    g_stock[BLACK_BRUSH] = brush(RGB(0, 0, 0), false);
    g_stock[NULL_BRUSH] = brush(0, true);
    g_stock[WHITE_PEN] = pen(RGB(255, 255, 255), PS_SOLID);
    g_stock[BLACK_PEN] = pen(RGB(0, 0, 0), PS_SOLID);
    g_stock[NULL_PEN] = pen(0, PS_NULL);
    g_stock[SYSTEM_FONT] = font(16, FW_BOLD, "System");
    g_stock[DEFAULT_GUI_FONT] = font(-11, FW_NORMAL, "MS Shell Dlg");
    Bitmap* bitmap = new Bitmap;
    // A 1x1 monochrome bitmap that each new memory DC selects until another bitmap replaces it.
    bitmap->surface.Allocate(1, 1, 0);
    bitmap->mono = true;
    bitmap->stock = true;
    g_defaultBitmap = AddObject(bitmap);
}

// Counts one DC letting go of an object. An object whose DeleteObject was deferred is freed when
// its last selection ends. Unknown handles, including null, are ignored.
void Release(HGDIOBJ handle)
{
    Object* o = FindObject(handle);
    if (!o) return;
    o->selected--;
    if (o->selected == 0 && o->deletePending) FreeObject(o);
}

// handle must name a live object. The new selection is counted before the old is released, so
// reselecting the same handle goes 1 to 2 to 1 and is never freed.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ handle)
{
    HGDIOBJ old = slot;
    slot = handle;
    FindObject(handle)->selected++;
    Release(old);
    return old;
}

} // namespace

HGDIOBJ AddObject(Object* object)
{
    return (HGDIOBJ)AddHandle(object);
}

Object* FindObject(HGDIOBJ handle)
{
    Handled* h = FindHandle(handle);
    // Handle kinds below Kind::Window count as GDI objects, and anything else in the handle table
    // gives null.
    return h && h->kind < Kind::Window ? static_cast<Object*>(h) : nullptr;
}

void FreeObject(Object* object)
{
    RemoveHandle(object);
    delete object;
}

// A window DC draws into its window's DrawingSurface, and a memory DC into its selected bitmap. A
// DC that is neither has no surface, so drawing on it does nothing. mono is set only for a
// monochrome memory DC bitmap.
Surface* Target(DC& dc, bool* mono)
{
    if (mono) *mono = false;
    if (dc.window) {
        Handled* window = FindHandle(dc.window);
        return window ? window->DrawingSurface() : nullptr;
    }
    if (!dc.memory) return nullptr;
    Bitmap* b = Find<Bitmap>(dc.bitmap, Kind::Bitmap);
    if (!b) return nullptr;
    if (mono) *mono = b->mono;
    return &b->surface;
}

// The result is area, cut to the surface bounds and then to the app clip, the paint clip, or the
// AND of both when both are set.
void ClipRects(DC& dc, const RECT& area, std::vector<RECT>& out)
{
    out.clear();
    Surface* s = Target(dc);
    if (!s) return;
    RECT bounds = RectIntersect(s->Bounds(), area);
    if (RectEmpty(bounds)) return;
    if (!dc.hasClip && !dc.hasPaintClip) {
        out.push_back(bounds);
        return;
    }
    if (dc.hasClip && dc.hasPaintClip) {
        RegionData both;
        RegionData::Combine(both, dc.clip, dc.paintClip, RGN_AND);
        both.Intersect(bounds, out);
    } else {
        (dc.hasClip ? dc.clip : dc.paintClip).Intersect(bounds, out);
    }
}

void ClipRects(DC& dc, std::vector<RECT>& out)
{
    // Passes an area large enough that only the surface bounds and clip regions limit the result.
    ClipRects(dc, RECT{-0x7FFFFFF, -0x7FFFFFF, 0x7FFFFFF, 0x7FFFFFF}, out);
}

// A null window marks a screen DC. Defaults go in through Swap after the DC has a handle, so each
// stock object's selection count includes this DC.
HDC NewWindowDC(HWND window)
{
    MakeStock();
    DC* dc = new DC;
    dc->window = window;
    dc->screen = window == nullptr;
    HGDIOBJ handle = AddObject(dc);
    Swap(dc->brush, g_stock[WHITE_BRUSH]);
    Swap(dc->pen, g_stock[BLACK_PEN]);
    Swap(dc->font, g_stock[SYSTEM_FONT]);
    return (HDC)handle;
}

// Only the listed indices have their own colour, and any other index gives black.
COLORREF SystemColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return RGB(0, 0, 0);
    }
}

} // namespace plat

using namespace plat;

HGDIOBJ GetStockObject(int object)
{
    MakeStock();
    // The range is checked after MakeStock, and a valid index MakeStock did not fill gives null.
    if (object < 0 || object > DEFAULT_GUI_FONT) return nullptr;
    return g_stock[object];
}

// DCs go through DeleteDC only, and deleting a stock object succeeds without freeing it. A
// selected bitmap is refused. Other selected objects are only marked, and Release frees them once
// unselected.
BOOL DeleteObject(HGDIOBJ handle)
{
    Object* o = FindObject(handle);
    if (!o || o->kind == Kind::DC) return FALSE;
    if (o->stock) return TRUE;
    if (o->selected) {
        if (o->kind == Kind::Bitmap) return FALSE;
        o->deletePending = true;
        return TRUE;
    }
    FreeObject(o);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    DC* dc = FindDC(hdc);
    Object* o = FindObject(handle);
    // Objects waiting for deletion cannot be selected again.
    if (!dc || !o || o->deletePending) return nullptr;
    switch (o->kind) {
    case Kind::Brush: return Swap(dc->brush, handle);
    case Kind::Pen: return Swap(dc->pen, handle);
    case Kind::Font: return Swap(dc->font, handle);
    case Kind::Bitmap: {
        Bitmap* b = static_cast<Bitmap*>(o);
        // A bitmap lives in one memory DC at a time; the default one in any.
        if (!dc->memory || (b->selected && !b->stock && dc->bitmap != handle)) return nullptr;
        return Swap(dc->bitmap, handle);
    }
    // For a region the return is SelectClipRgn's kind as a handle value, not a previous object.
    case Kind::Region: return (HGDIOBJ)(intptr_t)SelectClipRgn(hdc, (HRGN)handle);
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DC* dc = FindDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_BRUSH: return dc->brush;
    case OBJ_PEN: return dc->pen;
    case OBJ_FONT: return dc->font;
    // Only memory DCs report a bitmap.
    case OBJ_BITMAP: return dc->memory ? dc->bitmap : nullptr;
    default: return nullptr;
    }
}

DWORD GetObjectType(HGDIOBJ handle)
{
    Object* o = FindObject(handle);
    if (!o) return 0;
    if (o->kind == Kind::DC) return static_cast<DC*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    // Other kinds return their Kind value itself.
    return (DWORD)o->kind;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
{
    Object* o = FindObject(handle);
    if (!o) return 0;
    // A null buffer asks for the size, and a buffer that is too small gets 0 and is not written.
    auto copy = [&](const void* data, int need) {
        if (!buffer) return need;
        if (size < need) return 0;
        memcpy(buffer, data, need);
        return need;
    };
    switch (o->kind) {
    case Kind::Bitmap: {
        Bitmap* b = static_cast<Bitmap*>(o);
        BITMAP bm{};
        bm.bmWidth = b->surface.width;
        bm.bmHeight = b->surface.height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->mono ? 1 : 32;
        // Mono rows are padded to 16 bits: width 20 gives 4 bytes.
        bm.bmWidthBytes = b->mono ? ((b->surface.width + 15) / 16) * 2 : b->surface.width * 4;
        // Only DIB sections expose bits. A bottom-up DIB reports Row(height - 1), its lowest
        // address, and a top-down one reports row0.
        bm.bmBits =
            b->dib ? (void*)(b->surface.stride < 0 ? b->surface.Row(b->surface.height - 1) : b->surface.row0) : nullptr;
        return copy(&bm, sizeof(bm));
    }
    case Kind::Brush: {
        Brush* b = static_cast<Brush*>(o);
        LOGBRUSH lb{b->hollow ? (UINT)BS_NULL : (UINT)BS_SOLID, b->color, 0};
        return copy(&lb, sizeof(lb));
    }
    case Kind::Pen: {
        Pen* p = static_cast<Pen*>(o);
        LOGPEN lp{(UINT)p->style, POINT{p->width, 0}, p->color};
        return copy(&lp, sizeof(lp));
    }
    case Kind::Font: return copy(&static_cast<Font*>(o)->logfont, sizeof(LOGFONTA));
    default: return 0;
    }
}

HDC CreateCompatibleDC(HDC other)
{
    // other may be null, but a non-null one must be a known DC.
    if (other && !FindDC(other)) return nullptr;
    HDC hdc = NewWindowDC(nullptr);
    DC* dc = FindDC(hdc);
    // NewWindowDC marked the null window as a screen DC, which a memory DC is not. Its bitmap slot
    // starts null, and Release ignores that.
    dc->screen = false;
    dc->memory = true;
    Swap(dc->bitmap, g_defaultBitmap);
    return hdc;
}

// Each selected object is released, so deferred deletions can finish. Only memory DCs hold a
// bitmap.
BOOL DeleteDC(HDC hdc)
{
    DC* dc = FindDC(hdc);
    if (!dc) return FALSE;
    Release(dc->brush);
    Release(dc->pen);
    Release(dc->font);
    if (dc->bitmap) Release(dc->bitmap);
    FreeObject(dc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DC* dc = FindDC(hdc);
    if (!dc) return 0;
    switch (index) {
    case HORZRES: return TheBackend().ScreenSize().cx;
    case VERTRES: return TheBackend().ScreenSize().cy;
    // 1 only when the target is a monochrome bitmap.
    case BITSPIXEL: {
        bool mono = false;
        Target(*dc, &mono);
        return mono ? 1 : 32;
    }
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

BOOL GdiFlush()
{
    TheBackend().Flush();
    return TRUE;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits, const void* data)
{
    if (width <= 0 || height <= 0 || planes != 1 || (bits != 1 && bits != 32)) return nullptr;
    // Caps the pixel count, limiting what Allocate is asked for.
    if ((long long)width * height > (1LL << 28)) return nullptr;
    Bitmap* b = new Bitmap;
    b->mono = bits == 1;
    b->surface.Allocate(width, height, 0);
    if (data) {
        if (b->mono) {
            // Rows of 1-bit pixels padded to 16 bits, most significant first.
            const BYTE* bytes = (const BYTE*)data;
            // Width 20 gives 4 bytes per row. Set bits become white and clear bits black.
            int rowBytes = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    b->surface.Row(y)[x] = (bytes[y * rowBytes + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
        } else {
            const uint32_t* pixels = (const uint32_t*)data;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++) b->surface.Row(y)[x] = pixels[(size_t)y * width + x] & 0xFFFFFF;
        }
    }
    return AddObject(b);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DC* dc = FindDC(hdc);
    if (!dc) return nullptr;
    // A memory DC still holding the default mono bitmap yields mono bitmaps, and any other DC
    // yields 32-bit ones.
    bool mono = dc->memory && dc->bitmap == g_defaultBitmap;
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD)
{
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0) return nullptr;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if ((long long)h.biWidth * height > (1LL << 28)) return nullptr;
    Bitmap* b = new Bitmap;
    b->dib = true;
    Surface& s = b->surface;
    s.Allocate(h.biWidth, height, 0);
    // Positive heights are bottom-up: row0 points at the last stored row and the stride is
    // negative, so Row(0) is the top. Example: width 4, height 3 gives row0 = storage + 8 and
    // stride -4.
    if (h.biHeight > 0) {
        s.row0 = s.storage.data() + (size_t)(height - 1) * h.biWidth;
        s.stride = -h.biWidth;
    }
    // The caller gets the start of storage, which is the bottom row for a bottom-up DIB.
    if (bits) *bits = s.storage.data();
    return AddObject(b);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DC* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    Surface* s = Target(*dc);
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
    // Pixels outside the surface or outside either active clip give CLR_INVALID.
    if ((dc->hasClip && !dc->clip.Contains(x, y)) || (dc->hasPaintClip && !dc->paintClip.Contains(x, y)))
        return CLR_INVALID;
    return ColorFromPixel(s->Row(y)[x]);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DC* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    bool mono = false;
    Surface* s = Target(*dc, &mono);
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
    if ((dc->hasClip && !dc->clip.Contains(x, y)) || (dc->hasPaintClip && !dc->paintClip.Contains(x, y)))
        return CLR_INVALID;
    // The top byte is cleared first. The return is the colour actually stored, after any mono
    // reduction.
    uint32_t p = PixelFromColor(color & 0xFFFFFF);
    if (mono) p = MonoPixel(p);
    s->Row(y)[x] = p;
    return ColorFromPixel(p);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    Brush* b = new Brush;
    b->color = color & 0xFFFFFF;
    return AddObject(b);
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Only PS_SOLID and PS_NULL are accepted, and a width below 1 becomes 1.
    if (style != PS_SOLID && style != PS_NULL) return nullptr;
    Pen* p = new Pen;
    p->style = style;
    p->width = width < 1 ? 1 : width;
    p->color = color & 0xFFFFFF;
    return AddObject(p);
}

namespace {

// The DC attribute setters give the old value, the getters the value; both
// give `fail` for an unknown DC, and a setter also for a value it refuses.
template <class T>
T SwapAttribute(HDC hdc, T DC::*field, T value, bool accepted, T fail)
{
    DC* dc = FindDC(hdc);
    if (!dc || !accepted) return fail;
    T old = dc->*field;
    dc->*field = value;
    return old;
}

template <class T>
T ReadAttribute(HDC hdc, T DC::*field, T fail)
{
    DC* dc = FindDC(hdc);
    return dc ? dc->*field : fail;
}

} // namespace

int SetBkMode(HDC hdc, int mode)
{
    // Modes other than TRANSPARENT and OPAQUE are refused with 0, and the mode is kept.
    return SwapAttribute(hdc, &DC::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}
int GetBkMode(HDC hdc)
{
    return ReadAttribute(hdc, &DC::bkMode, 0);
}
COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return SwapAttribute(hdc, &DC::bkColor, color & 0xFFFFFF, true, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc)
{
    return ReadAttribute(hdc, &DC::bkColor, CLR_INVALID);
}
COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return SwapAttribute(hdc, &DC::textColor, color & 0xFFFFFF, true, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc)
{
    return ReadAttribute(hdc, &DC::textColor, CLR_INVALID);
}
int SetStretchBltMode(HDC hdc, int mode)
{
    // Modes outside BLACKONWHITE..HALFTONE are refused with 0.
    return SwapAttribute(hdc, &DC::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}
int GetStretchBltMode(HDC hdc)
{
    return ReadAttribute(hdc, &DC::stretchMode, 0);
}
