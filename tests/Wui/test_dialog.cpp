// The skinned dialog clicked through with mouse input as the window system
// delivers it: commands, cursors, drags, cancels, pixels, and commands that
// clear the page, close the dialog or open another inside the mouse handler.
#include "tests/support/SkinnedDialog.h"
#include "tests/support/WuiTest.h"

namespace {

class DialogTest : public WuiTest {
protected:
    void SetUp() override
    {
        WuiTest::SetUp();
        ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
        ASSERT_TRUE(skin::LoadResources(m_page));
    }
    // The shaped dialog at (100, 80) with the skinned page.
    cWndDlg* Open(const char* play = "Record(\"play\");", const char* options = "Record(\"options\");",
                  const char* check = "Record(\"check\");")
    {
        // OpenDialog places the window at screen (100, 80), and every raw injection in this file
        // adds those two numbers to a client point to get screen coordinates. For example, the
        // play centre (120, 93) becomes screen (220, 173).
        cWndDlg* dlg = OpenDialog(100, 80, skin::kWidth, skin::kHeight);
        // DlgSetRgn takes the window shape from the background picture, leaving out the pixels of
        // skin::kKey, and returns 1 here. EXPECT rather than ASSERT lets a test go on unshaped, so
        // the cursor and command checks still run.
        EXPECT_EQ(dlg->DlgSetRgn(m_page.background, skin::kKey), 1);
        skin::Build(dlg, m_page, play, options, check);
        // The whole client area is invalidated without erasing, and the Pump after it lets the
        // paint happen. Pixel checks made right after Open then see the built page.
        dlg->Invalidate(nullptr, FALSE);
        Pump();
        return dlg;
    }
    // Integer division rounds down for these positive rectangles. For example, {20, 76, 220, 110}
    // gives (120, 93), which is inside any rectangle at least two pixels wide.
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The motion comes first, as the window system delivers it, so the dialog has the hover and
    // the capture before the button message arrives.
    void Press(cWndDlg* dlg, const RECT& r, bool down)
    {
        POINT p = Centre(r);
        MouseMove(dlg, p.x, p.y);
        MouseButton(dlg, p.x, p.y, down);
    }
    // The index is an item index, the same number m_capture holds while that item has the hover.
    int Pressed(cWndDlg* dlg, int index) { return dlg->m_item[index]->GetInt(IIBUTPRESSED); }
    // The pointer arriving at a client point in one motion, as a tap, a pen
    // or automation moves it.
    static void Jump(POINT p)
    {
        // The motion goes into the platform's queue as one event and reaches the dialog only on
        // Pump. It is not sent to the dialog directly, so the handler sees nothing of the places
        // in between.
        plat_InjectMouseMove(100 + p.x, 80 + p.y);
        Pump();
    }
    // A press and a release where the pointer is, with no motion.
    static void PressAndRelease(POINT p)
    {
        // Both events are queued before the single Pump, so no motion can come between the press
        // and the release.
        plat_InjectMouseButton(100 + p.x, 80 + p.y, true);
        plat_InjectMouseButton(100 + p.x, 80 + p.y, false);
        Pump();
    }
    // Holds the page's resource ids (background, font) and item indices (play, options, toggle),
    // filled by LoadResources and Build. JumpCase selects among the int fields with a member
    // pointer.
    skin::Page m_page;
};

TEST_F(DialogTest, ShapedPageMatchesTheReference)
{
    cWndDlg* dlg = Open();
    Picture shown = GrabWindow(dlg->m_hwnd, skin::kWidth, skin::kHeight);
    // A cut corner reads as WUI_OUTSIDE because DlgSetRgn left it out of the window region in
    // Open.
    EXPECT_EQ(shown.At(0, 0), WUI_OUTSIDE) << "the cut corner is outside the region";
    EXPECT_EQ(shown.At(120, 300), skin::Background(120, 300));
    // The listed rectangles are handed to the comparison along with the whole grab, as the draw
    // tests do for their text boxes.
    ExpectLikeReference(shown, "dialog", {{20, 76, 220, 110}, skin::kPlay, skin::kOptions, {96, 220, 200, 240}});
}

TEST_F(DialogTest, HoverGivesThePointingHandAndLeavingTheArrow)
{
    cWndDlg* dlg = Open();
    POINT p = Centre(skin::kPlay);
    MouseMove(dlg, p.x, p.y);
    // Hovering an interactive item puts its index in m_capture and also takes the system capture.
    // The window then still gets the motion that leaves the button, which clears both, as the last
    // three lines check.
    EXPECT_EQ(dlg->m_capture, m_page.play);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_HAND);
    EXPECT_EQ(GetCapture(), dlg->m_hwnd);
    MouseMove(dlg, skin::kEmpty.x, skin::kEmpty.y);
    EXPECT_EQ(dlg->m_capture, DLG_CAPTURE_NONE);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_ARROW);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DialogTest, ClickOnAPushButtonRunsItsCommandOnceOnRelease)
{
    cWndDlg* dlg = Open();
    Press(dlg, skin::kPlay, true);
    EXPECT_EQ(Pressed(dlg, m_page.play), 1);
    // A push button acts on release only, so the command list is still empty while the button is
    // held.
    EXPECT_TRUE(s_commands.empty()) << "nothing on the press";
    // Drawn down: the pressed frame's border colour at the button's corner.
    EXPECT_EQ(plat_WindowPixel(dlg->m_hwnd, skin::kPlay.left, skin::kPlay.top), RGB(20, 20, 60));
    Press(dlg, skin::kPlay, false);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"play"}));
    EXPECT_EQ(Pressed(dlg, m_page.play), 0);
    EXPECT_EQ(plat_WindowPixel(dlg->m_hwnd, skin::kPlay.left, skin::kPlay.top), RGB(200, 200, 230));
    // The release does not end the hover: the pointer is still over play, so the dialog takes the
    // capture again without any new motion.
    EXPECT_EQ(dlg->m_capture, m_page.play) << "still under the mouse: captured again for the hover";
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_HAND);
    // No command is left pending once the release has run it.
    EXPECT_EQ(dlg->m_cmd, nullptr);
}

