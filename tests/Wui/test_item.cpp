// Items: their 64 variables, their notifications and their tooltips.
#include "tests/support/WuiTest.h"

namespace {

// Items here are made directly in C++, without the script.
class ItemTest : public WuiTest {};

TEST_F(ItemTest, NewItemIsAnEmptyColourItem)
{
    // A default-constructed item belongs to no dialog, which shows as index -1 and a null m_dlg.
    cWUIItem item;
    EXPECT_EQ(item.GetInt(IITYPE), IITYPE_COLOR);
    // -1 in both resource variables means no text or image resource is set.
    EXPECT_EQ(item.GetInt(IITXTRES), -1);
    EXPECT_EQ(item.GetInt(IIIMGRES), -1);
    EXPECT_EQ(item.GetInt(IITXTSINGLELINE), 1);
    RECT r = item.GetRect(IIRECT);
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
    EXPECT_EQ(item.m_index, -1);
    EXPECT_EQ(item.m_dlg, nullptr);
    // Sample indices across the 64 variables, up to the last one, 63, all start at zero.
    for (int i : {1, 2, 17, 35, 63}) EXPECT_EQ(item.GetInt(i), 0) << i;
}

TEST_F(ItemTest, PointsAndRectanglesSpanConsecutiveVariables)
{
    cWUIItem item;
    // The rectangle fills four consecutive variables from IIRECT on: IIY reads its top, IIX2 its
    // right edge and IIPOS2 its last pair as a point.
    item.SetRect(IIRECT, 10, 20, 110, 40);
    EXPECT_EQ(item.GetInt(IIX2), 110);
    EXPECT_EQ(item.GetInt(IIY), 20);
    POINT p = item.GetPoint(IIPOS2);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 40);
    // A point at IIPOS overwrites only the rectangle's first two variables, so the right edge
    // stays 110.
    item.SetPoint(IIPOS, 1, 2);
    RECT r = item.GetRect(IIRECT);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 110);
}

TEST_F(ItemTest, SlotHoldsAnIntegerOrATextNeverBoth)
{
    cWUIItem item;
    item.SetText(IITEXT, "hello");
    EXPECT_STREQ(item.GetText(IITEXT), "hello");
    // A slot that holds text reads as the integer 0.
    EXPECT_EQ(item.GetInt(IITEXT), 0);
    // Writing an integer frees the text held in the same slot.
    item.SetInt(IITEXT, 5);
    EXPECT_EQ(item.GetText(IITEXT), nullptr) << "the text was freed";
    EXPECT_EQ(item.GetInt(IITEXT), 5);
    // Any slot takes text, even a colour, and its integer then reads 0.
    item.SetText(IICOLOR, "not a colour");
    EXPECT_EQ(item.GetInt(IICOLOR), 0);
    // Null text is accepted and leaves the slot empty.
    item.SetText(IIBUTCMDTEXT, nullptr);
    EXPECT_EQ(item.GetText(IIBUTCMDTEXT), nullptr);
    // The fixture's leak check shows the texts are freed with the item.
}

TEST_F(ItemTest, OutOfRangeVariableFailsItsAssertionAndIsIgnored)
{
    // Each assertion box is answered No, meaning ignore, and Count tells how many boxes appeared.
    MessageBoxAnswer box(IDNO); // ignore
    cWUIItem item;
    // IIMAX is one past the last valid index, so the write is refused and the read gives 0.
    item.SetInt(IIMAX, 7);
    EXPECT_EQ(item.GetInt(IIMAX), 0);
    // A rectangle takes four slots, so it must start below IIMAX-3. Three boxes follow:
    // SetInt(IIMAX), GetInt(IIMAX) and this SetRect, while GetInt(IIMAX-3) is in range.
    item.SetRect(IIMAX - 3, 1, 2, 3, 4);
    EXPECT_EQ(item.GetInt(IIMAX - 3), 0);
    EXPECT_EQ(MessageBoxAnswer::Count(), 3);
    EXPECT_NE(m_log.Text().find("0<=idx && idx<IIMAX-3"), std::string::npos);
}

