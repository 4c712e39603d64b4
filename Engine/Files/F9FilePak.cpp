/*
 * Reads a stored PAK member straight from the archive on disk. Open opens its own disk file on the
 * archive and seeks to the member's offset. Positions are then kept relative to that offset, and
 * Read is cut at the member's size.
 */
#include "Engine/Files/F9FilePak.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"

f9FilePak::f9FilePak(const f9PakFileInfo* info, const char* arcname) : m_fileinfo(info), m_arcname(arcname)
{
    m_type = F9_FILE_PAK;
}

int f9FilePak::Open(const char* name, int mode)
{
    return D9_Guard("f9FilePak::Open", [&] {
        if (m_open) Close();
        // Only reading opens; any other mode fails.
        if (!name || (mode & 3) != F9_READ || !m_arcname || !m_fileinfo) return -1;
        m_mode = mode;
        if (m_disk.Open(m_arcname, mode) != 0) return -1;
        int64_t end = (int64_t)m_fileinfo->m_offset + m_fileinfo->m_size;
        // Size is measured right after Open, at position 0. A member that ends past the archive
        // fails, and the disk file is closed again.
        if (end > m_disk.Size() || m_disk.Seek(m_fileinfo->m_offset, 0) != 0) {
            m_disk.Close();
            return -1;
        }
        m_open = 1;
        return 0;
    });
}

int f9FilePak::Close()
{
    return D9_Guard("f9FilePak::Close", [&] {
        if (!m_open) return -1;
        m_disk.Close();
        m_fileinfo = nullptr;
        // With the entry and the archive name cleared, a later Open on this object returns -1.
        m_arcname = nullptr;
        m_open = 0;
        return 0;
    });
}

int64_t f9FilePak::Tell()
{
    return D9_Guard("f9FilePak::Tell", [&]() -> int64_t {
        if (!m_open) return -1;
        int64_t pos = m_disk.Tell() - m_fileinfo->m_offset;
        D9_ASSERT_IN(pos>=0 && pos<=m_fileinfo->m_size, "f9FilePak::Tell");
        return pos;
    });
}

int f9FilePak::Seek(int64_t offset, int origin)
{
    return D9_Guard("f9FilePak::Seek", [&] {
        int64_t size = m_fileinfo ? m_fileinfo->m_size : 0;
        int64_t target;
        if (!m_open || !SeekTarget(offset, origin, Tell(), size, target)) return -1;
        // Unlike the block files, a target outside the member is clamped to its start or end
        // rather than refused.
        if (target < 0) target = 0;
        if (target > size) target = size;
        return m_disk.Seek(m_fileinfo->m_offset + target, 0);
    });
}

int64_t f9FilePak::Read(void* buffer, int64_t count)
{
    return D9_Guard("f9FilePak::Read", [&]() -> int64_t {
        if (!m_open || !buffer || count <= 0) return 0;
        // Reads stop at the member's end, so the archive bytes after it are never returned.
        int64_t left = (int64_t)m_fileinfo->m_size - Tell();
        return m_disk.Read(buffer, count < left ? count : left);
    });
}

int64_t f9FilePak::Size()
{
    return m_open ? m_fileinfo->m_size : -1;
}

int f9FilePak::Eof()
{
    if (!m_open) return -1;
    return Tell() == m_fileinfo->m_size ? 1 : 0;
}
