// Cursors and icons behind HCURSOR and HICON.
#pragma once

#include "Platform/private.h"

#include "handles/handle_table.h"
#include "w32/user32.h"

namespace plat {

struct Cursor : Handled {
    Cursor() : Handled(Kind::Cursor) {}
    int system = 0;     // an IDC_* or IDI_* id for the system's own, else 0
    bool shared = true; // loaded ones are never destroyed
    bool icon = false;
    POINT hotspot{0, 0};
    Surface color; // the picture, 0x00RRGGBB
    Surface mask;  // 0 where the picture shows, 0xFFFFFF where transparent
};

Cursor* FindCursor(HCURSOR cursor);
// A cursor or icon from the bytes of a .cur or .ico file (the image nearest
// 32x32, PNG images skipped); null when the bytes are no such file.
HICON IconFromFileBytes(const BYTE* bytes, DWORD size, bool cursor);

} // namespace plat
