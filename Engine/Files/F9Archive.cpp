#include "Engine/Files/F9Archive.h"

#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9String.h"

namespace {

void FreeText(char*& text)
{
    if (text) D9_Free(text, __FILE__, __LINE__, "f9Archive::Close");
    text = nullptr;
}

} // namespace

f9Archive::~f9Archive()
{
    FreeText(m_name);
    FreeText(m_password);
}

int f9Archive::Open(const char* path, int mode, const char* password)
{
    if (m_open) Close();
    if (!path) return -1;
    m_name = sstrdup(path);
    m_password = sstrdup(password);
    m_mode = mode;
    m_open = 1;
    return 0;
}

int f9Archive::Close()
{
    if (!m_open) return -1;
    FreeText(m_name);
    FreeText(m_password);
    m_open = 0;
    return 0;
}

f9File* f9Archive::FileOpen(const char*, int)
{
    return nullptr;
}

int f9Archive::FileClose(f9File*)
{
    return -1;
}

int f9Archive::FileCount()
{
    return 0;
}

int f9Archive::FileFind(const char*)
{
    return -1;
}

const char* f9Archive::FileGetName(int)
{
    return nullptr;
}

uint32_t f9Archive::FileGetSize(int)
{
    return 0;
}

int f9Archive::FindInIndex(const cHash& index, const char* name)
{
    if (!name) return -1;
    char* lower = sstrdup(name);
    for (char* p = lower; *p; p++) *p = f9_lower(*p);
    int value = -1;
    if (!index.Find(lower, value)) value = -1;
    D9_Free(lower, __FILE__, __LINE__, "f9Archive::FileFind");
    return value;
}

int f9Archive::CloseMember(f9File* file)
{
    if (!m_open || !file) return -1;
    if (file->Close() != 0) return -1;
    D9_DeleteObj(file, __FILE__, __LINE__, "f9Archive::FileClose");
    return 0;
}
