/*
 * Converts between GDI colours and libpng's simplified interface. The writers fill a packed RGB or
 * RGBA buffer row by row, and the reader asks libpng for RGB and repacks it into a Picture.
 */
#include "tests/support/PngFiles.h"

#include <png.h>

bool WritePng(const std::string& path, int width, int height, const std::function<COLORREF(int, int)>& color,
              bool alpha)
{
    size_t channels = alpha ? 4 : 3;
    // Filled with 0xFF so the alpha byte, which the loop never writes, leaves every pixel opaque.
    std::vector<png_byte> rgb((size_t)width * height * channels, 0xFF);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            COLORREF c = color(x, y);
            png_byte* p = &rgb[((size_t)y * width + x) * channels];
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A row stride of 0 means packed rows, width times channels bytes each.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool WritePng(const std::string& path, const Picture& picture)
{
    return WritePng(path, picture.width, picture.height, [&](int x, int y) { return picture.At(x, y); });
}

bool ReadPng(const std::string& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Setting the format before PNG_IMAGE_SIZE makes libpng convert any input to three bytes a
    // pixel and sizes the buffer to match.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    picture.width = (int)image.width;
    picture.height = (int)image.height;
    picture.pixels.resize((size_t)picture.width * picture.height);
    for (size_t i = 0; i < picture.pixels.size(); i++)
        picture.pixels[i] = RGB(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return true;
}
