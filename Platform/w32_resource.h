// The KERNEL32 calls that find the executable's own resources. On Linux the
// resources are the table that the build generates with the resource embedder
// (Platform/resource_table.h).
#pragma once

#include "Platform/w32_types.h"

struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef void* HGLOBAL;

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))

// Type and name match without regard to (ASCII) case; an integer id made with
// MAKEINTRESOURCE matches the name written "#id". The table carries one
// language per resource, so the language asked for is not looked at, nor is
// the module: there is one table, the program's. Null when nothing matches.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The resource's size in bytes; 0 for a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The resource's data, read-only and valid for the life of the process.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
