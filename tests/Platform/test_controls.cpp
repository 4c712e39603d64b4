/*
 * Drives the platform's EDIT and tooltip controls through messages and injected input inside a
 * frameless popup that the fixture places at screen point 100,100, and checks text, selection,
 * notifications and painted pixels. The Parent window procedure shares three globals with the
 * tests: a count of EN_CHANGE notices, the last edit that asked for colours, and the brush it
 * answers with. Each test creates its controls after SetUp and pumps messages so they paint, then
 * reads pixels with plat_WindowPixel in dialog client coordinates, which is why screen points are
 * written as 100 plus a client offset. Tooltips extends the fixture with a tip owned by the dialog
 * and a helper that adds subclassing tools.
 */
#include "tests/support/GuiTest.h"

#include <string>

namespace {

// Counts EN_CHANGE notices from any child; tests zero it after setting text so the setter's own
// notices are not counted.
int g_changes = 0;
HWND g_ctlColorFrom = nullptr;
// While null, Parent leaves WM_CTLCOLOREDIT to DefWindowProcA, so the edit paints with its default
// colours.
HBRUSH g_editBrush = nullptr;

// The parent of the controls: counts EN_CHANGE and colours its edits.
LRESULT CALLBACK Parent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) g_changes++;
    if (message == WM_CTLCOLOREDIT && g_editBrush) {
        // Recorded so a test can check that the colour request came from its own edit.
        g_ctlColorFrom = (HWND)lParam;
        SetTextColor((HDC)wParam, RGB(255, 255, 255));
        // The returned brush fills the edit's background; white text is set on the same device
        // context.
        return (LRESULT)g_editBrush;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Controls : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(RegisterOnce("ControlParent", Parent));
        // The globals outlive each test, so they are reset here before the new dialog can receive
        // messages.
        g_changes = 0;
        g_ctlColorFrom = nullptr;
        g_editBrush = nullptr;
        // The popup has no frame or caption, so its client origin is its window origin at 100,100
        // on screen, which the injected coordinates in the tests rely on.
        m_dialog = Track(CreateWindowExA(0, "ControlParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                         nullptr, nullptr, nullptr));
        ASSERT_NE(m_dialog, nullptr);
    }
    HWND Edit()
    {
        // Created hidden at 10,10 with size 120x24 and control id 7, then shown and pumped so it
        // has painted before a test reads its pixels.
        HWND edit = CreateWindowExA(0, "EDIT", nullptr, WS_CHILD | ES_WANTRETURN | ES_AUTOHSCROLL, 10, 10, 120, 24,
                                    m_dialog, (HMENU)7, nullptr, nullptr);
        ShowWindow(edit, SW_SHOW);
        Pump();
        return edit;
    }
    static std::string TextOf(HWND hwnd)
    {
        // One extra byte leaves room for the NUL; resizing to the count GetWindowTextA returns
        // drops it again.
        std::string s(GetWindowTextLengthA(hwnd) + 1, '\0');
        s.resize(GetWindowTextA(hwnd, s.data(), (int)s.size()));
        return s;
    }
    // Pumps until the condition holds or a second has passed.
    template <class Fn>
    static bool PumpUntil(Fn condition)
    {
        DWORD start = GetTickCount();
        while (!condition()) {
            // Unsigned subtraction keeps the elapsed time right even if the tick count wraps
            // between the two reads.
            if (GetTickCount() - start > 1000) return false;
            Pump();
            Sleep(2);
        }
        return true;
    }
    HWND m_dialog = nullptr;
};

TEST_F(Controls, EditTextSetAndGet)
{
    HWND edit = Edit();
    EXPECT_EQ(TextOf(edit), "");
    ASSERT_TRUE(SetWindowTextA(edit, "abc"));
    EXPECT_EQ(GetWindowTextLengthA(edit), 3);
    EXPECT_EQ(TextOf(edit), "abc");
    char small[3];
    // A three-byte buffer holds two characters and the NUL, so "abc" comes back truncated to "ab"
    // with 2 returned.
    EXPECT_EQ(GetWindowTextA(edit, small, sizeof(small)), 2);
    EXPECT_STREQ(small, "ab");
}

TEST_F(Controls, EditTypingBackspaceAndSelectAll)
{
    HWND edit = Edit();
    SetWindowTextA(edit, "abc");
    g_changes = 0;
    // A click far right of the text takes the focus and puts the caret at
    // the end.
    plat_InjectMouseButton(100 + 120, 100 + 20, true);
    plat_InjectMouseButton(100 + 120, 100 + 20, false);
    Pump();
    EXPECT_EQ(GetFocus(), edit);
    plat_InjectKey('X', 'x');
    Pump();
    EXPECT_EQ(TextOf(edit), "abcx");
    plat_InjectKey(VK_BACK, VK_BACK);
    plat_InjectKey(VK_BACK, VK_BACK);
    Pump();
    EXPECT_EQ(TextOf(edit), "ab");
    // Three notices: one for the typed x and one for each backspace.
    EXPECT_EQ(g_changes, 3);
    // The character code 0 means Home types nothing; only the key moves the caret to 0.
    plat_InjectKey(VK_HOME, 0);
    plat_InjectKey('Q', 'q');
    Pump();
    EXPECT_EQ(TextOf(edit), "qab");
    // Character code 1 selects all, so the next character replaces the whole text.
    plat_InjectKey('A', 1); // Ctrl+A
    plat_InjectKey('Z', 'z');
    Pump();
    EXPECT_EQ(TextOf(edit), "z");
    // An end of -1 selects to the end of the text, so with "z" the selection reads back as 0 to 1.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    DWORD start = 9, end = 9;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(TextOf(edit), "");
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(TextOf(edit), "") << "backspace at the start does nothing";
}

TEST_F(Controls, EditAsksItsParentForColours)
{
    HWND edit = Edit();
    // Dialog point 110,22 is edit point 100,12, right of any text, so it shows the background
    // alone.
    EXPECT_EQ(plat_WindowPixel(m_dialog, 10 + 100, 10 + 12), RGB(255, 255, 255)) << "default: window colour";
    g_editBrush = CreateSolidBrush(RGB(128, 128, 128));
    // Repainting now makes the edit send WM_CTLCOLOREDIT to Parent, which answers with the grey
    // brush.
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    EXPECT_EQ(g_ctlColorFrom, edit);
    EXPECT_EQ(plat_WindowPixel(m_dialog, 10 + 100, 10 + 12), RGB(128, 128, 128));
    // Freed and cleared only after the checks, so the paint above could still use it.
    DeleteObject(g_editBrush);
    g_editBrush = nullptr;
}

TEST_F(Controls, EditCaretShowsWhileFocused)
{
    HWND edit = Edit();
    // Looks for a black pixel in edit column 1 over the edit's full height, where the caret of an
    // empty edit sits.
    auto caretColumnDark = [&]() {
        for (int y = 0; y < 24; y++)
            if (plat_WindowPixel(m_dialog, 10 + 1, 10 + y) == RGB(0, 0, 0)) return true;
        return false;
    };
    EXPECT_FALSE(caretColumnDark());
    SetFocus(edit);
    Pump();
    EXPECT_TRUE(caretColumnDark());
    // Moving the focus to the dialog must hide the caret again.
    SetFocus(m_dialog);
    Pump();
    EXPECT_FALSE(caretColumnDark());
}

TEST_F(Controls, EditFontChangesTheText)
{
    HWND edit = Edit();
    SetWindowTextA(edit, "Hg");
    Pump();
    // Height in pixels of the rows holding any non-white pixel in the edit's top-left 60x24 area,
    // or 0 when none.
    auto inkHeight = [&]() {
        int top = -1, bottom = -1;
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 60; x++)
                if (plat_WindowPixel(m_dialog, 10 + x, 10 + y) != RGB(255, 255, 255)) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return top < 0 ? 0 : bottom - top + 1;
    };
    int before = inkHeight();
    // A negative height asks for a character height of 20 pixels, taller than the default font.
    HFONT big = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(edit, WM_SETFONT, (WPARAM)big, TRUE);
    EXPECT_EQ((HFONT)SendMessageA(edit, WM_GETFONT, 0, 0), big);
    Pump();
    EXPECT_GT(inkHeight(), before);
    // The edit is destroyed before the font is deleted so it never draws with a freed font.
    DestroyWindow(edit);
    DeleteObject(big);
}

