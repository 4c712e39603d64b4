/*
 * Checks CreateProcessA, GetBinaryTypeA, CloseHandle and MessageBeep from the platform layer. The
 * CreateProcess fixture writes a recorder script into a temporary folder that it makes current.
 * Run starts a program, closes the two returned handles and reads through WaitForRecord what the
 * child recorded. The expectations show that record to be the child's working folder followed by
 * each argument in brackets. Cases cover command-line splitting, the start folder, case-blind
 * program names, starts that fail, and the binary type each kind of file reports.
 */
#include "Platform/w32.h"
#include "tests/Platform/ChildProgram.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class CreateProcess : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.Write("Work/.keep", "");
        // The script is spelled Rec.sh while the tests start rec.sh or REC.SH, so program names
        // must match without regard to case.
        WriteRecorder(m_folder.Path("Rec.sh"), m_folder.Path("record"));
    }

    // Starts the recorder, closes both handles and returns what it recorded.
    Lines Run(LPCSTR application, const char* commandLine, LPCSTR folder)
    {
        // CreateProcessA takes a writable command line, so the text is copied; a null command line
        // is passed on as null.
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
        // The record is removed so that a later Run does not read this child's lines.
        std::filesystem::remove(m_folder.Path("record"));
        return lines;
    }

    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};

TEST_F(CreateProcess, SplitsTheCommandLineWithoutAShell)
{
    // Double quotes group words, and backslash-quote gives a literal quote. $HOME, backticks and
    // ;|& reach the child unchanged, so no shell runs. The program name itself is not recorded.
    Lines lines = Run("rec.sh", "rec.sh plain \"two words\" a\\\"b $HOME `x` ;|&", nullptr);
    EXPECT_EQ(lines, (Lines{m_folder.Path(), "[plain]", "[two words]", "[a\"b]", "[$HOME]", "[`x`]", "[;|&]"}));
}

TEST_F(CreateProcess, StartsInTheFolderAskedForWithTheProgramFromTheCallersFolder)
{
    // "work" finds the folder Work, and the program is looked up in the caller's folder, not the
    // start folder. With no application name, the first word of the command line names the
    // program.
    EXPECT_EQ(Run("REC.SH", nullptr, "work"), Lines{m_folder.Path("Work")});
    EXPECT_EQ(Run(nullptr, "./rec.sh x", "WORK"), (Lines{m_folder.Path("Work"), "[x]"}));
}

TEST_F(CreateProcess, FailsForWhatCannotBeStarted)
{
    m_folder.Write("notes.txt", "not a program");
    // Every case must fail and leave hProcess null; "true" fails because an application name is
    // not searched for on the PATH.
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
    // The string literal's own NUL ends this one-variable block with two NULs; passing this
    // environment block makes the call fail.
    char environment[] = "A=1\0";
    PROCESS_INFORMATION info{};
    EXPECT_FALSE(CreateProcessA("rec.sh", nullptr, nullptr, nullptr, FALSE, 0, environment, nullptr, nullptr, &info));
}

// An "X.exe" that is no file (a folder, a link that leads nowhere, a pipe)
// does not hide the native "X" beside it.
TEST_F(CreateProcess, AnExeThatIsNoFileStandsForTheNativeProgramBesideIt)
{
    namespace fs = std::filesystem;
    m_folder.Write("Folder/vorbo.exe/.keep", "");
    m_folder.Write("Dangling/.keep", "");
    fs::create_symlink("nowhere", m_folder.Path("Dangling/vorbo.exe"));
    m_folder.Write("Pipe/.keep", "");
    ASSERT_EQ(mkfifo(m_folder.Path("Pipe/vorbo.exe").c_str(), 0666), 0);
    for (const char* game : {"Folder", "Dangling", "Pipe"}) {
        SCOPED_TRACE(game);
        WriteRecorder(m_folder.Path(std::string(game) + "/vorbo"), m_folder.Path("record"));
        std::string program = std::string(game) + "\\vorbo.exe";
        // Each folder holds a native vorbo recorder; asking for vorbo.exe with a backslash runs
        // it, and it records the game folder and "-w".
        EXPECT_EQ(Run(program.c_str(), "vorbo.exe -w", game), (Lines{m_folder.Path(game), "[-w]"}));
    }
}