// Notify of a push or check button: the pressed state and the pending
// command after a message at a point inside or outside the button.
struct NotifyCase {
    const char* name;
    // 0 makes a push button and 1 a check button.
    int check;
    int pressedBefore;
    bool captured; // the dialog's capture is the button
    int message;
    bool inside;
    int pressedAfter;
    const char* command; // null: none pending
};

// Each NotifyCase runs as its own test, named after its name field.
class NotifyTest : public WuiTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(NotifyTest, PressedStateAndCommand)
{
    const NotifyCase& c = GetParam();
    cWndDlg* dlg = OpenDialog(0, 0, 100, 100);
    cWUIItem* button = AddItem(dlg, IITYPE_BUTTON, {10, 10, 50, 30});
    button->SetInt(IIINTERACTIVE, 1);
    button->SetInt(IIBUTCHECK, c.check);
    button->SetInt(IIBUTPRESSED, c.pressedBefore);
    button->SetText(IIBUTCMDTEXT, "Record(\"x\");");
    // Capture holds the button's index, or DLG_CAPTURE_NONE for no capture.
    dlg->m_capture = c.captured ? button->m_index : DLG_CAPTURE_NONE;
    // In every case this stale command ends up either replaced by the button's command or null.
    dlg->SetCmd("stale");
    // The inside point (20, 20) lies within the button's (10, 10)-(50, 30); the outside point (60,
    // 5) lies right of it and above it.
    int x = c.inside ? 20 : 60, y = c.inside ? 20 : 5;
    // Cancel is sent at the origin, outside the button.
    if (c.message == IINOTIFY_CANCEL) x = y = 0;
    button->Notify(c.message, x, y);
    EXPECT_EQ(button->GetInt(IIBUTPRESSED), c.pressedAfter);
    if (c.command)
        EXPECT_STREQ(dlg->m_cmd, c.command);
    else
        EXPECT_EQ(dlg->m_cmd, nullptr);
    // Capture is dropped before the dialog is torn down.
    dlg->m_capture = DLG_CAPTURE_NONE;
}

// The same text the cases set as IIBUTCMDTEXT, so a pending command equals it.
const char* kCmd = "Record(\"x\");";

// A push button presses only on a press inside; while captured, a release or cancel unpresses it
// and fires only on a release inside, and without capture a release changes nothing. A check
// button toggles and fires on a press, and a release or cancel leaves it unchanged.
INSTANTIATE_TEST_SUITE_P(
    Buttons, NotifyTest,
    ::testing::Values(NotifyCase{"PushPressInside", 0, 0, true, IINOTIFY_PRESS, true, 1, nullptr},
                      NotifyCase{"PushPressOutside", 0, 0, true, IINOTIFY_PRESS, false, 0, nullptr},
                      NotifyCase{"PushReleaseInside", 0, 1, true, IINOTIFY_RELEASE, true, 0, kCmd},
                      NotifyCase{"PushReleaseOutside", 0, 1, true, IINOTIFY_RELEASE, false, 0, nullptr},
                      NotifyCase{"PushReleaseNotCaptured", 0, 1, false, IINOTIFY_RELEASE, true, 1, nullptr},
                      NotifyCase{"PushCancel", 0, 1, true, IINOTIFY_CANCEL, false, 0, nullptr},
                      NotifyCase{"CheckPressOn", 1, 0, true, IINOTIFY_PRESS, true, 1, kCmd},
                      NotifyCase{"CheckPressOff", 1, 1, true, IINOTIFY_PRESS, true, 0, kCmd},
                      NotifyCase{"CheckRelease", 1, 1, true, IINOTIFY_RELEASE, true, 1, nullptr},
                      NotifyCase{"CheckCancel", 1, 1, true, IINOTIFY_CANCEL, false, 1, nullptr}),
    [](const ::testing::TestParamInfo<NotifyCase>& info) { return std::string(info.param.name); });

