/*
 * Holds the process-wide file manager and the F9_ functions that forward to it. FileOpen sends a
 * read name first to the archive whose folder and member table hold it, then to memory blocks,
 * resources and disk in turn. Archives live in a handle table and are reused when opened again by
 * path. Every F9_ function asserts and checks f9_files, so F9_Init must come before any other call
 * and F9_Done after the last one.
 */
#include "Engine/Files/F9Files.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9System.h"
#include "Engine/Files/F9ArchivePak.h"
#include "Engine/Files/F9ArchiveZip.h"
#include "Engine/Files/F9FileDisk.h"
#include "Engine/Files/F9FileMem.h"
#include "Engine/Files/F9FileRes.h"

f9Files* f9_files = nullptr;

namespace {

// Exactly n characters are compared, with no stop at a NUL. Callers only pass lengths that both
// strings have.
bool SameNoCase(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        if (f9_lower(a[i]) != f9_lower(b[i])) return false;
    }
    return true;
}

// The length of the folder part of an archive's path: what comes before its
// file name.
size_t FolderLength(const char* arcname)
{
    D9_ASSERT_IN(arcname, "f9Files::ArchiveFindContainingEx");
    const char* file = file_path2file(arcname);
    D9_ASSERT_IN(file, "f9Files::ArchiveFindContainingEx");
    // For example, "data\extra.pak" gives 5, the length of "data\", and a bare "extra.pak" gives
    // 0.
    return file ? (size_t)(file - arcname) : strlen(arcname);
}

// Opens a new file of class T, or deletes it again and gives null.
template <class T>
f9File* OpenNew(const char* name, int mode)
{
    f9File* file = new (__FILE__, __LINE__, "f9Files::FileOpen") T;
    if (file->Open(name, mode) == 0) return file;
    // A file that fails to open is deleted here, so callers get either an open file or null.
    D9_DeleteObj(file, __FILE__, __LINE__, "f9Files::FileOpen");
    return nullptr;
}

} // namespace

void f9Files::Init()
{
    D9_Guard("f9Files::Init", [&] {
        m_archives.Init(16, 32);
        m_resources = 0;
    });
}

void f9Files::Done()
{
    D9_Guard("f9Files::Done", [&] {
        // Every slot is visited; ArchiveClose ignores the empty ones.
        for (int i = 0; i < m_archives.Size(); i++) ArchiveClose(i);
        m_archives.Done();
        m_memblocks.Done();
    });
}

int f9Files::ArchiveOpen(const char* path, int flags, const char* password)
{
    return D9_Guard("f9Files::ArchiveOpen", [&] {
        int found = ArchiveFind(path);
        // An archive already open is returned as it is; the flags and password of this call are
        // then ignored.
        if (found >= 0) return found;
        f9Archive* archive;
        if (flags & F9_ARCHIVE_ZIP)
            archive = new (__FILE__, __LINE__, "f9Files::ArchiveOpen") f9ArchiveZip;
        else if (flags & F9_ARCHIVE_PAK)
            archive = new (__FILE__, __LINE__, "f9Files::ArchiveOpen") f9ArchivePak;
        else
            return -1;
        // Only the low 8 bits of flags reach the archive as its open mode.
        if (archive->Open(path, flags & 0xFF, password) != 0) {
            D9_DeleteObj(archive, __FILE__, __LINE__, "f9Files::ArchiveOpen");
            return -1;
        }
        int idx = m_archives.Add(archive);
        D9_ASSERT_IN(idx!=-1, "f9Files::ArchiveOpen");
        return idx;
    });
}

void f9Files::ArchiveClose(int handle)
{
    D9_Guard("f9Files::ArchiveClose", [&] {
        f9Archive* archive = m_archives.Get(handle);
        if (!archive) return;
        archive->Close();
        m_archives.Del(handle);
    });
}

f9Archive* f9Files::ArchiveGet(int handle)
{
    return m_archives.Get(handle);
}

int f9Files::ArchiveFind(const char* path)
{
    return D9_Guard("f9Files::ArchiveFind", [&] {
        if (!path) return -1;
        size_t length = strlen(path);
        for (int i = 0; i < m_archives.Size(); i++) {
            const f9Archive* archive = m_archives.Get(i);
            // Comparing lengths first keeps a path that is only a prefix of an archive's name from
            // matching.
            if (archive && strlen(archive->m_name) == length && SameNoCase(archive->m_name, path, length)) return i;
        }
        return -1;
    });
}

int f9Files::ArchiveFindContainingEx(const char* name)
{
    return D9_Guard("f9Files::ArchiveFindContainingEx", [&] {
        if (!name) return -1;
        size_t length = strlen(name);
        for (int i = 0; i < m_archives.Size(); i++) {
            f9Archive* archive = m_archives.Get(i);
            if (!archive) continue;
            size_t folder = FolderLength(archive->m_name);
            // The name must begin with the archive's folder and have something after it. For
            // example, archive "data\extra.pak" and name "data\x.txt" give folder 5 and member
            // "x.txt". An archive with no folder part checks every name.
            if (folder >= length || !SameNoCase(archive->m_name, name, folder)) continue;
            if (archive->FileFind(name + folder) >= 0) return i;
        }
        return -1;
    });
}

