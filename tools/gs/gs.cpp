// gs: runs DO9 scripts from the command line.
//
//   gs FILE [ARG]     compiles FILE and calls its main with ARG ("" when absent)
//   gs -e TEXT        runs TEXT at once, as a button command is run
//   gs --list FILE    compiles FILE and prints the environment listing
//
// Scripts have the default, file and Windows libraries. print and println
// write to standard output; error reports and every other log line go to
// standard error. The exit status is 0 when everything ran,
// else the script error code that stopped it.
#include <cstdio>
#include <cstring>

#include "Engine/Common/D9Engine.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Engine/Gs/gslib_file.h"
#include "Engine/Gs/gslib_win.h"

namespace {

bool g_reporting = false; // while the error handler writes, script output goes to stderr

int Output(int channel, const char* text)
{
    fputs(text, channel == D9_LOG_GS && !g_reporting ? stdout : stderr);
    return 0;
}

void ReportError(gsVM* vm, gsErrorInfo* info)
{
    fflush(stdout);
    g_reporting = true;
    GSErrHandler(vm, info);
    g_reporting = false;
}

int Usage()
{
    fputs("usage: gs FILE [ARG] | gs -e TEXT | gs --list FILE\n", stderr);
    return 2;
}

int RunMain(gsVM* vm, const char* path, const char* arg)
{
    int r = gs_compilefile(vm, path);
    if (r) return r;
    return gs_runmain(vm, arg);
}

int Run(int argc, char** argv)
{
    if (argc < 2) return Usage();
    gsVM* vm = gs_init(1024);
    gslib_file(vm);
    gslib_win(vm);
    vm->m_debug = GS_DEBUG_DESC;
    vm->m_errhandler = ReportError;
    int r;
    if (strcmp(argv[1], "-e") == 0 && argc == 3) {
        r = gs_dostring(vm, argv[2]);
    } else if (strcmp(argv[1], "--list") == 0 && argc == 3) {
        r = gs_compilefile(vm, argv[2]);
        if (!r) vm->m_env->LogEnv();
    } else if (argv[1][0] != '-' && argc <= 3) {
        r = RunMain(vm, argv[1], argc == 3 ? argv[2] : "");
    } else {
        r = Usage();
    }
    gs_done(vm);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    D9_EngineInit("", Output, 0);
    D9_LogSetChannel(D9_LOG_GS, "GS ", D9_LOGFLAG_OPEN | D9_LOGFLAG_CALLBACK, 0xFF0040FF);
    F9_Init();
    int r = 1;
    D9_EngineGuard([&] { r = Run(argc, argv); });
    F9_Done();
    D9_EngineDone(true);
    fflush(stdout);
    return r;
}