// The pointer hits a rectangle from its left and top edges up to, but not
// including, its right and bottom ones; an empty or inverted one never.
TEST_F(ItemTest, HitTakesTheLeftAndTopEdgesButNotTheRightAndBottom)
{
    struct Case {
        RECT rect;
        int x, y;
        bool hit;
    };
    // For example, (29, 39) hits (10, 20)-(30, 40) but (30, 20) on its right edge misses, and the
    // inverted (30, 40, 10, 20) misses even at (20, 30), between its edges.
    const Case cases[] = {
        {{10, 20, 30, 40}, 10, 20, true},  {{10, 20, 30, 40}, 29, 39, true}, {{10, 20, 30, 40}, 30, 20, false},
        {{10, 20, 30, 40}, 10, 40, false}, {{10, 20, 30, 40}, 9, 20, false}, {{10, 20, 30, 40}, 10, 19, false},
        {{-5, -5, 0, 0}, -5, -1, true},    {{-5, -5, 0, 0}, 0, -1, false},   {{5, 5, 5, 5}, 5, 5, false},
        {{30, 40, 10, 20}, 20, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.left) + " " + std::to_string(c.rect.top) + " " +
                     std::to_string(c.rect.right) + " " + std::to_string(c.rect.bottom) + " at " + std::to_string(c.x) +
                     " " + std::to_string(c.y));
        cWUIItem item;
        item.SetRect(IIRECT, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        EXPECT_EQ(item.Hit(c.x, c.y), c.hit);
    }
}

TEST_F(ItemTest, OnlyInteractiveButtonsReactToNotifications)
{
    cWndDlg* dlg = OpenDialog(0, 0, 100, 100);
    // An interactive image never presses, and a button without IIINTERACTIVE stays unpressed too,
    // so "kept" remains pending.
    cWUIItem* image = AddItem(dlg, IITYPE_IMG, {0, 0, 50, 50});
    image->SetInt(IIINTERACTIVE, 1);
    cWUIItem* button = AddItem(dlg, IITYPE_BUTTON, {0, 0, 50, 50});
    dlg->SetCmd("kept");
    image->Notify(IINOTIFY_PRESS, 10, 10);
    button->Notify(IINOTIFY_PRESS, 10, 10);
    EXPECT_EQ(image->GetInt(IIBUTPRESSED), 0);
    EXPECT_EQ(button->GetInt(IIBUTPRESSED), 0) << "not interactive";
    EXPECT_STREQ(dlg->m_cmd, "kept");
}

TEST_F(ItemTest, TooltipKeepsTheRectangleTheItemHadWhenItWasSet)
{
    cWndDlg* dlg = OpenDialog(0, 0, 100, 100);
    cWUIItem* early = AddItem(dlg, IITYPE_BUTTON, {0, 0, 0, 0});
    // The rectangle is still all zero when the tooltip is set, so the tooltip keeps 0 0 0 0 after
    // SetRect moves the item.
    early->SetText(IITOOLTIP, "too early");
    early->SetRect(IIRECT, 1, 2, 3, 4);
    cWUIItem* item = AddItem(dlg, IITYPE_BUTTON, {10, 20, 60, 40});
    item->SetText(IITOOLTIP, "Play\nthe game");
    // An empty text adds no second tooltip and leaves the earlier one in place.
    item->SetText(IITOOLTIP, "");
    EXPECT_EQ(Tools(dlg), (std::vector<std::string>{"0 0 0 0 too early", "10 20 60 40 Play\nthe game"}));
    // PageClear removes the tooltips together with the items.
    dlg->PageClear();
    EXPECT_TRUE(Tools(dlg).empty());
    EXPECT_EQ(dlg->m_itemcount, 0);
}

} // namespace
