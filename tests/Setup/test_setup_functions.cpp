#include "Engine/Files/F9PakWriter.h"
#include "Setup/SetupFunc.h"
#include "tests/Gs/LibRuntime.h"
#include "tests/Platform/ChildProgram.h"
#include "tests/support/Environment.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A machine with the setup functions, in a fresh current folder, with a
// home of its own whose desktop and applications menu folders exist, and
// the application log captured.
class SetupFunctions : public LibRuntime {
protected:
    void SetUp() override
    {
        LibRuntime::SetUp();
        SetupFuncRegister(m_vm);
        m_log.emplace(1);
        m_env.Set("HOME", m_folder.Path("home"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) m_env.Set(name, std::nullopt);
        m_folder.Write("home/Desktop/.keep", "");
        m_folder.Write("home/.local/share/applications/.keep", "");
    }
    void TearDown() override
    {
        m_log.reset();
        LibRuntime::TearDown();
    }

    // Runs "return EXPR;" as a script function: the status of the run, with
    // the result in m_result.
    int Eval(const std::string& expression)
    {
        std::string name = "eval" + std::to_string(++m_evals);
        EXPECT_EQ(Compile("func " + name + "() { return " + expression + "; }"), 0) << expression;
        return Call(name.c_str());
    }
    int EvalInt(const std::string& expression)
    {
        EXPECT_EQ(Eval(expression), 0) << expression;
        EXPECT_EQ(m_result.type, GS_INT) << expression;
        return m_result.i;
    }

    // A DO9 string literal of text.
    static std::string Quote(const std::string& text)
    {
        std::string out = "\"";
        for (char c : text) out += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
        return out + "\"";
    }
    // A path under the test folder, written the Windows way.
    std::string WinPath(const std::string& name) const
    {
        std::string path = m_folder.Path(name);
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    std::optional<LogCapture> m_log;
    Environment m_env;
    int m_evals = 0;
};

TEST_F(SetupFunctions, AreRegisteredInOrder)
{
    int previous = -1;
    for (const char* name : {"AppGetFreeSpace", "AppCopyFile", "AppFileExist", "AppAddLink", "AppDel", "AppDelExe",
                             "AppGetGameInfo", "AppCanLaunch"}) {
        int f = m_vm->m_env->FindFn(name);
        EXPECT_GT(f, previous) << name;
        previous = f;
    }
}

TEST_F(SetupFunctions, FreeSpaceOfADriveOrALinuxFolder)
{
    // Linux has no drives: a folder named "C:" in the current folder stands
    // in for the root "C:\".
    m_folder.Write("C:/.keep", "");
    const int expected = int(std::filesystem::space(m_folder.Path()).available >> 20);
    const struct {
        std::string path;
        bool hasSpace;
    } cases[] = {
        {"c:\\games\\vorbo", true},
        {m_folder.Path(), true},
        {m_folder.Path("not/made/yet"), true},
        {"D:\\", false},
        {"games\\vorbo", false},
        {"C", false},
        {"", false},
    };
    for (const auto& c : cases) {
        int megabytes = EvalInt("AppGetFreeSpace(" + Quote(c.path) + ")");
        // Other programs write to the same disk meanwhile.
        if (c.hasSpace)
            EXPECT_NEAR(megabytes, expected, 64) << c.path;
        else
            EXPECT_EQ(megabytes, 0) << c.path;
    }
}

TEST_F(SetupFunctions, FreeSpaceOfADriveOutsideAToZIsAnAssertion)
{
    MessageBoxAnswer ignore(IDNO);
    EXPECT_EQ(EvalInt(R"(AppGetFreeSpace("1:\\"))"), 0);
    EXPECT_EQ(MessageBoxAnswer::Count(), 1);
    EXPECT_EQ(MessageBoxAnswer::LastCaption(), "ASSERTION FAILED");
    EXPECT_NE(m_log->Text().find("ASSERT: drive >= 'A' && drive <= 'Z'\n[GetDriveFreeBytes; "), std::string::npos)
        << m_log->Text();
}

TEST_F(SetupFunctions, BadArgumentsGiveZero)
{
    const struct {
        const char* function;
        std::vector<gsObj> args;
        int error;
    } cases[] = {
        {"AppGetFreeSpace", {}, gsErr::BADARGCOUNT},
        {"AppGetFreeSpace", {Int(3)}, gsErr::BADTYPE},
        {"AppCopyFile", {Text("a")}, gsErr::BADARGCOUNT},
        {"AppCopyFile", {Text("a"), Int(1)}, gsErr::BADTYPE},
        {"AppFileExist", {Text("a"), Text("b")}, gsErr::BADARGCOUNT},
        {"AppFileExist", {Flt(1)}, gsErr::BADTYPE},
        {"AppAddLink", {Int(0), Text(""), Text("a.lnk"), Text(""), Text("t"), Text("")}, gsErr::BADARGCOUNT},
        {"AppAddLink", {Text("0"), Text(""), Text("a.lnk"), Text(""), Text("t"), Text(""), Text("")}, gsErr::BADTYPE},
        {"AppDel", {Int(1), Text("a.lnk")}, gsErr::BADARGCOUNT},
        {"AppDel", {Int(1), Text("a.lnk"), Text("0")}, gsErr::BADTYPE},
        {"AppCanLaunch", {}, gsErr::BADARGCOUNT},
        {"AppCanLaunch", {Int(1)}, gsErr::BADTYPE},
    };
    for (const auto& c : cases) {
        CallFn(c.function, c.args);
        EXPECT_EQ(m_result.type, GS_INT) << c.function;
        EXPECT_EQ(m_result.i, 0) << c.function;
        EXPECT_EQ(Errors(), std::vector<int>{c.error}) << c.function;
    }
    EXPECT_EQ(m_log->Text(), "") << "nothing was tried";
}

TEST_F(SetupFunctions, CopyFileMakesEveryFolderAlongTheDestination)
{
    const std::string bytes("read\0me\r\n", 9);
    m_folder.Write("readme.txt", bytes);
    m_folder.Write("games/new/readme.txt", "an older and longer copy");
    EXPECT_EQ(EvalInt("AppCopyFile(\"readme.txt\", " + Quote(WinPath("games\\new\\")) + ")"), 1);
    EXPECT_EQ(m_folder.Read("games/new/readme.txt"), bytes);
    EXPECT_EQ(EvalInt("AppCopyFile(\"readme.txt\", " + Quote(WinPath("Vorbo\\Data\\Sub\\")) + ")"), 1);
    EXPECT_EQ(m_folder.Read("Vorbo/Data/Sub/readme.txt"), bytes);
    EXPECT_EQ(m_log->Text(), "");
}

TEST_F(SetupFunctions, CopyFileFailures)
{
    m_folder.Write("readme.txt", "hello");
    const std::string longFolder(250, 'f');
    const struct {
        const char* what;
        const char* source;
        std::string folder;
        std::string log;
        int error;
    } cases[] = {
        {"missing source", "missing.txt", "out\\", "file copy failed 'missing.txt' to 'out\\missing.txt'\n",
         gsErr::NONE},
        {"destination too long", "readme.txt", longFolder + "\\",
         "file copy failed 'readme.txt' to '" + longFolder + "\\readme.txt'\n", gsErr::NONE},
        {"empty source", "", "out\\", "", gsErr::USER},
        {"void folder", "readme.txt", "", "", gsErr::USER},
    };
    for (const auto& c : cases) {
        m_log->Clear();
        CallFn("AppCopyFile", {Text(c.source), Text(c.folder.empty() ? nullptr : c.folder.c_str())});
        EXPECT_EQ(m_result.i, 0) << c.what;
        EXPECT_EQ(m_log->Text(), c.log) << c.what;
        if (c.error) {
            ASSERT_EQ(m_reports.size(), 1u) << c.what;
            EXPECT_EQ(m_reports[0].text, "invalide file or path");
        }
        EXPECT_EQ(Errors(), c.error ? std::vector<int>{c.error} : std::vector<int>{}) << c.what;
    }
}

// A failed or self-naming copy must not cost the user the file that is
// already there.
TEST_F(SetupFunctions, CopyFileNeverTruncatesWhatItCannotReplace)
{
    m_folder.Write("out/missing.txt", "kept");
    EXPECT_EQ(EvalInt("AppCopyFile(\"missing.txt\", \"out\\\\\")"), 0);
    EXPECT_EQ(m_folder.Read("out/missing.txt"), "kept");
    m_folder.Write("readme.txt", "hello");
    EXPECT_EQ(EvalInt("AppCopyFile(\"readme.txt\", \".\\\\\")"), 1);
    EXPECT_EQ(m_folder.Read("readme.txt"), "hello");
}

TEST_F(SetupFunctions, FileExistOpensForReading)
{
    m_folder.Write("Data/vorbo.ini", "[VIDEO]");
    const std::pair<const char*, int> cases[] = {
        {R"("data\\VORBO.INI")", 1}, {R"("data/missing.ini")", 0}, {R"("data")", 0}, {R"("")", 0}};
    for (const auto& [path, exists] : cases) EXPECT_EQ(EvalInt(std::string("AppFileExist(") + path + ")"), exists);
    CallFn("AppFileExist", {Text(nullptr)});
    EXPECT_EQ(m_result.type, GS_NUL) << "no result for the void string";
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(SetupFunctions, LinksOnTheDesktopAndInTheMenuComeAndGo)
{
    WriteRecorder(m_folder.Path("Game/vorbo.exe"), m_folder.Path("record"));
    const std::string game = Quote(WinPath("Game"));
    const std::string target = Quote(WinPath("Game\\vorbo.exe"));
    EXPECT_EQ(EvalInt("AppAddLink(0, \"\", \"Vorbo.lnk\", \"Play Vorbo\", " + target + ", " + game + ", \"-w\")"), 1);
    EXPECT_EQ(EvalInt("AppAddLink(1, \"Vorbo\", \"Vorbo.lnk\", \"Play Vorbo\", " + target + ", " + game + ", \"\")"),
              1);
    const std::string entry = m_folder.Read("home/Desktop/Vorbo.desktop");
    EXPECT_NE(entry.find("Exec=" + m_folder.Path("Game/vorbo.exe") + " -w\nPath=" + m_folder.Path("Game") + "\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Name=Vorbo\nComment=Play Vorbo\n"), std::string::npos) << entry;
    EXPECT_TRUE(m_folder.Exists("home/Desktop/Vorbo.lnk"));
    EXPECT_TRUE(m_folder.Exists("home/.local/share/applications/Vorbo/Vorbo.lnk"));
    EXPECT_TRUE(m_folder.Exists("home/.local/share/applications/Vorbo/Vorbo.desktop"));

    EXPECT_EQ(EvalInt(R"(AppDel(1, "Vorbo.lnk", 0))"), 1);
    EXPECT_EQ(EvalInt(R"(AppDel(2, "Vorbo\\Vorbo.lnk", 0))"), 1);
    EXPECT_EQ(EvalInt(R"(AppDel(2, "Vorbo", 1))"), 1);
    EXPECT_EQ(EvalInt(R"(AppDel(0, "missing.txt", 0))"), 0);
    const std::string desktop = m_folder.Path("home/Desktop"), menu = m_folder.Path("home/.local/share/applications");
    EXPECT_EQ(m_log->Text(), "deleting " + desktop + "\\Vorbo.lnk ... ok\n" + "deleting " + menu +
                                 "\\Vorbo\\Vorbo.lnk ... ok\n" + "deleting " + menu + "\\Vorbo ... ok\n" +
                                 "deleting missing.txt ... fail\n");
    EXPECT_FALSE(m_folder.Exists("home/Desktop/Vorbo.lnk"));
    EXPECT_FALSE(m_folder.Exists("home/Desktop/Vorbo.desktop"));
    EXPECT_FALSE(m_folder.Exists("home/.local/share/applications/Vorbo"));
}

TEST_F(SetupFunctions, LinkFailures)
{
    const std::string longName(260, 'n');
    const struct {
        const char* what;
        std::string call;
    } cases[] = {
        {"only the last level of the subfolder is made", R"(AppAddLink(1, "A\\B", "x.lnk", "", "/bin/true", "", ""))"},
        {"the link path does not fit",
         "AppAddLink(0, \"\", \"" + longName + ".lnk\", \"\", \"/bin/true\", \"\", \"\")"},
        {"the subfolder does not fit",
         "AppAddLink(0, \"" + longName + "\", \"x.lnk\", \"\", \"/bin/true\", \"\", \"\")"},
        {"the name to delete does not fit", "AppDel(1, \"" + longName + "\", 0)"},
    };
    for (const auto& c : cases) EXPECT_EQ(EvalInt(c.call), 0) << c.what;
    EXPECT_FALSE(m_folder.Exists("home/.local/share/applications/A"));
    std::filesystem::remove_all(m_folder.Path("home/.local/share/applications"));
    EXPECT_EQ(EvalInt(R"(AppDel(2, "x.lnk", 0))"), 0) << "no menu folder";
    EXPECT_FALSE(m_folder.Exists("home/.local/share/applications")) << "deleting makes no folder";
    EXPECT_EQ(m_log->Text(), "") << "nothing was deleted";
}

// A fresh account may have neither folder yet: adding a link makes the one it
// goes into, as any program writing into the user's data folders does.
TEST_F(SetupFunctions, AddingALinkMakesAMissingDesktopOrMenuFolder)
{
    std::filesystem::remove_all(m_folder.Path("home"));
    EXPECT_EQ(EvalInt(R"(AppAddLink(1, "Vorbo", "x.lnk", "", "/bin/true", "", ""))"), 1);
    EXPECT_TRUE(m_folder.Exists("home/.local/share/applications/Vorbo/x.lnk"));
    EXPECT_EQ(EvalInt(R"(AppAddLink(0, "", "x.lnk", "", "/bin/true", "", ""))"), 1);
    EXPECT_TRUE(m_folder.Exists("home/Desktop/x.lnk"));
}

TEST_F(SetupFunctions, GameInfoReadsTheFirstOccurrenceOfItsKey)
{
    m_folder.Write("data/vorbo.inf", "xgame_title is not a line of its own\r\n"
                                     "game_title = Vorbo\r\n"
                                     "game_about = one\\ntwo\\n\r\n"
                                     "game_author =  Somebody  \r\n");
    const std::pair<const char*, std::string> cases[] = {
        {"game_title", ""},
        {"game_about", "one \ntwo \n"},
        {"game_author", "Somebody  "},
        {"game_website", ""},
    };
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(Eval(std::string("AppGetGameInfo(\"") + key + "\")"), 0);
        EXPECT_EQ(ResultText(), value) << key;
    }
    CallFn("AppGetGameInfo", {Int(5)});
    EXPECT_EQ(ResultText(), "");
    CallFn("AppGetGameInfo", {});
    EXPECT_EQ(ResultText(), "");
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::UNKNOWNLOC});
}

