/*
 * Turns a Windows-style path into a native one: an exact match is returned at once, otherwise the
 * path is split into parts and each part missing as written is replaced by a folder entry equal to
 * it up to ASCII case. FindNoCase scans one whole folder per missing part, so the cost grows with
 * the size of those folders.
 */
#include "kernel/fs_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace {

// lstat, so a dangling symbolic link counts as existing and its name is kept as written.
bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameNoCase(const char* a, const std::string& b)
{
    size_t i = 0;
    for (; a[i] && i < b.size(); i++) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return a[i] == 0 && i == b.size();
}

// The entry of folder that equals part without regard to case; "" when none.
std::string FindNoCase(const std::string& folder, const std::string& part)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return "";
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        // Keeping the smaller name gives the first in byte order whatever order readdir returns:
        // of "README" and "readme", "README".
        if (SameNoCase(entry->d_name, part) && (best.empty() || best > entry->d_name)) best = entry->d_name;
    }
    closedir(dir);
    return best;
}

} // namespace

std::string plat_NativePath(const char* path, bool mustExist)
{
    if (!path || !*path) return "";
    std::string native(path);
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    if (Exists(native)) return native;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos) end = native.size();
        if (end > start) parts.push_back(native.substr(start, end - start));
        start = end + 1;
    }

    // result always ends with '/' (or is empty) before a part is added.
    std::string result = native[0] == '/' ? "/" : "";
    bool found = true;
    for (size_t i = 0; i < parts.size(); i++) {
        const std::string& part = parts[i];
        std::string name = part;
        // Once a part is not found, its folder does not exist, so the later parts are not looked
        // up.
        if (found && part != "." && part != ".." && !Exists(result + part)) {
            name = FindNoCase(result, part);
            if (name.empty()) {
                if (mustExist) return "";
                found = false;
                name = part;
            }
        }
        result += name;
        if (i + 1 < parts.size()) result += '/';
    }
    if (native.back() == '/' && result.back() != '/') result += '/';
    return result;
}
