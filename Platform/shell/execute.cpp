// Opening documents, folders and addresses with the desktop's handler, or
// starting a program, as the shell's "open" verb does.
#include "w32/kernel32.h"
#include "w32/shell32.h"

#include "kernel/command_line.h"
#include "kernel/fs_path.h"
#include "kernel/spawn.h"

#include <errno.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Any value above 32 means success.
HINSTANCE const kDone = reinterpret_cast<HINSTANCE>(intptr_t(42));

HINSTANCE Result(int code)
{
    return reinterpret_cast<HINSTANCE>(intptr_t(code));
}

bool IsOpenVerb(LPCSTR verb)
{
    if (!verb) return true;
    const char* open = "open";
    for (; *verb && *open && tolower((unsigned char)*verb) == *open; verb++, open++) {}
    return !*verb && !*open;
}

// "scheme:..." with a scheme of two characters or more, so that a drive
// letter ("C:") is not taken for one.
bool IsAddress(const char* file)
{
    if (!isalpha((unsigned char)file[0])) return false;
    size_t n = 1;
    while (isalnum((unsigned char)file[n]) || file[n] == '+' || file[n] == '-' || file[n] == '.') n++;
    return n >= 2 && file[n] == ':';
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

HINSTANCE SpawnFailure(int error, int missing)
{
    switch (error) {
    case ENOENT: return Result(missing);
    case EACCES:
    case EPERM: return Result(SE_ERR_ACCESSDENIED);
    case ENOMEM:
    case EAGAIN: return Result(SE_ERR_OOM);
    default: return Result(SE_ERR_NOASSOC);
    }
}

// Runs the desktop's handler for target without waiting for it.
HINSTANCE OpenWithHandler(const std::string& target, const std::string& folder)
{
    pid_t pid = plat_Spawn("xdg-open", {"xdg-open", target}, folder, true);
    if (pid < 0) return SpawnFailure(errno, SE_ERR_NOASSOC);
    plat_ReleaseChild(pid);
    return kDone;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, int)
{
    if (!IsOpenVerb(verb)) return Result(SE_ERR_NOASSOC);
    if (!file || !*file) return Result(SE_ERR_FNF);

    std::string start;
    if (folder && *folder) {
        start = plat_NativePath(folder, true);
        if (start.empty()) return Result(SE_ERR_PNF);
    }
    if (IsAddress(file)) return OpenWithHandler(file, start);

    std::string name = file;
    if (!start.empty() && !IsSeparator(name[0])) name = start + "/" + name;
    std::string path;
    // A document is never run, whatever its first bytes or its mode say: a
    // text that starts with "MZ" or "#!" is still a text.
    if (!plat_IsProgramName(name.c_str())) {
        path = plat_ExistingPath(name.c_str());
        return path.empty() ? Result(SE_ERR_FNF) : OpenWithHandler(path, start);
    }
    platProgram kind = plat_FindProgram(name.c_str(), path);
    if (kind == platProgram::Missing) return Result(SE_ERR_FNF);
    if (kind == platProgram::Document) return OpenWithHandler(path, start);

    std::vector<std::string> argv = plat_ProgramCommand(kind, path);
    if (argv.empty()) return Result(SE_ERR_NOASSOC);
    std::vector<std::string> arguments = plat_SplitArguments(parameters);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_t pid = plat_Spawn(argv[0], argv, start);
    if (pid < 0) return SpawnFailure(errno, SE_ERR_FNF);
    plat_ReleaseChild(pid);
    return kDone;
}
