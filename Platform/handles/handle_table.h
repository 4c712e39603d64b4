// The one table behind every handle the window side hands out: GDI objects,
// DCs, windows, cursors and icons. A handle is its slot number with a generation, so a stale
// handle is refused instead of reaching freed memory, and a handle of one
// kind is never taken for another.
#pragma once

#include "Platform/private.h"

#include "backend/pixels.h"
#include "w32/gdi32.h"

namespace plat {

enum class Kind : uint8_t {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    DC = OBJ_DC,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
    // USER objects from here on.
    Window = 0x80,
    Cursor = 0x81 // cursors and icons
};

// What a handle stands for.
struct Handled {
    explicit Handled(Kind k) : kind(k) {}
    virtual ~Handled() = default;
    // The pixels that a DC bound to this object draws into: a window's
    // client area. Null for GDI objects, which DCs select instead.
    virtual Surface* DrawingSurface() { return nullptr; }

    const Kind kind;
    void* handle = nullptr; // set by AddHandle
};

// Gives the object a new handle and returns it.
void* AddHandle(Handled* object);
// Null for a handle that is not (or no longer) in the table.
Handled* FindHandle(const void* handle);
// The handle goes out of the table; the object stays its owner's to delete.
void RemoveHandle(Handled* object);

} // namespace plat