// The editing messages on a selection, each from "abcd": the text, the
// selection and the EN_CHANGE notices after one message. EM_SETSEL(a, b)
// puts the anchor at a and the caret at b.
TEST_F(Controls, EditKeysCharactersAndSelections)
{
    // One row of the table: the selection to set before, the message to send, and the text,
    // selection and EN_CHANGE count expected after.
    struct Case {
        const char* name;
        int anchor, caret;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* text;
        DWORD start, end;
        int changes;
    };
    // For example, "Right drops a selection at its end" sets anchor 3 and caret 1, and VK_RIGHT
    // leaves the caret at 3, the larger end, whichever way the selection ran; "positions past the
    // end" clamps 9 to 4 and reads back as 1 to 4, smaller first.
    const Case cases[] = {
        {"Left drops a selection at its start", 1, 3, WM_KEYDOWN, VK_LEFT, 0, "abcd", 1, 1, 0},
        {"Left moves back one", 2, 2, WM_KEYDOWN, VK_LEFT, 0, "abcd", 1, 1, 0},
        {"Left at the start stays", 0, 0, WM_KEYDOWN, VK_LEFT, 0, "abcd", 0, 0, 0},
        {"Right drops a selection at its end", 3, 1, WM_KEYDOWN, VK_RIGHT, 0, "abcd", 3, 3, 0},
        {"Right at the end stays", 4, 4, WM_KEYDOWN, VK_RIGHT, 0, "abcd", 4, 4, 0},
        {"End", 1, 1, WM_KEYDOWN, VK_END, 0, "abcd", 4, 4, 0},
        {"another key does nothing", 1, 3, WM_KEYDOWN, VK_SHIFT, 0, "abcd", 1, 3, 0},
        {"Delete takes the character after the caret", 1, 1, WM_KEYDOWN, VK_DELETE, 0, "acd", 1, 1, 1},
        {"Delete at the end does nothing", 4, 4, WM_KEYDOWN, VK_DELETE, 0, "abcd", 4, 4, 0},
        {"Delete takes the selection", 3, 1, WM_KEYDOWN, VK_DELETE, 0, "ad", 1, 1, 1},
        {"Backspace takes the character before the caret", 2, 2, WM_CHAR, VK_BACK, 0, "acd", 1, 1, 1},
        {"Backspace takes the selection", 1, 3, WM_CHAR, VK_BACK, 0, "ad", 1, 1, 1},
        {"a character replaces the selection", 1, 3, WM_CHAR, 'x', 0, "axd", 2, 2, 1},
        {"a character goes in at the caret", 4, 4, WM_CHAR, 'e', 0, "abcde", 5, 5, 1},
        {"a control character types nothing", 1, 1, WM_CHAR, '\t', 0, "abcd", 1, 1, 0},
        {"DEL types nothing", 1, 1, WM_CHAR, 0x7F, 0, "abcd", 1, 1, 0},
        {"Ctrl+A selects all", 2, 2, WM_CHAR, 1, 0, "abcd", 0, 4, 0},
        {"a negative start drops the selection at the caret", 1, 3, EM_SETSEL, (WPARAM)-1, 0, "abcd", 3, 3, 0},
        {"a negative end selects to the end", 0, 0, EM_SETSEL, 2, -1, "abcd", 2, 4, 0},
        {"positions past the end stop at the end", 0, 0, EM_SETSEL, 9, 1, "abcd", 1, 4, 0},
    };
    HWND edit = Edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is set again for each case, so no case depends on the one before.
        SetWindowTextA(edit, "abcd");
        SendMessageA(edit, EM_SETSEL, c.anchor, c.caret);
        // Zeroed after EM_SETSEL and the text change, so only the message under test is counted.
        g_changes = 0;
        SendMessageA(edit, c.message, c.wParam, c.lParam);
        EXPECT_EQ(TextOf(edit), c.text);
        // Out-of-range starting values show whether EM_GETSEL wrote both positions.
        DWORD start = 99, end = 99;
        SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(g_changes, c.changes);
    }
    char buffer[4] = "xyz";
    // A buffer size of 0 leaves no room even for the NUL, so nothing is copied and the buffer
    // keeps "xyz".
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 0, (LPARAM)buffer), 0) << "no room";
    EXPECT_STREQ(buffer, "xyz");
}

