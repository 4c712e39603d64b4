// Private profiles (INI files) with the Windows rules: a file is read whole
// into lines, every call works on those lines, and a write that changes
// anything replaces the whole file at once. The lines of the file read last
// are kept for the reads that follow while the file stays unchanged.
#include "w32/kernel32.h"

#include "kernel/fs_path.h"
#include "w32/crt.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines the profile functions write end the Windows way; lines already in the
// file keep their own ending.
const char* const kLineEnd = "\r\n";

// The most a profile file may hold. A larger one is not read: reads give
// their defaults and writes fail, so that a file cannot make the program take
// all memory; a write that would pass the limit fails too. The same for
// anything but a regular file (a folder, a device, a pipe), which is never
// read nor waited for.
const size_t kProfileMax = 4u << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s)
{
    s = TrimLeft(s);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// A value written as 'text' or "text" reads as text.
std::string_view StripQuotes(std::string_view s)
{
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

enum class LineKind { Other, Section, Key };

struct IniLine {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n", or "" on an unterminated last line
    LineKind kind = LineKind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed
    size_t valueAt = 0; // where the value starts in text
};

// A section's lines run from first to end (exclusive). The lines before the
// first header form a section without header and with the empty name, which
// is never listed.
struct IniSection {
    std::string_view name;
    size_t header; // line index of "[name]", or npos
    size_t first;
    size_t end;
};

constexpr size_t kNone = std::string::npos;

void ParseLine(IniLine& line)
{
    line.kind = LineKind::Other;
    line.name.clear();
    line.value.clear();
    line.valueAt = 0;
    std::string_view text = TrimLeft(line.text);
    if (text.empty() || text.front() == ';') return;
    if (text.front() == '[') {
        size_t close = text.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = Trim(text.substr(1, close - 1));
            return;
        }
    }
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) return;
    line.kind = LineKind::Key;
    line.name = Trim(text.substr(0, eq));
    std::string_view value = TrimLeft(text.substr(eq + 1));
    line.valueAt = line.text.size() - value.size();
    line.value = Trim(value);
}

enum class LoadResult { Loaded, Missing, Failed };

// What tells one state of a file from another without reading it: which file
// the name leads to, its size, and when its content and its inode last
// changed, to the nanosecond.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    explicit FileStamp(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim), changed(st.st_ctim)
    {}
    FileStamp() = default;

    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && Same(modified, o.modified) &&
               Same(changed, o.changed);
    }

private:
    static bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

class IniText {
public:
    // Reads the open file and closes it; bytes is how many it read.
    LoadResult Load(int fd, size_t& bytes);
    std::string Text() const;

    std::vector<IniSection> Sections() const;
    // The first section with this name (already trimmed), or null.
    const IniSection* FindSection(const std::vector<IniSection>& sections, std::string_view name) const;
    // The line of the first key of the section with this name (trimmed), or kNone.
    size_t FindKey(const IniSection& section, std::string_view name) const;

    std::vector<IniLine> m_lines;
};

LoadResult IniText::Load(int fd, size_t& bytes)
{
    std::string data;
    char buffer[16384];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return LoadResult::Failed;
        }
        if (got == 0) break;
        data.append(buffer, size_t(got));
        if (data.size() > kProfileMax) {
            close(fd);
            return LoadResult::Failed;
        }
    }
    close(fd);
    bytes = data.size();

    m_lines.clear();
    size_t start = 0;
    while (start < data.size()) {
        size_t lf = data.find('\n', start);
        IniLine line;
        if (lf == std::string::npos) {
            line.text = data.substr(start);
            start = data.size();
        } else {
            size_t textEnd = (lf > start && data[lf - 1] == '\r') ? lf - 1 : lf;
            line.text = data.substr(start, textEnd - start);
            line.end = data.substr(textEnd, lf + 1 - textEnd);
            start = lf + 1;
        }
        ParseLine(line);
        m_lines.push_back(std::move(line));
    }
    return LoadResult::Loaded;
}

std::string IniText::Text() const
{
    std::string text;
    for (const IniLine& line : m_lines) {
        text += line.text;
        text += line.end;
    }
    return text;
}

