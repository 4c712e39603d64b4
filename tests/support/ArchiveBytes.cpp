/*
 * Builds archive bytes field by field with little-endian writers and readers. PakBytes puts a
 * seven-field header before the caller's data and appends the compressed table. ZipBytes writes
 * each member's local record and data, gathers the matching central records, then adds the end
 * record; every offset it stores is a running size of the output.
 */
#include "tests/support/ArchiveBytes.h"

#include <zlib.h>

#include "Engine/Common/E9System.h"
#include "Engine/Files/F9PakFormat.h"

void Put16(std::string& bytes, size_t offset, uint32_t value)
{
    // Low byte first; bits above 16 are dropped, so Put16(b, 0, 0x12345) stores 0x45 then 0x23.
    bytes[offset] = (char)value;
    bytes[offset + 1] = (char)(value >> 8);
}

void Put32(std::string& bytes, size_t offset, uint32_t value)
{
    Put16(bytes, offset, value & 0xFFFF);
    Put16(bytes, offset + 2, value >> 16);
}

uint32_t Get16(const std::string& bytes, size_t offset)
{
    // at() throws std::out_of_range when fewer than two bytes remain; the uint8_t casts keep bytes
    // of 0x80 and above from sign-extending.
    return (uint32_t)(uint8_t)bytes.at(offset) | (uint32_t)(uint8_t)bytes.at(offset + 1) << 8;
}

uint32_t Get32(const std::string& bytes, size_t offset)
{
    return Get16(bytes, offset) | Get16(bytes, offset + 2) << 16;
}

std::string Le32(uint32_t value)
{
    std::string bytes(4, 0);
    Put32(bytes, 0, value);
    return bytes;
}

std::string Deflate(const std::string& data, bool raw)
{
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, raw ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so one Z_FINISH call can emit the whole stream, and total_out
    // then trims it to what was written.
    std::string out(deflateBound(&stream, data.size()), 0);
    stream.next_in = (Bytef*)data.data();
    stream.avail_in = (uInt)data.size();
    stream.next_out = (Bytef*)out.data();
    stream.avail_out = (uInt)out.size();
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string PakEntry(uint32_t flags, uint32_t offset, uint32_t sizec, uint32_t size, const std::string& name)
{
    return Le32(flags) + Le32(offset) + Le32(sizec) + Le32(size) + name + std::string(1, '\0');
}

std::string PakBytes(const std::string& data, const std::string& fat, uint32_t files, const char* password)
{
    // An empty table is stored as zero bytes, not as a compressed empty stream.
    std::string stored = fat.empty() ? "" : Deflate(fat, false);
    // The sum covers the compressed bytes before the password scrambles them.
    uint32_t sum = f9_PakSum((const uint8_t*)stored.data(), stored.size());
    if (password) encrypt_data(stored.data(), stored.size(), password);
    // Seven 32-bit fields; the third is the table's offset, right after the header and the data.
    std::string header = Le32(F9_PAK_MAGIC) + Le32(files) + Le32((uint32_t)(F9_PAK_HEADERSIZE + data.size())) +
                         Le32((uint32_t)stored.size()) + Le32((uint32_t)fat.size()) + Le32(sum) + Le32(0);
    return header + data + stored;
}

std::string ZipBytes(const std::vector<ZipMember>& members, const std::string& comment)
{
    std::string out, directory;
    for (const ZipMember& m : members) {
        // Method 8 uses raw deflate, as ZIP requires; any other method keeps the data unchanged.
        std::string packed = m.method == 8 ? Deflate(m.data, true) : m.data;
        uint32_t crc = (uint32_t)crc32(0, (const Bytef*)m.data.data(), (uInt)m.data.size());
        uint32_t size = (uint32_t)m.data.size(), sizec = (uint32_t)packed.size();
        std::string local(30, 0), central(46, 0);
        Put32(local, 0, 0x04034B50);
        Put16(local, 4, 20);
        Put16(local, 6, m.descriptor ? 8 : 0);
        Put16(local, 8, (uint32_t)m.method);
        // With a descriptor the local CRC and compressed size are zero, yet localSize still
        // overrides the uncompressed size, so tests can make local and central records disagree.
        Put32(local, 14, m.descriptor ? 0 : crc);
        Put32(local, 18, m.descriptor ? 0 : sizec);
        Put32(local, 22, m.localSize >= 0 ? (uint32_t)m.localSize : m.descriptor ? 0 : size);
        Put16(local, 26, (uint32_t)m.name.size());
        Put32(central, 0, 0x02014B50);
        Put16(central, 4, 20);
        Put16(central, 6, 20);
        Put16(central, 8, m.descriptor ? 8 : 0);
        Put16(central, 10, (uint32_t)m.method);
        Put32(central, 16, crc);
        Put32(central, 20, sizec);
        Put32(central, 24, m.centralSize >= 0 ? (uint32_t)m.centralSize : size);
        Put16(central, 28, (uint32_t)m.name.size());
        // The local record's offset, taken before that record is appended.
        Put32(central, 42, (uint32_t)out.size());
        out += local + m.name + packed;
        if (m.descriptor) out += Le32(0x08074B50) + Le32(crc) + Le32(sizec) + Le32(size);
        directory += central + m.name;
    }
    std::string end(22, 0);
    Put32(end, 0, 0x06054B50);
    Put16(end, 8, (uint32_t)members.size());
    Put16(end, 10, (uint32_t)members.size());
    Put32(end, 12, (uint32_t)directory.size());
    Put32(end, 16, (uint32_t)out.size());
    Put16(end, 20, (uint32_t)comment.size());
    return out + directory + end + comment;
}
