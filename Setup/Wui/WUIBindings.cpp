// The UI functions and constants of the script machine. Scripts work on an
// implicit selection, one dialog and one item index in it: DlgOpen,
// DlgSelect, ItemNew and ItemSelect change it, the other functions act on
// it. Failures are script errors; the function then gives its failure value
// or no result.
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gs.h"
#include "Setup/Wui/WUIApp.h"
#include "Setup/Wui/WUIItem.h"
#include "Setup/Wui/WUIItemEdit.h"
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/WndDlg.h"

namespace {

cWndDlg* g_seldlg = nullptr;
int g_selitem = -1;

void Select(cWndDlg* dlg)
{
    g_seldlg = dlg;
    g_selitem = -1;
}

void UserError(gsVM* vm, int param1, int param2, const char* text)
{
    vm->Error(gsErr::USER, param1, param2, text);
}

// The selected dialog, or null after raising "no selected dialog".
cWndDlg* SelectedDlg(gsVM* vm)
{
    if (!g_seldlg) UserError(vm, 0, 0, "no selected dialog");
    return g_seldlg;
}

// The selected item of the selected dialog, or null after raising the error
// of what is missing.
cWUIItem* SelectedItem(gsVM* vm)
{
    cWndDlg* dlg = SelectedDlg(vm);
    if (!dlg) return nullptr;
    if (g_selitem < 0 || g_selitem >= dlg->m_itemcount || !dlg->m_item[g_selitem]) {
        UserError(vm, 0, 0, "no selected item");
        return nullptr;
    }
    return dlg->m_item[g_selitem];
}

bool ValidVariable(gsVM* vm, int number)
{
    if (number >= 0 && number < IIMAX) return true;
    UserError(vm, number, IIMAX, "invalid item variable");
    return false;
}

// ItemGet and ItemGetText: one integer argument, the variable number, then
// the selected item. push(item, number) pushes the variable, or the failure
// value when item is null (a bad argument or number); without a dialog or
// item there is no result.
template <class Push>
int ReadVariable(gsVM* vm, const char* name, Push push)
{
    return D9_Guard(name, [&] {
        if (!gs_args(vm, {GS_INT}) || !ValidVariable(vm, gs_toint(vm, 0))) {
            push(nullptr, 0);
            return 1;
        }
        cWUIItem* item = SelectedItem(vm);
        if (!item) return 0;
        push(item, gs_toint(vm, 0));
        return 1;
    });
}

int gsResBitmap(gsVM* vm)
{
    return D9_Guard("gsResBitmap", [&] {
        cWUIResource* res = cWUIResource::GetManager();
        int id = -1;
        if (gs_args(vm, {GS_STR}) && res) id = res->LoadBitmapA(gs_tostr(vm, 0));
        gs_pushint(vm, id);
        return 1;
    });
}

int gsResFont(gsVM* vm)
{
    return D9_Guard("gsResFont", [&] {
        cWUIResource* res = cWUIResource::GetManager();
        int id = -1;
        if (gs_args(vm, {GS_STR, GS_INT, GS_INT, GS_INT}) && res)
            id = res->CreateFontA(gs_tostr(vm, 0), gs_toint(vm, 1), gs_toint(vm, 2), gs_toint(vm, 3));
        gs_pushint(vm, id);
        return 1;
    });
}

int gsResDelete(gsVM* vm)
{
    return D9_Guard("gsResDelete", [&] {
        int id = gs_toint(vm, 0);
        if (cWUIResource::GetManager()) cWUIResource::GetManager()->Unload(id);
        return 0;
    });
}

// A coordinate of -1 centres the dialog on the desktop along that axis.
int gsDlgOpen(gsVM* vm)
{
    return D9_Guard("gsDlgOpen", [&] {
        bool ok = gs_ckparamsmin(vm, 6) && gs_cktype(vm, 0, GS_STR);
        for (int i = 1; ok && i < 6; i++) ok = gs_cktype(vm, i, GS_INT);
        if (!ok) {
            gs_pushint(vm, 0);
            return 1;
        }
        Select(nullptr);
        cWndDlg* dlg = cWndDlg::DlgNew();
        D9_ASSERT_AS(dlg, "dlg", "gsDlgOpen");
        cWndDlg* parent = nullptr;
        if (gs_params(vm) == 7 && gs_isptr(vm, 6)) parent = cWndDlg::DlgFind((HWND)gs_toptr(vm, 6));
        int x = gs_toint(vm, 2), y = gs_toint(vm, 3), width = gs_toint(vm, 4), height = gs_toint(vm, 5);
        if (x == -1) x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
        if (y == -1) y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
        if (!dlg->CreateDlg(gs_tostr(vm, 0), (DWORD)gs_toint(vm, 1), x, y, width, height, parent)) {
            D9_DeleteObj(dlg, __FILE__, __LINE__, "gsDlgOpen");
            UserError(vm, 0, 0, "dialog creation failure");
            gs_pushint(vm, 0);
            return 1;
        }
        if (!cWUIApp::GetMainHwnd()) cWUIApp::SetMainHwnd(dlg->m_hwnd);
        Select(dlg);
        gs_pushptr(vm, dlg->m_hwnd);
        return 1;
    });
}

int gsDlgSelect(gsVM* vm)
{
    return D9_Guard("gsDlgSelect", [&] {
        if (!gs_args(vm, {GS_PTR})) return 0;
        Select(cWndDlg::DlgFind((HWND)gs_toptr(vm, 0)));
        SelectedDlg(vm);
        return 0;
    });
}

// The dialog functions without a result: exactly the arguments of the types
// given, then the selected dialog, on which act acts.
template <class Act>
int OnDialog(gsVM* vm, const char* name, std::initializer_list<int> types, Act act)
{
    return D9_Guard(name, [&] {
        if (!gs_args(vm, types)) return 0;
        if (cWndDlg* dlg = SelectedDlg(vm)) act(dlg);
        return 0;
    });
}

int gsDlgClose(gsVM* vm)
{
    return OnDialog(vm, "gsDlgClose", {}, [](cWndDlg* dlg) {
        dlg->Post(WM_CLOSE, 0, 0);
        Select(nullptr);
    });
}

int gsDlgClear(gsVM* vm)
{
    return OnDialog(vm, "gsDlgClear", {}, [](cWndDlg* dlg) {
        dlg->PageClear();
        g_selitem = -1;
    });
}

int gsDlgVisible(gsVM* vm)
{
    return OnDialog(vm, "gsDlgVisible", {GS_INT}, [&](cWndDlg* dlg) {
        dlg->Show(gs_toint(vm, 0) ? SW_SHOW : SW_HIDE);
        dlg->Enable(TRUE);
    });
}

int gsDlgRepaint(gsVM* vm)
{
    return OnDialog(vm, "gsDlgRepaint", {}, [](cWndDlg* dlg) {
        dlg->Invalidate(nullptr, FALSE);
        D9_ASSERT_AS(dlg->m_hwnd, "hwnd", "gsDlgRepaint");
        UpdateWindow(dlg->m_hwnd);
        // What the repaint drew must be on the screen before the script goes
        // on, perhaps busy for seconds (a message shown for a while). Windows
        // holds back a thread's drawing until the thread flushes it or looks
        // for messages; Wine, whose GdiFlush does nothing, pushes it out when
        // the thread looks for messages and finds none. A look for a paint of
        // the window just painted finds none, and takes nothing.
        GdiFlush();
        MSG msg;
        PeekMessageA(&msg, dlg->m_hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE);
    });
}

int gsDlgSetRgn(gsVM* vm)
{
    return OnDialog(vm, "gsDlgSetRgn", {GS_INT, GS_INT},
                    [&](cWndDlg* dlg) { dlg->DlgSetRgn(gs_toint(vm, 0), (COLORREF)gs_toint(vm, 1)); });
}

// The class name is taken to its first 63 characters.
int gsItemNew(gsVM* vm)
{
    return D9_Guard("gsItemNew", [&] {
        cWndDlg* dlg = SelectedDlg(vm);
        if (!dlg) return 0;
        if (dlg->m_itemcount >= DLG_MAXITEMS) {
            UserError(vm, 0, 0, "too many items in a dialog");
            gs_pushint(vm, -1);
            return 1;
        }
        char classname[64] = "cWUIItem";
        if (gs_params(vm) == 1 && gs_isstr(vm, 0) && gs_tostr(vm, 0)) {
            strncpy(classname, gs_tostr(vm, 0), sizeof(classname) - 1);
            classname[sizeof(classname) - 1] = 0;
        }
        cWUIItem* item = nullptr;
        if (strcmp(classname, "cWUIItem") == 0)
            item = new (__FILE__, __LINE__, "gsItemNew") cWUIItem;
        else if (strcmp(classname, "cWUIItemEdit") == 0)
            item = new (__FILE__, __LINE__, "gsItemNew") cWUIItemEdit;
        if (!item) {
            UserError(vm, 0, 0, "item creation failure");
            gs_pushint(vm, -1);
            return 1;
        }
        g_selitem = dlg->ItemAdd(item);
        gs_pushint(vm, g_selitem);
        return 1;
    });
}

int gsItemSelect(gsVM* vm)
{
    return D9_Guard("gsItemSelect", [&] {
        if (!gs_cktype(vm, 0, GS_INT)) return 0;
        cWndDlg* dlg = SelectedDlg(vm);
        if (!dlg) return 0;
        int index = gs_toint(vm, 0);
        if (index >= 0 && index < dlg->m_itemcount)
            g_selitem = index;
        else
            UserError(vm, index, dlg->m_itemcount, "invalid item index");
        return 0;
    });
}

int gsItemBuild(gsVM* vm)
{
    return D9_Guard("gsItemBuild", [&] {
        if (!gs_ckparams(vm, 0)) return 0;
        if (cWUIItem* item = SelectedItem(vm)) item->Build();
        return 0;
    });
}

int gsItemGetInt(gsVM* vm)
{
    return ReadVariable(vm, "gsItemGetInt",
                        [&](cWUIItem* item, int number) { gs_pushint(vm, item ? item->GetInt(number) : 0); });
}

int gsItemGetText(gsVM* vm)
{
    return ReadVariable(vm, "gsItemGetText",
                        [&](cWUIItem* item, int number) { gs_pushstr(vm, item ? item->GetText(number) : ""); });
}

// The values go to consecutive variables from the number on: a string by
// SetText, an integer by SetInt.
int gsItemSet(gsVM* vm)
{
    return D9_Guard("gsItemSet", [&] {
        if (!gs_ckparamsmin(vm, 1) || !gs_cktype(vm, 0, GS_INT)) return 0;
        int number = gs_toint(vm, 0);
        if (!ValidVariable(vm, number)) return 0;
        cWUIItem* item = SelectedItem(vm);
        if (!item) return 0;
        for (int i = 1; i < gs_params(vm); i++) {
            int target = number + i - 1;
            int type = gs_paramtype(vm, i);
            if (type == GS_STR)
                item->SetText(target, gs_tostr(vm, i));
            else if (type == GS_INT)
                item->SetInt(target, gs_toint(vm, i));
            else
                vm->Error(gsErr::BADARGTYPE, type, 0, nullptr);
        }
        return 0;
    });
}

// DesktopW and DesktopH: a system metric.
int PushMetric(gsVM* vm, const char* name, int metric)
{
    return D9_Guard(name, [&] {
        gs_pushint(vm, GetSystemMetrics(metric));
        return 1;
    });
}

int gsDesktopW(gsVM* vm)
{
    return PushMetric(vm, "gsDesktopW", SM_CXSCREEN);
}

int gsDesktopH(gsVM* vm)
{
    return PushMetric(vm, "gsDesktopH", SM_CYSCREEN);
}

// MouseX and MouseY: one coordinate of the cursor in client coordinates of
// the selected dialog.
int PushMouse(gsVM* vm, const char* name, LONG POINT::*axis)
{
    return D9_Guard(name, [&] {
        if (!gs_ckparams(vm, 0)) return 0;
        cWndDlg* dlg = SelectedDlg(vm);
        if (!dlg) return 0;
        POINT p;
        GetCursorPos(&p);
        p = dlg->ScreenToClient(p.x, p.y);
        gs_pushint(vm, p.*axis);
        return 1;
    });
}

int gsMouseX(gsVM* vm)
{
    return PushMouse(vm, "gsMouseX", &POINT::x);
}

int gsMouseY(gsVM* vm)
{
    return PushMouse(vm, "gsMouseY", &POINT::y);
}

// The folder the user picks, without a trailing backslash; "" when the user
// cancels or the pick is no file-system folder.
int gsOpenFolder(gsVM* vm)
{
    return D9_Guard("gsOpenFolder", [&] {
        char display[MAX_PATH] = "";
        char path[MAX_PATH] = "";
        BROWSEINFOA info{};
        info.hwndOwner = cWUIApp::GetMainHwnd();
        info.pszDisplayName = display;
        info.lpszTitle = "Select installation directory";
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_RETURNFSANCESTORS;
        PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&info);
        if (list) {
            if (!SHGetPathFromIDListA(list, path)) path[0] = 0;
            CoTaskMemFree(list);
        }
        size_t n = strlen(path);
        if (n && path[n - 1] == '\\') path[n - 1] = 0;
        gs_pushstr(vm, path);
        return 1;
    });
}

