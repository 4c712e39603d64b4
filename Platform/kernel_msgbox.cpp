// Message boxes: the test hook answers when set; otherwise a back end with a
// display shows a real box; without a display the caption and text go to
// standard error and the answer comes from SETUP_MSGBOX_ANSWER or the box's
// first button.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/backend.h"
#include "Platform/platform_test.h"
#include "Platform/w32.h"

namespace {

plat_MessageBoxHook g_hook = nullptr;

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
    } answers[] = {{"IDOK", IDOK},       {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
                   {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},       {"IDNO", IDNO}};
    const char* env = getenv("SETUP_MSGBOX_ANSWER");
    if (env)
        for (const auto& a : answers)
            if (strcmp(env, a.name) == 0) return a.id;
    return FirstButton(type);
}

} // namespace

void plat_SetMessageBoxHook(plat_MessageBoxHook hook) { g_hook = hook; }

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (g_hook) return g_hook(text, caption, type);
    int shown = plat::TheBackend().MessageBox(owner, text, caption, type);
    if (shown >= 0) return shown;
    fprintf(stderr, "[%s]\n%s\n", caption ? caption : "Error", text ? text : "");
    return AnswerFromEnvironment(type);
}
