// The setup program's entry point: the engine base around the one setup
// application, and the report of any failure that reaches the top.
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9System.h"
#include "Platform/w32.h"
#include "Setup/SetupApp.h"

#include <cstdio>
#include <cstring>

namespace {

void Banner(const char* line, const char* release = nullptr)
{
    const char* dashes = "------------------------------------------\n";
    D9_Log(D9_LOG_DBG, "%s", dashes);
    D9_Log(D9_LOG_DBG, line, release);
    D9_Log(D9_LOG_DBG, "%s", dashes);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previnstance, LPSTR cmdline, int cmdshow)
{
    // setup.ini switches the optional log channels on; the old log goes.
    int log = 0;
    ini_getint(file_getfullpath("setup.ini"), "ADVANCED", "log", log);
    D9_LogInit("setup.log", nullptr);
    D9_LogInitChannels(log);
    D9_TranslatorInstall();
    D9_MemInit();
    Banner("| ZEPH DEBUG INIT ( %s )           |\n", "_RELEASE");
    try {
        if (E9_Init()) {
            cSetupApp* app = new (__FILE__, __LINE__, "main") cSetupApp;
            if (app->Init(instance, previnstance, cmdline, cmdshow)) app->Run();
            app->Done();
            D9_DeleteObj(app, __FILE__, __LINE__, "main");
            E9_Done();
        }
        D9_TranslatorRestore();
        D9_MemReport(1);
        D9_MemDone();
        Banner("| ZEPH DEBUG DONE                        |\n");
    } catch (...) {
        // The guards on the way have logged their chain; the box shows it.
        D9_LogCapture(1);
        D9_Log(D9_LOG_SYS, "%s\n", "main");
        D9_ShowException();
        D9_TranslatorRestore();
        D9_MemDone();
        Banner("| ZEPH DEBUG EXCEPTION                   |\n");
    }
    return 0;
}

#ifndef _WIN32
namespace {

// The text after the program's name and the blanks that follow it, as
// Windows hands the command line to WinMain.
const char* ArgumentText(const char* line)
{
    line = PathGetArgsA(line);
    return line + strspn(line, " \t");
}

const char* const g_usage = "usage: setup [uninstall]\n"
                            "Sets up the game in the current folder: runs it, changes its options in vorbo.ini,\n"
                            "makes and removes its shortcuts, uninstalls it.\n"
                            "  uninstall    opens the uninstall page\n"
                            "  --help       prints this text\n"
                            "  --version    prints the version\n"
                            "Any other arguments reach the setup script unchanged.\n";

} // namespace

int main()
{
    const char* args = ArgumentText(GetCommandLineA());
    if (strcmp(args, "--help") == 0) {
        fputs(g_usage, stdout);
        return 0;
    }
    if (strcmp(args, "--version") == 0) {
        printf("Tumblekit %s %s\n", SETUP_NAME, SETUP_VERSION);
        return 0;
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(args), SW_SHOW);
}
#endif
