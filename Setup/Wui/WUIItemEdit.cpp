/*
 * Backs an item with a child EDIT window of the dialog: Build creates the window over IIRECT, and
 * text reads and writes then go to the window rather than to the variables. The IITEXT slot serves
 * as a cache, so the pointer GetText returns lives in the item. Before Build succeeds, SetText
 * stores nothing and GetText gives null. A font chosen through IITXTRES is passed on to the
 * window, and Draw does nothing because the window paints itself.
 */
#include "Setup/Wui/WUIItemEdit.h"

#include <algorithm>
#include <string>

#include "Engine/Common/D9Guard.h"
#include "Setup/Wui/WUIApp.h"
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WndDlg.h"

cWUIItemEdit::~cWUIItemEdit()
{
    // The window goes first; the base destructor then frees the texts of the variables.
    if (m_edit) DestroyWindow(m_edit);
}

void cWUIItemEdit::SetInt(int idx, int value)
{
    D9_Guard("cWUIItemEdit::SetInt", [&] {
        cWUIItem::SetInt(idx, value);
        // The font only reaches an existing window, so a font chosen before Build is not applied
        // when Build creates it.
        if (idx != IITXTRES || !m_edit || !cWUIResource::GetManager()) return;
        cResFont* font = cWUIResource::GetManager()->GetFont(value);
        if (font && font->m_font) SendMessageA(m_edit, WM_SETFONT, (WPARAM)font->m_font, TRUE);
    });
}

int cWUIItemEdit::GetInt(int idx)
{
    return D9_Guard("cWUIItemEdit::GetInt", [&] { return cWUIItem::GetInt(idx); });
}

// The index is ignored: the text always goes to IITEXT and then to the window.
void cWUIItemEdit::SetText(int, const char* text)
{
    D9_Guard("cWUIItemEdit::SetText", [&] {
        if (!m_edit) return;
        cWUIItem::SetText(IITEXT, text);
        SetWindowTextA(m_edit, cWUIItem::GetText(IITEXT));
    });
}

const char* cWUIItemEdit::GetText(int)
{
    return D9_Guard("cWUIItemEdit::GetText", [&]() -> const char* {
        if (!m_edit) return nullptr;
        int n = GetWindowTextLengthA(m_edit);
        // One extra byte for the terminator: a text "abc" gives n = 3 and a buffer of 4.
        std::string text((size_t)n + 1, '\0');
        GetWindowTextA(m_edit, text.data(), n + 1);
        text[n] = 0;
        // The text is copied into IITEXT so the returned pointer stays valid until that slot is
        // next written, by this call or another.
        cWUIItem::SetText(IITEXT, text.c_str());
        return cWUIItem::GetText(IITEXT);
    });
}

// A control shows no more than the screen: its edges are kept between one
// screen's size before the dialog's origin and two after it, so that a
// rectangle sized in the billions makes neither an overflow nor a control
// of that size.
int cWUIItemEdit::Build()
{
    return D9_Guard("cWUIItemEdit::Build", [&] {
        RECT r = GetRect(IIRECT);
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // For a screen 1920 wide, a left of -5000 becomes -1920 and a right of 2000000000 becomes
        // 3840, a width of 5760.
        auto across = [&](LONG v) { return (int)std::clamp<LONG>(v, -sw, 2 * sw); };
        auto down = [&](LONG v) { return (int)std::clamp<LONG>(v, -sh, 2 * sh); };
        const int x = across(r.left), y = down(r.top);
        m_edit = CreateWindowExA(0, "EDIT", nullptr, WS_CHILD | ES_WANTRETURN | ES_AUTOHSCROLL, x, y,
                                 across(r.right) - x, down(r.bottom) - y, m_dlg ? m_dlg->m_hwnd : nullptr, nullptr,
                                 cWUIApp::GetInstance(), nullptr);
        // A failed creation leaves m_edit null, so the text calls keep doing nothing.
        if (!m_edit) return 0;
        ShowWindow(m_edit, SW_SHOW);
        return 1;
    });
}

void cWUIItemEdit::Draw() {}
