// The UI's script functions and constants: their argument rules, error texts
// and failure results, the selection of dialogs and items, and what each
// does to dialogs, items and resources.
#include "Setup/Wui/WUIApp.h"
#include "Setup/Wui/WUIItemEdit.h"
#include "tests/support/ScriptTest.h"
#include "tests/support/SkinnedDialog.h"

namespace {

using Texts = std::vector<std::string>;

// Drives the UI's script bindings through the ScriptTest harness, where Do runs script text, Call
// runs one function with built arguments and renders its result as a type and value such as "int
// 0", "str " or "none", and Errors lists each raised error as its kind, two numbers and its text.
// One test walks a table of calls made with no dialog, with an empty selected dialog or with three
// items, comparing errors and results case by case. The rest check registration order, dialog
// placement, the selection as dialogs and items come and go, ItemSet's consecutive writes, item
// and resource limits, painting and outlines, mouse coordinates and the folder picker.
class BindingsTest : public ScriptTest {
protected:
    // A dialog of 100x100 at (10, 20), selected, with n items.
    void OpenWithItems(int n)
    {
        // DlgOpen selects the new dialog, so the items below go into it.
        Do("DlgOpen(\"d\", WS_POPUP, 10, 20, 100, 100);");
        // Each ItemNew selects the item it makes, so the last one ends selected.
        for (int i = 0; i < n; i++) Do("ItemNew();");
        // Messages from creation are handled before the error list is checked.
        Pump();
        // A fatal failure in this helper returns only from the helper, so the calling test goes
        // on.
        ASSERT_EQ(Errors(), Texts{});
    }
};

TEST_F(BindingsTest, ConstantsAndFunctionsInRegistrationOrder)
{
    // Listed in registration order; aliases such as IIPOS and IIX share a value but are separate
    // variables, each with its own later index.
    const std::pair<const char*, int> constants[] = {
        {"BOLD", 1},
        {"ITALIC", 2},
        {"UNDERLINE", 4},
        {"STRIKEOUT", 8},
        {"QUALITY", 16},
        {"IITYPE", 0},
        {"IIINVISIBLE", 1},
        {"IIINTERACTIVE", 2},
        {"IIRECT", 3},
        {"IIPOS", 3},
        {"IIX", 3},
        {"IIY", 4},
        {"IIPOS2", 5},
        {"IIX2", 5},
        {"IIY2", 6},
        {"IITEXT", 7},
        {"IICOLOR", 8},
        {"IITOOLTIP", 12},
        {"IITXTRES", 13},
        {"IITXTALIGN", 14},
        {"IITXTSINGLELINE", 15},
        {"IIIMGRES", 16},
        {"IIIMG9", 17},
        {"IIIMGALIGN", 18},
        {"IIIMGBLEND", 19},
        {"IIIMGMAP", 20},
        {"IIIMGWRAP", 24},
        {"IIIMGWRAPLEFT", 25},
        {"IIIMGWRAPTOP", 26},
        {"IIIMGWRAPRIGHT", 27},
        {"IIIMGWRAPBOTTOM", 28},
        {"IIIMGBORDER", 29},
        {"IIIMGBORDERLEFT", 29},
        {"IIIMGBORDERTOP", 30},
        {"IIIMGBORDERRIGHT", 31},
        {"IIIMGBORDERBOTTOM", 32},
        {"IIIMGSTRETCHMODE", 33},
        {"IIBUTCHECK", 34},
        {"IIBUTPRESSED", 35},
        {"IIBUTCMDTEXT", 36},
        {"IITYPE_RECT", 0},
        {"IITYPE_COLOR", 1},
        {"IITYPE_GRADIENT", 2},
        {"IITYPE_IMG", 3},
        {"IITYPE_TEXT", 4},
        {"IITYPE_BUTTON", 5},
        {"IIWRAP_NORMAL", 0},
        {"IIWRAP_STRETCH", 1},
        {"IIWRAP_REPEAT", 2},
        {"IIALIGN_NONE", 0},
        {"IIALIGN_LEFT", 1},
        {"IIALIGN_RIGHT", 2},
        {"IIALIGN_CENTERX", 3},
        {"IIALIGN_TOP", 4},
        {"IIALIGN_BOTTOM", 8},
        {"IIALIGN_CENTERY", 12},
        {"IIBLEND_NORMAL", 0},
        {"IIBLEND_COLORKEY", 1},
        {"IIBLEND_ALPHA", 2},
        {"WS_OVERLAPPEDWINDOW", 0xCF0000},
        {"WS_CLIPCHILDREN", 0x2000000},
        {"WS_CHILD", 0x40000000},
        {"WS_POPUP", (int)0x80000000u},
        {"IICOLORKEY", 11},
    };
    gsEnv* env = WUIScriptVM()->m_env;
    int previous = -1;
    for (const auto& [name, value] : constants) {
        int g = env->FindVar(name);
        // Indices must rise strictly, so a constant registered out of this order fails here and
        // stops the walk.
        ASSERT_GT(g, previous) << name;
        previous = g;
        // Every constant is a plain integer; WS_POPUP's high bit makes it negative as an int.
        EXPECT_EQ(env->GetVar(g)->m_value.type, GS_INT) << name;
        EXPECT_EQ(env->GetVar(g)->m_value.i, value) << name;
    }
    previous = -1;
    // Functions are checked for order only, the same way.
    for (const char* fn :
         {"ResBitmap",  "ResFont",     "ResDelete", "DlgOpen",  "DlgSelect",  "DlgClose",  "DlgClear",
          "DlgVisible", "DlgRepaint",  "DlgSetRgn", "ItemNew",  "ItemSelect", "ItemBuild", "ItemGet",
          "ItemSet",    "ItemGetText", "DesktopW",  "DesktopH", "MouseX",     "MouseY",    "OpenFolder"}) {
        int f = env->FindFn(fn);
        ASSERT_GT(f, previous) << fn;
        previous = f;
    }
}

// One call in one state of the selection: the errors it raises and the
// value it gives.
struct RuleCase {
    int items; // -1: no dialog; otherwise a selected dialog with that many items, the last selected
    const char* fn;
    // A builder rather than a vector, so each case gets fresh objects at the time it runs.
    std::vector<gsObj> (*args)();
    Texts errors;
    // The result as Call renders it; "none" where no value came back.
    const char* result;
};

std::vector<gsObj> None()
{
    return {};
}
template <int I>
std::vector<gsObj> IntArg()
{
    return {gso_int(I)};
}
std::vector<gsObj> TextArg()
{
    gsObj s;
    gso_strset(&s, "x");
    return {s};
}
std::vector<gsObj> FloatArg()
{
    return {gso_flt(1.5f)};
}
std::vector<gsObj> NullPtr()
{
    return {gso_ptr(nullptr)};
}
// A float where the text for IITEXT is due, between two ints.
std::vector<gsObj> TextAfterVariable()
{
    return {gso_int(IITEXT), gso_flt(1.5f), gso_int(5)};
}
// One argument short of DlgOpen's six.
std::vector<gsObj> FiveOpenArgs()
{
    std::vector<gsObj> a = TextArg();
    for (int i = 0; i < 4; i++) a.push_back(gso_int(0));
    return a;
}
// A text where DlgOpen's style is due.
std::vector<gsObj> OpenWithTextStyle()
{
    std::vector<gsObj> a = TextArg();
    a.push_back(TextArg()[0]);
    for (int i = 0; i < 4; i++) a.push_back(gso_int(0));
    return a;
}
// WS_CHILD with no parent argument, which window creation refuses.
std::vector<gsObj> ChildWithoutParent()
{
    std::vector<gsObj> a = TextArg();
    a.push_back(gso_int((int)WS_CHILD));
    for (int i = 0; i < 4; i++) a.push_back(gso_int(10));
    return a;
}
// A text in ResFont's third slot.
std::vector<gsObj> FontWithTextHeight()
{
    std::vector<gsObj> a = TextArg();
    a.push_back(gso_int(0));
    a.push_back(TextArg()[0]);
    a.push_back(gso_int(0));
    return a;
}
// A class name ItemNew does not know.
std::vector<gsObj> OtherClass()
{
    gsObj s;
    gso_strset(&s, "other");
    return {s};
}
// A file that is not in the test folder; loading fails without an error and gives -1.
std::vector<gsObj> MissingBitmap()
{
    gsObj s;
    gso_strset(&s, "missing.png");
    return {s};
}

// Shared texts for the two selection errors most cases raise.
const std::string kNoDialog = "USER 0 0 no selected dialog";
const std::string kNoItem = "USER 0 0 no selected item";

// Cases run in order on one script machine; each ends with its windows destroyed, so a case with
// -1 items starts with no dialog. Where a value is due, some failures still give one, such as
// ItemGet's "int 0" or ItemNew's and ResBitmap's "int -1".
const RuleCase kRules[] = {
    // Without a dialog: the selection errors, and no result where one was due.
    {-1, "DlgClose", None, {kNoDialog}, "none"},
    {-1, "DlgClear", None, {kNoDialog}, "none"},
    {-1, "DlgVisible", IntArg<1>, {kNoDialog}, "none"},
    {-1, "DlgRepaint", None, {kNoDialog}, "none"},
    {-1,
     "DlgSetRgn",
     [] {
         // Two arguments, the count DlgSetRgn expects.
         return std::vector<gsObj>{gso_int(-1), gso_int(0)};
     },
     {kNoDialog},
     "none"},
    {-1, "DlgSelect", NullPtr, {kNoDialog}, "none"},
    {-1, "ItemNew", None, {kNoDialog}, "none"},
    {-1, "ItemSelect", IntArg<0>, {kNoDialog}, "none"},
    {-1, "ItemBuild", None, {kNoDialog}, "none"},
    {-1, "ItemGet", IntArg<IITEXT>, {kNoDialog}, "none"},
    {-1, "ItemGetText", IntArg<IITEXT>, {kNoDialog}, "none"},
    {-1, "ItemSet", IntArg<IITEXT>, {kNoDialog}, "none"},
    {-1, "MouseX", None, {kNoDialog}, "none"},
    {-1, "MouseY", None, {kNoDialog}, "none"},
    // A dialog without items.
    {0, "ItemBuild", None, {kNoItem}, "none"},
    {0, "ItemGet", IntArg<IITEXT>, {kNoItem}, "none"},
    {0, "ItemGetText", IntArg<IITEXT>, {kNoItem}, "none"},
    {0, "ItemSet", IntArg<IITEXT>, {kNoItem}, "none"},
    {0, "ItemSelect", IntArg<0>, {"USER 0 0 invalid item index"}, "none"},
    // Three items.
    {3, "ItemSelect", IntArg<3>, {"USER 3 3 invalid item index"}, "none"},
    {3, "ItemSelect", IntArg<-1>, {"USER -1 3 invalid item index"}, "none"},
    {3, "ItemSelect", TextArg, {"BADTYPE 1 3 "}, "none"},
    {3, "ItemSelect", None, {"UNKNOWNLOC 0 0 ", "BADTYPE 1 0 "}, "none"},
    {3, "ItemGet", IntArg<64>, {"USER 64 64 invalid item variable"}, "int 0"},
    {3, "ItemGet", IntArg<-1>, {"USER -1 64 invalid item variable"}, "int 0"},
    {3, "ItemGet", TextArg, {"BADTYPE 1 3 "}, "int 0"},
    {3, "ItemGet", None, {"BADARGCOUNT 1 0 "}, "int 0"},
    {3, "ItemGetText", IntArg<64>, {"USER 64 64 invalid item variable"}, "str "},
    {3, "ItemGetText", None, {"BADARGCOUNT 1 0 "}, "str "},
    {3, "ItemGetText", IntArg<IITEXT>, {}, "str "},
    {3, "ItemSet", IntArg<64>, {"USER 64 64 invalid item variable"}, "none"},
    {3, "ItemSet", None, {"BADARGCOUNT 1 0 "}, "none"},
    {3, "ItemSet", TextArg, {"BADTYPE 1 3 "}, "none"},
    {3, "ItemSet", TextAfterVariable, {"BADARGTYPE 2 0 "}, "none"},
    {3, "ItemNew", OtherClass, {"USER 0 0 item creation failure"}, "int -1"},
    {3, "ItemBuild", IntArg<1>, {"BADARGCOUNT 0 1 "}, "none"},
    {3, "DlgClose", IntArg<1>, {"BADARGCOUNT 0 1 "}, "none"},
    {3, "DlgClear", IntArg<1>, {"BADARGCOUNT 0 1 "}, "none"},
    {3, "DlgRepaint", IntArg<1>, {"BADARGCOUNT 0 1 "}, "none"},
    {3, "DlgVisible", None, {"BADARGCOUNT 1 0 "}, "none"},
    {3, "DlgVisible", TextArg, {"BADTYPE 1 3 "}, "none"},
    {3, "DlgSetRgn", IntArg<-1>, {"BADARGCOUNT 2 1 "}, "none"},
    {3, "DlgSelect", IntArg<1>, {"BADTYPE 6 1 "}, "none"},
    {3, "DlgSelect", NullPtr, {kNoDialog}, "none"},
    {3, "MouseX", IntArg<1>, {"BADARGCOUNT 0 1 "}, "none"},
    // Dialogs and resources need no selection.
    {-1, "DlgOpen", FiveOpenArgs, {"BADARGCOUNT 6 5 "}, "int 0"},
    {-1, "DlgOpen", OpenWithTextStyle, {"BADTYPE 1 3 "}, "int 0"},
    {-1, "DlgOpen", ChildWithoutParent, {"USER 0 0 dialog creation failure"}, "int 0"},
    {-1, "ResBitmap", None, {"BADARGCOUNT 1 0 "}, "int -1"},
    {-1, "ResBitmap", IntArg<5>, {"BADTYPE 3 1 "}, "int -1"},
    {-1, "ResBitmap", MissingBitmap, {}, "int -1"},
    {-1, "ResFont", TextArg, {"BADARGCOUNT 4 1 "}, "int -1"},
    {-1, "ResFont", FontWithTextHeight, {"BADTYPE 1 3 "}, "int -1"},
    {-1, "ResDelete", None, {"UNKNOWNLOC 0 0 "}, "none"},
    {-1, "ResDelete", FloatArg, {}, "none"},
    {-1, "DesktopW", IntArg<1>, {}, "int 1024"},
    {-1, "DesktopH", None, {}, "int 768"},
    {-1, "OpenFolder", IntArg<1>, {}, "str "},
};

TEST_F(BindingsTest, ArgumentAndSelectionRulesWithTheirErrorsAndResults)
{
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(std::string(c.fn) + " with " + std::to_string(c.items) + " items");
        // A fresh dialog with its items is opened for each case that wants one.
        if (c.items >= 0) OpenWithItems(c.items);
        // The arguments are built only now, inside the case.
        EXPECT_EQ(Call(c.fn, c.args()), c.result);
        EXPECT_EQ(Errors(), c.errors);
        // Walked from the top down so each index stays valid while windows leave the registry.
        for (int i = cWnd::GetHWNDCount(); i > 0; i--) DestroyWindow(cWnd::GetHWND(i - 1));
        // Destruction is handled before the next case, so no selection or window carries over.
        Pump();
    }
}

