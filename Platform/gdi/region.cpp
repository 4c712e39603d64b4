#include "gdi/region.h"

#include <algorithm>
#include <climits>

namespace plat {

namespace {

struct Span {
    LONG left, right;
};

// Collects the region's bands one after another.
class BandWriter {
public:
    explicit BandWriter(std::vector<RECT>& out) : m_out(out) {}

    // Appends a band, merging it into the band above when they touch and
    // have the same spans.
    void Add(LONG top, LONG bottom, const std::vector<Span>& spans)
    {
        if (spans.empty() || bottom <= top) return;
        if (m_last != SIZE_MAX && m_out[m_last].bottom == top && SameSpans(spans)) {
            for (size_t i = m_last; i < m_out.size(); i++) m_out[i].bottom = bottom;
            return;
        }
        m_last = m_out.size();
        for (const Span& s : spans) m_out.push_back(RECT{s.left, top, s.right, bottom});
    }

    // Copies whole bands of an existing region.
    void Copy(const std::vector<RECT>& rects, size_t begin, size_t end)
    {
        if (begin == end) return;
        m_out.insert(m_out.end(), rects.begin() + begin, rects.begin() + end);
        size_t last = m_out.size() - 1;
        while (last > 0 && m_out[last - 1].top == m_out.back().top) last--;
        m_last = last;
    }

private:
    bool SameSpans(const std::vector<Span>& spans) const
    {
        if (m_out.size() - m_last != spans.size()) return false;
        for (size_t i = 0; i < spans.size(); i++)
            if (m_out[m_last + i].left != spans[i].left || m_out[m_last + i].right != spans[i].right) return false;
        return true;
    }

    std::vector<RECT>& m_out;
    size_t m_last = SIZE_MAX;
};

size_t BandEnd(const std::vector<RECT>& rects, size_t begin)
{
    size_t end = begin;
    while (end < rects.size() && rects[end].top == rects[begin].top) end++;
    return end;
}

bool Inside(bool a, bool b, int op)
{
    switch (op) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    default: return a && !b;
    }
}

// Combines the spans of one band of a ([ab, ae)) and one of b ([bb, be));
// an empty range stands for no spans.
void CombineSpans(const std::vector<RECT>& a, size_t ab, size_t ae, const std::vector<RECT>& b, size_t bb, size_t be,
                  int op, std::vector<Span>& out)
{
    out.clear();
    bool inA = false, inB = false, inside = false;
    LONG start = 0;
    size_t ia = ab, ib = bb;
    // Each rectangle gives two events; walk them in x order.
    bool aEnd = false, bEnd = false;
    while (ia < ae || ib < be) {
        LONG xa = ia < ae ? (aEnd ? a[ia].right : a[ia].left) : INT_MAX;
        LONG xb = ib < be ? (bEnd ? b[ib].right : b[ib].left) : INT_MAX;
        LONG x = std::min(xa, xb);
        if (xa == x) {
            inA = !aEnd;
            if (aEnd) ia++;
            aEnd = !aEnd;
        }
        if (xb == x) {
            inB = !bEnd;
            if (bEnd) ib++;
            bEnd = !bEnd;
        }
        bool now = Inside(inA, inB, op);
        if (now && !inside) start = x;
        if (!now && inside && x > start) {
            if (!out.empty() && out.back().right == start)
                out.back().right = x;
            else
                out.push_back(Span{start, x});
        }
        inside = now;
    }
}

} // namespace

void RegionData::SetRect(const RECT& rect)
{
    m_rects.clear();
    RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
           std::max(rect.top, rect.bottom)};
    if (!RectEmpty(r)) m_rects.push_back(r);
}

RECT RegionData::Box() const
{
    if (m_rects.empty()) return RECT{0, 0, 0, 0};
    RECT box{INT_MAX, m_rects.front().top, INT_MIN, m_rects.back().bottom};
    for (const RECT& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    return box;
}

bool RegionData::Contains(int x, int y) const
{
    for (const RECT& r : m_rects) {
        if (r.top > y) break;
        if (y < r.bottom && x >= r.left && x < r.right) return true;
    }
    return false;
}

void RegionData::Offset(int dx, int dy)
{
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

int RegionData::Kind() const
{
    if (m_rects.empty()) return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool RegionData::operator==(const RegionData& other) const
{
    if (m_rects.size() != other.m_rects.size()) return false;
    for (size_t i = 0; i < m_rects.size(); i++) {
        const RECT &p = m_rects[i], &q = other.m_rects[i];
        if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom) return false;
    }
    return true;
}

void RegionData::Combine(RegionData& out, const RegionData& ra, const RegionData& rb, int op)
{
    const std::vector<RECT>& a = ra.m_rects;
    const std::vector<RECT>& b = rb.m_rects;
    std::vector<RECT> result;
    result.reserve(a.size() + b.size() + 4);
    BandWriter writer(result);

    // Bands of a that end above b take no part in the work: they are copied
    // (or dropped for AND). Building a region row by row stays linear in the
    // copy, not in the band arithmetic.
    size_t ia = 0, ib = 0;
    if (!b.empty() && op != RGN_AND) {
        while (ia < a.size() && a[ia].bottom <= b.front().top) ia = BandEnd(a, ia);
        writer.Copy(a, 0, ia);
    }

    std::vector<Span> spans;
    LONG y = INT_MIN;
    while (ia < a.size() || ib < b.size()) {
        LONG aTop = ia < a.size() ? a[ia].top : INT_MAX, aBottom = ia < a.size() ? a[ia].bottom : INT_MAX;
        LONG bTop = ib < b.size() ? b[ib].top : INT_MAX, bBottom = ib < b.size() ? b[ib].bottom : INT_MAX;
        LONG top = std::max(y, std::min(aTop, bTop));
        bool aOn = aTop <= top, bOn = bTop <= top;
        LONG bottom = std::min(aOn ? aBottom : aTop, bOn ? bBottom : bTop);
        size_t aEnd = aOn ? BandEnd(a, ia) : ia;
        size_t bEnd = bOn ? BandEnd(b, ib) : ib;
        CombineSpans(a, ia, aEnd, b, ib, bEnd, op, spans);
        writer.Add(top, bottom, spans);
        y = bottom;
        if (aOn && aBottom == bottom) ia = aEnd;
        if (bOn && bBottom == bottom) ib = bEnd;
        // Once one side is used up, AND and DIFF can produce nothing more
        // from the other side's bands beyond what the loop would add anyway.
        if (op == RGN_AND && (ia >= a.size() || ib >= b.size())) break;
        if (op == RGN_DIFF && ia >= a.size()) break;
    }
    out.m_rects.swap(result);
}

void RegionData::Intersect(const RECT& rect, std::vector<RECT>& out) const
{
    for (const RECT& r : m_rects) {
        if (r.top >= rect.bottom) break;
        RECT c = RectIntersect(r, rect);
        if (!RectEmpty(c)) out.push_back(c);
    }
}

} // namespace plat
