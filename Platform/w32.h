// The one inventory of platform calls: the real Win32 headers on Windows, our
// own subset on Linux. Nothing else in the tree includes platform headers.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#include <conio.h>
#include <typeinfo> // eh.h of mingw-w64 uses std::type_info without including it
#include <eh.h>
#else
#include "Platform/w32_types.h"
#include "Platform/w32_kernel.h"
#include "Platform/w32_file.h"
#include "Platform/w32_resource.h"
#include "Platform/w32_gdi.h"
#include "Platform/w32_user.h"
#include "Platform/w32_shell.h"
#endif
