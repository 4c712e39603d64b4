// Compiles arbitrary bytes as a DO9 program and as a run-at-once string and
// runs them, with the default, file and Windows libraries, under an
// instruction budget large enough to build deep values and a storage ceiling.
// Every input must end (the budget bounds loops and recursion) without a
// crash, an out-of-bounds access or a tracked block left over.
//
// The file functions work inside a scratch folder that is emptied after each
// input: a path argument that is absolute, names a drive or climbs with ".."
// is refused, and the bytes one input may write are bounded. Nothing starts a
// program, opens a window or rings the bell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Engine/Gs/gslib_file.h"
#include "Engine/Gs/gslib_win.h"
#include "Platform/platform_test.h"
#include "Platform/w32.h"

// A script that grows a string by repeated concatenation reallocates it once
// per step; AddressSanitizer's default quarantine keeps so many of the freed
// buffers, spread over its size classes, that one such input reaches 1.7 GB
// of resident memory. A small quarantine keeps the fuzzer well inside its
// memory limit and still catches a use soon after a free.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

namespace {

const int64_t kBudget = 200000;
const int64_t kCeiling = (int64_t)16 << 20;
const int64_t kWriteBudget = 1 << 20;

std::filesystem::path g_home, g_scratch;
int64_t g_written = 0;

// Natives that would wait for the console, read sources from disk, start a
// program or ring the bell give 0 instead.
int Neutral(gsVM* vm)
{
    gs_pushint(vm, 0);
    return 1;
}

// The file library's own natives, by name, for the confined stand-ins below.
struct Native {
    const char* name;
    bool path;  // the first argument is a path
    bool write; // the first argument is written out (text, or a buffer with its size second)
    gsNativeFn fn;
};
Native g_natives[] = {
    {"gs_fileopen", true, false, nullptr},        {"gs_fileinfo", true, false, nullptr},
    {"gs_filedelete", true, false, nullptr},      {"gs_filefind", true, false, nullptr},
    {"gs_directoryset", true, false, nullptr},    {"gs_directorycreate", true, false, nullptr},
    {"gs_directorydelete", true, false, nullptr}, {"gs_inigetint", true, false, nullptr},
    {"gs_inigetstr", true, false, nullptr},       {"gs_inisetint", true, false, nullptr},
    {"gs_inisetstr", true, false, nullptr},       {"gs_filewritetext", false, true, nullptr},
    {"gs_filewritedata", false, true, nullptr},
};

bool Confined(const char* path)
{
    return !path || (path[0] != '/' && path[0] != '\\' && !strchr(path, ':') && !strstr(path, ".."));
}

// The bytes a write call would put out.
int64_t WriteSize(gsVM* vm)
{
    if (gs_params(vm) < 2) return 0;
    if (gs_isstr(vm, 0)) return gs_tostr(vm, 0) ? (int64_t)strlen(gs_tostr(vm, 0)) + 2 : 2;
    return gs_isint(vm, 1) ? gs_toint(vm, 1) : 0;
}

int Guarded(gsVM* vm)
{
    const char* name = vm->m_env->GetFn(vm->m_fn)->m_name;
    for (const Native& n : g_natives) {
        if (strcmp(n.name, name) != 0) continue;
        if (n.path && gs_params(vm) > 0 && gs_isstr(vm, 0) && !Confined(gs_tostr(vm, 0))) return Neutral(vm);
        if (n.write) {
            g_written += WriteSize(vm) > 0 ? WriteSize(vm) : 0;
            if (g_written > kWriteBudget) return Neutral(vm);
        }
        return n.fn(vm);
    }
    return Neutral(vm);
}

gsVM* Machine()
{
    gsVM* vm = gs_init(256);
    vm->m_debug = 0;
    gslib_file(vm);
    gslib_win(vm);
    for (Native& n : g_natives) {
        n.fn = vm->m_env->GetFn(vm->m_env->FindFn(n.name))->m_native;
        gs_regfn(vm, n.name, Guarded);
    }
    for (const char* name :
         {"scanln", "getch", "gs_compilefile", "gs_dofile", "gs_shell", "gs_launch", "gs_messagebeep"})
        gs_regfn(vm, name, Neutral);
    vm->SetMemLimit(kCeiling);
    return vm;
}

void Run(const char* buffer, int size)
{
    gsVM* vm = Machine();
    g_written = 0;
    vm->m_budget = kBudget;
    if (gs_compilebuffer(vm, buffer, size, "fuzz.gs") == 0) {
        int f = vm->m_env->FindFn("main");
        const gsFn* fn = vm->m_env->GetFn(f);
        if (fn && (fn->m_flags & GSFN_SCRIPT) && !(fn->m_flags & GSFN_DECLARED)) {
            gs_pushstr(vm, "arg");
            gs_runfn(vm, f, 1);
            gso_del(&vm->m_s[--vm->m_sp]);
        }
    }
    vm->m_budget = kBudget;
    gs_dobuffer(vm, buffer, size, nullptr);
    if (vm->m_sp != 0 || vm->m_cp != 0) abort();
    gs_done(vm);
}

// A fresh scratch folder for the whole process. Each input runs inside it; the
// folder is emptied and the fuzzer's own folder is current again after it.
void MakeScratch()
{
    g_home = std::filesystem::current_path();
    g_scratch = std::filesystem::temp_directory_path() / ("d9-fuzz-run-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(g_scratch);
    std::filesystem::create_directories(g_scratch);
}

void LeaveScratch()
{
    std::filesystem::current_path(g_home);
    for (const auto& entry : std::filesystem::directory_iterator(g_scratch)) std::filesystem::remove_all(entry.path());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file manager's own blocks stay alive between inputs.
    static const int baseline = [] {
        D9_LogInitChannels(0);
        D9_MemInit();
        F9_Init();
        MakeScratch();
        // Assertions and message boxes answer "ignore" and go on.
        plat_SetMessageBoxHook([](const char*, const char*, unsigned) { return IDNO; });
        return D9_MemBlockCount();
    }();
    if (size > 1 << 16) return 0;
    std::vector<char> buffer(data, data + size);
    buffer.resize(size + 2, 0);
    std::filesystem::current_path(g_scratch);
    try {
        Run(buffer.data(), (int)buffer.size());
    } catch (const d9Exception&) {
        abort();
    }
    LeaveScratch();
    if (D9_MemBlockCount() != baseline) abort();
    return 0;
}
