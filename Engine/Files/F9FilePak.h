// A stored PAK member: its bytes are read straight from the archive file
// through a disk file of its own, so several members read independently.
#pragma once

#include <cstdint>

#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9PakFormat.h"

class f9FilePak : public f9File {
public:
    // The entry and path belong to the archive, which outlives the file.
    f9FilePak(const f9PakFileInfo* info, const char* arcname);
    ~f9FilePak() override = default;

    // Only F9_READ; fails when the member does not lie inside the archive.
    int Open(const char* name, int mode) override;
    // Also forgets the entry and path: the file cannot be opened again.
    int Close() override;
    int64_t Read(void* buffer, int64_t count) override; // cut at the member's end
    // Targets outside the member are clamped to its start or end.
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    int Eof() override; // 1 at the end, else 0; -1 when not open

private:
    f9FileDisk m_disk;
    const f9PakFileInfo* m_fileinfo;
    const char* m_arcname;
};
