// What the file layer's tests share: a fixture with an empty tracker, a
// captured log, the file manager and a fresh current folder, which checks at
// the end that nothing leaked and nothing was logged but the manager's own
// lines and those the test expects; and small helpers to read files whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        D9_MemInit();
        F9_Init();
    }
    void TearDown() override
    {
        F9_Done();
        EXPECT_EQ(D9_MemBlockCount(), 0);
        EXPECT_EQ(m_log.Text(), "Files init.\n" + m_logged + "Files done.\n");
        D9_MemDone();
    }
    // Lines the test expects the file layer to log, in order.
    void ExpectLogged(const std::string& lines) { m_logged += lines; }

    LogCapture m_log;
    std::string m_logged;
    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};

// Reads from the position to the end in small pieces.
inline std::string ReadRest(f9File* file, int64_t piece = 7)
{
    std::string text, buffer((size_t)piece, 0);
    int64_t got;
    while ((got = file->Read(buffer.data(), piece)) > 0) text.append(buffer.data(), (size_t)got);
    return text;
}

// Opens name through the manager and reads it whole; "<null>" when it does
// not open.
inline std::string ReadFile(const char* name)
{
    f9File* file = F9_FileOpen(name, F9_READ);
    if (!file) return "<null>";
    std::string text = ReadRest(file);
    F9_FileClose(file);
    return text;
}

// n bytes that deflate cannot shrink.
inline std::string Noise(size_t n)
{
    std::string bytes(n, 0);
    uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = (char)(x >> 24);
    }
    return bytes;
}

// A text of n bytes that deflate shrinks well.
inline std::string Compressible(size_t n)
{
    std::string text;
    for (size_t i = 0; text.size() < n; i++) text += "line " + std::to_string(i % 97) + " of the vorbo data\n";
    text.resize(n);
    return text;
}
