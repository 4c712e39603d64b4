// Fonts as GDI objects, text metrics, TextOutA and DrawTextA.
#include "gdi/font.h"
#include "gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace plat;

namespace {

// Returns the face of the font selected into the DC, resolving it from the LOGFONT on first use
// and caching it in the Font, so later calls reuse it. Null when the DC's font handle does not
// name a Font.
FontFace* FaceOf(DC& dc)
{
    Font* font = Find<Font>(dc.font, Kind::Font);
    if (!font) return nullptr;
    if (!font->face) font->face = ResolveFont(font->logfont);
    return font->face.get();
}

// Sums the glyph advances; each byte is read as unsigned char so bytes above 127 index glyphs 128
// to 255 and not negative values. The 64-bit total cannot overflow for long strings.
int64_t Width(FontFace& face, const char* text, size_t count)
{
    int64_t w = 0;
    for (size_t i = 0; i < count; i++) w += face.Get((unsigned char)text[i]).advance;
    return w;
}

// Mixes color over d by cover/255 for each of the three low bytes, rounding. For example dv 0, cv
// 255, cover 128 gives (32640 + 127) / 255 = 128. Zero cover leaves d alone and full cover copies
// color whole; a partial cover leaves the top byte of d zero.
void Blend(uint32_t& d, uint32_t color, unsigned cover)
{
    if (cover == 0) return;
    if (cover == 255) {
        d = color;
        return;
    }
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int dv = (d >> shift) & 0xFF, cv = (color >> shift) & 0xFF;
        out |= (uint32_t)(dv + ((cv - dv) * (int)cover + 127) / 255) << shift;
    }
    d = out;
}

// A line of text with its top-left cell corner at (x, y), anywhere: what
// lies outside the clip is not drawn; prefix is the index of the character
// to underline, or -1.
void DrawLine(DC& dc, FontFace& face, int64_t x, int64_t y, const char* text, size_t count, int prefix,
              const RECT* bound)
{
    bool mono = false;
    Surface* s = Target(dc, &mono);
    if (!s) return;
    int64_t width = Width(face, text, count);
    // Without a bound, a very large rectangle stands in, so ClipRects gives the DC's own clip
    // unchanged.
    RECT area = bound ? *bound : RECT{-0x7FFFFFF, -0x7FFFFFF, 0x7FFFFFF, 0x7FFFFFF};
    std::vector<RECT> clip;
    // The clip list is worked out once and reused for the background, every glyph and the
    // underlines.
    ClipRects(dc, area, clip);
    if (clip.empty()) return;
    uint32_t color = PixelFromColor(dc.textColor);
    if (mono) color = MonoPixel(color);
    // Positions stay in 64 bits until here; clamping them to LONG clips the same as the exact
    // values would.
    auto box = [](int64_t left, int64_t top, int64_t right, int64_t bottom) {
        return RECT{ClampLong(left), ClampLong(top), ClampLong(right), ClampLong(bottom)};
    };
    // Solid fill of r, cut by each clip rectangle.
    auto fill = [&](RECT r, uint32_t p) {
        for (const RECT& c : clip) {
            RECT q = RectIntersect(r, c);
            if (RectEmpty(q)) continue;
            for (int yy = q.top; yy < q.bottom; yy++) std::fill(s->Row(yy) + q.left, s->Row(yy) + q.right, p);
        }
    };
    // The background cell (text width by face height) is filled before the glyphs, so their
    // partial coverage blends over the background colour.
    if (dc.bkMode == OPAQUE) {
        uint32_t bk = PixelFromColor(dc.bkColor);
        fill(box(x, y, x + width, y + face.Height()), mono ? MonoPixel(bk) : bk);
    }
    // g.top is the glyph's height above the baseline, so its bitmap starts at baseline - g.top.
    int64_t baseline = y + face.ascent;
    int64_t pen = x;
    for (size_t i = 0; i < count; i++) {
        const Glyph& g = face.Get((unsigned char)text[i]);
        RECT cell = box(pen + g.left, baseline - g.top, pen + g.left + g.width, baseline - g.top + g.height);
        for (const RECT& c : clip) {
            // An empty or inverted intersection needs no test: the row and column loops simply do
            // not run.
            RECT q = RectIntersect(cell, c);
            for (int yy = q.top; yy < q.bottom; yy++) {
                // The pointer is moved back by cell.left so cov[xx] takes the absolute x: with
                // cell.left 10, xx 12 reads coverage column 2 of row yy - cell.top.
                const uint8_t* cov = g.coverage.data() + (size_t)(yy - cell.top) * g.width - cell.left;
                uint32_t* row = s->Row(yy);
                for (int xx = q.left; xx < q.right; xx++) {
                    unsigned c8 = cov[xx];
                    // On a monochrome target coverage is cut at half to all or nothing, so no grey
                    // appears.
                    if (mono) c8 = c8 >= 128 ? 255 : 0;
                    Blend(row[xx], color, c8);
                }
            }
        }
        // The prefix underline is one pixel high and spans just this glyph's advance.
        if ((int)i == prefix) {
            int64_t uy = baseline + face.underlinePosition;
            fill(box(pen, uy, pen + g.advance, uy + 1), color);
        }
        pen += g.advance;
    }
    // Underline and strikeout run the whole text width; the strikeout position is measured up from
    // the baseline.
    if (face.underline) {
        int64_t uy = baseline + face.underlinePosition;
        fill(box(x, uy, x + width, uy + face.underlineThickness), color);
    }
    if (face.strikeOut) {
        int64_t sy = baseline - face.strikeoutPosition;
        fill(box(x, sy, x + width, sy + face.strikeoutThickness), color);
    }
}

