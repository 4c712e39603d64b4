// Fills, lines, regions and clipping.
#include "Platform/gdi_objects.h"
#include "Platform/w32_user.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace plat;

namespace {

// Fills rect with one colour inside the DC's clip; nothing happens when the DC has no pixels.
void FillClipped(DC& dc, const RECT& rect, COLORREF color)
{
    bool mono = false;
    Surface* s = Target(dc, &mono);
    if (!s) return;
    uint32_t p = PixelFromColor(color);
    if (mono) p = MonoPixel(p);
    std::vector<RECT> rects;
    ClipRects(dc, rect, rects);
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; y++) std::fill(s->Row(y) + r.left, s->Row(y) + r.right, p);
}

// One pen dot at (x, y): a pixel, or a square of the pen's width around it.
void Dot(Surface& s, const std::vector<RECT>& clip, int x, int y, int width, uint32_t p)
{
    // The square is centred on (x, y), with the extra pixel of an even width going right and down:
    // width 3 at 10 covers 9 to 11, and width 4 covers 9 to 12.
    RECT dot{x - (width - 1) / 2, y - (width - 1) / 2, x - (width - 1) / 2 + width, y - (width - 1) / 2 + width};
    for (const RECT& c : clip) {
        RECT r = RectIntersect(dot, c);
        for (int yy = r.top; yy < r.bottom; yy++)
            for (int xx = r.left; xx < r.right; xx++) s.Row(yy)[xx] = p;
    }
}

Region* FindRegion(HRGN region) { return Find<Region>(region, Kind::Region); }

} // namespace

// Brush values 1 to 31 name a system colour plus one, so (HBRUSH)(COLOR_WINDOW + 1) fills with
// SystemColor(COLOR_WINDOW). A hollow brush succeeds without drawing.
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

BOOL LineTo(HDC hdc, int x1, int y1)
{
    DC* dc = FindDC(hdc);
    if (!dc) return FALSE;
    int x0 = dc->position.x, y0 = dc->position.y;
    // The position moves first, so it is updated even when nothing is drawn: no pen, a null pen,
    // no target or an empty clip.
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

    // Bresenham along the major axis; the last point is not drawn. Ties
    // between two pixels go to the one nearer the start's side, as GDI's
    // cosmetic lines do for lines drawn in either direction.
    int dx = abs(x1 - x0), dy = abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int x = x0, y = y0;
    if (dx >= dy) {
        // From (0,0) to (4,2) the dots are (0,0), (1,0), (2,1) and (3,1); the end point (4,2) is
        // left out. A zero-length line draws nothing.
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; i++) {
            Dot(*s, clip, x, y, pen->width, p);
            if (err > 0 || (err == 0 && sy > 0 && sx < 0)) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; i++) {
            Dot(*s, clip, x, y, pen->width, p);
            if (err > 0 || (err == 0 && sx > 0 && sy < 0)) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DC* dc = FindDC(hdc);
    if (!dc) return FALSE;
    // Corners are normalised; right and bottom are exclusive.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    Brush* brush = Find<Brush>(dc->brush, Kind::Brush);
    Pen* pen = Find<Pen>(dc->pen, Kind::Pen);
    bool outline = pen && pen->style != PS_NULL;
    // The outline takes the outer pixels; the brush fills inside it.
    if (brush && !brush->hollow) {
        // With an outline the fill sits one pixel inside it; without one it still stops one pixel
        // short of right and bottom.
        RECT inner = outline ? RECT{left + 1, top + 1, right - 1, bottom - 1} : RECT{left, top, right - 1, bottom - 1};
        FillClipped(*dc, inner, brush->color);
    }
    if (outline) {
        // Each LineTo leaves out its end, which the next segment starts on, so the four segments
        // close the outline exactly. The pen width applies through Dot, and the saved position is
        // restored afterwards.
        POINT saved = dc->position;
        MoveToEx(hdc, left, top, nullptr);
        LineTo(hdc, right - 1, top);
        LineTo(hdc, right - 1, bottom - 1);
        LineTo(hdc, left, bottom - 1);
        LineTo(hdc, left, top);
        dc->position = saved;
    }
    return TRUE;
}

// SetRect puts the corners in order, so (10,10,0,0) gives the same region as (0,0,10,10); an empty
// rectangle gives the empty region.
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

// RGN_COPY ignores src2. The other modes need a valid src2 and a mode from RGN_AND to RGN_DIFF.
// dst may be the same region as either source.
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

// An empty region gives the box 0,0,0,0 and NULLREGION.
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
    // The rectangle lists are compared one by one, which depends on the banded form of region.h
    // holding for both regions.
    return ra->data == rb->data;
}

int OffsetRgn(HRGN region, int x, int y)
{
    Region* r = FindRegion(region);
    if (!r) return ERROR;
    r->data.Offset(x, y);
    return r->data.Kind();
}

// Returns the bytes needed. When data is null or size is too small, nothing is written. The
// rectangles follow the header in band order.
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
    // A null region removes the clip.
    if (!region) {
        dc->hasClip = false;
        dc->clip.Clear();
        return SIMPLEREGION;
    }
    Region* r = FindRegion(region);
    if (!r) return ERROR;
    dc->hasClip = true;
    // The DC takes its own copy of the region's rectangles, so later changes to the region or
    // deleting it do not touch the DC's clip.
    dc->clip = r->data;
    return r->data.Kind();
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    DC* dc = FindDC(hdc);
    if (!dc || !rect) return ERROR;
    std::vector<RECT> rects;
    // The clip pieces are joined with OR into one banded region, so the kind returned reflects the
    // merged area; nothing to draw gives NULLREGION and an all-zero box.
    ClipRects(*dc, rects);
    RegionData all;
    for (const RECT& r : rects) {
        RegionData one(r);
        RegionData::Combine(all, all, one, RGN_OR);
    }
    *rect = all.Box();
    return all.Kind();
}
