// The skinned dialog as a real shaped window under Xvfb, clicked and dragged
// by xdotool.
#include "tests/support/SkinnedDialog.h"
#include "tests/support/WuiTest.h"
#include "tests/support/Xvfb.h"

#include <memory>

namespace {

// A client point of the dialog at (100, 80) in screen coordinates.
std::string At(int x, int y)
{
    return std::to_string(100 + x) + " " + std::to_string(80 + y);
}

class X11DialogTest : public WuiTest {
protected:
    void SetUp() override
    {
        WuiTest::SetUp();
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh test)";
        if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh test)";
        m_server = std::make_unique<Xvfb>();
        ASSERT_FALSE(m_server->Display().empty()) << "no Xvfb server could be started and opened";
        m_xdotool = "DISPLAY=" + m_server->Display() + " timeout 10 xdotool";
    }
    void TearDown() override
    {
        WuiTest::TearDown();
        EXPECT_TRUE(plat_UseHeadless());
        m_server.reset();
    }
    // Runs xdotool with the arguments, then handles messages until the
    // condition holds (ms at most).
    template <class Fn>
    bool Xdotool(const std::string& args, Fn done, DWORD ms = 3000)
    {
        EXPECT_EQ(system((m_xdotool + " " + args).c_str()), 0) << args;
        return PumpFor(ms, done);
    }
    // The pointer moved to a client point of the dialog in two steps, each
    // handled before the next: a warp is one motion event, where a hand on a
    // mouse makes several, and the first one onto an item only ends the
    // hover of the item left. The rest of the command follows the second.
    template <class Fn>
    bool MoveTo(int x, int y, const std::string& then, Fn done)
    {
        Xdotool(
            "mousemove --sync " + At(x + 1, y), [] { return false; }, 200);
        return Xdotool("mousemove --sync " + At(x, y) + " " + then, done);
    }
    std::unique_ptr<Xvfb> m_server;
    std::string m_xdotool;
};

TEST_F(X11DialogTest, ShapedDialogReactsToRealClicksAndDrags)
{
    skin::Page page;
    ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
    ASSERT_TRUE(skin::LoadResources(page));
    cWndDlg* dlg = OpenDialog(100, 80, skin::kWidth, skin::kHeight, WS_POPUP);
    ASSERT_EQ(dlg->DlgSetRgn(page.background, skin::kKey), 1);
    skin::Build(dlg, page, "Record(\"play\");", "Record(\"options\");", "Record(\"check\");");
    dlg->Show(SW_SHOW);
    PumpFor(300, [] { return false; });
    EXPECT_EQ(plat_WindowPixel(dlg->m_hwnd, 120, 300), skin::Background(120, 300));

    auto commands = [](size_t n) { return [n] { return s_commands.size() >= n; }; };
    EXPECT_TRUE(MoveTo(120, 137, "click 1", commands(1)));
    EXPECT_TRUE(MoveTo(80, 230, "click 1", commands(2)));
    EXPECT_EQ(s_commands, (std::vector<std::string>{"play", "check"}));
    EXPECT_EQ(dlg->m_item[page.toggle]->GetInt(IIBUTPRESSED), 1);

    // The cut corner is outside the outline: the click goes past the dialog.
    MoveTo(2, 2, "click 1", [] { return false; }); // waits its 3 s for a click that must not come
    EXPECT_EQ(s_commands.size(), 2u);

    // Dragged by the background.
    EXPECT_TRUE(
        MoveTo(skin::kEmpty.x, skin::kEmpty.y, "mousedown 1", [&] { return dlg->m_capture == DLG_CAPTURE_DRAG; }));
    EXPECT_TRUE(Xdotool("mousemove --sync " + At(skin::kEmpty.x + 30, skin::kEmpty.y + 20) + " mouseup 1",
                        [&] { return dlg->m_capture == DLG_CAPTURE_NONE; }));
    EXPECT_EQ(dlg->GetX(), 130);
    EXPECT_EQ(dlg->GetY(), 100);
    EXPECT_EQ(s_commands.size(), 2u);
}

} // namespace
