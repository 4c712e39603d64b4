// BitBlt, StretchBlt (COLORONCOLOR and the scan-combining modes sample the
// nearest source pixel, HALFTONE interpolates between the nearest ones) and
// TransparentBlt.
#include "gdi/objects.h"

#include <algorithm>
#include <cstdlib>

using namespace plat;

namespace {

uint32_t Rop(DWORD rop, uint32_t s, uint32_t d, uint32_t pattern)
{
    switch (rop) {
    case SRCCOPY: return s;
    case SRCPAINT: return s | d;
    case SRCAND: return s & d;
    case SRCINVERT: return (s ^ d) & 0xFFFFFF;
    case NOTSRCCOPY: return ~s & 0xFFFFFF;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    case PATCOPY: return pattern;
    default: return s;
    }
}

bool UsesSource(DWORD rop)
{
    return rop != BLACKNESS && rop != WHITENESS && rop != PATCOPY;
}
bool KnownRop(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == NOTSRCCOPY ||
           rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY;
}

// One side of a blit after mirroring is taken out: origin, extent (> 0)
// and whether the side runs backwards. A negative extent covers the pixels
// origin+extent+1 .. origin, as GDI takes inverted rectangles.
struct Axis {
    int origin, extent;
    bool flip;
};
Axis MakeAxis(int origin, int extent)
{
    if (extent < 0) return Axis{origin + extent + 1, -extent, true};
    return Axis{origin, extent, false};
}

// Source coordinate of each destination column or row: the source pixel
// whose span contains the destination pixel's centre.
void SampleTable(const Axis& dst, const Axis& src, std::vector<int>& table)
{
    table.resize(dst.extent);
    bool mirror = dst.flip != src.flip;
    for (int i = 0; i < dst.extent; i++) {
        int k = (int)(((2LL * i + 1) * src.extent) / (2LL * dst.extent));
        table[i] = src.origin + (mirror ? src.extent - 1 - k : k);
    }
}

// The source pixel as the destination sees it: monochrome sources take the
// destination's text and background colours, colour pixels going into a
// monochrome destination become white where they match the source's
// background colour.
struct Converter {
    bool srcMono, dstMono;
    uint32_t fg, bg, srcBk;
    uint32_t operator()(uint32_t p) const
    {
        if (srcMono && !dstMono) return p ? bg : fg;
        if (!srcMono && dstMono) return p == srcBk ? 0xFFFFFF : 0;
        return p;
    }
};

struct Blit {
    DC* dst = nullptr;
    DC* src = nullptr;
    Surface* d = nullptr;
    Surface* s = nullptr;
    bool dMono = false, sMono = false;
    Surface copy; // the source, when it is the destination itself

    bool Open(HDC hdst, HDC hsrc, bool needSource)
    {
        dst = FindDC(hdst);
        if (!dst) return false;
        d = Target(*dst, &dMono);
        if (!needSource) return true;
        src = FindDC(hsrc);
        if (!src) return false;
        s = Target(*src, &sMono);
        if (!s) return false;
        if (s == d) {
            copy.Allocate(s->width, s->height);
            for (int y = 0; y < s->height; y++) std::copy(s->Row(y), s->Row(y) + s->width, copy.Row(y));
            s = &copy;
        }
        return true;
    }
    Converter Convert() const
    {
        return Converter{sMono, dMono, PixelFromColor(dst->textColor), PixelFromColor(dst->bkColor),
                         src ? PixelFromColor(src->bkColor) : 0};
    }
};

uint32_t BrushPixel(DC& dc)
{
    Brush* b = Find<Brush>(dc.brush, Kind::Brush);
    return b ? PixelFromColor(b->color) : 0xFFFFFF;
}

// Nearest-sample blit of source (sx, sy, sw, sh) onto (x, y, w, h); key, if
// given, skips source pixels of that colour.
BOOL SampledBlit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop,
                 const COLORREF* key)
{
    bool needSource = UsesSource(rop);
    Blit b;
    if (!b.Open(hdst, hsrc, needSource)) return FALSE;
    if (!b.d) return TRUE;
    Axis dx = MakeAxis(x, w), dy = MakeAxis(y, h);
    if (dx.extent == 0 || dy.extent == 0) return TRUE;
    std::vector<int> xs, ys;
    if (needSource) {
        Axis ax = MakeAxis(sx, sw), ay = MakeAxis(sy, sh);
        if (ax.extent == 0 || ay.extent == 0) return FALSE;
        SampleTable(dx, ax, xs);
        SampleTable(dy, ay, ys);
    }
    std::vector<RECT> clip;
    ClipRects(*b.dst, RECT{dx.origin, dy.origin, dx.origin + dx.extent, dy.origin + dy.extent}, clip);
    Converter convert = b.Convert();
    uint32_t pattern = BrushPixel(*b.dst);
    for (const RECT& r : clip) {
        for (int py = r.top; py < r.bottom; py++) {
            uint32_t* out = b.d->Row(py);
            int srcY = needSource ? ys[py - dy.origin] : 0;
            if (needSource && (srcY < 0 || srcY >= b.s->height)) continue;
            const uint32_t* in = needSource ? b.s->Row(srcY) : nullptr;
            for (int px = r.left; px < r.right; px++) {
                uint32_t sp = 0;
                if (needSource) {
                    int srcX = xs[px - dx.origin];
                    if (srcX < 0 || srcX >= b.s->width) continue;
                    sp = in[srcX];
                    if (key && ColorFromPixel(sp) == *key) continue;
                    sp = convert(sp);
                }
                uint32_t v = Rop(rop, sp, out[px], pattern);
                out[px] = b.dMono ? MonoPixel(v) : v;
            }
        }
    }
    return TRUE;
}

