// Opens arbitrary bytes as a PAK and as a ZIP archive and reads every member
// whole, then again after seeking around in it. Damaged archives must fail
// cleanly: no crash, no read outside a buffer, no leak, no huge allocation
// (the fuzzer's -rss_limit_mb and -malloc_limit_mb catch those).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"

namespace {

// A file of this process's own: parallel fuzzing jobs share the folder.
const std::string& ArchivePath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("d9fuzz-" + std::to_string(std::random_device()()) + ".bin"))
            .string();
    return path;
}

void ReadAll(f9File* file)
{
    uint8_t buffer[4096];
    while (file->Read(buffer, sizeof(buffer)) > 0) {}
    file->Seek(0, 0);
    file->Read(buffer, 7);
    file->Seek(3, 2);
    file->Read(buffer, sizeof(buffer));
    file->Seek(-2, 1);
    file->Read(buffer, 1);
    file->Tell();
    file->Eof();
}

void ReadArchive(int kind)
{
    int handle = F9_ArchiveOpen(ArchivePath().c_str(), kind, nullptr);
    f9Archive* arc = F9_ArchiveGet(handle);
    if (!arc) return;
    for (int i = 0; i < arc->FileCount(); i++) {
        arc->FileGetSize(i);
        arc->FileFind(arc->FileGetName(i));
        // By entry: a member that a name lookup misses is read too.
        f9File* file = arc->FileOpenIndex(i, F9_READ);
        if (!file) continue;
        ReadAll(file);
        arc->FileClose(file);
    }
    F9_ArchiveClose(handle);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        D9_MemInit();
        return F9_Init() == 1;
    }();
    (void)started;

    f9File* out = F9_FileOpen(ArchivePath().c_str(), F9_WRITE);
    if (!out) return 0;
    F9_FileWrite(data, (int64_t)size, out);
    F9_FileClose(out);

    int blocks = D9_MemBlockCount();
    ReadArchive(F9_ARCHIVE_PAK);
    ReadArchive(F9_ARCHIVE_ZIP);
    if (D9_MemBlockCount() != blocks) __builtin_trap();
    return 0;
}
