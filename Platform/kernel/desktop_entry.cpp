/*
 * Finds the desktop entry beside a shortcut and removes it only when it holds that shortcut's
 * marker line. DesktopEntryOf derives the entry's path and DesktopEntryMarker builds the expected
 * line from the shortcut's escaped file name. plat_DeleteDesktopEntry reads the entry line by line
 * and compares each line with it.
 */
#include "kernel/desktop_entry.h"

#include "kernel/fs_path.h"

#include <unistd.h>

#include <cstdio>
#include <strings.h>

namespace plat {

std::string DesktopEntryValue(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string LastPart(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DesktopEntryOf(const std::string& link)
{
    // A name shorter than four characters is checked against an empty ending, which matches
    // neither suffix. The comparison ignores case, so "Game.LNK" also maps to "Game.desktop".
    const char* ending = link.size() < 4 ? "" : link.c_str() + link.size() - 4;
    if (strcasecmp(ending, ".lnk") != 0 && strcasecmp(ending, ".url") != 0) return "";
    return link.substr(0, link.size() - 4) + ".desktop";
}

std::string DesktopEntryMarker(const std::string& link)
{
    return "X-Setup-Link=" + DesktopEntryValue(LastPart(link)) + "\n";
}

} // namespace plat

using namespace plat;

bool plat_DeleteDesktopEntry(const char* linkPath)
{
    if (!linkPath) return false;
    std::string link = plat_NativePath(linkPath, false);
    std::string entry = DesktopEntryOf(link);
    if (entry.empty()) return false;
    entry = plat_NativePath(entry.c_str(), true);
    if (entry.empty()) return false;
    FILE* f = fopen(entry.c_str(), "rb");
    if (!f) return false;
    std::string marker = DesktopEntryMarker(link);
    char buffer[1024];
    bool ours = false;
    while (!ours && fgets(buffer, sizeof(buffer), f)) ours = strcasecmp(buffer, marker.c_str()) == 0;
    fclose(f);
    // The entry is unlinked only after its marker is found, and false also covers a failed unlink.
    return ours && unlink(entry.c_str()) == 0;
}
