/*
 * Provides colour helpers, a canvas that records both colour and coverage per pixel, and a PNG
 * writer. Fill tests each pixel in the box on a 4x4 grid of sample points and blends the shader's
 * colour at the pixel centre by the hit fraction times opacity. It also raises the pixel's
 * coverage, which Rgb24Keyed reads to choose between the key and the pixel's colour. Colours leave
 * as bytes through AppendRgb, and WritePng writes such rows.
 */
#include "Setup/pictures/canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Sixteen samples per pixel give coverage in steps of 1/16: six hits at opacity 1 blend by 0.375.
const int kSamples = 4; // per pixel and axis

} // namespace

void AppendRgb(std::vector<uint8_t>& out, Rgb c)
{
    // Rounded to nearest, 0.5 gives 127.5 and so 128; channels pushed past 0..1, as by Scale,
    // clamp to 0 or 255.
    for (double v : {c.r, c.g, c.b}) out.push_back((uint8_t)std::clamp((int)std::lround(v * 255.0), 0, 255));
}

Rgb Hex(uint32_t rgb)
{
    return {(rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}

Shader Gradient(Rgb from, Rgb to, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    return [=](double x, double y) {
        // The offset from a projected onto b - a, divided by its squared length: 0 at a, 1 at b,
        // clamped beyond; with a = (0, 0) and b = (0, 32), y = 8 gives 0.25.
        return Mix(from, to, std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0));
    };
}

Shape Inset(Shape shape, double distance)
{
    // e is d divided by the square root of two, so the four diagonal probes also lie at distance
    // d.
    double d = distance, e = distance * 0.7071067811865476;
    return [=](double x, double y) {
        return shape(x, y) && shape(x - d, y) && shape(x + d, y) && shape(x, y - d) && shape(x, y + d) &&
               shape(x - e, y - e) && shape(x + e, y - e) && shape(x - e, y + e) && shape(x + e, y + e);
    };
}

Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(width), m_height(height), m_pixels(width * height, fill), m_covered(width * height, 0.0)
{}

void Canvas::Fill(const Shape& shape, const Shader& shade, Box within, double opacity)
{
    // The box is widened to whole pixels and clipped to the canvas: x0 = 1.3 and x1 = 4.2 cover
    // columns 1 to 4.
    int x0 = std::max(0, (int)std::floor(within.x0)), y0 = std::max(0, (int)std::floor(within.y0));
    int x1 = std::min(m_width, (int)std::ceil(within.x1)), y1 = std::min(m_height, (int)std::ceil(within.y1));
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; sy++)
                for (int sx = 0; sx < kSamples; sx++)
                    if (shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) hits++;
            // Pixels without a hit keep both colour and coverage.
            if (!hits) continue;
            double a = opacity * hits / (kSamples * kSamples);
            Rgb& p = At(x, y);
            p = Mix(p, shade(x + 0.5, y + 0.5), a);
            double& covered = m_covered[y * m_width + x];
            // Coverage combines like alpha: two fills at 0.5 give 0.75.
            covered = covered + (1 - covered) * a;
        }
    }
}

void Canvas::Fill(const Shape& shape, Rgb colour, Box within, double opacity)
{
    Fill(
        shape, [colour](double, double) { return colour; }, within, opacity);
}

void Canvas::FillOutlined(const Shape& shape, const Shader& shade, Rgb line, double width, Box within)
{
    Fill(shape, line, within);
    // The inset shade covers all but a band the line width wide, leaving the line colour there.
    Fill(Inset(shape, width), shade, within);
}

void Canvas::Shade(const std::function<Rgb(double x, double y, Rgb old)>& shade)
{
    for (int y = 0; y < m_height; y++)
        for (int x = 0; x < m_width; x++) At(x, y) = shade(x + 0.5, y + 0.5, At(x, y));
}

std::vector<uint8_t> Canvas::Rgb24() const
{
    std::vector<uint8_t> out;
    for (const Rgb& p : m_pixels) AppendRgb(out, p);
    return out;
}

std::vector<uint8_t> Canvas::Rgb24Keyed(uint32_t key) const
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < m_pixels.size(); i++) {
        // A sliver of paint too faint to see would only fringe the key.
        if (m_covered[i] < 1.0 / 16)
            AppendRgb(out, Hex(key));
        else
            AppendRgb(out, m_pixels[i]);
    }
    return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on a write error after setup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows are top-down, width * 3 bytes each, so rgb must hold width * height * 3 bytes.
    for (int y = 0; y < height; y++) png_write_row(png, rgb.data() + (size_t)y * width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // fclose's result catches a failure of the final flush.
    return fclose(file) == 0;
}
