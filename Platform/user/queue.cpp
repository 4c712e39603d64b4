// The thread's message queue: posted messages, WM_QUIT, input, WM_PAINT and
// timers, in that order of priority.
#include "user/window.h"

#include "backend/backend.h"
#include "w32/kernel32.h"

#include <algorithm>
#include <deque>

namespace plat {

namespace {

// Raw input from the back end, kept unrouted: its window is chosen only when it is taken, so
// capture and focus at that moment decide.
struct Input {
    UINT message;
    POINT pt;      // screen position for mouse input
    WPARAM wParam; // mouse keys, or the virtual key
    int character; // the character a key press makes, or 0
    DWORD time;
};

// due is a tick count; Peek compares it through a signed difference so the counter's wrap does no
// harm.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    DWORD due;
    TIMERPROC proc;
};

std::deque<MSG> g_posted;
std::deque<Input> g_input;
// WM_QUIT is a flag, not a queue entry, so it comes after every posted message and at most once
// per PostQuitMessage.
bool g_quit = false;
int g_quitCode = 0;
std::vector<Timer> g_timers;
// Ids of timers without a window, counted from 1 so 0 stays the failure result.
UINT_PTR g_nextTimerId = 1;
DWORD g_messageTime = 0;
// The last key press taken from the queue, for TranslateMessage.
MSG g_lastKey{};
// The character of g_lastKey; TranslateMessage sets it to 0 once it has posted it.
int g_lastKeyChar = 0;

bool IsMouse(UINT m)
{
    // A contiguous range, so WM_MOUSEWHEEL, which lies past WM_MBUTTONUP, does not count as mouse
    // input here.
    return m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP;
}

bool InRange(UINT message, UINT first, UINT last)
{
    // A range of 0 to 0 means no filter.
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

bool ForWindow(HWND target, HWND filter)
{
    // The filter matches target itself or any ancestor reached through parents; a null filter
    // matches all.
    if (!filter) return true;
    for (Window* w = FindWindow(target); w; w = w->Child() ? FindWindow(w->parent) : nullptr)
        if (w->Handle() == filter) return true;
    return false;
}

// Where an input event goes now; false when nowhere (no window under the
// mouse, a disabled window, no focus).
bool Route(const Input& in, MSG& msg)
{
    msg = MSG{};
    msg.message = in.message;
    msg.time = in.time;
    if (IsMouse(in.message)) {
        // Captured mouse input goes to the capturing window whatever lies under the point;
        // otherwise to the window under the point, unless it is disabled.
        HWND target = GetCapture();
        if (!target) {
            target = WindowFromPoint(in.pt);
            if (!target || !IsWindowEnabled(target)) return false;
        }
        POINT client = in.pt;
        ScreenToClient(target, &client);
        msg.hwnd = target;
        msg.wParam = in.wParam;
        msg.lParam = MAKELPARAM(client.x, client.y);
        msg.pt = in.pt;
        return true;
    }
    // Keys go to the focus, else to the active window; lParam 1 is a repeat count of 1 with the
    // other bits zero.
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!target) return false;
    msg.hwnd = target;
    msg.wParam = in.wParam;
    msg.lParam = 1;
    msg.pt = Display().CursorPos();
    return true;
}

// What Windows does as mouse input is taken: hit test, cursor, activation
// on a click.
void MouseSideEffects(const MSG& msg)
{
    HWND hwnd = msg.hwnd;
    // No hit test or WM_SETCURSOR under capture; the window is checked after WM_NCHITTEST because
    // its handler may destroy it.
    if (!GetCapture()) {
        LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y));
        if (!IsWindow(hwnd)) return;
        SendMessageA(hwnd, WM_SETCURSOR, (WPARAM)hwnd, MAKELPARAM(hit, msg.message));
    }
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN) {
        Window* w = FindWindow(hwnd);
        if (!w) return;
        Window* top = TopLevelOf(*w);
        // A click in an inactive top-level window, unless a tool window, sends WM_MOUSEACTIVATE
        // and then activates it; the WM_MOUSEACTIVATE result is not consulted.
        if (top->Handle() != GetActiveWindow() && !(top->exStyle & WS_EX_TOOLWINDOW)) {
            HWND topHandle = top->Handle();
            SendMessageA(topHandle, WM_MOUSEACTIVATE, (WPARAM)topHandle, MAKELPARAM(HTCLIENT, msg.message));
            if (IsWindow(topHandle)) Activate(topHandle, WA_CLICKACTIVE);
        }
    }
}

// The window whose WM_PAINT is due: parents before children, bottom to top.
HWND PaintDue(HWND hwnd, HWND filter)
{
    Window* w = FindWindow(hwnd);
    // An invisible window hides its whole subtree from painting.
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    if (!w->update.Empty() && ForWindow(hwnd, filter)) return hwnd;
    for (HWND c : w->children)
        if (HWND due = PaintDue(c, filter)) return due;
    return nullptr;
}

