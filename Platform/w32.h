// The one inventory of platform calls: the real Win32 headers on Windows, our
// own subset on Linux, cut by Win32 area under w32/. Code outside Platform/
// includes this header and no other of the platform layer.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <intshcut.h>
#include <conio.h>
#include <share.h>
#include <io.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <typeinfo> // eh.h of mingw-w64 uses std::type_info without including it
#include <eh.h>
#else
#include "w32/types.h"
#include "w32/kernel32.h"
#include "w32/crt.h"
#include "w32/gdi32.h"
#include "w32/user32.h"
#include "w32/shell32.h"
#endif
