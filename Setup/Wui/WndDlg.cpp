/*
 * Hosts a skinned dialog's items in one window. Paints go through an off-screen bitmap the size of
 * the window. Mouse input is routed by m_capture, which is either an item index, DLG_CAPTURE_NONE
 * or DLG_CAPTURE_DRAG. A press or release can leave a command in m_cmd, which RunCmd hands to the
 * host's m_run. A stack of cAlive flags then tells each run still on the call stack whether the
 * dialog survived it. The destructor clears those flags before telling the host and freeing items,
 * buffer and tooltip tools.
 */
#include "Setup/Wui/WndDlg.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9String.h"
#include "Setup/Wui/WUIApp.h"
#include "Setup/Wui/WUIItem.h"
#include "Setup/Wui/WUIResource.h"

namespace {

bool IsItem(int capture)
{
    // True only for real item slots 0..127; DLG_CAPTURE_NONE (-1) and DLG_CAPTURE_DRAG (128) both
    // fall outside, so callers can index m_item after this test.
    return capture >= 0 && capture < DLG_MAXITEMS;
}

// Mouse and key input still queued when a command has run came while the
// program was busy with it, and was given to what the window showed then (a
// message shown for a while, the page before), never to the page the
// command leaves: it is dropped, not replayed there. A quit taken on the way
// is put back.
void DropQueuedInput()
{
    const UINT ranges[][2] = {{WM_MOUSEFIRST, WM_MOUSELAST}, {WM_KEYFIRST, WM_KEYLAST}};
    for (const auto& range : ranges) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, range[0], range[1], PM_REMOVE)) {
            // PeekMessage returns WM_QUIT whatever the filter range, so a quit can turn up here;
            // it is reposted with its exit code and the draining stops.
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                return;
            }
        }
    }
}

} // namespace

cWndDlg::~cWndDlg()
{
    D9_Guard("cWndDlg::~cWndDlg", [&] {
        // Each RunCmd still on the stack sees its flag go false, returns false to its caller and
        // skips writing back into this freed dialog.
        for (cAlive* a = m_alive; a; a = a->m_outer) a->m_alive = false;
        m_alive = nullptr;
        // The host hears of the deletion before the items go.
        if (m_host.m_forget) m_host.m_forget(this);
        // Besides deleting items, this releases the capture, frees the pending command and removes
        // the tooltip tools.
        PageClear();
        if (m_bkdc) DeleteBKDC();
    });
}

// Shared by every dialog; zero-initialised, so both callbacks are null until SetHost.
cDlgHost cWndDlg::m_host = {};

void cWndDlg::SetHost(cDlgHost host)
{
    m_host = host;
}

cWndDlg* cWndDlg::DlgNew()
{
    return D9_Guard("DlgNew", [] { return new (__FILE__, __LINE__, "DlgNew") cWndDlg; });
}

cWndDlg* cWndDlg::DlgFind(HWND hwnd)
{
    // Yields null both for an unknown HWND and for a cWnd that is not a dialog.
    return D9_Guard("DlgFind", [&] { return dynamic_cast<cWndDlg*>(cWnd::GetWindow(hwnd)); });
}

int cWndDlg::CreateDlg(const char* title, DWORD style, int x, int y, int width, int height, cWnd* parent)
{
    return D9_Guard("cWndDlg::CreateDlg", [&] {
        if (!CreateHWND(0, title, style, x, y, width, height, parent, nullptr, cWUIApp::GetInstance())) return 0;
        // Must follow the window's creation: CreateBKDC does nothing without m_hwnd, and the
        // buffer takes the window's size.
        CreateBKDC();
        m_tooltip = CreateTooltip();
        return 1;
    });
}

void cWndDlg::Tick(int) {}

void cWndDlg::CreateBKDC()
{
    D9_Guard("cWndDlg::CreateBKDC", [&] {
        // An existing buffer is kept as is, so a resize must delete it first, as OnHWndSize does.
        if (!m_hwnd || m_bkdc) return;
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) return;
        HDC screen = GetDC(nullptr);
        // Made compatible with the screen, not with the fresh memory DC, whose default bitmap is
        // 1x1 monochrome and would yield a monochrome buffer.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, GetW(), GetH());
        ReleaseDC(nullptr, screen);
        if (!bitmap) {
            DeleteDC(dc);
            D9_Log(D9_LOG_ERR, "WUI: error creating hbitmap for BKDC \n");
            return;
        }
        SelectObject(dc, bitmap);
        m_bkdc = dc;
    });
}

