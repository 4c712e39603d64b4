/*
 * Turns a LOGFONTA into a FreeType face. A fontconfig match picks the file, Load sets the pixel
 * size and works out GDI-style metrics from the face's OS/2 table, and FontFace::Get renders
 * glyphs on demand into a per-face cache keyed by byte. ResolveFont shares faces through g_faces
 * under a key built from the logical font's fields. It holds weak references, so a face lives only
 * while a caller holds it. The FreeType library is created by the first Load and used by every
 * face. Synthetic bold and italic are applied to each glyph outline when the matched file lacks
 * the asked weight or slant.
 */
#include "gdi/font.h"

#include "kernel/codepage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace plat {

namespace {

FT_Library g_library = nullptr;
// An entry whose face has expired stays in the map until the same key loads again and overwrites
// it.
std::map<std::string, std::weak_ptr<FontFace>> g_faces;

// Where fontconfig has no index, weight or slant, FcPatternGetInteger leaves these defaults in
// place. Load compares weight and slant with the request to decide on synthesis.
struct Match {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// Asks fontconfig for the face; unknown names fall back to its default
// sans-serif face, as Windows falls back to a default face.
bool FindFace(const LOGFONTA& lf, Match& out)
{
    // fontconfig's caches go at exit, so leak checkers see a clean exit.
    static bool ready = FcInit() && atexit(FcFini) == 0;
    if (!ready) return false;
    FcPattern* pattern = FcPatternCreate();
    // lfFaceName need not end in a NUL, so it is copied into a buffer one byte longer. An empty
    // name asks for sans-serif.
    char name[LF_FACESIZE + 1] = {};
    memcpy(name, lf.lfFaceName, LF_FACESIZE);
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)(name[0] ? name : "sans-serif"));
    // FW_DONTCARE is treated as FW_NORMAL, and FcWeightFromOpenType moves the GDI weight onto
    // fontconfig's scale.
    int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : (int)lf.lfWeight;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.file = (const char*)file;
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &out.weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &out.slant);
    }
    FcPatternDestroy(match);
    return ok;
}

// Halves round upwards: 2.5 gives 3, and -2.5 gives -2.
int Round(double v)
{
    return (int)std::floor(v + 0.5);
}

// The face name is lowercased, so "Arial" and "ARIAL" share one face, and quality only counts as
// non-antialiased or not. Example key: "arial|-12|0|400|0|0|0|0".
std::string Key(const LOGFONTA& lf)
{
    char name[LF_FACESIZE + 1] = {};
    memcpy(name, lf.lfFaceName, LF_FACESIZE);
    for (char* p = name; *p; p++)
        if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
    char key[160];
    snprintf(key, sizeof(key), "%s|%d|%d|%d|%d|%d|%d|%d", name, (int)lf.lfHeight, (int)lf.lfWidth, (int)lf.lfWeight,
             lf.lfItalic ? 1 : 0, lf.lfUnderline ? 1 : 0, lf.lfStrikeOut ? 1 : 0,
             lf.lfQuality == NONANTIALIASED_QUALITY ? 1 : 0);
    return key;
}

