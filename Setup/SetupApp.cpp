#include "Setup/SetupApp.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Setup/SetupFunc.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/Wnd.h"

#include <cstring>

namespace {

// Calls the script's main with the command line as a string value: the text
// is never compiled, whatever it holds. Errors, a missing main among them, go
// to the machine's error handler.
void RunMain(gsVM* vm, const char* cmdline)
{
    int f = vm->m_env->FindFn("main");
    if (f < 0) {
        vm->Error(gsErr::UNKNOWNFUNC, -1, 0, "main");
        return;
    }
    gs_pushstr(vm, cmdline ? cmdline : "");
    gs_runfn(vm, f, 1);
    gso_del(&vm->m_s[--vm->m_sp]);
}

} // namespace

cSetupApp::cSetupApp()
{
    strcpy(m_name, SETUP_NAME);
    m_version = SETUP_VERSION;
}

cSetupApp::~cSetupApp() {}

int cSetupApp::Init(HINSTANCE instance, HINSTANCE previnstance, LPSTR cmdline, int cmdshow)
{
    return D9_Guard("cSetupApp::Init", [&] {
        cWUIApp::Init(instance, previnstance, cmdline, cmdshow);
        F9_ArchiveOpen("vorbo.pak", F9_ARCHIVE_PAK, nullptr);
        int ok = WUIScriptLoad("setup.gs");
        D9_ASSERT_IN(ok, "cSetupApp::Init");
        RegisterFunc();
        RunMain(WUIScriptVM(), cmdline);
        return cWnd::m_hwndcount > 0 ? 1 : 0;
    });
}

void cSetupApp::Done()
{
    D9_Guard("cSetupApp::Done", [&] {
        F9_ArchiveClose(0);
        cWUIApp::Done();
    });
}

void cSetupApp::RegisterFunc()
{
    D9_Guard("cSetupApp::RegisterFunc", [&] { SetupFuncRegister(WUIScriptVM()); });
}
