// File attributes, and the run time's file opening with Windows names.
#include "kernel/fs_path.h"
#include "w32/crt.h"
#include "w32/kernel32.h"

#include <sys/stat.h>

#include <string>

DWORD GetFileAttributesA(LPCSTR name)
{
    std::string path = plat_NativePath(name, true);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

FILE* _fsopen(const char* name, const char* mode, int)
{
    if (!name || !mode) return nullptr;
    bool existing = mode[0] == 'r';
    std::string path = plat_NativePath(name, existing);
    // The C library would open a folder for reading, which Windows refuses.
    if (path.empty() || (existing && (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY))) return nullptr;
    return fopen(path.c_str(), mode);
}