void cWndDlg::DeleteBKDC()
{
    if (!m_bkdc) return;
    // The bitmap is looked up before the DC goes and deleted after, since a bitmap still selected
    // into a DC cannot be deleted.
    HGDIOBJ bitmap = GetCurrentObject(m_bkdc, OBJ_BITMAP);
    DeleteDC(m_bkdc);
    m_bkdc = nullptr;
    DeleteObject(bitmap);
}

LRESULT cWndDlg::OnHWndSize(int, int, int)
{
    return D9_Guard("cWndDlg::OnHWndSize", [&]() -> LRESULT {
        // Rebuilt at the new window size only if a buffer existed; its content is filled on the
        // next paint, which redraws every item.
        if (m_bkdc) {
            DeleteBKDC();
            CreateBKDC();
        }
        return 0;
    });
}

void cWndDlg::Draw(HDC dc)
{
    D9_Guard("cWndDlg::Draw", [&] {
        // Items draw through this shared target, in index order, so later items paint over earlier
        // ones; it is reset so no draw outside this call uses a stale DC.
        cWUIItem::SetDrawDC(dc);
        for (int i = 0; i < m_itemcount; i++)
            if (m_item[i]) m_item[i]->Draw();
        cWUIItem::SetDrawDC(nullptr);
    });
}

// Every paint redraws all items into the buffer and copies the invalid part.
LRESULT cWndDlg::OnHWndPaint(WPARAM)
{
    return D9_Guard("cWndDlg::OnHWndPaint", [&]() -> LRESULT {
        PAINTSTRUCT ps;
        BeginPaint(m_hwnd, &ps);
        if (m_bkdc) {
            Draw(m_bkdc);
            const RECT& r = ps.rcPaint;
            // Source and destination use the same rcPaint coordinates, so buffer pixel (x, y)
            // lands on client pixel (x, y).
            BitBlt(ps.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_bkdc, r.left, r.top, SRCCOPY);
        } else {
            Draw(ps.hdc);
        }
        EndPaint(m_hwnd, &ps);
        return 0;
    });
}

LRESULT cWndDlg::WndProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    return D9_Guard("cWndDlg::WndProc", [&]() -> LRESULT {
        bool deactivated =
            (message == WM_ACTIVATEAPP && wparam == 0) || (message == WM_ACTIVATE && LOWORD(wparam) == WA_INACTIVE);
        // Losing activation ends any capture: a captured item is told to cancel, so a half-pressed
        // button resets, and a drag simply stops.
        if (deactivated && m_capture != DLG_CAPTURE_NONE) {
            if (IsItem(m_capture) && m_item[m_capture]) m_item[m_capture]->Notify(IINOTIFY_CANCEL, 0, 0);
            SetCapture(DLG_CAPTURE_NONE);
            WUISetCursor(WUI_CURSOR_ARROW);
        } else if (message == WM_CTLCOLOREDIT) {
            if (HIWORD(lparam) == 1) {
                SetBkColor((HDC)wparam, 0x808080);
                SetTextColor((HDC)wparam, 0xFFFFFF);
            }
            // Every edit control gets the stock white brush as its background.
            return (LRESULT)GetStockObject(WHITE_BRUSH);
        }
        return cWnd::WndProc(message, wparam, lparam);
    });
}

void cWndDlg::SetCapture(int index)
{
    D9_Guard("cWndDlg::SetCapture", [&] {
        if (index == DLG_CAPTURE_NONE) {
            ReleaseCapture();
        } else {
            ::SetCapture(m_hwnd);
            POINT p;
            GetCursorPos(&p);
            // Cursor offset from the window corner: cursor at (500, 300) and window at (400, 250)
            // give (100, 50), and dragging places the window at cursor minus that offset, keeping
            // the grabbed point under the cursor.
            m_dragpos = POINT{p.x - GetX(), p.y - GetY()};
        }
        m_capture = index;
    });
}

void cWndDlg::UpdateCapture(int x, int y)
{
    D9_Guard("cWndDlg::UpdateCapture", [&] {
        // A captured item or a drag keeps the pointer; only a free pointer can be taken.
        if (m_capture != DLG_CAPTURE_NONE) return;
        for (int i = 0; i < m_itemcount; i++) {
            cWUIItem* item = m_item[i];
            // Non-interactive items never take the capture, so a press over them starts a drag.
            if (!item || !item->GetInt(IIINTERACTIVE)) continue;
            if (item->Hit(x, y)) {
                SetCapture(i);
                WUISetCursor(WUI_CURSOR_HAND);
                return;
            }
        }
    });
}

