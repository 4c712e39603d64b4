#include "kernel/spawn.h"

#include "kernel/fs_path.h"
#include "w32/kernel32.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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

} // namespace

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
