// Full path names and the executable's own path.
#include "w32/kernel32.h"

#include <errno.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string CurrentFolder()
{
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE) return "";
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR out, LPSTR* filepart)
{
    if (!name || !*name) return 0;
    std::string joined;
    if (!IsSeparator(name[0])) {
        joined = CurrentFolder();
        if (joined.empty()) return 0;
        joined += '/';
    }
    joined += name;

    // Parts of the result; "." is dropped and ".." removes the part before it,
    // but never climbs above the root.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = start;
        while (end < joined.size() && !IsSeparator(joined[end])) end++;
        std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }

    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    if (full.empty() || IsSeparator(joined.back())) full += '/';

    if (full.size() >= size) return DWORD(full.size() + 1);
    memcpy(out, full.c_str(), full.size() + 1);
    if (filepart) *filepart = full.back() == '/' ? nullptr : out + full.rfind('/') + 1;
    return DWORD(full.size());
}

namespace {

// The path the program was started by (the one execve was given), absolute
// against the folder it started in; "" when unknown.
const std::string& StartedAs()
{
    static const std::string path = [] {
        const char* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        DWORD size = name ? GetFullPathNameA(name, 0, nullptr, nullptr) : 0;
        std::string full(size, '\0');
        if (size == 0 || GetFullPathNameA(name, size, full.data(), nullptr) != size - 1) return std::string();
        full.resize(size - 1);
        return full;
    }();
    return path;
}

// Taken at start-up, before the program can change its current folder.
[[maybe_unused]] const std::string& g_startedAs = StartedAs();

// The running program's file: the path it was started by while that still
// leads to the program's file, else the file itself as the kernel knows it.
std::string ProgramPath()
{
    const std::string& started = StartedAs();
    struct stat byName, running;
    if (!started.empty() && stat(started.c_str(), &byName) == 0 && stat("/proc/self/exe", &running) == 0 &&
        byName.st_dev == running.st_dev && byName.st_ino == running.st_ino)
        return started;
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return "";
        if (size_t(length) < buffer.size()) return std::string(buffer.data(), size_t(length));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR name)
{
    static char program;
    return name ? nullptr : reinterpret_cast<HMODULE>(&program);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR out, DWORD size)
{
    if ((module && module != GetModuleHandleA(nullptr)) || !out || size == 0) return 0;
    std::string path = ProgramPath();
    if (path.empty()) return 0;
    // A name that does not fit is cut to size-1 characters and the result is
    // size, so the caller can tell it was cut.
    if (path.size() >= size) {
        memcpy(out, path.data(), size - 1);
        out[size - 1] = 0;
        return size;
    }
    memcpy(out, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}
