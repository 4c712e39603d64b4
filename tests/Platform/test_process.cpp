#include "Platform/w32.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class CreateProcess : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.Write("Work/.keep", "");
        WriteRecorder(m_folder.Path("Rec.sh"), m_folder.Path("record"));
    }

    // Starts the recorder, closes both handles and returns what it recorded.
    Lines Run(LPCSTR application, const char* commandLine, LPCSTR folder)
    {
        std::string line = commandLine ? commandLine : "";
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        BOOL started = CreateProcessA(application, commandLine ? line.data() : nullptr, nullptr, nullptr, FALSE, 0,
                                      nullptr, folder, &startup, &info);
        EXPECT_TRUE(started);
        if (!started) return {};
        EXPECT_GT(info.dwProcessId, 0u);
        EXPECT_TRUE(CloseHandle(info.hThread));
        EXPECT_TRUE(CloseHandle(info.hProcess));
        EXPECT_FALSE(CloseHandle(info.hProcess)) << "closed already";
        Lines lines = WaitForRecord(m_folder.Path("record"));
        std::filesystem::remove(m_folder.Path("record"));
        return lines;
    }

    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};

TEST_F(CreateProcess, SplitsTheCommandLineWithoutAShell)
{
    Lines lines = Run("rec.sh", "rec.sh plain \"two words\" a\\\"b $HOME `x` ;|&", nullptr);
    EXPECT_EQ(lines, (Lines{m_folder.Path(), "[plain]", "[two words]", "[a\"b]", "[$HOME]", "[`x`]", "[;|&]"}));
}

TEST_F(CreateProcess, StartsInTheFolderAskedForWithTheProgramFromTheCallersFolder)
{
    EXPECT_EQ(Run("REC.SH", nullptr, "work"), Lines{m_folder.Path("Work")});
    EXPECT_EQ(Run(nullptr, "./rec.sh x", "WORK"), (Lines{m_folder.Path("Work"), "[x]"}));
}

TEST_F(CreateProcess, FailsForWhatCannotBeStarted)
{
    m_folder.Write("notes.txt", "not a program");
    struct {
        const char* what;
        LPCSTR application;
        const char* commandLine;
        LPCSTR folder;
    } cases[] = {
        {"missing program", "missing.exe", nullptr, nullptr},
        {"not executable", "notes.txt", nullptr, nullptr},
        {"a folder", "work", nullptr, nullptr},
        {"missing folder", "rec.sh", nullptr, "nowhere"},
        {"no program at all", nullptr, nullptr, nullptr},
        {"empty command line only", nullptr, "", nullptr},
        {"not searched on the PATH", "true", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        std::string line = c.commandLine ? c.commandLine : "";
        PROCESS_INFORMATION info{};
        EXPECT_FALSE(CreateProcessA(c.application, c.commandLine ? line.data() : nullptr, nullptr, nullptr, FALSE, 0,
                                    nullptr, c.folder, nullptr, &info))
            << c.what;
        EXPECT_EQ(info.hProcess, nullptr) << c.what;
    }
    char environment[] = "A=1\0";
    PROCESS_INFORMATION info{};
    EXPECT_FALSE(CreateProcessA("rec.sh", nullptr, nullptr, nullptr, FALSE, 0, environment, nullptr, nullptr, &info));
}

TEST_F(CreateProcess, HandlesAreOnlyThoseHandedOut)
{
    int local = 0;
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(&local));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(MessageBeep, AcceptsEveryType)
{
    for (UINT type : {0xFFFFFFFFu, MB_OK, MB_ICONERROR, MB_ICONQUESTION, MB_ICONEXCLAMATION})
        EXPECT_TRUE(MessageBeep(type)) << type;
}

} // namespace
