// Message boxes as windows of the platform's own class "#32770": the text
// wrapped at 400 pixels, a row of buttons for the box type, Enter for the
// first button, Escape for Cancel; a modal loop with the owner disabled.
// Icons are not drawn.
#include "user/window.h"

#include "user/control_paint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace plat {

namespace {

// One push button; rect is in the box's client coordinates, laid out by RunMessageBox.
struct Button {
    int id;
    const char* label;
    RECT rect;
};

// The box's control state; answer stays 0 until Finish sets a button id, which ends the modal
// loop.
struct BoxState : ControlState {
    std::string text;
    std::vector<Button> buttons;
    RECT textRect{};
    int answer = 0;
    int cancel = 0; // the answer of Escape and closing, 0 for none
};

const char* kClass = "#32770";
// Pixels: the margin around everything and between text and buttons, the button size, the space
// between buttons, and the wrap width of the text.
constexpr int kMargin = 12, kButtonW = 75, kButtonH = 23, kGap = 6, kTextWidth = 400;

BoxState* State(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    return w ? static_cast<BoxState*>(w->control.get()) : nullptr;
}

// The box is only hidden here; RunMessageBox destroys it after its loop sees the answer.
void Finish(HWND hwnd, BoxState& s, int answer)
{
    s.answer = answer;
    ShowWindow(hwnd, SW_HIDE);
}

void Paint(HWND hwnd, BoxState& s)
{
    ControlPaint paint(hwnd, GetSysColorBrush(COLOR_BTNFACE), nullptr, COLOR_WINDOWTEXT);
    HDC dc = paint.Dc();
    // textRect comes from a DT_CALCRECT pass with the same flags and font, so the text wraps as it
    // was measured.
    DrawTextA(dc, s.text.c_str(), -1, &s.textRect, DT_WORDBREAK | DT_NOPREFIX);
    // The COLOR_WINDOW brush fills each button's Rectangle; the outline uses the DC's current pen.
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    for (Button& b : s.buttons) {
        Rectangle(dc, b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
        DrawTextA(dc, b.label, -1, &b.rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    SelectObject(dc, oldBrush);
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    BoxState* s = State(hwnd);
    if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: Paint(hwnd, *s); return 0;
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Buttons answer on release; the test is half-open, so a point on a right or bottom edge
        // misses.
        for (const Button& b : s->buttons)
            if (p.x >= b.rect.left && p.x < b.rect.right && p.y >= b.rect.top && p.y < b.rect.bottom) {
                Finish(hwnd, *s, b.id);
                break;
            }
        return 0;
    }
    case WM_KEYDOWN:
        // Enter always answers with the first button; Escape only when the type has a cancel
        // answer, so MB_YESNO and MB_ABORTRETRYIGNORE ignore it.
        if (wParam == VK_RETURN) Finish(hwnd, *s, s->buttons.front().id);
        if (wParam == VK_ESCAPE && s->cancel) Finish(hwnd, *s, s->cancel);
        return 0;
    // WM_CLOSE is not passed to DefWindowProcA, so closing never destroys the box itself; without
    // a cancel answer it does nothing.
    case WM_CLOSE:
        if (s->cancel) Finish(hwnd, *s, s->cancel);
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

std::vector<Button> ButtonsFor(UINT type, int& cancel)
{
    // Also sets cancel, the answer for Escape and closing; any other type gets a lone OK, which
    // Escape and closing also answer.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: cancel = IDCANCEL; return {{IDOK, "OK", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_ABORTRETRYIGNORE:
        cancel = 0;
        return {{IDABORT, "&Abort", {}}, {IDRETRY, "&Retry", {}}, {IDIGNORE, "&Ignore", {}}};
    case MB_YESNOCANCEL: cancel = IDCANCEL; return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_YESNO: cancel = 0; return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}};
    case MB_RETRYCANCEL: cancel = IDCANCEL; return {{IDRETRY, "&Retry", {}}, {IDCANCEL, "Cancel", {}}};
    default: cancel = IDOK; return {{IDOK, "OK", {}}};
    }
}

} // namespace

int RunMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    if (!FindClass(kClass)) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = BoxProc;
        wc.lpszClassName = kClass;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassExA(&wc);
    }
    auto state = std::make_unique<BoxState>();
    state->text = text ? text : "";
    state->buttons = ButtonsFor(type, state->cancel);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT measure{0, 0, kTextWidth, 0};
    DrawTextA(dc, state->text.c_str(), -1, &measure, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteDC(dc);
    // For example three buttons take 3 * (75 + 6) - 6 = 237 pixels; the box is the wider of that
    // and the text, plus 12 on each side.
    int buttonsW = (int)state->buttons.size() * (kButtonW + kGap) - kGap;
    int w = std::max((int)measure.right, buttonsW) + 2 * kMargin;
    // Margin, text, margin, button row, margin from top to bottom: a 40-pixel text gives 40 + 23 +
    // 36 = 99.
    int h = measure.bottom + kButtonH + 3 * kMargin;
    state->textRect = RECT{kMargin, kMargin, kMargin + measure.right, kMargin + measure.bottom};
    // The button row is centred across the box and sits one margin above its bottom.
    int x = (w - buttonsW) / 2, y = h - kMargin - kButtonH;
    for (Button& b : state->buttons) {
        b.rect = RECT{x, y, x + kButtonW, y + kButtonH};
        x += kButtonW + kGap;
    }

    int sx = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, sy = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    HWND box = CreateWindowExA(WS_EX_TOPMOST, kClass, caption ? caption : "Error", WS_CAPTION | WS_SYSMENU, sx, sy, w,
                               h, owner, nullptr, nullptr, nullptr);
    Window* bw = FindWindow(box);
    // If creation fails, the state is freed with its unique_ptr and 0 comes back.
    if (!bw) return 0;
    // The state is attached only after creation, so messages sent while creating find none and go
    // to DefWindowProcA.
    bw->control = std::move(state);
    bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled) EnableWindow(owner, FALSE);
    ShowWindow(box, SW_SHOW);

    MSG msg;
    int answer = 0;
    // The loop also ends when the box window is gone, on WM_QUIT and on a GetMessageA error; in
    // those cases the answer stays 0.
    while (BoxState* s = State(box)) {
        if (s->answer) {
            answer = s->answer;
            break;
        }
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // A quit ends the box and stays for the caller's loop.
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (got < 0) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (IsWindow(box)) DestroyWindow(box);
    // The owner is re-enabled only if this call disabled it, and then gets the activation back.
    if (ownerEnabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    return answer;
}

} // namespace plat