f9File* f9Files::FileOpen(const char* name, int mode)
{
    return D9_Guard("f9Files::FileOpen", [&]() -> f9File* {
        if (!name) return nullptr;
        // Only the low two bits of the mode decide between reading and writing.
        bool read = (mode & 3) == F9_READ;
        if (read) {
            int handle = ArchiveFindContainingEx(name);
            if (handle >= 0) {
                f9Archive* arc = ArchiveGet(handle);
                D9_ASSERT_IN(arc, "f9Files::FileOpen");
                size_t folder = FolderLength(arc->m_name);
                // The archive's answer is final: if its FileOpen fails, the name is not tried as a
                // memory block, resource or disk file.
                return arc->FileOpen(name + folder, mode);
            }
        }
        if (name[0] == '#') {
            // A '#' name that no registered block accepts falls through to resources and then
            // disk.
            if (f9File* file = OpenNew<f9FileMem>(name, mode)) return file;
        }
        if (read && m_resources) {
            if (f9File* file = OpenNew<f9FileRes>(name, mode)) return file;
        }
        // Disk is the last choice in every mode.
        return OpenNew<f9FileDisk>(name, mode);
    });
}

int f9Files::FileClose(f9File* file)
{
    return D9_Guard("f9Files::FileClose", [&] {
        // A file whose Close fails is left alive and still belongs to the caller.
        if (!file || file->Close() != 0) return -1;
        D9_DeleteObj(file, __FILE__, __LINE__, "f9Files::FileClose");
        return 0;
    });
}

int F9_Init()
{
    // A second call only logs again and still returns 1.
    if (!f9_files) {
        f9_files = new (__FILE__, __LINE__, "F9_Init") f9Files;
        f9_files->Init();
    }
    D9_Log(D9_LOG_FIL, "Files init.\n");
    return 1;
}

void F9_Done()
{
    if (!f9_files) return;
    f9_files->Done();
    D9_DeleteObj(f9_files, __FILE__, __LINE__, "F9_Done");
    f9_files = nullptr;
    D9_Log(D9_LOG_FIL, "Files done.\n");
}

void F9_ResourcesOpen()
{
    D9_ASSERT(f9_files);
    // This only sets the flag that FileOpen reads; nothing is loaded here.
    if (f9_files) f9_files->m_resources = 1;
}

void F9_ResourcesClose()
{
    D9_ASSERT(f9_files);
    if (f9_files) f9_files->m_resources = 0;
}

int F9_ArchiveOpen(const char* path, int flags, const char* password)
{
    D9_ASSERT(f9_files);
    return f9_files ? f9_files->ArchiveOpen(path, flags, password) : -1;
}

void F9_ArchiveClose(int handle)
{
    D9_ASSERT(f9_files);
    if (f9_files) f9_files->ArchiveClose(handle);
}

f9Archive* F9_ArchiveGet(int handle)
{
    D9_ASSERT(f9_files);
    return f9_files ? f9_files->ArchiveGet(handle) : nullptr;
}

void F9_MemRegister(void* block, uint64_t room)
{
    D9_ASSERT(f9_files);
    if (f9_files) f9_files->m_memblocks.Register(block, room);
}

void F9_MemUnregister(const void* block)
{
    D9_ASSERT(f9_files);
    if (f9_files) f9_files->m_memblocks.Unregister(block);
}

f9File* F9_FileOpen(const char* name, int mode)
{
    D9_ASSERT(f9_files);
    return f9_files ? f9_files->FileOpen(name, mode) : nullptr;
}

int F9_FileClose(f9File* file)
{
    D9_ASSERT(f9_files);
    return f9_files ? f9_files->FileClose(file) : -1;
}

int64_t F9_FileRead(void* buffer, int64_t count, f9File* file)
{
    D9_ASSERT(f9_files);
    D9_ASSERT(file);
    return file ? file->Read(buffer, count) : 0;
}

int64_t F9_FileWrite(const void* buffer, int64_t count, f9File* file)
{
    D9_ASSERT(f9_files);
    D9_ASSERT(file);
    return file ? file->Write(buffer, count) : 0;
}

int F9_FileSeek(f9File* file, int64_t offset, int origin)
{
    D9_ASSERT(f9_files);
    D9_ASSERT(file);
    return file ? file->Seek(offset, origin) : -1;
}

int64_t F9_FileTell(f9File* file)
{
    D9_ASSERT(f9_files);
    D9_ASSERT(file);
    return file ? file->Tell() : -1;
}

int64_t F9_FileSize(f9File* file)
{
    D9_ASSERT(f9_files);
    D9_ASSERT(file);
    return file ? file->Size() : -1;
}
