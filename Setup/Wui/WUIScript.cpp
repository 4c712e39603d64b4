/*
 * Owns the UI layer's single script machine: WUIScriptInit creates it, loads the file and Windows
 * libraries and the UI functions, and plugs WUIScriptDo and WUIScriptForget into the dialogs as
 * their host. Scripts then compile into it and run text on it until WUIScriptDone detaches the
 * host and destroys it.
 */
#include "Setup/Wui/WUIScript.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Gs/gs.h"
#include "Engine/Gs/gslib_file.h"
#include "Engine/Gs/gslib_win.h"
#include "Setup/Wui/WndDlg.h"

namespace {

gsVM* g_vm = nullptr;

} // namespace

int WUIScriptInit()
{
    return D9_Guard("WUIScriptInit", [] {
        g_vm = gs_init(1024);
        gslib_file(g_vm);
        gslib_win(g_vm);
        WUIScriptRegister();
        // The host is set last, so a dialog command can only reach a machine whose libraries are
        // all registered.
        cWndDlg::SetHost({WUIScriptDo, WUIScriptForget});
        return 1;
    });
}

void WUIScriptDone()
{
    D9_Guard("WUIScriptDone", [] {
        // The dialogs are unhooked before the machine goes, so no command can run on a destroyed
        // machine.
        cWndDlg::SetHost({});
        WUIScriptForget(WUIScriptSelDlg());
        gs_done(g_vm);
        g_vm = nullptr;
    });
}

int WUIScriptLoad(const char* script)
{
    return D9_Guard("WUIScriptLoad", [&] {
        D9_ASSERT_AS(script && script[0], "script && script[0]", "WUIScriptLoad");
        // gs_compilefile reports success as 0.
        return gs_compilefile(g_vm, script) == 0 ? 1 : 0;
    });
}

void WUIScriptDo(const char* text)
{
    D9_Guard("WUIScriptDo", [&] {
        if (text && g_vm) gs_dostring(g_vm, text);
    });
}

gsVM* WUIScriptVM()
{
    return g_vm;
}
