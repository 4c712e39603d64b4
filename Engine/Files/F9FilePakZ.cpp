/*
 * Opens a compressed PAK member by reading its whole stored data from the archive and inflating it
 * into a tracked buffer, m_data, that the block-file base then reads from. Open checks the mode
 * and the entry, and hands the real work to Inflate. Inflate leaves m_data null and m_size 0
 * whenever it fails, so a failed Open keeps nothing. Close frees the buffer before BlockClose
 * resets the shared state, and the destructor frees it as well.
 */
#include "Engine/Files/F9FilePakZ.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9System.h"
#include "Engine/Files/F9Archive.h"
#include "Engine/Files/F9FileDisk.h"

f9FilePakZ::f9FilePakZ(const f9PakFileInfo* info, const char* arcname) : m_fileinfo(info), m_arcname(arcname)
{
    m_type = F9_FILE_PAKZ;
}

f9FilePakZ::~f9FilePakZ()
{
    FreeData();
}

void f9FilePakZ::FreeData()
{
    if (m_data) D9_Free(m_data, __FILE__, __LINE__, "f9FilePakZ::Close");
    m_data = nullptr;
}

int f9FilePakZ::Open(const char* name, int mode)
{
    return D9_Guard("f9FilePakZ::Open", [&] {
        if (m_open) Close();
        if (!name || (mode & 3) != F9_READ || !m_arcname || !m_fileinfo) return -1;
        m_mode = mode;
        m_pos = 0;
        m_size = 0;
        if (m_fileinfo->m_size != 0 && !Inflate(mode)) return -1;
        m_open = 1;
        return 0;
    });
}

bool f9FilePakZ::Inflate(int mode)
{
    const f9PakFileInfo& info = *m_fileinfo;
    // The stored length must be large enough for the length it claims, and this is checked before
    // anything is read. If F9_DEFLATE_MAXRATIO were 1000, a member claiming 10,000,000 bytes would
    // need at least 10,000 stored bytes.
    if (info.m_size / F9_DEFLATE_MAXRATIO > info.m_sizec) return false;
    if (info.m_size > F9_INFLATE_WHOLEMAX) {
        D9_Log(D9_LOG_FIL, "Member %s of %s refused: it inflates to %u bytes, more than %u.\n", info.m_name.Text(),
               m_arcname, info.m_size, F9_INFLATE_WHOLEMAX);
        return false;
    }
    f9FileDisk disk;
    if (disk.Open(m_arcname, mode) != 0) return false;
    // The archive is held open only while its stored bytes are read; the member keeps no handle on
    // it afterwards.
    uint8_t* input = disk.ReadBlock(info.m_offset, info.m_sizec, disk.Size());
    disk.Close();
    if (!input) return false;
    m_data = (uint8_t*)D9_Malloc(info.m_size, __FILE__, __LINE__, "f9FilePakZ::Open");
    int size = (int)info.m_size;
    // Inflation counts only when decompress_data succeeds and size still equals the member's
    // length afterwards, so output that is too short is treated as damage.
    bool complete = decompress_data(size, input, (int)info.m_sizec, m_data) && size == (int)info.m_size;
    D9_Free(input, __FILE__, __LINE__, "f9FilePakZ::Open");
    if (!complete) {
        FreeData();
        return false;
    }
    m_size = info.m_size;
    return true;
}

int f9FilePakZ::Close()
{
    return D9_Guard("f9FilePakZ::Close", [&] {
        if (!m_open) return -1;
        FreeData();
        BlockClose();
        return 0;
    });
}

int64_t f9FilePakZ::Read(void* buffer, int64_t count)
{
    return D9_Guard("f9FilePakZ::Read", [&] { return BlockRead(buffer, count); });
}

int f9FilePakZ::Seek(int64_t offset, int origin)
{
    int64_t target;
    if (!m_open || !SeekTarget(offset, origin, m_pos, m_size, target)) return -1;
    // With m_size 500, a target of -20 lands on 0 and a target of 900 lands on 500.
    m_pos = target < 0 ? 0 : target > m_size ? m_size : target;
    return 0;
}
