// Special folders on the XDG folders, item-id lists and the folder picker.
#include "platform_test.h"
#include "w32/shell32.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Set only by plat_SetBrowseFolderAnswer; SHBrowseForFolderA returns null until an answer with
// text has been set, and that answer is taken as the folder the user picked.
bool g_hasAnswer = false;
std::string g_answer;

// HOME when it is set and not empty, else the home folder of the user's passwd entry, else "/".
std::string Home()
{
    const char* home = getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw ? pw->pw_dir : "/";
}

// Only an absolute value is taken: an unset, empty or relative variable such as "share" gives the
// fallback.
std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = getenv(name);
    return v && *v == '/' ? std::string(v) : fallback;
}

// The DESKTOP entry of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop", an
// absolute path or one that starts with $HOME.
std::string DesktopFromUserDirs()
{
    // When the file cannot be opened the loop never runs and "" results.
    std::ifstream in(EnvOr("XDG_CONFIG_HOME", Home() + "/.config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=\"";
        if (line.compare(0, key.size(), key) != 0) continue;
        size_t end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        // For XDG_DESKTOP_DIR="$HOME/Desk" the value is "$HOME/Desk", giving Home() + "/Desk"; a
        // relative value is skipped and later lines are still tried.
        std::string value = line.substr(key.size(), end - key.size());
        if (value.compare(0, 5, "$HOME") == 0) return Home() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return "";
}

std::string FolderOf(int csidl)
{
    // The create flag is masked off so it cannot change which folder is chosen; only the desktop
    // and the programs folder are known, and any other id gives "".
    switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: {
        // Tried in order: the XDG_DESKTOP_DIR variable, then user-dirs.dirs, then ~/Desktop.
        std::string fromEnv = EnvOr("XDG_DESKTOP_DIR", "");
        if (!fromEnv.empty()) return fromEnv;
        std::string fromFile = DesktopFromUserDirs();
        return fromFile.empty() ? Home() + "/Desktop" : fromFile;
    }
    case CSIDL_PROGRAMS: return EnvOr("XDG_DATA_HOME", Home() + "/.local/share") + "/applications";
    default: return "";
    }
}

bool MakeFolders(const std::string& path)
{
    // Makes each prefix that ends before a '/', then the whole path: "/a/b" makes "/a" then
    // "/a/b". Starting at 1 skips the empty prefix of an absolute path; EEXIST counts as success,
    // and any other error stops.
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder's path, made when asked for; "" when it is unknown or missing.
std::string Resolve(int csidl, bool create)
{
    std::string path = FolderOf(csidl);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Trailing slashes go, but "/" stays; a path of MAX_PATH or more bytes is refused, so callers
    // can copy the result and its terminator into a MAX_PATH buffer.
    if (path.empty() || path.size() >= MAX_PATH) return "";
    // The result of MakeFolders is not looked at; the IsFolder check below decides.
    if (create && !IsFolder(path)) MakeFolders(path);
    return IsFolder(path) ? path : "";
}

PIDLIST_ABSOLUTE ListOf(const std::string& path)
{
    // One item: a USHORT size counting itself, the path and its NUL, then a zeroed USHORT from
    // calloc that ends the list. For "/tmp", cb is 2+4+1 = 7 and the block is 9 bytes.
    size_t cb = sizeof(USHORT) + path.size() + 1;
    if (cb > 0xFFFF) return nullptr;
    BYTE* block = (BYTE*)calloc(1, cb + sizeof(USHORT));
    if (!block) return nullptr;
    USHORT size = (USHORT)cb;
    memcpy(block, &size, sizeof(size));
    memcpy(block + sizeof(USHORT), path.c_str(), path.size() + 1);
    return (PIDLIST_ABSOLUTE)block;
}

} // namespace

void plat_SetBrowseFolderAnswer(const char* path)
{
    // A null path clears the answer; an empty one also leaves the picker returning null.
    g_hasAnswer = path != nullptr;
    g_answer = path ? path : "";
}

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL create)
{
    if (!path) return FALSE;
    // The folder is made when either the create argument or CSIDL_FLAG_CREATE asks for it.
    std::string folder = Resolve(csidl, create || (csidl & CSIDL_FLAG_CREATE));
    if (folder.empty()) return FALSE;
    memcpy(path, folder.c_str(), folder.size() + 1);
    return TRUE;
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR path)
{
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    // An unknown id gives E_INVALIDARG, a known folder that is missing gives file-not-found; both
    // leave path as "".
    if (FolderOf(csidl).empty()) return E_INVALIDARG;
    std::string folder = Resolve(csidl, (csidl & CSIDL_FLAG_CREATE) != 0);
    if (folder.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    memcpy(path, folder.c_str(), folder.size() + 1);
    return S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND, int csidl, PIDLIST_ABSOLUTE* list)
{
    if (!list) return E_INVALIDARG;
    *list = nullptr;
    // On failure *list stays null.
    std::string folder = Resolve(csidl, (csidl & CSIDL_FLAG_CREATE) != 0);
    if (folder.empty()) return E_FAIL;
    *list = ListOf(folder);
    return *list ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path)
{
    if (!path) return FALSE;
    path[0] = 0;
    // The size must exceed its own USHORT for any text to follow; strnlen is bounded by that size,
    // so an item without a NUL is not read past its end.
    if (!list || list->mkid.cb <= sizeof(USHORT)) return FALSE;
    const char* text = (const char*)list->mkid.abID;
    size_t length = strnlen(text, list->mkid.cb - sizeof(USHORT));
    if (length == 0 || length >= MAX_PATH) return FALSE;
    memcpy(path, text, length);
    path[length] = 0;
    return TRUE;
}

// ListOf allocates with calloc, so free matches it.
void ILFree(PIDLIST_ABSOLUTE list)
{
    free(list);
}
void CoTaskMemFree(LPVOID block)
{
    free(block);
}

PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* info)
{
    // The display name is the answer's last part with trailing separators dropped:
    // "/home/u/Music/" gives "Music", while "/" stays "/"; snprintf cuts it to MAX_PATH-1 bytes.
    if (!info || !g_hasAnswer || g_answer.empty()) return nullptr;
    if (info->pszDisplayName) {
        std::string name = g_answer;
        while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
        size_t slash = name.find_last_of("/\\");
        name = slash == std::string::npos ? name : name.substr(slash + 1);
        snprintf(info->pszDisplayName, MAX_PATH, "%s", name.c_str());
    }
    // The list holds the whole answer, not the display name.
    return ListOf(g_answer);
}
