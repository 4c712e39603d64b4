// The setup functions of the files: free space, copying, existence, the
// game's info file and whether the game can start; and the registration of
// them all.
#include "Setup/SetupFunc.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9Parser.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Platform/w32.h"
#include "Setup/SetupArgs.h"
#include "Setup/SetupShell.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// A copy destination holds at most this many characters.
constexpr size_t kCopyPathMax = 255;

// Whole megabytes of a byte count, as an int.
int Megabytes(double bytes)
{
    double mb = bytes / 1048576.0;
    return mb >= double(INT_MAX) ? INT_MAX : int(mb);
}

// Free bytes on a drive, given by its letter; 0 when the drive is unknown.
float GetDriveFreeBytes(char letter)
{
    return D9_Guard("GetDriveFreeBytes", [&] {
        char drive = (char)toupper((unsigned char)letter);
        D9_ASSERT_IN(drive >= 'A' && drive <= 'Z', "GetDriveFreeBytes");
        char root[4];
        snprintf(root, sizeof(root), "%c:\\", drive);
        DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
        if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return 0.0f;
        return (float)((double)sectorsPerCluster * (double)freeClusters * (double)bytesPerSector);
    });
}

// Free megabytes of the file system that holds an absolute folder path. The
// folder may not exist yet (the one to install into): then the nearest folder
// above it that exists decides.
int FolderFreeMegabytes(const char* path)
{
    char folder[MAX_PATH];
    if (strlen(path) >= sizeof(folder)) return 0;
    strcpy(folder, path);
    for (;;) {
        ULARGE_INTEGER available;
        if (GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr)) return Megabytes((double)available.QuadPart);
        char* last = strrchr(folder, '/');
        if (!last) return 0;
        if (last == folder) {
            if (folder[1] == 0) return 0;
            folder[1] = 0;
        } else {
            *last = 0;
        }
    }
}

// A path with a drive letter ("C:...") goes by its drive; an absolute Linux
// path ("/...") by its file system; anything else has no free space.
int gsAppGetFreeSpace(gsVM* vm)
{
    return D9_Guard("gsAppGetFreeSpace", [&] {
        int megabytes = 0;
        if (gs_ckparams(vm, 1) && gs_cktype(vm, 0, GS_STR)) {
            const char* path = SetupArgText(vm, 0);
            if (path[0] && path[1] == ':')
                megabytes = Megabytes(GetDriveFreeBytes(path[0]));
            else if (path[0] == '/')
                megabytes = FolderFreeMegabytes(path);
        }
        gs_pushint(vm, megabytes);
        return 1;
    });
}

// Creates every folder along path: each one named by the text before a
// separator, then the whole path. Errors (an existing folder) are ignored.
void MakeFolders(const char* path)
{
    char folder[MAX_PATH];
    size_t length = strlen(path);
    if (length >= sizeof(folder)) return;
    for (size_t i = 0; i < length; i++) {
        if (path[i] != '\\' && path[i] != '/') continue;
        memcpy(folder, path, i);
        folder[i] = 0;
        if (i > 0) CreateDirectoryA(folder, nullptr);
    }
    CreateDirectoryA(path, nullptr);
}

// Copies source into folder (which ends with a separator) under the same
// name, creating the folder first.
int CopyIntoFolder(const char* source, const char* folder)
{
    MakeFolders(folder);
    char destination[kCopyPathMax + 1];
    if (strlen(folder) + strlen(source) > kCopyPathMax) {
        D9_Log(D9_LOG_APP, "file copy failed '%s' to '%s%s'\n", source, folder, source);
        return 0;
    }
    snprintf(destination, sizeof(destination), "%s%s", folder, source);

    // The source is read whole before the destination is opened: a missing
    // source then leaves an existing destination alone, and a destination
    // that names the source itself is not truncated before it is read.
    FILE* in = _fsopen(source, "rb", _SH_DENYNO);
    void* buffer = nullptr;
    long size = -1;
    if (in && fseek(in, 0, SEEK_END) == 0) {
        size = ftell(in);
        if (size >= 0 && fseek(in, 0, SEEK_SET) == 0) {
            buffer = D9_Malloc((size_t)size, __FILE__, __LINE__, "gsAppCopyFile");
            if (fread(buffer, 1, (size_t)size, in) != (size_t)size) size = -1;
        } else {
            size = -1;
        }
    }
    if (in) fclose(in);
    bool copied = false;
    if (size >= 0) {
        if (FILE* out = _fsopen(destination, "wb", _SH_DENYNO)) {
            copied = fwrite(buffer, 1, (size_t)size, out) == (size_t)size;
            if (fclose(out) != 0) copied = false;
        }
    }
    if (!copied) D9_Log(D9_LOG_APP, "file copy failed '%s' to '%s'\n", source, destination);
    if (buffer) D9_Free(buffer, __FILE__, __LINE__, "gsAppCopyFile");
    return copied;
}