// Windows turns the second of two quick presses into a double click.
TEST_F(DialogTest, DoubleClickIsASecondClick)
{
    cWndDlg* dlg = Open();
    POINT p = Centre(skin::kPlay);
    Press(dlg, skin::kPlay, true);
    Press(dlg, skin::kPlay, false);
    // The message is sent straight to the window because the helpers produce only plain presses.
    // The dialog must treat WM_LBUTTONDBLCLK as a press, or the second click would be lost.
    SendMessageA(dlg->m_hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(Pressed(dlg, m_page.play), 1);
    // The release after the double-click press runs the command a second time.
    Press(dlg, skin::kPlay, false);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"play", "play"}));
}

TEST_F(DialogTest, ReleaseOutsideAPressedPushButtonRunsNothing)
{
    cWndDlg* dlg = Open();
    Press(dlg, skin::kPlay, true);
    MouseMove(dlg, skin::kEmpty.x, skin::kEmpty.y);
    // Keeping the capture is what lets the dialog see the release outside the button. The cursor
    // is the arrow because the pointer is no longer over an item.
    EXPECT_EQ(dlg->m_capture, m_page.play) << "a pressed push button keeps the capture";
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_ARROW);
    MouseButton(dlg, skin::kEmpty.x, skin::kEmpty.y, false);
    EXPECT_TRUE(s_commands.empty());
    // The release away from the button clears the pressed state and the capture but runs no
    // command.
    EXPECT_EQ(Pressed(dlg, m_page.play), 0);
    EXPECT_EQ(dlg->m_capture, DLG_CAPTURE_NONE);
}

TEST_F(DialogTest, CheckButtonActsOnEveryPressAndNotOnRelease)
{
    cWndDlg* dlg = Open();
    // A check button runs its command on the press itself and flips IIBUTPRESSED. The first press
    // sets it to 1, the second sets it back to 0, and releases change neither.
    Press(dlg, skin::kToggle, true);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"check"}));
    EXPECT_EQ(Pressed(dlg, m_page.toggle), 1);
    Press(dlg, skin::kToggle, false);
    EXPECT_EQ(s_commands.size(), 1u) << "the release does nothing";
    EXPECT_EQ(Pressed(dlg, m_page.toggle), 1);
    // The checked look is still drawn after the release. The pixel read is 10 in from the toggle's
    // corner, inside the button.
    EXPECT_EQ(plat_WindowPixel(dlg->m_hwnd, skin::kToggle.left + 10, skin::kToggle.top + 10), RGB(40, 200, 40));
    Press(dlg, skin::kToggle, true);
    Press(dlg, skin::kToggle, false);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"check", "check"}));
    EXPECT_EQ(Pressed(dlg, m_page.toggle), 0);
}

