// GradientFill: triangles shaded by barycentric interpolation of the vertex
// colours, and horizontal or vertical rectangles.
#include "gdi/objects.h"

#include <algorithm>

using namespace plat;

namespace {

// Twice the signed area of (a, b, p). Coordinates anywhere in the 32-bit
// range make products of up to 66 bits, and colour sums of these up to 82.
using Wide = __int128;

// Zero when p lies on the line through a and b. The 128-bit products keep full coordinate ranges
// exact.
Wide Edge(const TRIVERTEX& a, const TRIVERTEX& b, int64_t px, int64_t py)
{
    return (Wide)((int64_t)b.x - a.x) * (py - a.y) - (Wide)((int64_t)b.y - a.y) * (px - a.x);
}

// Pixels on an edge belong to the triangle only for top and left edges, so
// triangles sharing an edge cover each pixel once.
bool TopLeft(const TRIVERTEX& a, const TRIVERTEX& b)
{
    return (a.y == b.y && b.x > a.x) || b.y < a.y;
}

// The three weights sum to area, so sum / area is the weighted average of the 16-bit channel
// values, and >> 8 keeps the high byte. Example: a pixel on vertex 0, whose Red is 0xFF00, gets
// red 0xFF. The result is laid out as 0x00RRGGBB.
uint32_t Mix(const TRIVERTEX* v[3], const Wide w[3], Wide area)
{
    auto channel = [&](COLOR16 TRIVERTEX::*c) {
        Wide sum = w[0] * (v[0]->*c) + w[1] * (v[1]->*c) + w[2] * (v[2]->*c);
        return (uint32_t)((sum / area) >> 8) & 0xFF;
    };
    return channel(&TRIVERTEX::Red) << 16 | channel(&TRIVERTEX::Green) << 8 | channel(&TRIVERTEX::Blue);
}

void Triangle(Surface& s, bool mono, const std::vector<RECT>& clip, const TRIVERTEX& p0, const TRIVERTEX& p1,
              const TRIVERTEX& p2)
{
    const TRIVERTEX* v[3] = {&p0, &p1, &p2};
    Wide area = Edge(p0, p1, p2.x, p2.y);
    if (area == 0) return;
    // Swapping two vertices flips the winding, so points inside give positive weights for every
    // edge.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    // Edge i runs from v[i+1] to v[i+2]; its function weighs vertex i.
    bool topLeft[3];
    for (int i = 0; i < 3; i++) topLeft[i] = TopLeft(*v[(i + 1) % 3], *v[(i + 2) % 3]);
    // The maximum vertex coordinate is inclusive, hence the +1, done in 64 bits before ClampLong.
    RECT box{std::min({p0.x, p1.x, p2.x}), std::min({p0.y, p1.y, p2.y}),
             ClampLong((int64_t)std::max({p0.x, p1.x, p2.x}) + 1),
             ClampLong((int64_t)std::max({p0.y, p1.y, p2.y}) + 1)};
    for (const RECT& c : clip) {
        RECT r = RectIntersect(box, c);
        for (int y = r.top; y < r.bottom; y++) {
            uint32_t* row = s.Row(y);
            for (int x = r.left; x < r.right; x++) {
                Wide w[3];
                bool inside = true;
                for (int i = 0; i < 3 && inside; i++) {
                    w[i] = Edge(*v[(i + 1) % 3], *v[(i + 2) % 3], x, y);
                    // The loop stops at the first failing edge, and the weights it did not reach
                    // are never read.
                    inside = w[i] > 0 || (w[i] == 0 && topLeft[i]);
                }
                if (!inside) continue;
                uint32_t p = Mix(v, w, area);
                row[x] = mono ? MonoPixel(p) : p;
            }
        }
    }
}

void RectGradient(Surface& s, bool mono, const std::vector<RECT>& clip, const TRIVERTEX& a, const TRIVERTEX& b,
                  bool vertical)
{
    RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // The vertex with the smaller coordinate on the gradient axis supplies the starting colour,
    // whichever of UpperLeft and LowerRight it is. If both indices name one vertex, the box is
    // empty and span is 0.
    const TRIVERTEX& first = vertical ? (a.y <= b.y ? a : b) : (a.x <= b.x ? a : b);
    const TRIVERTEX& last = &first == &a ? b : a;
    int64_t span = vertical ? (int64_t)box.bottom - box.top : (int64_t)box.right - box.left;
    if (span <= 0) return;
    auto at = [&](int64_t t) {
        auto ch = [&](COLOR16 TRIVERTEX::*c) {
            // t runs from 0 to span - 1, so the last colour is approached but not reached.
            // Example: span 4, red from 0 to 0xFF00. At t = 3, red is 0xBF40, giving 0xBF.
            int64_t v = first.*c + ((int64_t)(last.*c) - first.*c) * t / span;
            return (uint32_t)(v >> 8) & 0xFF;
        };
        return ch(&TRIVERTEX::Red) << 16 | ch(&TRIVERTEX::Green) << 8 | ch(&TRIVERTEX::Blue);
    };
    for (const RECT& c : clip) {
        RECT r = RectIntersect(box, c);
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) {
                uint32_t p = at(vertical ? (int64_t)y - box.top : (int64_t)x - box.left);
                s.Row(y)[x] = mono ? MonoPixel(p) : p;
            }
    }
}

} // namespace

// Mesh indices are checked one element at a time, and the first bad one returns FALSE after the
// earlier elements have been drawn. With no surface, indices are still checked but nothing is
// drawn.
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG count, void* mesh, ULONG meshCount, ULONG mode)
{
    DC* dc = FindDC(hdc);
    if (!dc || !vertices || !mesh) return FALSE;
    if (mode != GRADIENT_FILL_TRIANGLE && mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return FALSE;
    bool mono = false;
    Surface* s = Target(*dc, &mono);
    std::vector<RECT> clip;
    ClipRects(*dc, clip);
    for (ULONG i = 0; i < meshCount; i++) {
        if (mode == GRADIENT_FILL_TRIANGLE) {
            const GRADIENT_TRIANGLE& t = ((const GRADIENT_TRIANGLE*)mesh)[i];
            if (t.Vertex1 >= count || t.Vertex2 >= count || t.Vertex3 >= count) return FALSE;
            if (s) Triangle(*s, mono, clip, vertices[t.Vertex1], vertices[t.Vertex2], vertices[t.Vertex3]);
        } else {
            const GRADIENT_RECT& g = ((const GRADIENT_RECT*)mesh)[i];
            if (g.UpperLeft >= count || g.LowerRight >= count) return FALSE;
            if (s)
                RectGradient(*s, mono, clip, vertices[g.UpperLeft], vertices[g.LowerRight],
                             mode == GRADIENT_FILL_RECT_V);
        }
    }
    return TRUE;
}
