/*
 * Points the script machine from WUIScriptVM at RecordError for each test, so script errors land
 * in s_errors as text, and destroys every window cWnd still lists at the end. Call runs a script
 * function and reduces its result to a short string; the Global helpers read script globals by
 * name.
 */
#include "tests/support/ScriptTest.h"

#include "Setup/Wui/WUIApp.h"

std::vector<std::string> ScriptTest::s_errors;

namespace {

void RecordError(gsVM*, gsErrorInfo* info)
{
    ScriptTest::s_errors.push_back(std::string(gs_nameerr(info->code)) + " " + std::to_string(info->param1) + " " +
                                   std::to_string(info->param2) + " " + (info->text ? info->text : ""));
}

const gsVar* Global(const char* name)
{
    gsEnv* env = WUIScriptVM()->m_env;
    return env->GetVar(env->FindVar(name));
}

} // namespace

void ScriptTest::SetUp()
{
    WuiTest::SetUp();
    WUIScriptVM()->m_errhandler = RecordError;
    s_errors.clear();
    cWUIApp::SetMainHwnd(nullptr);
}

void ScriptTest::TearDown()
{
    std::vector<HWND> open;
    // The handles are copied first, so the loop never indexes the cWnd list while windows are
    // being destroyed.
    for (int i = 0; i < cWnd::GetHWNDCount(); i++) open.push_back(cWnd::GetHWND(i));
    for (HWND w : open)
        if (IsWindow(w)) DestroyWindow(w);
    cWUIApp::SetMainHwnd(nullptr);
    WuiTest::TearDown();
}

std::string ScriptTest::Call(const char* name, std::vector<gsObj> args)
{
    gsVM* vm = WUIScriptVM();
    int f = vm->m_env->FindFn(name);
    EXPECT_GE(f, 0) << name;
    if (f < 0) return "";
    for (const gsObj& a : args) vm->Push(a);
    gs_runfn(vm, f, (int)args.size());
    // The result is popped and freed here; the status from gs_runfn is not returned.
    gsObj r = vm->m_s[--vm->m_sp];
    std::string text = r.type == GS_INT   ? "int " + std::to_string(r.i)
                       : r.type == GS_STR ? "str " + std::string(r.s ? r.s : "")
                       : r.type == GS_PTR ? "ptr"
                       : r.type == GS_NUL ? "none"
                                          : "type " + std::to_string(r.type);
    gso_del(&r);
    return text;
}

std::vector<std::string> ScriptTest::Errors()
{
    std::vector<std::string> errors;
    errors.swap(s_errors);
    return errors;
}

cWndDlg* ScriptTest::GlobalDlg(const char* name)
{
    const gsVar* var = Global(name);
    return var && var->m_value.type == GS_PTR ? cWndDlg::DlgFind((HWND)var->m_value.p) : nullptr;
}

int ScriptTest::GlobalInt(const char* name)
{
    const gsVar* var = Global(name);
    // Gives -1 when the variable is missing or not an integer, so a stored -1 looks the same.
    return var && var->m_value.type == GS_INT ? var->m_value.i : -1;
}
