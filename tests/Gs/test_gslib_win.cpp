/*
 * Tests the script library's desktop functions on a POSIX system. SetUp writes two recorder
 * programs into the scratch folder, one named xdg-open in a bin folder put first on PATH and one
 * named game.sh. A run of either leaves a record whose first line is its working folder, followed
 * by each argument in brackets, as the expectations read it. Record waits for that record and
 * deletes it, so every call is checked against a fresh one. TearDown puts PATH back.
 */
#include "tests/support/LibRuntime.h"
#include "tests/support/ChildProgram.h"

#include <cstdlib>
#include <filesystem>

namespace {

class WinLib : public LibRuntime {
protected:
    // A recorder stands in for the desktop's handler, found first on the
    // PATH, and another one for a program to launch.
    void SetUp() override
    {
        LibRuntime::SetUp();
        m_folder.Write("bin/.keep", "");
        m_folder.Write("Docs/readme.txt", "hello");
        WriteRecorder(m_folder.Path("bin/xdg-open"), m_folder.Path("record"));
        WriteRecorder(m_folder.Path("game.sh"), m_folder.Path("record"));
        const char* path = getenv("PATH");
        // PATH may be unset; it is then saved as empty and restored as empty.
        m_path = path ? path : "";
        // Putting bin first makes the recorder win over any xdg-open on the system.
        setenv("PATH", (m_folder.Path("bin") + ":" + m_path).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_path.c_str(), 1);
        LibRuntime::TearDown();
    }

    std::vector<std::string> Record()
    {
        std::vector<std::string> lines = WaitForRecord(m_folder.Path("record"));
        std::filesystem::remove(m_folder.Path("record"));
        return lines;
    }

    std::string m_path;
};

using Lines = std::vector<std::string>;

// The index of each global must be greater than the last, which checks the order of registration
// as well as each value.
TEST_F(WinLib, ConstantsAreMessageBoxValuesInRegistrationOrder)
{
    const std::pair<const char*, int> constants[] = {
        {"MB_ABORTRETRYIGNORE", 2},
        {"MB_OK", 0},
        {"MB_OKCANCEL", 1},
        {"MB_RETRYCANCEL", 5},
        {"MB_YESNO", 4},
        {"MB_YESNOCANCEL", 3},
        {"MB_ICONEXCLAMATION", 48},
        {"MB_ICONQUESTION", 32},
        {"MB_ICONERROR", 16},
        {"MB_SYSTEMMODAL", 4096},
        {"IDABORT", 3},
        {"IDCANCEL", 2},
        {"IDIGNORE", 5},
        {"IDNO", 7},
        {"IDOK", 1},
        {"IDRETRY", 4},
        {"IDYES", 6},
    };
    int previous = -1;
    for (const auto& [name, value] : constants) {
        int g = m_vm->m_env->FindVar(name);
        ASSERT_GT(g, previous) << name;
        previous = g;
        const gsVar* var = m_vm->m_env->GetVar(g);
        EXPECT_EQ(var->m_value.type, GS_INT) << name;
        EXPECT_EQ(var->m_value.i, value) << name;
    }
    for (const char* fn : {"gs_shell", "gs_launch", "gs_commandline", "gs_messagebox", "gs_messagebeep"})
        EXPECT_GE(m_vm->m_env->FindFn(fn), 0) << fn;
}

TEST_F(WinLib, ShellOpensDocumentsAndAddresses)
{
    // The name is resolved without regard to case into a full path, and the handler runs in the
    // current folder.
    CallFn("gs_shell", {Text("docs\\README.TXT")});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[" + m_folder.Path("Docs/readme.txt") + "]"}));
    // A second argument names the folder that both the file and the handler run in; a third is
    // ignored.
    CallFn("gs_shell", {Text("readme.txt"), Text("docs"), Text("ignored")});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(Record(), (Lines{m_folder.Path("Docs"), "[" + m_folder.Path("Docs/readme.txt") + "]"}));
    // An address is passed on as written.
    CallFn("gs_shell", {Text("https://example.com/vorbo")});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[https://example.com/vorbo]"}));
    // A missing file answers 0 without an error, and nothing is started.
    CallFn("gs_shell", {Text("missing.txt")});
    EXPECT_EQ(m_result.i, 0);
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(WinLib, ShellArgumentChecks)
{
    CallFn("gs_shell", {});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADARGCOUNT});
    EXPECT_EQ(m_result.i, 0);
    CallFn("gs_shell", {Int(5)});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADTYPE});
    EXPECT_EQ(m_result.i, 0);
    // A directory of another type is refused, and the file opened without one.
    CallFn("gs_shell", {Text("docs/readme.txt"), Int(1)});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADTYPE});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[" + m_folder.Path("Docs/readme.txt") + "]"}));
}