std::shared_ptr<FontFace> Load(const LOGFONTA& lf)
{
    if (!g_library && FT_Init_FreeType(&g_library) != 0) return nullptr;
    Match match;
    if (!FindFace(lf, match)) return nullptr;
    FT_Face face;
    if (FT_New_Face(g_library, match.file.c_str(), match.index, &face) != 0) return nullptr;
    auto f = std::make_shared<FontFace>();
    f->face = face;

    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double winAscent = face->ascender, winDescent = -face->descender;
    double avgWidth = 0, strikePos = upem * 0.26, strikeSize = upem * 0.05;
    if (TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) {
        // The OS/2 Windows ascent and descent replace FreeType's ascender and descender only when
        // their sum is nonzero.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        avgWidth = os2->xAvgCharWidth;
        strikePos = os2->yStrikeoutPosition;
        strikeSize = os2->yStrikeoutSize;
    }
    // Negative heights are the em height, positive ones the cell height, 0
    // the default cell of 16 pixels.
    double ppem;
    // Example: lfHeight 16 with upem 2048 and a Windows ascent plus descent of 2400 gives ppem 16
    // * 2048 / 2400 = 13.65. lfHeight -12 gives ppem 12.
    if (lf.lfHeight < 0)
        ppem = -lf.lfHeight;
    else
        ppem = (lf.lfHeight == 0 ? 16.0 : lf.lfHeight) * upem / (winAscent + winDescent);
    if (ppem < 1) ppem = 1;
    double scale = ppem / upem;
    double xppem = ppem;
    if (lf.lfWidth > 0 && avgWidth > 0) xppem = lf.lfWidth * upem / avgWidth;
    // Sizes are 26.6 fixed point at 72 dpi, so one point is one pixel.
    FT_Set_Char_Size(face, (FT_F26Dot6)std::lround(xppem * 64), (FT_F26Dot6)std::lround(ppem * 64), 72, 72);

    f->ascent = Round(winAscent * scale);
    f->descent = Round(winDescent * scale);
    // Internal leading is cell height minus em: a 16-pixel cell with ppem 13.65 gives 16 - 14 = 2.
    f->internalLeading = f->Height() - Round(ppem);
    if (f->internalLeading < 0) f->internalLeading = 0;
    f->averageWidth = avgWidth > 0 ? Round(avgWidth * xppem / upem) : Round(xppem / 2);
    f->maxWidth = Round((face->max_advance_width) * xppem / upem);
    // FreeType puts underline_position below the baseline as a negative number, so negating it
    // gives a distance below the baseline, kept at least 1.
    f->underlinePosition = Round(-face->underline_position * scale);
    if (f->underlinePosition < 1) f->underlinePosition = 1;
    f->underlineThickness = std::max(1, Round(face->underline_thickness * scale));
    f->strikeoutPosition = Round(strikePos * scale);
    f->strikeoutThickness = std::max(1, Round(strikeSize * scale));
    f->weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    f->italic = lf.lfItalic != 0;
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;
    f->smooth = lf.lfQuality != NONANTIALIASED_QUALITY;
    // Bold is faked when semibold or heavier is asked but the match is lighter than demibold.
    // Italic is faked only when the match is roman. averageWidth gains the same one pixel that Get
    // adds to each advance.
    f->emboldened = f->weight >= FW_SEMIBOLD && match.weight < FC_WEIGHT_DEMIBOLD;
    f->slanted = f->italic && match.slant == FC_SLANT_ROMAN;
    if (f->emboldened) f->averageWidth++;
    return f;
}

} // namespace

FontFace::~FontFace()
{
    if (face) FT_Done_Face((FT_Face)face);
}

// Glyphs are cached on first use, including the empty glyph left by a failed load or render, so
// failures are not retried. References into an unordered_map survive later insertions, so a caller
// can hold several glyphs at once.
const Glyph& FontFace::Get(unsigned char c)
{
    auto it = m_cache.find(c);
    if (it != m_cache.end()) return it->second;
    Glyph& g = m_cache[c];
    FT_Face f = (FT_Face)face;
    FT_UInt index = FT_Get_Char_Index(f, UnicodeFrom1252(c));
    FT_Int32 flags = smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    // FT_LOAD_NO_BITMAP forces an outline, so the shear and emboldening below can apply.
    if (FT_Load_Glyph(f, index, flags | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = f->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (slanted) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (emboldened) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    }
    // The 26.6 advance is rounded to pixels: 518 gives (518 + 32) >> 6 = 8.
    g.advance = (int)((slot->advance.x + 32) >> 6) + (emboldened ? 1 : 0);
    if (FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = (int)bm.width;
    g.height = (int)bm.rows;
    g.coverage.resize((size_t)g.width * g.height);
    for (int y = 0; y < g.height; y++) {
        // The pitch can be negative, so the row offset is signed. Mono rows hold 8 pixels per
        // byte, most significant bit first, expanded to 0 or 255.
        const unsigned char* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
        for (int x = 0; x < g.width; x++) {
            uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0) : row[x];
            g.coverage[(size_t)y * g.width + x] = v;
        }
    }
    return g;
}

std::shared_ptr<FontFace> ResolveFont(const LOGFONTA& lf)
{
    std::string key = Key(lf);
    auto it = g_faces.find(key);
    if (it != g_faces.end())
        if (auto face = it->second.lock()) return face;
    std::shared_ptr<FontFace> face = Load(lf);
    if (face) g_faces[key] = face;
    return face;
}

} // namespace plat
