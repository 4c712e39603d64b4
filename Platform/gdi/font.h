// Fonts resolved through fontconfig and rendered with FreeType, with the
// metrics GDI reports (cell height from the face's Windows ascent and
// descent, pixel advances).
#pragma once

#include "Platform/private.h"

#include "w32/gdi32.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace plat {

struct Glyph {
    int advance = 0;       // pixels
    int left = 0, top = 0; // bitmap origin relative to the pen on the baseline
    int width = 0, height = 0;
    std::vector<uint8_t> coverage; // width x height, 0..255
};

struct FontFace {
    ~FontFace();
    int ascent = 0, descent = 0, internalLeading = 0;
    int averageWidth = 0, maxWidth = 0;
    int underlinePosition = 0, underlineThickness = 1; // below the baseline
    int strikeoutPosition = 0, strikeoutThickness = 1; // above the baseline
    int weight = FW_NORMAL;
    bool italic = false, underline = false, strikeOut = false;
    bool smooth = true;
    bool emboldened = false; // synthetic bold: one pixel wider per glyph
    bool slanted = false;    // synthetic italic
    void* face = nullptr;    // FT_Face

    int Height() const { return ascent + descent; }
    // The glyph of a Windows-1252 character.
    const Glyph& Get(unsigned char c);

private:
    std::unordered_map<unsigned, Glyph> m_cache;
};

// The face for a logical font; equal logical fonts share one face. Null only
// when no font at all can be loaded.
std::shared_ptr<FontFace> ResolveFont(const LOGFONTA& font);

} // namespace plat