std::vector<IniSection> IniText::Sections() const
{
    std::vector<IniSection> sections;
    sections.push_back({std::string_view(), kNone, 0, m_lines.size()});
    for (size_t i = 0; i < m_lines.size(); i++) {
        if (m_lines[i].kind == LineKind::Section) {
            sections.back().end = i;
            sections.push_back({m_lines[i].name, i, i + 1, m_lines.size()});
        }
    }
    return sections;
}

const IniSection* IniText::FindSection(const std::vector<IniSection>& sections, std::string_view name) const
{
    for (const IniSection& section : sections) {
        if (SameName(section.name, name)) return &section;
    }
    return nullptr;
}

size_t IniText::FindKey(const IniSection& section, std::string_view name) const
{
    for (size_t i = section.first; i < section.end; i++) {
        if (m_lines[i].kind == LineKind::Key && SameName(m_lines[i].name, name)) return i;
    }
    return kNone;
}

// The lines of the profile file read last, reused while the open file shows
// the same stamp; the file is opened each time, which is also what makes a
// network file system look again. A change the stamp cannot show keeps the
// size and lands within the same tick of the file system's clock as the
// change before it; so the lines of a file changed shortly before they were
// read are not kept, as a change after the read could carry the same times.
// Writes through WritePrivateProfileStringA drop the lines.
class ProfileCache {
public:
    // The file's lines, read afresh unless kept; null unless result is Loaded.
    std::shared_ptr<const IniText> Read(const std::string& path, LoadResult& result)
    {
        result = LoadResult::Missing;
        if (path.empty()) return nullptr;
        // A regular file only, never waited for (a pipe would wait for a
        // writer); anything else fails.
        int fd = _sopen(path.c_str(), _O_RDONLY, _SH_DENYNO);
        if (fd < 0) {
            if (errno != ENOENT && errno != ENOTDIR) result = LoadResult::Failed;
            return nullptr;
        }
        struct stat st;
        timespec now{};
        if (fstat(fd, &st) != 0 || clock_gettime(CLOCK_REALTIME, &now) != 0) {
            close(fd);
            result = LoadResult::Failed;
            return nullptr;
        }
        FileStamp stamp(st);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_lines && m_path == path && m_stamp == stamp) {
                close(fd);
                result = LoadResult::Loaded;
                return m_lines;
            }
        }
        auto ini = std::make_shared<IniText>();
        size_t bytes = 0;
        result = ini->Load(fd, bytes);
        if (result != LoadResult::Loaded) return nullptr;
        // Only a file whose size is what it holds changes its stamp with its
        // content; not so the kernel's files in /proc.
        if ((off_t)bytes == st.st_size && Settled(stamp.modified, now)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_path = path;
            m_stamp = stamp;
            m_lines = ini;
        }
        return ini;
    }

    void Drop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.reset();
        m_path.clear();
    }

private:
    // Whether a file last changed at when has since passed a tick of its file
    // system's clock. Times with a fraction of a second come from a file
    // system that keeps them finely, ticking with the kernel's clock (10 ms
    // at the coarsest); whole seconds may come from one that keeps seconds
    // or, like FAT, two.
    static bool Settled(const timespec& when, const timespec& now)
    {
        int64_t age = (int64_t)(now.tv_sec - when.tv_sec) * 1000000000 + (now.tv_nsec - when.tv_nsec);
        return age > (when.tv_nsec != 0 ? kFineTick : kCoarseTick);
    }
    static constexpr int64_t kFineTick = 100000000;    // 100 ms, in ns
    static constexpr int64_t kCoarseTick = 3000000000; // 3 s, in ns

    std::mutex m_mutex;
    std::string m_path;
    FileStamp m_stamp;
    std::shared_ptr<const IniText> m_lines;
};

ProfileCache g_profiles;

// Copies a string cut to the buffer; gives the characters copied. A NUL
// byte in a file's value ends the text there, as it ends the caller's
// string: the count never runs past what the caller can see.
DWORD CopyValue(std::string_view value, LPSTR out, DWORD size)
{
    value = value.substr(0, value.find('\0'));
    size_t count = value.size() < size ? value.size() : size - 1;
    memcpy(out, value.data(), count);
    out[count] = 0;
    return DWORD(count);
}

