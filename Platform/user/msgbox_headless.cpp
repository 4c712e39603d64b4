// Message boxes: the test hook answers when set; otherwise the window side's
// box when it installed one; otherwise the caption and text go to standard
// error and the answer comes from SETUP_MSGBOX_ANSWER or the box's first
// button. This file and message_beep.cpp are built into platform_base, the
// library without the window system, so that the engine and the command-line
// tools get MessageBoxA and MessageBeep there.
#include "user/msgbox_headless.h"

#include "platform_test.h"
#include "w32/user32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

plat_MessageBoxHook g_hook = nullptr;
plat::WindowMessageBox g_windowBox = nullptr;

int FirstButton(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

int AnswerFromEnvironment(UINT type)
{
    static const struct {
        const char* name;
        int id;
    } answers[] = {{"IDOK", IDOK},         {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
                   {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},       {"IDNO", IDNO}};
    const char* env = getenv("SETUP_MSGBOX_ANSWER");
    if (env)
        for (const auto& a : answers)
            if (strcmp(env, a.name) == 0) return a.id;
    return FirstButton(type);
}

} // namespace

void plat::SetWindowMessageBox(WindowMessageBox box)
{
    g_windowBox = box;
}

void plat_SetMessageBoxHook(plat_MessageBoxHook hook)
{
    g_hook = hook;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (g_hook) return g_hook(text, caption, type);
    if (g_windowBox) return g_windowBox(owner, text, caption, type);
    fprintf(stderr, "[%s]\n%s\n", caption ? caption : "Error", text ? text : "");
    return AnswerFromEnvironment(type);
}
