/*
 * Stores an item's 64 numbered variables, each either an integer or an owned text, and builds
 * point and rectangle accessors on consecutive integer slots. Every write goes through SetInt or
 * SetText, which free any text the slot held first, so a slot holds at most one allocation at a
 * time. Draw dispatches on IITYPE to the drawing operations. Notify turns the dialog's press,
 * release and cancel notifications into the pressed state of an interactive button and a command
 * left in the dialog.
 */
#include "Setup/Wui/WUIItem.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9String.h"
#include "Setup/Wui/WndDlg.h"

HDC cWUIItem::m_drawdc = nullptr;

cWUIItem::cWUIItem()
{
    D9_Guard("cWUIItem::cWUIItem", [&] {
        // Every slot starts as the integer 0 with no text, so the destructor and FreeText never
        // see an unset pointer.
        for (cVar& v : m_var) v = cVar{0, nullptr};
        m_var[IITYPE].m_int = IITYPE_COLOR;
        // -1 for the text and image resources, while single-line text is on by default.
        m_var[IITXTRES].m_int = -1;
        m_var[IIIMGRES].m_int = -1;
        m_var[IITXTSINGLELINE].m_int = 1;
    });
}

// Any slot may hold a text (a script can set one anywhere), so all are freed,
// not only the three text variables.
cWUIItem::~cWUIItem()
{
    D9_Guard("cWUIItem::~cWUIItem", [&] {
        for (int i = 0; i < IIMAX; i++) FreeText(i);
    });
}

void cWUIItem::FreeText(int idx)
{
    // A slot without a text is left alone, so this can be called on every slot, as the destructor
    // and each setter do.
    if (!m_var[idx].m_text) return;
    D9_Free(m_var[idx].m_text, __FILE__, __LINE__, "cWUIItem::SetText");
    m_var[idx].m_text = nullptr;
}

void cWUIItem::SetInt(int idx, int value)
{
    D9_Guard("cWUIItem::SetInt", [&] {
        D9_ASSERT_AS(0 <= idx && idx < IIMAX, "0<=idx && idx<IIMAX", "cWUIItem::SetInt");
        if (idx < 0 || idx >= IIMAX) return;
        // The old text goes first: GetInt reads a slot as an integer only while its text pointer
        // is null.
        FreeText(idx);
        m_var[idx].m_int = value;
    });
}

int cWUIItem::GetInt(int idx)
{
    return D9_Guard("cWUIItem::GetInt", [&] {
        D9_ASSERT_AS(0 <= idx && idx < IIMAX, "0<=idx && idx<IIMAX", "cWUIItem::GetInt");
        // A slot holding a text reads as 0, so a rectangle with a text in one of its four slots
        // gets 0 for that edge.
        if (idx < 0 || idx >= IIMAX || m_var[idx].m_text) return 0;
        return m_var[idx].m_int;
    });
}

void cWUIItem::SetText(int idx, const char* text)
{
    D9_Guard("cWUIItem::SetText", [&] {
        D9_ASSERT_AS(0 <= idx && idx < IIMAX, "0<=idx && idx<IIMAX", "cWUIItem::SetText");
        if (idx < 0 || idx >= IIMAX) return;
        // The old text is freed before the new one is stored, so an integer or text written
        // earlier leaves nothing behind.
        FreeText(idx);
        m_var[idx] = cVar{0, sstrdup(text)};
        // The tool keeps the rectangle the item has now.
        if (idx == IITOOLTIP && text && text[0] && m_dlg)
            cWndDlg::TooltipAdd(m_dlg->m_tooltip, m_dlg->m_hwnd, GetRect(IIRECT), text);
    });
}

const char* cWUIItem::GetText(int idx)
{
    return D9_Guard("cWUIItem::GetText", [&]() -> const char* {
        D9_ASSERT_AS(0 <= idx && idx < IIMAX, "0<=idx && idx<IIMAX", "cWUIItem::GetText");
        if (idx < 0 || idx >= IIMAX) return nullptr;
        return m_var[idx].m_text;
    });
}

void cWUIItem::SetPoint(int idx, int x, int y)
{
    D9_Guard("cWUIItem::SetPoint", [&] {
        // The bound leaves room for the second slot: the highest start is IIMAX-2, whose y lands
        // in the last slot, 63.
        D9_ASSERT_AS(0 <= idx && idx < IIMAX - 1, "0<=idx && idx<IIMAX-1", "cWUIItem::SetPoint");
        if (idx < 0 || idx >= IIMAX - 1) return;
        SetInt(idx, x);
        SetInt(idx + 1, y);
    });
}