int gsAppCopyFile(gsVM* vm)
{
    return D9_Guard("gsAppCopyFile", [&] {
        int copied = 0;
        if (gs_ckparams(vm, 2) && gs_cktype(vm, 0, GS_STR) && gs_cktype(vm, 1, GS_STR)) {
            const char* source = SetupArgText(vm, 0);
            const char* folder = SetupArgText(vm, 1);
            if (!*source || !*folder)
                vm->Error(gsErr::USER, 0, 0, "invalide file or path");
            else
                copied = CopyIntoFolder(source, folder);
        }
        gs_pushint(vm, copied);
        return 1;
    });
}

// 1 when the file opens for reading; the void string gives no result.
int gsAppFileExist(gsVM* vm)
{
    return D9_Guard("gsAppFileExist", [&] {
        int exists = 0;
        if (gs_ckparams(vm, 1) && gs_cktype(vm, 0, GS_STR)) {
            const char* path = gs_tostr(vm, 0);
            if (!path) return 0;
            FILE* file = _fsopen(path, "rb", _SH_DENYNO);
            exists = file != nullptr;
            if (file) fclose(file);
        }
        gs_pushint(vm, exists);
        return 1;
    });
}

// 1 when gs_launch can start the program, as it finds it: a program file
// this system runs (on Linux a native program, or a Windows one with Wine;
// for a missing "X.exe" a native "X"). A folder, a file that is no program
// and a member of an archive are not.
int gsAppCanLaunch(gsVM* vm)
{
    return D9_Guard("gsAppCanLaunch", [&] {
        int runs = 0;
        if (gs_ckparams(vm, 1) && gs_cktype(vm, 0, GS_STR)) {
            DWORD type;
            runs = GetBinaryTypeA(SetupArgText(vm, 0), &type) ? 1 : 0;
        }
        gs_pushint(vm, runs);
        return 1;
    });
}

// The value of key in data\vorbo.inf, found through the file manager (so
// also inside vorbo.pak); "" when the file or the key is missing. Only the
// key's first occurrence is tried. "\n" in the value becomes a blank and a
// line feed.
int gsAppGetGameInfo(gsVM* vm)
{
    return D9_Guard("gsAppGetGameInfo", [&] {
        char value[256] = "";
        const char* key = gs_tostr(vm, 0);
        f9File* file = key ? F9_FileOpen("data\\vorbo.inf", 0) : nullptr;
        int64_t size = file ? F9_FileSize(file) : 0;
        if (size > 0) {
            char* text = (char*)D9_Malloc((size_t)size + 1, __FILE__, __LINE__, "gsAppGetGameInfo");
            int64_t read = F9_FileRead(text, size, file);
            text[read > 0 ? read : 0] = 0;
            int count;
            const char* at = parser_skiptotoken(text, key, count);
            if (!parser_readvarstr(at, key, value, sizeof(value), count)) value[0] = 0;
            D9_Free(text, __FILE__, __LINE__, "gsAppGetGameInfo");
        }
        if (file) F9_FileClose(file);
        for (char* c = value; *c; c++) {
            if (c[0] == '\\' && c[1] == 'n') {
                c[0] = ' ';
                *++c = '\n';
            }
        }
        gs_pushstr(vm, value);
        return 1;
    });
}

const gsNativeEntry kFunctions[] = {
    {"AppGetFreeSpace", gsAppGetFreeSpace}, {"AppCopyFile", gsAppCopyFile}, {"AppFileExist", gsAppFileExist},
    {"AppAddLink", gsAppAddLinks},          {"AppDel", gsAppDel},           {"AppDelExe", gsAppDelExe},
    {"AppGetGameInfo", gsAppGetGameInfo}, {"AppCanLaunch", gsAppCanLaunch},
};

} // namespace

void SetupFuncRegister(gsVM* vm)
{
    gs_reglib(vm, "SetupFuncRegister", kFunctions);
}
