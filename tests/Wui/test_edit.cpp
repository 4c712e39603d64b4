// The edit item: its control, its text and font through the item variables,
// and typing read back by the script.
#include "Setup/Wui/WUIItemEdit.h"
#include "tests/support/ScriptTest.h"
#include "tests/support/SkinnedDialog.h"

#include <climits>
#include <string>

namespace {

class EditTest : public ScriptTest {
protected:
    // A visible dialog at (10, 20) with one edit item over (5, 6)-(105, 30),
    // selected; built when asked.
    cWUIItemEdit* Open(bool build)
    {
        // The dialog's client area starts at (10, 20), so the item's rectangle (5, 6)-(105, 30)
        // lands at screen (15, 26), 100 wide and 24 high, as the first test checks.
        Do("DlgOpen(\"d\", WS_POPUP, 10, 20, 200, 100); DlgVisible(1); ItemNew(\"cWUIItemEdit\");"
           "ItemSet(IIRECT, 5, 6, 105, 30);");
        // Building is optional so that a test can set text or a font before the control exists.
        if (build) Do("ItemBuild();");
        Pump();
        // Any script error during setup fails here rather than in a later, less obvious check.
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        // The dialog is found through the first window handle, and the result is null when there
        // is none, so callers assert on it.
        cWndDlg* dlg = cWndDlg::DlgFind(cWnd::GetHWND(0));
        // dynamic_cast gives null when item 0 is not an edit item.
        return dlg ? dynamic_cast<cWUIItemEdit*>(dlg->m_item[0]) : nullptr;
    }
    static std::string ControlText(HWND edit)
    {
        // The 64-byte buffer reads at most 63 characters, enough for the short texts used here.
        char text[64] = "";
        GetWindowTextA(edit, text, sizeof(text));
        return text;
    }
};

TEST_F(EditTest, TextBeforeBuildIsLostAfterBuildItShowsAndAnyNumberReadsIt)
{
    cWUIItemEdit* item = Open(false);
    ASSERT_NE(item, nullptr);
    Do("ItemSet(IITEXT, \"early\");");
    // Before the build, reading IITEXT gives "str " with an empty string, so text set this early
    // is not kept in the item either.
    EXPECT_EQ(Call("ItemGetText", {Int(IITEXT)}), "str ") << "unbuilt: the void string";
    Do("ItemBuild();");
    // ItemBuild creates the control as a child of the dialog's window.
    ASSERT_NE(item->m_edit, nullptr);
    EXPECT_EQ(GetParent(item->m_edit), item->m_dlg->m_hwnd);
    EXPECT_TRUE(IsWindowVisible(item->m_edit));
    // Every bit of the mask must be set in the control's style; other bits may be set too.
    EXPECT_EQ(GetWindowLongA(item->m_edit, GWL_STYLE) & 0x40001080, 0x40001080);
    EXPECT_EQ(ControlText(item->m_edit), "") << "text set before the control is not applied";
    RECT r;
    GetWindowRect(item->m_edit, &r);
    // 15 = 10 + 5 and 26 = 20 + 6; the width is 105 - 5 = 100 and the height is 30 - 6 = 24.
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 24);

    // Once the control is built, setting text under any variable number goes to the control.
    Do("ItemSet(IITOOLTIP, \"abc\");");
    EXPECT_EQ(ControlText(item->m_edit), "abc") << "any number writes the text";
    // The IITOOLTIP slot itself stays empty.
    EXPECT_EQ(item->cWUIItem::GetText(IITOOLTIP), nullptr);
    SetWindowTextA(item->m_edit, "typed");
    // Typed text is read back whatever variable number is asked for, here IICOLOR.
    EXPECT_EQ(Call("ItemGetText", {Int(IICOLOR)}), "str typed");
    EXPECT_STREQ(item->cWUIItem::GetText(IITEXT), "typed") << "the control's text is kept as IITEXT";

