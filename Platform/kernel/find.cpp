// Listing folders: FindFirstFileA and the entries after it.
#include "w32/kernel32.h"
#include "w32/kernel32.h"

#include "kernel/fs_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The entries found by FindFirstFileA; the handle points at one of these.
struct platFind {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// '*' and '?' against name, without regard to (ASCII) case.
bool Match(const char* pattern, const char* name)
{
    // The last '*' seen and the name position it was tried at, to backtrack.
    const char* star = nullptr;
    const char* retry = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            retry = name;
        } else if (*pattern == '?' || (*pattern && Lower(*pattern) == Lower(*name))) {
            pattern++;
            name++;
        } else if (star) {
            pattern = star + 1;
            name = ++retry;
        } else {
            return false;
        }
    }
    while (*pattern == '*') pattern++;
    return !*pattern;
}

// A last part ending in ".*" also matches names without an extension, as
// "*.*" matches every name.
bool MatchName(const std::string& pattern, const char* name)
{
    if (Match(pattern.c_str(), name)) return true;
    size_t n = pattern.size();
    return n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 && !strchr(name, '.') &&
           Match(pattern.substr(0, n - 2).c_str(), name);
}

FILETIME FileTime(const timespec& t)
{
    // 100 ns units from 1601-01-01 to 1970-01-01.
    const uint64_t kEpoch = 116444736000000000ull;
    uint64_t units = kEpoch + uint64_t(t.tv_sec) * 10000000ull + uint64_t(t.tv_nsec) / 100;
    return FILETIME{DWORD(units), DWORD(units >> 32)};
}

// The entry for name in folder; false when it cannot be described (a
// dangling link).
bool Describe(const std::string& folder, const char* name, WIN32_FIND_DATAA& data)
{
    std::string path = folder + "/" + name;
    struct stat st, link;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || stat(path.c_str(), &st) != 0 || lstat(path.c_str(), &link) != 0)
        return false;
    data = WIN32_FIND_DATAA{};
    data.dwFileAttributes = attributes | (S_ISLNK(link.st_mode) ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    data.ftCreationTime = FileTime(st.st_ctim);
    data.ftLastAccessTime = FileTime(st.st_atim);
    data.ftLastWriteTime = FileTime(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    data.nFileSizeHigh = DWORD(size >> 32);
    data.nFileSizeLow = DWORD(size);
    strncpy(data.cFileName, name, sizeof(data.cFileName) - 1);
    return true;
}

// Name order without regard to case, then by bytes so the order is total.
bool Before(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
{
    for (size_t i = 0;; i++) {
        char x = Lower(a.cFileName[i]), y = Lower(b.cFileName[i]);
        if (x != y) return (unsigned char)x < (unsigned char)y;
        if (!x) return strcmp(a.cFileName, b.cFileName) < 0;
    }
}

bool Next(platFind* find, LPWIN32_FIND_DATAA data)
{
    if (find->next >= find->entries.size()) return false;
    *data = find->entries[find->next++];
    return true;
}

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (!pattern || !data) return INVALID_HANDLE_VALUE;
    std::string text = pattern;
    size_t cut = text.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : text.substr(0, cut);
    std::string last = cut == std::string::npos ? text : text.substr(cut + 1);
    if (last.empty()) return INVALID_HANDLE_VALUE;
    std::string native = plat_NativePath(folder.c_str(), true);
    DIR* dir = native.empty() ? nullptr : opendir(native.c_str());
    if (!dir) return INVALID_HANDLE_VALUE;

    platFind* find = new platFind;
    while (const dirent* entry = readdir(dir)) {
        WIN32_FIND_DATAA entrydata;
        if (strlen(entry->d_name) < MAX_PATH && MatchName(last, entry->d_name) &&
            Describe(native, entry->d_name, entrydata))
            find->entries.push_back(entrydata);
    }
    closedir(dir);
    std::sort(find->entries.begin(), find->entries.end(), Before);
    if (!Next(find, data)) {
        delete find;
        return INVALID_HANDLE_VALUE;
    }
    return find;
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data)
{
    if (!find || find == INVALID_HANDLE_VALUE || !data) return FALSE;
    return Next(static_cast<platFind*>(find), data);
}

BOOL FindClose(HANDLE find)
{
    if (!find || find == INVALID_HANDLE_VALUE) return FALSE;
    delete static_cast<platFind*>(find);
    return TRUE;
}
