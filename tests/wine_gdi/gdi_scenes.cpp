// Draws the same GDI scenes through the real Win32 API (built with
// mingw-w64, run under Wine) and through the platform layer on Linux, and
// prints every scene's pixels, so compare.sh can put the two side by side.
// Output: per scene a line "scene NAME W H", then H lines of W hex colours.
#include "Platform/w32.h"

#include <cstdio>
#include <cstring>

namespace {

// Canvas fill; TextLayout treats every pixel that is not this colour as ink.
const COLORREF kWhite = RGB(255, 255, 255);
// The colour that TransparentBlt leaves out of the copy.
const COLORREF kKey = RGB(255, 0, 255);

// A memory DC holding a bitmap of the given size, filled at construction; the destructor puts the
// original bitmap back before deleting the DC and the bitmap.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    int w, h;
    Canvas(int width, int height, COLORREF fill) : w(width), h(height)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT r{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    void Print(const char* name) const
    {
        printf("scene %s %d %d\n", name, w, h);
        for (int y = 0; y < h; y++) {
            // Each pixel is printed as its COLORREF value in six hex digits, blue in the high
            // byte, separated by spaces, with a newline after the last one.
            for (int x = 0; x < w; x++) printf("%06lx%c", (unsigned long)GetPixel(dc, x, y), x + 1 < w ? ' ' : '\n');
        }
    }
};

void Ramp(Canvas& c)
{
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) SetPixel(c.dc, x, y, RGB(x * 30, y * 40, 100 + ((x + y) & 1) * 100));
}

void Fills()
{
    Canvas c(24, 16, kWhite);
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    // inverted has left > right and top > bottom, so the scene shows how a reversed rectangle is
    // filled.
    RECT a{2, 2, 10, 7}, b{8, 5, 20, 14}, inverted{22, 10, 18, 4};
    FillRect(c.dc, &a, red);
    // A system colour given as a brush, by the Win32 convention of colour index + 1.
    FillRect(c.dc, &b, (HBRUSH)(COLOR_WINDOWTEXT + 1));
    FillRect(c.dc, &inverted, red);
    DeleteObject(red);
    c.Print("fills");
}

void Lines()
{
    Canvas c(40, 40, kWhite);
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, pen);
    // Sixteen end points around the border, each line drawn from the centre (20, 20) with a
    // one-pixel pen.
    const int ends[][2] = {{39, 20}, {39, 27}, {39, 39}, {27, 39}, {20, 39}, {13, 39}, {0, 39}, {0, 27},
                           {0, 20},  {0, 13},  {0, 0},   {13, 0},  {20, 0},  {27, 0},  {39, 0}, {39, 13}};
    for (const auto& e : ends) {
        MoveToEx(c.dc, 20, 20, nullptr);
        LineTo(c.dc, e[0], e[1]);
    }
    SelectObject(c.dc, old);
    DeleteObject(pen);
    c.Print("lines");
}

void Stretch(int mode, const char* name)
{
    Canvas src(7, 5, kWhite);
    Ramp(src);
    Canvas c(40, 20, kWhite);
    SetStretchBltMode(c.dc, mode);
    // Cases: enlarging 7x5 to 17x11, shrinking to 3x2, a source sub-rectangle, a non-integer
    // scale, and a negative destination width, which mirrors the copy leftward from x = 38.
    StretchBlt(c.dc, 0, 0, 17, 11, src.dc, 0, 0, 7, 5, SRCCOPY);
    StretchBlt(c.dc, 20, 0, 3, 2, src.dc, 0, 0, 7, 5, SRCCOPY);
    StretchBlt(c.dc, 25, 0, 5, 4, src.dc, 1, 1, 5, 4, SRCCOPY);
    StretchBlt(c.dc, 20, 12, 12, 7, src.dc, 0, 0, 7, 5, SRCCOPY);
    StretchBlt(c.dc, 38, 12, -4, 5, src.dc, 0, 0, 4, 5, SRCCOPY);
    c.Print(name);
}

void Transparent()
{
    Canvas src(5, 3, kKey);
    SetPixel(src.dc, 1, 0, RGB(0, 0, 200));
    SetPixel(src.dc, 3, 1, RGB(0, 200, 0));
    SetPixel(src.dc, 0, 2, RGB(200, 0, 0));
    SetPixel(src.dc, 4, 2, RGB(50, 50, 50));
    Canvas c(32, 12, kWhite);
    // Same size, enlarged, shrunk, and from a source sub-rectangle starting at x = 1.
    TransparentBlt(c.dc, 0, 0, 5, 3, src.dc, 0, 0, 5, 3, kKey);
    TransparentBlt(c.dc, 6, 0, 13, 7, src.dc, 0, 0, 5, 3, kKey);
    TransparentBlt(c.dc, 20, 0, 3, 2, src.dc, 0, 0, 5, 3, kKey);
    TransparentBlt(c.dc, 20, 5, 9, 5, src.dc, 1, 0, 4, 3, kKey);
    c.Print("transparent");
}

