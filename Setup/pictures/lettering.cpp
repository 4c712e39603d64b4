/*
 * Writes text as strokes of a broad pen from a small built-in table of glyphs, so no font is
 * needed. Lettering walks the text and moves each known glyph's stroke points from cap-height
 * units to pixels at the current pen position. It flattens those points into paths and makes each
 * path a pen stroke; the strokes are joined into one shape at the end. LetteringWidth adds up the
 * same advances, so a caller can centre text before drawing it, as the scroll title and the T die
 * do. Characters not in the table add nothing to either.
 */
#include "Setup/pictures/lettering.h"

#include <algorithm>

namespace {

// One pen stroke: straight when only two points, else cubic Bezier pieces
// chained through every third point. Units are the cap height, the baseline
// at y = 1 and the cap line at y = 0.
struct Stroke {
    // Points used: 2 for a straight line, otherwise 1 + 3k for k chained cubics (10 gives three
    // pieces, 7 two, 4 one).
    int count;
    Pt points[10];
};

struct Glyph {
    char letter;
    // Advance in cap heights, not counting the gap kSpacing added after every letter.
    double advance;
    // How many entries of stroke are used, at most 3.
    int strokes;
    Stroke stroke[3];
};

// Find searches this table in order and returns the first entry whose letter matches.
const Glyph kGlyphs[] = {
    {'S',
     0.64,
     1,
     {{10,
       {{0.57, 0.15},
        {0.49, -0.02},
        {0.12, -0.05},
        {0.11, 0.22},
        {0.10, 0.46},
        {0.57, 0.47},
        {0.57, 0.75},
        {0.57, 1.05},
        {0.10, 1.06},
        {0.04, 0.84}}}}},
    {'e',
     0.52,
     1,
     {{10,
       {{0.07, 0.70},
        {0.20, 0.69},
        {0.34, 0.68},
        {0.45, 0.66},
        {0.46, 0.40},
        {0.06, 0.35},
        {0.05, 0.72},
        {0.04, 1.05},
        {0.38, 1.06},
        {0.47, 0.90}}}}},
    {'t',
     0.42,
     2,
     {{7, {{0.17, 0.12}, {0.17, 0.5}, {0.17, 0.7}, {0.17, 0.86}, {0.17, 1.04}, {0.32, 1.03}, {0.39, 0.92}}},
      {2, {{0.02, 0.43}, {0.36, 0.43}}}}},
    {'u',
     0.57,
     2,
     {{4, {{0.04, 0.42}, {0.05, 0.97}, {0.40, 1.08}, {0.46, 0.64}}},
      {4, {{0.47, 0.41}, {0.47, 0.80}, {0.46, 1.02}, {0.56, 0.98}}}}},
    {'p',
     0.58,
     2,
     {{2, {{0.07, 0.41}, {0.07, 1.38}}},
      {7, {{0.07, 0.58}, {0.17, 0.35}, {0.52, 0.36}, {0.52, 0.70}, {0.52, 1.04}, {0.17, 1.05}, {0.07, 0.88}}}}},
    {'T', 0.62, 2, {{2, {{0.31, 0.06}, {0.31, 1.0}}}, {4, {{0.02, 0.08}, {0.20, 0.02}, {0.42, 0.10}, {0.62, 0.02}}}}},
};

// Gap between letters in cap heights; LetteringWidth takes off the one after the last letter.
const double kSpacing = 0.06;

const Glyph* Find(char letter)
{
    for (const Glyph& g : kGlyphs)
        if (g.letter == letter) return &g;
    return nullptr;
}

} // namespace

double LetteringWidth(const char* text, double cap)
{
    double width = 0;
    for (const char* c = text; *c; c++)
        if (const Glyph* g = Find(*c)) width += (g->advance + kSpacing) * cap;
    // For "T" at cap 25: (0.62 + 0.06) * 25 = 17, less 1.5 gives 15.5. Text with no known letters
    // gives -0.06 * cap, which is clamped to 0.
    return std::max(0.0, width - kSpacing * cap);
}

Shape Lettering(const char* text, Pt origin, double cap, Nib nib, Box& bounds)
{
    std::vector<Shape> strokes;
    // Starts as the zero-width cap box, from the cap line to the baseline at the origin, so even
    // unknown text gets a sensible box.
    bounds = {origin.x, origin.y - cap, origin.x, origin.y};
    double x = origin.x;
    for (const char* c = text; *c; c++) {
        const Glyph* g = Find(*c);
        if (!g) continue;
        for (int s = 0; s < g->strokes; s++) {
            const Stroke& stroke = g->stroke[s];
            auto at = [&](int i) {
                // Glyph y = 1 lands on origin.y and y = 0 lands a cap above it. For example, the
                // T's (0.31, 0.06) at cap 25 with x = 10 becomes (17.75, origin.y - 23.5).
                return Pt{x + stroke.points[i].x * cap, origin.y + (stroke.points[i].y - 1) * cap};
            };
            std::vector<Pt> path;
            if (stroke.count == 2)
                path = {at(0), at(1)};
            else
                for (int i = 0; i + 3 < stroke.count; i += 3)
                    Append(path, Bezier(at(i), at(i + 1), at(i + 2), at(i + 3)));
            // PenStroke reaches up to the larger nib semi-axis from the path, so that is the
            // margin the bounds need.
            Box b = Bounds(path, std::max(nib.wide, nib.thin));
            bounds = {std::min(bounds.x0, b.x0), std::min(bounds.y0, b.y0), std::max(bounds.x1, b.x1),
                      std::max(bounds.y1, b.y1)};
            strokes.push_back(PenStroke(path, nib));
        }
        // Only known glyphs advance the pen, because unknown ones are skipped by the continue
        // above.
        x += (g->advance + kSpacing) * cap;
    }
    return Union(strokes);
}