#define WUI_CONST(name)  \
    {                    \
#name, (int)name \
    }
const gsConstEntry kConstants[] = {
    WUI_CONST(BOLD),
    WUI_CONST(ITALIC),
    WUI_CONST(UNDERLINE),
    WUI_CONST(STRIKEOUT),
    WUI_CONST(QUALITY),
    WUI_CONST(IITYPE),
    WUI_CONST(IIINVISIBLE),
    WUI_CONST(IIINTERACTIVE),
    WUI_CONST(IIRECT),
    WUI_CONST(IIPOS),
    WUI_CONST(IIX),
    WUI_CONST(IIY),
    WUI_CONST(IIPOS2),
    WUI_CONST(IIX2),
    WUI_CONST(IIY2),
    WUI_CONST(IITEXT),
    WUI_CONST(IICOLOR),
    WUI_CONST(IITOOLTIP),
    WUI_CONST(IITXTRES),
    WUI_CONST(IITXTALIGN),
    WUI_CONST(IITXTSINGLELINE),
    WUI_CONST(IIIMGRES),
    WUI_CONST(IIIMG9),
    WUI_CONST(IIIMGALIGN),
    WUI_CONST(IIIMGBLEND),
    WUI_CONST(IIIMGMAP),
    WUI_CONST(IIIMGWRAP),
    WUI_CONST(IIIMGWRAPLEFT),
    WUI_CONST(IIIMGWRAPTOP),
    WUI_CONST(IIIMGWRAPRIGHT),
    WUI_CONST(IIIMGWRAPBOTTOM),
    WUI_CONST(IIIMGBORDER),
    WUI_CONST(IIIMGBORDERLEFT),
    WUI_CONST(IIIMGBORDERTOP),
    WUI_CONST(IIIMGBORDERRIGHT),
    WUI_CONST(IIIMGBORDERBOTTOM),
    WUI_CONST(IIIMGSTRETCHMODE),
    WUI_CONST(IIBUTCHECK),
    WUI_CONST(IIBUTPRESSED),
    WUI_CONST(IIBUTCMDTEXT),
    WUI_CONST(IITYPE_RECT),
    WUI_CONST(IITYPE_COLOR),
    WUI_CONST(IITYPE_GRADIENT),
    WUI_CONST(IITYPE_IMG),
    WUI_CONST(IITYPE_TEXT),
    WUI_CONST(IITYPE_BUTTON),
    WUI_CONST(IIWRAP_NORMAL),
    WUI_CONST(IIWRAP_STRETCH),
    WUI_CONST(IIWRAP_REPEAT),
    WUI_CONST(IIALIGN_NONE),
    WUI_CONST(IIALIGN_LEFT),
    WUI_CONST(IIALIGN_RIGHT),
    WUI_CONST(IIALIGN_CENTERX),
    WUI_CONST(IIALIGN_TOP),
    WUI_CONST(IIALIGN_BOTTOM),
    WUI_CONST(IIALIGN_CENTERY),
    WUI_CONST(IIBLEND_NORMAL),
    WUI_CONST(IIBLEND_COLORKEY),
    WUI_CONST(IIBLEND_ALPHA),
    WUI_CONST(WS_OVERLAPPEDWINDOW),
    WUI_CONST(WS_CLIPCHILDREN),
    WUI_CONST(WS_CHILD),
    WUI_CONST(WS_POPUP),
    // Added after the others, so that their places in the registration order
    // stay as scripts have known them.
    WUI_CONST(IICOLORKEY),
};
#undef WUI_CONST
static_assert(sizeof(kConstants) / sizeof(kConstants[0]) == 64, "the UI has 64 constants");

