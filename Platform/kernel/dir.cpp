// Folders, file deletion, the current folder and free disk space.
#include "w32/kernel32.h"
#include "w32/kernel32.h"

#include "kernel/fs_path.h"
#include "kernel/link_companion.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    std::string native = plat_NativePath(path, false);
    return !native.empty() && mkdir(native.c_str(), 0777) == 0;
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    std::string native = plat_NativePath(path, true);
    return !native.empty() && rmdir(native.c_str()) == 0;
}

BOOL DeleteFileA(LPCSTR name)
{
    DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return FALSE;
    std::string native = plat_NativePath(name, true);
    if (native.empty() || unlink(native.c_str()) != 0) return FALSE;
    // A shortcut's desktop entry goes with it.
    plat_DeleteLinkCompanion(native.c_str());
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR out)
{
    // The full path of "." is the current folder, with the same size rules.
    return GetFullPathNameA(".", size, out, nullptr);
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    std::string native = plat_NativePath(path, true);
    return !native.empty() && chdir(native.c_str()) == 0;
}

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total, PULARGE_INTEGER totalFree)
{
    std::string native = folder ? plat_NativePath(folder, true) : ".";
    struct statvfs fs;
    if (native.empty() || statvfs(native.c_str(), &fs) != 0) return FALSE;
    uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    if (freeToCaller) freeToCaller->QuadPart = uint64_t(fs.f_bavail) * unit;
    if (total) total->QuadPart = uint64_t(fs.f_blocks) * unit;
    if (totalFree) totalFree->QuadPart = uint64_t(fs.f_bfree) * unit;
    return TRUE;
}