TEST_F(DialogTest, PressOutsideInteractiveItemsDragsTheDialog)
{
    cWndDlg* dlg = Open();
    MouseMove(dlg, skin::kEmpty.x, skin::kEmpty.y);
    MouseButton(dlg, skin::kEmpty.x, skin::kEmpty.y, true);
    // A press where no interactive item is under the pointer starts a drag rather than a click.
    EXPECT_EQ(dlg->m_capture, DLG_CAPTURE_DRAG);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_GRAB);
    // The pointer moves by (+30, -20) in one motion, and the window follows by the same amount:
    // (100, 80) becomes (130, 60).
    plat_InjectMouseMove(100 + skin::kEmpty.x + 30, 80 + skin::kEmpty.y - 20);
    Pump();
    EXPECT_EQ(dlg->GetX(), 130);
    EXPECT_EQ(dlg->GetY(), 60);
    plat_InjectMouseButton(100 + skin::kEmpty.x + 30, 80 + skin::kEmpty.y - 20, false);
    Pump();
    EXPECT_EQ(dlg->m_capture, DLG_CAPTURE_NONE);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_ARROW);
    // Dragging moves the window and keeps its size.
    EXPECT_EQ(dlg->GetW(), skin::kWidth);
    EXPECT_TRUE(s_commands.empty());
}

TEST_F(DialogTest, DeactivationCancelsAPressWithoutCommand)
{
    cWndDlg* dlg = Open();
    Press(dlg, skin::kPlay, true);
    ASSERT_EQ(Pressed(dlg, m_page.play), 1);
    // Losing activation cancels the press, releases the capture and redraws the button unpressed,
    // all without running the command.
    plat_InjectAppActivation(false);
    Pump();
    EXPECT_EQ(Pressed(dlg, m_page.play), 0);
    EXPECT_EQ(dlg->m_capture, DLG_CAPTURE_NONE);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_ARROW);
    EXPECT_EQ(plat_WindowPixel(dlg->m_hwnd, skin::kPlay.left, skin::kPlay.top), RGB(200, 200, 230))
        << "drawn unpressed again";
    // Activation comes back before the release, so the release reaches a dialog that no longer has
    // a press to finish and runs nothing.
    plat_InjectAppActivation(true);
    Press(dlg, skin::kPlay, false);
    EXPECT_TRUE(s_commands.empty());
}

// Inside the buttons of the skinned page.
constexpr POINT kPlayAt{120, 137}, kOptionsAt{120, 187}, kToggleAt{80, 230};

// The pointer leaves one place for another in a single motion, then presses
// and releases there without moving.
struct JumpCase {
    // This is the case's printed name and the suffix of its test name.
    const char* name;
    // Both points are client points; the test adds the dialog's origin itself when it injects
    // events.
    POINT from, to;
    int skin::Page::*button; // the button that holds the capture after the motion; null: none
    const char* cmd;         // the command the click there runs; null: the press drags
};

// gtest finds PrintTo by argument-dependent lookup, so failure messages show the case name instead
// of the struct's raw bytes.
void PrintTo(const JumpCase& c, std::ostream* os)
{
    *os << c.name;
}

class JumpTest : public DialogTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, MotionOntoAnotherPlaceHandsTheCaptureOverAtOnce)
{
    const JumpCase& c = GetParam();
    cWndDlg* dlg = Open();
    // MouseMove gives the starting place the hover first. The single jump then has to hand the
    // capture from one place to the other.
    MouseMove(dlg, c.from.x, c.from.y);
    Jump(c.to);
    // c.button is a pointer to an int member of skin::Page. Dereferencing it on m_page gives the
    // item index expected to hold the capture. For example, &skin::Page::options gives
    // m_page.options.
    EXPECT_EQ(dlg->m_capture, c.button ? m_page.*c.button : DLG_CAPTURE_NONE);
    EXPECT_EQ(CursorIndex(), c.button ? WUI_CURSOR_HAND : WUI_CURSOR_ARROW);
    plat_InjectMouseButton(100 + c.to.x, 80 + c.to.y, true);
    Pump();
    // With no command the target is the background, and the press there must enter the drag
    // capture.
    if (!c.cmd) {
        EXPECT_EQ(dlg->m_capture, DLG_CAPTURE_DRAG) << "a press on the background drags";
    }
    plat_InjectMouseButton(100 + c.to.x, 80 + c.to.y, false);
    Pump();
    EXPECT_EQ(s_commands, c.cmd ? std::vector<std::string>{c.cmd} : std::vector<std::string>{});
    // A press and release with no motion between them leaves the window at x 100, in the drag case
    // as well.
    EXPECT_EQ(dlg->GetX(), 100) << "the dialog stays where it is";
}