// Copies names as a list of NUL-terminated strings closed by one more NUL and
// gives its length without that last NUL. When it does not fit with room to
// spare, the list is cut to size-2 characters, closed by two NULs, and the
// result is size-2.
DWORD CopyList(const std::vector<std::string_view>& names, LPSTR out, DWORD size)
{
    std::string list;
    for (std::string_view name : names) {
        list += name;
        list += '\0';
    }
    list += '\0';
    if (list.size() < size) {
        memcpy(out, list.data(), list.size());
        return DWORD(list.size() - 1);
    }
    if (size < 2) {
        out[0] = 0;
        return 0;
    }
    memcpy(out, list.data(), size - 2);
    out[size - 2] = 0;
    out[size - 1] = 0;
    return size - 2;
}

// The default as Windows hands it back: trailing spaces dropped, then
// matching quotes stripped like a value's.
DWORD CopyDefault(LPCSTR def, LPSTR out, DWORD size)
{
    std::string_view text = def ? def : "";
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return CopyValue(StripQuotes(text), out, size);
}

// The temporary file a writer of base uses: "." base "." pid "." n ".tmp".
std::string TempName(const std::string& base, pid_t pid, unsigned n)
{
    return "." + base + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

// Takes a run of digits and the separator after it from the front of text.
bool TakeNumber(std::string_view& text, std::string_view separator, unsigned long& number)
{
    size_t digits = 0;
    number = 0;
    while (digits < text.size() && digits < 10 && text[digits] >= '0' && text[digits] <= '9')
        number = number * 10 + unsigned(text[digits++] - '0');
    if (digits == 0 || text.substr(digits, separator.size()) != separator) return false;
    text.remove_prefix(digits + separator.size());
    return true;
}

// The process whose temporary file of base name is, or 0 when name is not one.
pid_t TempOwner(std::string_view name, const std::string& base)
{
    std::string prefix = "." + base + ".";
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    unsigned long pid, n;
    if (!TakeNumber(name, ".", pid) || !TakeNumber(name, ".tmp", n) || !name.empty() || pid == 0 || pid > INT32_MAX)
        return 0;
    return pid_t(pid);
}

// Removes the temporary files of base left in folder by writers that were
// killed before their rename: those whose process no longer runs. Files of
// running writers, this process's included, stay.
void RemoveStaleTemps(const std::string& folder, const std::string& base)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        pid_t owner = TempOwner(entry->d_name, base);
        if (owner == 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// Writes data to a new file in path's folder, flushes it to disk, then renames
// it over path, so that path holds either the old or the new content whatever
// happens: the flush before the rename keeps a crash from leaving an empty or
// partial file under the name. The folder is not flushed after the rename, so
// a crash soon after a write may bring back the content before it, never a
// damaged one; flushing the folder too would make each write wait for the
// disk twice. The temporary file is removed on failure; those that killed
// writers left are removed first.
bool ReplaceFile(const std::string& path, const std::string& data)
{
    static std::atomic<unsigned> counter{0};
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = path.substr(folder.size());

    struct stat old;
    bool replacing = stat(path.c_str(), &old) == 0;
    if (replacing && access(path.c_str(), W_OK) != 0) return false;
    RemoveStaleTemps(folder, base);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        temp = folder + TempName(base, getpid(), counter++);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = !replacing || fchmod(fd, old.st_mode & 07777) == 0;
    size_t done = 0;
    while (ok && done < data.size()) {
        ssize_t put = write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR) continue;
        ok = put > 0;
        if (ok) done += size_t(put);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// Whether what a write puts into the file reads back as written. A line
// break would start a line of its own, a ']' end the section's name early,
// an '=' end the key's name early, and a key starting with '[' or ';' would
// turn its line into a section header or a comment. Blanks around names and
// values, and quotes around values, are not refused: they read back trimmed
// and stripped by the same rules as any file's.
bool ReadsBack(LPCSTR section, LPCSTR key, LPCSTR value)
{
    auto hasBreak = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
    std::string_view name = section;
    if (hasBreak(name) || name.find(']') != std::string_view::npos) return false;
    if (key) {
        std::string_view keyName = Trim(key);
        if (hasBreak(keyName) || keyName.find('=') != std::string_view::npos ||
            (!keyName.empty() && (keyName.front() == '[' || keyName.front() == ';')))
            return false;
    }
    return !value || !hasBreak(value);
}

IniLine MakeLine(std::string text)
{
    IniLine line;
    line.text = std::move(text);
    line.end = kLineEnd;
    ParseLine(line);
    return line;
}

// Makes sure the line before index ends, so that a line can follow it.
void EndLineBefore(std::vector<IniLine>& lines, size_t index)
{
    if (index > 0 && lines[index - 1].end.empty()) lines[index - 1].end = kLineEnd;
}

// Applies one write to the lines; gives whether anything changed.
bool ApplyWrite(IniText& ini, std::string_view section, LPCSTR key, LPCSTR value)
{
    std::vector<IniLine>& lines = ini.m_lines;
    std::vector<IniSection> sections = ini.Sections();
    const IniSection* found = ini.FindSection(sections, section);

    if (!key) {
        if (!found) return false;
        size_t from = found->header != kNone ? found->header : found->first;
        if (from == found->end) return false;
        lines.erase(lines.begin() + from, lines.begin() + found->end);
        return true;
    }

    std::string_view name = Trim(key);
    size_t keyLine = found ? ini.FindKey(*found, name) : kNone;
    if (!value) {
        if (keyLine == kNone) return false;
        lines.erase(lines.begin() + keyLine);
        return true;
    }

    std::string_view text = TrimLeft(value);
    if (keyLine != kNone) {
        IniLine& line = lines[keyLine];
        if (line.value == text) return false;
        std::string replaced = line.text.substr(0, line.valueAt);
        replaced += text;
        line.text = std::move(replaced);
        ParseLine(line);
        return true;
    }

    std::string keyText = std::string(name) + "=" + std::string(text);
    if (found) {
        // After the section's last line that is neither blank nor a comment:
        // blank lines and comments at a section's end usually introduce the
        // next section.
        size_t at = found->header != kNone ? found->header + 1 : found->first;
        for (size_t i = found->first; i < found->end; i++) {
            std::string_view content = TrimLeft(lines[i].text);
            if (!content.empty() && content.front() != ';') at = i + 1;
        }
        EndLineBefore(lines, at);
        lines.insert(lines.begin() + at, MakeLine(keyText));
        return true;
    }

    EndLineBefore(lines, lines.size());
    lines.push_back(MakeLine(std::string("[").append(section).append("]")));
    lines.push_back(MakeLine(keyText));
    return true;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file)
{
    if (!out || size == 0) return 0;
    LoadResult result = LoadResult::Missing;
    std::shared_ptr<const IniText> read = file ? g_profiles.Read(plat_NativePath(file, true), result) : nullptr;
    bool loaded = read != nullptr;
    static const IniText kEmpty;
    const IniText& ini = loaded ? *read : kEmpty;
    std::vector<IniSection> sections = ini.Sections();

    if (!section) {
        std::vector<std::string_view> names;
        for (const IniSection& s : sections) {
            if (!s.name.empty()) names.push_back(s.name);
        }
        return CopyList(names, out, size);
    }

    const IniSection* found = loaded ? ini.FindSection(sections, Trim(section)) : nullptr;
    if (!key) {
        std::vector<std::string_view> names;
        for (size_t i = found ? found->first : 0; found && i < found->end; i++) {
            if (ini.m_lines[i].kind == LineKind::Key && !ini.m_lines[i].name.empty())
                names.push_back(ini.m_lines[i].name);
        }
        if (names.empty()) return CopyDefault(def, out, size);
        return CopyList(names, out, size);
    }

    std::string_view name = Trim(key);
    size_t line = found && !name.empty() ? ini.FindKey(*found, name) : kNone;
    if (line == kNone) return CopyDefault(def, out, size);
    return CopyValue(StripQuotes(ini.m_lines[line].value), out, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    if (!section || !file || !ReadsBack(section, key, value)) return FALSE;
    std::string path = plat_NativePath(file, false);
    if (path.empty()) return FALSE;
    LoadResult result;
    std::shared_ptr<const IniText> read = g_profiles.Read(path, result);
    if (result == LoadResult::Failed) return FALSE;
    IniText ini;
    if (read) ini = *read;
    if (!ApplyWrite(ini, Trim(section), key, value)) return TRUE;
    std::string text = ini.Text();
    if (text.size() > kProfileMax) return FALSE;
    bool replaced = ReplaceFile(path, text);
    g_profiles.Drop();
    return replaced ? TRUE : FALSE;
}