    // Moving the item later leaves the control where it is.
    Do("ItemSet(IIRECT, 50, 50, 60, 60);");
    GetWindowRect(item->m_edit, &r);
    // The left edge stays 15 rather than 10 + 50 = 60.
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(EditTest, FontFollowsTheItemOnceBuilt)
{
    cWUIItemEdit* item = Open(false);
    Do("f = ResFont(\"Arial\", 0, 20, 0); ItemSet(IITXTRES, f); ItemBuild();");
    cWUIResource* res = cWUIResource::GetManager();
    EXPECT_EQ(SendMessageA(item->m_edit, WM_GETFONT, 0, 0), 0) << "a font set before the control is not applied";
    Do("g = ResFont(\"Arial\", 0, 12, BOLD); ItemSet(IITXTRES, g);");
    EXPECT_EQ((HFONT)SendMessageA(item->m_edit, WM_GETFONT, 0, 0), res->GetFont(1)->m_font);
    Do("ItemSet(IITXTRES, 99);");
    EXPECT_EQ((HFONT)SendMessageA(item->m_edit, WM_GETFONT, 0, 0), res->GetFont(1)->m_font) << "no such font";
    EXPECT_EQ(Call("ItemGet", {Int(IITXTRES)}), "int 99");
    ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
    Do("b = ResBitmap(\"button.png\"); ItemSet(IITXTRES, b);");
    EXPECT_EQ((HFONT)SendMessageA(item->m_edit, WM_GETFONT, 0, 0), res->GetFont(1)->m_font) << "a bitmap is no font";
}

TEST_F(EditTest, TypedTextIsReadBackAndTheControlGoesWithThePage)
{
    cWUIItemEdit* item = Open(true);
    Do("ItemSet(IITEXT, \"name\");");
    Click(item->m_dlg, 100, 18);
    EXPECT_EQ(GetFocus(), item->m_edit);
    plat_InjectKey(VK_END, 0);
    for (int i = 0; i < 2; i++) plat_InjectKey(VK_BACK, '\b');
    for (char c : std::string("w!")) plat_InjectKey(c, c);
    Pump();
    EXPECT_EQ(Call("ItemGetText", {Int(IITEXT)}), "str naw!");
    HWND edit = item->m_edit;
    Do("DlgClear();");
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(EditTest, DialogPaintsTheControlWhite)
{
    cWUIItemEdit* item = Open(true);
    Do("DlgRepaint();");
    Pump();
    EXPECT_EQ(plat_WindowPixel(item->m_edit, 50, 12), RGB(255, 255, 255));
}

// A control reaches no further than a screen's size before the dialog's
// origin and two after it, whatever the item's rectangle.
TEST_F(EditTest, ControlsAtTheIntegerLimitsAreKeptToTheScreen)
{
    // The screen size is read at run time so that the expected edges follow the display.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Edges are kept within [-sw, 2*sw] and [-sh, 2*sh], so INT_MIN becomes -sw and INT_MAX
    // becomes 2*sw. In the inverted case the right and bottom edges come no lower than the left
    // and top ones, which leaves an empty control at (2*sw, 2*sh).
    struct Case {
        const char* what;
        RECT rect;
        RECT expected; // in the dialog's client area, which starts at (10, 20)
    } cases[] = {
        {"from just outside to the highest", {-5, -5, INT_MAX, INT_MAX}, {-5, -5, 2 * sw, 2 * sh}},
        {"everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-sw, -sh, 2 * sw, 2 * sh}},
        {"everything inverted", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {2 * sw, 2 * sh, 2 * sw, 2 * sh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cWUIItemEdit* item = Open(false);
        ASSERT_NE(item, nullptr);
        // SetRect is called directly rather than through the script, so the extreme integers reach
        // the item as they are.
        item->SetRect(IIRECT, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        Do("ItemBuild();");
        ASSERT_NE(item->m_edit, nullptr);
        RECT r;
        GetWindowRect(item->m_edit, &r);
        EXPECT_EQ(r.left, 10 + c.expected.left);
        EXPECT_EQ(r.top, 20 + c.expected.top);
        EXPECT_EQ(r.right, 10 + c.expected.right);
        EXPECT_EQ(r.bottom, 20 + c.expected.bottom);
        // Closing between cases lets the next Open's GetHWND(0) lookup find the fresh dialog.
        Do("DlgClose();");
        Pump();
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

} // namespace