// HALFTONE: every destination pixel i samples the source at i * S / D and
// mixes the two nearest pixels of each axis by their distance (bilinear).
BOOL HalftoneBlit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop)
{
    Blit b;
    if (!b.Open(hdst, hsrc, true)) return FALSE;
    if (!b.d) return TRUE;
    Axis dx = MakeAxis(x, w), dy = MakeAxis(y, h), ax = MakeAxis(sx, sw), ay = MakeAxis(sy, sh);
    if (dx.extent == 0 || dy.extent == 0) return TRUE;
    if (ax.extent == 0 || ay.extent == 0) return FALSE;

    // Per destination column (row): the two source columns and the weight
    // of the second, out of the destination extent.
    struct Sample {
        int first, second;
        int64_t weight;
    };
    auto samples = [](const Axis& d, const Axis& s, bool mirror) {
        std::vector<Sample> out(d.extent);
        for (int i = 0; i < d.extent; i++) {
            int64_t at = (int64_t)i * s.extent;
            int k = (int)(at / d.extent);
            int next = std::min(k + 1, s.extent - 1);
            auto place = [&](int j) { return s.origin + (mirror ? s.extent - 1 - j : j); };
            out[i] = Sample{place(k), place(next), at % d.extent};
        }
        return out;
    };
    std::vector<Sample> tx = samples(dx, ax, dx.flip != ax.flip), ty = samples(dy, ay, dy.flip != ay.flip);

    std::vector<RECT> clip;
    ClipRects(*b.dst, RECT{dx.origin, dy.origin, dx.origin + dx.extent, dy.origin + dy.extent}, clip);
    Converter convert = b.Convert();
    uint32_t pattern = BrushPixel(*b.dst);
    auto pixel = [&](int px, int py, bool& inside) {
        inside = px >= 0 && py >= 0 && px < b.s->width && py < b.s->height;
        return inside ? convert(b.s->Row(py)[px]) : 0u;
    };
    for (const RECT& r : clip) {
        for (int py = r.top; py < r.bottom; py++) {
            const Sample& sy0 = ty[py - dy.origin];
            uint32_t* out = b.d->Row(py);
            for (int px = r.left; px < r.right; px++) {
                const Sample& sx0 = tx[px - dx.origin];
                int64_t wx[2] = {dx.extent - sx0.weight, sx0.weight}, wy[2] = {dy.extent - sy0.weight, sy0.weight};
                int cols[2] = {sx0.first, sx0.second}, rows[2] = {sy0.first, sy0.second};
                // Along x first, rounded, then along y, rounded.
                int64_t row[2][3];
                bool all = true;
                for (int j = 0; j < 2; j++) {
                    int64_t sum[3] = {0, 0, 0};
                    for (int i = 0; i < 2; i++) {
                        bool inside;
                        uint32_t p = pixel(cols[i], rows[j], inside);
                        all = all && inside;
                        sum[0] += wx[i] * ((p >> 16) & 0xFF);
                        sum[1] += wx[i] * ((p >> 8) & 0xFF);
                        sum[2] += wx[i] * (p & 0xFF);
                    }
                    for (int c = 0; c < 3; c++) row[j][c] = (sum[c] + dx.extent / 2) / dx.extent;
                }
                if (!all) continue;
                uint32_t v = 0;
                for (int c = 0; c < 3; c++)
                    v = v << 8 | (uint32_t)((row[0][c] * wy[0] + row[1][c] * wy[1] + dy.extent / 2) / dy.extent);
                v = Rop(rop, v, out[px], pattern);
                out[px] = b.dMono ? MonoPixel(v) : v;
            }
        }
    }
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    if (!KnownRop(rop)) return FALSE;
    return SampledBlit(dst, x, y, w, h, src, sx, sy, w, h, rop, nullptr);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (!KnownRop(rop)) return FALSE;
    DC* dc = FindDC(dst);
    if (!dc) return FALSE;
    bool sameSize = abs(w) == abs(sw) && abs(h) == abs(sh);
    if (dc->stretchMode == HALFTONE && UsesSource(rop) && !sameSize)
        return HalftoneBlit(dst, x, y, w, h, src, sx, sy, sw, sh, rop);
    return SampledBlit(dst, x, y, w, h, src, sx, sy, sw, sh, rop, nullptr);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key)
{
    if (w < 0 || h < 0 || sw < 0 || sh < 0) return FALSE;
    DC* sdc = FindDC(src);
    Surface* s = sdc ? Target(*sdc) : nullptr;
    // The source rectangle must lie inside the source bitmap.
    if (!s || sx < 0 || sy < 0 || sx + sw > s->width || sy + sh > s->height) return FALSE;
    COLORREF k = key;
    return SampledBlit(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY, &k);
}
