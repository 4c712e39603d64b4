/*
 * Answers size and name queries for the pixel formats from one table, and allocates, flips and
 * reads pixels of r9Img records. Every operation gets the pixel size from the same table, so a
 * format outside it counts as 0 bytes. R9_ImgCreate must run after width, height and format are
 * set; the flips then require a record that R9_ImgIsValid accepts.
 */
#include "Engine/Render/R9Img.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Bytes.h"

namespace {

struct r9PFInfo {
    int bits;
    int bytes;
    const char* name;
};

// Indexed by the R9_PF_* value, so the entries must stay in the order of those defines.
const r9PFInfo r9_pfinfo[R9_PF_COUNT] = {
    {0, 0, "UNKNOWN"}, {8, 1, "A"}, {24, 3, "RGB"}, {24, 3, "BGR"}, {32, 4, "ARGB"}, {32, 4, "ABGR"},
};

const r9PFInfo& Info(int pf)
{
    // An index outside the table, such as -1 or R9_PF_COUNT, reads the UNKNOWN entry, which gives
    // 0 bits, 0 bytes and "UNKNOWN".
    return r9_pfinfo[pf >= 0 && pf < R9_PF_COUNT ? pf : R9_PF_UNKNOWN];
}

} // namespace

int R9_PFBits(int pf)
{
    return Info(pf).bits;
}
int R9_PFBytes(int pf)
{
    return Info(pf).bytes;
}
const char* R9_PFName(int pf)
{
    return Info(pf).name;
}

bool R9_ImgIsValid(const r9Img* img)
{
    return img && img->m_width > 0 && img->m_height > 0 && img->m_pf != R9_PF_UNKNOWN && img->m_size != 0 &&
           img->m_data;
}

int R9_ImgCreate(r9Img* img)
{
    return D9_Guard("R9_ImgCreate", [&] {
        int bytes = R9_PFBytes(img->m_pf);
        if (img->m_width <= 0 || img->m_height <= 0 || bytes == 0) return 0;
        // 64-bit product: two 16-bit TGA sizes alone overflow 32 bits.
        int64_t size = (int64_t)img->m_width * img->m_height * bytes;
        // A size equal to the limit is accepted: 4096 x 4096 x 4 is exactly R9_IMG_MAXSIZE.
        if (size > R9_IMG_MAXSIZE) return 0;
        img->m_size = (int32_t)size;
        img->m_data = (uint8_t*)D9_Malloc((size_t)size, __FILE__, __LINE__, "R9_ImgCreate");
        return 1;
    });
}

void R9_ImgDestroy(r9Img* img)
{
    D9_Guard("R9_ImgDestroy", [&] {
        if (!img) return;
        if (img->m_data) D9_Free(img->m_data, __FILE__, __LINE__, "R9_ImgDestroy");
        *img = r9Img{};
    });
}

int R9_ImgFlipV(r9Img* img)
{
    return D9_Guard("R9_ImgFlipV", [&] {
        if (!R9_ImgIsValid(img)) return 0;
        // Depends on rows having no padding: a 10 x 4 RGB image has m_size 120, so each line is 30
        // bytes.
        size_t line = (size_t)img->m_size / (size_t)img->m_height;
        uint8_t* row = (uint8_t*)D9_Malloc(line, __FILE__, __LINE__, "R9_ImgFlipV");
        // With an odd height the middle row meets itself and stays in place.
        for (int top = 0, bottom = img->m_height - 1; top < bottom; top++, bottom--) {
            uint8_t* a = img->m_data + (size_t)top * line;
            uint8_t* b = img->m_data + (size_t)bottom * line;
            memcpy(row, a, line);
            memcpy(a, b, line);
            memcpy(b, row, line);
        }
        D9_Free(row, __FILE__, __LINE__, "R9_ImgFlipV");
        return 1;
    });
}

int R9_ImgFlipRGB(r9Img* img)
{
    return D9_Guard("R9_ImgFlipRGB", [&] {
        if (!R9_ImgIsValid(img)) return 0;
        int bytes = R9_PFBytes(img->m_pf);
        if (bytes != 3 && bytes != 4) return 0;
        uint8_t* end = img->m_data + img->m_size;
        // Stops before any trailing bytes too few to hold a whole pixel.
        for (uint8_t* p = img->m_data; p + bytes <= end; p += bytes) {
            uint8_t first = p[0];
            p[0] = p[2];
            p[2] = first;
        }
        return 1;
    });
}

uint32_t R9_ImgGetPixel(const r9Img* img, int x, int y)
{
    return D9_Guard("R9_ImgGetPixel", [&]() -> uint32_t {
        int bytes = R9_PFBytes(img->m_pf);
        // The pixel's byte offset is (y * width + x) * bytes: x 2, y 1 in a 10-wide RGB image
        // starts at byte 36.
        const uint8_t* p = img->m_data + ((size_t)y * (size_t)img->m_width + (size_t)x) * (size_t)bytes;
        switch (bytes) {
        case 1: return (uint32_t)p[0] << 24;
        case 3: return 0xFF000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
        case 4: return f9_get32(p);
        default: return 0;
        }
    });
}
