// The setup functions of the shell (see SetupShell.h).
#include "Setup/SetupShell.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Gs/gs.h"
#include "Platform/w32.h"
#include "Setup/SetupArgs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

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

// Whether [begin, end) is one plain file name: not empty, no separator, no
// control character, and not made of dots and blanks only: "." and ".."
// lead out of the folder, and Windows drops a name's trailing dots and
// blanks, so that ".. " is "..".
bool IsPlainName(const char* begin, const char* end)
{
    bool dotsAndBlanks = true;
    for (const char* c = begin; c < end; c++) {
        unsigned char byte = (unsigned char)*c;
        if (byte < 0x20 || byte == 0x7F || byte == '\\' || byte == '/') return false;
        dotsAndBlanks = dotsAndBlanks && (byte == '.' || byte == ' ');
    }
    return !dotsAndBlanks;
}

// Whether every part of text between backslashes or slashes is a plain name
// (so text names something inside the folder it is joined to).
bool IsNamePath(const char* text)
{
    for (const char* part = text;; part++) {
        const char* end = part + strcspn(part, "\\/");
        if (!IsPlainName(part, end)) return false;
        if (!*end) return true;
        part = end;
    }
}

// Logs a name a setup function refused, control characters shown as \xNN.
void LogRefused(const char* function, const char* name)
{
    std::string shown;
    for (const char* c = name; *c; c++) {
        char code[5];
        if ((unsigned char)*c < 0x20 || *c == 0x7F)
            snprintf(code, sizeof(code), "\\x%02x", (unsigned char)*c);
        else
            snprintf(code, sizeof(code), "%c", *c);
        shown += code;
    }
    D9_Log(D9_LOG_APP, "%s: refused '%s', not a name inside its folder\n", function, shown.c_str());
}

// Whether target is a web address, which a shell link would take for a path.
bool IsWebAddress(const char* target)
{
    for (const char* scheme : {"http://", "https://"}) {
        size_t i = 0;
        while (scheme[i] && tolower((unsigned char)target[i]) == scheme[i]) i++;
        if (!scheme[i]) return true;
    }
    return false;
}

bool HasLinkEnding(const char* name)
{
    size_t length = strlen(name);
    return length >= 4 && name[length - 4] == '.' && tolower((unsigned char)name[length - 3]) == 'l' &&
           tolower((unsigned char)name[length - 2]) == 'n' && tolower((unsigned char)name[length - 1]) == 'k';
}

// The Internet shortcut made in place of the shell link "name.lnk":
// "name.url" (".url" added to a name without the ".lnk" ending).
std::string InternetShortcutOf(const char* link)
{
    std::string stem(link, strlen(link) - (HasLinkEnding(link) ? 4 : 0));
    return stem + ".url";
}

// Saves a shortcut object under path; 1 when it was saved.
int SaveShortcut(IUnknown* shortcut, const char* path)
{
    int saved = 0;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, (void**)&file))) {
        WCHAR wide[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) > 0) saved = SUCCEEDED(file->Save(wide, TRUE));
        file->Release();
    }
    return saved;
}

// Writes the shortcut file link to target (a file or a web address); 1 when
// it was saved. A text the link cannot hold whole fails the call.
int CreateShellLink(const char* target, const char* folder, const char* arguments, const char* link,
                    const char* description)
{
    return D9_Guard("CreateShellLink", [&] {
#ifdef _WIN32
        // A Windows shell link gives back no path longer than MAX_PATH - 1.
        if (strlen(target) >= MAX_PATH || strlen(folder) >= MAX_PATH) return 0;
#endif
        IShellLinkA* shellLink = nullptr;
        if (FAILED(
                CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&shellLink)))
            return 0;
        int saved = 0;
        if (SUCCEEDED(shellLink->SetPath(target)) && SUCCEEDED(shellLink->SetWorkingDirectory(folder)) &&
            SUCCEEDED(shellLink->SetArguments(arguments)) && SUCCEEDED(shellLink->SetDescription(description)))
            saved = SaveShortcut(shellLink, link);
        shellLink->Release();
        return saved;
    });
}