TEST_F(SetupFunctions, GameInfoComesFromTheArchiveOrNowhere)
{
    EXPECT_EQ(Eval(R"(AppGetGameInfo("game_title"))"), 0);
    EXPECT_EQ(ResultText(), "") << "no info file at all";
    f9PakWriter pak;
    ASSERT_EQ(pak.Open("vorbo.pak"), 0);
    const std::string info = "game_title = Vorbo from the archive\n";
    ASSERT_GE(pak.Add("data\\vorbo.inf", info.data(), (uint32_t)info.size(), 1), 0);
    ASSERT_EQ(pak.Finish(nullptr), 0);
    int archive = F9_ArchiveOpen("vorbo.pak", 0x200, nullptr);
    ASSERT_GE(archive, 0);
    EXPECT_EQ(Eval(R"(AppGetGameInfo("game_title"))"), 0);
    EXPECT_EQ(ResultText(), "Vorbo from the archive");
    F9_ArchiveClose(archive);
}

// How the game starts on Linux, through gs_launch (as the setup script runs
// the game) and gs_shell: never through a shell.
TEST_F(SetupFunctions, LaunchRules)
{
    const std::string mz("MZ\x90\0\3\0\0\0", 8);
    const std::string record = m_folder.Path("record");
    m_folder.Write("wine/.keep", "");
    WriteRecorder(m_folder.Path("wine/wine"), record);
    m_folder.Write("nowine/.keep", "");
    const std::string path = getenv("PATH");
    enum { kScript, kMz, kText, kNone };
    const struct {
        const char* what;
        int exe;     // what vorbo.exe is
        bool native; // a native "vorbo" beside it
        bool wine;   // wine on the PATH
        bool shell;  // through gs_shell, else gs_launch
        bool started;
        bool throughWine;
    } cases[] = {
        {"a script runs itself", kScript, false, true, false, true, false},
        {"a Windows program runs through Wine", kMz, false, true, false, true, true},
        {"the shell also runs it through Wine", kMz, false, true, true, true, true},
        {"without Wine, nothing runs", kMz, false, false, false, false, false},
        {"a missing vorbo.exe stands for vorbo", kNone, true, true, false, true, false},
        {"a text file is no program", kText, true, true, false, false, false},
        {"nothing to run", kNone, false, true, false, false, false},
    };
    MessageBoxAnswer ok(IDOK);
    int index = 0;
    for (const auto& c : cases) {
        const std::string folder = "case" + std::to_string(++index);
        m_folder.Write(folder + "/.keep", "");
        if (c.exe == kScript) WriteRecorder(m_folder.Path(folder + "/vorbo.exe"), record);
        if (c.exe == kMz) m_folder.Write(folder + "/vorbo.exe", mz);
        if (c.exe == kText) {
            m_folder.Write(folder + "/vorbo.exe", "echo no shell runs this\n");
            chmod(m_folder.Path(folder + "/vorbo.exe").c_str(), 0755);
        }
        if (c.native) WriteRecorder(m_folder.Path(folder + "/vorbo"), record);
        setenv("PATH", c.wine ? (m_folder.Path("wine") + ":" + path).c_str() : m_folder.Path("nowine").c_str(), 1);
        const std::string call =
            c.shell ? "gs_shell(\"vorbo.exe\", \"" + folder + "\", \"-window\")"
                    : "gs_launch(\"" + folder + "\\\\vorbo.exe\", \"" + folder + "\", \"vorbo.exe -window\")";
        bool started = EvalInt(call) != 0;
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(started, c.started) << c.what;
        if (!c.started) continue;
        Lines expected{m_folder.Path(folder)};
        if (c.throughWine) expected.push_back("[" + m_folder.Path(folder + "/vorbo.exe") + "]");
        expected.push_back("[-window]");
        EXPECT_EQ(WaitForRecord(record), expected) << c.what;
        std::filesystem::remove(record);
    }
    EXPECT_EQ(MessageBoxAnswer::Count(), 1);
    EXPECT_EQ(MessageBoxAnswer::LastText(), "vorbo.exe is a Windows program; install Wine to run it.");
}

