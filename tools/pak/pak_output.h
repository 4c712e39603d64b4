// Where pak extract writes: files and folders below one folder, made so that
// no link is ever followed. Each folder is opened relative to the one above
// it and refused when it is a link or not a folder; each file is written
// anew beside its place and then renamed into it, so that a link or a hard
// link already there is replaced, never written through, and a member that
// fails leaves nothing behind. The system calls live in one file per system
// (pak_output_posix.cpp, pak_output_win32.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PakOutput {
public:
    PakOutput() = default;
    ~PakOutput();
    PakOutput(const PakOutput&) = delete;
    PakOutput& operator=(const PakOutput&) = delete;

    // Opens folder as the root, making it first when it is missing; false
    // when it cannot.
    bool Open(const char* folder);
    // Makes the folders named by parts, one below the other, under the root:
    // "" or why not.
    std::string MakeFolders(const std::vector<std::string>& parts);
    // Starts the file named by parts (the last part is the file), making its
    // folders: "" or why not. Refused when its place is a link or a folder.
    std::string Begin(const std::vector<std::string>& parts);
    bool Write(const void* data, size_t size);
    // Puts the file started into its place: "" or why not. Either way the
    // file is finished with.
    std::string Commit();
    // Drops the file started, if any.
    void Abort();

private:
#ifdef _WIN32
    // Makes the folders of the first count parts, one below the other, into
    // m_folder (its path, ending in '\\'): false when a place is a link or
    // not a folder.
    bool OpenFolders(const std::vector<std::string>& parts, size_t count);

    std::string m_root;     // the root's path, ending in '\\'
    std::string m_folder;   // the folder of the file started
    void* m_file = nullptr; // the file started, null when none
#else
    // Opens the folders of the first count parts, one below the other:
    // the innermost's handle, or -1.
    int OpenFolders(const std::vector<std::string>& parts, size_t count);

    int m_root = -1;
    int m_folder = -1; // the folder of the file started
    int m_file = -1;
#endif
    std::string m_name; // the file's name in its folder
    std::string m_temp; // the name it is written under until Commit
};