TEST_F(BindingsTest, DlgOpenCentresOnTheDesktopAndSelectsTheHiddenDialog)
{
    // -1 for x and y centres on the 1024x768 desktop: x = (1024 - 240) / 2 = 392, and y comes out
    // at 227 for the 453 pixels left over.
    EXPECT_EQ(
        Call("DlgOpen", {Text("x"), Int((int)(WS_POPUP | WS_CLIPCHILDREN)), Int(-1), Int(-1), Int(240), Int(315)}),
        "ptr");
    ASSERT_EQ(cWnd::GetHWNDCount(), 1);
    HWND first = cWnd::GetHWND(0);
    RECT r;
    GetWindowRect(first, &r);
    EXPECT_EQ(r.left, 392);
    EXPECT_EQ(r.top, 227);
    // DlgOpen leaves the dialog hidden until DlgVisible.
    EXPECT_FALSE(IsWindowVisible(first));
    // The first dialog opened becomes the main window.
    EXPECT_EQ(cWUIApp::GetMainHwnd(), first);
    EXPECT_EQ(Call("ItemNew", {}), "int 0") << "the new dialog is selected";

    // A second dialog, owned by the first: the main window stays the first.
    EXPECT_EQ(Call("DlgOpen", {Text("y"), Int((int)WS_POPUP), Int(5), Int(-1), Int(100), Int(50), Ptr(first)}), "ptr");
    HWND second = cWnd::GetHWND(1);
    GetWindowRect(second, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 359);
    EXPECT_EQ(GetParent(second), first);
    // An owned dialog does not replace the main window.
    EXPECT_EQ(cWUIApp::GetMainHwnd(), first);
    // The newer dialog is selected, so its first item gets index 0.
    EXPECT_EQ(Call("ItemNew", {}), "int 0");
    EXPECT_EQ(Errors(), Texts{});
}

