// File attributes, and the run time's file opening with Windows names.
#include "kernel/fs_path.h"
#include "w32/crt.h"
#include "w32/kernel32.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

DWORD GetFileAttributesA(LPCSTR name)
{
    std::string path = plat_NativePath(name, true);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

namespace {

// Whether an entry of this mode is refused before any open: what is not a
// regular file. A writing open looks at the entry itself, so a symbolic
// link passes to the open, which never follows it.
bool Refused(const std::string& path, bool writing)
{
    struct stat st;
    int found = writing ? lstat(path.c_str(), &st) : stat(path.c_str(), &st);
    if (found != 0 || S_ISREG(st.st_mode) || (writing && S_ISLNK(st.st_mode))) return false;
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    return true;
}

// Opens path as a regular file, or fails with errno set. Only a regular file
// is ever opened: anything else (a folder, a pipe, a device) fails, seen
// before the open where it can be, and the open itself cannot block, so that
// a pipe without a writer or a terminal in a file's place cannot stop the
// program. An open that may write never goes through a symbolic link: a
// create-or-truncate open replaces the link with a new file, the others fail.
int OpenRegular(const std::string& path, int oflag)
{
    int access = oflag & (_O_WRONLY | _O_RDWR);
    bool writing = access != 0;
    int flags = O_CLOEXEC | O_NONBLOCK | (access == _O_RDWR ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
    if (writing) flags |= O_NOFOLLOW;
    if (oflag & _O_CREAT) flags |= O_CREAT;
    if (oflag & _O_EXCL) flags |= O_EXCL;
    if (oflag & _O_APPEND) flags |= O_APPEND;

    if (Refused(path, writing)) return -1;
    int fd = open(path.c_str(), flags, 0666);
    bool replace = (oflag & _O_CREAT) && (oflag & _O_TRUNC) && !(oflag & _O_EXCL);
    if (fd < 0 && errno == ELOOP && replace && unlink(path.c_str()) == 0) fd = open(path.c_str(), flags | O_EXCL, 0666);
    if (fd < 0) return -1;

    // The entry may have changed since it was looked at.
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    else if ((oflag & _O_TRUNC) && ftruncate(fd, 0) != 0)
        error = errno;
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

int _sopen(const char* name, int oflag, int, int)
{
    if (!name) {
        errno = EINVAL;
        return -1;
    }
    // Only a name that may be created is taken as given; one that must exist
    // is found as reads find names.
    std::string path = plat_NativePath(name, !(oflag & _O_CREAT));
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    return OpenRegular(path, oflag);
}

FILE* _fdopen(int fd, const char* mode)
{
    return fdopen(fd, mode);
}

int _close(int fd)
{
    return close(fd);
}

FILE* _fsopen(const char* name, const char* mode, int share)
{
    if (!name || !mode) return nullptr;
    bool plus = strchr(mode, '+') != nullptr;
    int oflag;
    switch (mode[0]) {
    case 'r': oflag = plus ? _O_RDWR : _O_RDONLY; break;
    case 'w': oflag = (plus ? _O_RDWR : _O_WRONLY) | _O_CREAT | (strchr(mode, 'x') ? _O_EXCL : _O_TRUNC); break;
    case 'a': oflag = (plus ? _O_RDWR : _O_WRONLY) | _O_CREAT | _O_APPEND; break;
    default: return nullptr;
    }
    int fd = _sopen(name, oflag, share, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    const char* streamMode = mode[0] == 'r' ? (plus ? "r+" : "r") : mode[0] == 'w' ? (plus ? "w+" : "w") : (plus ? "a+" : "a");
    FILE* file = fdopen(fd, streamMode);
    if (!file) close(fd);
    return file;
}
