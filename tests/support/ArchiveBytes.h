// Archive bytes built by hand for the tests: PAK archives with any table,
// ZIP archives with any member records, damaged ones included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void Put16(std::string& bytes, size_t offset, uint32_t value);
void Put32(std::string& bytes, size_t offset, uint32_t value);
uint32_t Get16(const std::string& bytes, size_t offset);
uint32_t Get32(const std::string& bytes, size_t offset);
std::string Le32(uint32_t value);
// One zlib stream (raw deflate without header and checksum when raw).
std::string Deflate(const std::string& data, bool raw);

// One entry of an inflated PAK table; the name's NUL is added.
std::string PakEntry(uint32_t flags, uint32_t offset, uint32_t sizec, uint32_t size, const std::string& name);
// A PAK archive: header, data (which starts at offset 28), then the table
// compressed, summed and scrambled with password as a writer would.
std::string PakBytes(const std::string& data, const std::string& fat, uint32_t files, const char* password = nullptr);

struct ZipMember {
    std::string name;
    std::string data;
    int method = 8; // 0 stored, 8 deflated; anything else is stored as is
    // Written as a streaming tool does: general-purpose bit 3, sizes 0 in
    // the local header, a data descriptor after the data.
    bool descriptor = false;
    int64_t localSize = -1;   // uncompressed size in the local header, when set
    int64_t centralSize = -1; // and in the central directory
};

// A single-part ZIP archive: local records, the central directory, the end
// record and its comment.
std::string ZipBytes(const std::vector<ZipMember>& members, const std::string& comment = "");
