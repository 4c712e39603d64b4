// The SHELL32 and OLE32 calls of the Win32 subset: COM start-up, the
// shell-link and Internet-shortcut objects with their IPersistFile,
// ShellExecuteA, special folders on the XDG folders, item-id lists and the
// folder picker.
#pragma once

#include "types.h"

typedef LPCWSTR LPCOLESTR;

#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)

// COM: no-ops that succeed.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// Shell: opens a document, folder or address with the desktop's handler
// (xdg-open, found on the PATH), or starts a program directly.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// The verb must be null or "open". An address ("scheme:...", a scheme of two
// characters or more) is handed to xdg-open as it is. Otherwise file names a
// file or folder, relative to folder when given (else to the current
// folder), found as reads find names. As on Windows, the name's ending tells
// a program from a document: a name ending in ".exe" is a program, started
// directly in folder with parameters split by the Windows rules: a native one
// (ELF or "#!" script with an execute bit) by itself, a Windows one (starting
// with "MZ") through Wine, and for an "X.exe" that is missing or no file a
// native "X" beside it. Anything else, whatever its bytes and mode, goes to
// xdg-open, which opens it by its type and is given no parameters; so does an
// ".exe" that is no program. The call does not wait. Success is a value greater than 32; failures are SE_ERR_FNF (no
// such file), SE_ERR_PNF (no such folder), SE_ERR_ACCESSDENIED, SE_ERR_OOM,
// or SE_ERR_NOASSOC (another verb, no xdg-open, or a Windows program without
// Wine, which a message box tells the user). The owner window and show mode
// are not looked at.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, int show);

// The arguments of a command line (a SHLWAPI call): what follows the program
// name and the one blank after it, the end of the text when nothing does. The
// program name is read as CreateProcessA reads it (kernel/command_line.h), so
// the arguments of GetCommandLineA are found whatever the program's path
// holds.
LPSTR PathGetArgsA(LPCSTR path);

// COM identities.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFIID;
typedef const GUID& REFCLSID;
inline bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; i++)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b)
{
    return !(a == b);
}

extern const CLSID CLSID_ShellLink;            // {00021401-0000-0000-C000-000000000046}
extern const CLSID CLSID_InternetShortcut;     // {FBF23B40-E3F0-101B-8488-00AA003E56F8}
extern const IID IID_IUnknown;                 // {00000000-0000-0000-C000-000000000046}
extern const IID IID_IShellLinkA;              // {000214EE-0000-0000-C000-000000000046}
extern const IID IID_IUniformResourceLocatorA; // {FBF23B80-E3F0-101B-8488-00AA003E56F8}
extern const IID IID_IPersistFile;             // {0000010B-0000-0000-C000-000000000046}

#define STDMETHODCALLTYPE
#define CLSCTX_INPROC_SERVER 0x1

struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;
};

// The shell link: a target (file or web address), its working folder,
// arguments and description. Paths are kept whole up to the system's limit
// (PATH_MAX - 1 bytes) and arguments up to INFOTIPSIZE - 1 bytes; a longer
// text is refused with E_INVALIDARG and leaves the link as it was. The
// description is cut to INFOTIPSIZE - 1 bytes.
#define INFOTIPSIZE 1024
struct IShellLinkA : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDescription(LPSTR out, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDescription(LPCSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPSTR out, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCSTR path) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetArguments(LPSTR out, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetArguments(LPCSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPath(LPCSTR target) = 0;

protected:
    ~IShellLinkA() = default;
};

// The Internet shortcut: a web address. Its file is an INI text,
// "[InternetShortcut]" with "URL=" and the address.
struct IUniformResourceLocatorA : IUnknown {
    // An address holding a control character is refused (E_INVALIDARG); the
    // flags are not looked at.
    virtual HRESULT STDMETHODCALLTYPE SetURL(LPCSTR url, DWORD flags) = 0;

protected:
    ~IUniformResourceLocatorA() = default;
};

// Save writes the shortcut file under the given name and beside it a
// freedesktop.org desktop entry of the same stem ("Game.lnk" or "Game.url",
// and "Game.desktop") that does the same on a Linux desktop. The shell link
// is a Windows shell link (.lnk format: target path, working folder,
// arguments and description). Its entry starts a program as CreateProcessA
// does (a Windows program through "wine", a missing "X.exe" as the native "X"
// beside it), when the target is one by name and by content: named "X.exe",
// or without an extension as Linux programs are, and a program or missing (a
// Windows program only as "X.exe"). Any other target is a document, and the
// entry, like that of a web address, is a link (Type=Link) to it, which the
// desktop opens with the program for its type. A file or a
// symbolic link already at either name is replaced, never written through.
// The save fails (E_FAIL) when a path it is given, read with both
// separators, passes an existing file or folder whose name holds a
// backslash: which of them would be meant cannot be told.
// plat_DeleteLinkCompanion (kernel/link_companion.h) removes the entry, and
// DeleteFileA calls it.
struct IPersistFile : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL remember) = 0;

protected:
    ~IPersistFile() = default;
};

// Only CLSID_ShellLink and CLSID_InternetShortcut exist; an outer object
// fails.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
void CoTaskMemFree(LPVOID block);

// Special folders: the desktop is the XDG desktop folder (XDG_DESKTOP_DIR,
// then the DESKTOP entry of $XDG_CONFIG_HOME/user-dirs.dirs, then
// $HOME/Desktop); the Start menu's Programs folder is the applications menu
// folder $XDG_DATA_HOME/applications ($HOME/.local/share/applications).
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

// create non-zero makes the folder (and its parents) when it is missing;
// otherwise a missing folder fails. The path has no trailing separator.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create);
HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path);

// Item-id lists hold a file-system path here; free them with CoTaskMemFree
// or ILFree.
struct SHITEMID {
    USHORT cb;
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef LPITEMIDLIST PIDLIST_ABSOLUTE;
typedef LPCITEMIDLIST PCIDLIST_ABSOLUTE;
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, PIDLIST_ABSOLUTE* list);
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path);
void ILFree(PIDLIST_ABSOLUTE list);

// The folder picker. Headless (and under X11, which has no picker of its
// own) it answers with the folder a test set (Platform/platform_test.h), or
// cancels (null) when none is set.
typedef int(CALLBACK* BFFCALLBACK)(HWND, UINT, LPARAM, LPARAM);
#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_RETURNFSANCESTORS 0x0008
struct BROWSEINFOA {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPSTR pszDisplayName;
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* info);
