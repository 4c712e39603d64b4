// A read-only ZIP archive: single-part, 32-bit offsets, members stored or
// deflated. Open reads the central directory; members open as f9FileZip.
// Names are kept in lower case with '\' separating folders and cut to 259
// characters. The password is kept but not used.
#pragma once

#include <cstdint>

#include "Engine/Common/E9Hash.h"
#include "Engine/Common/E9List.h"
#include "Engine/Common/E9String.h"
#include "Engine/Files/F9Archive.h"

#define F9_ZIP_NAMEMAX 259

// One member as the central directory describes it.
struct f9ZipFileInfo {
    uint32_t m_offset = 0; // where the member's local header starts
    uint32_t m_size = 0;   // uncompressed length
    uint32_t m_sizec = 0;  // compressed length
    cStr m_name;
};

class f9ArchiveZip : public f9Archive {
public:
    f9ArchiveZip() { m_kind = F9_ARCHIVE_ZIP; }
    ~f9ArchiveZip() override;

    // -1, with nothing kept and nothing logged, for a null path, a mode other
    // than F9_READ, no end-of-directory record in the last 65535 bytes, or a
    // directory that does not lie inside the file or is damaged.
    int Open(const char* path, int mode, const char* password) override;
    int Close() override;
    // Null unless the archive is open, the name is in the directory and mode
    // has the archive's mode; also for a member that cannot be read.
    f9File* FileOpen(const char* name, int mode) override;
    int FileClose(f9File* file) override;
    int FileCount() override;
    int FileFind(const char* name) override;
    const char* FileGetName(int index) override;
    // The central directory's uncompressed length.
    uint32_t FileGetSize(int index) override;

private:
    int ReadFAT();
    // Adds the entries of the central directory; false when it is damaged.
    bool ParseDirectory(const uint8_t* dir, uint32_t size, uint32_t entries);

    cPList<f9ZipFileInfo> m_entries;
    cHash m_index; // name -> entry index; keys are the entries' own names
};