TRIVERTEX Vertex(int x, int y, COLORREF col)
{
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // COLOR16 channels are 16 bits wide, so each 8-bit value moves to the high byte: 255 becomes
    // 0xFF00.
    v.Red = (COLOR16)(GetRValue(col) << 8);
    v.Green = (COLOR16)(GetGValue(col) << 8);
    v.Blue = (COLOR16)(GetBValue(col) << 8);
    v.Alpha = 0;
    return v;
}

void Gradients()
{
    Canvas c(40, 24, kWhite);
    TRIVERTEX v[4] = {Vertex(1, 1, RGB(0, 0, 0)), Vertex(21, 1, RGB(255, 0, 0)), Vertex(21, 13, RGB(0, 255, 0)),
                      Vertex(1, 13, RGB(0, 0, 255))};
    // The rectangle is drawn as two triangles that share the diagonal from vertex 0 to vertex 2.
    GRADIENT_TRIANGLE t[2] = {{0, 1, 2}, {0, 2, 3}};
    GradientFill(c.dc, v, 4, t, 2, GRADIENT_FILL_TRIANGLE);
    TRIVERTEX w[3] = {Vertex(24, 2, RGB(255, 255, 0)), Vertex(38, 9, RGB(0, 0, 255)), Vertex(27, 22, RGB(255, 0, 255))};
    GRADIENT_TRIANGLE u = {0, 1, 2};
    GradientFill(c.dc, w, 3, &u, 1, GRADIENT_FILL_TRIANGLE);
    c.Print("gradients");
}

void Regions()
{
    Canvas c(30, 20, kWhite);
    HRGN a = CreateRectRgn(2, 2, 14, 12);
    HRGN b = CreateRectRgn(8, 6, 20, 18);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    const int modes[] = {RGN_OR, RGN_XOR, RGN_DIFF, RGN_AND};
    const COLORREF colors[] = {RGB(200, 200, 0), RGB(0, 0, 200), RGB(200, 0, 0), RGB(0, 0, 0)};
    for (int i = 0; i < 4; i++) {
        // r is overwritten by each mode, then shifted 2 * i pixels to the right; the fill is
        // clipped to it, so later modes paint over earlier ones where they overlap.
        CombineRgn(r, a, b, modes[i]);
        OffsetRgn(r, i * 2, 0);
        SelectClipRgn(c.dc, r);
        HBRUSH brush = CreateSolidBrush(colors[i]);
        RECT all{0, 0, 30, 20};
        FillRect(c.dc, &all, brush);
        DeleteObject(brush);
    }
    // Clipping is removed so that Print reads the whole canvas.
    SelectClipRgn(c.dc, nullptr);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(r);
    c.Print("regions");
}

// Text: glyphs differ between the two systems, so only the layout is
// printed: the ink box of each call, as a one-row scene.
void TextLayout()
{
    struct Case {
        const char* text;
        RECT rect;
        UINT format;
    } cases[] = {
        {"Left", {5, 5, 195, 45}, DT_SINGLELINE},
        {"Centre", {5, 5, 195, 45}, DT_SINGLELINE | DT_CENTER},
        {"Right", {5, 5, 195, 45}, DT_SINGLELINE | DT_RIGHT},
        {"Middle", {5, 5, 195, 45}, DT_SINGLELINE | DT_VCENTER},
        {"Bottom", {5, 5, 195, 45}, DT_SINGLELINE | DT_BOTTOM},
        {"one two three four five six", {5, 5, 80, 95}, DT_WORDBREAK},
        {"first\nsecond\r\nthird", {5, 5, 195, 95}, 0},
        {"&Prefix", {5, 5, 195, 45}, DT_SINGLELINE},
        {"Not centred\nvertically", {5, 5, 195, 95}, DT_VCENTER | DT_CENTER},
    };
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, "Arial");
    // The header describes a 4-wide scene with one row per case, nine here.
    printf("scene text-boxes 4 %d\n", (int)(sizeof(cases) / sizeof(cases[0])));
    for (const Case& k : cases) {
        Canvas c(200, 100, kWhite);
        HGDIOBJ old = SelectObject(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        RECT r = k.rect;
        DrawTextA(c.dc, k.text, -1, &r, k.format);
        SelectObject(c.dc, old);
        // Starts with an empty box; a case with no ink prints 200 100 0 0. The right and bottom
        // edges are exclusive.
        int l = 200, t = 100, rr = 0, b = 0;
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 200; x++)
                if (GetPixel(c.dc, x, y) != kWhite) {
                    if (x < l) l = x;
                    if (y < t) t = y;
                    if (x + 1 > rr) rr = x + 1;
                    if (y + 1 > b) b = y + 1;
                }
        // The numbers are printed as six hex digits, so the rows read like the other scenes'
        // colour rows.
        printf("%06x %06x %06x %06x\n", l, t, rr, b);
    }
    DeleteObject(font);
}

} // namespace

int main()
{
    Fills();
    Lines();
    Stretch(COLORONCOLOR, "stretch-coloroncolor");
    Stretch(HALFTONE, "stretch-halftone");
    Transparent();
    Gradients();
    Regions();
    TextLayout();
    return 0;
}
