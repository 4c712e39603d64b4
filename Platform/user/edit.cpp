// The "EDIT" class: a single-line edit control with a caret, typing,
// backspace and delete, select-all (Ctrl+A or EM_SETSEL 0, -1), text and
// font messages, and horizontal scrolling that keeps the caret in view. Its
// parent chooses the colours through WM_CTLCOLOREDIT. The caret is drawn
// steadily (it does not blink) while the control has the focus.
#include "user/window.h"

#include <algorithm>
#include <string>

namespace plat {

namespace {

struct EditState : ControlState {
    std::string text;
    size_t caret = 0, anchor = 0; // the selection runs between them
    HFONT font = nullptr;
    int scroll = 0; // pixels scrolled to the left
    bool focused = false;

    size_t SelStart() const { return std::min(caret, anchor); }
    size_t SelEnd() const { return std::max(caret, anchor); }
};

constexpr int kMargin = 1;

EditState* State(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    return w ? static_cast<EditState*>(w->control.get()) : nullptr;
}

HFONT FontOf(const EditState& s)
{
    return s.font ? s.font : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

int TextWidth(HDC dc, const std::string& text, size_t count)
{
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text.data(), (int)count, &size);
    return size.cx;
}

// Runs fn with a DC that holds the control's font.
template <class Fn>
auto WithFont(const EditState& s, Fn fn)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOf(s));
    auto result = fn(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return result;
}

void KeepCaretVisible(HWND hwnd, EditState& s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int x = WithFont(s, [&](HDC dc) { return TextWidth(dc, s.text, s.caret); });
    int room = std::max(1, (int)client.right - 2 * kMargin - 1);
    if (x - s.scroll > room) s.scroll = x - room;
    if (x - s.scroll < 0) s.scroll = x;
}

void Changed(HWND hwnd, EditState& s, bool notify)
{
    KeepCaretVisible(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
    Window* w = FindWindow(hwnd);
    if (notify && w && w->parent)
        SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(LOWORD(w->id), EN_CHANGE), (LPARAM)hwnd);
}

void Replace(EditState& s, const std::string& with)
{
    size_t start = s.SelStart();
    s.text.replace(start, s.SelEnd() - start, with);
    s.caret = s.anchor = start + with.size();
}

// The character boundary nearest to x in client coordinates.
size_t PositionAt(EditState& s, int x)
{
    return WithFont(s, [&](HDC dc) {
        int target = x - kMargin + s.scroll;
        size_t best = 0;
        int bestDistance = abs(target);
        for (size_t i = 1; i <= s.text.size(); i++) {
            int d = abs(TextWidth(dc, s.text, i) - target);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    });
}

void Paint(HWND hwnd, EditState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Window* w = FindWindow(hwnd);
    HBRUSH brush = nullptr;
    if (w && w->parent)
        brush = (HBRUSH)SendMessageA(w->parent, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)hwnd);
    else
        brush = (HBRUSH)DefWindowProcA(hwnd, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)hwnd);
    if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);

    HGDIOBJ oldFont = SelectObject(dc, FontOf(s));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int y = std::max(0, (int)(client.bottom - tm.tmHeight) / 2);
    int x = kMargin - s.scroll;
    // The text's cells take the background colour the parent chose.
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, x, y, s.text.data(), (int)s.text.size());
    if (s.focused && s.SelEnd() > s.SelStart()) {
        int from = x + TextWidth(dc, s.text, s.SelStart());
        int to = x + TextWidth(dc, s.text, s.SelEnd());
        RECT sel{from, y, to, y + tm.tmHeight};
        FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(dc, from, y, s.text.data() + s.SelStart(), (int)(s.SelEnd() - s.SelStart()));
        SetTextColor(dc, oldColor);
    }
    if (s.focused) {
        int cx = x + TextWidth(dc, s.text, s.caret);
        HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, cx, y, nullptr);
        LineTo(dc, cx, y + tm.tmHeight);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    if (message == WM_NCCREATE) {
        auto state = std::make_unique<EditState>();
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        if (cs && cs->lpszName) state->text = cs->lpszName;
        w->control = std::move(state);
        return TRUE;
    }
    EditState* s = static_cast<EditState*>(w->control.get());
    if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        s->text = lParam ? (const char*)lParam : "";
        s->caret = s->anchor = 0;
        s->scroll = 0;
        Changed(hwnd, *s, true);
        return TRUE;
    case WM_GETTEXTLENGTH: return (LRESULT)s->text.size();
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        size_t n = std::min((size_t)wParam - 1, s->text.size());
        s->text.copy((char*)lParam, n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    case WM_SETFONT:
        s->font = (HFONT)wParam;
        KeepCaretVisible(hwnd, *s);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case EM_SETSEL: {
        int start = (int)wParam, end = (int)lParam;
        size_t n = s->text.size();
        if (start < 0) {
            s->anchor = s->caret;
        } else {
            s->anchor = std::min((size_t)start, n);
            s->caret = end < 0 ? n : std::min((size_t)end, n);
        }
        Changed(hwnd, *s, false);
        return 0;
    }
    case EM_GETSEL: {
        if (wParam) *(DWORD*)wParam = (DWORD)s->SelStart();
        if (lParam) *(DWORD*)lParam = (DWORD)s->SelEnd();
        return MAKELONG(s->SelStart(), s->SelEnd());
    }
    case WM_CHAR: {
        unsigned char c = (unsigned char)wParam;
        if (c == 1) { // Ctrl+A
            s->anchor = 0;
            s->caret = s->text.size();
            Changed(hwnd, *s, false);
        } else if (c == VK_BACK) {
            if (s->SelEnd() == s->SelStart() && s->caret > 0) s->anchor = s->caret - 1;
            if (s->SelEnd() > s->SelStart()) {
                Replace(*s, "");
                Changed(hwnd, *s, true);
            }
        } else if (c >= 0x20 && c != 0x7F) {
            Replace(*s, std::string(1, (char)c));
            Changed(hwnd, *s, true);
        }
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            s->caret = s->anchor = s->SelEnd() > s->SelStart() ? s->SelStart() : (s->caret ? s->caret - 1 : 0);
            break;
        case VK_RIGHT:
            s->caret = s->anchor = s->SelEnd() > s->SelStart() ? s->SelEnd() : std::min(s->caret + 1, s->text.size());
            break;
        case VK_HOME: s->caret = s->anchor = 0; break;
        case VK_END: s->caret = s->anchor = s->text.size(); break;
        case VK_DELETE:
            if (s->SelEnd() == s->SelStart() && s->caret < s->text.size()) s->anchor = s->caret + 1;
            if (s->SelEnd() > s->SelStart()) {
                Replace(*s, "");
                Changed(hwnd, *s, true);
            }
            return 0;
        default: return 0;
        }
        Changed(hwnd, *s, false);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        if ((s = State(hwnd))) {
            s->caret = s->anchor = PositionAt(*s, GET_X_LPARAM(lParam));
            Changed(hwnd, *s, false);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, *s); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace plat
