// Cursors and icons: the system's own, and .cur/.ico files from the
// executable's resources.
#include "user/cursor.h"

#include "user/window.h"
#include "w32/kernel32.h"

#include <cstring>
#include <memory>
#include <vector>

namespace plat {

namespace {

// Owns every cursor and icon made here; the handles from AddHandle point into these objects, so an
// entry must stay until DestroyCursor removes both.
std::vector<std::unique_ptr<Cursor>> g_cursors;
HCURSOR g_current = nullptr;

// Stores the object, then registers it and returns its handle; cursors and icons go through here
// alike.
HICON Keep(std::unique_ptr<Cursor> c)
{
    g_cursors.push_back(std::move(c));
    return (HICON)AddHandle(g_cursors.back().get());
}

uint32_t Le32(const BYTE* p)
{
    // Little-endian; casting p[3] keeps the top byte out of int's sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}
uint16_t Le16(const BYTE* p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

// Decodes one image of the directory: a BITMAPINFOHEADER with doubled
// height, a palette for 8 bits and fewer, the colour rows, the AND mask;
// rows bottom-up, each padded to 4 bytes.
bool DecodeImage(const BYTE* data, DWORD size, Cursor& c)
{
    // The header size comes from the first field and must be at least the 40 bytes of a
    // BITMAPINFOHEADER.
    if (size < 40 || Le32(data) < 40) return false;
    uint32_t header = Le32(data);
    int width = (int32_t)Le32(data + 4);
    // The stored height counts colour and mask rows together, so a 32x32 image says 64 and is
    // halved to 32.
    int height = (int32_t)Le32(data + 8) / 2;
    int bpp = Le16(data + 14);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || Le32(data + 16) != BI_RGB) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // A zero colours-used field means the full 1<<bpp entries: 4 bpp then has 16 entries, 64
    // palette bytes.
    uint32_t colors = bpp <= 8 ? (Le32(data + 32) ? Le32(data + 32) : 1u << bpp) : 0;
    if (colors > 256) return false;
    size_t palette = header, pixels = palette + colors * 4u;
    // Width 32 at 4 bpp: (128+31)/32*4 = 16 bytes a row; its one-bit mask row is (32+31)/32*4 = 4
    // bytes.
    size_t colorStride = ((size_t)width * bpp + 31) / 32 * 4;
    size_t maskStride = ((size_t)width + 31) / 32 * 4;
    size_t maskAt = pixels + colorStride * height;
    // The whole colour and mask span must lie within size before any pixel is read.
    if (header > size || maskAt + maskStride * height > size) return false;

    c.color.Allocate(width, height, 0);
    c.mask.Allocate(width, height, 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; y++) {
        // Rows are stored bottom-up, so output row y reads stored row height-1-y.
        const BYTE* row = data + pixels + colorStride * (height - 1 - y);
        for (int x = 0; x < width; x++) {
            uint32_t p;
            if (bpp <= 8) {
                int bit = x * bpp;
                // Pixels pack from the high bit: at 4 bpp, x=1 starts at bit 4, shift 8-4-4 = 0,
                // the low nibble.
                int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                const BYTE* q = data + palette + index * 4;
                // Palette entries are blue, green, red, reserved; packed as 0xRRGGBB.
                p = (uint32_t)q[2] << 16 | q[1] << 8 | q[0];
            } else {
                const BYTE* q = row + x * (bpp / 8);
                p = (uint32_t)q[2] << 16 | q[1] << 8 | q[0];
                // Any non-zero alpha byte means the image's alpha, not its AND mask, decides
                // transparency.
                if (bpp == 32 && q[3]) anyAlpha = true;
            }
            c.color.Row(y)[x] = p;
        }
    }
    for (int y = 0; y < height; y++) {
        const BYTE* row = data + maskAt + maskStride * (height - 1 - y);
        const BYTE* colorRow = data + pixels + colorStride * (height - 1 - y);
        for (int x = 0; x < width; x++) {
            bool transparent = (row[x / 8] & (0x80 >> (x % 8))) != 0;
            // With alpha in use, alpha below 128 is transparent; otherwise a set AND-mask bit is.
            // Transparent mask pixels are 0xFFFFFF.
            if (bpp == 32 && anyAlpha) transparent = colorRow[x * 4 + 3] < 128;
            c.mask.Row(y)[x] = transparent ? 0xFFFFFF : 0;
        }
    }
    return true;
}

HICON FromResource(LPCSTR type, LPCSTR name, bool cursor)
{
    // Language 0; the located group data is handed to IconFromFileBytes as file bytes.
    HRSRC res = FindResourceExA(nullptr, type, name, 0);
    if (!res) return nullptr;
    const BYTE* data = (const BYTE*)LockResource(LoadResource(nullptr, res));
    return IconFromFileBytes(data, SizeofResource(nullptr, res), cursor);
}

HICON System(int id, bool icon)
{
    // A system cursor or icon is made once per id and kind, then reused.
    for (auto& c : g_cursors)
        if (c->system == id && c->icon == icon) return (HICON)c->handle;
    auto c = std::make_unique<Cursor>();
    c->system = id;
    c->icon = icon;
    return Keep(std::move(c));
}

} // namespace

Cursor* FindCursor(HCURSOR handle)
{
    // Handles of any other kind give null.
    Handled* h = FindHandle(handle);
    return h && h->kind == Kind::Cursor ? static_cast<Cursor*>(h) : nullptr;
}

HICON IconFromFileBytes(const BYTE* bytes, DWORD size, bool cursor)
{
    // The header is reserved 0, type (1 icon, 2 cursor) and count; each directory entry is 16
    // bytes after it.
    if (!bytes || size < 6 || Le16(bytes) != 0 || Le16(bytes + 2) != (cursor ? 2 : 1)) return nullptr;
    int count = Le16(bytes + 4);
    if (count == 0 || 6u + 16u * count > size) return nullptr;
    // The image nearest 32x32, then the deepest.
    int best = -1, bestScore = 0;
    for (int i = 0; i < count; i++) {
        const BYTE* e = bytes + 6 + 16 * i;
        uint32_t length = Le32(e + 8), offset = Le32(e + 12);
        // Entries whose data runs past size, or shorter than 8 bytes, are skipped, as are PNG
        // images.
        if (offset > size || length > size - offset || length < 8) continue;
        if (memcmp(bytes + offset, "\x89PNG", 4) == 0) continue;
        int w = e[0] ? e[0] : 256;
        int bits = Le16(bytes + offset + 14);
        // Each pixel from 32 costs 100, depth adds its bits: 32 wide at 8 bits scores 8, 48 wide
        // at 32 bits scores -1568, so 32 wins.
        int score = -abs(w - 32) * 100 + bits;
        if (best < 0 || score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best < 0) return nullptr;
    const BYTE* e = bytes + 6 + 16 * best;
    auto c = std::make_unique<Cursor>();
    c->icon = !cursor;
    c->shared = false;
    // On a decode failure the unique_ptr frees the object and null is returned.
    if (!DecodeImage(bytes + Le32(e + 12), Le32(e + 8), *c)) return nullptr;
    // A cursor's hotspot comes from the entry's fields at 4 and 6; an icon's is its centre.
    c->hotspot = cursor ? POINT{Le16(e + 4), Le16(e + 6)} : POINT{c->color.width / 2, c->color.height / 2};
    return Keep(std::move(c));
}

} // namespace plat

using namespace plat;

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Without an instance only the four listed system cursors are given.
    if (!instance) {
        uintptr_t id = (uintptr_t)name;
        if (id != (uintptr_t)IDC_ARROW && id != (uintptr_t)IDC_IBEAM && id != (uintptr_t)IDC_WAIT &&
            id != (uintptr_t)IDC_HAND)
            return nullptr;
        return System((int)id, false);
    }
    HCURSOR c = FromResource(RT_GROUP_CURSOR, name, true);
    // Cursors from resources are marked shared, so DestroyCursor leaves them in place.
    if (Cursor* cursor = FindCursor(c)) cursor->shared = true;
    return c;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (!instance) return name == IDI_APPLICATION ? System((int)(uintptr_t)name, true) : nullptr;
    HICON i = FromResource(RT_GROUP_ICON, name, false);
    if (Cursor* icon = FindCursor(i)) icon->shared = true;
    return i;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = g_current;
    // A non-null handle that is not a cursor changes nothing and gives the current one back.
    if (cursor && !FindCursor(cursor)) return old;
    g_current = cursor;
    // The display hears only of a change; a null cursor passes no look.
    if (old != cursor) {
        Cursor* c = FindCursor(cursor);
        CursorLook look;
        if (c) look = CursorLook{c->system, c->hotspot, &c->color, &c->mask};
        Display().SetCursor(cursor, c ? &look : nullptr);
    }
    return old;
}

HCURSOR GetCursor()
{
    return g_current;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    Cursor* c = FindCursor(cursor);
    if (!c) return FALSE;
    // A shared cursor is kept, yet TRUE is returned.
    if (c->shared) return TRUE;
    // The current cursor is cleared first so the display does not keep showing it.
    if (g_current == cursor) SetCursor(nullptr);
    Display().CursorGone(cursor);
    // The handle goes before the object is erased, so no handle points at freed memory.
    RemoveHandle(c);
    for (auto it = g_cursors.begin(); it != g_cursors.end(); ++it)
        if (it->get() == c) {
            g_cursors.erase(it);
            break;
        }
    return TRUE;
}

BOOL DestroyIcon(HICON icon)
{
    return DestroyCursor(icon);
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    Cursor* c = FindCursor(icon);
    // System cursors hold no bitmaps, so they fail.
    if (!c || !info || c->system) return FALSE;
    auto bitmap = [](const Surface& s) {
        // Each surface is copied into a new 32-bit bitmap that the caller receives.
        HBITMAP b = CreateBitmap(s.width, s.height, 1, 32, nullptr);
        Surface& out = Find<Bitmap>(b, Kind::Bitmap)->surface;
        for (int y = 0; y < s.height; y++) std::copy(s.Row(y), s.Row(y) + s.width, out.Row(y));
        return b;
    };
    info->fIcon = c->icon;
    info->xHotspot = (DWORD)c->hotspot.x;
    info->yHotspot = (DWORD)c->hotspot.y;
    info->hbmColor = bitmap(c->color);
    info->hbmMask = bitmap(c->mask);
    return TRUE;
}
