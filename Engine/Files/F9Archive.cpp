/*
 * Gives the base archive its state but no members. Open and Close only keep or free copies of the
 * path and password, and each member operation answers as for an absent member.
 */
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
    // Close is virtual, so reopening an open archive runs a derived class's own Close.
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

f9File* f9Archive::FileOpenIndex(int, int)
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
