// The setup functions of the shell (see SetupShell.h).
#include "Setup/SetupShell.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Gs/gs.h"
#include "Platform/w32.h"
#include "Setup/SetupArgs.h"

#include <cstdio>
#include <cstring>

namespace {

// The path of a special folder (CSIDL_DESKTOP, CSIDL_PROGRAMS, either with
// CSIDL_FLAG_CREATE to make it when missing); false when the system does not
// know it.
bool SpecialFolder(int csidl, char (&path)[MAX_PATH])
{
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list))) return false;
    BOOL found = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    return found;
}

// Appends "\" and part to path; false, with path unchanged, when the result
// would not fit.
bool AppendPart(char (&path)[MAX_PATH], const char* part)
{
    size_t length = strlen(path), more = strlen(part);
    if (length + 1 + more >= MAX_PATH) return false;
    path[length] = '\\';
    memcpy(path + length + 1, part, more + 1);
    return true;
}

// Writes the shortcut file link to target (a file or a web address); 1 when
// it was saved.
int CreateShellLink(const char* target, const char* folder, const char* arguments, const char* link,
                    const char* description)
{
    return D9_Guard("CreateShellLink", [&] {
        IShellLinkA* shellLink = nullptr;
        if (FAILED(
                CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&shellLink)))
            return 0;
        shellLink->SetPath(target);
        shellLink->SetWorkingDirectory(folder);
        shellLink->SetArguments(arguments);
        shellLink->SetDescription(description);
        int saved = 0;
        IPersistFile* file = nullptr;
        if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, (void**)&file))) {
            WCHAR wide[MAX_PATH];
            if (MultiByteToWideChar(CP_ACP, 0, link, -1, wide, MAX_PATH) > 0) saved = SUCCEEDED(file->Save(wide, TRUE));
            file->Release();
        }
        shellLink->Release();
        return saved;
    });
}

// Removes the running program's file, then its folder if that is empty by
// then, once the program has ended. Windows cannot delete a running program:
// a hidden batch file on the desktop repeats the delete until it works and
// then deletes itself. Linux can, so the platform removes both at the end
// of the process.
int DelExe()
{
    return D9_Guard("DelExe", [&] {
        char exe[MAX_PATH];
        DWORD length = GetModuleFileNameA(nullptr, exe, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return 0;
        char folder[MAX_PATH];
        strcpy(folder, exe);
        char* last = strrchr(folder, '\\');
        if (!last) last = strrchr(folder, '/');
        if (last) *last = 0;
#ifdef _WIN32
        char desktop[MAX_PATH];
        if (!SpecialFolder(CSIDL_DESKTOP, desktop)) return 0;
        char batch[MAX_PATH];
        strcpy(batch, desktop);
        if (!AppendPart(batch, "_deltmp.bat")) return 0;
        HANDLE file = CreateFileA(batch, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 0;
        char text[1000];
        int size = snprintf(text, sizeof(text),
                            ":Repeat\r\ndel \"%s\"\r\nif exist \"%s\" goto Repeat\r\nrmdir \"%s\"\r\ndel \"%s\"\r\n",
                            exe, exe, folder, batch);
        DWORD written = 0;
        WriteFile(file, text, (DWORD)size, &written, nullptr);
        CloseHandle(file);
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION info{};
        // Quoted: unquoted, a path with blanks would first be tried as a
        // program named after its part before the first blank.
        char command[MAX_PATH + 2];
        snprintf(command, sizeof(command), "\"%s\"", batch);
        if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, IDLE_PRIORITY_CLASS, nullptr, desktop, &startup,
                            &info)) {
            D9_Log(D9_LOG_APP, "DelExe: create process error.\n");
            return 0;
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return 1;
#else
        return MoveFileExA(exe, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) &&
                       MoveFileExA(folder, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)
                   ? 1
                   : 0;
#endif
    });
}

} // namespace

// Location 0 is the desktop, anything else the Start menu's Programs folder.
// The folder itself is made when missing (a fresh Linux account may have no
// applications menu folder yet); of the subfolder only the last level is.
int gsAppAddLinks(gsVM* vm)
{
    return D9_Guard("gsAppAddLinks", [&] {
        int created = 0;
        char path[MAX_PATH];
        if (gs_args(vm, {GS_INT, GS_STR, GS_STR, GS_STR, GS_STR, GS_STR, GS_STR}) &&
            SpecialFolder((gs_toint(vm, 0) == 0 ? CSIDL_DESKTOP : CSIDL_PROGRAMS) | CSIDL_FLAG_CREATE, path)) {
            const char* subfolder = SetupArgText(vm, 1);
            bool fits = !*subfolder || AppendPart(path, subfolder);
            if (fits && *subfolder) CreateDirectoryA(path, nullptr);
            if (fits && AppendPart(path, SetupArgText(vm, 2)))
                created = CreateShellLink(SetupArgText(vm, 4), SetupArgText(vm, 5), SetupArgText(vm, 6), path,
                                          SetupArgText(vm, 3));
        }
        gs_pushint(vm, created);
        return 1;
    });
}

// Location 0 takes the name as it is (the current folder), 1 the desktop,
// anything else the Programs folder.
int gsAppDel(gsVM* vm)
{
    return D9_Guard("gsAppDel", [&] {
        int deleted = 0;
        if (gs_args(vm, {GS_INT, GS_STR, GS_INT})) {
            int location = gs_toint(vm, 0);
            const char* name = SetupArgText(vm, 1);
            char path[MAX_PATH];
            bool found = location == 0 ? strlen(name) < MAX_PATH
                                       : SpecialFolder(location == 1 ? CSIDL_DESKTOP : CSIDL_PROGRAMS, path) &&
                                             AppendPart(path, name);
            if (found) {
                if (location == 0) strcpy(path, name);
                D9_Log(D9_LOG_APP, "deleting %s ... ", path);
                deleted = gs_toint(vm, 2) ? RemoveDirectoryA(path) : DeleteFileA(path);
                D9_Log(D9_LOG_APP, deleted ? "ok\n" : "fail\n");
            }
        }
        gs_pushint(vm, deleted);
        return 1;
    });
}

int gsAppDelExe(gsVM* vm)
{
    return D9_Guard("gsAppDelExe", [&] {
        gs_pushint(vm, DelExe());
        return 1;
    });
}
