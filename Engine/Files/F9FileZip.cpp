/*
 * Reads one ZIP member through a disk file of its own. Open parses the local header, falling back
 * on the central-directory sizes, seeks to the data and sets up a raw inflate stream. Stored
 * members are then read and seeked directly in the archive. Deflated members pull compressed input
 * in chunks into m_input and inflate it straight into the caller's buffer. m_pos, m_sizecleft,
 * m_finished and m_damaged track the stream together, and Reset rewinds all of them along with the
 * zlib state.
 */
#include "Engine/Files/F9FileZip.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Archive.h"
#include "Engine/Files/F9Bytes.h"

namespace {

// zlib's working memory goes through the tracker like every other block.
voidpf TrackedAlloc(voidpf, uInt items, uInt size)
{
    // The product is taken in size_t, so items times size does not wrap in 32 bits.
    return D9_Malloc((size_t)items * size, __FILE__, __LINE__, "f9FileZip::InitZlib");
}

void TrackedFree(voidpf, voidpf address)
{
    D9_Free(address, __FILE__, __LINE__, "f9FileZip::Close");
}

} // namespace

f9FileZip::f9FileZip(const f9ZipFileInfo* info, const char* arcname) : m_fileinfo(info), m_arcname(arcname)
{
    m_type = F9_FILE_ZIP;
}

f9FileZip::~f9FileZip()
{
    // This ends the zlib state of a file that is dropped without Close.
    if (m_zinit) inflateEnd(&m_stream);
}

int f9FileZip::Open(const char* name, int mode)
{
    return D9_Guard("f9FileZip::Open", [&] {
        if (m_open) Close();
        if (!name || (mode & 3) != F9_READ || !m_arcname || !m_fileinfo) return -1;
        m_mode = mode;
        // Each member opens its own handle on the archive, so reading one member never moves the
        // position of another.
        if (m_disk.Open(m_arcname, mode) != 0) return -1;
        if (!ReadLocalHeader(m_disk, m_disk.Size(), *m_fileinfo, m_header, m_local) ||
            m_disk.Seek(m_local.dataofs, 0) != 0 || !InitZlib()) {
            m_disk.Close();
            return -1;
        }
        m_size = m_local.size;
        m_sizecleft = m_local.sizec;
        m_finished = false;
        m_damaged = false;
        m_pos = 0;
        m_open = 1;
        return 0;
    });
}

bool f9FileZip::ReadLocalHeader(f9FileDisk& disk, int64_t arcsize, const f9ZipFileInfo& info, uint8_t* header,
                                f9ZipLocal& local)
{
    if (disk.Seek(info.m_offset, 0) != 0 || disk.Read(header, F9_ZIP_LOCALSIZE) != F9_ZIP_LOCALSIZE ||
        f9_get32(header) != F9_ZIP_LOCALSIG)
        return false;
    local.method = f9_get16(header + F9_ZIP_LOCAL_METHOD);
    if (local.method != F9_ZIP_STORED && local.method != F9_ZIP_DEFLATED) return false;
    // For example, a header at offset 1000 with a 9-byte name and no extra field puts the data at
    // 1000 + F9_ZIP_LOCALSIZE + 9.
    local.dataofs = (int64_t)info.m_offset + F9_ZIP_LOCALSIZE + f9_get16(header + F9_ZIP_LOCAL_NAMELEN) +
                    f9_get16(header + F9_ZIP_LOCAL_EXTRALEN);
    local.size = f9_get32(header + F9_ZIP_LOCAL_SIZE);
    local.sizec = f9_get32(header + F9_ZIP_LOCAL_SIZEC);
    // Streaming writers put the sizes in a data descriptor after the data
    // and leave 0 or 0xFFFFFFFF here; the central directory has them.
    if ((f9_get16(header + F9_ZIP_LOCAL_FLAGS) & F9_ZIP_FLAG_DESCRIPTOR) || local.size == 0xFFFFFFFF ||
        local.sizec == 0xFFFFFFFF) {
        local.size = info.m_size;
        local.sizec = info.m_sizec;
    }
    // A stored member's data is exactly its length. A deflated member is checked by its compressed
    // length and by how much that length can inflate to.
    if (local.method == F9_ZIP_STORED) return local.dataofs + local.size <= arcsize;
    return local.dataofs + local.sizec <= arcsize && local.size / F9_DEFLATE_MAXRATIO <= local.sizec;
}

bool f9FileZip::InitZlib()
{
    return D9_Guard("f9FileZip::InitZlib", [&] {
        if (m_zinit) inflateEnd(&m_stream);
        m_stream = z_stream{};
        m_stream.zalloc = TrackedAlloc;
        m_stream.zfree = TrackedFree;
        // Negative window bits select raw deflate with no zlib header, which is how ZIP stores
        // data.
        m_zinit = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
        return m_zinit;
    });
}

bool f9FileZip::Reset()
{
    return D9_Guard("f9FileZip::Reset", [&] {
        m_pos = 0;
        m_sizecleft = m_local.sizec;
        m_finished = false;
        m_damaged = false;
        // Clearing avail_in drops input buffered from the old position, so Inflate reads afresh
        // from the data's start after the seek.
        m_stream.avail_in = 0;
        return inflateReset(&m_stream) == Z_OK && m_disk.Seek(m_local.dataofs, 0) == 0;
    });
}

