// A ZIP member. Stored members are read straight from the archive; deflated
// members are inflated as they are read, straight into the caller's buffer,
// so sequential reading is cheap while seeking backwards restarts from the
// member's start and seeking forwards decodes what it passes over.
#pragma once

#include <cstdint>
#include <zlib.h>

#include "Engine/Files/F9ArchiveZip.h"
#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9ZipFormat.h"

#define F9_ZIP_INPUTSIZE 0x80000

// What a member's local header says, with the sizes taken from the central
// directory where a streaming writer left them out.
struct f9ZipLocal {
    int method = F9_ZIP_STORED;
    int64_t dataofs = 0; // where the member's data starts in the archive
    uint32_t size = 0;
    uint32_t sizec = 0;
};

// Large (the input buffer lives inside): made with the tracked new.
class f9FileZip : public f9File {
public:
    // The entry and path belong to the archive, which outlives the file.
    f9FileZip(const f9ZipFileInfo* info, const char* arcname);
    ~f9FileZip() override;

    // Only F9_READ. Fails for a bad local header, a method other than stored
    // or deflated, data that does not lie inside the archive, or a length
    // that the compressed data cannot inflate to.
    int Open(const char* name, int mode) override;
    int Close() override;
    // Both kinds stop at the size. A deflated member is damaged when its
    // stream fails, or ends before the size or goes on after it: the read
    // that finds so gives -1, and so does every later one until a seek
    // back starts the member again.
    int64_t Read(void* buffer, int64_t count) override;
    int Seek(int64_t offset, int origin) override; // a target below 0 counts as 0
    int64_t Tell() override;
    int64_t Size() override; // the length the local header gives

    // Reads the member's local header into header (F9_ZIP_LOCALSIZE bytes)
    // through disk, an archive of arcsize bytes. False for a bad header or
    // method, or data that does not lie inside the archive or cannot inflate
    // to the size it claims.
    static bool ReadLocalHeader(f9FileDisk& disk, int64_t arcsize, const f9ZipFileInfo& info, uint8_t* header,
                                f9ZipLocal& local);

private:
    bool InitZlib();
    // Starts the member's data again from its first byte.
    bool Reset();
    // Reads a deflated member, up to its size: -1 once it is damaged.
    int64_t ReadDeflated(uint8_t* buffer, int64_t count);
    // Inflates up to count bytes; stops early at the end of the stream or at
    // damage (m_finished, m_damaged).
    int64_t Inflate(uint8_t* buffer, int64_t count);
    // Decodes and drops count bytes of a deflated member.
    void Skip(int64_t count);

    const f9ZipFileInfo* m_fileinfo;
    const char* m_arcname;
    f9FileDisk m_disk;
    uint8_t m_header[F9_ZIP_LOCALSIZE] = {};
    f9ZipLocal m_local;
    uint32_t m_sizecleft = 0; // compressed bytes not yet read from the archive
    bool m_finished = false;  // the deflate stream ended
    bool m_damaged = false;   // the deflate data is damaged
    bool m_zinit = false;
    z_stream m_stream = {};
    uint8_t m_input[F9_ZIP_INPUTSIZE];
};
