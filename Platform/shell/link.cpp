// The shell-link object (IShellLinkA) and the Internet-shortcut object
// (IUniformResourceLocatorA), each with IPersistFile. Save writes the
// shortcut file, in the Windows shell-link format or as an Internet
// shortcut's text, and a desktop entry beside it.
#include "kernel/fs_path.h"
#include "kernel/desktop_entry.h"
#include "kernel/spawn.h"
#include "w32/kernel32.h"
#include "w32/shell32.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

const CLSID CLSID_ShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const CLSID CLSID_InternetShortcut = {0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID IID_IUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IUniformResourceLocatorA = {0xFBF23B80, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID IID_IPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

using namespace plat;

namespace {

// Shell-link header flags.
constexpr uint32_t kHasLinkInfo = 0x02, kHasName = 0x04, kHasWorkingDir = 0x10, kHasArguments = 0x20, kIsUnicode = 0x80;

void Put16(std::string& out, uint32_t v)
{
    out += (char)(v & 0xFF);
    out += (char)((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutString(std::string& out, const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    int n =
        text.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), wide.data(), (int)wide.size());
    Put16(out, (uint32_t)n);
    for (int i = 0; i < n; i++) Put16(out, wide[i]);
}

bool IsAddress(const std::string& target)
{
    return target.find("://") != std::string::npos;
}

bool ExeName(const std::string& target)
{
    return target.size() >= 4 && strcasecmp(target.c_str() + target.size() - 4, ".exe") == 0;
}

// Whether a target named so is a program: "X.exe", as on Windows, or a name
// without an extension, as Linux programs are named. Anything else is a
// document even when it could be run.
bool ProgramName(const std::string& target)
{
    size_t start = target.find_last_of("\\/");
    return ExeName(target) || target.find('.', start == std::string::npos ? 0 : start + 1) == std::string::npos;
}

// A native path as a file:// address: every byte but letters, digits, "-._~"
// and '/' percent-encoded.
std::string FileAddress(const std::string& path)
{
    std::string out = "file://";
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c && strchr("-._~/", c)))
            out += (char)c;
        else {
            char code[4];
            snprintf(code, sizeof(code), "%%%02X", c);
            out += code;
        }
    }
    return out;
}

// The absolute native path of a name that may not exist yet.
std::string AbsolutePath(const std::string& name)
{
    std::string native = plat_NativePath(name.c_str(), false);
    if (native.empty() || native[0] == '/') return native;
    DWORD size = GetFullPathNameA(native.c_str(), 0, nullptr, nullptr);
    if (size == 0) return "";
    std::string full(size, '\0');
    if (GetFullPathNameA(native.c_str(), size, full.data(), nullptr) != size - 1) return "";
    full.resize(size - 1);
    return full;
}

// Whether path, read with both separators as the platform reads names,
// passes an existing file or folder whose own name holds a backslash (a
// Linux name may): the text cannot tell which of its backslashes separate,
// so a shortcut made from it could point elsewhere than meant. Each place
// where such a name could begin is looked at: the start of a part between
// slashes, and every point after a backslash in it.
bool PassesBackslashName(const std::string& path)
{
    for (size_t start = 0; start < path.size();) {
        size_t end = std::min(path.find('/', start), path.size());
        for (size_t from = start; path.find('\\', from) < end; from = path.find('\\', from) + 1) {
            std::string folder = path.substr(0, from);
            folder = folder.empty() ? "." : plat_NativePath(folder.c_str(), true);
            DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
            if (!dir) continue;
            bool passes = false;
            while (const dirent* entry = readdir(dir)) {
                size_t length = strlen(entry->d_name);
                if (!strchr(entry->d_name, '\\') || from + length > end) continue;
                passes = passes || ((from + length == end || path[from + length] == '\\') &&
                                    strncasecmp(path.c_str() + from, entry->d_name, length) == 0);
            }
            closedir(dir);
            if (passes) return true;
        }
        start = end + 1;
    }
    return false;
}

// The link in the Windows shell-link format: header, link information with
// the target as local base path, then the texts.
std::string LinkBytes(const std::string& target, const std::string& folder, const std::string& arguments,
                      const std::string& description)
{
    uint32_t flags = kHasLinkInfo | kIsUnicode;
    if (!description.empty()) flags |= kHasName;
    if (!folder.empty()) flags |= kHasWorkingDir;
    if (!arguments.empty()) flags |= kHasArguments;
    std::string out;
    Put32(out, 0x4C);
    Put32(out, CLSID_ShellLink.Data1);
    Put16(out, CLSID_ShellLink.Data2);
    Put16(out, CLSID_ShellLink.Data3);
    out.append((const char*)CLSID_ShellLink.Data4, 8);
    Put32(out, flags);
    Put32(out, 0x80);     // FILE_ATTRIBUTE_NORMAL
    out.append(24, '\0'); // creation, access and write times
    Put32(out, 0);        // file size
    Put32(out, 0);        // icon index
    Put32(out, 1);        // SW_SHOWNORMAL
    out.append(12, '\0'); // hot key and reserved

    const uint32_t headerSize = 0x1C, volumeSize = 0x11;
    uint32_t pathOffset = headerSize + volumeSize;
    uint32_t suffixOffset = pathOffset + (uint32_t)target.size() + 1;
    Put32(out, suffixOffset + 1);
    Put32(out, headerSize);
    Put32(out, 1); // VolumeIDAndLocalBasePath
    Put32(out, headerSize);
    Put32(out, pathOffset);
    Put32(out, 0);
    Put32(out, suffixOffset);
    Put32(out, volumeSize);
    Put32(out, 3); // DRIVE_FIXED
    Put32(out, 0);
    Put32(out, 0x10);
    out += '\0';
    out.append(target.c_str(), target.size() + 1);
    out += '\0';

    if (flags & kHasName) PutString(out, description);
    if (flags & kHasWorkingDir) PutString(out, folder);
    if (flags & kHasArguments) PutString(out, arguments);
    Put32(out, 0);
    return out;
}

// One argument of an Exec line, quoted when it holds reserved characters.
std::string ExecArgument(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) return arg;
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string EscapePercent(const std::string& text)
{
    std::string out;
    for (char c : text) out += c == '%' ? std::string("%%") : std::string(1, c);
    return out;
}

// The lines of a desktop entry that say what it does with its target.
std::string EntryAction(const std::string& target, const std::string& folder, const std::string& arguments)
{
    if (IsAddress(target)) return "Type=Link\nURL=" + DesktopEntryValue(target) + "\n";
    std::string program;
    platProgram kind = plat_FindProgram(target.c_str(), program);
    bool runs = ProgramName(target) && (kind == platProgram::Native || kind == platProgram::Missing ||
                                        (kind == platProgram::Windows && ExeName(target)));
    // A document opens with the program for its type, never by itself.
    if (!runs) return "Type=Link\nURL=" + FileAddress(program.empty() ? AbsolutePath(target) : program) + "\n";
    // The entry starts the target as CreateProcessA would; a target that is
    // missing now is named as given.
    if (program.empty()) program = plat_NativePath(target.c_str(), false);
    std::string exec = ExecArgument(program);
    if (kind == platProgram::Windows) exec = "wine " + exec;
    if (!arguments.empty()) exec += " " + arguments;
    std::string out = "Type=Application\nExec=" + DesktopEntryValue(EscapePercent(exec)) + "\n";
    if (!folder.empty()) out += "Path=" + DesktopEntryValue(plat_NativePath(folder.c_str(), false)) + "\n";
    return out + "Terminal=false\n";
}

// The desktop entry of a shortcut file: the action, then the name the
// desktop shows (the file's name without its ending) and the description.
std::string EntryBytes(const std::string& link, const std::string& action, const std::string& description)
{
    std::string name = LastPart(link);
    std::string out = "[Desktop Entry]\nVersion=1.0\n" + action;
    out += "Name=" + DesktopEntryValue(name.substr(0, name.size() - 4)) + "\n";
    if (!description.empty()) out += "Comment=" + DesktopEntryValue(description) + "\n";
    return out + DesktopEntryMarker(link);
}

// Puts a new file of bytes and mode at path: written to a temporary file
// beside it, then renamed over it, so that a symbolic link at path is
// replaced and its target left as it was. A regular file there that cannot
// be written is kept, as Windows keeps a read-only one. The temporary name is
// fixed per file, so one left by a writer that was killed goes the next time.
bool ReplaceWith(const std::string& path, const std::string& bytes, mode_t mode)
{
    struct stat old;
    if (lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && access(path.c_str(), W_OK) != 0) return false;
    size_t slash = path.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string temp = path.substr(0, base) + "." + path.substr(base) + ".tmp";
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        ok = put > 0;
        if (ok) done += (size_t)put;
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

// The native path of the file name Save is given; "" when there is none.
std::string SavePath(LPCOLESTR fileName)
{
    if (!fileName) return "";
    int size = WideCharToMultiByte(CP_ACP, 0, fileName, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return "";
    std::string name(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, fileName, -1, name.data(), size, nullptr, nullptr);
    name.resize(size - 1);
    return PassesBackslashName(name) ? "" : plat_NativePath(name.c_str(), false);
}

// Writes a shortcut file and its desktop entry, the link file first; neither
// stays when the entry cannot be written.
HRESULT SaveShortcut(const std::string& link, const std::string& bytes, const std::string& entry)
{
    if (link.empty() || !ReplaceWith(link, bytes, 0644)) return E_FAIL;
    std::string entryPath = DesktopEntryOf(link);
    if (!entryPath.empty() && !ReplaceWith(entryPath, entry, 0755)) {
        unlink(link.c_str());
        return E_FAIL;
    }
    return S_OK;
}

// A text handed to a setter: the whole of it when it has at most max bytes.
HRESULT Keep(LPCSTR text, size_t max, std::string& into)
{
    std::string kept = text ? text : "";
    if (kept.size() > max) return E_INVALIDARG;
    into = kept;
    return S_OK;
}

HRESULT CopyOut(const std::string& text, LPSTR out, int size)
{
    if (!out || size <= 0) return E_INVALIDARG;
    size_t n = std::min(text.size(), (size_t)size - 1);
    memcpy(out, text.data(), n);
    out[n] = 0;
    return S_OK;
}

// The reference count and the interfaces of a shell object: Primary (with
// IUnknown, kPrimary its identity) and IPersistFile.
template <class Primary, const IID& kPrimary>
class ShellObject : public Primary, public IPersistFile {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == kPrimary)
            *object = static_cast<Primary*>(this);
        else if (iid == IID_IPersistFile)
            *object = static_cast<IPersistFile*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ShellObject() = default;

private:
    ULONG m_references = 1;
};

class ShellLink final : public ShellObject<IShellLinkA, IID_IShellLinkA> {
public:
    HRESULT STDMETHODCALLTYPE GetDescription(LPSTR out, int size) override { return CopyOut(m_description, out, size); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCSTR text) override
    {
        m_description = text ? text : "";
        if (m_description.size() > INFOTIPSIZE - 1) m_description.resize(INFOTIPSIZE - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPSTR out, int size) override { return CopyOut(m_folder, out, size); }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCSTR path) override { return Keep(path, PATH_MAX - 1, m_folder); }
    HRESULT STDMETHODCALLTYPE GetArguments(LPSTR out, int size) override { return CopyOut(m_arguments, out, size); }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCSTR text) override { return Keep(text, INFOTIPSIZE - 1, m_arguments); }
    HRESULT STDMETHODCALLTYPE SetPath(LPCSTR target) override
    {
        return target ? Keep(target, PATH_MAX - 1, m_target) : E_INVALIDARG;
    }

    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL) override
    {
        if (!fileName || m_target.empty()) return E_INVALIDARG;
        if ((!IsAddress(m_target) && PassesBackslashName(m_target)) || PassesBackslashName(m_folder)) return E_FAIL;
        std::string link = SavePath(fileName);
        return SaveShortcut(link, LinkBytes(m_target, m_folder, m_arguments, m_description),
                            EntryBytes(link, EntryAction(m_target, m_folder, m_arguments), m_description));
    }

private:
    std::string m_target, m_folder, m_arguments, m_description;
};

class InternetShortcut final : public ShellObject<IUniformResourceLocatorA, IID_IUniformResourceLocatorA> {
public:
    // A control character would end the "URL=" line and start another.
    HRESULT STDMETHODCALLTYPE SetURL(LPCSTR url, DWORD) override
    {
        if (!url || std::any_of(url, url + strlen(url), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
            return E_INVALIDARG;
        m_url = url;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL) override
    {
        if (!fileName || m_url.empty()) return E_INVALIDARG;
        std::string file = SavePath(fileName);
        return SaveShortcut(file, "[InternetShortcut]\r\nURL=" + m_url + "\r\n",
                            EntryBytes(file, "Type=Link\nURL=" + DesktopEntryValue(m_url) + "\n", ""));
    }

private:
    std::string m_url;
};

} // namespace

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_ShellLink && clsid != CLSID_InternetShortcut) return REGDB_E_CLASSNOTREG;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* created = clsid == CLSID_ShellLink ? static_cast<IUnknown*>(static_cast<IShellLinkA*>(new ShellLink))
                                                 : static_cast<IUniformResourceLocatorA*>(new InternetShortcut);
    HRESULT result = created->QueryInterface(iid, object);
    created->Release();
    return result;
}
