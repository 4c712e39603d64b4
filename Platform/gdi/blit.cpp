// BitBlt, StretchBlt (COLORONCOLOR and the scan-combining modes sample the
// nearest source pixel, HALFTONE interpolates between the nearest ones) and
// TransparentBlt.
#include "gdi/objects.h"

#include <algorithm>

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
// origin+extent+1 .. origin, as GDI takes inverted rectangles. Any 32-bit
// origin and extent fit.
struct Axis {
    int64_t origin, extent;
    bool flip;
};
Axis MakeAxis(int origin, int extent)
{
    if (extent < 0) return Axis{(int64_t)origin + extent + 1, -(int64_t)extent, true};
    return Axis{origin, extent, false};
}

// The destination pixels of two axes, cut to what a RECT holds.
RECT Span(const Axis& x, const Axis& y)
{
    return RECT{ClampLong(x.origin), ClampLong(y.origin), ClampLong(x.origin + x.extent),
                ClampLong(y.origin + y.extent)};
}

// Source coordinate of each destination column or row from..to-1: the
// source pixel whose span contains the destination pixel's centre. Only the
// visible ones are worked out, however large the blit.
void SampleTable(const Axis& dst, const Axis& src, LONG from, LONG to, std::vector<int64_t>& table)
{
    table.resize(to - from);
    bool mirror = dst.flip != src.flip;
    for (LONG p = from; p < to; p++) {
        int64_t i = p - dst.origin;
        int64_t k = (int64_t)(((__int128)(2 * i + 1) * src.extent) / ((__int128)2 * dst.extent));
        table[p - from] = src.origin + (mirror ? src.extent - 1 - k : k);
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
    Axis ax{}, ay{};
    if (needSource) {
        ax = MakeAxis(sx, sw);
        ay = MakeAxis(sy, sh);
        if (ax.extent == 0 || ay.extent == 0) return FALSE;
    }
    std::vector<RECT> clip;
    ClipRects(*b.dst, Span(dx, dy), clip);
    if (clip.empty()) return TRUE;
    RECT box = RectBounds(clip);
    std::vector<int64_t> xs, ys;
    if (needSource) {
        SampleTable(dx, ax, box.left, box.right, xs);
        SampleTable(dy, ay, box.top, box.bottom, ys);
    }
    Converter convert = b.Convert();
    uint32_t pattern = BrushPixel(*b.dst);
    for (const RECT& r : clip) {
        for (int py = r.top; py < r.bottom; py++) {
            uint32_t* out = b.d->Row(py);
            int64_t srcY = needSource ? ys[py - box.top] : 0;
            if (needSource && (srcY < 0 || srcY >= b.s->height)) continue;
            const uint32_t* in = needSource ? b.s->Row((int)srcY) : nullptr;
            for (int px = r.left; px < r.right; px++) {
                uint32_t sp = 0;
                if (needSource) {
                    int64_t srcX = xs[px - box.left];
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

    std::vector<RECT> clip;
    ClipRects(*b.dst, Span(dx, dy), clip);
    if (clip.empty()) return TRUE;
    RECT box = RectBounds(clip);

    // Per visible destination column (row): the two source columns and the
    // weight of the second, out of the destination extent.
    struct Sample {
        int64_t first, second;
        int64_t weight;
    };
    auto samples = [](const Axis& d, const Axis& s, bool mirror, LONG from, LONG to) {
        std::vector<Sample> out(to - from);
        for (LONG p = from; p < to; p++) {
            __int128 at = (__int128)(p - d.origin) * s.extent;
            int64_t k = (int64_t)(at / d.extent);
            int64_t next = std::min(k + 1, s.extent - 1);
            auto place = [&](int64_t j) { return s.origin + (mirror ? s.extent - 1 - j : j); };
            out[p - from] = Sample{place(k), place(next), (int64_t)(at % d.extent)};
        }
        return out;
    };
    std::vector<Sample> tx = samples(dx, ax, dx.flip != ax.flip, box.left, box.right);
    std::vector<Sample> ty = samples(dy, ay, dy.flip != ay.flip, box.top, box.bottom);

    Converter convert = b.Convert();
    uint32_t pattern = BrushPixel(*b.dst);
    auto pixel = [&](int64_t px, int64_t py, bool& inside) {
        inside = px >= 0 && py >= 0 && px < b.s->width && py < b.s->height;
        return inside ? convert(b.s->Row((int)py)[px]) : 0u;
    };
    for (const RECT& r : clip) {
        for (int py = r.top; py < r.bottom; py++) {
            const Sample& sy0 = ty[py - box.top];
            uint32_t* out = b.d->Row(py);
            for (int px = r.left; px < r.right; px++) {
                const Sample& sx0 = tx[px - box.left];
                int64_t wx[2] = {dx.extent - sx0.weight, sx0.weight}, wy[2] = {dy.extent - sy0.weight, sy0.weight};
                int64_t cols[2] = {sx0.first, sx0.second}, rows[2] = {sy0.first, sy0.second};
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
    auto size = [](int n) { return n < 0 ? -(int64_t)n : n; };
    bool sameSize = size(w) == size(sw) && size(h) == size(sh);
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
    if (!s || sx < 0 || sy < 0 || (int64_t)sx + sw > s->width || (int64_t)sy + sh > s->height) return FALSE;
    COLORREF k = key;
    return SampledBlit(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY, &k);
}
