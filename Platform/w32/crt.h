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

// Opens a file as fopen does, with Windows names on every system: '\\' and
// '/' both separate parts, and a file opened for reading (modes "r" and
// "r+") is found without regard to case when the exact name does not exist
// (kernel/fs_path.h). A folder is never opened. The sharing mode is not
// looked at.
#define _SH_DENYNO 0x40
FILE* _fsopen(const char* name, const char* mode, int share);