POINT cWUIItem::GetPoint(int idx)
{
    return D9_Guard("cWUIItem::GetPoint", [&] {
        D9_ASSERT_AS(0 <= idx && idx < IIMAX - 1, "0<=idx && idx<IIMAX-1", "cWUIItem::GetPoint");
        if (idx < 0 || idx >= IIMAX - 1) return POINT{0, 0};
        return POINT{GetInt(idx), GetInt(idx + 1)};
    });
}

void cWUIItem::SetRect(int idx, int left, int top, int right, int bottom)
{
    D9_Guard("cWUIItem::SetRect", [&] {
        // A rectangle needs four slots, so the highest start is 60; IIRECT at 3 covers slots 3 to
        // 6, the same slots as IIPOS and IIPOS2.
        D9_ASSERT_AS(0 <= idx && idx < IIMAX - 3, "0<=idx && idx<IIMAX-3", "cWUIItem::SetRect");
        if (idx < 0 || idx >= IIMAX - 3) return;
        SetInt(idx, left);
        SetInt(idx + 1, top);
        SetInt(idx + 2, right);
        SetInt(idx + 3, bottom);
    });
}

RECT cWUIItem::GetRect(int idx)
{
    return D9_Guard("cWUIItem::GetRect", [&] {
        D9_ASSERT_AS(0 <= idx && idx < IIMAX - 3, "0<=idx && idx<IIMAX-3", "cWUIItem::GetRect");
        if (idx < 0 || idx >= IIMAX - 3) return RECT{0, 0, 0, 0};
        return RECT{GetInt(idx), GetInt(idx + 1), GetInt(idx + 2), GetInt(idx + 3)};
    });
}

int cWUIItem::Build()
{
    return 1;
}

void cWUIItem::Tick(int) {}

void cWUIItem::Draw()
{
    D9_Guard("cWUIItem::Draw", [&] {
        // An unknown type draws nothing; IITYPE_IMG picks the nine-piece drawing when IIIMG9 is
        // nonzero.
        switch (GetInt(IITYPE)) {
        case IITYPE_RECT: DrawRect(); break;
        case IITYPE_COLOR: DrawColor(); break;
        case IITYPE_GRADIENT: DrawGradient(); break;
        case IITYPE_IMG:
            if (GetInt(IIIMG9))
                DrawImg9();
            else
                DrawImg();
            break;
        case IITYPE_TEXT: DrawTextA(); break;
        case IITYPE_BUTTON: DrawButton(); break;
        default: break;
        }
    });
}

bool cWUIItem::Hit(int x, int y)
{
    RECT r = GetRect(IIRECT);
    // For the rectangle {10, 10, 20, 20}, x = 19 hits and x = 20 misses; an empty or inverted
    // rectangle hits nothing.
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

void cWUIItem::Notify(int message, int x, int y)
{
    D9_Guard("cWUIItem::Notify", [&] {
        // Only interactive buttons that belong to a dialog react.
        if (!GetInt(IIINTERACTIVE) || GetInt(IITYPE) != IITYPE_BUTTON || !m_dlg) return;
        // The command is cleared first, so any command set below comes only from this
        // notification.
        m_dlg->SetCmd(nullptr);
        RECT r = GetRect(IIRECT);
        int check = GetInt(IIBUTCHECK);
        if (message == IINOTIFY_PRESS) {
            if (!Hit(x, y)) return;
            // A check button flips between 0 and 1 on each press; a push button, which release and
            // cancel return to 0, goes to 1.
            SetInt(IIBUTPRESSED, GetInt(IIBUTPRESSED) == 0 ? 1 : 0);
            m_dlg->Invalidate(&r, FALSE);
            // A check button fires on the press.
            if (check) m_dlg->SetCmd(GetText(IIBUTCMDTEXT));
        } else if (message == IINOTIFY_RELEASE) {
            // Only the item the dialog has captured, matched by m_index, handles a release, and
            // check buttons ignore it because they fired on the press.
            if (m_dlg->m_capture != m_index || check) return;
            SetInt(IIBUTPRESSED, 0);
            m_dlg->Invalidate(&r, FALSE);
            // A push button fires on a release inside it.
            if (Hit(x, y)) m_dlg->SetCmd(GetText(IIBUTCMDTEXT));
        } else if (message == IINOTIFY_CANCEL && x == 0) {
            // A check button keeps its state when cancelled; a push button is released without
            // firing.
            if (check) return;
            SetInt(IIBUTPRESSED, 0);
            m_dlg->Invalidate(&r, FALSE);
        }
    });
}
