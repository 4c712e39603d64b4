// The GDI32 and MSIMG32 calls of the Win32 subset: device contexts, 32-bit
// bitmaps, pens, brushes, fonts and text, fills, lines, blits, gradients,
// pixel access and regions. Everything draws in memory; windows show the
// pixels through the back end (backend/backend.h).
#pragma once

#include "types.h"

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
#define CLR_INVALID ((COLORREF)0xFFFFFFFF)

// Objects.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

#define HGDI_ERROR ((HGDIOBJ)(intptr_t)-1)

HGDIOBJ GetStockObject(int object);
// Deleting a stock object or an object selected into a DC fails (FALSE);
// deleting a DC puts nothing back: its selected objects stay alive.
BOOL DeleteObject(HGDIOBJ object);
// Returns the object that the new one replaces, null on failure. Selecting a
// region sets the clip region to a copy and returns SIMPLEREGION/COMPLEXREGION.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
DWORD GetObjectType(HGDIOBJ object);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
#define LF_FACESIZE 32
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
// BITMAP, LOGBRUSH, LOGPEN or LOGFONTA by the object's kind; with a null
// buffer the size needed. 0 on failure.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);

// Device contexts.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// A memory DC starts with a 1x1 monochrome bitmap selected. A null dc makes
// one compatible with the screen.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
// Returns once what was drawn into windows is on the screen: the window
// system has taken and shown it. TRUE.
BOOL GdiFlush();

// Bitmaps. Screen-compatible bitmaps are 32 bits per pixel; a bitmap made
// compatible with a memory DC that holds its first 1x1 bitmap is monochrome,
// as on Windows (pixels written to it become black or white).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

#define BI_RGB 0
#define DIB_RGB_COLORS 0
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
// 32-bit BI_RGB only: the pixels are blue, green, red, unused bytes; rows go
// bottom-up for a positive height and top-down for a negative one. *bits
// receives the pixel memory, owned by the bitmap.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);

COLORREF GetPixel(HDC dc, int x, int y);
// Returns the colour set (for a monochrome bitmap black or white), -1 when
// the point lies outside the bitmap or the clip region.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Raster operations and blits.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define NOTSRCCOPY 0x00330008u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
#define PATCOPY 0x00F00021u

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// A negative width or height on either side mirrors the picture; a negative
// width w at x covers the pixels x+w+1 .. x. HALFTONE samples the source at
// i * source size / destination size and interpolates between the two
// nearest pixels of each axis; the other modes take the nearest pixel.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
// Copies, stretching as with COLORONCOLOR, every source pixel whose colour
// differs from key. Negative sizes fail.
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key);

// Gradients.
typedef USHORT COLOR16;
struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
struct GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
};
struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};
#define GRADIENT_FILL_RECT_H 0x00
#define GRADIENT_FILL_RECT_V 0x01
#define GRADIENT_FILL_TRIANGLE 0x02
BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);

// Brushes, pens, lines.
#define BS_SOLID 0
#define BS_NULL 1
#define PS_SOLID 0
#define PS_NULL 5

HBRUSH CreateSolidBrush(COLORREF color);
// Fills left..right-1 x top..bottom-1 with the brush, or with the system
// colour index - 1 when the brush value is a small number (COLOR_WINDOW + 1).
// An inverted side (right < left) fills right+1 .. left.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Width 0 and 1 draw one pixel wide; wider pens draw squares of that side.
HPEN CreatePen(int style, int width, COLORREF color);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws from the current position up to, but not including, the end point,
// which becomes the current position. On the minor axis each pixel is the
// one nearest the ideal line; ties go to the smaller coordinate.
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// Text.
#define TRANSPARENT 1
#define OPAQUE 2

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0

// height < 0: the em height in pixels; height > 0: the cell height (ascent
// plus descent); 0: a default size. width 0 keeps the face's proportions,
// otherwise it is the average character width. The face name goes through
// fontconfig ("Times New Roman" and "Arial" resolve to their metric-compatible
// Liberation faces); a weight of FW_SEMIBOLD and above picks the bold face
// (emboldened when there is none), italic the italic or a slanted one.
// NONANTIALIASED_QUALITY draws without smoothing, any other quality smooths.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirectA(const LOGFONTA* font);

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);

int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);

// Text is Windows-1252; the reference point is the top-left of the cell.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);

#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
// Lays out and draws text in the rectangle: lines break at "\r\n", "\n" and
// "\r" unless DT_SINGLELINE; with DT_WORDBREAK at blanks so that lines fit the
// width (a word wider than the rectangle stays whole); DT_VCENTER and
// DT_BOTTOM act on single lines only; '&' marks the next character as a
// prefix (underlined) unless DT_NOPREFIX, "&&" draws one '&'. A count of -1
// means a zero-terminated text. Returns the text height (with DT_VCENTER or
// DT_BOTTOM the offset from the top to the bottom of the text); DT_CALCRECT
// only measures and sets the rectangle's right and bottom.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);

// Regions: rectangles in the Windows banded form.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN region, int x, int y);

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};
#define RDH_RECTANGLES 1
// The region's rectangles after the header; with a null buffer, or one too
// small, the size needed.
DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data);

// Clipping of a DC by a region (a copy is kept); null removes the clip.
int SelectClipRgn(HDC dc, HRGN region);
int GetClipBox(HDC dc, LPRECT rect);
