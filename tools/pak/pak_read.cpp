#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "Engine/Files/F9Files.h"
#include "tools/pak/pak_tool.h"

namespace fs = std::filesystem;

namespace {

// The handle of the archive opened as PAK, else as ZIP; -1 after an error
// message when it is neither.
int OpenArchive(const char* archive, const char* password)
{
    int handle = F9_ArchiveOpen(archive, F9_ARCHIVE_PAK | F9_READ, password);
    if (handle < 0) handle = F9_ArchiveOpen(archive, F9_ARCHIVE_ZIP | F9_READ, password);
    if (handle < 0) {
        std::string hint = password ? " (or the password is wrong)" : "";
        PakError(std::string("cannot open ") + archive + ": missing, damaged, or not a PAK or ZIP archive" + hint);
    }
    return handle;
}

// The parts of a member name, '\' and '/' both separating; empty when the
// name could lead anywhere but below the folder it is extracted into: an
// absolute name, a drive, an empty, "." or ".." part.
std::vector<std::string> SafeParts(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = name.find_first_of("\\/", start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos) return {};
        parts.push_back(part);
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The path below root that a member is written to, with its folders made;
// empty after an error message when that would leave root, also through a
// link already in the folder. A name ending in a separator is a folder (ZIP
// archives list folders so): it is made, and the result is empty too.
fs::path OutputPath(const fs::path& root, const std::string& name, bool& failed)
{
    bool folder = !name.empty() && (name.back() == '\\' || name.back() == '/');
    std::vector<std::string> parts = SafeParts(folder ? name.substr(0, name.size() - 1) : name);
    failed = true;
    if (parts.empty()) {
        PakError("refusing member " + name + ": its name leads outside the folder");
        return {};
    }
    fs::path path = root;
    for (const std::string& part : parts) path /= part;
    std::error_code error;
    fs::path parent = folder ? path : path.parent_path();
    fs::create_directories(parent, error);
    parent = fs::canonical(parent, error);
    bool inside = std::mismatch(root.begin(), root.end(), parent.begin(), parent.end()).first == root.end();
    if (error || !inside || (!folder && fs::is_symlink(fs::symlink_status(path, error)))) {
        PakError("refusing member " + name + ": its place in the folder is a link or not a folder");
        return {};
    }
    failed = false;
    return folder ? fs::path() : path;
}

// Copies one member to path; false after an error message.
bool ExtractMember(f9Archive* arc, const std::string& name, const fs::path& path)
{
    f9File* member = arc->FileOpen(name.c_str(), F9_READ);
    if (!member) {
        PakError("cannot read member " + name + ": damaged, or stored with a method this tool does not read");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> buffer(1 << 20);
    int64_t got;
    while (out && (got = member->Read(buffer.data(), (int64_t)buffer.size())) > 0) out.write(buffer.data(), got);
    arc->FileClose(member);
    out.close();
    if (!out) {
        PakError("cannot write " + path.string());
        return false;
    }
    return true;
}

} // namespace

int PakList(const char* archive, const char* password)
{
    int handle = OpenArchive(archive, password);
    if (handle < 0) return 1;
    f9Archive* arc = F9_ArchiveGet(handle);
    for (int i = 0; i < arc->FileCount(); i++) printf("%10u  %s\n", (unsigned)arc->FileGetSize(i), arc->FileGetName(i));
    F9_ArchiveClose(handle);
    return 0;
}

int PakExtract(const char* archive, const char* folder, const char* password)
{
    int handle = OpenArchive(archive, password);
    if (handle < 0) return 1;
    std::error_code error;
    fs::create_directories(folder, error);
    fs::path root = fs::canonical(folder, error);
    if (error) {
        F9_ArchiveClose(handle);
        return PakError(std::string("cannot create folder ") + folder);
    }
    f9Archive* arc = F9_ArchiveGet(handle);
    int status = 0;
    for (int i = 0; i < arc->FileCount(); i++) {
        std::string name = arc->FileGetName(i);
        bool failed;
        fs::path path = OutputPath(root, name, failed);
        if (failed || (!path.empty() && !ExtractMember(arc, name, path))) status = 1;
    }
    F9_ArchiveClose(handle);
    return status;
}
