// Fills, lines, regions and clipping.
#include "gdi/objects.h"
#include "w32/user32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace plat;

namespace {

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
    if (normal.right < normal.left) normal = RECT{rect.right + 1, normal.top, rect.left + 1, normal.bottom};
    if (normal.bottom < normal.top) normal = RECT{normal.left, rect.bottom + 1, normal.right, rect.top + 1};
    std::vector<RECT> rects;
    ClipRects(dc, normal, rects);
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; y++) std::fill(s->Row(y) + r.left, s->Row(y) + r.right, p);
}

// One pen dot at (x, y): a pixel, or a square of the pen's width around it.
void Dot(Surface& s, const std::vector<RECT>& clip, int x, int y, int width, uint32_t p)
{
    RECT dot{x - (width - 1) / 2, y - (width - 1) / 2, x - (width - 1) / 2 + width, y - (width - 1) / 2 + width};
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
    // does. The last point is not drawn.
    int dx = x1 - x0, dy = y1 - y0;
    bool xMajor = abs(dx) >= abs(dy);
    int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int step = major > 0 ? 1 : -1;
    for (int64_t i = 0; i != major; i += step) {
        // ceil(i * minor / major - 1/2), exactly: the offset on the minor axis.
        int64_t num = 2 * i * minor - major;
        int64_t den = 2 * major;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        int64_t offset = num >= 0 ? (num + den - 1) / den : -((-num) / den);
        int x = xMajor ? x0 + (int)i : x0 + (int)offset;
        int y = xMajor ? y0 + (int)offset : y0 + (int)i;
        Dot(*s, clip, x, y, pen->width, p);
    }
    return TRUE;
}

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
    if (brush && !brush->hollow) {
        RECT inner = outline ? RECT{left + 1, top + 1, right - 1, bottom - 1} : RECT{left, top, right - 1, bottom - 1};
        FillClipped(*dc, inner, brush->color);
    }
    if (outline) {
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
