// Pixel storage: what GDI draws into and what the back ends show. Pixels are
// 32-bit 0x00RRGGBB (bytes blue, green, red, unused), the layout of a 32-bit
// DIB and of a 24-bit X11 visual.
#pragma once

#include "Platform/private.h"

#include "w32/types.h"

#include <cstddef>
#include <vector>

namespace plat {

inline uint32_t PixelFromColor(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t p)
{
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// A colour as it lands in a monochrome bitmap: white when nearer white.
inline uint32_t MonoPixel(uint32_t p)
{
    unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 3 * 128 ? 0xFFFFFF : 0;
}

// Rows may run bottom-up (a negative stride), as in a DIB.
struct Surface {
    int width = 0;
    int height = 0;
    uint32_t* row0 = nullptr;
    ptrdiff_t stride = 0; // in pixels
    std::vector<uint32_t> storage;

    // Allocates width x height top-down pixels of the given value.
    void Allocate(int w, int h, uint32_t fill = 0)
    {
        width = w;
        height = h;
        storage.assign((size_t)w * (size_t)h, fill);
        row0 = storage.data();
        stride = w;
    }
    uint32_t* Row(int y) const { return row0 + y * stride; }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
};

} // namespace plat
