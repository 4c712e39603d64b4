#include "kernel/spawn.h"

#include "kernel/fs_path.h"
#include "w32/kernel32.h"
#include "w32/user32.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Released children that were still running when last looked at.
std::vector<pid_t>& Released()
{
    static std::vector<pid_t> pids;
    return pids;
}

// Collects the released children that have ended; a pid that is no longer
// our child (someone else collected it) is forgotten too.
void CollectEnded()
{
    std::erase_if(Released(), [](pid_t pid) {
        int status;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// The first bytes of a regular file; "" for anything else.
std::string Magic(const std::string& path, struct stat& st)
{
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    char magic[4] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(magic, sizeof(magic));
    return std::string(magic, size_t(in.gcount()));
}

platProgram KindOf(const std::string& path)
{
    struct stat st {};
    std::string magic = Magic(path, st);
    if (magic.compare(0, 2, "MZ") == 0) return platProgram::Windows;
    bool executable = st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH);
    bool native = magic == "\177ELF" || magic.compare(0, 2, "#!") == 0;
    return executable && native ? platProgram::Native : platProgram::Document;
}

// An executable file of that name in a folder of the PATH; "" when none.
std::string FindOnPath(const char* name)
{
    const char* list = getenv("PATH");
    std::string folders = list ? list : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string file = folders.substr(start, end - start) + "/" + name;
        struct stat st;
        if (end > start && stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0)
            return file;
        start = end + 1;
    }
    return "";
}

} // namespace

platProgram plat_FindProgram(const char* name, std::string& path)
{
    path = name && *name ? plat_ExistingPath(name) : "";
    if (!path.empty()) return KindOf(path);
    size_t length = name ? strlen(name) : 0;
    if (length <= 4 || strcasecmp(name + length - 4, ".exe") != 0) return platProgram::Missing;
    std::string native = plat_ExistingPath(std::string(name, length - 4).c_str());
    if (native.empty() || KindOf(native) != platProgram::Native) return platProgram::Missing;
    path = native;
    return platProgram::Native;
}

std::vector<std::string> plat_ProgramCommand(platProgram kind, const std::string& path)
{
    if (kind == platProgram::Native) return {path};
    if (kind != platProgram::Windows) return {};
    std::string wine = FindOnPath("wine");
    if (!wine.empty()) return {wine, path};
    std::string text = path.substr(path.find_last_of('/') + 1) + " is a Windows program; install Wine to run it.";
    MessageBoxA(nullptr, text.c_str(), "Wine is not installed", MB_OK | MB_ICONEXCLAMATION);
    return {};
}

std::string plat_ExistingPath(const char* name)
{
    std::string native = plat_NativePath(name, true);
    if (native.empty() || native[0] == '/') return native;
    DWORD size = GetFullPathNameA(native.c_str(), 0, nullptr, nullptr);
    if (size == 0) return "";
    std::string full(size, '\0');
    if (GetFullPathNameA(native.c_str(), size, full.data(), nullptr) != size - 1) return "";
    full.resize(size - 1);
    return full;
}

pid_t plat_Spawn(const std::string& program, const std::vector<std::string>& argv, const std::string& folder,
                 bool search)
{
    CollectEnded();
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    int error = 0;
    if (!folder.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (!error) error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    if (!error) error = posix_spawnattr_setsigmask(&attributes, &none);
    if (!error) error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error) error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (!error) {
        error = search ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, args.data(), environ)
                       : posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error) {
        errno = error;
        return -1;
    }
    return pid;
}

void plat_ReleaseChild(pid_t pid)
{
    Released().push_back(pid);
    CollectEnded();
}
