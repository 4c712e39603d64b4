// The file manager: every file is opened by name through it. In read mode a
// name is looked for, in this order, among the members of the open archives,
// then as a memory block ('#' names), then among the executable's resources
// (while enabled), then on disk; a name that an archive holds is never looked
// for elsewhere. Write modes skip archives and resources.
//
// The manager is one process-wide object made by F9_Init; the rest of the
// system uses the F9_ functions below, which assert that it exists ("f9_files")
// and that the file they get is not null ("file"). Failures are silent: null,
// -1 or 0 bytes, nothing logged.
#pragma once

#include <cstdint>

#include "Engine/Common/E9Array.h"
#include "Engine/Files/F9Archive.h"
#include "Engine/Files/F9File.h"
#include "Engine/Files/F9MemBlocks.h"

class f9Files {
public:
    void Init();
    // Closes every archive and forgets every memory block. Files still open
    // are not touched: their owners must close them first.
    void Done();

    // The handle of the archive (its slot in the table), or -1. An archive
    // already open under the same path, compared without regard to case,
    // gives its handle again. flags: F9_ARCHIVE_ZIP or F9_ARCHIVE_PAK, with
    // the open mode in the low 8 bits.
    int ArchiveOpen(const char* path, int flags, const char* password);
    // Closes and deletes the archive; an empty or invalid handle does nothing.
    void ArchiveClose(int handle);
    f9Archive* ArchiveGet(int handle);
    int ArchiveFind(const char* path);
    // The first archive, in handle order, that holds name: an archive serves
    // the names under the folder it lies in (data\extra.pak serves
    // data\x.txt as its member x.txt). -1 when none.
    int ArchiveFindContainingEx(const char* name);

    // A new file that the caller closes with FileClose, or null.
    f9File* FileOpen(const char* name, int mode);
    // 0 when the file closed and was deleted; -1 for null or when its Close
    // fails, in which case it is not deleted.
    int FileClose(f9File* file);

    cPArray<f9Archive> m_archives;
    int m_resources = 0; // 1 while resource files may be opened
    f9MemBlocks m_memblocks;
};

extern f9Files* f9_files;

int F9_Init();  // 1; makes the manager unless it exists
void F9_Done(); // closes every archive and deletes the manager
void F9_ResourcesOpen();
void F9_ResourcesClose();

int F9_ArchiveOpen(const char* path, int flags, const char* password);
void F9_ArchiveClose(int handle);
f9Archive* F9_ArchiveGet(int handle); // null for an empty or invalid handle

// Memory blocks that memory files may use: a block registered with room
// bytes can be opened through a name made by F9_MemName with a size up to the
// room. Registering an address again changes its room. The owner unregisters
// the block before freeing it, after closing its memory files.
void F9_MemRegister(void* block, uint64_t room);
void F9_MemUnregister(const void* block);

f9File* F9_FileOpen(const char* name, int mode);
int F9_FileClose(f9File* file);
int64_t F9_FileRead(void* buffer, int64_t count, f9File* file);
int64_t F9_FileWrite(const void* buffer, int64_t count, f9File* file);
int F9_FileSeek(f9File* file, int64_t offset, int origin);
int64_t F9_FileTell(f9File* file);
int64_t F9_FileSize(f9File* file);
