// A shell link file "dir/Game.lnk", or an Internet shortcut "dir/Game.url",
// has a freedesktop.org desktop entry beside it, "dir/Game.desktop", that
// does the same on a Linux desktop. IPersistFile::Save writes the entry
// (shell/link.cpp); DeleteFileA removes it with the shortcut. The entry names
// its shortcut in a marker line, so an entry of the same name that belongs to
// something else (another program, or the other kind of shortcut) is left
// alone.
#pragma once

#include "Platform/private.h"

#include <string>

namespace plat {

// "dir/Game.lnk" or "dir/Game.url" -> "dir/Game.desktop"; "" for a name
// without either ending.
std::string DesktopEntryOf(const std::string& link);
// The marker line of the entry that belongs to the shortcut:
// "X-Setup-Link=Game.lnk\n".
std::string DesktopEntryMarker(const std::string& link);
// A value of a desktop-entry key: backslash and line ends escaped.
std::string DesktopEntryValue(const std::string& text);
// The part of a native path after its last '/'.
std::string LastPart(const std::string& path);

} // namespace plat

// Removes the desktop entry beside a link file, if it is there and belongs to
// that link. True when an entry was removed.
bool plat_DeleteDesktopEntry(const char* linkPath);