// The lambda turns each case into its test name, so gtest can show it as Places/JumpTest.….
INSTANTIATE_TEST_SUITE_P(
    Places, JumpTest,
    ::testing::Values(JumpCase{"PlayToOptions", kPlayAt, kOptionsAt, &skin::Page::options, "options"},
                      JumpCase{"ToggleToPlay", kToggleAt, kPlayAt, &skin::Page::play, "play"},
                      JumpCase{"BackgroundToPlay", skin::kEmpty, kPlayAt, &skin::Page::play, "play"},
                      JumpCase{"PlayToBackground", kPlayAt, skin::kEmpty, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

// A press with no motion before it since the pointer left a button, as a
// touchscreen gives when the first motion of a tap is lost.
TEST_F(DialogTest, PressActsOnTheButtonUnderItWithoutAnyMotion)
{
    cWndDlg* dlg = Open();
    // The hover is left on play, and the press lands on options with no motion first. The options
    // command must run, which shows the press uses the item under it rather than the last hovered
    // one.
    MouseMove(dlg, kPlayAt.x, kPlayAt.y);
    PressAndRelease(kOptionsAt);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"options"}));
    PressAndRelease(kPlayAt);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"options", "play"}));
    EXPECT_EQ(dlg->GetX(), 100);
}

// The page a click builds takes the item under the pointer at once; a tap on
// another button of it, the pointer coming in one motion, clicks that button.
TEST_F(DialogTest, TapOnTheNextPageClicksTheButtonTapped)
{
    // The play button's command is Act(), and the s_action lambda is what runs for it here. It
    // clears the page and puts two new buttons where play and options were.
    cWndDlg* dlg = Open("Act();");
    s_action = [&] {
        dlg->PageClear();
        for (const char* name : {"first", "second"}) {
            // "first" takes the play rectangle and "second" the options rectangle, so the first
            // new button lies under the pointer that clicked play.
            cWUIItem* b = AddItem(dlg, IITYPE_BUTTON, name[0] == 'f' ? skin::kPlay : skin::kOptions);
            b->SetInt(IIINTERACTIVE, 1);
            b->SetText(IIBUTCMDTEXT, (std::string("Record(\"") + name + "\");").c_str());
        }
    };
    // Click runs the old play command, which is Act(). The new buttons record nothing during it,
    // which is why "first" never appears in s_commands.
    Click(dlg, kPlayAt.x, kPlayAt.y);
    // s_action is cleared so that no later command rebuilds the page again.
    s_action = nullptr;
    // Index 0 is "first", the new item under the pointer, which took the capture without any
    // motion.
    ASSERT_EQ(dlg->m_capture, 0) << "the new page's button under the pointer";
    Jump(kOptionsAt);
    PressAndRelease(kOptionsAt);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"second"}));
}

// A pressed push button holds the capture when the pointer jumps onto
// another; the release there cancels the click, and the other button takes
// the capture afterwards.
TEST_F(DialogTest, PressedPushButtonKeepsTheCaptureWhenThePointerJumpsAway)
{
    cWndDlg* dlg = Open();
    Press(dlg, skin::kPlay, true);
    Jump(kOptionsAt);
    // The pressed push button keeps the capture even though the pointer now rests on options. The
    // cursor shows the arrow because play is no longer under it.
    EXPECT_EQ(dlg->m_capture, m_page.play);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_ARROW);
    plat_InjectMouseButton(100 + kOptionsAt.x, 80 + kOptionsAt.y, false);
    Pump();
    EXPECT_TRUE(s_commands.empty());
    EXPECT_EQ(Pressed(dlg, m_page.play), 0);
    // Once the cancelled click ends, options is under the pointer and takes the capture at once.
    EXPECT_EQ(dlg->m_capture, m_page.options);
}

