// Services of the platform layer that have no Win32 counterpart. On Windows
// the same functions come from Platform/platform_win32.cpp.
#pragma once

#include <sys/single_threaded.h>

// True while the process has never had more than one thread. Inline: the
// memory tracker asks on every allocation.
inline bool plat_SingleThreaded() { return __libc_single_threaded != 0; }

// Removes the desktop entry that IPersistFile::Save of a shell link wrote
// beside the link file ("Game.lnk" -> "Game.desktop"), if it is there and
// belongs to that link. Deleting a link file should call it. True when an
// entry was removed.
bool plat_DeleteLinkCompanion(const char* linkPath);
