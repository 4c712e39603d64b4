// Test helpers: a fresh folder under the test temporary folder, removed with
// everything in it when the helper goes away; a current-folder switch.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class TempFolder {
public:
    // A fresh name per try: tests run in parallel processes, and only the
    // process that creates a folder owns it.
    TempFolder()
    {
        std::filesystem::path base = testing::TempDir();
        std::random_device random;
        std::error_code error;
        for (int attempt = 0; attempt < 100 && m_path.empty(); attempt++) {
            std::filesystem::path folder = base / ("d9test-" + std::to_string(random()));
            if (std::filesystem::create_directory(folder, error)) m_path = std::filesystem::canonical(folder).string();
        }
        if (m_path.empty()) ADD_FAILURE() << "cannot create a temporary folder in " << base;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's absolute path without a trailing '/'.
    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

    // Writes the bytes as given (no line-end translation), creating folders.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path file = Path(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    // Names of the folder's entries (hidden ones included), sorted.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

// Makes a folder the current folder while it lives.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CurrentFolderScope() { std::filesystem::current_path(m_previous); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::filesystem::path m_previous;
};
