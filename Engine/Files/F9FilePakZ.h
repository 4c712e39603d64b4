// A compressed PAK member: Open inflates the whole member into a buffer of
// its own, which the file then reads like a memory file.
#pragma once

#include <cstdint>

#include "Engine/Files/F9FileBlock.h"
#include "Engine/Files/F9PakFormat.h"

class f9FilePakZ : public f9FileBlock {
public:
    // The entry and path belong to the archive, which outlives the file.
    f9FilePakZ(const f9PakFileInfo* info, const char* arcname);
    ~f9FilePakZ() override;

    // Only F9_READ. Fails when the data does not lie inside the archive,
    // claims more than it can inflate to or than F9_INFLATE_WHOLEMAX (logged),
    // or does not inflate to exactly the member's length; a member with a
    // length and no data is damaged too. A member of length 0 opens empty.
    int Open(const char* name, int mode) override;
    int Close() override;
    int64_t Read(void* buffer, int64_t count) override;
    // Targets outside the member are clamped to its start or end.
    int Seek(int64_t offset, int origin) override;

private:
    // Reads and inflates the member into m_data; false on any failure, with
    // nothing kept.
    bool Inflate(int mode);
    void FreeData();

    const f9PakFileInfo* m_fileinfo;
    const char* m_arcname;
};
