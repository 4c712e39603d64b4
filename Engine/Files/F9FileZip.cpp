#include "Engine/Files/F9FileZip.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Archive.h"
#include "Engine/Files/F9Bytes.h"

namespace {

// zlib's working memory goes through the tracker like every other block.
voidpf TrackedAlloc(voidpf, uInt items, uInt size)
{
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
    if (m_zinit) inflateEnd(&m_stream);
}

int f9FileZip::Open(const char* name, int mode)
{
    return D9_Guard("f9FileZip::Open", [&] {
        if (m_open) Close();
        if (!name || (mode & 3) != F9_READ || !m_arcname || !m_fileinfo) return -1;
        m_mode = mode;
        if (m_disk.Open(m_arcname, mode) != 0) return -1;
        if (!ReadLocalHeader() || m_disk.Seek(m_dataofs, 0) != 0 || !InitZlib()) {
            m_disk.Close();
            return -1;
        }
        m_sizecleft = m_sizec;
        m_finished = false;
        m_pos = 0;
        m_open = 1;
        return 0;
    });
}

bool f9FileZip::ReadLocalHeader()
{
    int64_t arcsize = m_disk.Size();
    if (m_disk.Seek(m_fileinfo->m_offset, 0) != 0 || m_disk.Read(m_header, F9_ZIP_LOCALSIZE) != F9_ZIP_LOCALSIZE ||
        f9_get32(m_header) != F9_ZIP_LOCALSIG)
        return false;
    m_method = f9_get16(m_header + F9_ZIP_LOCAL_METHOD);
    if (m_method != F9_ZIP_STORED && m_method != F9_ZIP_DEFLATED) return false;
    m_dataofs = (int64_t)m_fileinfo->m_offset + F9_ZIP_LOCALSIZE + f9_get16(m_header + F9_ZIP_LOCAL_NAMELEN) +
                f9_get16(m_header + F9_ZIP_LOCAL_EXTRALEN);
    uint32_t size = f9_get32(m_header + F9_ZIP_LOCAL_SIZE);
    m_sizec = f9_get32(m_header + F9_ZIP_LOCAL_SIZEC);
    // Streaming writers put the sizes in a data descriptor after the data
    // and leave 0 or 0xFFFFFFFF here; the central directory has them.
    if ((f9_get16(m_header + F9_ZIP_LOCAL_FLAGS) & F9_ZIP_FLAG_DESCRIPTOR) || size == 0xFFFFFFFF || m_sizec == 0xFFFFFFFF) {
        size = m_fileinfo->m_size;
        m_sizec = m_fileinfo->m_sizec;
    }
    m_size = size;
    if (m_method == F9_ZIP_STORED) return m_dataofs + size <= arcsize;
    return m_dataofs + m_sizec <= arcsize && size / F9_DEFLATE_MAXRATIO <= m_sizec;
}

bool f9FileZip::InitZlib()
{
    return D9_Guard("f9FileZip::InitZlib", [&] {
        if (m_zinit) inflateEnd(&m_stream);
        m_stream = z_stream{};
        m_stream.zalloc = TrackedAlloc;
        m_stream.zfree = TrackedFree;
        m_zinit = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
        return m_zinit;
    });
}

bool f9FileZip::Reset()
{
    return D9_Guard("f9FileZip::Reset", [&] {
        m_pos = 0;
        m_sizecleft = m_sizec;
        m_finished = false;
        m_stream.avail_in = 0;
        return inflateReset(&m_stream) == Z_OK && m_disk.Seek(m_dataofs, 0) == 0;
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
        int64_t got;
        if (m_method == F9_ZIP_STORED) {
            if (count > m_size - m_pos) count = m_size - m_pos;
            got = count > 0 ? m_disk.Read(buffer, count) : 0;
        } else {
            got = Inflate((uint8_t*)buffer, count);
        }
        m_pos += got;
        return got;
    });
}

int64_t f9FileZip::Inflate(uint8_t* buffer, int64_t count)
{
    int64_t produced = 0;
    while (produced < count && !m_finished) {
        if (m_stream.avail_in == 0) {
            uint32_t want = m_sizecleft < F9_ZIP_INPUTSIZE ? m_sizecleft : F9_ZIP_INPUTSIZE;
            int64_t got = want ? m_disk.Read(m_input, want) : 0;
            if (got <= 0) {
                m_finished = true;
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
        produced += slice - m_stream.avail_out;
        if (result != Z_OK) m_finished = true;
    }
    return produced;
}

void f9FileZip::Skip(int64_t count)
{
    uint8_t scratch[32768];
    while (count > 0) {
        int64_t got = Inflate(scratch, count < (int64_t)sizeof(scratch) ? count : (int64_t)sizeof(scratch));
        if (got <= 0) return;
        m_pos += got;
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
        if (m_method == F9_ZIP_STORED) {
            int64_t before = m_disk.Tell();
            if (m_disk.Seek(target - m_pos, 1) != 0) return -1;
            m_pos += m_disk.Tell() - before;
            return 0;
        }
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