class Tooltips : public Controls {
protected:
    HWND Tip()
    {
        // Created at size zero; it takes its size and place when shown, as the later tests
        // measure, and the dialog it is created with is what GetParent reports.
        HWND tip =
            CreateWindowExA(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr, WS_POPUP | WS_CLIPSIBLINGS | TTS_ALWAYSTIP, 0,
                            0, 0, 0, m_dialog, nullptr, nullptr, nullptr);
        EXPECT_NE(tip, nullptr);
        // The call returns the previous maximum width, -1 on a fresh tip; 325 is the width long
        // text later wraps at.
        EXPECT_EQ(SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 325), -1);
        // A 30 ms initial delay keeps the tests short while a single pump still comes before the
        // tip shows.
        SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 30);
        return tip;
    }
    static BOOL Add(HWND tip, HWND owner, RECT rect, const char* text)
    {
        TOOLINFOA ti{};
        ti.cbSize = sizeof(ti);
        // With TTF_SUBCLASS the tip watches the owner's mouse messages itself, so the tests never
        // relay them; rect is in the owner's client coordinates.
        ti.uFlags = TTF_SUBCLASS;
        ti.hwnd = owner;
        ti.rect = rect;
        ti.lpszText = (LPSTR)text;
        return (BOOL)SendMessageA(tip, TTM_ADDTOOLA, 0, (LPARAM)&ti);
    }
};

