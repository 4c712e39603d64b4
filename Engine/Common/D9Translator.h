// The structured-exception translator's one body, shared by the systems'
// ways of installing it (D9Translator_posix.cpp, D9Translator_win32.cpp).
#pragma once

#include "Platform/w32.h"

// Logs the exception, code and address, under "TRANSLATOR:" and throws
// d9Exception. info may be null.
[[noreturn]] void D9_TranslateException(unsigned int code, EXCEPTION_POINTERS* info);
