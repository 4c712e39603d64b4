// Reads and edits arbitrary bytes as a private profile (INI) file through
// GetPrivateProfileStringA and WritePrivateProfileStringA, in a scratch
// folder of its own. Every section and key the file lists is read with
// buffers from one byte up; then the file is edited: a value replaced, a key
// and a section added, a key and a section deleted. A read must never write
// past its buffer and must end its text within it; a write that succeeds
// must read back as written, and leave the folder holding the file alone (no
// temporary file); nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Platform/w32.h"

namespace {

std::filesystem::path g_folder;
std::string g_file;

// Names from a list of NUL-terminated strings closed by an empty one.
std::vector<std::string> Names(const std::vector<char>& list)
{
    std::vector<std::string> names;
    for (const char* p = list.data(); *p; p += strlen(p) + 1) names.emplace_back(p);
    return names;
}

// A read into a buffer of size bytes, checked: nothing touched past size,
// the text terminated within it, and the result its length (for a list, the
// length up to the last name's NUL). A list that finds no names gives the
// default as a plain text: lists are read without one.
std::vector<char> Read(const char* section, const char* key, DWORD size)
{
    const char kFill = '\x5a';
    std::vector<char> buffer(size + 16, kFill);
    const char* def = section && key ? "default" : nullptr;
    DWORD got = GetPrivateProfileStringA(section, key, def, buffer.data(), size, g_file.c_str());
    for (size_t i = size; i < buffer.size(); i++)
        if (buffer[i] != kFill) abort();
    if (got >= size || buffer[got] != 0) abort();
    if (section && key) {
        if (strlen(buffer.data()) != got) abort();
    } else if (got > 0 && buffer[got - 1] != 0 && buffer[got + 1] != 0) {
        abort(); // a list ends in two NULs
    }
    buffer.resize(size);
    return buffer;
}

std::vector<std::string> List(const char* section)
{
    std::vector<char> list = Read(section, nullptr, 1 << 16);
    Read(section, nullptr, 1);
    Read(section, nullptr, 2);
    Read(section, nullptr, 9);
    return Names(list);
}

std::string Value(const std::string& section, const std::string& key)
{
    return Read(section.c_str(), key.c_str(), 4096).data();
}

// After a write that succeeded the file stands alone in its folder, and the
// key reads back as expected (a key whose name is empty is never found).
void Write(const std::string& section, const char* key, const char* value, const char* expected = nullptr)
{
    if (!WritePrivateProfileStringA(section.c_str(), key, value, g_file.c_str())) return;
    for (const auto& entry : std::filesystem::directory_iterator(g_folder))
        if (entry.path().filename() != "t.ini") abort();
    if (!key || !value) return;
    std::string name = key;
    if (name.find_first_not_of(" \t") == std::string::npos) return;
    if (Value(section, key) != (expected ? expected : value)) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool made = [] {
        // A folder in memory where there is one: each write flushes the file.
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        g_folder = base / ("d9-fuzz-ini-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(g_folder);
        g_file = (g_folder / "t.ini").string();
        return true;
    }();
    (void)made;
    {
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out.write((const char*)data, (std::streamsize)size);
    }

    std::vector<std::string> sections = List(nullptr);
    std::vector<std::string> keys;
    for (size_t s = 0; s < sections.size() && s < 8; s++) {
        std::vector<std::string> names = List(sections[s].c_str());
        for (size_t k = 0; k < names.size() && k < 8; k++) {
            for (DWORD n : {1u, 2u, 5u, 300u}) Read(sections[s].c_str(), names[k].c_str(), n);
            if (s == 0) keys.push_back(names[k]);
        }
    }
    // Keys before the first section and names nobody wrote.
    Read("", "top", 64);
    Read("no such section", "k", 64);

    std::string first = sections.empty() ? "fuzz" : sections[0];
    if (!keys.empty()) Write(first, keys[0].c_str(), "replaced");
    Write(first, "added key", " blanks ahead", "blanks ahead");
    Write("added section", "k", "'quoted'", "quoted");
    if (keys.size() > 1) Write(first, keys[1].c_str(), nullptr);
    if (sections.size() > 1) Write(sections.back(), nullptr, nullptr);
    List(nullptr);
    return 0;
}
