/*
 * Wraps a C library stream for disk files. Open picks the stream mode from the low two bits. With
 * F9_NEW on a creating mode, it makes the file through an exclusive create. The other operations
 * pass through to the stream inside guards. ReadBlock serves the archives: it checks a range
 * against a measured length, then seeks to the range and reads it into a tracked buffer.
 */
#include "Engine/Files/F9FileDisk.h"

#include <climits>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Platform/w32.h"

f9FileDisk::~f9FileDisk()
{
    if (m_file) fclose(m_file);
}

namespace {

// A stream on a file that did not exist before: the run time's exclusive
// create, which the streams of every run time do not offer.
FILE* OpenNew(const char* name, bool read)
{
    // _O_EXCL makes the create fail when the name already exists. The read flag chooses read-write
    // or write-only access, to match the stream mode below.
    int fd = _sopen(name, _O_CREAT | _O_EXCL | _O_BINARY | (read ? _O_RDWR : _O_WRONLY), _SH_DENYNO,
                    _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    FILE* file = _fdopen(fd, read ? "w+b" : "wb");
    // When no stream forms, the descriptor is closed here, since nothing else holds it.
    if (!file) _close(fd);
    return file;
}

} // namespace

int f9FileDisk::Open(const char* name, int mode)
{
    return D9_Guard("f9FileDisk::Open", [&] {
        static const char* const kModes[4] = {"rb", "wb", "r+b", "w+b"};
        // An open file is closed first, so one object can be reopened on another name.
        if (m_open) Close();
        if (!name) return -1;
        m_mode = mode;
        bool create = (mode & 3) == F9_WRITE || (mode & 3) == F9_WRITEREAD;
        // F9_NEW is honoured only with the two creating modes. With F9_READ or F9_READWRITE it is
        // ignored and the plain mode string is used.
        if (create && (mode & F9_NEW))
            m_file = OpenNew(name, (mode & 3) == F9_WRITEREAD);
        else
            m_file = _fsopen(name, kModes[mode & 3], _SH_DENYNO);
        if (!m_file) return -1;
        m_open = 1;
        return 0;
    });
}

int f9FileDisk::Close()
{
    return D9_Guard("f9FileDisk::Close", [&] {
        if (!m_open) return -1;
        FILE* file = m_file;
        m_file = nullptr;
        m_open = 0;
        return fclose(file) == 0 ? 0 : -1;
    });
}

int64_t f9FileDisk::Read(void* buffer, int64_t count)
{
    return D9_Guard("f9FileDisk::Read", [&]() -> int64_t {
        if (!m_open || !buffer || count <= 0) return 0;
        return (int64_t)fread(buffer, 1, (size_t)count, m_file);
    });
}

int64_t f9FileDisk::Write(const void* buffer, int64_t count)
{
    return D9_Guard("f9FileDisk::Write", [&]() -> int64_t {
        if (!m_open || !buffer || count <= 0) return 0;
        return (int64_t)fwrite(buffer, 1, (size_t)count, m_file);
    });
}

int f9FileDisk::Seek(int64_t offset, int origin)
{
    return D9_Guard("f9FileDisk::Seek", [&] {
        if (!m_open) return -1;
        return fseek(m_file, (long)offset, origin) == 0 ? 0 : -1;
    });
}

int64_t f9FileDisk::Tell()
{
    return D9_Guard("f9FileDisk::Tell", [&]() -> int64_t {
        if (!m_open) return -1;
        return (int64_t)ftell(m_file);
    });
}

int64_t f9FileDisk::Size()
{
    return D9_Guard("f9FileDisk::Size", [&]() -> int64_t {
        // It measures by seeking to the end and back to 0, so it refuses any other starting
        // position.
        if (!m_open || Tell() != 0) return -1;
        if (Seek(0, 2) != 0) return -1;
        int64_t size = Tell();
        if (Seek(0, 0) != 0) return -1;
        return size;
    });
}

int f9FileDisk::Eof()
{
    if (!m_open) return -1;
    return feof(m_file);
}

uint8_t* f9FileDisk::ReadBlock(uint64_t offset, uint64_t size, int64_t filesize)
{
    return D9_Guard("f9FileDisk::ReadBlock", [&]() -> uint8_t* {
        if (!m_open || size == 0 || size > INT_MAX || filesize < 0) return nullptr;
        // The test is written as a subtraction so that offset + size cannot overflow: in a
        // 100-byte file, offset 90 with size 20 fails because 20 > 10.
        if (offset > (uint64_t)filesize || size > (uint64_t)filesize - offset) return nullptr;
        if (Seek((int64_t)offset, 0) != 0) return nullptr;
        uint8_t* block = (uint8_t*)D9_Malloc((size_t)size, __FILE__, __LINE__, "f9FileDisk::ReadBlock");
        if (Read(block, (int64_t)size) != (int64_t)size) {
            D9_Free(block, __FILE__, __LINE__, "f9FileDisk::ReadBlock");
            return nullptr;
        }
        return block;
    });
}
