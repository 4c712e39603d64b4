// File attributes.
#include "Platform/fs_path.h"
#include "Platform/w32_file.h"

#include <sys/stat.h>

#include <string>

DWORD GetFileAttributesA(LPCSTR name)
{
    std::string path = plat_NativePath(name, true);
    struct stat st;
    // A name that does not resolve or cannot be stat'ed reports INVALID_FILE_ATTRIBUTES.
    if (path.empty() || stat(path.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit counts.
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    // A writable regular file has no flag set and so reports FILE_ATTRIBUTE_NORMAL.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
