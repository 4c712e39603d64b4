// cWndDlg, the skinned dialog: a cWnd that owns up to 128 items, paints them
// through a background buffer, turns mouse input into item notifications,
// drags the window by any point that is not an interactive item, shows item
// tooltips, takes an outline from a bitmap and runs the command a button
// leaves behind.
#pragma once

#include "Setup/Wui/Wnd.h"

class cWUIItem;
class cWndDlg;

#define DLG_MAXITEMS 128
// Capture states besides an item index.
#define DLG_CAPTURE_NONE (-1)
#define DLG_CAPTURE_DRAG DLG_MAXITEMS

// Cursor indices of the resource manager's table.
#define WUI_CURSOR_ARROW 0
#define WUI_CURSOR_GRAB 1
#define WUI_CURSOR_HAND 2

// What the layer above the dialogs (the script machine) hands them: m_run
// runs the command a button left behind, m_forget hears of every dialog
// being deleted, so that nothing up there names it afterwards. Either may be
// null; without m_run a command is dropped.
struct cDlgHost {
    void (*m_run)(const char* text);
    void (*m_forget)(cWndDlg* dlg);
};

class cWndDlg : public cWnd {
public:
    cWndDlg() = default;
    // Deletes the items and the background buffer.
    ~cWndDlg() override;

    LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnHWndPaint(WPARAM wparam) override;
    LRESULT OnHWndSize(int type, int width, int height) override;
    LRESULT OnHWndLButtonDown(int keys, int x, int y) override;
    LRESULT OnHWndLButtonUp(int keys, int x, int y) override;
    LRESULT OnHWndMouseMove(int keys, int x, int y) override;

    // The window (of the application's instance), its background buffer and
    // its tooltip window: 1, or 0 when the window cannot be created.
    virtual int CreateDlg(const char* title, DWORD style, int x, int y, int width, int height, cWnd* parent);
    // A slot of the dialog's shape: does nothing, and nothing calls it.
    virtual void Tick(int);
    // Draws every item in index order into dc; nothing is erased first.
    virtual void Draw(HDC dc);

    static cWndDlg* DlgNew();
    static cWndDlg* DlgFind(HWND hwnd);
    // Installs the host of every dialog; {} takes it away.
    static void SetHost(cDlgHost host);

    void CreateBKDC();
    void DeleteBKDC();
    // DLG_CAPTURE_NONE releases the mouse; an item index or DLG_CAPTURE_DRAG
    // captures it and remembers the cursor's offset from the window corner.
    void SetCapture(int index);
    // When nothing is captured: the first interactive item (in index order)
    // under (x, y) takes the capture and the pointing hand.
    void UpdateCapture(int x, int y);
    // Deletes every item; the window is not repainted.
    void PageClear();
    // Takes the item into the next slot and names it there: its index, or -1
    // when the dialog is full (the item stays the caller's).
    int ItemAdd(cWUIItem* item);
    // The outline from the bitmap resource's non-key pixels; -1 makes the
    // window rectangular. 0 when the id names no bitmap.
    int DlgSetRgn(int bitmap, COLORREF key);
    // Replaces the pending command by a copy of text (null: none).
    void SetCmd(const char* text);
    int GetX();
    int GetY();
    int GetW();
    int GetH();

    HWND CreateTooltip();
    // Adds a tool over rect of the owner window: 1, or 0 when refused.
    static int TooltipAdd(HWND tooltip, HWND owner, RECT rect, const char* text);
    static void TooltipClear(HWND tooltip);

    HDC m_bkdc = nullptr;
    cWUIItem* m_item[DLG_MAXITEMS] = {};
    int m_itemcount = 0;
    int m_capture = DLG_CAPTURE_NONE;
    POINT m_dragpos{0, 0};
    HWND m_tooltip = nullptr;
    char* m_cmd = nullptr;

private:
    // Runs the pending command through the host, the dialog giving it up
    // first: the command may clear the page, set another command or destroy
    // the dialog. Mouse and key input queued meanwhile is then dropped. Returns false when the
    // dialog was deleted meanwhile; then nothing of it may be touched.
    bool RunCmd();
    // Follows the pointer at (x, y) outside a drag: the captured item lets
    // go when the pointer has left it, and the item now under the pointer
    // takes the capture at once, so a pointer that lands on another item in
    // one step (a tap, a pen, automation) finds it captured. A pressed push
    // button keeps the capture.
    void TrackPointer(int x, int y);
    // Set by RunCmd while a command runs; the destructor clears the flags of
    // every run in progress, innermost first.
    struct cAlive {
        bool m_alive;
        cAlive* m_outer;
    };
    cAlive* m_alive = nullptr;

    static cDlgHost m_host;
};

// Sets the cursor of the resource manager's table at index 0..3, if loaded.
void WUISetCursor(int index);