// Writes the Internet shortcut file path that opens the web address; 1 when
// it was saved.
int CreateInternetShortcut(const char* address, const char* path)
{
    return D9_Guard("CreateInternetShortcut", [&] {
        // A line break would start a line of its own in the shortcut's text.
        for (const char* c = address; *c; c++)
            if ((unsigned char)*c < 0x20 || *c == 0x7F) return 0;
        IUniformResourceLocatorA* url = nullptr;
        if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                    (void**)&url)))
            return 0;
        int saved = SUCCEEDED(url->SetURL(address, 0)) ? SaveShortcut(url, path) : 0;
        url->Release();
        return saved;
    });
}

// Deletes path, logging the attempt; non-zero when it went.
int DeleteLogged(const char* path, bool folder)
{
    D9_Log(D9_LOG_APP, "deleting %s ... ", path);
    int deleted = folder ? RemoveDirectoryA(path) : DeleteFileA(path);
    D9_Log(D9_LOG_APP, deleted ? "ok\n" : "fail\n");
    return deleted;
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
// The link name is one file name and each part of the subfolder is one, so
// that nothing is made outside the folder. A web address becomes an
// Internet shortcut beside the name, "name.url" for "name.lnk", which opens
// the address where a shell link would take it for a file.
int gsAppAddLinks(gsVM* vm)
{
    return D9_Guard("gsAppAddLinks", [&] {
        int created = 0;
        char path[MAX_PATH];
        if (gs_args(vm, {GS_INT, GS_STR, GS_STR, GS_STR, GS_STR, GS_STR, GS_STR})) {
            const char* subfolder = SetupArgText(vm, 1);
            const char* name = SetupArgText(vm, 2);
            const char* target = SetupArgText(vm, 4);
            if (*subfolder && !IsNamePath(subfolder))
                LogRefused("AppAddLink", subfolder);
            else if (!IsPlainName(name, name + strlen(name)))
                LogRefused("AppAddLink", name);
            else if (SpecialFolder((gs_toint(vm, 0) == 0 ? CSIDL_DESKTOP : CSIDL_PROGRAMS) | CSIDL_FLAG_CREATE, path)) {
                bool fits = !*subfolder || AppendPart(path, subfolder);
                if (fits && *subfolder) CreateDirectoryA(path, nullptr);
                if (fits && IsWebAddress(target)) {
                    std::string url = InternetShortcutOf(name);
                    if (AppendPart(path, url.c_str())) created = CreateInternetShortcut(target, path);
                } else if (fits && AppendPart(path, name))
                    created =
                        CreateShellLink(target, SetupArgText(vm, 5), SetupArgText(vm, 6), path, SetupArgText(vm, 3));
            }
        }
        gs_pushint(vm, created);
        return 1;
    });
}

// Location 0 takes the name in the current folder, the game's: a relative
// path whose parts are plain names, with no drive. 1 is the desktop, anything
// else the Programs folder, in which each part of the name is a plain name.
// The name of a link, "name.lnk", removes the Internet shortcut made in its
// place for a web address too.
int gsAppDel(gsVM* vm)
{
    return D9_Guard("gsAppDel", [&] {
        int deleted = 0;
        if (gs_args(vm, {GS_INT, GS_STR, GS_INT})) {
            int location = gs_toint(vm, 0);
            const char* name = SetupArgText(vm, 1);
            bool folder = gs_toint(vm, 2) != 0;
            char path[MAX_PATH];
            if (!IsNamePath(name) || (location == 0 && strchr(name, ':')))
                LogRefused("AppDel", name);
            else if (location == 0 ? strlen(name) < MAX_PATH
                                   : SpecialFolder(location == 1 ? CSIDL_DESKTOP : CSIDL_PROGRAMS, path) &&
                                         AppendPart(path, name)) {
                if (location == 0) strcpy(path, name);
                deleted = DeleteLogged(path, folder);
                std::string url = InternetShortcutOf(path);
                if (location != 0 && !folder && HasLinkEnding(path) &&
                    GetFileAttributesA(url.c_str()) != INVALID_FILE_ATTRIBUTES)
                    deleted = DeleteLogged(url.c_str(), false) || deleted;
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