TEST_F(WinLib, ShellWithTheDesktopsOwnHandler)
{
    // The recorder is taken off PATH so the real handler is found.
    setenv("PATH", m_path.c_str(), 1);
    bool found = false;
    // Each entry between colons is checked, including an empty last one, since start may equal the
    // length.
    for (size_t start = 0, end; !found && start <= m_path.size(); start = end + 1) {
        end = m_path.find(':', start);
        if (end == std::string::npos) end = m_path.size();
        found = std::filesystem::exists(m_path.substr(start, end - start) + "/xdg-open");
    }
    if (!found) GTEST_SKIP() << "xdg-open is not on the PATH";
    CallFn("gs_shell", {Text("docs/readme.txt")});
    // Only the handing-over is checked; what opens the file is not.
    EXPECT_EQ(m_result.i, 1) << "the request was handed to xdg-open";
}

TEST_F(WinLib, LaunchStartsAProgramDirectly)
{
    // A name in other case is found in the current folder, and with no command line the program
    // gets no arguments.
    CallFn("gs_launch", {Text("/bin/true")});
    EXPECT_NE(m_result.i, 0);
    CallFn("gs_launch", {Text("GAME.SH")});
    EXPECT_NE(m_result.i, 0);
    EXPECT_EQ(Record(), Lines{m_folder.Path()});
    // The third argument is a whole command line: its first word is dropped, quotes keep "two
    // words" together, and $HOME reaches the program unexpanded.
    CallFn("gs_launch", {Text("game.sh"), Text("DOCS"), Text("game.sh -level \"two words\" $HOME")});
    EXPECT_NE(m_result.i, 0);
    EXPECT_EQ(Record(), (Lines{m_folder.Path("Docs"), "[-level]", "[two words]", "[$HOME]"}));
    // A bare name is looked up only in the current folder, so "true" fails where /bin/true ran,
    // and a file that is not a program also fails.
    for (const char* missing : {"missing.exe", "true", "docs/readme.txt"}) {
        CallFn("gs_launch", {Text(missing)});
        EXPECT_EQ(m_result.i, 0) << missing;
    }
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(WinLib, LaunchArgumentChecks)
{
    CallFn("gs_launch", {});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADARGCOUNT});
    EXPECT_EQ(m_result.i, 0);
    CallFn("gs_launch", {Ptr(nullptr)});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADTYPE});
    EXPECT_EQ(m_result.i, 0);
    // The integer folder raises a type error, yet the program still starts in the current folder
    // with its arguments.
    CallFn("gs_launch", {Text("game.sh"), Int(0), Text("game.sh x")});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADTYPE});
    EXPECT_NE(m_result.i, 0);
    EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[x]"}));
}

TEST_F(WinLib, CommandLineIsTheProcesssOwn)
{
    // The result is compared with GetCommandLineA, the process's own command line.
    CallFn("gs_commandline", {Int(1)}); // arguments are not looked at
    EXPECT_EQ(ResultText(), GetCommandLineA());
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(WinLib, MessageBoxShowsTheTextAndGivesTheButton)
{
    // With only a text, the caption is empty and the type is MB_OK.
    MessageBoxAnswer answer(IDOK);
    CallFn("gs_messagebox", {Text("text")});
    EXPECT_EQ(m_result.i, IDOK);
    EXPECT_EQ(MessageBoxAnswer::LastText(), "text");
    EXPECT_EQ(MessageBoxAnswer::LastCaption(), "") << "the system's default caption";
    EXPECT_EQ(MessageBoxAnswer::LastType(), MB_OK);

    MessageBoxAnswer no(IDNO);
    CallFn("gs_messagebox", {Text("sure?"), Text("Vorbo"), Int(MB_YESNO | MB_ICONQUESTION)});
    EXPECT_EQ(m_result.i, IDNO);
    EXPECT_EQ(MessageBoxAnswer::LastCaption(), "Vorbo");
    EXPECT_EQ(MessageBoxAnswer::LastType(), MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(Errors(), std::vector<int>{});

    // An integer where the caption goes raises a type error, yet the box still shows with an empty
    // caption.
    CallFn("gs_messagebox", {Text("typed"), Int(3)});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADTYPE});
    EXPECT_EQ(MessageBoxAnswer::LastText(), "typed");
    EXPECT_EQ(MessageBoxAnswer::LastCaption(), "");
    int shown = MessageBoxAnswer::Count();
    CallFn("gs_messagebox", {});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADARGCOUNT});
    EXPECT_EQ(m_result.i, 0);
    // With no arguments the call fails with 0 before any box is shown.
    EXPECT_EQ(MessageBoxAnswer::Count(), shown) << "no box without a text";
}

// Each call answers 1: a missing argument beeps simply, a string raises a type error, and extra
// arguments are ignored.
TEST_F(WinLib, MessageBeepTakesOneIntegerOrBeepsSimply)
{
    struct {
        std::vector<gsObj> args;
        std::vector<int> errors;
    } cases[] = {
        {{}, {}},
        {{Int(MB_ICONERROR)}, {}},
        {{Text("x")}, {gsErr::BADTYPE}},
        {{Int(1), Int(2)}, {}},
    };
    for (auto& c : cases) {
        CallFn("gs_messagebeep", c.args);
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(m_result.type, GS_INT);
        EXPECT_EQ(m_result.i, 1);
    }
}

} // namespace
