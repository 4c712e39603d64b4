/*
 * Starts and stops the setup application, with each step run inside D9_Guard under its method's
 * name. Init brings up the frame, opens vorbo.pak, loads setup.gs, registers the setup functions
 * and runs the script's main. Done closes the archive before the frame shuts down.
 */
#include "Setup/SetupApp.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Setup/SetupFunc.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/Wnd.h"

#include <cstring>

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
        gs_runmain(WUIScriptVM(), cmdline);
        // A script that opened no window gives 0, so WinMain skips Run and goes straight to Done.
        return cWnd::GetHWNDCount() > 0 ? 1 : 0;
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
