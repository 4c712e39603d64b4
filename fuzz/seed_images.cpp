// Writes the seed images of the images corpus: small valid TGA files of each
// kind the reader takes and PNG files of every colour type, written by
// libpng. Usage: seed_images FOLDER
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes the bytes in binary mode and reports success only if every byte was written and fclose
// also succeeded, so an error that only shows when the file is flushed at close still counts as a
// failure.
bool Save(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// Builds an 18-byte TGA header, then the ID text, a colour map of maplength 24-bit entries filled
// with 0x11 bytes, and width*height*bits/8 pixel bytes. For example, 3×2 at 24 bits gives 18 pixel
// bytes. Only the low byte of width, height and map length is set, so each must stay below 256.
std::string Tga(int type, int bits, int width, int height, int descriptor, const std::string& id, int maplength)
{
    std::string h(18, '\0');
    h[0] = (char)id.size();
    h[1] = (char)(maplength ? 1 : 0);
    h[2] = (char)type;
    h[5] = (char)maplength;
    h[7] = (char)(maplength ? 24 : 0);
    h[12] = (char)width;
    h[14] = (char)height;
    h[16] = (char)bits;
    h[17] = (char)descriptor;
    std::string pixels;
    // Each pixel byte is i*37 truncated to a char, so neighbouring bytes differ and the pixels are
    // not uniform.
    for (int i = 0; i < width * height * bits / 8; i++) pixels += (char)(i * 37);
    return h + id + std::string((size_t)maplength * 3, '\x11') + pixels;
}

// Samples in one pixel of a colour type.
int Channels(int colortype)
{
    switch (colortype) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 1;
    }
}

// On an error, libpng jumps back to this setjmp, which makes the function return false. The caller
// still destroys the write and info structs and closes the file either way.
bool WritePng(png_structp png, png_infop info, FILE* f, int width, int height, int depth, int colortype, int interlace,
              bool trns, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, depth, colortype, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
    if (colortype == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 2);
    png_color_16 key{};
    // With a tRNS colour key of all zeros, pixels of colour zero count as transparent, which
    // exercises the reader's transparency path.
    if (trns) png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

bool Png(const std::string& path, int width, int height, int depth, int colortype, int interlace, bool trns)
{
    int channels = Channels(colortype);
    // Bytes per row, rounded up to whole bytes. For example, 9 RGBA pixels at 16 bits are 9*4*16 =
    // 576 bits, or 72 bytes. The 4-pixel, 1-bit palette row needs 4 bits, which rounds up to 1
    // byte.
    size_t rowbytes = ((size_t)width * channels * depth + 7) / 8;
    std::vector<std::vector<png_byte>> rows((size_t)height, std::vector<png_byte>(rowbytes));
    std::vector<png_bytep> pointers;
    for (size_t y = 0; y < rows.size(); y++) {
        // Palette indices stay inside the two-colour palette.
        for (size_t x = 0; x < rowbytes; x++)
            rows[y][x] = (png_byte)(colortype == PNG_COLOR_TYPE_PALETTE ? (x + y) % 2 : x * 29 + y * 7);
        pointers.push_back(rows[y].data());
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = WritePng(png, info, f, width, height, depth, colortype, interlace, trns, pointers.data());
    // The libpng structs are released before the file is closed. The result needs both the libpng
    // write and the fclose to succeed.
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("usage: seed_images FOLDER\n", stderr);
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    // The && chain stops at the first seed that fails to write, and the program then exits with 1.
    bool ok = Save(dir + "rgb-bottom-up.tga", Tga(2, 24, 3, 2, 0, "", 0)) &&
              Save(dir + "argb-top-down-id-map.tga", Tga(2, 32, 2, 2, 0x20, "hello", 2)) &&
              Save(dir + "grey.tga", Tga(3, 8, 4, 3, 0, "", 0)) &&
              Png(dir + "rgb.png", 3, 2, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, false) &&
              Png(dir + "rgba16-interlaced.png", 9, 9, 16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, false) &&
              Png(dir + "rgb-trns.png", 2, 2, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, true) &&
              Png(dir + "palette.png", 4, 4, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, false) &&
              Png(dir + "grey-alpha.png", 2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, false);
    return ok ? 0 : 1;
}
