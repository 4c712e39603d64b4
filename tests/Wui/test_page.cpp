// The page script of tests/Wui/pages clicked, hovered and typed into with
// input as the window system delivers it: commands rebuild the page, a
// tooltip shows, the typed text is read back and the dialog closes.
#include "Setup/Wui/WUIItemEdit.h"
#include "tests/support/ScriptTest.h"
#include "tests/support/SkinnedDialog.h"
#include "tests/support/Xvfb.h"

namespace {

class PageTest : public ScriptTest {
protected:
    void SetUp() override
    {
        // Each test starts with the skin pictures written, the page script loaded and main run,
        // leaving the dialog in the script global "dlg".
        ScriptTest::SetUp();
        ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
        // A load that succeeds returns 1.
        ASSERT_EQ(WUIScriptLoad(WUI_REF_DIR "/../pages/page.gs"), 1);
        Do("main(\"now\");");
        Pump();
        m_dlg = GlobalDlg("dlg");
        ASSERT_NE(m_dlg, nullptr);
    }
    // Item 1 holds the page's title.
    std::string Title() { return m_dlg->m_item[1]->GetText(IITEXT); }
    // The index is read from the script's "edit" global on each call, so it follows the current
    // page.
    cWUIItemEdit* Edit() { return dynamic_cast<cWUIItemEdit*>(m_dlg->m_item[GlobalInt("edit")]); }
    void Type(const std::string& text)
    {
        // A backspace is sent as VK_BACK with '\b', and any other character under its own code.
        for (char c : text) plat_InjectKey(c == '\b' ? VK_BACK : (unsigned char)c, c);
        Pump();
    }
    cWndDlg* m_dlg = nullptr;
};

TEST_F(PageTest, CommandsRebuildThePageAndTheTypedTextIsReadBack)
{
    EXPECT_NE(m_log.Text().find("opened now"), std::string::npos);
    EXPECT_TRUE(IsWindowVisible(m_dlg->m_hwnd));
    EXPECT_EQ(m_dlg->m_itemcount, 5);
    EXPECT_EQ(Title(), "First page");
    // Pixel (1, 1) lies outside the shaped window, so it reads CLR_INVALID.
    EXPECT_EQ(plat_WindowPixel(m_dlg->m_hwnd, 1, 1), CLR_INVALID) << "shaped";
    EXPECT_EQ(plat_WindowPixel(m_dlg->m_hwnd, 120, 300), skin::Background(120, 300));
    HWND firstEdit = Edit()->m_edit;
    ASSERT_NE(firstEdit, nullptr);
    EXPECT_EQ(plat_WindowPixel(firstEdit, 150, 10), RGB(255, 255, 255));

    Click(m_dlg, 120, 137); // Next
    EXPECT_EQ(Title(), "Second page");
    EXPECT_EQ(m_dlg->m_itemcount, 3);
    // Rebuilding the page destroyed the first page's edit control.
    EXPECT_FALSE(IsWindow(firstEdit)) << "the edit control went with its page";
    Click(m_dlg, 120, 137); // Back
    EXPECT_EQ(Title(), "First page");

    Click(m_dlg, 200, 50);
    ASSERT_EQ(GetFocus(), Edit()->m_edit);
    plat_InjectKey(VK_END, 0);
    // Starting from the end, the backspaces delete the prefilled text before "Ann" is typed.
    Type("\b\b\b\bAnn");
    Click(m_dlg, 120, 187); // Done
    EXPECT_NE(m_log.Text().find("typed: Ann"), std::string::npos) << m_log.Text();
    // Done closes every window and quits exactly once.
    EXPECT_EQ(cWnd::GetHWNDCount(), 0);
    EXPECT_EQ(s_quits, 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(PageTest, ButtonsHaveTheirPagesTooltips)
{
    EXPECT_EQ(Tools(m_dlg),
              (std::vector<std::string>{"70 120 170 154 The second page", "70 170 170 204 Print and close"}));
    MouseMove(m_dlg, 120, 180);
    // Waits up to 3000 ms for the tooltip of the button under the pointer to show.
    EXPECT_TRUE(PumpFor(3000, [&] { return IsWindowVisible(m_dlg->m_tooltip) != 0; }));
    RECT tip;
    GetWindowRect(m_dlg->m_tooltip, &tip);
    // 80 + 180 is the pointer's screen y; the tip must start below it.
    EXPECT_GT(tip.top, 80 + 180) << "below the pointer";
    Click(m_dlg, 120, 137); // Next
    // After Next, only the second page's button tooltip is left.
    EXPECT_EQ(Tools(m_dlg), (std::vector<std::string>{"70 120 170 154 The first page"}));
}

} // namespace
