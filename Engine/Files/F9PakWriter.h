// Writes a PAK archive (Engine/Files/F9PakFormat.h): the header first, each
// member's data as it is added, the table and the final header at Finish.
#pragma once

#include <cstdint>

#include "Engine/Common/E9List.h"
#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9PakFormat.h"

class f9PakWriter {
public:
    f9PakWriter() = default;
    f9PakWriter(const f9PakWriter&) = delete;
    f9PakWriter& operator=(const f9PakWriter&) = delete;

    // Creates or truncates the archive: 0, or -1 when it cannot be created.
    int Open(const char* path);
    // Writes a member under name exactly as given (readers find lower-case
    // names only). With compress non-zero the data is stored as a zlib
    // stream when that makes it smaller and the member is not larger than
    // readers inflate whole (F9_INFLATE_WHOLEMAX). The entry's index, or -1 when the
    // write fails or the archive would pass 4 GB.
    int Add(const char* name, const void* data, uint32_t size, int compress);
    // The entry written for index, which may still be changed before Finish;
    // null outside the entries.
    f9PakFileInfo* Entry(int index) { return m_entries.Get(index); }
    // Writes the table, scrambled with password unless it is null or empty,
    // and the header, and closes the archive: 0, or -1 on a failed write.
    int Finish(const char* password);

private:
    // Appends bytes at the end of the data.
    bool Append(const void* data, uint64_t size);

    f9FileDisk m_disk;
    uint64_t m_end = 0; // where the next member's data goes
    cPList<f9PakFileInfo> m_entries;
};
