// .ico and .cur files written byte by byte: a directory of images, each a
// BITMAPINFOHEADER with doubled height, a palette, the colour rows and the
// transparency mask, rows bottom-up and padded to four bytes.
#include "Setup/pictures/pictures.h"

#include <cstring>
#include <map>

namespace {

void Put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(v & 255);
    out.push_back(v >> 8 & 255);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One image: the bitmap header, the palette (blue, green, red, 0 each), the
// colour rows, then the mask rows (a set bit is transparent).
struct Image {
    int width, height, bits;
    std::vector<uint32_t> palette; // 0xRRGGBB
    std::vector<int> index;        // palette index by pixel, rows top down
    std::vector<bool> clear;       // transparent pixels, rows top down
};

std::vector<uint8_t> ImageBytes(const Image& image)
{
    int colourStride = (image.width * image.bits + 31) / 32 * 4, maskStride = (image.width + 31) / 32 * 4;
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height * 2);
    Put16(out, 1);
    Put16(out, image.bits);
    Put32(out, 0); // uncompressed
    Put32(out, (colourStride + maskStride) * image.height);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 1u << image.bits);
    Put32(out, 0);
    for (size_t i = 0; i < (1u << image.bits); i++) {
        uint32_t c = i < image.palette.size() ? image.palette[i] : 0;
        out.push_back(c & 255);
        out.push_back(c >> 8 & 255);
        out.push_back(c >> 16 & 255);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; y--) {
        std::vector<uint8_t> row(colourStride);
        for (int x = 0; x < image.width; x++) {
            int bit = x * image.bits;
            row[bit / 8] |= image.index[y * image.width + x] << (8 - image.bits - bit % 8);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = image.height - 1; y >= 0; y--) {
        std::vector<uint8_t> row(maskStride);
        for (int x = 0; x < image.width; x++)
            if (image.clear[y * image.width + x]) row[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The directory, its entries (width, height, colour count, hot spot or
// planes and bits, as the file type wants), then the images.
std::vector<uint8_t> Directory(int type, const std::vector<Image>& images, const std::vector<uint32_t>& entryWords)
{
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, images.size());
    uint32_t offset = 6 + 16 * images.size();
    std::vector<std::vector<uint8_t>> bytes;
    for (size_t i = 0; i < images.size(); i++) {
        bytes.push_back(ImageBytes(images[i]));
        out.push_back(images[i].width & 255);
        out.push_back(images[i].height & 255);
        out.push_back(images[i].bits >= 8 ? 0 : 1 << images[i].bits);
        out.push_back(0);
        Put32(out, entryWords[i]);
        Put32(out, bytes[i].size());
        Put32(out, offset);
        offset += bytes[i].size();
    }
    for (const auto& b : bytes) out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The canvas in 256 colours. Pixels less than about a third painted over
// are transparent. When more than 255 colours remain, the low bits of each
// channel are dropped until they fit; index 0 stays for the clear pixels.
Image Paletted(const Canvas& canvas)
{
    Image image{canvas.Width(), canvas.Height(), 8, {0}, {}, {}};
    std::vector<uint8_t> rgb = canvas.Rgb24();
    for (int drop = 0;; drop++) {
        std::map<uint32_t, int> colours;
        image.palette.assign(1, 0);
        image.index.clear();
        image.clear.clear();
        for (int i = 0; i < canvas.Width() * canvas.Height(); i++) {
            bool clear = canvas.Covered(i % canvas.Width(), i / canvas.Width()) < 0.35;
            image.clear.push_back(clear);
            if (clear) {
                image.index.push_back(0);
                continue;
            }
            uint32_t c = 0;
            for (int k = 0; k < 3; k++) {
                int v = rgb[i * 3 + k] >> drop << drop;
                if (drop) v |= 1 << (drop - 1);
                c = c << 8 | v;
            }
            auto [it, added] = colours.emplace(c, (int)image.palette.size());
            if (added) image.palette.push_back(c);
            image.index.push_back(it->second);
        }
        if (image.palette.size() <= 256) return image;
    }
}

} // namespace

std::vector<uint8_t> IconFile(const Canvas& large, const Canvas& small)
{
    // For icons the entry words are the planes (1) and the bits per pixel.
    return Directory(1, {Paletted(large), Paletted(small)}, {1u | 8u << 16, 1u | 8u << 16});
}

std::vector<uint8_t> CursorFile(const CursorArt& art)
{
    Image image{32, 32, 1, {0x000000, 0xFFFFFF}, {}, {}};
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++) {
            const char* row = art.rows[y];
            char c = row && x < (int)strlen(row) ? row[x] : ' ';
            image.index.push_back(c == 'o' ? 1 : 0);
            image.clear.push_back(c != 'X' && c != 'o');
        }
    }
    // For cursors the entry words are the hot spot.
    return Directory(2, {image}, {(uint32_t)art.hotX | (uint32_t)art.hotY << 16});
}
