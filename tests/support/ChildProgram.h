// Test helpers for the calls that start programs: a small "#!" script that
// records its folder and arguments in a file, and a wait for that file.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Writes an executable script at path that, when run, writes its current
// folder and then each argument in brackets, one a line, to record (written
// whole at once, so a reader never sees half of it).
inline void WriteRecorder(const std::string& path, const std::string& record)
{
    std::ofstream(path) << "#!/bin/sh\n"
                        << "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" << record << ".tmp'\n"
                        << "mv '" << record << ".tmp' '" << record << "'\n";
    chmod(path.c_str(), 0755);
}

// The lines of record once it exists; empty when it did not appear within
// the deadline (the child runs on its own, so the test has to wait).
inline std::vector<std::string> WaitForRecord(const std::string& record)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
