// A shell link file "dir/Game.lnk" has a freedesktop.org desktop entry beside
// it, "dir/Game.desktop", that starts its target on a Linux desktop.
// IPersistFile::Save writes the entry (shell/link.cpp); DeleteFileA removes
// it with the link. The entry names its link in a marker line, so an entry of
// the same name that belongs to something else is left alone.
#pragma once

#include "Platform/private.h"

#include <string>

namespace plat {

// "dir/Game.lnk" -> "dir/Game.desktop"; "" for a name without ".lnk".
std::string LinkCompanionOf(const std::string& link);
// The marker line of the entry that belongs to the link: "X-Setup-Link=Game.lnk\n".
std::string LinkCompanionMarker(const std::string& link);
// A value of a desktop-entry key: backslash and line ends escaped.
std::string DesktopEntryValue(const std::string& text);
// The part of a native path after its last '/'.
std::string LastPart(const std::string& path);

} // namespace plat

// Removes the desktop entry beside a link file, if it is there and belongs to
// that link. True when an entry was removed.
bool plat_DeleteLinkCompanion(const char* linkPath);
