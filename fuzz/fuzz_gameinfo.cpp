// Reads arbitrary bytes as the game's info file data\vorbo.inf through the
// setup function AppGetGameInfo, asking for each key the setup script asks
// for and a few a hostile script could. Every call must give a string of at
// most 255 characters that, with its line breaks turned back into "\n",
// stands in the file, without a crash, a read outside the text or a tracked
// block left over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Setup/SetupFunc.h"

namespace {

const char* const kKeys[] = {"game_title",   "game_version",  "game_author",    "game_website", "game_readme",
                             "game_about",   "game_shortcut", "game_languages", "game",         "",
                             "game_title = "};

// The value as it stood in the file: each blank and line feed that stood
// for "\n" made a backslash and an n again.
std::string AsWritten(const char* value)
{
    std::string text = value;
    for (size_t at = text.find(" \n"); at != std::string::npos; at = text.find(" \n", at + 2))
        text.replace(at, 2, "\\n");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file manager's own blocks stay alive between inputs.
    static const int baseline = [] {
        D9_LogInitChannels(0);
        D9_MemInit();
        F9_Init();
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("d9-fuzz-gameinfo-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder / "data");
        std::filesystem::current_path(folder);
        return D9_MemBlockCount();
    }();
    if (size > 1 << 16) return 0;
    {
        std::ofstream out("data/vorbo.inf", std::ios::binary | std::ios::trunc);
        out.write((const char*)data, (std::streamsize)size);
    }
    const std::string text((const char*)data, size);

    gsVM* vm = gs_init(64);
    vm->m_debug = 0;
    SetupFuncRegister(vm);
    int function = vm->m_env->FindFn("AppGetGameInfo");
    for (const char* key : kKeys) {
        gs_pushstr(vm, key);
        gs_runfn(vm, function, 1);
        gsObj result = vm->m_s[--vm->m_sp];
        if (result.type != GS_STR || !result.s) abort();
        if (strlen(result.s) > 255) abort();
        if (result.s[0] && text.find(AsWritten(result.s)) == std::string::npos) abort();
        gso_del(&result);
    }
    if (vm->m_sp != 0 || vm->m_cp != 0) abort();
    gs_done(vm);
    if (D9_MemBlockCount() != baseline) abort();
    return 0;
}
