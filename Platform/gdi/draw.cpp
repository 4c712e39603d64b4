// Fills, lines, regions and clipping.
#include "gdi/objects.h"
#include "w32/user32.h"

#include <algorithm>
#include <cstring>

using namespace plat;

namespace {

// Fills a rectangle with one solid colour, clipped to the DC's surface and clip regions, and draws
// nothing when the DC has no target surface. On a monochrome bitmap the colour goes through
// MonoPixel first.
void FillClipped(DC& dc, const RECT& rect, COLORREF color)
{
    bool mono = false;
    Surface* s = Target(dc, &mono);
    if (!s) return;
    uint32_t p = PixelFromColor(color);
    if (mono) p = MonoPixel(p);
    // An inverted side still leaves out its second coordinate: right > left
    // fills left..right-1, right < left fills right+1..left.
    RECT normal = rect;
    if (rect.right < rect.left) {
        normal.left = rect.right + 1;
        // The +1 is done in 64 bits so that a left at the top of the LONG range cannot wrap before
        // ClampLong gets it. Example: left 10, right 5 becomes 6..11, which fills columns 6 to 10.
        normal.right = ClampLong((int64_t)rect.left + 1);
    }
    if (rect.bottom < rect.top) {
        normal.top = rect.bottom + 1;
        normal.bottom = ClampLong((int64_t)rect.top + 1);
    }
    std::vector<RECT> rects;
    // ClipRects cuts the rectangle into pieces inside the surface and the active clip regions, so
    // every row write below stays in bounds. An empty list means nothing is visible.
    ClipRects(dc, normal, rects);
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; y++) std::fill(s->Row(y) + r.left, s->Row(y) + r.right, p);
}

// One pen dot at (x, y): a pixel, or a square of the pen's width around it.
void Dot(Surface& s, const std::vector<RECT>& clip, int64_t x, int64_t y, int width, uint32_t p)
{
    // For width 4, left is x - 1 and the square covers x-1..x+2. Odd widths are centred: width 3
    // covers x-1..x+1, and width 1 is just (x, y).
    int64_t left = x - (width - 1) / 2, top = y - (width - 1) / 2;
    RECT dot{ClampLong(left), ClampLong(top), ClampLong(left + width), ClampLong(top + width)};
    for (const RECT& c : clip) {
        RECT r = RectIntersect(dot, c);
        for (int yy = r.top; yy < r.bottom; yy++)
            for (int xx = r.left; xx < r.right; xx++) s.Row(yy)[xx] = p;
    }
}

Region* FindRegion(HRGN region)
{
    return Find<Region>(region, Kind::Region);
}

} // namespace

// Brush values 1 to 31 are read as a system colour index plus one, so (HBRUSH)(COLOR_WINDOW + 1)
// fills with SystemColor(COLOR_WINDOW). Any other value must be a live brush. A hollow brush
// returns 1 without drawing. An unknown DC, a null rect or an unknown brush returns 0.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DC* dc = FindDC(hdc);
    if (!dc || !rect) return 0;
    uintptr_t value = (uintptr_t)brush;
    COLORREF color;
    if (value > 0 && value <= 31) {
        color = SystemColor((int)value - 1);
    } else {
        Brush* b = Find<Brush>(brush, Kind::Brush);
        if (!b) return 0;
        if (b->hollow) return 1;
        color = b->color;
    }
    FillClipped(*dc, *rect, color);
    return 1;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    DC* dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

// The position moves to the end point before any check, so it is updated even with no pen, a
// PS_NULL pen or no surface, and those cases still return TRUE.
BOOL LineTo(HDC hdc, int x1, int y1)
{
    DC* dc = FindDC(hdc);
    if (!dc) return FALSE;
    int x0 = dc->position.x, y0 = dc->position.y;
    dc->position = POINT{x1, y1};
    Pen* pen = Find<Pen>(dc->pen, Kind::Pen);
    bool mono = false;
    Surface* s = Target(*dc, &mono);
    if (!pen || pen->style == PS_NULL || !s) return TRUE;
    uint32_t p = PixelFromColor(pen->color);
    if (mono) p = MonoPixel(p);
    std::vector<RECT> clip;
    ClipRects(*dc, clip);
    if (clip.empty()) return TRUE;

    // Along the major axis, each step takes the pixel nearest the ideal
    // line on the minor axis; a tie goes to the smaller coordinate, as GDI
    // does. The last point is not drawn. Only the steps whose dot can reach
    // the clip box are walked, so a line of any length costs what its
    // visible part does.
    int64_t dx = (int64_t)x1 - x0, dy = (int64_t)y1 - y0;
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // Equal deltas count as x-major. A zero major delta means both deltas are zero, and since the
    // end point is left out, nothing is drawn.
    if (major == 0) return TRUE;
    RECT box = RectBounds(clip);
    int64_t start = xMajor ? x0 : y0;
    // lo and hi are the step offsets from start whose dots, widened by the pen width, can touch
    // the clip box on the major axis. Example: x0 = -1000000, box.left = 0, width 1 gives lo =
    // 999999, so those first steps are skipped.
    int64_t lo = (int64_t)(xMajor ? box.left : box.top) - pen->width - start;
    int64_t hi = (int64_t)(xMajor ? box.right : box.bottom) + pen->width - start;
    int64_t step = major > 0 ? 1 : -1;
    int64_t first = step > 0 ? std::max<int64_t>(0, lo) : std::min<int64_t>(0, hi);
    // The walk stops at major - 1, or at major + 1 going backwards, so i never equals major and
    // the end point is left out. Example: major 5 with a wide box walks i = 0..4.
    int64_t last = step > 0 ? std::min(major - 1, hi) : std::max(major + 1, lo);
    for (int64_t i = first; step > 0 ? i <= last : i >= last; i += step) {
        // ceil(i * minor / major - 1/2), exactly: the offset on the minor axis.
        __int128 num = (__int128)2 * i * minor - major;
        __int128 den = (__int128)2 * major;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        // For a negative num, truncating (-num) / den and negating gives the ceiling: num -2, den
        // 8 gives 0.
        int64_t offset = (int64_t)(num >= 0 ? (num + den - 1) / den : -((-num) / den));
        int64_t x = xMajor ? x0 + i : x0 + offset;
        int64_t y = xMajor ? y0 + offset : y0 + i;
        Dot(*s, clip, x, y, pen->width, p);
    }
    return TRUE;
}