// A half-open range [begin, end) of the laid-out text.
struct Line {
    size_t begin, end; // into the laid-out text
};

// The text with its prefix characters taken out, and the characters they
// mark for an underline ("&&" stands for '&').
struct Unprefixed {
    std::string chars;
    std::vector<int> marked; // into chars
};

// The text in lines, without its line-break characters.
struct Layout {
    std::string flat;
    std::vector<int> marked; // into flat
    std::vector<Line> lines;
};

// An '&' is dropped and the next character kept; that character is marked unless it is another
// '&'. For example "&File" gives "File" with 0 marked and "a&&b" gives "a&b" with nothing marked.
// A trailing lone '&' is dropped. DT_NOPREFIX copies the text unchanged.
Unprefixed TakePrefixes(const char* text, size_t length, UINT format)
{
    Unprefixed out;
    for (size_t i = 0; i < length; i++) {
        char c = text[i];
        if (c == '&' && !(format & DT_NOPREFIX)) {
            if (++i >= length) break;
            if (text[i] != '&') out.marked.push_back((int)out.chars.size());
            c = text[i];
        }
        out.chars += c;
    }
    return out;
}

// Breaks flat from start on at blanks into lines no wider than maxWidth:
// words are taken while they fit, the first word always goes, and the
// blanks at a break belong to no line. An empty text is one empty line.
void WrapWords(FontFace& face, const std::string& flat, size_t start, int64_t maxWidth, std::vector<Line>& lines)
{
    // The do loop gives an empty text one empty line. Each word is taken with the blanks before
    // it.
    do {
        size_t fit = start, i = start;
        while (i < flat.size()) {
            size_t wordEnd = i;
            while (wordEnd < flat.size() && flat[wordEnd] == ' ') wordEnd++;
            while (wordEnd < flat.size() && flat[wordEnd] != ' ') wordEnd++;
            // The width is measured from the line start through this word. The fit > start test
            // lets the first word in even when it is wider than maxWidth.
            if (fit > start && Width(face, flat.data() + start, wordEnd - start) > maxWidth) break;
            fit = i = wordEnd;
        }
        // Blanks before the break are cut from the shown line; the next line starts after them.
        size_t shown = fit;
        while (shown > start && flat[shown - 1] == ' ') shown--;
        lines.push_back(Line{start, shown});
        start = fit;
        while (start < flat.size() && flat[start] == ' ') start++;
    } while (start < flat.size());
}

