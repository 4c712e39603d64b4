// An item of a dialog: 64 numbered variables (integers or owned texts) that
// scripts set by number, the drawing of its type, and for buttons the turning
// of the dialog's mouse notifications into pressed states and a command.
#pragma once

#include "Platform/w32.h"

class cWndDlg;

#define IIMAX 64

// Item variables; a point takes two slots, a rectangle four.
#define IITYPE 0
#define IIINVISIBLE 1
#define IIINTERACTIVE 2
#define IIRECT 3
#define IIPOS 3
#define IIX 3
#define IIY 4
#define IIPOS2 5
#define IIX2 5
#define IIY2 6
#define IITEXT 7
#define IICOLOR 8
// The fourth colour: the key of images blended with IIBLEND_COLORKEY.
#define IICOLORKEY (IICOLOR + 3)
#define IITOOLTIP 12
#define IITXTRES 13
#define IITXTALIGN 14
#define IITXTSINGLELINE 15
#define IIIMGRES 16
#define IIIMG9 17
#define IIIMGALIGN 18
#define IIIMGBLEND 19
#define IIIMGMAP 20
#define IIIMGWRAP 24
#define IIIMGWRAPLEFT 25
#define IIIMGWRAPTOP 26
#define IIIMGWRAPRIGHT 27
#define IIIMGWRAPBOTTOM 28
#define IIIMGBORDER 29
#define IIIMGBORDERLEFT 29
#define IIIMGBORDERTOP 30
#define IIIMGBORDERRIGHT 31
#define IIIMGBORDERBOTTOM 32
#define IIIMGSTRETCHMODE 33
#define IIBUTCHECK 34
#define IIBUTPRESSED 35
#define IIBUTCMDTEXT 36

#define IITYPE_RECT 0
#define IITYPE_COLOR 1
#define IITYPE_GRADIENT 2
#define IITYPE_IMG 3
#define IITYPE_TEXT 4
#define IITYPE_BUTTON 5

// A horizontal part (bits 1-2) plus a vertical part (bits 4-8).
#define IIALIGN_NONE 0
#define IIALIGN_LEFT 1
#define IIALIGN_RIGHT 2
#define IIALIGN_CENTERX 3
#define IIALIGN_TOP 4
#define IIALIGN_BOTTOM 8
#define IIALIGN_CENTERY 12

#define IIBLEND_NORMAL 0
#define IIBLEND_COLORKEY 1
#define IIBLEND_ALPHA 2

#define IIWRAP_NORMAL 0
#define IIWRAP_STRETCH 1
#define IIWRAP_REPEAT 2

// Notifications from the dialog.
#define IINOTIFY_CANCEL 0
#define IINOTIFY_PRESS 1
#define IINOTIFY_RELEASE 2

class cWUIItem {
public:
    cWUIItem();
    // Frees the texts the variables hold.
    virtual ~cWUIItem();
    cWUIItem(const cWUIItem&) = delete;
    cWUIItem& operator=(const cWUIItem&) = delete;

    // Out-of-range indices fail an assertion; after it a write does nothing
    // and a read gives 0 or null. Writing an integer over a text frees it;
    // reading a slot as the other kind gives 0 or null.
    virtual void SetInt(int idx, int value);
    virtual int GetInt(int idx);
    // Stores a tracked copy (null stays null). A non-empty IITOOLTIP also
    // adds a tooltip over the item's current rectangle.
    virtual void SetText(int idx, const char* text);
    virtual const char* GetText(int idx);
    virtual void SetPoint(int idx, int x, int y);
    virtual POINT GetPoint(int idx);
    virtual void SetRect(int idx, int left, int top, int right, int bottom);
    virtual RECT GetRect(int idx);
    virtual int Build();
    // A slot of the item's shape: does nothing, and nothing calls it.
    virtual void Tick(int);
    // Draws by IITYPE into the current drawing DC.
    virtual void Draw();
    // Whether (x, y) in client coordinates lies in the item's rectangle
    // IIRECT, whose right and bottom edges are outside it: the one hit test
    // of the pointer.
    bool Hit(int x, int y);
    // IINOTIFY_PRESS, IINOTIFY_RELEASE or IINOTIFY_CANCEL at (x, y) in client
    // coordinates; a button may leave a command in its dialog.
    virtual void Notify(int message, int x, int y);

    // The seven drawing operations (WUIItemDraw.cpp).
    void DrawRect();
    void DrawColor();
    void DrawGradient();
    void DrawImg();
    void DrawImg9();
    void DrawTextA();
    void DrawButton();

    // The DC items draw into: set by the dialog while it draws its items,
    // null at any other time.
    static void SetDrawDC(HDC dc) { m_drawdc = dc; }
    static HDC GetDrawDC() { return m_drawdc; }

    int m_index = -1;
    cWndDlg* m_dlg = nullptr;

private:
    struct cVar {
        int m_int;
        char* m_text; // owned; the slot is a text when set
    };
    void FreeText(int idx);
    // The image drawings with the source rectangle s in place of IIIMGMAP.
    void DrawImgMap(const RECT& s);
    void DrawImg9Map(const RECT& s);
    // One piece: the source s of the bitmap's DC into the destination d with
    // the alignment and wrap given, the blend of IIIMGBLEND.
    void DrawImgPart(HDC src, const RECT& d, const RECT& s, int align, int wrap);
    void DrawTextColor(COLORREF color);

    cVar m_var[IIMAX];
    static HDC m_drawdc;
};