int f9FileZip::Close()
{
    return D9_Guard("f9FileZip::Close", [&] {
        if (!m_open) return -1;
        if (m_zinit) inflateEnd(&m_stream);
        m_zinit = false;
        m_disk.Close();
        m_arcname = nullptr;
        m_fileinfo = nullptr;
        m_open = 0;
        return 0;
    });
}

int64_t f9FileZip::Read(void* buffer, int64_t count)
{
    return D9_Guard("f9FileZip::Read", [&]() -> int64_t {
        if (!m_open || !buffer || count <= 0) return 0;
        if (m_local.method != F9_ZIP_STORED) return ReadDeflated((uint8_t*)buffer, count);
        // For example, with m_size 100 and m_pos 90, a request for 50 bytes reads 10.
        if (count > m_size - m_pos) count = m_size - m_pos;
        int64_t got = count > 0 ? m_disk.Read(buffer, count) : 0;
        m_pos += got;
        return got;
    });
}

int64_t f9FileZip::ReadDeflated(uint8_t* buffer, int64_t count)
{
    if (m_damaged) return -1;
    // A member with neither data nor length is empty, not a cut stream.
    if (m_local.sizec == 0 && m_size == 0) return 0;
    if (count > m_size - m_pos) count = m_size - m_pos;
    int64_t got = count > 0 ? Inflate(buffer, count) : 0;
    // A stream that ends before the length is damage, as is one that goes past it (checked below).
    if (m_pos + got < m_size && m_finished) m_damaged = true;
    if (m_pos + got == m_size && !m_finished && !m_damaged) {
        // At the length the stream must end: one byte more is damage.
        uint8_t extra;
        if (Inflate(&extra, 1) > 0) m_damaged = true;
    }
    if (m_damaged) return -1;
    // m_pos moves only on success, so a damaged read leaves the position where it was.
    m_pos += got;
    return got;
}

int64_t f9FileZip::Inflate(uint8_t* buffer, int64_t count)
{
    int64_t produced = 0;
    while (produced < count && !m_finished && !m_damaged) {
        if (m_stream.avail_in == 0) {
            // Input is read in chunks of at most F9_ZIP_INPUTSIZE, or what is left of the data.
            // When nothing is left and the stream has not ended, want is 0 and the member is
            // marked damaged.
            uint32_t want = m_sizecleft < F9_ZIP_INPUTSIZE ? m_sizecleft : F9_ZIP_INPUTSIZE;
            int64_t got = want ? m_disk.Read(m_input, want) : 0;
            if (got <= 0) {
                // The data ran out inside the stream.
                m_damaged = true;
                break;
            }
            m_sizecleft -= (uint32_t)got;
            m_stream.next_in = m_input;
            m_stream.avail_in = (uInt)got;
        }
        // avail_out is 32-bit: a larger request is served in slices.
        int64_t slice = count - produced < 0x40000000 ? count - produced : 0x40000000;
        m_stream.next_out = buffer + produced;
        m_stream.avail_out = (uInt)slice;
        int result = inflate(&m_stream, Z_SYNC_FLUSH);
        // avail_out counts down what inflate did not fill, so the difference is the bytes actually
        // written.
        produced += slice - m_stream.avail_out;
        if (result == Z_STREAM_END)
            m_finished = true;
        else if (result != Z_OK)
            m_damaged = true;
    }
    return produced;
}

void f9FileZip::Skip(int64_t count)
{
    // This scratch buffer is 32 KB on the stack.
    uint8_t scratch[32768];
    while (count > 0) {
        int64_t got = ReadDeflated(scratch, count < (int64_t)sizeof(scratch) ? count : (int64_t)sizeof(scratch));
        // Skipping stops at the member's end or at damage, so a forward seek past the end lands on
        // m_size and still gives 0.
        if (got <= 0) return;
        count -= got;
    }
}

int f9FileZip::Seek(int64_t offset, int origin)
{
    return D9_Guard("f9FileZip::Seek", [&] {
        int64_t target;
        if (!m_open || !SeekTarget(offset, origin, m_pos, m_size, target)) return -1;
        if (target < 0) target = 0;
        if (target == m_pos) return 0;
        if (m_local.method == F9_ZIP_STORED) {
            int64_t before = m_disk.Tell();
            // This is a relative seek in the archive, and m_pos advances by the distance the disk
            // file really moved.
            if (m_disk.Seek(target - m_pos, 1) != 0) return -1;
            m_pos += m_disk.Tell() - before;
            return 0;
        }
        // Going backwards restarts the stream and then decodes up to the target. For example,
        // seeking from 5000 to 4000 resets to 0 and then inflates and drops 4000 bytes.
        if (target < m_pos && !Reset()) return -1;
        Skip(target - m_pos);
        return 0;
    });
}

int64_t f9FileZip::Tell()
{
    return m_open ? m_pos : -1;
}

int64_t f9FileZip::Size()
{
    return m_open ? m_size : -1;
}
