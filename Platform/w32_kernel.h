// The KERNEL32, USER32 message-box, OLE32 and C run-time calls of the Win32
// subset that the engine base uses, implemented over POSIX.
#pragma once

#include "Platform/w32_types.h"

// Private profiles (INI files). Section and key names match without regard to
// case; blanks around names and values are trimmed; the first matching section
// and key win; matching quotes around a value are stripped. Writes replace the
// file atomically (temporary file, then rename), so a crash never loses keys.
// A relative file name is taken from the current folder; a read falls back to
// a case-insensitive match of the name (Platform/fs_path.h).
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Paths: both '\' and '/' separate parts. A full path name is the native
// absolute path, parts joined with '/', with "." and ".." parts resolved; a
// relative name is joined to the current folder.
DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR out, LPSTR* filepart);
DWORD GetModuleFileNameA(HMODULE module, LPSTR out, DWORD size);

// Time: milliseconds from a monotonic clock, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD ms);

// Debugger output goes to standard error when SETUP_DEBUG_OUTPUT is set.
void OutputDebugStringA(LPCSTR text);
// Stops in an attached debugger; does nothing when no debugger is attached.
void DebugBreak();
BOOL IsDebuggerPresent();

// Message boxes: see Platform/platform_test.h for the headless answer.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Console: one key without echo (the C run time's _getch); -1 at end of input.
int _getch();

// COM: no-ops that succeed.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// The C run time's structured-exception translator: processor faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL) call the installed function on the
// faulting thread, which is expected to throw.
typedef void (*_se_translator_function)(unsigned int code, EXCEPTION_POINTERS* info);
_se_translator_function _set_se_translator(_se_translator_function fn);

// Message boxes of the whole system, not only of the owner window.
#define MB_SYSTEMMODAL 0x00001000u

// Kernel object handles. Processes and threads from CreateProcessA are
// released with CloseHandle; find handles with FindClose.
typedef void* HANDLE;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
// TRUE for a handle that CreateProcessA handed out and that is still open;
// FALSE for anything else.
BOOL CloseHandle(HANDLE handle);

// Files and folders. Names take '\' and '/' alike; names that must exist
// (finds, deletes, the current folder) are found without regard to case when
// the exact name does not exist (Platform/fs_path.h); created names are
// created as given.
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u // never set on Linux
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// Lists the folder part of pattern and gives the entries whose names match
// its last part: '*' any run of characters, '?' one, without regard to case;
// a last part ending in ".*" also matches names without an extension, so
// "*.*" matches every name. Entries come in name order without regard to
// case, "." and ".." among them. The attributes are those of
// GetFileAttributesA, with FILE_ATTRIBUTE_REPARSE_POINT added for symbolic
// links; dangling links are left out. Times are 100 ns units since 1601
// (UTC). The entries are those of the moment FindFirstFileA ran.
// INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
// FALSE when no entry is left.
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// The security attributes are not looked at. Fails when the name exists or
// its parent folder does not.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
// Removes an empty folder.
BOOL RemoveDirectoryA(LPCSTR path);
// Deletes a file; fails for a folder and, as on Windows, for a read-only file
// (FILE_ATTRIBUTE_READONLY).
BOOL DeleteFileA(LPCSTR name);

// The current folder as a native absolute path: its length when it fits in
// size characters with the NUL, otherwise the size needed, NUL included; 0 on
// failure.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR out);
BOOL SetCurrentDirectoryA(LPCSTR path);

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    uint64_t QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

// Bytes free for the caller, in total and free in total on the file system
// that holds folder (the current folder when null); any output may be null.
BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree);

// Processes. Programs are started directly, never through a shell.

// The process's command line: its arguments joined by blanks, each quoted by
// the Windows rules where needed, so that splitting it the Windows way gives
// the arguments back. Valid for the life of the process.
LPSTR GetCommandLineA();

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts a program and returns at once. The program is application when
// given, otherwise the first part of the command line; it is never searched
// for on the PATH, and a relative name is taken from the caller's current
// folder. The arguments are the command line split by the Windows rules
// (CommandLineToArgvW: its first part, the program name, becomes argv[0]);
// without a command line argv[0] is the application name. The child starts in
// folder (the caller's current folder when null) with the caller's
// environment and standard handles; no other handle is inherited, whatever
// inherit says. A non-null environment block is not supported and fails;
// the security attributes, the creation flags and the start-up record are
// not looked at. TRUE with two handles in info, each released with
// CloseHandle; the process itself is collected once it has ended and its
// handle was closed.
BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inherit, DWORD flags, LPVOID environment,
                    LPCSTR folder, LPSTARTUPINFOA startup, LPPROCESS_INFORMATION info);

// Shell: opens a document, folder or address with the desktop's handler
// (xdg-open, found on the PATH), or starts a program directly.
#define SW_SHOW 5
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// The verb must be null or "open". An address ("scheme:...", a scheme of two
// characters or more) is handed to xdg-open as it is. Otherwise file names a
// file or folder, relative to folder when given (else to the current
// folder), found as reads find names: an executable program (ELF or "#!"
// script with an execute bit) is started directly in folder with parameters
// split by the Windows rules; anything else goes to xdg-open, which is given
// no parameters. The call does not wait. Success is a value greater than 32;
// failures are SE_ERR_FNF (no such file), SE_ERR_PNF (no such folder),
// SE_ERR_ACCESSDENIED, SE_ERR_OOM, or SE_ERR_NOASSOC (another verb, or no
// xdg-open). The owner window and show mode are not looked at.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, int show);

// Plays the system sound for type (MB_OK, MB_ICON..., or 0xFFFFFFFF for the
// simple beep): without a sound device of its own, the terminal bell on
// standard error when that is a terminal. TRUE.
BOOL MessageBeep(UINT type);

// ---- Added for the window UI layer ----

// The calling thread's last-error code: SetLastError stores it, GetLastError
// reads it back (0 on a thread that has set none). Functions of the subset
// that fail do not set it yet, so after them it reads what was set last.
DWORD GetLastError();
void SetLastError(DWORD code);
