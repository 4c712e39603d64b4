// The C run-time calls of the subset that differ between the systems.
#pragma once

#include "types.h"

#include <cstdio>

// Console: one key without echo (the C run time's _getch); -1 at end of input.
int _getch();

// The C run time's structured-exception translator: processor faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL) call the installed function on the
// faulting thread, which is expected to throw.
typedef void (*_se_translator_function)(unsigned int code, EXCEPTION_POINTERS* info);
_se_translator_function _set_se_translator(_se_translator_function fn);

// Files, opened with Windows names on every system: '\\' and '/' both
// separate parts, and a file that must exist (opened for reading, or for
// reading and writing without creating it) is found without regard to case
// when the exact name does not exist (kernel/fs_path.h). The sharing mode is
// not looked at.
//
// Beyond Windows: only a regular file is opened; a folder, a pipe or a device
// in a file's place is not, and no open waits for one. An open that may write
// never writes through a symbolic link: one that creates or truncates
// replaces the link with a new file, and any other fails. An open for reading
// follows links.

// _sopen's flags, with the values of the Windows run time; _O_BINARY changes
// nothing here. _O_CREAT | _O_EXCL makes a new file only: it fails when the
// name exists, as anything (a symbolic link included).
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_BINARY 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _SH_DENYNO 0x40
// A file descriptor, or -1 with errno set. A new file is made readable and
// writable for everyone the process's umask allows; pmode is not looked at.
int _sopen(const char* name, int oflag, int share, int pmode = 0);
// A stream over the descriptor, which it then owns; null on failure, when
// the descriptor stays the caller's.
FILE* _fdopen(int fd, const char* mode);
int _close(int fd);
// As fopen: modes "r", "w", "a", each with "+", and "wx" ("w+x") for a new
// file only; "b" and "t" change nothing.
FILE* _fsopen(const char* name, const char* mode, int share);
