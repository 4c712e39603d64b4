// A read-only PAK archive (Engine/Files/F9PakFormat.h). Open reads the header
// and the whole table; members open as f9FilePak (stored) or f9FilePakZ
// (compressed). The password given to Open unscrambles the table.
#pragma once

#include <cstdint>

#include "Engine/Files/F9ArchiveIndexed.h"
#include "Engine/Files/F9PakFormat.h"

class f9ArchivePak : public f9ArchiveIndexed<f9PakFileInfo> {
public:
    f9ArchivePak();

    f9PakHeader m_header;

private:
    int ReadDirectory() override;
    f9ArchiveExtent Extent(const f9PakFileInfo& info) const override;
    f9File* NewMember(const f9PakFileInfo* info) override;

    int ReadHeader();
    int ReadFAT();
    // Adds the entries of the inflated table.
    void ParseFAT(const uint8_t* fat, uint32_t size);
};