bool Peek(MSG& msg, HWND filter, UINT first, UINT last, bool remove)
{
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        // Posted messages come first, in posting order; those filtered out stay in place.
        if (!InRange(it->message, first, last) || (filter && !ForWindow(it->hwnd, filter))) continue;
        msg = *it;
        if (remove) g_posted.erase(it);
        g_messageTime = msg.time;
        return true;
    }
    // WM_QUIT is given only without a window filter, whatever the message range.
    if (g_quit && !filter) {
        msg = MSG{nullptr, WM_QUIT, (WPARAM)g_quitCode, 0, GetTickCount(), Display().CursorPos()};
        if (remove) g_quit = false;
        return true;
    }
    for (auto it = g_input.begin(); it != g_input.end();) {
        MSG routed;
        // Input that routes nowhere is dropped for good, not kept for later.
        if (!Route(*it, routed)) {
            it = g_input.erase(it);
            continue;
        }
        // Input filtered out stays queued, in order, for a later call.
        if (!InRange(routed.message, first, last) || (filter && !ForWindow(routed.hwnd, filter))) {
            ++it;
            continue;
        }
        int character = it->character;
        if (remove) g_input.erase(it);
        msg = routed;
        g_messageTime = msg.time;
        if (remove && IsMouse(msg.message)) {
            MouseSideEffects(msg);
            // When the side effects destroyed the target, this message is dropped and the peek
            // runs again for the next one.
            if (!IsWindow(msg.hwnd)) return Peek(msg, filter, first, last, remove);
        }
        if (remove && msg.message == WM_KEYDOWN) {
            // Remembered so TranslateMessage can match hwnd, wParam and time to this exact key
            // press.
            g_lastKey = msg;
            g_lastKeyChar = character;
        }
        return true;
    }
    // WM_PAINT is made up, never removed: it keeps coming until BeginPaint or ValidateRect empties
    // the update region.
    if (InRange(WM_PAINT, first, last))
        for (HWND t : TopLevelWindows())
            if (HWND due = PaintDue(t, filter)) {
                msg = MSG{due, WM_PAINT, 0, 0, GetTickCount(), Display().CursorPos()};
                return true;
            }
    if (InRange(WM_TIMER, first, last)) {
        DWORD now = GetTickCount();
        for (Timer& t : g_timers) {
            // The signed difference handles the wrap: due 0xFFFFFFF0 and now 0x10 give 0x20, not
            // negative, so the timer is due.
            if ((int32_t)(now - t.due) < 0 || (filter && !ForWindow(t.hwnd, filter))) continue;
            // lParam carries the callback for DispatchMessageA.
            msg = MSG{t.hwnd, WM_TIMER, t.id, (LPARAM)t.proc, now, Display().CursorPos()};
            // The next due time counts from now, not from the old due time, so a late timer fires
            // once rather than in a burst.
            if (remove) t.due = now + t.elapse;
            return true;
        }
    }
    return false;
}

} // namespace

void PostMouseInput(UINT message, POINT screen, WPARAM keys)
{
    // Consecutive moves make one, as on Windows.
    if (message == WM_MOUSEMOVE && !g_input.empty() && g_input.back().message == WM_MOUSEMOVE) g_input.pop_back();
    g_input.push_back(Input{message, screen, keys, 0, GetTickCount()});
}

void PostKeyInput(UINT message, WPARAM vk, int character)
{
    g_input.push_back(Input{message, POINT{0, 0}, vk, character, GetTickCount()});
}

// Timers and posted messages of the window go; queued input stays, since it is routed only when
// taken.
void ForgetWindowQueue(HWND hwnd)
{
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                   g_timers.end());
    g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                   g_posted.end());
}

} // namespace plat

using namespace plat;

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null hwnd posts a thread message, which DispatchMessageA discards.
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    g_posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), Display().CursorPos()});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    g_quit = true;
    g_quitCode = exitCode;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!msg) return FALSE;
    // Back-end events enter the queue through WindowEvents before the queue is searched.
    Display().Poll(WindowEvents());
    return Peek(*msg, hwnd, first, last, (remove & PM_REMOVE) != 0);
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    // -1 for a null pointer or a filter window that is gone.
    if (!msg || (hwnd && !IsWindow(hwnd))) return -1;
    while (true) {
        Display().Poll(WindowEvents());
        if (Peek(*msg, hwnd, first, last, true)) return msg->message != WM_QUIT;
        DWORD wait = INFINITE;
        DWORD now = GetTickCount();
        for (const Timer& t : g_timers) {
            // The wait is set by the nearest timer, 0 for an overdue one, INFINITE without timers.
            DWORD left = (int32_t)(t.due - now) > 0 ? t.due - now : 0;
            wait = std::min(wait, left);
        }
        Display().Wait(wait);
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    // Only the last key press taken qualifies, and only once, since posting clears g_lastKeyChar.
    if (msg->hwnd != g_lastKey.hwnd || msg->wParam != g_lastKey.wParam || msg->time != g_lastKey.time || !g_lastKeyChar)
        return FALSE;
    // Posted ahead of everything else, so the character follows its key.
    g_posted.push_front(MSG{msg->hwnd, WM_CHAR, (WPARAM)g_lastKeyChar, msg->lParam, msg->time, msg->pt});
    g_lastKeyChar = 0;
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg) return 0;
    // A timer with a callback calls it instead of the window procedure, passing the current tick
    // count.
    if (msg->message == WM_TIMER && msg->lParam) {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    // Thread messages with no window go nowhere.
    if (!msg->hwnd) return 0;
    // Mouse messages are also handed to the tooltips before the window gets them.
    if (IsMouse(msg->message)) RelayToTooltips(*msg);
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime()
{
    return g_messageTime;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd && !IsWindow(hwnd)) return 0;
    // A windowless timer ignores the id passed and gets a new one on each call, so it never
    // matches an existing timer and is always added.
    if (!hwnd) id = g_nextTimerId++;
    // At least 10 ms, so a zero elapse cannot make a timer due on every peek.
    elapse = std::max(elapse, 10u);
    for (Timer& t : g_timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.due = GetTickCount() + elapse;
            t.proc = proc;
            // Window timers return 1; windowless ones return their new id.
            return hwnd ? 1 : id;
        }
    g_timers.push_back(Timer{hwnd, id, elapse, GetTickCount() + elapse, proc});
    return hwnd ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto it =
        std::find_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == g_timers.end()) return FALSE;
    g_timers.erase(it);
    return TRUE;
}
