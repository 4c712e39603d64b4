// The SHELL32 and OLE32 calls of the Win32 subset beyond COM start-up:
// special folders on the XDG folders, the shell-link object with its
// IPersistFile, item-id lists and the folder picker, and the UTF-16
// conversion that IPersistFile::Save needs.
#pragma once

#include "Platform/w32_kernel.h"
#include "Platform/w32_types.h"
#include "Platform/w32_user.h"

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef LPCWSTR LPCOLESTR;
typedef ULONG_PTR SIZE_T;

#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define HRESULT_FROM_WIN32_FILE_NOT_FOUND ((HRESULT)0x80070002)

// Code pages: the ANSI code page (CP_ACP) is Windows-1252, as for the text
// that GDI draws; every byte maps to one UTF-16 unit and back, so native
// (UTF-8) file names survive a round trip unchanged.
#define CP_ACP 0
#define CP_UTF8 65001
// Win32 semantics: a count of -1 converts up to and including the
// terminator; a zero output size returns the size needed; 0 on failure
// (for CP_UTF8 invalid sequences become U+FFFD; characters without a
// Windows-1252 byte become '?').
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out, int outSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out, int outSize,
                        LPCSTR defaultChar, BOOL* usedDefault);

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
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

extern const CLSID CLSID_ShellLink;     // {00021401-0000-0000-C000-000000000046}
extern const IID IID_IUnknown;          // {00000000-0000-0000-C000-000000000046}
extern const IID IID_IShellLinkA;       // {000214EE-0000-0000-C000-000000000046}
extern const IID IID_IPersistFile;      // {0000010B-0000-0000-C000-000000000046}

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
// arguments and description. Texts are cut to MAX_PATH - 1 bytes (the
// description to INFOTIPSIZE - 1).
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

// Save writes the link file under the given name, a Windows shell link
// (.lnk format: target path, working folder, arguments and description), and
// beside it a freedesktop.org desktop entry of the same stem ("Game.lnk" and
// "Game.desktop") that starts the target (or opens a web address) on a Linux
// desktop. plat_DeleteLinkCompanion (Platform/platform.h) removes that entry.
struct IPersistFile : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL remember) = 0;

protected:
    ~IPersistFile() = default;
};

// Only CLSID_ShellLink exists; an outer object fails.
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