// Right and bottom are exclusive, so lastX and lastY are the outline's far pixels. With an
// outline, the fill covers left+1..lastX-1. With no outline, left 0 and right 10 fill columns
// 0..8. Each LineTo leaves out its end point, which the next segment draws, and the last segment
// ends on (left, top), which the first segment drew. The saved position is put back, so the
// current position is unchanged.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DC* dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    Brush* brush = Find<Brush>(dc->brush, Kind::Brush);
    Pen* pen = Find<Pen>(dc->pen, Kind::Pen);
    bool outline = pen && pen->style != PS_NULL;
    // The outline takes the outer pixels; the brush fills inside it.
    const LONG lastX = ClampLong((int64_t)right - 1), lastY = ClampLong((int64_t)bottom - 1);
    if (brush && !brush->hollow) {
        RECT inner = outline ? RECT{ClampLong((int64_t)left + 1), ClampLong((int64_t)top + 1), lastX, lastY}
                             : RECT{left, top, lastX, lastY};
        FillClipped(*dc, inner, brush->color);
    }
    if (outline) {
        POINT saved = dc->position;
        MoveToEx(hdc, left, top, nullptr);
        LineTo(hdc, lastX, top);
        LineTo(hdc, lastX, lastY);
        LineTo(hdc, left, lastY);
        LineTo(hdc, left, top);
        dc->position = saved;
    }
    return TRUE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    Region* r = new Region;
    r->data.SetRect(RECT{left, top, right, bottom});
    return AddObject(r);
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// RGN_COPY needs only src1. Every other mode needs a live src2 and a mode from RGN_AND to
// RGN_DIFF. The result is the destination's Kind().
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode)
{
    Region* d = FindRegion(dst);
    Region* a = FindRegion(src1);
    if (!d || !a) return ERROR;
    if (mode == RGN_COPY) {
        d->data = a->data;
        return d->data.Kind();
    }
    Region* b = FindRegion(src2);
    if (!b || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    RegionData::Combine(d->data, a->data, b->data, mode);
    return d->data.Kind();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    Region* r = FindRegion(region);
    if (!r) return FALSE;
    r->data.SetRect(RECT{left, top, right, bottom});
    return TRUE;
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    Region* r = FindRegion(region);
    return r && r->data.Contains(x, y);
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    Region* r = FindRegion(region);
    if (!r || !rect) return ERROR;
    *rect = r->data.Box();
    return r->data.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    Region* ra = FindRegion(a);
    Region* rb = FindRegion(b);
    if (!ra || !rb) return ERROR;
    return ra->data == rb->data;
}

int OffsetRgn(HRGN region, int x, int y)
{
    Region* r = FindRegion(region);
    if (!r) return ERROR;
    r->data.Offset(x, y);
    return r->data.Kind();
}

// With no buffer, or one smaller than the header plus all rectangles, only the size is returned
// and nothing is written. Example: three rectangles need 32 + 3 * 16 = 80 bytes. The rectangles go
// right after the header, where RGNDATA's Buffer starts.
DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data)
{
    Region* r = FindRegion(region);
    if (!r) return 0;
    const std::vector<RECT>& rects = r->data.Rects();
    DWORD need = (DWORD)(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    if (!data || size < need) return need;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = (DWORD)rects.size();
    data->rdh.nRgnSize = (DWORD)(rects.size() * sizeof(RECT));
    data->rdh.rcBound = r->data.Box();
    if (!rects.empty()) memcpy((char*)data + sizeof(RGNDATAHEADER), rects.data(), rects.size() * sizeof(RECT));
    return need;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    DC* dc = FindDC(hdc);
    if (!dc) return ERROR;
    // A null region turns off only the clip set here. The paint clip is left as it is.
    if (!region) {
        dc->hasClip = false;
        dc->clip.Clear();
        return SIMPLEREGION;
    }
    Region* r = FindRegion(region);
    if (!r) return ERROR;
    dc->hasClip = true;
    dc->clip = r->data;
    return r->data.Kind();
}

// The clip pieces, already limited to the surface, are joined with RGN_OR to get the box and kind.
// With no surface or nothing visible, nothing is joined, and the answer is what an empty
// RegionData reports.
int GetClipBox(HDC hdc, LPRECT rect)
{
    DC* dc = FindDC(hdc);
    if (!dc || !rect) return ERROR;
    std::vector<RECT> rects;
    ClipRects(*dc, rects);
    RegionData all;
    for (const RECT& r : rects) {
        RegionData one(r);
        RegionData::Combine(all, all, one, RGN_OR);
    }
    *rect = all.Box();
    return all.Kind();
}
