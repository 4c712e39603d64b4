// Processes: starting programs, their handles and the process's own command
// line.
#include "w32/kernel32.h"

#include "kernel/command_line.h"
#include "kernel/fs_path.h"
#include "kernel/spawn.h"
#include "w32/crt.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// What a process or thread handle stands for. Only the process handle holds
// on to the child: closing it lets the child be collected.
struct platKernelObject {
    pid_t pid;
    bool process;
};

std::set<platKernelObject*>& Handles()
{
    static std::set<platKernelObject*> handles;
    return handles;
}

HANDLE NewHandle(pid_t pid, bool process)
{
    platKernelObject* object = new platKernelObject{pid, process};
    Handles().insert(object);
    return object;
}

// The Windows subsystem a Windows program runs in, by the machine of its PE
// header: a 64-bit one (x86-64, ARM64) or a 32-bit one; a DOS program without
// that header.
DWORD WindowsBinaryType(const std::string& path)
{
    int fd = _sopen(path.c_str(), _O_RDONLY, _SH_DENYNO);
    if (fd < 0) return SCS_DOS_BINARY;
    unsigned char at[4], header[6];
    DWORD type = SCS_DOS_BINARY;
    if (pread(fd, at, sizeof at, 0x3C) == sizeof at) {
        off_t offset = off_t(at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24);
        if (pread(fd, header, sizeof header, offset) == sizeof header && memcmp(header, "PE\0\0", 4) == 0) {
            unsigned machine = header[4] | header[5] << 8;
            type = machine == 0x8664 || machine == 0xAA64 ? SCS_64BIT_BINARY : SCS_32BIT_BINARY;
        }
    }
    _close(fd);
    return type;
}

} // namespace

BOOL GetBinaryTypeA(LPCSTR name, LPDWORD type)
{
    std::string path;
    platProgram kind = plat_FindProgram(name, path);
    if (!type || !plat_CanStart(kind)) return FALSE;
    *type = kind == platProgram::Native ? SCS_POSIX_BINARY : WindowsBinaryType(path);
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    auto found = Handles().find(static_cast<platKernelObject*>(handle));
    if (found == Handles().end()) return FALSE;
    platKernelObject* object = *found;
    Handles().erase(found);
    if (object->process) plat_ReleaseChild(object->pid);
    delete object;
    return TRUE;
}

BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD,
                    LPVOID environment, LPCSTR folder, LPSTARTUPINFOA, LPPROCESS_INFORMATION info)
{
    if (environment) return FALSE;
    std::vector<std::string> argv = plat_SplitCommandLine(commandLine);
    const char* program = application ? application : argv.empty() ? nullptr : argv[0].c_str();
    if (!program || !*program) return FALSE;
    if (argv.empty()) argv.push_back(program);

    std::string start;
    if (folder) {
        start = plat_NativePath(folder, true);
        if (start.empty()) return FALSE;
    }
    // The program's name is resolved before the child changes folder; the
    // command that runs it takes the place of argv[0].
    std::string path;
    std::vector<std::string> command = plat_ProgramCommand(plat_FindProgram(program, path), path);
    if (command.empty()) return FALSE;
    command.insert(command.end(), argv.begin() + 1, argv.end());
    pid_t pid = plat_Spawn(command[0], command, start);
    if (pid < 0) return FALSE;
    if (!info) {
        plat_ReleaseChild(pid);
        return TRUE;
    }
    info->hProcess = NewHandle(pid, true);
    info->hThread = NewHandle(pid, false);
    info->dwProcessId = DWORD(pid);
    info->dwThreadId = DWORD(pid);
    return TRUE;
}

LPSTR GetCommandLineA()
{
    static std::string line = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string joined;
        size_t start = 0;
        for (size_t end; (end = raw.find('\0', start)) != std::string::npos; start = end + 1) {
            std::string arg = raw.substr(start, end - start);
            if (start != 0) joined += ' ';
            joined += plat_QuoteArgument(arg);
        }
        return joined;
    }();
    return line.data();
}
