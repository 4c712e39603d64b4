// The drawing operations of items, into the current drawing DC. Rectangles
// exclude their right and bottom edges; missing resources draw nothing.
#include "Setup/Wui/WUIItem.h"

#include <algorithm>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Setup/Wui/WUIResource.h"

namespace {

enum { kLeft, kRight, kCenter };

// Where each of the nine pieces is anchored: at its own corner or edge of
// the item, centred along an edge's length.
const int kAnchorTopLeft = IIALIGN_LEFT | IIALIGN_TOP;
const int kAnchorTop = IIALIGN_CENTERX | IIALIGN_TOP;
const int kAnchorTopRight = IIALIGN_RIGHT | IIALIGN_TOP;
const int kAnchorLeft = IIALIGN_LEFT | IIALIGN_CENTERY;
const int kAnchorCentre = IIALIGN_CENTERX | IIALIGN_CENTERY;
const int kAnchorRight = IIALIGN_RIGHT | IIALIGN_CENTERY;
const int kAnchorBottomLeft = IIALIGN_LEFT | IIALIGN_BOTTOM;
const int kAnchorBottom = IIALIGN_CENTERX | IIALIGN_BOTTOM;
const int kAnchorBottomRight = IIALIGN_RIGHT | IIALIGN_BOTTOM;

// GDI draws in a device space of 2^27 pixels each way: nothing beyond it can
// be shown. Rectangles and border widths are cut to it as they are read, so
// that sums and differences of a few of them stay far inside an int; a
// rectangle sized in the billions draws as one reaching past every side of
// the window.
const int kReach = (1 << 27) - 1;
int Reach(int v)
{
    return std::clamp(v, -kReach, kReach);
}
RECT Reach(const RECT& r)
{
    return RECT{Reach(r.left), Reach(r.top), Reach(r.right), Reach(r.bottom)};
}

// Reading rule of an alignment: a centred part is both bits.
int Horizontal(int align)
{
    int h = align & IIALIGN_CENTERX;
    return h == IIALIGN_CENTERX ? kCenter : h == IIALIGN_RIGHT ? kRight : kLeft;
}
int Vertical(int align)
{
    int v = align & IIALIGN_CENTERY;
    return v == IIALIGN_CENTERY ? kCenter : v == IIALIGN_BOTTOM ? kRight : kLeft;
}

// The 1:1 placement along one axis of a source span [s0, s1) in a
// destination span [d0, d1): the destination start, the source start and
// the length, cropped to the shorter span.
void Place(int side, int d0, int d1, int s0, int s1, int& d, int& s, int& n)
{
    int dn = d1 - d0, sn = s1 - s0;
    n = std::min(dn, sn);
    if (side == kCenter) {
        d = d0 + dn / 2 - n / 2;
        s = s0 + sn / 2 - n / 2;
    } else if (side == kRight) {
        d = d1 - n;
        s = s1 - n;
    } else {
        d = d0;
        s = s0;
    }
}

cResBitmap* Bitmap(int id)
{
    cWUIResource* res = cWUIResource::GetManager();
    return res ? res->GetBitmap(id) : nullptr;
}

} // namespace

void cWUIItem::DrawRect()
{
    D9_Guard("cWUIItem::DrawRect", [&] {
        HDC dc = m_drawdc;
        RECT d = Reach(GetRect(IIRECT));
        HPEN pen = CreatePen(PS_SOLID, 0, GetInt(IICOLOR));
        if (!pen) return;
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, d.left, d.top, nullptr);
        LineTo(dc, d.right - 1, d.top);
        LineTo(dc, d.right - 1, d.bottom);
        MoveToEx(dc, d.left, d.top, nullptr);
        LineTo(dc, d.left, d.bottom - 1);
        LineTo(dc, d.right - 1, d.bottom - 1);
        SelectObject(dc, old);
        DeleteObject(pen);
    });
}

void cWUIItem::DrawColor()
{
    D9_Guard("cWUIItem::DrawColor", [&] {
        HBRUSH brush = CreateSolidBrush(GetInt(IICOLOR));
        if (!brush) return;
        RECT d = Reach(GetRect(IIRECT));
        FillRect(m_drawdc, &d, brush);
        DeleteObject(brush);
    });
}