// Every dialog handle DlgOpen hands out is one the other functions take;
// beyond the window registry's size there is none to hand out.
TEST_F(BindingsTest, DialogBeyondTheRegistryIsRefusedAndEveryOtherCanBeClosed)
{
    // Declares a global table that holds every handle across the script runs below.
    gs_compilestring(WUIScriptVM(), "tab d;");
    // Opens one dialog per registry slot if the count matches, which the next line asserts.
    Do("d = tab(1024); for (i = 0; i < 1024; i++) d[i] = DlgOpen(\"d\", WS_POPUP, 0, 0, 8, 8);");
    ASSERT_EQ(cWnd::GetHWNDCount(), WND_MAXHWND);
    EXPECT_EQ(Errors(), Texts{});
    // With the registry full the call fails, gives int 0 and raises the creation error.
    EXPECT_EQ(Call("DlgOpen", {Text("e"), Int((int)WS_POPUP), Int(0), Int(0), Int(8), Int(8)}), "int 0");
    EXPECT_EQ(Errors(), Texts{"USER 0 0 dialog creation failure"});
    EXPECT_EQ(cWnd::GetHWNDCount(), WND_MAXHWND);
    // Each stored handle must select a live dialog; DlgClose only posts the close, so the windows
    // remain until the pump.
    Do("for (i = 0; i < 1024; i++) { DlgSelect(d[i]); DlgClose(); }");
    EXPECT_EQ(Errors(), Texts{});
    Pump();
    EXPECT_EQ(cWnd::GetHWNDCount(), 0);
}

