/*
 * Writes extracted files below a root folder held open as a handle, reaching each folder with
 * openat relative to the one above it. Begin opens the file's folder and creates a new temporary
 * file there, Write fills it, and Commit renames it over the file's name. Abort runs on every
 * failure and at the end of Commit: it removes the temporary file and closes the folder.
 */
#include "tools/pak/pak_output.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one reason for every place that is not what it should be.
const char kNotAFolder[] = "its place in the folder is a link or not a folder";

} // namespace

PakOutput::~PakOutput()
{
    Abort();
    if (m_root >= 0) close(m_root);
}

bool PakOutput::Open(const char* folder)
{
    // The folder the user names may be reached through links; only what is
    // below it is checked.
    if (mkdir(folder, 0777) != 0 && errno != EEXIST) return false;
    m_root = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_root >= 0;
}

int PakOutput::OpenFolders(const std::vector<std::string>& parts, size_t count)
{
    // Working on a copy lets the loop close each folder it leaves, the first included, without
    // closing m_root.
    int folder = dup(m_root);
    for (size_t i = 0; i < count && folder >= 0; i++) {
        // Its result is not checked: a part that exists as a link or a file makes the openat below
        // fail instead.
        mkdirat(folder, parts[i].c_str(), 0777);
        int inner = openat(folder, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(folder);
        folder = inner;
    }
    return folder;
}

std::string PakOutput::MakeFolders(const std::vector<std::string>& parts)
{
    int folder = OpenFolders(parts, parts.size());
    if (folder < 0) return kNotAFolder;
    close(folder);
    return "";
}

std::string PakOutput::Begin(const std::vector<std::string>& parts)
{
    Abort();
    m_folder = OpenFolders(parts, parts.size() - 1);
    if (m_folder < 0) return kNotAFolder;
    m_name = parts.back();
    struct stat place;
    if (fstatat(m_folder, m_name.c_str(), &place, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISLNK(place.st_mode) || S_ISDIR(place.st_mode))) {
        Abort();
        return kNotAFolder;
    }
    for (int attempt = 0; attempt < 100 && m_file < 0; attempt++) {
        m_temp = "." + m_name + ".pak-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // O_EXCL makes any existing name, a link included, fail with EEXIST, so the next attempt's
        // name is tried.
        m_file = openat(m_folder, m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_file < 0 && errno != EEXIST) break;
    }
    if (m_file < 0) {
        Abort();
        return "cannot create a file in its folder";
    }
    return "";
}

bool PakOutput::Write(const void* data, size_t size)
{
    const char* bytes = (const char*)data;
    while (size > 0) {
        ssize_t put = write(m_file, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        size -= (size_t)put;
    }
    return true;
}

std::string PakOutput::Commit()
{
    bool closed = close(m_file) == 0;
    // Set before Abort so the handle is not closed twice.
    m_file = -1;
    if (!closed || renameat(m_folder, m_temp.c_str(), m_folder, m_name.c_str()) != 0) {
        Abort();
        return "cannot put the file in its place";
    }
    // Cleared so Abort does not unlink the file that now holds its name.
    m_temp.clear();
    Abort();
    return "";
}

void PakOutput::Abort()
{
    if (m_file >= 0) close(m_file);
    m_file = -1;
    if (m_folder >= 0 && !m_temp.empty()) unlinkat(m_folder, m_temp.c_str(), 0);
    m_temp.clear();
    if (m_folder >= 0) close(m_folder);
    m_folder = -1;
}
