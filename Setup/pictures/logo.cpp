// The engine's logo: three dice tumbling down, the last and nearest one
// marked with a T; and the small browse button.
#include "Setup/pictures/lettering.h"
#include "Setup/pictures/pictures.h"

namespace {

// Same size as the 35x58 logo that pictures.h declares; kAll lets every fill cover the whole
// canvas.
const int kWidth = 35, kHeight = 58;
const Box kAll{0, 0, kWidth, kHeight};

struct Die {
    Pt centre;
    double size, angle;
    double fade; // towards the paper: the dice further back in the fall are fainter
    // Values 1 to 3 choose the row of spots in DrawDie; 0 draws the lettered T instead.
    int pips;    // 0 for the T
};

void DrawDie(Canvas& c, const Die& d)
{
    Rgb paper = Hex(kPaper);
    auto faded = [&](uint32_t rgb) { return Mix(Hex(rgb), paper, d.fade); };
    // h is the half side. depth shifts the shadow square 9% of the size down and right, so it
    // shows past the face on those two sides.
    double h = d.size / 2, depth = d.size * 0.09;
    auto square = [&](double dx, double dy) {
        return Turned(RoundRect(d.centre.x - h + dx, d.centre.y - h + dy, d.centre.x + h + dx, d.centre.y + h + dy,
                                d.size * 0.22),
                      d.centre, d.angle);
    };
    // The side in shadow, then the face lit from the top left.
    c.FillOutlined(
        square(depth, depth), [&](double, double) { return faded(0x5E160E); }, faded(0x2A0A06), 0.8, kAll);
    Rgb top = faded(0xE2574A), bottom = faded(0x9A2618);
    c.FillOutlined(square(0, 0), Gradient(top, bottom, d.centre.x - h, d.centre.y - h, d.centre.x + h, d.centre.y + h),
                   faded(0x3A0E08), 0.9, kAll);
    Rgb mark = faded(0xFFF1D0);
    if (d.pips == 0) {
        // The T is 62% of the die. The origin centres its advance across the face, and a baseline
        // cap/2 below the centre centres its cap box vertically. It is lettered upright and then
        // turned with the face.
        double cap = d.size * 0.62;
        Box bounds;
        double width = LetteringWidth("T", cap);
        Shape t = Lettering("T", {d.centre.x - width / 2, d.centre.y + cap / 2}, cap, {2.0, 0.95, -0.6}, bounds);
        c.Fill(Turned(t, d.centre, d.angle), mark, kAll);
        return;
    }
    // Row n-1 holds the n spots for n pips, as fractions of the die size from its centre; 2 and 3
    // pips run along the diagonal.
    const Pt spots[][3] = {{{0, 0}}, {{-0.25, -0.25}, {0.25, 0.25}}, {{-0.27, -0.27}, {0, 0}, {0.27, 0.27}}};
    for (int i = 0; i < d.pips; i++) {
        // Each spot is placed on the upright face and then turned about the centre, so it follows
        // the face's angle.
        Pt p = Turn({d.centre.x + spots[d.pips - 1][i].x * d.size, d.centre.y + spots[d.pips - 1][i].y * d.size},
                    d.centre, d.angle);
        c.Fill(Circle(p.x, p.y, d.size * 0.1), mark, kAll);
    }
}

} // namespace

Picture DrawLogo()
{
    Canvas canvas(kWidth, kHeight, Hex(kPaper));
    // Equal wide and thin make the nib round, so its angle of 0 has no effect.
    Nib trail{0.55, 0.55, 0};
    Rgb ink = Mix(Hex(kInk), Hex(kPaper), 0.45);
    canvas.Fill(PenStroke(Bezier({4, 16}, {5, 22}, {9, 25}, {14, 26}), trail), ink, kAll);
    canvas.Fill(PenStroke(Bezier({31, 24}, {33, 28}, {33, 31}, {31, 34}), trail), ink, kAll);
    // Drawn from back to front, so the nearest, unfaded T die paints over the others and over the
    // two trails.
    DrawDie(canvas, {{9, 8}, 9, 0.55, 0.55, 1});
    DrawDie(canvas, {{22.5, 19}, 13, -0.4, 0.3, 3});
    DrawDie(canvas, {{17, 42.5}, 23, 0.17, 0, 0});
    return {kWidth, kHeight, canvas.Rgb24Keyed(kKey)};
}

Picture DrawBrowse()
{
    // Unlike the logo, the button is not keyed: Rgb24 keeps the paper corners outside the rounded
    // rectangle.
    Canvas canvas(36, 15, Hex(kPaper));
    Box all{0, 0, 36, 15};
    canvas.FillOutlined(RoundRect(0.5, 0.5, 35.5, 14.5, 3.5), Gradient(Hex(0xFBF1D8), Hex(0xD2B27C), 0, 1, 0, 14),
                        Hex(0x6B4722), 1, all);
    for (double x : {12.5, 18.0, 23.5}) canvas.Fill(Circle(x, 9.5, 1.5), Hex(kInk), all);
    return {36, 15, canvas.Rgb24()};
}
