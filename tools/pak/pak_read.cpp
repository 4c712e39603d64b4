#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Engine/Files/F9Files.h"
#include "tools/pak/pak_output.h"
#include "tools/pak/pak_tool.h"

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

// Control characters include the escape that starts terminal commands.
bool IsControl(char c)
{
    return (unsigned char)c < 0x20 || c == 0x7F;
}

// The name as it may be shown on a terminal: control characters as \xNN.
std::string Printable(const std::string& name)
{
    std::string shown;
    for (char c : name) {
        if (IsControl(c)) {
            char code[5];
            snprintf(code, sizeof(code), "\\x%02x", (unsigned char)c);
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

// The parts joined and A-Z lowered: two members with the same key would be
// one file on a system that ignores case, and overwrite each other here.
std::string FoldedKey(const std::vector<std::string>& parts)
{
    std::string key;
    for (const std::string& part : parts) {
        for (char c : part) key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        key += '/';
    }
    return key;
}

// Copies the member at index into the file begun in out; false after an
// error message, with nothing left behind.
bool CopyMember(f9Archive* arc, int index, const std::string& shown, const std::string& path, PakOutput& out)
{
    f9File* member = arc->FileOpenIndex(index, F9_READ);
    if (!member) {
        out.Abort();
        PakError("cannot read member " + shown + ": damaged, or stored with a method this tool does not read");
        return false;
    }
    std::vector<char> buffer(1 << 20);
    int64_t got, total = 0;
    bool written = true;
    while (written && (got = member->Read(buffer.data(), (int64_t)buffer.size())) > 0) {
        written = out.Write(buffer.data(), (size_t)got);
        total += got;
    }
    // A member that reads short or reports damage is not a file to keep.
    bool whole = written && got == 0 && total == member->Size();
    arc->FileClose(member);
    if (!whole) {
        out.Abort();
        PakError(written ? "cannot read member " + shown + ": its data is damaged" : "cannot write " + path);
        return false;
    }
    std::string failure = out.Commit();
    if (!failure.empty()) PakError("cannot write " + path + ": " + failure);
    return failure.empty();
}

// "pak: refusing member NAME: why" on standard error; false.
bool Refuse(const std::string& shown, const std::string& why)
{
    PakError("refusing member " + shown + ": " + why);
    return false;
}

// Writes the member at index below the folder of out; false after an error
// message. A name ending in a separator is a folder (ZIP archives list
// folders so): it is made. keys holds the files met so far.
bool ExtractMember(f9Archive* arc, int index, const std::string& folder, PakOutput& out, std::set<std::string>& keys)
{
    std::string name = arc->FileGetName(index);
    std::string shown = Printable(name);
    bool isFolder = !name.empty() && (name.back() == '\\' || name.back() == '/');
    std::vector<std::string> parts = SafeParts(isFolder ? name.substr(0, name.size() - 1) : name);
    if (parts.empty()) return Refuse(shown, "its name leads outside the folder");
    if (std::any_of(name.begin(), name.end(), IsControl)) return Refuse(shown, "its name holds control characters");
    if (isFolder) {
        std::string failure = out.MakeFolders(parts);
        return failure.empty() || Refuse(shown, failure);
    }
    if (!keys.insert(FoldedKey(parts)).second)
        return Refuse(shown, "an earlier member has the same name, apart from case");
    std::string failure = out.Begin(parts);
    if (!failure.empty()) return Refuse(shown, failure);
    std::string path = folder;
    for (const std::string& part : parts) path += "/" + part;
    return CopyMember(arc, index, shown, path, out);
}

} // namespace

int PakList(const char* archive, const char* password)
{
    int handle = OpenArchive(archive, password);
    if (handle < 0) return 1;
    f9Archive* arc = F9_ArchiveGet(handle);
    for (int i = 0; i < arc->FileCount(); i++)
        printf("%10u  %s\n", (unsigned)arc->FileGetSize(i), Printable(arc->FileGetName(i)).c_str());
    F9_ArchiveClose(handle);
    return 0;
}

int PakExtract(const char* archive, const char* folder, const char* password)
{
    int handle = OpenArchive(archive, password);
    if (handle < 0) return 1;
    PakOutput out;
    if (!out.Open(folder)) {
        F9_ArchiveClose(handle);
        return PakError(std::string("cannot create folder ") + folder);
    }
    f9Archive* arc = F9_ArchiveGet(handle);
    std::set<std::string> keys;
    int status = 0;
    for (int i = 0; i < arc->FileCount(); i++) {
        if (!ExtractMember(arc, i, folder, out, keys)) status = 1;
    }
    F9_ArchiveClose(handle);
    return status;
}
