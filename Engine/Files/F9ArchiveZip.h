// A read-only ZIP archive: single-part, 32-bit offsets, members stored or
// deflated. Open reads the central directory and each member's local header;
// members open as f9FileZip. Names are kept in lower case with '\'
// separating folders and cut to 259 characters. The password is kept but
// not used.
#pragma once

#include <cstdint>

#include "Engine/Common/E9String.h"
#include "Engine/Files/F9ArchiveIndexed.h"

#define F9_ZIP_NAMEMAX 259

// One member as the central directory describes it.
struct f9ZipFileInfo {
    uint32_t m_offset = 0; // where the member's local header starts
    uint32_t m_size = 0;   // uncompressed length
    uint32_t m_sizec = 0;  // compressed length
    cStr m_name;
    // The local header and the data it announces; empty for a member whose
    // local header does not open.
    f9ArchiveExtent m_extent;
};

class f9ArchiveZip : public f9ArchiveIndexed<f9ZipFileInfo> {
public:
    f9ArchiveZip();

private:
    // Fails when there is no end-of-directory record in the last 65535
    // bytes, or the directory does not lie inside the file or is damaged.
    int ReadDirectory() override;
    f9ArchiveExtent Extent(const f9ZipFileInfo& info) const override { return info.m_extent; }
    f9File* NewMember(const f9ZipFileInfo* info) override;

    // Adds the entries of the central directory; false when it is damaged.
    bool ParseDirectory(const uint8_t* dir, uint32_t size, uint32_t entries);
};