// What GetBinaryTypeA says of a program is whether CreateProcessA can start
// it here, and by which subsystem.
TEST_F(CreateProcess, BinaryTypeTellsWhatCanStartHere)
{
    namespace fs = std::filesystem;
    // An MZ header whose PE header, at 0x40, names the machine; 0 for none.
    auto windows = [](unsigned machine) {
        // The 0x46 bytes hold the "MZ" start, the header offset at 0x3C, the "PE" signature at
        // 0x40 and the two machine bytes at 0x44.
        std::string bytes(0x46, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        // Machine 0 gives only the first 0x3C bytes: an MZ start with no header offset.
        if (!machine) return bytes.substr(0, 0x3C);
        bytes[0x3C] = 0x40;
        bytes.replace(0x40, 4, std::string("PE\0\0", 4));
        // The machine value is stored little-endian: 0x14C gives 0x4C, then 0x01.
        bytes[0x44] = char(machine & 0xFF);
        bytes[0x45] = char(machine >> 8);
        return bytes;
    };
    m_folder.Write("wine/.keep", "");
    // A recorder named wine in this folder is put on the PATH for the cases marked wine. The
    // nowine folder stays empty, so no such program is found there.
    WriteRecorder(m_folder.Path("wine/wine"), m_folder.Path("record"));
    m_folder.Write("nowine/.keep", "");
    enum Kind { kScript, kNotExecutable, kText, kBytes, kFolder, kFolderAndNative, kLoop, kPipe, kMissing };
    const struct {
        const char* what;
        Kind kind;
        std::string bytes;
        bool wine;
        BOOL result;
        DWORD type;
    } cases[] = {
        {"a native script", kScript, "", true, TRUE, SCS_POSIX_BINARY},
        {"no execute bit", kNotExecutable, "", true, FALSE, 0},
        {"a text with an execute bit", kText, "", true, FALSE, 0},
        {"64-bit Windows", kBytes, windows(0x8664), true, TRUE, SCS_64BIT_BINARY},
        {"32-bit Windows", kBytes, windows(0x14C), true, TRUE, SCS_32BIT_BINARY},
        {"DOS", kBytes, windows(0), true, TRUE, SCS_DOS_BINARY},
        {"Windows without Wine", kBytes, windows(0x8664), false, FALSE, 0},
        {"a folder", kFolder, "", true, FALSE, 0},
        {"a folder beside a native program", kFolderAndNative, "", true, TRUE, SCS_POSIX_BINARY},
        {"a link in a loop", kLoop, "", true, FALSE, 0},
        {"a pipe", kPipe, "", true, FALSE, 0},
        {"nothing", kMissing, "", true, FALSE, 0},
    };
    const std::string path = getenv("PATH");
    // Any message box would be answered with IDOK; the count checked after the loop must stay 0.
    MessageBoxAnswer ok(IDOK);
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder (case1, case2 and so on), so the files of one case never
        // meet another's.
        const std::string game = "case" + std::to_string(++index);
        const std::string exe = m_folder.Path(game + "/vorbo.exe");
        m_folder.Write(game + "/.keep", "");
        switch (c.kind) {
        case kScript: WriteRecorder(exe, m_folder.Path("record")); break;
        case kNotExecutable:
            WriteRecorder(exe, m_folder.Path("record"));
            chmod(exe.c_str(), 0644);
            break;
        case kText:
            m_folder.Write(game + "/vorbo.exe", "echo no shell runs this\n");
            chmod(exe.c_str(), 0755);
            break;
        case kBytes: m_folder.Write(game + "/vorbo.exe", c.bytes); break;
        // The native vorbo is written first, then the case falls through to make vorbo.exe a
        // folder beside it.
        case kFolderAndNative: WriteRecorder(m_folder.Path(game + "/vorbo"), m_folder.Path("record")); [[fallthrough]];
        case kFolder: fs::create_directory(exe); break;
        case kLoop: fs::create_symlink("vorbo.exe", exe); break;
        case kPipe: ASSERT_EQ(mkfifo(exe.c_str(), 0666), 0); break;
        case kMissing: break;
        }
        // PATH is changed only around the call and is restored right after it, whatever the
        // result.
        setenv("PATH", c.wine ? (m_folder.Path("wine") + ":" + path).c_str() : m_folder.Path("nowine").c_str(), 1);
        // The value 99 shows that the type was left untouched when the call fails.
        DWORD type = 99;
        BOOL result = GetBinaryTypeA((game + "\\VORBO.EXE").c_str(), &type);
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(type, c.result ? c.type : 99u);
    }
    EXPECT_EQ(MessageBoxAnswer::Count(), 0) << "asking shows no box";
}

TEST_F(CreateProcess, HandlesAreOnlyThoseHandedOut)
{
    int local = 0;
    // Null, an arbitrary pointer and INVALID_HANDLE_VALUE were never handed out, so each close
    // fails.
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
