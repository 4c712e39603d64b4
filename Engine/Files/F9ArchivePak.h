// A read-only PAK archive (Engine/Files/F9PakFormat.h). Open reads the header
// and the whole table; members open as f9FilePak (stored) or f9FilePakZ
// (compressed). The password given to Open unscrambles the table.
#pragma once

#include <cstdint>

#include "Engine/Common/E9Hash.h"
#include "Engine/Common/E9List.h"
#include "Engine/Files/F9Archive.h"
#include "Engine/Files/F9PakFormat.h"

class f9ArchivePak : public f9Archive {
public:
    f9ArchivePak() { m_kind = F9_ARCHIVE_PAK; }
    ~f9ArchivePak() override;

    // -1, with nothing kept and nothing logged, for a null path, a mode
    // other than F9_READ, or a missing or damaged archive.
    int Open(const char* path, int mode, const char* password) override;
    int Close() override;
    // Null unless the archive is open, the name is in the table and mode has
    // the archive's mode; also when the member's data cannot be read.
    f9File* FileOpen(const char* name, int mode) override;
    int FileClose(f9File* file) override;
    int FileCount() override;
    // Looks the name up in lower case; the later of two equal names wins.
    int FileFind(const char* name) override;
    const char* FileGetName(int index) override;
    uint32_t FileGetSize(int index) override;

    f9PakHeader m_header;

private:
    int ReadHeader();
    int ReadFAT();
    // Adds the entries of the inflated table.
    void ParseFAT(const uint8_t* fat, uint32_t size);

    cPList<f9PakFileInfo> m_entries;
    cHash m_index; // name -> entry index; keys are the entries' own names
};
