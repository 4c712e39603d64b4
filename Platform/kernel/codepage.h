// The ANSI code page, Windows-1252, for the code-page calls and for the text
// that GDI draws.
#pragma once

#include "Platform/private.h"

namespace plat {

// The Unicode character of a Windows-1252 byte.
unsigned UnicodeFrom1252(unsigned char c);
// The Windows-1252 byte of a Unicode character, or -1.
int Cp1252FromUnicode(unsigned u);

} // namespace plat