TEST_F(BindingsTest, SelectionFollowsDialogsItemsAndClosing)
{
    // Global pointers, so the handles outlive each Do and can be looked up by GlobalDlg below.
    gs_compilestring(WUIScriptVM(), "ptr a; ptr b;");
    // ItemSet acts on the last item ItemNew made, so a's second item gets colour 1 and b's only
    // item colour 2.
    Do("a = DlgOpen(\"a\", WS_POPUP, 0, 0, 50, 50); ItemNew(); ItemNew(); ItemSet(IICOLOR, 1);"
       "b = DlgOpen(\"b\", WS_POPUP, 60, 0, 50, 50); ItemNew(); ItemSet(IICOLOR, 2);");
    cWndDlg* a = GlobalDlg("a");
    cWndDlg* b = GlobalDlg("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_item[1]->GetInt(IICOLOR), 1);
    EXPECT_EQ(b->m_item[0]->GetInt(IICOLOR), 2);

    // Selecting a dialog selects no item; ItemSelect picks one.
    Do("DlgSelect(a); ItemGet(IICOLOR);");
    EXPECT_EQ(Errors(), Texts{kNoItem});
    Do("DlgSelect(a); ItemSelect(0); ItemSet(IICOLOR, 7);");
    EXPECT_EQ(a->m_item[0]->GetInt(IICOLOR), 7);

    // DlgClear keeps the dialog and drops the item.
    Do("DlgClear(); ItemGet(IICOLOR);");
    EXPECT_EQ(Errors(), Texts{kNoItem});
    EXPECT_EQ(a->m_itemcount, 0);

    // DlgClose posts the close and forgets the dialog at once.
    Do("DlgSelect(b); DlgClose(); ItemNew();");
    EXPECT_EQ(Errors(), Texts{kNoDialog});
    EXPECT_TRUE(IsWindow(b->m_hwnd));
    Pump();
    // Only a remains after the posted close is handled.
    EXPECT_EQ(cWnd::GetHWNDCount(), 1);
    EXPECT_EQ(s_quits, 1) << "the top-level dialog quits the loop";

    // A selected dialog destroyed in another way is forgotten when deleted.
    Do("DlgSelect(a);");
    // Destroyed directly rather than through DlgClose; the selection must still be cleared.
    DestroyWindow(a->m_hwnd);
    Do("MouseX();");
    EXPECT_EQ(Errors(), Texts{kNoDialog});
}

TEST_F(BindingsTest, ItemSetFillsConsecutiveVariablesAndGoesOnAfterAWrongType)
{
    OpenWithItems(1);
    // ItemSet writes its values into consecutive variables from the one named: IITEXT (7) takes
    // "a" and IICOLOR (8) takes 5; IIRECT fills 3 to 6, so IIX is 1 and IIY2 is 4.
    Do("ItemSet(IITEXT, \"a\", 5); ItemSet(IIRECT, 1, 2, 3, 4); ItemSet(IICOLOR + 1, 0x0000ff);");
    EXPECT_EQ(Call("ItemGetText", {Int(IITEXT)}), "str a");
    EXPECT_EQ(Call("ItemGet", {Int(IICOLOR)}), "int 5");
    EXPECT_EQ(Call("ItemGet", {Int(IICOLOR + 1)}), "int 255");
    EXPECT_EQ(Call("ItemGet", {Int(IIY2)}), "int 4");
    EXPECT_EQ(Call("ItemGet", {Int(IIX)}), "int 1");
    // The float meant for IICOLOR + 1 is refused but the writes go on: IICOLOR becomes 1 and
    // IICOLOR + 2 becomes 3.
    EXPECT_EQ(Call("ItemSet", {Int(IICOLOR), Int(1), Flt(2.0f), Int(3)}), "none");
    EXPECT_EQ(Errors(), Texts{"BADARGTYPE 2 0 "});
    EXPECT_EQ(Call("ItemGet", {Int(IICOLOR)}), "int 1");
    EXPECT_EQ(Call("ItemGet", {Int(IICOLOR + 2)}), "int 3");
}

TEST_F(BindingsTest, ItemNewMakesEditItemsAndRefusesThe129thItem)
{
    OpenWithItems(0);
    // The class name picks the item's type; an edit item is made by name.
    EXPECT_EQ(Call("ItemNew", {Text("cWUIItemEdit")}), "int 0");
    EXPECT_EQ(Call("ItemNew", {Text(nullptr)}), "int 1") << "a void name makes a plain item";
    EXPECT_EQ(Call("ItemNew", {Text("cWUIItem")}), "int 2");
    // The dialog object is found from its window handle.
    cWndDlg* dlg = cWndDlg::DlgFind(cWnd::GetHWND(0));
    EXPECT_NE(dynamic_cast<cWUIItemEdit*>(dlg->m_item[0]), nullptr);
    EXPECT_EQ(dynamic_cast<cWUIItemEdit*>(dlg->m_item[1]), nullptr);
    // Each item knows its index and its dialog.
    EXPECT_EQ(dlg->m_item[2]->m_index, 2);
    EXPECT_EQ(dlg->m_item[2]->m_dlg, dlg);
    // Fills the dialog up to DLG_MAXITEMS items without an error.
    for (int i = 3; i < DLG_MAXITEMS; i++) Do("ItemNew();");
    EXPECT_EQ(Errors(), Texts{});
    // One more is refused with -1 and the count stays at the limit.
    EXPECT_EQ(Call("ItemNew", {}), "int -1");
    EXPECT_EQ(Errors(), Texts{"USER 0 0 too many items in a dialog"});
    EXPECT_EQ(dlg->m_itemcount, DLG_MAXITEMS);
}

TEST_F(BindingsTest, ResourcesAreLoadedSharedAndDeleted)
{
    ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
    // Loading the same file again gives the same index instead of a new resource.
    EXPECT_EQ(Call("ResBitmap", {Text("button.png")}), "int 0");
    EXPECT_EQ(Call("ResBitmap", {Text("button.png")}), "int 0");
    // The font takes the next index, 1.
    EXPECT_EQ(Call("ResFont", {Text("Arial"), Int(0), Int(16), Int(BOLD)}), "int 1");
    cWUIResource* res = cWUIResource::GetManager();
    EXPECT_EQ(res->GetFont(1)->m_flags, BOLD);
    // Two loads of the picture hold two references.
    EXPECT_EQ(res->Get(0)->m_refcount, 2);
    // The first delete only drops a reference; the second removes resource 0.
    Call("ResDelete", {Int(0)});
    EXPECT_NE(res->Get(0), nullptr);
    Call("ResDelete", {Int(0)});
    Call("ResDelete", {Int(1)});
    EXPECT_EQ(res->Get(0), nullptr);
    EXPECT_EQ(res->Get(1), nullptr);
    EXPECT_EQ(Errors(), Texts{});
}

TEST_F(BindingsTest, ResourceOfTheWrongKindIsNone)
{
    ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
    // The text item gets a bitmap as its font and the image item a font as its picture, both
    // without an error; DlgSetRgn with a font index sets no region.
    Do("DlgOpen(\"d\", WS_POPUP, 0, 0, 50, 50); DlgVisible(1); b = ResBitmap(\"button.png\");"
       "f = ResFont(\"Arial\", 0, 16, 0); DlgSetRgn(f, 0);"
       "ItemNew(); ItemSet(IITYPE, IITYPE_TEXT, 0, 0, 0, 0, 50, 50, \"text\"); ItemSet(IITXTRES, b);"
       "ItemNew(); ItemSet(IITYPE, IITYPE_IMG, 0, 0, 0, 0, 50, 50); ItemSet(IIIMGRES, f);"
       "ItemSet(IIIMGMAP, 0, 0, 34, 34); DlgRepaint();");
    EXPECT_EQ(Errors(), Texts{});
    HWND hwnd = cWnd::GetHWND(0);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn returns ERROR for a window with no region set.
    EXPECT_EQ(GetWindowRgn(hwnd, region), ERROR) << "a font gives no outline";
    DeleteObject(region);
}

TEST_F(BindingsTest, DialogIsShownOutlinedAndRepaintedByScript)
{
    ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
    // DlgSetRgn cuts the dialog's outline from the background picture, with 0xFF00FF as the colour
    // left outside.
    Do("DlgOpen(\"d\", WS_POPUP, 100, 80, 240, 315);"
       "bg = ResBitmap(\"background.png\"); DlgSetRgn(bg, 0xFF00FF);"
       "ItemNew(); ItemSet(IITYPE, IITYPE_IMG, 0, 0, 0, 0, 240, 315); ItemSet(IIIMGRES, bg);"
       "ItemSet(IIIMGMAP, 0, 0, 240, 315);");
    HWND hwnd = cWnd::GetHWND(0);
    // A hidden window yields no pixel.
    EXPECT_EQ(plat_WindowPixel(hwnd, 120, 300), CLR_INVALID) << "hidden";
    Do("DlgVisible(1); DlgRepaint();");
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // Once shown and repainted, the pixel matches the picture skin::Background describes.
    EXPECT_EQ(plat_WindowPixel(hwnd, 120, 300), skin::Background(120, 300));
    EXPECT_EQ(plat_WindowPixel(hwnd, 1, 1), CLR_INVALID) << "outside the outline";
    // Counting from IITYPE: IITYPE_COLOR, then 0 for IIINVISIBLE and IIINTERACTIVE, the rectangle
    // 0, 0, 240, 315, 0 for IITEXT and 0x123456 for IICOLOR, turning the item into a flat colour.
    Do("ItemSet(IITYPE, IITYPE_COLOR, 0, 0, 0, 0, 240, 315, 0, 0x123456); DlgRepaint();");
    EXPECT_EQ(plat_WindowPixel(hwnd, 120, 300), 0x123456u) << "repainted at once, without a message loop";
    Do("DlgVisible(0);");
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(Errors(), Texts{});
}

TEST_F(BindingsTest, MousePositionIsInClientCoordinatesOfTheSelectedDialog)
{
    OpenWithItems(0);
    // The dialog sits at (10, 20), so screen point (35, 27) is (25, 7) in its client area.
    plat_InjectMouseMove(35, 27);
    Pump();
    EXPECT_EQ(Call("MouseX", {}), "int 25");
    EXPECT_EQ(Call("MouseY", {}), "int 7");
}

TEST_F(BindingsTest, OpenFolderGivesThePickedFolderWithoutItsTrailingBackslash)
{
    // A trailing backslash is cut from the picked folder.
    plat_SetBrowseFolderAnswer("C:\\Games\\");
    EXPECT_EQ(Call("OpenFolder", {}), "str C:\\Games");
    // A path without one is kept as it is.
    plat_SetBrowseFolderAnswer("/home/player/games");
    EXPECT_EQ(Call("OpenFolder", {}), "str /home/player/games");
    // No answer gives an empty text.
    plat_SetBrowseFolderAnswer(nullptr);
    EXPECT_EQ(Call("OpenFolder", {}), "str ");
}

} // namespace
