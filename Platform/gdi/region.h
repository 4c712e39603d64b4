// Regions as Windows keeps them: rectangles in y-x bands. Each band is a run
// of rectangles with the same top and bottom, sorted by x, not touching;
// bands are sorted by y, do not overlap, and two bands that touch vertically
// never have the same x spans (they would be one band).
#pragma once

#include "Platform/private.h"

#include "w32/gdi32.h"

#include <cstdint>
#include <vector>

namespace plat {

class RegionData {
public:
    RegionData() = default;
    explicit RegionData(const RECT& rect) { SetRect(rect); }

    // An empty or inverted rectangle gives the empty region.
    void SetRect(const RECT& rect);
    void Clear() { m_rects.clear(); }
    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Box() const;
    bool Contains(int x, int y) const;
    void Offset(int dx, int dy);
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    bool operator==(const RegionData& other) const;

    // a op b, with op RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF; the result may be
    // a or b itself.
    static void Combine(RegionData& out, const RegionData& a, const RegionData& b, int op);
    // Clips a rectangle: the parts of rect inside the region, appended to out.
    void Intersect(const RECT& rect, std::vector<RECT>& out) const;

private:
    std::vector<RECT> m_rects;
};

inline bool RectEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT RectIntersect(const RECT& a, const RECT& b)
{
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
           a.bottom < b.bottom ? a.bottom : b.bottom};
    return r;
}
// The smallest rectangle holding every one of rects; empty for none.
inline RECT RectBounds(const std::vector<RECT>& rects)
{
    if (rects.empty()) return RECT{0, 0, 0, 0};
    RECT box = rects[0];
    for (const RECT& r : rects) {
        box.left = r.left < box.left ? r.left : box.left;
        box.top = r.top < box.top ? r.top : box.top;
        box.right = r.right > box.right ? r.right : box.right;
        box.bottom = r.bottom > box.bottom ? r.bottom : box.bottom;
    }
    return box;
}
// A coordinate worked out in 64 bits, cut to what a RECT holds: pixels lie
// far inside that range, so the cut one clips as the exact one would.
inline LONG ClampLong(int64_t v)
{
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : (LONG)v;
}

} // namespace plat
