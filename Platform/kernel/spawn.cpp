#include "kernel/spawn.h"

#include "kernel/fs_path.h"
#include "w32/crt.h"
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

// What is at path: a regular file with its first bytes and its mode, or
// not (missing, a folder, a pipe, a link that leads nowhere).
struct FileHead {
    bool regular = false;
    mode_t mode = 0;
    std::string magic;
};

FileHead Head(const std::string& path)
{
    FileHead head;
    int fd = _sopen(path.c_str(), _O_RDONLY, _SH_DENYNO);
    struct stat st;
    if (fd < 0) return head;
    if (fstat(fd, &st) == 0) {
        head.regular = true;
        head.mode = st.st_mode;
        char magic[4];
        ssize_t got = read(fd, magic, sizeof(magic));
        head.magic.assign(magic, got > 0 ? size_t(got) : 0);
    }
    _close(fd);
    return head;
}

// What a file that is there stands for; only a regular file may be a
// program.
platProgram KindOf(const FileHead& head)
{
    if (head.magic.compare(0, 2, "MZ") == 0) return platProgram::Windows;
    bool executable = head.mode & (S_IXUSR | S_IXGRP | S_IXOTH);
    bool native = head.magic == "\177ELF" || head.magic.compare(0, 2, "#!") == 0;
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

bool plat_IsProgramName(const char* name)
{
    size_t length = name ? strlen(name) : 0;
    return length > 4 && strcasecmp(name + length - 4, ".exe") == 0;
}

platProgram plat_FindProgram(const char* name, std::string& path)
{
    path = name && *name ? plat_ExistingPath(name) : "";
    FileHead head = path.empty() ? FileHead() : Head(path);
    if (head.regular) return KindOf(head);
    if (plat_IsProgramName(name)) {
        std::string native = plat_ExistingPath(std::string(name, strlen(name) - 4).c_str());
        FileHead nativeHead = native.empty() ? FileHead() : Head(native);
        if (nativeHead.regular && KindOf(nativeHead) == platProgram::Native) {
            path = native;
            return platProgram::Native;
        }
    }
    // A folder, a pipe or a link that leads nowhere may still be opened by
    // the desktop; only a name that leads to nothing at all is missing.
    return path.empty() ? platProgram::Missing : platProgram::Document;
}

bool plat_CanStart(platProgram kind)
{
    return kind == platProgram::Native || (kind == platProgram::Windows && !FindOnPath("wine").empty());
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
