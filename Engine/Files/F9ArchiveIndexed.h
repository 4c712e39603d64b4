// What the PAK and ZIP archives share: a directory read whole when the
// archive opens, kept as entries in directory order with a name index over
// them, and members opened by entry. Info is the class's entry: the member's
// name in m_name (lower case, '\' between folders), its length in m_size.
// Only read mode opens.
//
// An archive whose members' data overlap is refused: a real writer gives
// every member bytes of its own, while members sharing bytes let a small
// archive expand into a huge amount of output.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9Hash.h"
#include "Engine/Common/E9List.h"
#include "Engine/Common/E9String.h"
#include "Engine/Files/F9Archive.h"

// The names the shared operations run their guards under, one set per class.
struct f9ArchiveGuards {
    const char* open;
    const char* close;
    const char* fileopen;
    const char* fileclose;
    const char* filefind;
    const char* readfat;
};

// Where a member's bytes lie in the archive: from begin to end (exclusive).
struct f9ArchiveExtent {
    uint64_t begin = 0;
    uint64_t end = 0;
};

template <class Info>
class f9ArchiveIndexed : public f9Archive {
public:
    ~f9ArchiveIndexed() override
    {
        if (m_open) Close();
    }

    // -1, with nothing kept, for a null path, a mode other than F9_READ, a
    // missing or damaged archive, or members that overlap (logged).
    int Open(const char* path, int mode, const char* password) override;
    int Close() override;
    // Null unless the archive is open, the member is in the directory and
    // mode has the archive's mode; also when the member's data cannot be read.
    f9File* FileOpen(const char* name, int mode) override;
    f9File* FileOpenIndex(int index, int mode) override;
    int FileClose(f9File* file) override;
    int FileCount() override { return m_entries.Size(); }
    // Looks the name up in lower case (only A-Z change); the later of two
    // equal names wins.
    int FileFind(const char* name) override;
    const char* FileGetName(int index) override;
    uint32_t FileGetSize(int index) override;

protected:
    explicit f9ArchiveIndexed(const f9ArchiveGuards& guards) : m_guards(guards) {}

    // Reads the directory into entries with AddEntry: 0, or -1 when damaged.
    virtual int ReadDirectory() = 0;
    // The bytes a member's file reads from the archive; an empty extent for
    // a member with no data.
    virtual f9ArchiveExtent Extent(const Info& info) const = 0;
    // A new member file for the entry (tracked new), not opened yet.
    virtual f9File* NewMember(const Info* info) = 0;

    // Takes the entry into the list and its name into the index.
    void AddEntry(Info* info);

    cPList<Info> m_entries;

private:
    // The first two members whose extents overlap, as entry indices; false
    // when there are none.
    bool FindOverlap(int& first, int& second) const;

    const f9ArchiveGuards& m_guards;
    cHash m_index; // name -> entry index; keys are the entries' own names
};

template <class Info>
int f9ArchiveIndexed<Info>::Open(const char* path, int mode, const char* password)
{
    return D9_Guard(m_guards.open, [&] {
        if (m_open) Close();
        if (!path || (mode & 3) != F9_READ) return -1;
        f9Archive::Open(path, mode, password);
        m_entries.Init(1024, 128);
        m_index.Init(256, 1);
        int first, second;
        bool read = ReadDirectory() == 0;
        bool overlap = read && FindOverlap(first, second);
        if (overlap)
            D9_Log(D9_LOG_FIL, "Archive %s refused: members %s and %s share data.\n", path,
                   m_entries.Get(first)->m_name.Text(), m_entries.Get(second)->m_name.Text());
        if (!read || overlap) {
            Close();
            return -1;
        }
        return 0;
    });
}

template <class Info>
int f9ArchiveIndexed<Info>::Close()
{
    return D9_Guard(m_guards.close, [&] {
        if (!m_open) return -1;
        m_index.Done();
        m_entries.Done();
        return f9Archive::Close();
    });
}

template <class Info>
void f9ArchiveIndexed<Info>::AddEntry(Info* info)
{
    int idx = m_entries.Add(info);
    D9_ASSERT_IN(idx!=-1, m_guards.readfat);
    m_index.Add(info->m_name.Text(), idx);
}

template <class Info>
bool f9ArchiveIndexed<Info>::FindOverlap(int& first, int& second) const
{
    struct Placed {
        f9ArchiveExtent extent;
        int index;
    };
    int count = m_entries.Size();
    if (count < 2) return false;
    Placed* placed = (Placed*)D9_Malloc(sizeof(Placed) * (size_t)count, __FILE__, __LINE__, m_guards.open);
    int used = 0;
    for (int i = 0; i < count; i++) {
        f9ArchiveExtent extent = Extent(*m_entries.Get(i));
        if (extent.end > extent.begin) placed[used++] = {extent, i};
    }
    std::sort(placed, placed + used, [](const Placed& a, const Placed& b) { return a.extent.begin < b.extent.begin; });
    // Sorted by start, extents are apart when each starts at or after the
    // furthest end before it.
    bool found = false;
    int reach = 0; // the placed member that ends furthest so far
    for (int i = 1; i < used && !found; i++) {
        if (placed[i].extent.begin < placed[reach].extent.end) {
            first = std::min(placed[reach].index, placed[i].index);
            second = std::max(placed[reach].index, placed[i].index);
            found = true;
        } else if (placed[i].extent.end > placed[reach].extent.end) {
            reach = i;
        }
    }
    D9_Free(placed, __FILE__, __LINE__, m_guards.open);
    return found;
}

template <class Info>
f9File* f9ArchiveIndexed<Info>::FileOpen(const char* name, int mode)
{
    return D9_Guard(m_guards.fileopen, [&]() -> f9File* {
        if (!m_open || !name) return nullptr;
        return FileOpenIndex(FileFind(name), mode);
    });
}

template <class Info>
f9File* f9ArchiveIndexed<Info>::FileOpenIndex(int index, int mode)
{
    return D9_Guard(m_guards.fileopen, [&]() -> f9File* {
        if (!m_open || (mode & 3) != (m_mode & 3)) return nullptr;
        const Info* info = m_entries.Get(index);
        if (!info) return nullptr;
        f9File* file = NewMember(info);
        if (file->Open(info->m_name.Text(), m_mode) != 0) {
            D9_DeleteObj(file, __FILE__, __LINE__, m_guards.fileopen);
            return nullptr;
        }
        return file;
    });
}

template <class Info>
int f9ArchiveIndexed<Info>::FileClose(f9File* file)
{
    return D9_Guard(m_guards.fileclose, [&] {
        if (!m_open || !file) return -1;
        if (file->Close() != 0) return -1;
        D9_DeleteObj(file, __FILE__, __LINE__, m_guards.fileclose);
        return 0;
    });
}

template <class Info>
int f9ArchiveIndexed<Info>::FileFind(const char* name)
{
    return D9_Guard(m_guards.filefind, [&] {
        if (!name) return -1;
        char* lower = sstrdup(name);
        for (char* p = lower; *p; p++) *p = f9_lower(*p);
        int value = -1;
        if (!m_index.Find(lower, value)) value = -1;
        D9_Free(lower, __FILE__, __LINE__, m_guards.filefind);
        return value;
    });
}

template <class Info>
const char* f9ArchiveIndexed<Info>::FileGetName(int index)
{
    const Info* info = m_entries.Get(index);
    return info ? info->m_name.Text() : nullptr;
}

template <class Info>
uint32_t f9ArchiveIndexed<Info>::FileGetSize(int index)
{
    const Info* info = m_entries.Get(index);
    return info ? info->m_size : 0;
}
