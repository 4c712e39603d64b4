// Services of the platform layer that have no Win32 counterpart. On Windows
// the same functions come from Platform/platform_win32.cpp.
#pragma once

// True while the process has never had more than one thread.
bool plat_SingleThreaded();
