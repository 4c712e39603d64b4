// The drawing surface of the picture generator: colours in floating point,
// shapes as inside-tests sampled on a fixed grid inside each pixel, so every
// run on every machine paints the same bytes (only +, -, *, / and sqrt, which
// IEEE arithmetic rounds the same everywhere).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// 0xRRGGBB as a colour.
Rgb Hex(uint32_t rgb);
// a where t is 0, b where t is 1.
Rgb Mix(Rgb a, Rgb b, double t);
// The colour darkened (factor < 1) or brightened (> 1); channels are clamped on output.
Rgb Scale(Rgb c, double factor);

// A point is inside when the test says so; coordinates are pixels, the
// centre of pixel (x, y) being (x + 0.5, y + 0.5).
using Shape = std::function<bool(double x, double y)>;
using Shader = std::function<Rgb(double x, double y)>;

struct Box {
    double x0, y0, x1, y1;
};

// A linear gradient from one colour at a to another at b.
Shader Gradient(Rgb from, Rgb to, double ax, double ay, double bx, double by);
// The part of the shape at least the distance inside its edge (tested in
// eight directions, which is close enough for outlines of a pixel or two).
Shape Inset(Shape shape, double distance);

class Canvas {
public:
    Canvas(int width, int height, Rgb fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb& At(int x, int y) { return m_pixels[y * m_width + x]; }
    Rgb At(int x, int y) const { return m_pixels[y * m_width + x]; }
    // How much of the pixel has been painted over, 0 to 1.
    double Covered(int x, int y) const { return m_covered[y * m_width + x]; }

    // Paints the shade over the part of each pixel the shape covers (4x4
    // samples), at the given opacity, within the box.
    void Fill(const Shape& shape, const Shader& shade, Box within, double opacity = 1);
    void Fill(const Shape& shape, Rgb colour, Box within, double opacity = 1);
    // The shape in the line colour, and inside it, the width in, the shade.
    void FillOutlined(const Shape& shape, const Shader& shade, Rgb line, double width, Box within);
    // Every pixel through a function of its centre and its present colour.
    void Shade(const std::function<Rgb(double x, double y, Rgb old)>& shade);

    // Rows of 8-bit red, green, blue. With a key, every pixel nothing painted
    // over is the key colour exactly and every other pixel keeps its colour.
    std::vector<uint8_t> Rgb24() const;
    std::vector<uint8_t> Rgb24Keyed(uint32_t key) const;

private:
    int m_width, m_height;
    std::vector<Rgb> m_pixels;
    std::vector<double> m_covered;
};

// Appends the colour as 8-bit red, green, blue, each clamped to 0..255.
void AppendRgb(std::vector<uint8_t>& out, Rgb c);

// Writes the rows as a 24-bit RGB PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
