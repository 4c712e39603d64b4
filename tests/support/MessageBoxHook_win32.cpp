// The message-box hook of the tests on Windows: the executable's import slot
// of MessageBoxA is pointed at a function that asks the hook, so every box of
// the engine (all reach user32 through that one slot) is answered without a
// window.
#include "Platform/platform_test.h"
#include "Platform/w32.h"

extern "C" {
extern decltype(&MessageBoxA) __imp_MessageBoxA;
}

namespace {

plat_MessageBoxHook g_hook = nullptr;
decltype(&MessageBoxA) g_original = nullptr;

int WINAPI HookedBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    return g_hook(text, caption, type);
}

void SetImport(decltype(&MessageBoxA) target)
{
    DWORD protection = 0;
    VirtualProtect(&__imp_MessageBoxA, sizeof(__imp_MessageBoxA), PAGE_READWRITE, &protection);
    __imp_MessageBoxA = target;
    VirtualProtect(&__imp_MessageBoxA, sizeof(__imp_MessageBoxA), protection, &protection);
}

} // namespace

void plat_SetMessageBoxHook(plat_MessageBoxHook hook)
{
    if (!g_original) g_original = __imp_MessageBoxA;
    g_hook = hook;
    SetImport(hook ? HookedBox : g_original);
}