// A hand on a mouse: one-pixel motions down the dialog's middle hover each
// button while the pointer is on it and nothing between them.
TEST_F(DialogTest, SmallMotionsHoverEachButtonInTurn)
{
    cWndDlg* dlg = Open();
    const int x = 120;
    // The walk goes down x = 120 one pixel at a time from y 100 to 259. Each step is pumped on its
    // own, as a hand moving a mouse gives it.
    for (int y = 100; y < 260; y++) {
        SCOPED_TRACE("y " + std::to_string(y));
        plat_InjectMouseMove(100 + x, 80 + y);
        Pump();
        int expected = DLG_CAPTURE_NONE;
        // The rectangles are half-open: a button covers top <= y < bottom, and anything between
        // the buttons expects no capture.
        if (skin::kPlay.top <= y && y < skin::kPlay.bottom) expected = m_page.play;
        if (skin::kOptions.top <= y && y < skin::kOptions.bottom) expected = m_page.options;
        // ASSERT stops the test at the first wrong row, and SCOPED_TRACE puts that y in the
        // failure message.
        ASSERT_EQ(dlg->m_capture, expected);
        if (expected != DLG_CAPTURE_NONE) {
            ASSERT_EQ(CursorIndex(), WUI_CURSOR_HAND);
        }
    }
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_ARROW);
    // The walk comes back up to y 187, kOptionsAt.y, so options holds the hover again before the
    // press and release there.
    for (int y = 259; y >= kOptionsAt.y; y--) {
        plat_InjectMouseMove(100 + x, 80 + y);
        Pump();
    }
    PressAndRelease({x, kOptionsAt.y});
    EXPECT_EQ(s_commands, (std::vector<std::string>{"options"}));
}

TEST_F(DialogTest, FirstCreatedOfOverlappingItemsWinsTheHitTest)
{
    cWndDlg* dlg = OpenDialog(0, 0, 100, 100);
    cWUIItem* first = AddItem(dlg, IITYPE_BUTTON, {10, 10, 60, 60});
    // (40, 40) lies in both buttons and (70, 70) only in the second. The first click therefore
    // shows that creation order, not drawing order, decides the hit test.
    cWUIItem* second = AddItem(dlg, IITYPE_BUTTON, {30, 30, 90, 90}); // drawn on top
    first->SetInt(IIINTERACTIVE, 1);
    second->SetInt(IIINTERACTIVE, 1);
    first->SetText(IIBUTCMDTEXT, "Record(\"first\");");
    second->SetText(IIBUTCMDTEXT, "Record(\"second\");");
    Click(dlg, 40, 40);
    Click(dlg, 70, 70);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"first", "second"}));
}

// The dialog knows no script machine: a command is text it hands to the host
// it was given, and the host hears of the dialog's deletion.
TEST_F(DialogTest, CommandsGoToTheHostTheDialogIsHanded)
{
    // The host callbacks are lambdas without captures, so what they record goes into
    // function-static vectors. These are cleared first because statics outlive a single run of the
    // test.
    static std::vector<std::string> ran;
    static std::vector<const void*> forgotten;
    ran.clear();
    forgotten.clear();
    const cDlgHost host{[](const char* text) { ran.push_back(text); }, [](cWndDlg* dlg) { forgotten.push_back(dlg); }};
    // SetHost is static: the host it sets is the one every cWndDlg uses, including the dialog
    // opened after it.
    cWndDlg::SetHost(host);
    cWndDlg* dlg = OpenDialog(0, 0, 100, 100);
    cWUIItem* button = AddItem(dlg, IITYPE_BUTTON, {10, 10, 60, 60});
    button->SetInt(IIINTERACTIVE, 1);
    // The text is not a script the test's Record understands. The host must receive it unchanged,
    // and s_commands stays empty.
    button->SetText(IIBUTCMDTEXT, "not a script");
    Click(dlg, 20, 20);
    EXPECT_EQ(ran, (std::vector<std::string>{"not a script"}));
    EXPECT_TRUE(s_commands.empty());

    // An empty host drops the command. The dialog must still finish the click: no pending command,
    // and the button not left pressed.
    cWndDlg::SetHost({});
    Click(dlg, 20, 20);
    EXPECT_EQ(ran.size(), 1u) << "without a host the command is dropped";
    EXPECT_EQ(dlg->m_cmd, nullptr);
    EXPECT_EQ(dlg->m_item[0]->GetInt(IIBUTPRESSED), 0);

    // The host is set again before the window is destroyed, so the deletion is reported to it.
    cWndDlg::SetHost(host);
    DestroyWindow(dlg->m_hwnd);
    // Only the pointer value is compared; the deleted dialog is not touched.
    EXPECT_EQ(forgotten, (std::vector<const void*>{dlg}));
}