// Lines: split at line breaks (CR, LF or CR LF), then at blanks where words
// overflow the rectangle's width. A single line takes the whole text, its
// line-break characters taking no room.
Layout LayOut(FontFace& face, const Unprefixed& text, UINT format, int64_t maxWidth)
{
    const std::string& chars = text.chars;
    bool single = format & DT_SINGLELINE;
    Layout out;
    size_t pos = 0;
    while (true) {
        size_t end = pos;
        while (end < chars.size() && chars[end] != '\r' && chars[end] != '\n') end++;
        // Where this source line begins in flat, so wrapped lines index into the whole flat text.
        size_t lineStart = out.flat.size();
        for (size_t i = pos; i < end; i++) {
            // Marked indices refer to chars. They are moved to flat positions here, so the
            // line-break characters take no place.
            if (std::find(text.marked.begin(), text.marked.end(), (int)i) != text.marked.end())
                out.marked.push_back((int)out.flat.size());
            out.flat += chars[i];
        }
        // With DT_SINGLELINE each break character is skipped on its own and the segments run
        // together into flat; only one line is pushed, covering all of flat.
        if (single) {
            if (end < chars.size()) {
                pos = end + 1;
                continue;
            }
            out.lines.push_back(Line{0, out.flat.size()});
            break;
        }
        if (format & DT_WORDBREAK)
            WrapWords(face, out.flat, lineStart, maxWidth, out.lines);
        else
            out.lines.push_back(Line{lineStart, out.flat.size()});
        if (end >= chars.size()) break;
        // CR LF counts as one break, and a lone CR or LF as one. A text that ends with a break
        // loops once more and gets a final empty line.
        pos = end + ((chars[end] == '\r' && end + 1 < chars.size() && chars[end + 1] == '\n') ? 2 : 1);
    }
    return out;
}

// The top of the first line: a single line may be centred or set at the
// bottom of the rectangle. Positions are in 64 bits: a rectangle may lie
// anywhere in the 32-bit range.
int64_t FirstLineTop(const RECT& rect, UINT format, int64_t lineHeight)
{
    bool single = format & DT_SINGLELINE;
    if (single && (format & DT_VCENTER)) return ((int64_t)rect.top + rect.bottom - lineHeight) / 2;
    if (single && (format & DT_BOTTOM)) return (int64_t)rect.bottom - lineHeight;
    return rect.top;
}

// The widest laid-out line, used as the width that DT_CALCRECT reports.
int64_t Widest(FontFace& face, const Layout& layout)
{
    int64_t widest = 0;
    for (const Line& l : layout.lines)
        widest = std::max(widest, Width(face, layout.flat.data() + l.begin, l.end - l.begin));
    return widest;
}

// Each line aligned in the rectangle, from top down, clipped to the
// rectangle unless DT_NOCLIP.
void DrawLines(DC& dc, FontFace& face, const Layout& layout, const RECT& rect, UINT format, int64_t top)
{
    const RECT* bound = (format & DT_NOCLIP) ? nullptr : &rect;
    int64_t lineHeight = face.Height();
    for (size_t n = 0; n < layout.lines.size(); n++) {
        const Line& l = layout.lines[n];
        const char* text = layout.flat.data() + l.begin;
        int64_t w = Width(face, text, l.end - l.begin);
        // DT_CENTER wins over DT_RIGHT. For a rect from 0 to 100 and w 30, centring gives x 35 and
        // right alignment gives 70.
        int64_t x = rect.left;
        if (format & DT_CENTER)
            x = ((int64_t)rect.left + rect.right - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - w;
        // Only one prefix is drawn per line: the last marked index inside the line, as an offset
        // from its start.
        int prefix = -1;
        for (int p : layout.marked)
            if (p >= (int)l.begin && p < (int)l.end) prefix = p - (int)l.begin;
        // Line n sits n line heights below top; lines past the rectangle's bottom are still drawn
        // and left to the clip.
        DrawLine(dc, face, x, top + (int64_t)n * lineHeight, text, l.end - l.begin, prefix, bound);
    }
}

} // namespace

