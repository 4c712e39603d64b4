/*
 * Opens a resource of type "FILES" from the running executable and serves its bytes as a block
 * file. The bytes belong to the loaded module, so Close only resets the block state and never
 * frees them.
 */
#include "Engine/Files/F9FileRes.h"

#include "Engine/Common/D9Guard.h"
#include "Platform/w32.h"

int f9FileRes::Open(const char* name, int mode)
{
    return D9_Guard("f9FileRes::Open", [&] {
        if (m_open) Close();
        if (!name || mode != F9_READ) return -1;
        HRSRC resource = FindResourceExA(nullptr, "FILES", name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
        if (!resource) return -1;
        DWORD size = SizeofResource(nullptr, resource);
        if (size == 0) return -1;
        HGLOBAL handle = LoadResource(nullptr, resource);
        void* data = handle ? LockResource(handle) : nullptr;
        // The pointer from LockResource stays valid while the module is loaded, so it is kept as
        // m_data and not copied.
        if (!data) return -1;
        m_data = (uint8_t*)data;
        m_mode = mode;
        m_pos = 0;
        m_size = size;
        m_open = 1;
        return 0;
    });
}

int f9FileRes::Close()
{
    if (!m_open) return -1;
    BlockClose();
    return 0;
}

int64_t f9FileRes::Read(void* buffer, int64_t count)
{
    return D9_Guard("f9FileRes::Read", [&] { return BlockRead(buffer, count); });
}