TEST_F(DialogTest, InteractiveNonButtonTakesTheHoverButNeitherRunsNorDrags)
{
    cWndDlg* dlg = OpenDialog(0, 0, 100, 100);
    cWUIItem* image = AddItem(dlg, IITYPE_COLOR, {10, 10, 60, 60});
    image->SetInt(IIINTERACTIVE, 1);
    MouseMove(dlg, 20, 20);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_HAND);
    MouseButton(dlg, 20, 20, true);
    // An interactive colour item keeps the capture (its index 0) on a press and does not enter
    // DLG_CAPTURE_DRAG, so the window stays at x 0 after the release.
    EXPECT_EQ(dlg->m_capture, 0) << "no drag";
    MouseButton(dlg, 20, 20, false);
    EXPECT_EQ(dlg->GetX(), 0);
}

TEST_F(DialogTest, OutlineFromAnIdThatNamesNoBitmapLeavesTheOutline)
{
    cWndDlg* dlg = Open();
    // The empty region only receives copies from GetWindowRgn, and it is deleted at the end.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // An id that names no bitmap returns 0 and leaves the earlier shape in place.
    EXPECT_EQ(dlg->DlgSetRgn(m_page.font + 100, skin::kKey), 0);
    EXPECT_EQ(GetWindowRgn(dlg->m_hwnd, rgn), COMPLEXREGION) << "still shaped";
    // The id -1 removes the shape: the call returns nonzero and the window has no region, so
    // GetWindowRgn reports ERROR.
    EXPECT_NE(dlg->DlgSetRgn(-1, skin::kKey), 0);
    EXPECT_EQ(GetWindowRgn(dlg->m_hwnd, rgn), ERROR) << "rectangular again";
    DeleteObject(rgn);
}

TEST_F(DialogTest, BackgroundBufferFollowsTheWindowSize)
{
    cWndDlg* dlg = Open();
    // The Move changes the window size, and the bitmap selected into the background DC must be
    // rebuilt at 300 x 200.
    dlg->Move(dlg->GetX(), dlg->GetY(), 300, 200, TRUE);
    BITMAP bm{};
    ASSERT_NE(dlg->m_bkdc, nullptr);
    // GetCurrentObject returns the bitmap selected in m_bkdc, and GetObjectA fills in its size.
    ASSERT_GT(GetObjectA(GetCurrentObject(dlg->m_bkdc, OBJ_BITMAP), sizeof(bm), &bm), 0);
    EXPECT_EQ(bm.bmWidth, 300);
    EXPECT_EQ(bm.bmHeight, 200);
}

TEST_F(DialogTest, EditControlsGetTheWhiteBrush)
{
    cWndDlg* dlg = OpenDialog(0, 0, 50, 50);
    HDC dc = CreateCompatibleDC(nullptr);
    // The two lParam values stand for two different controls. Both get the white stock brush, but
    // only the first also has its background and text colours set in the DC.
    EXPECT_EQ((HGDIOBJ)SendMessageA(dlg->m_hwnd, WM_CTLCOLOREDIT, (WPARAM)dc, MAKELPARAM(0, 1)),
              GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetBkColor(dc), 0x808080u);
    EXPECT_EQ(GetTextColor(dc), 0xFFFFFFu);
    // The background colour is reset to 0 first, so any change made by the second message would
    // show.
    SetBkColor(dc, 0);
    EXPECT_EQ((HGDIOBJ)SendMessageA(dlg->m_hwnd, WM_CTLCOLOREDIT, (WPARAM)dc, MAKELPARAM(0, 2)),
              GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetBkColor(dc), 0u) << "other controls keep their colours";
    DeleteDC(dc);
}

