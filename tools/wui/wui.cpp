// wui: runs a DO9 page script in the window UI application frame, without
// the setup program.
//
//   wui SCRIPT.gs [ARG]
//
// Compiles SCRIPT.gs, calls its main with ARG as one string value ("" when
// absent) and runs the main loop until the last dialog is gone. Windows show
// on the X11 display when one can be opened, and live in memory otherwise.
// print and println write to standard output; error reports and every other
// log line go to standard error; no message boxes. The exit status is 0 when
// main ran, the script error code that stopped it otherwise, and 2 with a
// message when the script cannot be loaded.
#include <cstdio>

#include "Engine/Common/D9Engine.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Gs/gs.h"
#include "Setup/Wui/WUIApp.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/Wnd.h"

namespace {

bool g_reporting = false; // while the error handler writes, script output goes to stderr

// Script output is flushed at once: a page's output is read while it runs.
int Output(int channel, const char* text)
{
    bool script = channel == D9_LOG_GS && !g_reporting;
    fputs(text, script ? stdout : stderr);
    if (script) fflush(stdout);
    return 0;
}

void ReportError(gsVM* vm, gsErrorInfo* info)
{
    g_reporting = true;
    GSErrHandler(vm, info);
    g_reporting = false;
}

// The frame of the runner: the loop ends when no dialog is left.
class cWuiRunner : public cWUIApp {
public:
    int Update() override { return cWnd::GetHWNDCount() > 0; }
};

int Run(const char* script, const char* arg)
{
    cWuiRunner app;
    int r = 0;
    if (app.Init(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOW)) {
        gsVM* vm = WUIScriptVM();
        vm->m_debug = GS_DEBUG_DESC;
        vm->m_errhandler = ReportError;
        if (!WUIScriptLoad(script)) {
            fprintf(stderr, "wui: cannot load the script %s\n", script);
            r = 2;
        } else {
            r = gs_runmain(vm, arg);
            // A top-level dialog closing quits the loop; others may be open.
            while (cWnd::GetHWNDCount() > 0) app.Run();
        }
    }
    app.Done();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        fputs("usage: wui SCRIPT.gs [ARG]\n", stderr);
        return 2;
    }
    D9_EngineInit("", Output, 0);
    D9_LogSetChannel(D9_LOG_GS, "GS ", D9_LOGFLAG_OPEN | D9_LOGFLAG_CALLBACK, 0xFF0040FF);
    int r = 1;
    D9_EngineGuard([&] { r = Run(argv[1], argc == 3 ? argv[2] : ""); });
    D9_EngineDone(true);
    fflush(stdout);
    return r;
}
