// The shell-link object: IShellLinkA with IPersistFile. Save writes the link
// file in the Windows shell-link format and a desktop entry beside it.
#include "kernel/fs_path.h"
#include "kernel/link_companion.h"
#include "kernel/spawn.h"
#include "w32/kernel32.h"
#include "w32/shell32.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

const CLSID CLSID_ShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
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

std::string EntryBytes(const std::string& link, const std::string& target, const std::string& folder,
                       const std::string& arguments, const std::string& description)
{
    std::string name = LastPart(link);
    name = name.substr(0, name.size() - 4);
    std::string out = "[Desktop Entry]\nVersion=1.0\n";
    if (IsAddress(target)) {
        out += "Type=Link\nURL=" + DesktopEntryValue(target) + "\n";
    } else {
        // The entry starts the target as CreateProcessA would; a target that
        // is missing now is named as given.
        std::string program;
        platProgram kind = plat_FindProgram(target.c_str(), program);
        if (program.empty()) program = plat_NativePath(target.c_str(), false);
        std::string exec = ExecArgument(program);
        if (kind == platProgram::Windows) exec = "wine " + exec;
        if (!arguments.empty()) exec += " " + arguments;
        out += "Type=Application\nExec=" + DesktopEntryValue(EscapePercent(exec)) + "\n";
        if (!folder.empty()) out += "Path=" + DesktopEntryValue(plat_NativePath(folder.c_str(), false)) + "\n";
        out += "Terminal=false\n";
    }
    out += "Name=" + DesktopEntryValue(name) + "\n";
    if (!description.empty()) out += "Comment=" + DesktopEntryValue(description) + "\n";
    out += LinkCompanionMarker(link);
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = fclose(f) == 0 && ok;
    if (ok) chmod(path.c_str(), mode);
    return ok;
}

std::string Cut(LPCSTR text, size_t max)
{
    std::string s = text ? text : "";
    if (s.size() > max) s.resize(max);
    return s;
}

HRESULT CopyOut(const std::string& text, LPSTR out, int size)
{
    if (!out || size <= 0) return E_INVALIDARG;
    size_t n = std::min(text.size(), (size_t)size - 1);
    memcpy(out, text.data(), n);
    out[n] = 0;
    return S_OK;
}

class ShellLink final : public IShellLinkA, public IPersistFile {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IShellLinkA)
            *object = static_cast<IShellLinkA*>(this);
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

    HRESULT STDMETHODCALLTYPE GetDescription(LPSTR out, int size) override { return CopyOut(m_description, out, size); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCSTR text) override
    {
        m_description = Cut(text, INFOTIPSIZE - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPSTR out, int size) override { return CopyOut(m_folder, out, size); }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCSTR path) override
    {
        m_folder = Cut(path, MAX_PATH - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetArguments(LPSTR out, int size) override { return CopyOut(m_arguments, out, size); }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCSTR text) override
    {
        m_arguments = Cut(text, INFOTIPSIZE - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPath(LPCSTR target) override
    {
        if (!target) return E_INVALIDARG;
        m_target = Cut(target, MAX_PATH - 1);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL) override
    {
        if (!fileName || m_target.empty()) return E_INVALIDARG;
        int size = WideCharToMultiByte(CP_ACP, 0, fileName, -1, nullptr, 0, nullptr, nullptr);
        if (size <= 1) return E_INVALIDARG;
        std::string name(size, '\0');
        WideCharToMultiByte(CP_ACP, 0, fileName, -1, name.data(), size, nullptr, nullptr);
        name.resize(size - 1);
        std::string link = plat_NativePath(name.c_str(), false);
        if (link.empty() || !WriteFile(link, LinkBytes(m_target, m_folder, m_arguments, m_description), 0644))
            return E_FAIL;
        std::string entry = LinkCompanionOf(link);
        if (!entry.empty() &&
            !WriteFile(entry, EntryBytes(link, m_target, m_folder, m_arguments, m_description), 0755)) {
            unlink(link.c_str());
            return E_FAIL;
        }
        return S_OK;
    }

private:
    ~ShellLink() = default;
    ULONG m_references = 1;
    std::string m_target, m_folder, m_arguments, m_description;
};

} // namespace

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_ShellLink) return REGDB_E_CLASSNOTREG;
    if (outer) return CLASS_E_NOAGGREGATION;
    ShellLink* link = new ShellLink;
    HRESULT result = link->QueryInterface(iid, object);
    link->Release();
    return result;
}