TEST_F(DialogTest, The129thItemIsRefused)
{
    cWndDlg* dlg = OpenDialog(0, 0, 100, 100);
    // The loop fills the item table to DLG_MAXITEMS.
    for (int i = 0; i < DLG_MAXITEMS; i++) AddItem(dlg, IITYPE_COLOR, {0, 0, 1, 1});
    cWUIItem extra;
    // One more item is refused with -1. The count stays at the limit, and the stack object extra
    // is not attached to the dialog, as its null m_dlg shows.
    EXPECT_EQ(dlg->ItemAdd(&extra), -1);
    EXPECT_EQ(dlg->m_itemcount, DLG_MAXITEMS);
    EXPECT_EQ(extra.m_dlg, nullptr);
}

// Commands that change the dialog while its mouse handler runs them.
TEST_F(DialogTest, CommandThatRebuildsThePageGivesTheNewItemTheHoverAtOnce)
{
    cWndDlg* dlg = Open("Act();");
    s_action = [&] {
        // The command clears the page and adds one button at play's place while the mouse handler
        // is still running it.
        dlg->PageClear();
        cWUIItem* next = AddItem(dlg, IITYPE_BUTTON, skin::kPlay);
        next->SetInt(IIINTERACTIVE, 1);
        next->SetText(IIBUTCMDTEXT, "Record(\"next page\");");
        dlg->Invalidate(nullptr, FALSE);
    };
    Press(dlg, skin::kPlay, true);
    Press(dlg, skin::kPlay, false);
    // The new page has one item, and it took the hover (index 0, hand cursor) at once without any
    // motion.
    EXPECT_EQ(dlg->m_itemcount, 1);
    EXPECT_EQ(dlg->m_capture, 0);
    EXPECT_EQ(CursorIndex(), WUI_CURSOR_HAND);
    s_action = nullptr;
    // With s_action cleared, a click at the same place runs the new button's own command.
    Press(dlg, skin::kPlay, true);
    Press(dlg, skin::kPlay, false);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"next page"}));
}

TEST_F(DialogTest, CheckButtonCommandThatClearsThePage)
{
    // Only the toggle gets a command. It clears the page, which deletes the item that held the
    // command, and then records "after clear".
    cWndDlg* dlg = Open(nullptr, nullptr, "Act(); Record(\"after clear\");");
    s_action = [&] { dlg->PageClear(); };
    Press(dlg, skin::kToggle, true);
    EXPECT_EQ(dlg->m_itemcount, 0);
    // With no items left, nothing holds the capture.
    EXPECT_EQ(dlg->m_capture, DLG_CAPTURE_NONE);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"after clear"})) << "the command's own copy runs on";
    // The release arrives with no item under it and no press left to finish.
    MouseButton(dlg, Centre(skin::kToggle).x, Centre(skin::kToggle).y, false);
}

// The input messages, and one posted by the program, that reach a dialog
// whose procedure is WatchInput.
std::vector<UINT> g_seen;
// Records the four message kinds and passes every message on to cWnd::GlobalWndProc, so the dialog
// behaves as before apart from the recording.
LRESULT CALLBACK WatchInput(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN || message == WM_CHAR || message == WM_USER)
        g_seen.push_back(message);
    return cWnd::GlobalWndProc(hwnd, message, wparam, lparam);
}

// A click and a key given while a command runs (a message shown for a
// while) are dropped when it ends, not replayed on the page it leaves; what
// the program posted meanwhile stays.
TEST_F(DialogTest, InputGivenWhileACommandRunsIsDropped)
{
    cWndDlg* dlg = Open("Act(); Record(\"play\");");
    // While the command runs, a motion, a click on options and a key are injected, and the program
    // posts WM_USER to the dialog.
    s_action = [&] {
        plat_InjectMouseMove(100 + kOptionsAt.x, 80 + kOptionsAt.y);
        plat_InjectMouseButton(100 + kOptionsAt.x, 80 + kOptionsAt.y, true);
        plat_InjectMouseButton(100 + kOptionsAt.x, 80 + kOptionsAt.y, false);
        plat_InjectKey('A', 'a');
        dlg->Post(WM_USER, 0, 0);
    };
    // The press happens before the window procedure is swapped, so g_seen records only what
    // reaches the window from the release onwards.
    Press(dlg, skin::kPlay, true);
    SetWindowLongPtrA(dlg->m_hwnd, GWLP_WNDPROC, (LONG_PTR)WatchInput);
    g_seen.clear();
    Press(dlg, skin::kPlay, false);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"play"}));
    // Only the posted WM_USER reaches the window. The injected click and key were dropped, so the
    // options command never ran.
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_USER}));
    s_action = nullptr;
    Click(dlg, kOptionsAt.x, kOptionsAt.y);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"play", "options"})) << "input after the command acts";
}

