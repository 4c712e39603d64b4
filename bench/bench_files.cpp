// Reading a 64 MB compressible member stored deflated in a PAK and in a ZIP
// archive into the caller's buffer, side by side with raw zlib inflating the
// same streams from memory into that buffer (and, for the PAK stream, into a
// block allocated each time, as the PAK reader does) and with `unzip -p` on
// the same ZIP; and opening archives of 10,000 members. Runs are interleaved
// and repeated (the median counts): wall time on shared machines drifts.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Files/F9PakWriter.h"
#include "tests/support/ArchiveBytes.h"

namespace {

namespace fs = std::filesystem;

// 64 << 20 is 67,108,864 bytes. Every read benchmark checks that exactly this many bytes come out,
// and the reported throughput is counted in this unit.
constexpr size_t kMemberSize = 64u << 20;
// Member count of both small archives; OpenSmall checks each opened archive's FileCount against
// it.
constexpr int kSmallMembers = 10000;

// Text of varied words, which deflate shrinks about four times, like game
// scripts and tables.
std::string MemberData()
{
    // Twenty words, matching the rng() % 20 below; a word added here without changing that modulus
    // would never be picked.
    static const char* const words[] = {"vorbo", "tumble", "kit",  "setup", "level", "sprite", "the",
                                        "of",    "and",    "data", "sound", "music", "x",      "y",
                                        "width", "height", "=",    "0",     "1",     "42"};
    // A fixed seed makes every run build the same text, so the compressed streams and the work
    // measured stay the same between runs.
    std::mt19937 rng(7);
    std::string text;
    text.reserve(kMemberSize);
    // Each round adds a word, then a newline when rng() % 9 is 0 (else a space), and in one round
    // of five a number below 100000. The loop can overshoot, so the resize trims the text to
    // exactly kMemberSize.
    while (text.size() < kMemberSize) {
        text += words[rng() % 20];
        text += rng() % 9 ? ' ' : '\n';
        if (rng() % 5 == 0) text += std::to_string(rng() % 100000);
    }
    text.resize(kMemberSize);
    return text;
}

// Built once through Get(). It holds the temporary folder, the two compressed streams copied out
// of the archives, the shared output buffer and the handles of the two open big archives.
struct Fixture {
    fs::path folder;
    std::string pakStream, zipStream; // the member's zlib and raw deflate streams
    // Allocated once so no iteration pays for it, except BM_RawZlibPakStreamFreshBlock, which
    // allocates its own block on purpose.
    std::vector<char> out = std::vector<char>(kMemberSize);
    int pak = -1, zip = -1;

    Fixture()
    {
        // Memory and file systems are initialised before any writer or archive call below.
        D9_MemInit();
        F9_Init();
        // The random suffix gives each run a folder of its own.
        folder = fs::temp_directory_path() / ("d9bench-files-" + std::to_string(std::random_device()()));
        fs::create_directories(folder);
        const std::string data = MemberData();
        std::ofstream((folder / "member.dat").string(), std::ios::binary) << data;

        f9PakWriter writer;
        writer.Open((folder / "big.pak").string().c_str());
        writer.Add("member.dat", data.data(), (uint32_t)data.size(), 1);
        const f9PakFileInfo& entry = *writer.Entry(0);
        // Offset and compressed size of the only entry come from the writer. The stream itself is
        // cut out of big.pak by Slice after Finish, once the file is complete on disk.
        uint32_t offset = entry.m_offset, sizec = entry.m_sizec;
        writer.Finish(nullptr);
        pakStream = Slice("big.pak", offset, sizec);

        std::string command = "cd '" + folder.string() + "' && zip -q big.zip member.dat";
        // Needs the zip tool on the path; a failure aborts, since every ZIP benchmark depends on
        // big.zip.
        if (std::system(command.c_str()) != 0) abort();
        std::string local = Slice("big.zip", 0, 30);
        // The 30-byte local header of the first member holds the compressed size at byte 18, and
        // the name and extra-field lengths at bytes 26 and 28. Data starts after both, so for
        // "member.dat" (10 bytes) and an extra field of n bytes it starts at 40 + n.
        zipStream = Slice("big.zip", 30 + Get16(local, 26) + Get16(local, 28), Get32(local, 18));

        WriteSmallArchives();
        // The handles stay open for the whole process; ~Fixture does not close them and only calls
        // F9_Done.
        pak = F9_ArchiveOpen((folder / "big.pak").string().c_str(), F9_ARCHIVE_PAK, nullptr);
        zip = F9_ArchiveOpen((folder / "big.zip").string().c_str(), F9_ARCHIVE_ZIP, nullptr);
        if (pak < 0 || zip < 0) abort();
    }
    ~Fixture()
    {
        F9_Done();
        fs::remove_all(folder);
    }

    // The string starts zero-filled, so a short read leaves its tail as zeros rather than
    // reporting a failure.
    std::string Slice(const char* name, size_t offset, size_t size) const
    {
        std::ifstream in((folder / name).string(), std::ios::binary);
        std::string bytes(size, 0);
        in.seekg((std::streamoff)offset);
        in.read(bytes.data(), (std::streamsize)size);
        return bytes;
    }

