// The KERNEL32 calls of the Win32 subset, implemented over POSIX: profiles,
// paths, time, the debugger, handles, files and folders, processes, the
// executable's resources and code pages.
#pragma once

#include "types.h"

#include <cstddef>

// Private profiles (INI files). Section and key names match without regard to
// case; blanks around names and values are trimmed; the first matching section
// and key win; matching quotes around a value are stripped. Writes replace the
// file atomically (temporary file, then rename), so a crash never loses keys.
// A relative file name is taken from the current folder; a read falls back to
// a case-insensitive match of the name (kernel/fs_path.h).
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Paths: both '\' and '/' separate parts. A full path name is the native
// absolute path, parts joined with '/', with "." and ".." parts resolved; a
// relative name is joined to the current folder.
DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR out, LPSTR* filepart);
// The executable's path as it was started, made absolute against the folder
// the process started in, links not resolved: a program started through a
// symbolic link is named by the link, as Windows names a module by the path
// it was loaded from. The resolved file when that path no longer leads to it.
DWORD GetModuleFileNameA(HMODULE module, LPSTR out, DWORD size);
// The program is the only module: its handle for a null name, null for any
// other name.
HMODULE GetModuleHandleA(LPCSTR name);

// Time: milliseconds from a monotonic clock, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD ms);

// Debugger output goes to standard error when SETUP_DEBUG_OUTPUT is set.
void OutputDebugStringA(LPCSTR text);
// Stops in an attached debugger; does nothing when no debugger is attached.
void DebugBreak();
BOOL IsDebuggerPresent();

// Kernel object handles. Processes and threads from CreateProcessA are
// released with CloseHandle; find handles with FindClose.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
// TRUE for a handle that CreateProcessA handed out and that is still open;
// FALSE for anything else.
BOOL CloseHandle(HANDLE handle);

// Files and folders. Names take '\' and '/' alike; names that must exist
// (finds, deletes, the current folder) are found without regard to case when
// the exact name does not exist (kernel/fs_path.h); created names are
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
// (FILE_ATTRIBUTE_READONLY). A symbolic link is deleted itself, whatever it
// leads to (a file, a folder, nothing), and what it leads to stays.
BOOL DeleteFileA(LPCSTR name);

// The current folder as a native absolute path: its length when it fits in
// size characters with the NUL, otherwise the size needed, NUL included; 0 on
// failure.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR out);
BOOL SetCurrentDirectoryA(LPCSTR path);

union ULARGE_INTEGER
{
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    uint64_t QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

// Bytes free for the caller, in total and free in total on the file system
// that holds folder (the current folder when null); any output may be null.
BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total, PULARGE_INTEGER totalFree);
// The same in clusters of one sector, the file system's block: free
// clusters are those free for the caller; counts beyond 32 bits are cut to
// 0xFFFFFFFF. The root is any folder of the file system.
BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters);

// Only the delayed delete: with no new name and MOVEFILE_DELAY_UNTIL_REBOOT,
// the file or empty folder is removed when this process ends (at exit; no
// reboot is needed on Linux), in the order the calls were made, so a
// program can remove its own file and then its folder. The name is resolved
// now; FALSE when it does not exist or for any other use.
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags);

// Processes. Programs are started directly, never through a shell.

// The process's command line: its arguments joined by blanks, each quoted by
// the Windows rules where needed, so that splitting it the Windows way
// (CreateProcessA, PathGetArgsA) gives the arguments back. The program name
// is quoted the same way: one that holds a quote, which no Windows path can,
// still reads back. Valid for the life of the process.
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
// folder. A native program (ELF or "#!" script with an execute bit) runs by
// itself, a Windows program (a file starting with "MZ") through the wine found
// on the PATH (without it a message box tells the user and the call fails),
// and for an "X.exe" that is missing or no regular file (a folder, a link
// that leads nowhere) a native "X" beside it runs; nothing else starts.
// The arguments are the command line split by the Windows rules
// (CommandLineToArgvW) with its first part, the program name, replaced by
// the program's absolute path (after "wine" for a Windows program); without
// a command line there are no arguments. The child starts in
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

// Whether CreateProcessA can start the program name (found as it finds it)
// here: TRUE for a native program, with SCS_POSIX_BINARY, and for a Windows
// program when Wine is on the PATH, with SCS_64BIT_BINARY or SCS_32BIT_BINARY
// by its PE header (SCS_DOS_BINARY without one). FALSE for anything else,
// type untouched. No message box.
#define SCS_32BIT_BINARY 0
#define SCS_DOS_BINARY 1
#define SCS_POSIX_BINARY 4
#define SCS_64BIT_BINARY 6
BOOL GetBinaryTypeA(LPCSTR name, LPDWORD type);

#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

// The attributes of a file or folder: FILE_ATTRIBUTE_DIRECTORY for a folder,
// FILE_ATTRIBUTE_READONLY when its owner may not write it, otherwise
// FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES when it does not exist. The
// name is found as an open for reading finds it (kernel/fs_path.h).
DWORD GetFileAttributesA(LPCSTR name);

// The executable's own resources. On Linux the resources are the table that
// the build generates with the resource embedder (Platform/resource_table.h).
struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef void* HGLOBAL;

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))

// Type and name match without regard to (ASCII) case; an integer id made with
// MAKEINTRESOURCE matches the name written "#id". The table carries one
// language per resource, so the language asked for is not looked at, nor is
// the module: there is one table, the program's. Null when nothing matches.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The resource's size in bytes; 0 for a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The resource's data, read-only and valid for the life of the process.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);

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
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out, int outSize, LPCSTR defaultChar,
                        BOOL* usedDefault);

// The time-out that never ends.
#define INFINITE 0xFFFFFFFFu

// The calling thread's last-error code: SetLastError stores it, GetLastError
// reads it back (0 on a thread that has set none). Functions of the subset
// that fail do not set it yet, so after them it reads what was set last.
DWORD GetLastError();
void SetLastError(DWORD code);
