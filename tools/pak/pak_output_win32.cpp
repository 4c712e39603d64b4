/*
 * Does the same job with paths instead of handles: the root path ends in a separator, and
 * OpenFolders builds m_folder from it one part at a time. It creates each folder and refuses it
 * when its attributes show a reparse point or no folder. Begin creates a temporary file beside the
 * target, and Commit moves it over the target's name; Abort deletes the temporary file when m_temp
 * names one and clears m_folder.
 */
#include "tools/pak/pak_output.h"

#include "Platform/w32.h"

namespace {

// The one reason for every place that is not what it should be.
const char kNotAFolder[] = "its place in the folder is a link or not a folder";

// A link on Windows is a reparse point (a symbolic link or a junction).
bool IsLink(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

PakOutput::~PakOutput()
{
    Abort();
}

bool PakOutput::Open(const char* folder)
{
    // The folder the user names may be reached through links; only what is
    // below it is checked.
    if (!CreateDirectoryA(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    m_root = folder;
    if (m_root.back() != '\\' && m_root.back() != '/') m_root += '\\';
    return true;
}

bool PakOutput::OpenFolders(const std::vector<std::string>& parts, size_t count)
{
    m_folder = m_root;
    for (size_t i = 0; i < count; i++) {
        m_folder += parts[i];
        // Its result is ignored: the attribute check below decides, whether the folder was made
        // now or was there already.
        CreateDirectoryA(m_folder.c_str(), nullptr);
        DWORD attributes = GetFileAttributesA(m_folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) || IsLink(attributes))
            return false;
        m_folder += '\\';
    }
    return true;
}

std::string PakOutput::MakeFolders(const std::vector<std::string>& parts)
{
    bool made = OpenFolders(parts, parts.size());
    // No file is started, so no folder is kept for one.
    m_folder.clear();
    return made ? "" : kNotAFolder;
}

std::string PakOutput::Begin(const std::vector<std::string>& parts)
{
    Abort();
    if (!OpenFolders(parts, parts.size() - 1)) {
        Abort();
        return kNotAFolder;
    }
    m_name = parts.back();
    DWORD place = GetFileAttributesA((m_folder + m_name).c_str());
    if (place != INVALID_FILE_ATTRIBUTES && ((place & FILE_ATTRIBUTE_DIRECTORY) || IsLink(place))) {
        Abort();
        return kNotAFolder;
    }
    for (int attempt = 0; attempt < 100 && !m_file; attempt++) {
        m_temp = "." + m_name + ".pak-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
        // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, so the next attempt's
        // name is tried.
        HANDLE file = CreateFileA((m_folder + m_temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            m_file = file;
        else if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!m_file) {
        // The last name tried was not created here, so Abort must not delete it.
        m_temp.clear();
        Abort();
        return "cannot create a file in its folder";
    }
    return "";
}

bool PakOutput::Write(const void* data, size_t size)
{
    const char* bytes = (const char*)data;
    while (size > 0) {
        // WriteFile takes a DWORD count, so larger sizes go in chunks of at most 2^30 bytes; a
        // write of zero bytes ends the loop with failure.
        DWORD chunk = size > 0x40000000 ? 0x40000000 : (DWORD)size;
        DWORD put = 0;
        if (!WriteFile(m_file, bytes, chunk, &put, nullptr) || put == 0) return false;
        bytes += put;
        size -= put;
    }
    return true;
}

std::string PakOutput::Commit()
{
    // Replacing the name, never writing through it: a link or a hard link
    // there is replaced by the new file.
    bool closed = CloseHandle(m_file) != 0;
    m_file = nullptr;
    if (!closed || !MoveFileExA((m_folder + m_temp).c_str(), (m_folder + m_name).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Abort();
        return "cannot put the file in its place";
    }
    m_temp.clear();
    Abort();
    return "";
}

void PakOutput::Abort()
{
    if (m_file) CloseHandle(m_file);
    m_file = nullptr;
    if (!m_temp.empty()) DeleteFileA((m_folder + m_temp).c_str());
    m_temp.clear();
    m_folder.clear();
}
