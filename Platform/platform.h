// Services of the platform layer that have no Win32 counterpart. On Windows
// the same functions come from Platform/platform_win32.cpp.
#pragma once

// True while the process has never had more than one thread.
bool plat_SingleThreaded();

// Removes the desktop entry that IPersistFile::Save of a shell link wrote
// beside the link file ("Game.lnk" -> "Game.desktop"), if it is there and
// belongs to that link. Deleting a link file should call it. True when an
// entry was removed.
bool plat_DeleteLinkCompanion(const char* linkPath);