// The bytes of an IICOLOR value are read as a GDI colour (red in the low
// byte) with the top byte as alpha, each scaled to the 16-bit channels.
void cWUIItem::DrawGradient()
{
    D9_Guard("cWUIItem::DrawGradient", [&] {
        RECT d = Reach(GetRect(IIRECT));
        const POINT corner[4] = {{d.left, d.top}, {d.right, d.top}, {d.right, d.bottom}, {d.left, d.bottom}};
        TRIVERTEX v[4];
        for (int i = 0; i < 4; i++) {
            DWORD c = (DWORD)GetInt(IICOLOR + i);
            v[i].x = corner[i].x;
            v[i].y = corner[i].y;
            v[i].Red = (COLOR16)((c & 0xFF) << 8);
            v[i].Green = (COLOR16)(((c >> 8) & 0xFF) << 8);
            v[i].Blue = (COLOR16)(((c >> 16) & 0xFF) << 8);
            v[i].Alpha = (COLOR16)(((c >> 24) & 0xFF) << 8);
        }
        GRADIENT_TRIANGLE mesh[2] = {{0, 1, 2}, {0, 2, 3}};
        GradientFill(m_drawdc, v, 4, mesh, 2, GRADIENT_FILL_TRIANGLE);
    });
}

void cWUIItem::DrawImgPart(HDC src, const RECT& d, const RECT& s, int align, int wrap)
{
    HDC dc = m_drawdc;
    int blend = GetInt(IIIMGBLEND);
    if (blend != IIBLEND_NORMAL && blend != IIBLEND_COLORKEY) return;
    UINT key = (UINT)GetInt(IICOLORKEY);
    // In the repeat mode the key keeps its high bits, as the tiles always
    // have: a key with them set then matches no pixel.
    auto blit = [&](int x, int y, int w, int h, int sx, int sy, int sw, int sh, UINT k) {
        if (blend == IIBLEND_NORMAL)
            StretchBlt(dc, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
        else
            TransparentBlt(dc, x, y, w, h, src, sx, sy, sw, sh, k);
    };
    int dw = d.right - d.left, dh = d.bottom - d.top;
    int sw = s.right - s.left, sh = s.bottom - s.top;
    if (wrap == IIWRAP_REPEAT) {
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
        int cols = dw / sw + (dw % sw != 0), rows = dh / sh + (dh % sh != 0);
        // Only the tiles that meet the clip box: the others would draw
        // nothing, and a large item of small tiles has billions of them.
        RECT box;
        if (GetClipBox(dc, &box) == ERROR) return;
        const int x0 = box.left - d.left, x1 = box.right - d.left, y0 = box.top - d.top, y1 = box.bottom - d.top;
        const int firstCol = std::max(0, x0 / sw), lastCol = std::min(cols, x1 / sw + 1);
        const int firstRow = std::max(0, y0 / sh), lastRow = std::min(rows, y1 / sh + 1);
        for (int r = firstRow; r < lastRow; r++) {
            int th = (r == rows - 1 && dh % sh) ? dh % sh : sh;
            for (int c = firstCol; c < lastCol; c++) {
                int tw = (c == cols - 1 && dw % sw) ? dw % sw : sw;
                blit(d.left + c * sw, d.top + r * sh, tw, th, s.left, s.top, tw, th, key);
            }
        }
    } else if (wrap == IIWRAP_STRETCH) {
        blit(d.left, d.top, dw, dh, s.left, s.top, sw, sh, key & 0xFFFFFF);
    } else {
        int x, sx, w, y, sy, h;
        Place(Horizontal(align), d.left, d.right, s.left, s.right, x, sx, w);
        Place(Vertical(align), d.top, d.bottom, s.top, s.bottom, y, sy, h);
        blit(x, y, w, h, sx, sy, w, h, key & 0xFFFFFF);
    }
}

void cWUIItem::DrawImgMap(const RECT& s)
{
    cResBitmap* bm = Bitmap(GetInt(IIIMGRES));
    if (!bm || !bm->m_dc) return;
    SetStretchBltMode(m_drawdc, GetInt(IIIMGSTRETCHMODE) ? HALFTONE : COLORONCOLOR);
    DrawImgPart(bm->m_dc, Reach(GetRect(IIRECT)), Reach(s), GetInt(IIIMGALIGN), GetInt(IIIMGWRAP));
}

void cWUIItem::DrawImg()
{
    D9_Guard("cWUIItem::DrawImg", [&] { DrawImgMap(GetRect(IIIMGMAP)); });
}

// Nine pieces: corners copied 1:1 and anchored at their outer corner, edges
// and centre wrapped as their variables say. Each destination is clamped to
// the item's rectangle; a piece clamped to nothing is not drawn (a blit with
// an inverted side would mirror the picture).
void cWUIItem::DrawImg9Map(const RECT& s)
{
    cResBitmap* bm = Bitmap(GetInt(IIIMGRES));
    if (!bm || !bm->m_dc) return;
    SetStretchBltMode(m_drawdc, GetInt(IIIMGSTRETCHMODE) ? HALFTONE : COLORONCOLOR);
    RECT d = Reach(GetRect(IIRECT));
    int bl = Reach(GetInt(IIIMGBORDERLEFT)), bt = Reach(GetInt(IIIMGBORDERTOP));
    int br = Reach(GetInt(IIIMGBORDERRIGHT)), bb = Reach(GetInt(IIIMGBORDERBOTTOM));
    const RECT map = Reach(s);
    int sw = map.right - map.left, sh = map.bottom - map.top;
    const int L = d.left, T = d.top, R = d.right, B = d.bottom;
    auto piece = [&](bool drawn, RECT to, RECT from, int align, int wrap) {
        if (!drawn) return;
        to.left = std::max<LONG>(to.left, L);
        to.top = std::max<LONG>(to.top, T);
        to.right = std::min<LONG>(to.right, R);
        to.bottom = std::min<LONG>(to.bottom, B);
        if (to.right <= to.left || to.bottom <= to.top) return;
        DrawImgPart(bm->m_dc, to, from, align, wrap);
    };
    const int sL = map.left, sT = map.top, sR = map.right, sB = map.bottom;
    piece(bl && bt, {L, T, L + bl, T + bt}, {sL, sT, sL + bl, sT + bt}, kAnchorTopLeft, IIWRAP_NORMAL);
    piece(bt, {L + bl, T, R - br, T + bt}, {sL + bl, sT, sR - br, sT + bt}, kAnchorTop, GetInt(IIIMGWRAPTOP));
    piece(br && bt, {R - br, T, R, T + bt}, {sR - br, sT, sR, sT + bt}, kAnchorTopRight, IIWRAP_NORMAL);
    piece(bl, {L, T + bt, L + bl, B - bb}, {sL, sT + bt, sL + bl, sB - bb}, kAnchorLeft, GetInt(IIIMGWRAPLEFT));
    piece(sw > bl + br && sh > bt + bb, {L + bl, T + bt, R - br, B - bb}, {sL + bl, sT + bt, sR - br, sB - bb},
          kAnchorCentre, GetInt(IIIMGWRAP));
    piece(br, {R - br, T + bt, R, B - bb}, {sR - br, sT + bt, sR, sB - bb}, kAnchorRight, GetInt(IIIMGWRAPRIGHT));
    piece(bl && bb, {L, B - bb, L + bl, B}, {sL, sB - bb, sL + bl, sB}, kAnchorBottomLeft, IIWRAP_NORMAL);
    piece(bb, {L + bl, B - bb, R - br, B}, {sL + bl, sB - bb, sR - br, sB}, kAnchorBottom, GetInt(IIIMGWRAPBOTTOM));
    piece(br && bb, {R - br, B - bb, R, B}, {sR - br, sB - bb, sR, sB}, kAnchorBottomRight, IIWRAP_NORMAL);
}

void cWUIItem::DrawImg9()
{
    D9_Guard("cWUIItem::DrawImg9", [&] { DrawImg9Map(GetRect(IIIMGMAP)); });
}

void cWUIItem::DrawTextColor(COLORREF color)
{
    const char* text = GetText(IITEXT);
    cWUIResource* res = cWUIResource::GetManager();
    cResFont* font = res ? res->GetFont(GetInt(IITXTRES)) : nullptr;
    if (!text || !font || !font->m_font) return;
    HDC dc = m_drawdc;
    HGDIOBJ old = SelectObject(dc, font->m_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    UINT format = GetInt(IITXTSINGLELINE) ? DT_SINGLELINE : 0;
    int align = GetInt(IITXTALIGN);
    int h = Horizontal(align), v = Vertical(align);
    if (h == kCenter)
        format |= DT_CENTER;
    else if (h == kRight)
        format |= DT_RIGHT;
    if (v == kCenter)
        format |= DT_VCENTER;
    else if (v == kRight)
        format |= DT_BOTTOM;
    format |= DT_WORDBREAK;
    RECT r = Reach(GetRect(IIRECT));
    if (GetInt(IIBUTPRESSED)) {
        r.left++;
        r.top++;
        r.right++;
        r.bottom++;
    }
    ::DrawTextA(dc, text, (int)strlen(text), &r, format);
    SelectObject(dc, old);
}

void cWUIItem::DrawTextA()
{
    D9_Guard("cWUIItem::DrawTextA", [&] { DrawTextColor(GetInt(IICOLOR)); });
}

// The pressed frame lies right of the normal one in the bitmap; the text
// takes the pressed colour IICOLOR+1 and moves one pixel right and down.
void cWUIItem::DrawButton()
{
    D9_Guard("cWUIItem::DrawButton", [&] {
        int pressed = GetInt(IIBUTPRESSED);
        RECT s = Reach(GetRect(IIIMGMAP));
        if (pressed == 1) s = RECT{s.right, s.top, 2 * s.right, s.bottom};
        if (GetInt(IIIMG9))
            DrawImg9Map(s);
        else
            DrawImgMap(s);
        DrawTextColor(GetInt(pressed ? IICOLOR + 1 : IICOLOR));
    });
}
