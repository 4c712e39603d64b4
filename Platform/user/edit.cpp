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

// WM_NCCREATE: the state, with the window text as the first text.
LRESULT Create(Window& w, const CREATESTRUCTA* cs)
{
    auto state = std::make_unique<EditState>();
    if (cs && cs->lpszName) state->text = cs->lpszName;
    w.control = std::move(state);
    return TRUE;
}

void SetText(HWND hwnd, EditState& s, const char* text)
{
    s.text = text ? text : "";
    s.caret = s.anchor = 0;
    s.scroll = 0;
    Changed(hwnd, s, true);
}

// WM_GETTEXT: as much as fits in size characters with the NUL.
LRESULT CopyText(const EditState& s, size_t size, char* buffer)
{
    if (size == 0 || !buffer) return 0;
    size_t n = std::min(size - 1, s.text.size());
    s.text.copy(buffer, n);
    buffer[n] = 0;
    return (LRESULT)n;
}

void SetFont(HWND hwnd, EditState& s, HFONT font, bool redraw)
{
    s.font = font;
    KeepCaretVisible(hwnd, s);
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// EM_SETSEL: a negative start drops the selection and keeps the caret; a
// negative end selects to the end of the text.
void Select(HWND hwnd, EditState& s, int start, int end)
{
    size_t n = s.text.size();
    if (start < 0) {
        s.anchor = s.caret;
    } else {
        s.anchor = std::min((size_t)start, n);
        s.caret = end < 0 ? n : std::min((size_t)end, n);
    }
    Changed(hwnd, s, false);
}

LRESULT GetSelection(const EditState& s, DWORD* start, DWORD* end)
{
    if (start) *start = (DWORD)s.SelStart();
    if (end) *end = (DWORD)s.SelEnd();
    return MAKELONG(s.SelStart(), s.SelEnd());
}

// Backspace and Delete: the selection goes, or without one the character
// before (backward) or after the caret.
void Erase(HWND hwnd, EditState& s, bool backward)
{
    if (s.SelEnd() == s.SelStart()) {
        if (backward && s.caret > 0) s.anchor = s.caret - 1;
        if (!backward && s.caret < s.text.size()) s.anchor = s.caret + 1;
    }
    if (s.SelEnd() > s.SelStart()) {
        Replace(s, "");
        Changed(hwnd, s, true);
    }
}

// WM_CHAR: Ctrl+A selects all, Backspace erases, a printable character
// replaces the selection; other control characters do nothing.
void Type(HWND hwnd, EditState& s, unsigned char c)
{
    if (c == 1) {
        s.anchor = 0;
        s.caret = s.text.size();
        Changed(hwnd, s, false);
    } else if (c == VK_BACK) {
        Erase(hwnd, s, true);
    } else if (c >= 0x20 && c != 0x7F) {
        Replace(s, std::string(1, (char)c));
        Changed(hwnd, s, true);
    }
}

// WM_KEYDOWN: the caret keys drop the selection (Left and Right to its
// edge), Delete erases.
void Key(HWND hwnd, EditState& s, WPARAM key)
{
    bool selected = s.SelEnd() > s.SelStart();
    switch (key) {
    case VK_LEFT: s.caret = s.anchor = selected ? s.SelStart() : (s.caret ? s.caret - 1 : 0); break;
    case VK_RIGHT: s.caret = s.anchor = selected ? s.SelEnd() : std::min(s.caret + 1, s.text.size()); break;
    case VK_HOME: s.caret = s.anchor = 0; break;
    case VK_END: s.caret = s.anchor = s.text.size(); break;
    case VK_DELETE: Erase(hwnd, s, false); return;
    default: return;
    }
    Changed(hwnd, s, false);
}

// WM_LBUTTONDOWN: the focus, then the caret at the click. Taking the focus
// runs the procedures of the windows involved, which may destroy this one.
void Click(HWND hwnd, int x)
{
    SetFocus(hwnd);
    if (EditState* s = State(hwnd)) {
        s->caret = s->anchor = PositionAt(*s, x);
        Changed(hwnd, *s, false);
    }
}

} // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    if (message == WM_NCCREATE) return Create(*w, (const CREATESTRUCTA*)lParam);
    EditState* s = static_cast<EditState*>(w->control.get());
    if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT: SetText(hwnd, *s, (const char*)lParam); return TRUE;
    case WM_GETTEXTLENGTH: return (LRESULT)s->text.size();
    case WM_GETTEXT: return CopyText(*s, (size_t)wParam, (char*)lParam);
    case WM_SETFONT: SetFont(hwnd, *s, (HFONT)wParam, LOWORD(lParam)); return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case EM_SETSEL: Select(hwnd, *s, (int)wParam, (int)lParam); return 0;
    case EM_GETSEL: return GetSelection(*s, (DWORD*)wParam, (DWORD*)lParam);
    case WM_CHAR: Type(hwnd, *s, (unsigned char)wParam); return 0;
    case WM_KEYDOWN: Key(hwnd, *s, wParam); return 0;
    case WM_LBUTTONDOWN: Click(hwnd, GET_X_LPARAM(lParam)); return 0;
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
