// The "tooltips_class32" class: tools (a window and a rectangle, or a whole
// window with TTF_IDISHWND) with their texts. A tooltip watches the mouse
// messages of its TTF_SUBCLASS tools' windows; when the mouse rests over a
// tool for the initial delay (GetDoubleClickTime) the tip appears below the
// cursor, wrapped at the maximum tip width when one is set and broken at
// line breaks; it goes when the mouse leaves the tool, on a click, or after
// the auto-pop delay (ten times the initial one).
#include "user/window.h"

#include "user/control_paint.h"

#include <algorithm>
#include <string>

namespace plat {

namespace {

// One registered tool. With TTF_IDISHWND, id holds the tool's window handle, and Contains uses
// that window's client area instead of rect.
struct Tool {
    UINT flags;
    HWND hwnd;
    UINT_PTR id;
    RECT rect;
    std::string text;
    LPARAM lParam;
};

struct TipState : ControlState {
    std::vector<Tool> tools;
    bool active = true;
    // -1 means no wrapping: Show then measures against a width of 0x7FFF, and Format adds no
    // DT_WORDBREAK.
    int maxWidth = -1;
    // Index into tools, or -1. It must be adjusted whenever tools are erased, as TTM_DELTOOLA and
    // ForgetToolOwner do.
    int current = -1;        // the tool under the mouse
    bool suppressed = false; // clicked: no tip until the mouse leaves the tool
    // 0 means derived: Initial falls back to GetDoubleClickTime, and AutoPop falls back to ten
    // times Initial.
    UINT initial = 0, autopop = 0;
    HFONT font = nullptr;
};

// The show timer waits the initial delay, the pop timer hides after the auto-pop delay, and the
// leave timer polls every kLeaveCheck ms while the tip is shown.
enum : UINT_PTR { kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3 };
constexpr UINT kLeaveCheck = 100;
constexpr int kMarginX = 4, kMarginY = 2, kCursorHeight = 20;

// Every live tooltip window, added at WM_NCCREATE and removed at WM_NCDESTROY; RelayToTooltips and
// ForgetToolOwner walk it.
std::vector<HWND> g_tips;

TipState* State(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    return w ? static_cast<TipState*>(w->control.get()) : nullptr;
}

size_t InfoSize(const TOOLINFOA* ti)
{
    return ti ? ti->cbSize : 0;
}
bool Valid(const TOOLINFOA* ti)
{
    // cbSize must cover at least the V1 layout. HasLParam separately requires V2, so lParam is
    // only read or written when the caller's struct has room for it.
    return ti && InfoSize(ti) >= TTTOOLINFOA_V1_SIZE;
}
bool HasLParam(const TOOLINFOA* ti)
{
    return InfoSize(ti) >= TTTOOLINFOA_V2_SIZE;
}

// Returns the first match, so with duplicate tools TTM_DELTOOLA removes the earliest one added.
int FindTool(TipState& s, HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < s.tools.size(); i++)
        if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return (int)i;
    return -1;
}

bool Contains(const Tool& t, HWND hwnd, POINT client)
{
    if (t.flags & TTF_IDISHWND) {
        RECT r;
        GetClientRect((HWND)t.id, &r);
        // The message window must be the tool window itself, and the point must lie within its
        // whole client area.
        return hwnd == (HWND)t.id && client.x >= 0 && client.y >= 0 && client.x < r.right && client.y < r.bottom;
    }
    return t.hwnd == hwnd && client.x >= t.rect.left && client.x < t.rect.right && client.y >= t.rect.top &&
           client.y < t.rect.bottom;
}

// The tool under the cursor, as the window system sees it now.
int ToolUnderCursor(TipState& s)
{
    POINT screen;
    GetCursorPos(&screen);
    HWND under = WindowFromPoint(screen);
    for (size_t i = 0; i < s.tools.size(); i++) {
        POINT client = screen;
        ScreenToClient(under, &client);
        // The under check makes a cursor over no window match no tool.
        if (under && Contains(s.tools[i], under, client)) return (int)i;
    }
    return -1;
}

UINT Initial(const TipState& s)
{
    return s.initial ? s.initial : GetDoubleClickTime();
}
UINT AutoPop(const TipState& s)
{
    // Example: a double-click time of 500 ms with neither delay set gives an auto-pop of 5000 ms.
    return s.autopop ? s.autopop : 10 * Initial(s);
}

UINT Format(HWND hwnd, const TipState& s)
{
    UINT format = DT_LEFT;
    if (s.maxWidth >= 0) format |= DT_WORDBREAK;
    if (GetWindowLongPtrA(hwnd, GWL_STYLE) & TTS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void Hide(HWND tip)
{
    KillTimer(tip, kPopTimer);
    KillTimer(tip, kLeaveTimer);
    if (IsWindowVisible(tip)) ShowWindow(tip, SW_HIDE);
}

void Show(HWND tip, TipState& s)
{
    if (s.current < 0 || !s.active) return;
    const Tool& tool = s.tools[s.current];
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    RECT text{0, 0, s.maxWidth >= 0 ? s.maxWidth : 0x7FFF, 0};
    // DT_CALCRECT only measures, in the same font and format that Paint uses, so the window fits
    // the text Paint draws.
    DrawTextA(dc, tool.text.c_str(), -1, &text, Format(tip, s) | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The margin plus a one-pixel frame is added on each side: a 100x13 text gives a 110x19
    // window.
    int w = text.right + 2 * (kMarginX + 1), h = text.bottom + 2 * (kMarginY + 1);
    POINT at;
    GetCursorPos(&at);
    at.y += kCursorHeight;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Clamped to the screen horizontally. If the tip would run off the bottom, it goes above the
    // cursor instead, 2 pixels clear of it, but never above 0.
    at.x = std::max(0, std::min((int)at.x, sw - w));
    if (at.y + h > sh) at.y = std::max(0, (int)at.y - kCursorHeight - h - 2);
    MoveWindow(tip, at.x, at.y, w, h, TRUE);
    ShowWindow(tip, SW_SHOWNOACTIVATE);
    // Both timers are started here, and Hide kills both.
    SetTimer(tip, kPopTimer, AutoPop(s), nullptr);
    SetTimer(tip, kLeaveTimer, kLeaveCheck, nullptr);
}

void Paint(HWND tip, TipState& s)
{
    // A frame of one pixel in the text colour.
    ControlPaint paint(tip, GetSysColorBrush(COLOR_INFOTEXT), s.font, COLOR_INFOTEXT);
    const RECT& client = paint.Client();
    // The area inside the one-pixel frame gets the info background; the text rect is inset further
    // by the margins.
    RECT inside{1, 1, client.right - 1, client.bottom - 1};
    FillRect(paint.Dc(), &inside, GetSysColorBrush(COLOR_INFOBK));
    // current can be -1, or stale while the tip is not shown, so it is bounds-checked before
    // indexing.
    if (s.current >= 0 && s.current < (int)s.tools.size()) {
        RECT text{1 + kMarginX, 1 + kMarginY, client.right - 1 - kMarginX, client.bottom - 1 - kMarginY};
        DrawTextA(paint.Dc(), s.tools[s.current].text.c_str(), -1, &text, Format(tip, s));
    }
}

void CopyOut(const Tool& t, TOOLINFOA* ti)
{
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = nullptr;
    // The full text and its terminator are written, so a caller's buffer must hold text.size() + 1
    // bytes.
    if (ti->lpszText) {
        t.text.copy(ti->lpszText, t.text.size());
        ti->lpszText[t.text.size()] = 0;
    }
    if (HasLParam(ti)) ti->lParam = t.lParam;
}

void Relay(HWND tip, TipState& s, const MSG& msg)
{
    if (msg.message != WM_MOUSEMOVE) {
        // A click hides the tip until the mouse leaves the tool.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN) {
            KillTimer(tip, kShowTimer);
            Hide(tip);
            s.suppressed = true;
        }
        return;
    }
    // Coordinates are in msg.hwnd's client space, which is the space Contains expects.
    POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    int found = -1;
    for (size_t i = 0; i < s.tools.size(); i++)
        if ((s.tools[i].flags & TTF_SUBCLASS) && Contains(s.tools[i], msg.hwnd, client)) {
            found = (int)i;
            break;
        }
    // Moving within the same tool restarts nothing, so a pending show timer keeps running and a
    // click's suppression holds.
    if (found == s.current) return;
    KillTimer(tip, kShowTimer);
    Hide(tip);
    s.current = found;
    // Entering another tool, or no tool, clears the suppression a click or auto-pop set.
    s.suppressed = false;
    if (found >= 0 && s.active) SetTimer(tip, kShowTimer, Initial(s), nullptr);
}

} // namespace

void RelayToTooltips(const MSG& msg)
{
    // The list is copied, because handlers reached through Hide or SetTimer may create or destroy
    // tooltips and change g_tips.
    std::vector<HWND> tips = g_tips;
    for (HWND tip : tips)
        if (TipState* s = State(tip)) Relay(tip, *s, msg);
}

void ForgetToolOwner(HWND hwnd)
{
    for (HWND tip : g_tips) {
        TipState* s = State(tip);
        if (!s) continue;
        int before = (int)s->tools.size();
        s->tools.erase(std::remove_if(s->tools.begin(), s->tools.end(),
                                      [&](const Tool& t) { return t.hwnd == hwnd || t.id == (UINT_PTR)hwnd; }),
                       s->tools.end());
        if ((int)s->tools.size() != before) {
            // Erasing shifts indices, so current cannot be kept and the tip is hidden.
            s->current = -1;
            Hide(tip);
        }
    }
}

LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    if (message == WM_NCCREATE) {
        w->control = std::make_unique<TipState>();
        // mouseTransparent makes WindowFromPoint skip the tip. Together with WS_EX_TOOLWINDOW, it
        // makes LookOf report the window as a tooltip.
        w->mouseTransparent = true;
        w->exStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        g_tips.push_back(hwnd);
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        g_tips.erase(std::remove(g_tips.begin(), g_tips.end(), hwnd), g_tips.end());
        return 0;
    }
    TipState* s = static_cast<TipState*>(w->control.get());
    if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
    // This reinterpretation is used only by the tool messages below.
    TOOLINFOA* ti = (TOOLINFOA*)lParam;
    switch (message) {
    case TTM_ACTIVATE:
        s->active = wParam != 0;
        if (!s->active) {
            KillTimer(hwnd, kShowTimer);
            Hide(hwnd);
        }
        return 0;
    case TTM_ADDTOOLA: {
        if (!Valid(ti)) return FALSE;
        Tool t{ti->uFlags, ti->hwnd, ti->uId, ti->rect, "", HasLParam(ti) ? ti->lParam : 0};
        // Texts given as callbacks or resource ids are not supported.
        if (ti->lpszText && (uintptr_t)ti->lpszText > 0xFFFF) t.text = ti->lpszText;
        // Like comctl32, a second tool with the same window and id is added
        // beside the first; TTM_DELTOOLA removes the first match.
        s->tools.push_back(t);
        return TRUE;
    }
    case TTM_DELTOOLA: {
        if (!Valid(ti)) return 0;
        int at = FindTool(*s, ti->hwnd, ti->uId);
        if (at < 0) return 0;
        s->tools.erase(s->tools.begin() + at);
        if (s->current == at) {
            KillTimer(hwnd, kShowTimer);
            Hide(hwnd);
        }
        // Removing the current tool clears current; removing an earlier tool shifts current down
        // by one.
        if (s->current >= at) s->current = s->current == at ? -1 : s->current - 1;
        return 0;
    }
    case TTM_ENUMTOOLSA:
        // wParam is the tool's index; a value past the end fails.
        if (!Valid(ti) || wParam >= s->tools.size()) return FALSE;
        CopyOut(s->tools[wParam], ti);
        return TRUE;
    case TTM_GETTOOLCOUNT: return (LRESULT)s->tools.size();
    case TTM_SETMAXTIPWIDTH: {
        int old = s->maxWidth;
        s->maxWidth = (int)lParam;
        return old;
    }
    case TTM_GETMAXTIPWIDTH: return s->maxWidth;
    case TTM_SETDELAYTIME: {
        // The low word is read as signed. A negative value gives 0, which restores the derived
        // delay: -1 makes Initial fall back to GetDoubleClickTime.
        int ms = (short)LOWORD(lParam);
        UINT value = ms < 0 ? 0 : (UINT)ms;
        if (wParam == TTDT_INITIAL) s->initial = value;
        if (wParam == TTDT_AUTOPOP) s->autopop = value;
        if (wParam == TTDT_AUTOMATIC) {
            s->initial = value;
            // TTDT_AUTOMATIC resets the auto-pop so it follows as ten times the new initial delay.
            s->autopop = 0;
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == kShowTimer) {
            KillTimer(hwnd, kShowTimer);
            // The tip shows only if no click happened and the window system still places the
            // cursor over the same tool.
            if (!s->suppressed && s->current >= 0 && ToolUnderCursor(*s) == s->current) Show(hwnd, *s);
        } else if (wParam == kPopTimer) {
            Hide(hwnd);
            // After auto-pop, the tip stays away until the mouse enters another tool.
            s->suppressed = true;
        } else if (wParam == kLeaveTimer && ToolUnderCursor(*s) != s->current) {
            Hide(hwnd);
            s->current = -1;
        }
        return 0;
    case WM_SETFONT: s->font = (HFONT)wParam; return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, *s); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace plat

using namespace plat;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    RegisterSystemClasses();
    // Returns TRUE for any non-null init, whatever classes it asks for.
    return init != nullptr;
}

void InitCommonControls()
{
    RegisterSystemClasses();
}
