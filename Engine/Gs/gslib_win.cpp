// The Windows library: scripts hand work to the operating system (open a
// document or address, start a program), read the process command line, ask
// with a message box and play a system sound.
#include "Engine/Gs/gslib_win.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9String.h"
#include "Engine/Gs/gs.h"
#include "Platform/w32.h"

namespace {

// The shared check of gs_shell, gs_launch and gs_messagebox: at least one
// argument, and the first a string. Gives the string (null for a void one)
// or false after the check raised its error.
bool FirstText(gsVM* vm, const char*& text)
{
    text = nullptr;
    if (!gs_ckparamsmin(vm, 1) || !gs_cktype(vm, 0, GS_STR)) return false;
    text = gs_tostr(vm, 0);
    return true;
}

int gsShell(gsVM* vm)
{
    return D9_Guard("gsShell", [&] {
        const char* file;
        int r = 0;
        if (FirstText(vm, file)) {
            const char* folder = gs_argoptstr(vm, 1);
            const char* parameters = gs_argoptstr(vm, 2);
            HINSTANCE instance = ShellExecuteA(nullptr, "open", file, parameters, folder, SW_SHOW);
            r = reinterpret_cast<intptr_t>(instance) > 32;
        }
        gs_pushint(vm, r);
        return 1;
    });
}

// The handles of the new process are not used: they are released at once.
int gsLaunch(gsVM* vm)
{
    return D9_Guard("gsLaunch", [&] {
        const char* program;
        int r = 0;
        if (FirstText(vm, program)) {
            const char* folder = gs_argoptstr(vm, 1);
            // The command line is handed over writable, as the call allows.
            const char* line = gs_argoptstr(vm, 2);
            char* commandline = line ? sstrdup(line) : nullptr;
            STARTUPINFOA startup{};
            startup.cb = sizeof(startup);
            PROCESS_INFORMATION info{};
            r = CreateProcessA(program, commandline, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info);
            if (r) {
                CloseHandle(info.hThread);
                CloseHandle(info.hProcess);
            }
            if (commandline) D9_Free(commandline, __FILE__, __LINE__, "gsLaunch");
        }
        gs_pushint(vm, r);
        return 1;
    });
}

int gsCommandLine(gsVM* vm)
{
    return D9_Guard("gsCommandLine", [&] {
        gs_pushstr(vm, GetCommandLineA());
        return 1;
    });
}

int gsMessageBox(gsVM* vm)
{
    return D9_Guard("gsMessageBox", [&] {
        const char* text;
        int r = 0;
        if (FirstText(vm, text)) {
            const char* caption = gs_argoptstr(vm, 1);
            UINT type = gs_argopt(vm, 2, GS_INT) ? (UINT)gs_toint(vm, 2) : MB_OK;
            r = MessageBoxA(nullptr, text, caption, type);
        }
        gs_pushint(vm, r);
        return 1;
    });
}

// One integer argument chooses the sound; anything else is the simple beep.
int gsMessageBeep(gsVM* vm)
{
    return D9_Guard("gsMessageBeep", [&] {
        UINT type = gs_params(vm) == 1 && gs_cktype(vm, 0, GS_INT) ? (UINT)gs_toint(vm, 0) : 0xFFFFFFFFu;
        gs_pushint(vm, MessageBeep(type));
        return 1;
    });
}

#define GS_WINCONST(name) \
    {                     \
#name, (int)name  \
    }
const gsConstEntry kConstants[] = {
    GS_WINCONST(MB_ABORTRETRYIGNORE),
    GS_WINCONST(MB_OK),
    GS_WINCONST(MB_OKCANCEL),
    GS_WINCONST(MB_RETRYCANCEL),
    GS_WINCONST(MB_YESNO),
    GS_WINCONST(MB_YESNOCANCEL),
    GS_WINCONST(MB_ICONEXCLAMATION),
    GS_WINCONST(MB_ICONQUESTION),
    GS_WINCONST(MB_ICONERROR),
    GS_WINCONST(MB_SYSTEMMODAL),
    GS_WINCONST(IDABORT),
    GS_WINCONST(IDCANCEL),
    GS_WINCONST(IDIGNORE),
    GS_WINCONST(IDNO),
    GS_WINCONST(IDOK),
    GS_WINCONST(IDRETRY),
    GS_WINCONST(IDYES),
};
#undef GS_WINCONST
static_assert(sizeof(kConstants) / sizeof(kConstants[0]) == 17, "the Windows library has 17 constants");

const gsNativeEntry kFunctions[] = {
    {"gs_shell", gsShell},           {"gs_launch", gsLaunch},           {"gs_commandline", gsCommandLine},
    {"gs_messagebox", gsMessageBox}, {"gs_messagebeep", gsMessageBeep},
};

} // namespace

void gslib_win(gsVM* vm)
{
    gs_reglib(vm, "gslib_win", kConstants, kFunctions);
}