TEST_F(Tooltips, ToolsAreAddedEnumeratedAndDeleted)
{
    HWND tip = Tip();
    EXPECT_EQ(GetParent(tip), m_dialog);
    ASSERT_TRUE(Add(tip, m_dialog, RECT{1, 2, 3, 4}, "one"));
    ASSERT_TRUE(Add(tip, m_dialog, RECT{5, 6, 7, 8}, "two"));
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    TOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    // Index 1 is the second tool added, the one with left edge 5; index 2 is past the two tools
    // and fails.
    ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, 1, (LPARAM)&ti));
    EXPECT_EQ(ti.rect.left, 5);
    EXPECT_EQ(ti.hwnd, m_dialog);
    EXPECT_FALSE(SendMessageA(tip, TTM_ENUMTOOLSA, 2, (LPARAM)&ti));
    TOOLINFOA small{};
    // A size of 8 is shorter than the record, so the add is refused.
    small.cbSize = 8;
    EXPECT_FALSE(SendMessageA(tip, TTM_ADDTOOLA, 0, (LPARAM)&small)) << "too short a record";
    // Clearing as the dialog does: enumerate tool 0 and delete it until none.
    int deleted = 0;
    while (true) {
        TOOLINFOA first{};
        first.cbSize = sizeof(first);
        // Each delete shifts the remaining tools down, so index 0 names the next one until none
        // are left.
        if (!SendMessageA(tip, TTM_ENUMTOOLSA, 0, (LPARAM)&first)) break;
        SendMessageA(tip, TTM_DELTOOLA, 0, (LPARAM)&first);
        deleted++;
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(Tooltips, ShowsAfterTheDelayOverTheToolAndHidesOnLeave)
{
    HWND tip = Tip();
    Add(tip, m_dialog, RECT{10, 10, 60, 40}, "Hello");
    // Client point 20,20 lies inside the tool's rect from 10,10 to 60,40.
    plat_InjectMouseMove(100 + 20, 100 + 20);
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip)) << "not before the delay";
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }));
    RECT r;
    GetWindowRect(tip, &r);
    // The tip's left edge lines up with the cursor's screen x of 120.
    EXPECT_EQ(r.left, 120);
    EXPECT_GT(r.top, 120) << "below the cursor";
    // Pixel 2,2 lies inside the tip's border and shows its background colour.
    EXPECT_EQ(plat_WindowPixel(tip, 2, 2), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(plat_WindowPixel(tip, 0, 0), GetSysColor(COLOR_INFOTEXT)) << "border";
    EXPECT_EQ(GetActiveWindow(), m_dialog) << "a tip never takes the activation";
    EXPECT_NE(WindowFromPoint(POINT{r.left + 2, r.top + 2}), tip) << "the mouse passes through a tip";
    // Client point 150,80 is outside the tool, so the tip hides on the next pump.
    plat_InjectMouseMove(100 + 150, 100 + 80);
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(Tooltips, InactiveTooltipStaysHidden)
{
    HWND tip = Tip();
    Add(tip, m_dialog, RECT{10, 10, 60, 40}, "Hello");
    // With the tip deactivated, PumpUntil runs its full second and returns false.
    SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
    plat_InjectMouseMove(100 + 20, 100 + 20);
    EXPECT_FALSE(PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }));
}

TEST_F(Tooltips, LongTextsWrapAtTheMaximumWidthAndLineBreaksCount)
{
    HWND tip = Tip();
    // Replaces any tools with one carrying text, then moves the mouse out of the tool and back in
    // so the tip shows afresh with that text, and returns the shown window size.
    auto shownSize = [&](const char* text) {
        TOOLINFOA first{};
        first.cbSize = sizeof(first);
        while (SendMessageA(tip, TTM_ENUMTOOLSA, 0, (LPARAM)&first)) SendMessageA(tip, TTM_DELTOOLA, 0, (LPARAM)&first);
        Add(tip, m_dialog, RECT{10, 10, 60, 40}, text);
        plat_InjectMouseMove(100 + 150, 100 + 80);
        Pump();
        plat_InjectMouseMove(100 + 20, 100 + 20);
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }));
        RECT r;
        GetWindowRect(tip, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    SIZE one = shownSize("line");
    SIZE two = shownSize("line\nline");
    EXPECT_EQ(two.cx, one.cx);
    EXPECT_GT(two.cy, one.cy);
    std::string words;
    // Forty copies of "word " make 200 characters, too wide for one line at the 325 pixel maximum.
    for (int i = 0; i < 40; i++) words += "word ";
    SIZE wrapped = shownSize(words.c_str());
    // Wrapping keeps the width near the maximum while the height grows past two single lines.
    EXPECT_LE(wrapped.cx, 325 + 10);
    EXPECT_GT(wrapped.cy, 2 * one.cy);
}

} // namespace
