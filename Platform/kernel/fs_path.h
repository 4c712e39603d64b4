// Windows-style path names mapped onto the Linux file system, for the parts of
// the platform layer that open, create or list files.
#pragma once

#include "Platform/private.h"

#include <string>

// Maps a Windows-style path to a native one. Backslash and slash both separate
// parts; the result uses '/' and stays relative when the path is relative.
// When the name exists exactly as given, it is the result. Otherwise each part
// is looked up in its folder without regard to (ASCII) case, as on Windows: a
// part that exists as written is taken as is, else the matching entry (the
// first in byte order when several differ only in case).
// mustExist true: the result is "" unless every part was found, which is what
// an open for reading needs.
// mustExist false: from the first part that is not found on, the parts are
// kept as given, so the result names the file to create while an existing file
// or folder spelled in another case is still reused.
// A null or empty path gives "".
std::string plat_NativePath(const char* path, bool mustExist);