// AppCanLaunch says beforehand what gs_launch then does, for programs that
// start and for what does not: a file without its execute bit, a folder, a
// loop of links, a pipe, a copy that only the open archive holds.
TEST_F(SetupFunctions, CanLaunchSaysWhetherTheGameStarts)
{
    namespace fs = std::filesystem;
    const std::string record = m_folder.Path("record");
    m_folder.Write("wine/.keep", "");
    WriteRecorder(m_folder.Path("wine/wine"), record);
    m_folder.Write("nowine/.keep", "");
    const std::string path = getenv("PATH");
    enum { kScript, kMz, kNotExecutable, kFolder, kFolderAndNative, kLoop, kPipe, kArchive, kNone };
    const struct {
        const char* what;
        int exe;
        bool wine;
        bool starts;
    } cases[] = {
        {"a script", kScript, true, true},
        {"a Windows program with Wine", kMz, true, true},
        {"a Windows program without Wine", kMz, false, false},
        {"no execute bit", kNotExecutable, true, false},
        {"a folder", kFolder, true, false},
        {"a folder and a native vorbo", kFolderAndNative, true, true},
        {"a loop of links", kLoop, true, false},
        {"a pipe", kPipe, true, false},
        {"only inside vorbo.pak", kArchive, true, false},
        {"nothing", kNone, true, false},
    };
    MessageBoxAnswer ok(IDOK);
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string game = "case" + std::to_string(++index);
        const std::string exe = m_folder.Path(game + "/vorbo.exe");
        m_folder.Write(game + "/.keep", "");
        int archive = -1;
        switch (c.exe) {
        case kScript: WriteRecorder(exe, record); break;
        case kMz: m_folder.Write(game + "/vorbo.exe", std::string("MZ\x90\0", 4)); break;
        case kNotExecutable:
            WriteRecorder(exe, record);
            chmod(exe.c_str(), 0644);
            break;
        case kFolderAndNative: WriteRecorder(m_folder.Path(game + "/vorbo"), record); [[fallthrough]];
        case kFolder: fs::create_directory(exe); break;
        case kLoop: fs::create_symlink("vorbo.exe", exe); break;
        case kPipe: ASSERT_EQ(mkfifo(exe.c_str(), 0666), 0); break;
        case kArchive: {
            f9PakWriter pak;
            ASSERT_EQ(pak.Open((game + "/vorbo.pak").c_str()), 0);
            ASSERT_GE(pak.Add("vorbo.exe", "MZ", 2, 0), 0);
            ASSERT_EQ(pak.Finish(nullptr), 0);
            archive = F9_ArchiveOpen((game + "\\vorbo.pak").c_str(), 0x200, nullptr);
            ASSERT_GE(archive, 0);
            break;
        }
        }
        setenv("PATH", c.wine ? (m_folder.Path("wine") + ":" + path).c_str() : m_folder.Path("nowine").c_str(), 1);
        const std::string program = Quote(game + "\\vorbo.exe");
        int can = EvalInt("AppCanLaunch(" + program + ")");
        bool started = EvalInt("gs_launch(" + program + ", " + Quote(game) + ")") != 0;
        setenv("PATH", path.c_str(), 1);
        if (archive >= 0) {
            EXPECT_EQ(EvalInt("gs_fileclose(gs_fileopen(" + program + ", 0))"), 1) << "the archive holds it";
            F9_ArchiveClose(archive);
        }
        EXPECT_EQ(can, c.starts);
        EXPECT_EQ(started, c.starts);
        if (started) {
            EXPECT_FALSE(WaitForRecord(record).empty());
            fs::remove(record);
        }
    }
    EXPECT_EQ(MessageBoxAnswer::Count(), 1) << "only gs_launch tells that Wine is missing";
}