void cWndDlg::TrackPointer(int x, int y)
{
    if (IsItem(m_capture)) {
        cWUIItem* item = m_item[m_capture];
        bool inside = item->Hit(x, y);
        // A pressed push button keeps the capture outside it, so that a
        // release there can cancel the click.
        bool held = !item->GetInt(IIBUTCHECK) && item->GetInt(IIBUTPRESSED);
        if (inside || held) {
            WUISetCursor(inside ? WUI_CURSOR_HAND : WUI_CURSOR_ARROW);
            return;
        }
        WUISetCursor(WUI_CURSOR_ARROW);
        // Released here so that UpdateCapture below can hand the capture to another item in the
        // same step.
        SetCapture(DLG_CAPTURE_NONE);
    }
    UpdateCapture(x, y);
}

LRESULT cWndDlg::OnHWndMouseMove(int, int x, int y)
{
    return D9_Guard("cWndDlg::OnHWndMouseMove", [&]() -> LRESULT {
        if (m_capture == DLG_CAPTURE_DRAG) {
            POINT p;
            GetCursorPos(&p);
            // Moves in screen coordinates with the current size and asks for a repaint.
            Move(p.x - m_dragpos.x, p.y - m_dragpos.y, GetW(), GetH(), TRUE);
        } else {
            TrackPointer(x, y);
        }
        return 0;
    });
}

LRESULT cWndDlg::OnHWndLButtonDown(int keys, int x, int y)
{
    return D9_Guard("cWndDlg::OnHWndLButtonDown", [&]() -> LRESULT {
        // The press acts on what is under it, whatever the moves before it
        // left captured.
        if (m_capture != DLG_CAPTURE_DRAG) TrackPointer(x, y);
        if (IsItem(m_capture)) {
            // The press may leave a command, which runs at once; the base handler is not called
            // for item presses.
            m_item[m_capture]->Notify(IINOTIFY_PRESS, x, y);
            RunCmd();
            return 0;
        }
        // A press outside every interactive item drags the dialog.
        if (m_capture == DLG_CAPTURE_NONE) {
            SetCapture(DLG_CAPTURE_DRAG);
            WUISetCursor(WUI_CURSOR_GRAB);
        }
        // Reached for drags and for presses that found neither an item nor a free capture.
        return cWnd::OnHWndLButtonDown(keys, x, y);
    });
}

LRESULT cWndDlg::OnHWndLButtonUp(int, int x, int y)
{
    return D9_Guard("cWndDlg::OnHWndLButtonUp", [&]() -> LRESULT {
        if (m_capture == DLG_CAPTURE_DRAG) {
            SetCapture(DLG_CAPTURE_NONE);
            WUISetCursor(WUI_CURSOR_ARROW);
        } else if (IsItem(m_capture) && m_item[m_capture]->GetInt(IIBUTPRESSED)) {
            m_item[m_capture]->Notify(IINOTIFY_RELEASE, x, y);
            // The dialog was deleted by the command: no member may be touched.
            if (!RunCmd()) return 0;
            SetCapture(DLG_CAPTURE_NONE);
            WUISetCursor(WUI_CURSOR_ARROW);
            // The mouse may now be over an item of a new page.
            UpdateCapture(x, y);
        }
        return 0;
    });
}

bool cWndDlg::RunCmd()
{
    // With no command, nothing can have deleted the dialog.
    if (!m_cmd) return true;
    // Frees the command and, while the dialog lives, unlinks the run's flag,
    // on every way out of the run.
    struct cRun {
        cWndDlg* m_dlg;
        char* m_cmd;
        cAlive m_flag;
        ~cRun()
        {
            D9_Free(m_cmd, __FILE__, __LINE__, "cWndDlg::RunCmd");
            // When the dialog is gone, m_dlg must not be written; otherwise the outer run's flag
            // becomes the innermost again.
            if (m_flag.m_alive) m_dlg->m_alive = m_flag.m_outer;
        }
    } run{this, m_cmd, {true, m_alive}};
    // Cleared before the run so a SetCmd inside the command neither frees the string being run nor
    // loses the new command.
    m_cmd = nullptr;
    // Pushed onto the chain, so a command that leads to another press and RunCmd nests a second
    // flag above this one.
    m_alive = &run.m_flag;
    if (m_host.m_run) m_host.m_run(run.m_cmd);
    DropQueuedInput();
    // False exactly when the destructor cleared this run's flag.
    return run.m_flag.m_alive;
}

