/*
 * Builds a PAK archive in one pass. Open writes a zeroed header placeholder, each Add appends one
 * member's bytes (zlib-compressed when smaller) and keeps an in-memory entry with its offset and
 * sizes, and Finish appends the packed entry table, then seeks back to overwrite the placeholder.
 * m_end tracks the length written so far, and every write goes through Append. Calls go Open, any
 * number of Add, then Finish, which closes the file and drops the entries.
 */
#include "Engine/Files/F9PakWriter.h"

#include <cstring>
#include <zlib.h>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9System.h"
#include "Engine/Files/F9Archive.h"
#include "Engine/Files/F9Bytes.h"

namespace {

// A tracked buffer holding data as one zlib stream; null with size untouched
// when zlib fails.
uint8_t* Compress(const void* data, uint64_t& size, const char* function)
{
    // compress2 receives the output capacity in bound and replaces it with the length produced,
    // which becomes the caller's new size.
    uLongf bound = compressBound((uLong)size);
    uint8_t* out = (uint8_t*)D9_Malloc(bound, __FILE__, __LINE__, function);
    if (compress2(out, &bound, (const Bytef*)data, (uLong)size, Z_BEST_COMPRESSION) != Z_OK) {
        D9_Free(out, __FILE__, __LINE__, function);
        return nullptr;
    }
    size = bound;
    return out;
}

} // namespace

int f9PakWriter::Open(const char* path)
{
    return D9_Guard("f9PakWriter::Open", [&] {
        m_entries.Done();
        m_entries.Init(1024, 128);
        m_end = 0;
        if (m_disk.Open(path, F9_WRITE) != 0) return -1;
        // These zeroed bytes hold the header's place so that member offsets start after it.
        uint8_t header[F9_PAK_HEADERSIZE] = {};
        return Append(header, sizeof(header)) ? 0 : -1;
    });
}

bool f9PakWriter::Append(const void* data, uint64_t size)
{
    // Offsets and sizes are stored in 32 bits, so a write that would take the file past UINT32_MAX
    // bytes is refused before anything is written. m_end moves only after a complete write.
    if (m_end + size > UINT32_MAX) return false;
    if (m_disk.Write(data, (int64_t)size) != (int64_t)size) return false;
    m_end += size;
    return true;
}

int f9PakWriter::Add(const char* name, const void* data, uint32_t size, int compress)
{
    return D9_Guard("f9PakWriter::Add", [&] {
        if (!m_disk.m_open || !name || (!data && size)) return -1;
        f9PakFileInfo* info = new (__FILE__, __LINE__, "f9PakWriter::Add") f9PakFileInfo;
        info->m_name = name;
        info->m_offset = (uint32_t)m_end;
        info->m_size = size;
        uint64_t packed = size;
        // Readers inflate a compressed member whole, so one larger than they
        // accept is stored as is.
        bool compressible = compress && size && size <= F9_INFLATE_WHOLEMAX;
        uint8_t* z = compressible ? Compress(data, packed, "f9PakWriter::Add") : nullptr;
        // Output that is not strictly smaller is dropped: 10 bytes that deflate to 18 are stored
        // raw, with m_sizec 10 and no flag.
        bool smaller = z && packed < size;
        info->m_flags = smaller ? F9_PAK_COMPRESSED : 0;
        info->m_sizec = smaller ? (uint32_t)packed : size;
        bool written = Append(smaller ? z : data, info->m_sizec);
        if (z) D9_Free(z, __FILE__, __LINE__, "f9PakWriter::Add");
        if (!written) {
            D9_DeleteObj(info, __FILE__, __LINE__, "f9PakWriter::Add");
            return -1;
        }
        return m_entries.Add(info);
    });
}

int f9PakWriter::Finish(const char* password)
{
    return D9_Guard("f9PakWriter::Finish", [&] {
        if (!m_disk.m_open) return -1;
        f9PakHeader header;
        header.m_fatfiles = (uint32_t)m_entries.Size();
        // The table goes right after the last member, so its offset is the current end.
        header.m_fatofs = (uint32_t)m_end;
        bool ok = true;
        if (header.m_fatfiles) {
            uint64_t fatsize = 0;
            for (int i = 0; i < m_entries.Size(); i++)
                fatsize += F9_PAK_ENTRYSIZE + 1 + (uint64_t)m_entries.Get(i)->m_name.Length();
            uint8_t* fat = (uint8_t*)D9_Malloc(fatsize, __FILE__, __LINE__, "f9PakWriter::Finish");
            uint8_t* p = fat;
            for (int i = 0; i < m_entries.Size(); i++) {
                const f9PakFileInfo* info = m_entries.Get(i);
                f9_put32(p, info->m_flags);
                f9_put32(p + 4, info->m_offset);
                f9_put32(p + 8, info->m_sizec);
                f9_put32(p + 12, info->m_size);
                memcpy(p + F9_PAK_ENTRYSIZE, info->m_name.Text(), (size_t)info->m_name.Length() + 1);
                p += F9_PAK_ENTRYSIZE + 1 + info->m_name.Length();
            }
            uint64_t stored = fatsize;
            uint8_t* z = Compress(fat, stored, "f9PakWriter::Finish");
            D9_Free(fat, __FILE__, __LINE__, "f9PakWriter::Finish");
            ok = z && fatsize <= UINT32_MAX;
            if (ok) {
                header.m_fatsize = (uint32_t)fatsize;
                header.m_fatsizec = (uint32_t)stored;
                // The checksum covers the compressed table before it is scrambled.
                header.m_fatsum = f9_PakSum(z, stored);
                if (password) encrypt_data(z, stored, password);
                ok = Append(z, stored);
            }
            if (z) D9_Free(z, __FILE__, __LINE__, "f9PakWriter::Finish");
        }
        const uint32_t fields[7] = {header.m_magic,   header.m_fatfiles, header.m_fatofs,  header.m_fatsizec,
                                    header.m_fatsize, header.m_fatsum,   header.m_reserved};
        uint8_t bytes[F9_PAK_HEADERSIZE];
        for (int i = 0; i < 7; i++) f9_put32(bytes + 4 * i, fields[i]);
        // Once anything has failed, the seek and header write are skipped, but the file is still
        // closed and the entries released.
        ok = ok && m_disk.Seek(0, 0) == 0 && m_disk.Write(bytes, sizeof(bytes)) == (int64_t)sizeof(bytes);
        bool closed = m_disk.Close() == 0;
        m_entries.Done();
        return ok && closed ? 0 : -1;
    });
}