const gsNativeEntry kFunctions[] = {
    {"ResBitmap", gsResBitmap},     {"ResFont", gsResFont},       {"ResDelete", gsResDelete},
    {"DlgOpen", gsDlgOpen},         {"DlgSelect", gsDlgSelect},   {"DlgClose", gsDlgClose},
    {"DlgClear", gsDlgClear},       {"DlgVisible", gsDlgVisible}, {"DlgRepaint", gsDlgRepaint},
    {"DlgSetRgn", gsDlgSetRgn},     {"ItemNew", gsItemNew},       {"ItemSelect", gsItemSelect},
    {"ItemBuild", gsItemBuild},     {"ItemGet", gsItemGetInt},    {"ItemSet", gsItemSet},
    {"ItemGetText", gsItemGetText}, {"DesktopW", gsDesktopW},     {"DesktopH", gsDesktopH},
    {"MouseX", gsMouseX},           {"MouseY", gsMouseY},         {"OpenFolder", gsOpenFolder},
};

} // namespace

void WUIScriptRegister()
{
    gs_reglib(WUIScriptVM(), "WUIScriptRegister", kConstants, kFunctions);
}

cWndDlg* WUIScriptSelDlg()
{
    return g_seldlg;
}

int WUIScriptSelItem()
{
    return g_selitem;
}

void WUIScriptForget(cWndDlg* dlg)
{
    if (g_seldlg == dlg) Select(nullptr);
}