void cWndDlg::PageClear()
{
    D9_Guard("cWndDlg::PageClear", [&] {
        for (int i = 0; i < m_itemcount; i++) {
            if (!m_item[i]) continue;
            D9_DeleteObj(m_item[i], __FILE__, __LINE__, "cWndDlg::PageClear");
            m_item[i] = nullptr;
        }
        m_itemcount = 0;
        // The old capture index names a deleted item, so it is dropped.
        SetCapture(DLG_CAPTURE_NONE);
        SetCmd(nullptr);
        TooltipClear(m_tooltip);
    });
}

int cWndDlg::ItemAdd(cWUIItem* item)
{
    // A full dialog leaves the item untouched and unowned.
    if (m_itemcount >= DLG_MAXITEMS) return -1;
    m_item[m_itemcount] = item;
    // The item learns its slot and its dialog so it can refer back to them.
    item->m_index = m_itemcount;
    item->m_dlg = this;
    return m_itemcount++;
}

int cWndDlg::DlgSetRgn(int bitmap, COLORREF key)
{
    return D9_Guard("cWndDlg::DlgSetRgn", [&] {
        // A null DC asks SetRgnFromDC for no outline.
        if (bitmap == -1) return SetRgnFromDC(nullptr, key);
        cWUIResource* res = cWUIResource::GetManager();
        cResBitmap* bm = res ? res->GetBitmap(bitmap) : nullptr;
        // A missing manager, bitmap or bitmap DC gives 0 and leaves the region unchanged.
        if (!bm || !bm->m_dc) return 0;
        return SetRgnFromDC(bm->m_dc, key);
    });
}

void cWndDlg::SetCmd(const char* text)
{
    if (m_cmd) D9_Free(m_cmd, __FILE__, __LINE__, "cWndDlg::SetCmd");
    m_cmd = sstrdup(text);
}

// These four read the window rectangle in screen coordinates, frame included, afresh on each call.
int cWndDlg::GetX()
{
    RECT r{};
    GetWindowRect(&r);
    return r.left;
}

int cWndDlg::GetY()
{
    RECT r{};
    GetWindowRect(&r);
    return r.top;
}

int cWndDlg::GetW()
{
    RECT r{};
    GetWindowRect(&r);
    return r.right - r.left;
}

int cWndDlg::GetH()
{
    RECT r{};
    GetWindowRect(&r);
    return r.bottom - r.top;
}

HWND cWndDlg::CreateTooltip()
{
    HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr, WS_POPUP | WS_CLIPSIBLINGS | TTS_ALWAYSTIP,
                               0, 0, 0, 0, m_hwnd, nullptr, cWUIApp::GetInstance(), nullptr);
    // Wider tips wrap; line breaks in a tip text are honoured.
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 325);
    // Kept inactive until the first TooltipAdd succeeds.
    SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
    return tip;
}

// The record's size is that of the form that ends with lParam: 44 bytes in a
// 32-bit program.
int cWndDlg::TooltipAdd(HWND tooltip, HWND owner, RECT rect, const char* text)
{
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    // TTF_SUBCLASS lets the tooltip watch the owner's mouse messages itself.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = owner;
    ti.uId = 0;
    ti.rect = rect;
    ti.lpszText = (LPSTR)text;
    if (!SendMessageA(tooltip, TTM_ADDTOOLA, 0, (LPARAM)&ti)) return 0;
    SendMessageA(tooltip, TTM_ACTIVATE, TRUE, 0);
    return 1;
}

void cWndDlg::TooltipClear(HWND tooltip)
{
    for (;;) {
        TOOLINFOA ti{};
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        // Index 0 is asked for each time, because deleting a tool moves the next one to index 0;
        // the loop ends when none is left.
        if (!SendMessageA(tooltip, TTM_ENUMTOOLSA, 0, (LPARAM)&ti)) return;
        SendMessageA(tooltip, TTM_DELTOOLA, 0, (LPARAM)&ti);
    }
}

void WUISetCursor(int index)
{
    cWUIResource* res = cWUIResource::GetManager();
    // An unknown index, no manager or an unloaded cursor leaves the cursor unchanged.
    if (index < 0 || index >= WUI_CURSORS || !res || !res->m_cursor[index]) return;
    SetCursor(res->m_cursor[index]);
}
