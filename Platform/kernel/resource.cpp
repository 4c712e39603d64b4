// The executable's resources, looked up in the table the build embedded.
#include "resource_table.h"
#include "w32/kernel32.h"

#include <cstdint>
#include <cstdio>

namespace {

const plat_Resource g_empty = {nullptr, nullptr, nullptr, 0};
const plat_Resource* g_table = &g_empty;

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameNoCase(const char* a, const char* b)
{
    for (; *a && UpperAscii(*a) == UpperAscii(*b); a++, b++) {}
    return UpperAscii(*a) == UpperAscii(*b);
}

// A type or name as text: an integer id (a pointer value below 0x10000, as
// MAKEINTRESOURCE makes it) becomes "#id" in the buffer.
const char* IdText(LPCSTR id, char (&buffer)[8])
{
    uintptr_t value = (uintptr_t)id;
    if (value >> 16) return id;
    snprintf(buffer, sizeof(buffer), "#%u", (unsigned)value);
    return buffer;
}

} // namespace

const plat_Resource* plat_SetResourceTable(const plat_Resource* table)
{
    const plat_Resource* previous = g_table;
    g_table = table ? table : &g_empty;
    return previous;
}

HRSRC FindResourceExA(HMODULE, LPCSTR type, LPCSTR name, WORD)
{
    if (!type || !name) return nullptr;
    char typebuffer[8], namebuffer[8];
    const char* typetext = IdText(type, typebuffer);
    const char* nametext = IdText(name, namebuffer);
    for (const plat_Resource* entry = g_table; entry->type; entry++) {
        if (SameNoCase(entry->type, typetext) && SameNoCase(entry->name, nametext)) return (HRSRC)entry;
    }
    return nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? ((const plat_Resource*)resource)->size : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    return resource ? (HGLOBAL)((const plat_Resource*)resource)->data : nullptr;
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}