// The program removes its own file, then its folder if that is empty, once it
// has ended. A copy of this test program in a game folder runs the test
// below, which calls AppDelExe and exits.
TEST_F(SetupFunctions, DelExeRemovesTheProgramThenItsEmptyFolderAtTheEnd)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    m_folder.Write("Full/vorbo.ini", "[VIDEO]");
    for (const char* folder : {"Game", "Full"}) {
        const std::string copy = m_folder.Path(std::string(folder) + "/setup");
        std::filesystem::create_directories(m_folder.Path(folder));
        std::filesystem::copy_file(self, copy);
        m_env.Set("SETUP_DELEXE_CHILD", "1");
        std::string filter = "--gtest_filter=SetupFunctions.DelExeChild";
        char* argv[] = {const_cast<char*>(copy.c_str()), filter.data(), nullptr};
        pid_t child;
        ASSERT_EQ(posix_spawn(&child, copy.c_str(), nullptr, nullptr, argv, environ), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder;
        EXPECT_FALSE(m_folder.Exists(std::string(folder) + "/setup")) << folder;
    }
    EXPECT_FALSE(m_folder.Exists("Game")) << "the empty folder goes";
    EXPECT_TRUE(m_folder.Exists("Full/vorbo.ini")) << "a folder with files stays";
}

