// Full path names and the executable's own path.
#include "w32/kernel32.h"

#include <errno.h>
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

HMODULE GetModuleHandleA(LPCSTR name)
{
    static char program;
    return name ? nullptr : reinterpret_cast<HMODULE>(&program);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR out, DWORD size)
{
    if ((module && module != GetModuleHandleA(nullptr)) || !out || size == 0) return 0;
    std::vector<char> buffer(256);
    ssize_t length;
    for (;;) {
        length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return 0;
        if (size_t(length) < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    // A name that does not fit is cut to size-1 characters and the result is
    // size, so the caller can tell it was cut.
    if (size_t(length) >= size) {
        memcpy(out, buffer.data(), size - 1);
        out[size - 1] = 0;
        return size;
    }
    memcpy(out, buffer.data(), size_t(length));
    out[length] = 0;
    return DWORD(length);
}
