#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Files/F9PakWriter.h"
#include "tools/pak/pak_tool.h"

namespace fs = std::filesystem;

namespace {

// The member name of a file: its path under the folder, A-Z lowered, '\'
// between folders.
std::string MemberName(const fs::path& relative)
{
    std::string name = relative.generic_string();
    for (char& c : name) {
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

// Adds one file, read through the file layer, to the archive; an error
// message when that fails.
std::string AddFile(f9PakWriter& writer, const std::string& name, const fs::path& path)
{
    f9File* file = F9_FileOpen(path.string().c_str(), F9_READ);
    if (!file) return "cannot read " + path.string();
    int64_t size = F9_FileSize(file);
    if (size < 0 || size > UINT32_MAX) {
        F9_FileClose(file);
        return path.string() + " is larger than a PAK member can be (4 GB)";
    }
    uint8_t* data = (uint8_t*)D9_Malloc((size_t)size, __FILE__, __LINE__, "PakCreate");
    bool read = F9_FileRead(data, size, file) == size;
    F9_FileClose(file);
    bool added = read && writer.Add(name.c_str(), data, (uint32_t)size, 1) >= 0;
    D9_Free(data, __FILE__, __LINE__, "PakCreate");
    if (!read) return "cannot read " + path.string();
    if (!added) return "cannot write member " + name + " (disk full, or the archive would pass 4 GB)";
    return "";
}

// Writes the files as members; an error message when that fails.
std::string WriteArchive(const char* archive, const std::vector<std::pair<std::string, fs::path>>& files,
                         const char* password)
{
    f9PakWriter writer;
    if (writer.Open(archive) != 0) return std::string("cannot create ") + archive;
    for (const auto& [name, path] : files) {
        std::string failure = AddFile(writer, name, path);
        if (!failure.empty()) return failure;
    }
    if (writer.Finish(password) != 0) return std::string("cannot write ") + archive;
    return "";
}

} // namespace

int PakCreate(const char* archive, const char* folder, const char* password)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) return PakError(std::string(folder) + " is not a folder");

    // Listed before the archive is created, so that an archive written into
    // the folder is not packed into itself.
    std::vector<std::pair<std::string, fs::path>> files;
    // Links are not followed: one could lead out of the folder, and what it
    // leads to would be packed under a name that is not where it lies.
    for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code other;
        if (it->is_symlink(other))
            fprintf(stderr, "pak: skipping %s: links are not followed\n", it->path().string().c_str());
        else if (it->is_regular_file(error) && !fs::equivalent(it->path(), archive, other))
            files.emplace_back(MemberName(it->path().lexically_relative(folder)), it->path());
    }
    if (error) return PakError("cannot list " + std::string(folder) + ": " + error.message());
    std::sort(files.begin(), files.end());
    for (size_t i = 1; i < files.size(); i++) {
        if (files[i].first == files[i - 1].first)
            return PakError(files[i - 1].second.string() + " and " + files[i].second.string() + " both become member " +
                            files[i].first);
    }

    std::string failure = WriteArchive(archive, files, password);
    if (failure.empty()) return 0;
    // No half-written archive is left behind.
    fs::remove(archive, error);
    return PakError(failure);
}