// Started through a link in the game folder, the program removes the link
// and the game folder, never the file the link leads to or its folder.
TEST_F(SetupFunctions, DelExeRemovesTheLinkItWasStartedBy)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::filesystem::create_directories(m_folder.Path("Game"));
    std::filesystem::create_directories(m_folder.Path("Elsewhere"));
    std::filesystem::copy_file(self, m_folder.Path("Elsewhere/setup"));
    std::filesystem::create_symlink(m_folder.Path("Elsewhere/setup"), m_folder.Path("Game/setup"));
    m_env.Set("SETUP_DELEXE_CHILD", "1");
    // Started by a relative name, from the game folder, as a player does.
    CurrentFolderScope game(m_folder.Path("Game"));
    std::string filter = "--gtest_filter=SetupFunctions.DelExeChild";
    char* argv[] = {const_cast<char*>("./setup"), filter.data(), nullptr};
    pid_t child;
    ASSERT_EQ(posix_spawn(&child, "./setup", nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_folder.Path("Game/setup"))));
    EXPECT_FALSE(m_folder.Exists("Game")) << "the empty game folder goes";
    EXPECT_TRUE(m_folder.Exists("Elsewhere/setup")) << "what the link leads to stays";
}

TEST_F(SetupFunctions, DelExeChild)
{
    if (!getenv("SETUP_DELEXE_CHILD")) GTEST_SKIP() << "runs only as the child of the test above";
    EXPECT_EQ(EvalInt("AppDelExe()"), 1);
    EXPECT_EQ(m_log->Text(), "");
}

} // namespace
