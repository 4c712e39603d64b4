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
