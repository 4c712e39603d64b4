// The 34x34 page icons by name, drawn on the paper colour and keyed.
#include "Setup/pictures/pictures.h"
#include "Setup/pictures/shapes.h"

#include <cmath>
#include <cstring>

namespace {

// Icons are 34x34, as pictures.h declares, and kAll lets each fill reach the whole canvas.
const int kSize = 34;
const Box kAll{0, 0, kSize, kSize};
const Rgb kLine = Hex(0x26221E);

// A shader that ignores the sample point, for outlined fills that need one solid colour.
Shader Flat(Rgb c)
{
    return [c](double, double) { return c; };
}

// A desktop computer: monitor with a blue screen, a tower beside it.
void DrawPc(Canvas& c)
{
    // The tower, stand and base are painted before the monitor, so the monitor's frame covers
    // where they overlap it.
    c.FillOutlined(RoundRect(23, 6, 32.5, 30, 1.5), Gradient(Hex(0xE4E4EA), Hex(0x9C9CA8), 23, 0, 33, 0), kLine, 1,
                   kAll);
    c.Fill(RoundRect(25, 9, 30.5, 11, 0.5), Hex(0x5A5A66), kAll);
    c.Fill(RoundRect(25, 13, 30.5, 15, 0.5), Hex(0x5A5A66), kAll);
    c.Fill(Circle(27.8, 26.5, 1.1), Hex(0x3CCB4A), kAll);
    c.FillOutlined(RoundRect(10, 23, 18, 28, 0.5), Gradient(Hex(0xBDBDC6), Hex(0x7C7C88), 0, 23, 0, 28), kLine, 1,
                   kAll);
    c.FillOutlined(RoundRect(5, 27, 23, 31, 1.5), Gradient(Hex(0xD4D4DC), Hex(0x8E8E9A), 0, 27, 0, 31), kLine, 1, kAll);
    c.FillOutlined(RoundRect(1.5, 4, 26, 24, 2), Gradient(Hex(0xEDEDF2), Hex(0xA4A4B0), 0, 4, 0, 24), kLine, 1, kAll);
    // The screen's gradient runs from the top left towards the lower right. A faint white
    // quadrilateral over its upper left corner then gives it a glare.
    c.Fill(RoundRect(4.5, 7, 23, 21, 1), Gradient(Hex(0x4A90F0), Hex(0x12307A), 4, 7, 18, 21), kAll);
    c.Fill(Polygon({{4.5, 7}, {14, 7}, {8, 15}, {4.5, 15}}), Hex(0xFFFFFF), kAll, 0.18);
}

// A compact disc, the light breaking into colours on it.
void DrawDisk(Canvas& c)
{
    // The dark disc with its centre hole is the outline. The face below is smaller by 0.9 outside
    // and 0.8 around the hole, so a dark edge shows on both sides.
    Shape disc = Minus(Circle(17, 17, 15.5), Circle(17, 17, 3));
    c.Fill(disc, kLine, kAll);
    c.Fill(
        Minus(Circle(17, 17, 14.6), Circle(17, 17, 3.8)),
        [](double x, double y) {
            // r is the distance from the centre in units of 15 pixels, so the colour sheen is none
            // at the centre and grows towards the rim.
            double dx = x - 17, dy = y - 17, r = std::sqrt(dx * dx + dy * dy) / 15;
            // u is 0.5 at the centre and changes along the line from the top left to the bottom
            // right, where the silver is lightest.
            double u = (dx - dy) / (15 * 1.4142) + 0.5; // along the diagonal, 0..1
            Rgb silver = Mix(Hex(0xF4F6FA), Hex(0xA8AEBA), std::abs(u - 0.5) * 1.6);
            // Three bands of the sheen by u: pink to yellow, yellow to cyan, then cyan to violet.
            Rgb sheen = u < 0.33   ? Mix(Hex(0xFF8AC8), Hex(0xFFE680), u / 0.33)
                        : u < 0.66 ? Mix(Hex(0xFFE680), Hex(0x7FE3F0), (u - 0.33) / 0.33)
                                   : Mix(Hex(0x7FE3F0), Hex(0xA88CFF), (u - 0.66) / 0.34);
            return Mix(silver, sheen, 0.45 * r);
        },
        kAll);
    // The light hub and its darker outer ring cover the inner edge of the coloured face.
    c.Fill(Ring(17, 17, 3.8, 6.5), Hex(0xDCE0E8), kAll);
    c.Fill(Ring(17, 17, 6.5, 7.2), Hex(0x9AA0AC), kAll);
}

// A clapperboard.
void DrawVideo(Canvas& c)
{
    c.FillOutlined(RoundRect(3, 13, 31, 31, 1.5), Gradient(Hex(0x4A4A52), Hex(0x1E1E22), 0, 13, 0, 31), kLine, 1, kAll);
    c.Fill(RoundRect(6, 18, 28, 19.2, 0.5), Hex(0xE8E8E8), kAll);
    c.Fill(RoundRect(6, 22, 20, 23.2, 0.5), Hex(0xE8E8E8), kAll);
    c.Fill(RoundRect(6, 26, 24, 27.2, 0.5), Hex(0xE8E8E8), kAll);
    // The striped arm, lifted.
    Shape arm = Turned(RoundRect(3, 6.5, 31, 12, 1), {4, 12}, -0.28);
    c.Fill(arm, kLine, kAll);
    // The arm is filled dark first, and the striped fill is inset by 1, so a dark border stays
    // around the stripes.
    c.Fill(
        Inset(arm, 1),
        [](double x, double y) {
            // Slanted stripes 4.5 wide: the parity of floor((x + 0.6y) / 4.5) picks white or
            // black.
            return std::fmod(std::floor((x + y * 0.6) / 4.5), 2.0) == 0 ? Hex(0xF2F2F2) : Hex(0x222226);
        },
        kAll);
    c.FillOutlined(Circle(5, 12.5, 2.2), Flat(Hex(0xB8B8C0)), kLine, 0.8, kAll);
}

// A loudspeaker with its sound going out.
void DrawAudio(Canvas& c)
{
    Shape box = RoundRect(3, 12, 10, 22, 1);
    Shape cone = Polygon({{9, 12}, {18, 4}, {18, 30}, {9, 22}});
    // Box and cone are unioned, so the outline goes around both as one shape, with no line where
    // they meet.
    c.FillOutlined(Union({box, cone}), Gradient(Hex(0x8C8C98), Hex(0x34343C), 0, 4, 0, 30), kLine, 1, kAll);
    c.Fill(RoundRect(4.5, 13.5, 8.5, 20.5, 0.5), Hex(0xC8C8D0), kAll, 0.5);
    for (double r : {5.5, 9.5, 13.5}) {
        // Each ring is 2.1 thick and cut to a wedge opening right of x = 19, so only the arcs in
        // front of the cone show. The radii 5.5, 9.5 and 13.5 space the arcs 4 apart.
        Shape wave = Intersect(Ring(18, 17, r, r + 2.1),
                               [](double x, double y) { return x > 19 && std::abs(y - 17) < (x - 18) * 1.25; });
        c.Fill(wave, Hex(0x2F6FD0), kAll);
    }
}

// A gamepad: cross on the left, four coloured buttons on the right.
void DrawInput(Canvas& c)
{
    // The two capsules add handles that slant down and outwards from the rounded body.
    Shape body =
        Union({RoundRect(4, 9, 30, 22, 5.5), Capsule({9, 17}, {6.5, 26}, 4.2), Capsule({25, 17}, {27.5, 26}, 4.2)});
    c.FillOutlined(body, Gradient(Hex(0x6A7080), Hex(0x2A2D36), 0, 9, 0, 30), kLine, 1, kAll);
    // The cross is a horizontal bar and a vertical bar overlapping at the centre.
    c.Fill(Union({RoundRect(7.5, 14.5, 15.5, 17.5, 0.6), RoundRect(10, 12, 13, 20, 0.6)}), Hex(0x16161A), kAll);
    struct {
        double x, y;
        uint32_t colour;
    } buttons[] = {{24, 12.5, 0x3CCB4A}, {27.2, 15.8, 0xE04040}, {20.8, 15.8, 0x3A7BE0}, {24, 19, 0xF0C030}};
    for (auto b : buttons)
        c.FillOutlined(
            Circle(b.x, b.y, 1.9),
            Gradient(Mix(Hex(b.colour), Hex(0xFFFFFF), 0.4), Hex(b.colour), b.x - 1, b.y - 1, b.x + 1, b.y + 1), kLine,
            0.6, kAll);
    c.Fill(RoundRect(15, 11, 19, 12.4, 0.6), Hex(0xA0A4B0), kAll);
}

// A toothed wheel.
Shape Gear(Pt centre, double inner, double outer, int teeth, double hole, double phase)
{
    std::vector<Shape> parts{Circle(centre.x, centre.y, inner)};
    // Teeth about as wide as the gaps between them at the rim.
    double half = kPi * inner / teeth * 0.5;
    for (int i = 0; i < teeth; i++)
        parts.push_back(Turned(RoundRect(centre.x - half, centre.y - outer, centre.x + half, centre.y, 0.8), centre,
                               phase + 2 * kPi * i / teeth));
    return Minus(Union(parts), Circle(centre.x, centre.y, hole));
}

// Two gears in mesh: steel and brass.
void DrawAdvanced(Canvas& c)
{
    // The brass gear is drawn first, so the steel gear covers it where their teeth overlap. Its
    // phase of 0.2 turns its teeth.
    c.FillOutlined(Gear({23.5, 23.5}, 6.2, 9, 8, 2.2, 0.2), Gradient(Hex(0xF0D080), Hex(0x9A7020), 16, 16, 32, 32),
                   kLine, 1, kAll);
    c.FillOutlined(Gear({12.5, 12.5}, 8.5, 11.5, 10, 3.3, 0), Gradient(Hex(0xEEF0F4), Hex(0x7C8290), 2, 2, 24, 24),
                   kLine, 1, kAll);
    c.Fill(Ring(12.5, 12.5, 3.3, 5), Hex(0x5C6270), kAll, 0.5);
}

const struct {
    const char* name;
    void (*draw)(Canvas&);
} kIcons[] = {
    {"pc", DrawPc},       {"disk", DrawDisk},   {"video", DrawVideo},
    {"audio", DrawAudio}, {"input", DrawInput}, {"advanced", DrawAdvanced},
};

} // namespace

// Finds the drawing by exact name, the first match in kIcons, and draws it on a fresh
// paper-coloured canvas. For an unknown name it returns false and leaves picture unchanged.
bool DrawPageIcon(const char* name, Picture& picture)
{
    for (const auto& icon : kIcons) {
        if (strcmp(icon.name, name) != 0) continue;
        Canvas canvas(kSize, kSize, Hex(kPaper));
        icon.draw(canvas);
        picture = {kSize, kSize, canvas.Rgb24Keyed(kKey)};
        return true;
    }
    return false;
}
