// The KERNEL32 file calls of the Win32 subset beyond the profile functions.
#pragma once

#include "Platform/w32_types.h"

#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

// The attributes of a file or folder: FILE_ATTRIBUTE_DIRECTORY for a folder,
// FILE_ATTRIBUTE_READONLY when its owner may not write it, otherwise
// FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES when it does not exist. The
// name is found as an open for reading finds it (Platform/fs_path.h).
DWORD GetFileAttributesA(LPCSTR name);
