// A file on disk, over a C library stream. Names are Windows-style paths:
// '\' and '/' both separate folders, and a name opened to read an existing
// file (F9_READ, F9_READWRITE) that does not exist as written is matched
// without regard to case, folder by folder. Names created are created as
// given. Folders do not open; on Linux neither do pipes or devices, and an
// open that writes never writes through a symbolic link (Platform/w32/crt.h).
// The archive classes read their archive through this class too.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Engine/Files/F9File.h"

class f9FileDisk : public f9File {
public:
    f9FileDisk() { m_type = F9_FILE_DISK; }
    ~f9FileDisk() override;

    // Opens with "rb", "wb", "r+b" or "w+b" for mode & 3 = 0, 1, 2, 3; with
    // F9_NEW, modes 1 and 3 make a new file only.
    int Open(const char* name, int mode) override;
    // -1 and still open when the stream reports an error on closing.
    int Close() override;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    // The C library's seek: origin 2 places the position at size + offset.
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    // Measured only at position 0, which it keeps; -1 elsewhere.
    int64_t Size() override;
    // The stream's end-of-file flag: set once a read has hit the end.
    int Eof() override;

    // Reads size bytes at offset into a new tracked buffer (D9_Free releases
    // it), for archives reading their own headers; filesize is the file's
    // length as Size measured it. Null, with nothing allocated, when size is
    // 0 or above INT_MAX, when the range does not lie inside the file, or when
    // fewer bytes arrive. The position afterwards is undefined.
    uint8_t* ReadBlock(uint64_t offset, uint64_t size, int64_t filesize);

private:
    FILE* m_file = nullptr;
};