// The destroy happens inside the handler: afterwards the handler must not
// touch the deleted dialog (AddressSanitizer watches).
struct DestroyCase {
    const char* name;
    // Selects the toggle, whose command runs on the press, rather than play, whose command runs on
    // the release.
    bool check;
};

class DestroyInHandlerTest : public DialogTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInHandlerTest, DialogDestroyedByItsOwnCommand)
{
    const char* cmd = "Act(); Record(\"after destroy\");";
    cWndDlg* dlg = GetParam().check ? Open(nullptr, nullptr, cmd) : Open(cmd);
    // The handle is kept because dlg is deleted inside the handler, and afterwards only the handle
    // may be used.
    HWND hwnd = dlg->m_hwnd;
    s_action = [&] { DestroyWindow(hwnd); };
    const RECT& r = GetParam().check ? skin::kToggle : skin::kPlay;
    // For the check case, the command and the destroy already happen during this press.
    Press(dlg, r, true);
    POINT p = Centre(r);
    // The release goes through the platform queue, not through dlg, because by now the dialog may
    // already be deleted.
    plat_InjectMouseButton(100 + p.x, 80 + p.y, false);
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    // DlgFind no longer maps the handle to a dialog.
    EXPECT_EQ(cWndDlg::DlgFind(hwnd), nullptr);
    // The rest of the command still runs after the destroy.
    EXPECT_EQ(s_commands, (std::vector<std::string>{"after destroy"}));
    EXPECT_EQ(s_quits, 1) << "the top-level dialog ended the loop";
}

INSTANTIATE_TEST_SUITE_P(Buttons, DestroyInHandlerTest,
                         ::testing::Values(DestroyCase{"PushButtonRelease", false},
                                           DestroyCase{"CheckButtonPress", true}),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) {
                             // gtest test names allow only letters, digits and underscores, and
                             // the case names keep to these.
                             return std::string(info.param.name);
                         });

TEST_F(DialogTest, CommandThatPostsCloseEndsTheDialogAfterTheHandler)
{
    cWndDlg* dlg = Open("Act();");
    HWND hwnd = dlg->m_hwnd;
    // The close is posted, not sent, so it arrives only after the mouse handler has returned, and
    // the Pump that follows delivers it.
    s_action = [&] { dlg->Post(WM_CLOSE, 0, 0); };
    Press(dlg, skin::kPlay, true);
    POINT p = Centre(skin::kPlay);
    plat_InjectMouseButton(100 + p.x, 80 + p.y, false);
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(DialogTest, CommandThatOpensAnotherDialog)
{
    cWndDlg* dlg = Open("Act();");
    cWndDlg* second = nullptr;
    s_action = [&] {
        // The second dialog opens at (400, 100) with one button covering all 120 x 80 of it.
        second = OpenDialog(400, 100, 120, 80);
        cWUIItem* b = AddItem(second, IITYPE_BUTTON, {0, 0, 120, 80});
        b->SetInt(IIINTERACTIVE, 1);
        b->SetText(IIBUTCMDTEXT, "Record(\"second\");");
    };
    Press(dlg, skin::kPlay, true);
    Press(dlg, skin::kPlay, false);
    ASSERT_NE(second, nullptr);
    // Opening another dialog from the command still leaves the first dialog's button unpressed.
    EXPECT_EQ(Pressed(dlg, m_page.play), 0);
    EXPECT_EQ(GetActiveWindow(), second->m_hwnd);
    s_action = nullptr;
    // (60, 40) is the centre of the second dialog's only button.
    Click(second, 60, 40);
    EXPECT_EQ(s_commands, (std::vector<std::string>{"second"}));
    // Both dialogs are still open.
    EXPECT_EQ(cWnd::GetHWNDCount(), 2);
}

} // namespace
