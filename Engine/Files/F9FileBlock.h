// What the files over a block of bytes in memory share: memory files,
// resource files and decompressed PAK members keep their data, position and
// size here.
#pragma once

#include <cstdint>

#include "Engine/Files/F9File.h"

class f9FileBlock : public f9File {
public:
    // Strict seek: a target below 0 or above the size fails and leaves the
    // position as it was.
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    // 1 when the position equals the size, else 0; -1 when not open.
    int Eof() override;

protected:
    // Copies up to count bytes from the position, cut at the size, and
    // advances; 0 when not open or buffer is null. Each class calls it inside
    // its own guard.
    int64_t BlockRead(void* buffer, int64_t count);
    // Forgets the data, position and size and marks the file closed.
    void BlockClose();

    uint8_t* m_data = nullptr;
};
