// Folders, file deletion (also at the end of the process), the current folder
// and free disk space.
#include "w32/kernel32.h"

#include "kernel/fs_path.h"
#include "kernel/link_companion.h"
#include "kernel/spawn.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
    // The entry itself is judged, never what a link leads to.
    std::string native = plat_NativePath(name, true);
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return FALSE;
    if (unlink(native.c_str()) != 0) return FALSE;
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

namespace {

// The file system holding folder (the current folder when null) and its
// block size.
bool FileSystem(LPCSTR folder, struct statvfs& fs, uint64_t& unit)
{
    std::string native = folder ? plat_NativePath(folder, true) : ".";
    if (native.empty() || statvfs(native.c_str(), &fs) != 0) return false;
    unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    return true;
}

void Store(LPDWORD out, uint64_t value)
{
    if (out) *out = DWORD(std::min<uint64_t>(value, 0xFFFFFFFFu));
}

// Files and folders to remove at exit, in order. The list is never
// destroyed: it must outlive the exit handler.
std::vector<std::string>& RemovedAtExit()
{
    static std::vector<std::string>* paths = [] {
        atexit([] {
            for (const std::string& path : RemovedAtExit())
                if (unlink(path.c_str()) != 0) rmdir(path.c_str());
        });
        return new std::vector<std::string>();
    }();
    return *paths;
}

} // namespace

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total, PULARGE_INTEGER totalFree)
{
    struct statvfs fs;
    uint64_t unit;
    if (!FileSystem(folder, fs, unit)) return FALSE;
    if (freeToCaller) freeToCaller->QuadPart = uint64_t(fs.f_bavail) * unit;
    if (total) total->QuadPart = uint64_t(fs.f_blocks) * unit;
    if (totalFree) totalFree->QuadPart = uint64_t(fs.f_bfree) * unit;
    return TRUE;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters)
{
    struct statvfs fs;
    uint64_t unit;
    if (!FileSystem(root, fs, unit)) return FALSE;
    Store(sectorsPerCluster, 1);
    Store(bytesPerSector, unit);
    Store(freeClusters, fs.f_bavail);
    Store(totalClusters, fs.f_blocks);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags)
{
    if (newName || flags != MOVEFILE_DELAY_UNTIL_REBOOT) return FALSE;
    // Absolute: the current folder may change before the end.
    std::string path = plat_ExistingPath(existing);
    if (path.empty()) return FALSE;
    RemovedAtExit().push_back(path);
    return TRUE;
}
