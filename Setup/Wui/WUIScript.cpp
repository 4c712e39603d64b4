#include "Setup/Wui/WUIScript.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Gs/gs.h"
#include "Engine/Gs/gslib_file.h"
#include "Engine/Gs/gslib_win.h"

namespace {

gsVM* g_vm = nullptr;

} // namespace

int WUIScriptInit()
{
    return D9_Guard("WUIScriptInit", [] {
        g_vm = gs_init(1024);
        gslib_file(g_vm);
        gslib_win(g_vm);
        return 1;
    });
}

void WUIScriptDone()
{
    D9_Guard("WUIScriptDone", [] {
        gs_done(g_vm);
        g_vm = nullptr;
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
