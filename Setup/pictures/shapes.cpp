/*
 * Shapes are point tests: each constructor returns a closure over its parameters, and Union,
 * Minus, Intersect and Turned build new closures from others. Nothing is drawn until a caller asks
 * about each point. Paths are lists of points: Bezier samples a cubic, Append chains pieces,
 * Bounds boxes them, and PenStroke thickens them into the area a turned elliptical nib covers.
 * Sine, cosine and value noise are computed here from fixed series and an integer hash seeded by
 * the caller, so results depend only on the arguments.
 */
#include "Setup/pictures/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

double Sin(double radians)
{
    // Into -pi..pi, then the series to the 25th power: below 1e-12 off.
    double turns = std::floor(radians / (2 * kPi) + 0.5);
    double x = radians - turns * 2 * kPi;
    double term = x, sum = x;
    for (int n = 1; n < 13; n++) {
        // Each term comes from the one before it; n = 1 turns x into -x³/6, and so on through the
        // odd powers.
        term = -term * x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Cos(double radians)
{
    // Shifts by a quarter turn, so cos(0) is sin(pi/2).
    return Sin(radians + kPi / 2);
}

// With y growing downwards, as the glyph units and the page use, a positive angle turns p
// clockwise on the picture.
Pt Turn(Pt p, Pt centre, double radians)
{
    double c = Cos(radians), s = Sin(radians);
    double dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

Shape Circle(double cx, double cy, double r)
{
    // Points on the circle count as inside; squared distances avoid a square root.
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) {
        double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1;
    };
}

Shape Ring(double cx, double cy, double inner, double outer)
{
    return [=](double x, double y) {
        double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // Both radii are inclusive, so rings that share a radius, like the CD hub's, leave no gap
        // between them.
        return d >= inner * inner && d <= outer * outer;
    };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius)
{
    return [=](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // dx and dy measure how far the point lies past the rectangle shrunk by radius, 0 along
        // the straight sides, so only the corners test a circle. For a box 0..10 with radius 2,
        // (0.5, 0.5) gives 1.5² + 1.5² = 4.5 > 4, which is outside.
        double dx = std::max({x0 + radius - x, 0.0, x - (x1 - radius)});
        double dy = std::max({y0 + radius - y, 0.0, y - (y1 - radius)});
        return dx * dx + dy * dy <= radius * radius;
    };
}

namespace {

// Squared distance from p to the segment ab.
double SegmentDistance2(Pt p, Pt a, Pt b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    // t is the projection of p onto ab, clamped to the segment; when a and b coincide it is 0,
    // giving the distance to a.
    double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

} // namespace

Shape Capsule(Pt a, Pt b, double radius)
{
    return [=](double x, double y) { return SegmentDistance2({x, y}, a, b) <= radius * radius; };
}

Shape Polygon(std::vector<Pt> points)
{
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        // Even-odd ray casting: j trails i, starting at the last point, so the closing edge is
        // tested too.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Pt &a = points[i], &b = points[j];
            // The first test means the edge straddles the horizontal through y, which also keeps
            // b.y - a.y from being zero in the division.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}

Shape Union(std::vector<Shape> shapes)
{
    // Answers true at the first shape that contains the point; an empty list contains nothing.
    return [shapes = std::move(shapes)](double x, double y) {
        for (const Shape& s : shapes)
            if (s(x, y)) return true;
        return false;
    };
}

Shape Minus(Shape shape, Shape cut)
{
    return [=](double x, double y) { return shape(x, y) && !cut(x, y); };
}

Shape Intersect(Shape a, Shape b)
{
    return [=](double x, double y) { return a(x, y) && b(x, y); };
}

Shape Turned(Shape shape, Pt centre, double radians)
{
    // Turns the sample point back by -radians about centre before asking the shape, so the shape
    // appears turned by +radians, the same way Turn moves points.
    double c = Cos(-radians), s = Sin(-radians);
    return [=](double x, double y) {
        double dx = x - centre.x, dy = y - centre.y;
        return shape(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
    };
}

std::vector<Pt> Bezier(Pt p0, Pt p1, Pt p2, Pt p3, int steps)
{
    std::vector<Pt> out;
    // Returns steps + 1 points, both end points included, so consecutive pieces meet exactly at
    // their shared point.
    for (int i = 0; i <= steps; i++) {
        double t = (double)i / steps, u = 1 - t;
        // Cubic Bernstein weights, which always add up to 1.
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return out;
}

void Append(std::vector<Pt>& path, const std::vector<Pt>& more)
{
    // Drops the first point of more only when it equals the last point of path, so chained Bezier
    // pieces keep no doubled joint.
    bool joint = !path.empty() && !more.empty() && path.back().x == more.front().x && path.back().y == more.front().y;
    path.insert(path.end(), more.begin() + (joint ? 1 : 0), more.end());
}

Shape PenStroke(std::vector<Pt> path, Nib nib)
{
    // In the nib's own frame, scaled so the nib is a unit circle, the stroke
    // is every point within 1 of the path.
    double c = Cos(-nib.angle), s = Sin(-nib.angle);
    // Turns by -angle and divides by wide and thin, so wide and thin act as the nib's semi-axes
    // along and across its angle.
    auto toNib = [=](Pt p) { return Pt{(p.x * c - p.y * s) / nib.wide, (p.x * s + p.y * c) / nib.thin}; };
    std::vector<Pt> local;
    for (Pt p : path) local.push_back(toNib(p));
    // The box in page coordinates, with the larger semi-axis as margin, rejects far points before
    // the loop over segments.
    Box box = Bounds(path, std::max(nib.wide, nib.thin));
    return [=](double x, double y) {
        if (x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1) return false;
        Pt p = toNib({x, y});
        // A one-point path still stamps the nib once.
        if (local.size() == 1) return SegmentDistance2(p, local[0], local[0]) <= 1;
        for (size_t i = 1; i < local.size(); i++)
            if (SegmentDistance2(p, local[i - 1], local[i]) <= 1) return true;
        return false;
    };
}

Box Bounds(const std::vector<Pt>& path, double margin)
{
    // Reads path[0], so the path must not be empty.
    Box box{path[0].x, path[0].y, path[0].x, path[0].y};
    for (Pt p : path) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return {box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
}

namespace {

// Hashes a lattice corner and the seed into a value from 0 to 1; the low 24 bits are divided by
// their maximum, so both 0 and 1 can occur.
double Lattice(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u ^ (uint32_t)x * 0x85EBCA6Bu ^ (uint32_t)y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

} // namespace

double SmoothStep(double edge0, double edge1, double v)
{
    // For example, SmoothStep(0.5, 10, 5.25): t = 0.5 and the result is 0.5. The value is 0 at or
    // below edge0 and 1 at or beyond edge1.
    double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double Noise(double x, double y, uint32_t seed)
{
    // Value noise: the four lattice corners around the point are blended with smoothstep weights,
    // so the result equals the lattice value at integer coordinates and is smooth between them.
    int ix = (int)std::floor(x), iy = (int)std::floor(y);
    double fx = SmoothStep(0, 1, x - ix), fy = SmoothStep(0, 1, y - iy);
    double top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * fx;
    double bottom = Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

double Fractal(double x, double y, double size, int octaves, uint32_t seed)
{
    // Each octave halves both the size and the weight and uses its own seed, seed + i. Dividing by
    // the summed weights, 1.875 for four octaves, keeps the result between 0 and 1.
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; i++) {
        sum += Noise(x / size, y / size, seed + i) * weight;
        total += weight;
        weight *= 0.5;
        size *= 0.5;
    }
    return sum / total;
}
