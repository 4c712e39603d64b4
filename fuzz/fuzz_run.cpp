// Compiles arbitrary bytes as a DO9 program and as a run-at-once string and
// runs them under an instruction budget. Every input must end (the budget
// bounds loops and recursion) without a crash, an out-of-bounds access or a
// tracked block left over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Platform/platform_test.h"
#include "Platform/w32.h"

namespace {

// Natives that would wait for the console or read files are replaced.
int NoInput(gsVM* vm)
{
    gs_pushint(vm, 0);
    return 1;
}

void Run(const char* buffer, int size)
{
    gsVM* vm = gs_init(256);
    vm->m_debug = 0;
    for (const char* name : {"scanln", "getch", "gs_compilefile", "gs_dofile"}) gs_regfn(vm, name, NoInput);
    vm->m_budget = 20000;
    if (gs_compilebuffer(vm, buffer, size, "fuzz.gs") == 0) {
        int f = vm->m_env->FindFn("main");
        const gsFn* fn = vm->m_env->GetFn(f);
        if (fn && (fn->m_flags & GSFN_SCRIPT) && !(fn->m_flags & GSFN_DECLARED)) {
            gs_pushstr(vm, "arg");
            gs_runfn(vm, f, 1);
            gso_del(&vm->m_s[--vm->m_sp]);
        }
    }
    vm->m_budget = 20000;
    gs_dobuffer(vm, buffer, size, nullptr);
    if (vm->m_sp != 0 || vm->m_cp != 0) abort();
    gs_done(vm);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file manager's own blocks stay alive between inputs.
    static const int baseline = [] {
        D9_LogInitChannels(0);
        D9_MemInit();
        F9_Init();
        // Assertions and message boxes answer "ignore" and go on.
        plat_SetMessageBoxHook([](const char*, const char*, unsigned) { return IDNO; });
        return D9_MemBlockCount();
    }();
    if (size > 1 << 16) return 0;
    std::vector<char> buffer(data, data + size);
    buffer.resize(size + 2, 0);
    try {
        Run(buffer.data(), (int)buffer.size());
    } catch (const d9Exception&) {
        abort();
    }
    if (D9_MemBlockCount() != baseline) abort();
    return 0;
}
