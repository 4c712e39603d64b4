// The TGA reader: uncompressed true-colour and grey images only. The file's
// bytes are taken as they are: a 24-bit TGA stores blue, green, red, which is
// R9_PF_RGB.
#include <cstdint>

#include "Engine/Common/D9Guard.h"
#include "Engine/Files/F9Bytes.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Render/R9ImgLoader.h"

namespace {

const int kHeaderSize = 18;
const int kTrueColor = 2;
const int kGrey = 3;
const int kTopDown = 0x20; // descriptor bit: rows stored top to bottom

// The pixel format of an image type and depth this reader accepts, else 0.
int TgaFormat(int type, int bits)
{
    if (type == kTrueColor && bits == 24) return R9_PF_RGB;
    if (type == kTrueColor && bits == 32) return R9_PF_ARGB;
    if (type == kGrey && bits == 8) return R9_PF_A;
    return R9_PF_UNKNOWN;
}

} // namespace

int R9_ImgReadTGA(f9File* file, r9Img* img)
{
    return D9_Guard("R9_ImgReadTGA", [&] {
        if (R9_ImgIsValid(img)) return 0;
        // Known only while the file is at its start (disk files); -1 otherwise.
        int64_t filesize = F9_FileSize(file);
        int64_t start = F9_FileTell(file);
        uint8_t h[kHeaderSize];
        if (F9_FileRead(h, kHeaderSize, file) != kHeaderSize) return 0;
        int idlength = h[0], maptype = h[1], type = h[2], bits = h[16], descriptor = h[17];
        int maplength = f9_get16(h + 5), mapentrybits = h[7];
        int width = f9_get16(h + 12), height = f9_get16(h + 14);
        int pf = TgaFormat(type, bits);
        if (pf == R9_PF_UNKNOWN || width == 0 || height == 0) return 0;

        int64_t skip = idlength + (maptype == 1 ? (int64_t)maplength * ((mapentrybits + 7) / 8) : 0);
        int64_t pixels = (int64_t)width * height * R9_PFBytes(pf);
        // A file too short for what its header announces fails before the
        // pixel data is allocated.
        if (filesize >= 0 && start >= 0 && filesize - start - kHeaderSize - skip < pixels) return 0;
        if (skip && F9_FileSeek(file, skip, 1) != 0) return 0;

        img->m_width = width;
        img->m_height = height;
        img->m_pf = pf;
        if (!R9_ImgCreate(img)) {
            R9_ImgDestroy(img);
            return 0;
        }
        if (F9_FileRead(img->m_data, img->m_size, file) != img->m_size) {
            R9_ImgDestroy(img);
            return 0;
        }
        if (!(descriptor & kTopDown)) R9_ImgFlipV(img);
        return 1;
    });
}
