// Test helper: a symbolic link to a folder, made in whichever way the system
// allows.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include "Platform/w32.h"

namespace folder_link_detail {

inline bool IsLink(const std::string& link)
{
    DWORD attributes = GetFileAttributesA(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Wine's CreateSymbolicLink reports success without making a link, and Wine
// cannot make junctions; but it runs the host's programs and shows a Unix
// link as a reparse point, as Windows shows its own links. So under Wine the
// host's ln makes the link.
inline bool MakeWithHostLn(const std::string& target, const std::string& link)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    auto unixname = (UnixFileName)(void*)GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name");
    if (!unixname) return false;
    char* name = unixname(std::filesystem::path(link).wstring().c_str());
    if (!name) return false;
    std::string command = "Z:\\bin\\ln -s \"" + target + "\" \"" + name + "\"";
    HeapFree(GetProcessHeap(), 0, name);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Wine may report the host program ended before its link shows through the
// Windows side; a few seconds settle it.
inline bool AppearsAsLink(const std::string& link)
{
    for (int tries = 0; tries < 500; tries++) {
        if (IsLink(link)) return true;
        Sleep(10);
    }
    return false;
}

} // namespace folder_link_detail
#endif

// Makes link a symbolic link to the folder target, which is written into the
// link as given (relative to the link's folder). False where the system
// makes no such link: Windows makes one only with a privilege or in
// developer mode.
inline bool MakeFolderLink(const std::string& target, const std::string& link)
{
#ifdef _WIN32
    using namespace folder_link_detail;
    CreateSymbolicLinkA(link.c_str(), target.c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    if (IsLink(link)) return true;
    return MakeWithHostLn(target, link) && AppearsAsLink(link);
#else
    std::error_code error;
    std::filesystem::create_directory_symlink(target, link, error);
    return !error;
#endif
}