// The LOGFONT is copied and its face name forced to end in a NUL. No face is resolved until the
// font is first used in a DC.
HFONT CreateFontIndirectA(const LOGFONTA* lf)
{
    if (!lf) return nullptr;
    Font* f = new Font;
    f->logfont = *lf;
    f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddObject(f);
}

// The flags become 0 or 1 and the byte fields are cut by the casts. strncpy copies at most
// LF_FACESIZE - 1 characters, so the zeroed last byte ends the name.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    lf.lfCharSet = (BYTE)charSet;
    lf.lfOutPrecision = (BYTE)outPrecision;
    lf.lfClipPrecision = (BYTE)clipPrecision;
    lf.lfQuality = (BYTE)quality;
    lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
    if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Fails for a handle that is not a DC, a DC without a Font, or a null tm. The sizes come from the
// face; the remaining fields are fixed values.
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm)
{
    DC* dc = FindDC(hdc);
    FontFace* face = dc ? FaceOf(*dc) : nullptr;
    if (!face || !tm) return FALSE;
    *tm = TEXTMETRICA{};
    tm->tmAscent = face->ascent;
    tm->tmDescent = face->descent;
    tm->tmHeight = face->Height();
    tm->tmInternalLeading = face->internalLeading;
    tm->tmAveCharWidth = face->averageWidth;
    tm->tmMaxCharWidth = face->maxWidth;
    tm->tmWeight = face->weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = face->italic;
    tm->tmUnderlined = face->underline;
    tm->tmStruckOut = face->strikeOut;
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

// A count of 0 with a null text is allowed and gives width 0. The height is the face height
// whatever the text.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    DC* dc = FindDC(hdc);
    FontFace* face = dc ? FaceOf(*dc) : nullptr;
    if (!face || !size || count < 0 || (count > 0 && !text)) return FALSE;
    size->cx = ClampLong(Width(*face, text, (size_t)count));
    size->cy = face->Height();
    return TRUE;
}

// (x, y) is the top-left corner of the text cell. Prefixes are not processed, only the DC's clip
// bounds the drawing, and the DC's position is left unchanged.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    DC* dc = FindDC(hdc);
    FontFace* face = dc ? FaceOf(*dc) : nullptr;
    if (!face || count < 0 || (count > 0 && !text)) return FALSE;
    DrawLine(*dc, *face, x, y, text, (size_t)count, -1, nullptr);
    return TRUE;
}

// A negative count means the text is NUL-terminated. The result is a height; 0 means failure.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    DC* dc = FindDC(hdc);
    FontFace* face = dc ? FaceOf(*dc) : nullptr;
    if (!face || !rect || !text) return 0;
    size_t length = count < 0 ? strlen(text) : (size_t)count;
    // The wrap width is the rectangle's width, worked out in 64 bits so an extreme rectangle
    // cannot overflow it.
    Layout layout = LayOut(*face, TakePrefixes(text, length, format), format, (int64_t)rect->right - rect->left);
    int64_t total = face->Height() * (int64_t)layout.lines.size();
    // DT_CALCRECT draws nothing; it moves only right and bottom to fit the laid-out text and
    // leaves left and top as given.
    if (format & DT_CALCRECT) {
        rect->right = ClampLong(rect->left + Widest(*face, layout));
        rect->bottom = ClampLong(rect->top + total);
        return ClampLong(total);
    }
    int64_t top = FirstLineTop(*rect, format, face->Height());
    DrawLines(*dc, *face, layout, *rect, format, top);
    return ClampLong((top - rect->top) + total);
}
