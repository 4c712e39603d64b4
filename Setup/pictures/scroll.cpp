// The background: a parchment scroll rolled at its top and bottom, with the
// program's title lettered under the top roll. Where the page puts its icon,
// buttons and logo the paper is plain, so nothing competes with them.
#include "Setup/pictures/lettering.h"
#include "Setup/pictures/pictures.h"

#include <algorithm>
#include <cmath>

namespace {

const int kWidth = 240, kHeight = 315;

// Where the page draws: the paper there is the plain colour kPaper.
const Box kCalm[] = {
    {30, 55, 64, 89},    // the page icon
    {20, 100, 220, 252}, // the buttons
    {174, 206, 209, 264} // the engine's logo
};

struct Roll {
    double cy, ry, x0, x1, capRx;
};
const Roll kTopRoll{14, 11, 11, 229, 6};
const Roll kBottomRoll{300, 11, 11, 229, 6};

const uint32_t kSeed = 0x5C0011;

// The sheet's sides, a little uneven as cut by hand, curving in a touch
// between the rolls.
double SheetLeft(double y)
{
    double t = (y - kTopRoll.cy) / (kBottomRoll.cy - kTopRoll.cy);
    return 12 + 1.6 * t * (1 - t) * 4 + (Noise(y / 11, 3.5, kSeed) - 0.5) * 1.6;
}
double SheetRight(double y)
{
    double t = (y - kTopRoll.cy) / (kBottomRoll.cy - kTopRoll.cy);
    return 228 - 1.6 * t * (1 - t) * 4 + (Noise(y / 11, 9.5, kSeed) - 0.5) * 1.6;
}

bool InRoll(const Roll& r, double x, double y)
{
    if (y < r.cy - r.ry || y > r.cy + r.ry) return false;
    if (x >= r.x0 && x <= r.x1) return true;
    return Ellipse(r.x0, r.cy, r.capRx, r.ry)(x, y) || Ellipse(r.x1, r.cy, r.capRx, r.ry)(x, y);
}

bool InSheet(double x, double y)
{
    return y >= kTopRoll.cy && y <= kBottomRoll.cy && x >= SheetLeft(y) && x <= SheetRight(y);
}

bool InScroll(double x, double y)
{
    return InRoll(kTopRoll, x, y) || InRoll(kBottomRoll, x, y) || InSheet(x, y);
}

// 0 inside the places the page draws on, rising to 1 a few pixels away.
double Liveliness(double x, double y)
{
    double nearest = 1e9;
    for (const Box& b : kCalm) {
        double dx = std::max({b.x0 - x, 0.0, x - b.x1}), dy = std::max({b.y0 - y, 0.0, y - b.y1});
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
    return SmoothStep(0.5, 10, nearest);
}

Rgb Paper(double x, double y)
{
    Rgb paper = Hex(kPaper);
    double live = Liveliness(x, y);
    if (live == 0) return paper;
    // Cloudy fibres and a fine grain, then darker, browner edges where the
    // sheet was handled, and the shadows the rolls cast.
    double cloud = Fractal(x, y * 1.3, 28, 4, kSeed) - 0.5;
    double grain = Noise(x * 0.8, y * 0.8, kSeed + 9) - 0.5;
    double stain = SmoothStep(0.6, 0.8, Fractal(x + 300, y, 45, 3, kSeed + 20));
    double edge = std::min(x - SheetLeft(y), SheetRight(y) - x);
    double burn = (1 - SmoothStep(0, 9, edge)) * (0.7 + 0.6 * Noise(x / 3, y / 3, kSeed + 30));
    double shade = 0.3 * (1 - SmoothStep(kTopRoll.cy + kTopRoll.ry, kTopRoll.cy + kTopRoll.ry + 9, y)) +
                   0.25 * SmoothStep(kBottomRoll.cy - kBottomRoll.ry - 9, kBottomRoll.cy - kBottomRoll.ry, y);
    Rgb c = Scale(paper, 1 + 0.09 * cloud + 0.045 * grain);
    c = Mix(c, Hex(0xD2A86C), 0.25 * stain);
    c = Mix(c, Hex(0x8A5A2B), 0.45 * burn);
    c = Mix(c, Hex(0x5A4026), shade);
    return Mix(paper, c, live);
}

// A roll seen from the front: a lit cylinder with the sheet's edge wound on
// it, and the spiral of paper showing at both ends.
void DrawRoll(Canvas& canvas, const Roll& r, bool top)
{
    Rgb dark = Hex(0x6B4722), light = Hex(0xF6E7C4);
    auto body = [&](double x, double y) { return x >= r.x0 && x <= r.x1 && std::abs(y - r.cy) <= r.ry; };
    canvas.Fill(body,
                [&](double x, double y) {
                    double v = (y - r.cy) / r.ry;
                    double facing = std::sqrt(std::max(0.0, 1 - v * v));
                    double lit = std::clamp(0.25 + 0.6 * facing - 0.3 * v, 0.0, 1.0);
                    double shine = std::max(0.0, 1 - (v + 0.45) * (v + 0.45) / 0.03);
                    Rgb c = Mix(dark, light, lit);
                    c = Mix(c, Hex(0xFFF8E6), 0.45 * shine);
                    // The sheet's last turn ends in a thin line along the roll.
                    double wound = top ? 0.62 : -0.62;
                    if (std::abs(v - wound) < 0.09) c = Mix(c, dark, 0.55);
                    return Scale(c, 1 + 0.05 * (Noise(x / 4, y / 2, kSeed + 40) - 0.5));
                },
                {r.x0, r.cy - r.ry, r.x1, r.cy + r.ry + 1});
    for (double cx : {r.x0, r.x1}) {
        canvas.Fill(Ellipse(cx, r.cy, r.capRx, r.ry),
                    [&](double x, double y) {
                        double u = (x - cx) / r.capRx, v = (y - r.cy) / r.ry;
                        double radius = std::sqrt(u * u + v * v);
                        double turn = radius * 4.2 - std::floor(radius * 4.2);
                        Rgb c = Mix(Hex(0xB48A52), Hex(0xEAD4A2), 0.5 - 0.4 * v);
                        if (turn < 0.22 || radius > 0.9) c = Mix(c, dark, 0.7);
                        if (radius < 0.2) c = Hex(0x4A3018);
                        return c;
                    },
                    {cx - r.capRx - 1, r.cy - r.ry - 1, cx + r.capRx + 1, r.cy + r.ry + 1});
    }
}

} // namespace

Picture DrawBackground()
{
    Canvas canvas(kWidth, kHeight, Hex(kPaper));
    canvas.Shade([](double x, double y, Rgb) { return Paper(x, y); });

    const char* title = "Setup";
    double cap = 25;
    Box bounds;
    Nib nib{2.3, 0.6, -35 * kPi / 180};
    Shape letters = Lettering(title, {120 - LetteringWidth(title, cap) / 2, 53}, cap, nib, bounds);
    canvas.Fill(letters, Hex(kInk), bounds);
    // A small swash under the title, mirrored about a diamond.
    Nib fine{1.0, 0.3, -35 * kPi / 180};
    Box rule{70, 60, 170, 76};
    for (double side : {-1.0, 1.0}) {
        auto at = [side](double dx, double y) { return Pt{120 + side * dx, y}; };
        canvas.Fill(PenStroke(Bezier(at(44, 70), at(28, 64.5), at(14, 71.5), at(5, 68)), fine), Hex(kInk), rule, 0.85);
    }
    canvas.Fill(Polygon({{120, 65}, {123, 68}, {120, 71}, {117, 68}}), Hex(kInk), rule, 0.85);

    DrawRoll(canvas, kTopRoll, true);
    DrawRoll(canvas, kBottomRoll, false);

    // The outline is hard: a pixel is the key or paper, never between, so
    // the window shaped by it has no pink fringe. A dark rim inside it
    // gives the edge its line.
    std::vector<bool> inside(kWidth * kHeight);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) inside[y * kWidth + x] = InScroll(x + 0.5, y + 0.5);
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight && inside[y * kWidth + x]; };
    Picture picture{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            Rgb c = Hex(kKey);
            if (in(x, y)) {
                int rim = 0;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) rim += !in(x + dx, y + dy);
                c = Mix(canvas.At(x, y), Hex(0x4E3218), std::min(0.75, rim * 0.2));
            }
            AppendRgb(picture.rgb, c);
        }
    }
    return picture;
}