    void WriteSmallArchives() const
    {
        f9PakWriter writer;
        writer.Open((folder / "small.pak").string().c_str());
        std::vector<ZipMember> members;
        for (int i = 0; i < kSmallMembers; i++) {
            // Builds 100 folders of 100 parts each with backslash separators; i / 100 picks the
            // folder, so part 1234 lands in level12.
            std::string name = "data\\level" + std::to_string(i / 100) + "\\part" + std::to_string(i) + ".txt";
            std::string text = "part " + std::to_string(i) + " of the level data\n";
            writer.Add(name.c_str(), text.data(), (uint32_t)text.size(), 1);
            members.push_back({name, text, 8});
        }
        writer.Finish(nullptr);
        std::ofstream((folder / "small.zip").string(), std::ios::binary) << ZipBytes(members);
    }
};

Fixture& Get()
{
    // A function-local static is built on first use, which main forces before the benchmarks run,
    // and is destroyed at exit.
    static Fixture fixture;
    return fixture;
}

void ReadMember(benchmark::State& state, int handle)
{
    Fixture& f = Get();
    f9Archive* arc = F9_ArchiveGet(handle);
    // Each iteration opens, reads and closes the member, so lookup and open cost are timed along
    // with decompression. A failed open or short read marks the run as an error instead of
    // stopping it.
    for (auto _ : state) {
        f9File* file = arc->FileOpen("member.dat", F9_READ);
        int64_t got = file ? file->Read(f.out.data(), kMemberSize) : 0;
        arc->FileClose(file);
        if (got != (int64_t)kMemberSize) state.SkipWithError("short read");
    }
    // Bytes processed let the library report throughput: 64 MiB per iteration.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kMemberSize);
}

void BM_PakMember(benchmark::State& state)
{
    ReadMember(state, Get().pak);
}

void BM_ZipMember(benchmark::State& state)
{
    ReadMember(state, Get().zip);
}

// What the PAK reader's decompression amounts to: one uncompress call.
void BM_RawZlibPakStream(benchmark::State& state)
{
    Fixture& f = Get();
    for (auto _ : state) {
        // size is in and out: the capacity going in and the bytes written coming out. It is reset
        // each iteration, and any result other than kMemberSize counts as a failure.
        uLongf size = kMemberSize;
        if (uncompress((Bytef*)f.out.data(), &size, (const Bytef*)f.pakStream.data(), (uLong)f.pakStream.size()) !=
                Z_OK ||
            size != kMemberSize)
            state.SkipWithError("uncompress failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kMemberSize);
}

// The same into a block allocated for it each time, as the PAK reader
// inflates a member into a block of its own before handing bytes out.
void BM_RawZlibPakStreamFreshBlock(benchmark::State& state)
{
    Fixture& f = Get();
    for (auto _ : state) {
        // The 64 MiB allocation and its release sit inside the timed loop; that is the only
        // difference from BM_RawZlibPakStream.
        std::unique_ptr<Bytef[]> block(new Bytef[kMemberSize]);
        uLongf size = kMemberSize;
        if (uncompress(block.get(), &size, (const Bytef*)f.pakStream.data(), (uLong)f.pakStream.size()) != Z_OK ||
            size != kMemberSize)
            state.SkipWithError("uncompress failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kMemberSize);
}

// What the ZIP reader's decompression amounts to: raw inflate in one call.
void BM_RawZlibZipStream(benchmark::State& state)
{
    Fixture& f = Get();
    for (auto _ : state) {
        // Zero-initialising leaves zalloc, zfree and opaque null, so zlib uses its default
        // allocator.
        z_stream stream = {};
        // A negative window size asks for raw deflate with no zlib header or checksum, as a ZIP
        // member stores it. This differs from the wrapped stream that uncompress takes for the
        // PAK.
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = (Bytef*)f.zipStream.data();
        stream.avail_in = (uInt)f.zipStream.size();
        stream.next_out = (Bytef*)f.out.data();
        stream.avail_out = kMemberSize;
        // The whole input and a full-size output let one Z_FINISH call finish. Any result but
        // Z_STREAM_END, or a different output length, is reported as a failure.
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.total_out != kMemberSize)
            state.SkipWithError("inflate failed");
        inflateEnd(&stream);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kMemberSize);
}

void BM_UnzipPipe(benchmark::State& state)
{
    // Output is discarded, so each iteration times starting the shell and unzip plus
    // decompression, with no copy into the fixture's buffer.
    std::string command = "unzip -p '" + (Get().folder / "big.zip").string() + "' member.dat > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kMemberSize);
}

// Times opening and closing a 10,000-member archive, which reads its directory. The FileCount
// check confirms that every member was indexed.
void OpenSmall(benchmark::State& state, const char* name, int kind)
{
    std::string path = (Get().folder / name).string();
    for (auto _ : state) {
        int handle = F9_ArchiveOpen(path.c_str(), kind, nullptr);
        if (handle < 0 || F9_ArchiveGet(handle)->FileCount() != kSmallMembers) state.SkipWithError("open failed");
        F9_ArchiveClose(handle);
    }
}

void BM_OpenPak10000(benchmark::State& state)
{
    OpenSmall(state, "small.pak", F9_ARCHIVE_PAK);
}

void BM_OpenZip10000(benchmark::State& state)
{
    OpenSmall(state, "small.zip", F9_ARCHIVE_ZIP);
}

// Real time is used so that BM_UnzipPipe, whose work runs in child processes, is measured the same
// way as the others.
BENCHMARK(BM_PakMember)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawZlibPakStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawZlibPakStreamFreshBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipMember)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawZlibZipStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipPipe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPak10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenZip10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Interleaved repetitions unless the command line says otherwise.
int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true", repeat = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // The defaults go right after the program name, so the same flags given on the command line
    // come later and override them.
    args.insert(args.begin() + 1, {interleave.data(), repeat.data(), aggregates.data()});
    int count = (int)args.size();
    // Initialize takes out the flags it recognises, updating count.
    benchmark::Initialize(&count, args.data());
    // Builds the fixture before any run, so writing the files and archives is never timed.
    Get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
