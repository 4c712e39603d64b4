/*
 * Tests the setup functions that SetupFuncRegister adds to a script machine: free space, file copy
 * and existence checks, desktop and menu links, deletion, game info, launching and self-removal.
 * Each function is checked by its return value, the script errors it records and the log it
 * writes. The SetupFunctions fixture gives every test a fresh folder, a home of its own with
 * desktop and menu folders, cleared XDG variables and a log capture. Helpers either compile and
 * run one-line script functions (Eval, EvalInt) or call a function by name with raw texts
 * (AddLink, Del), and Tree snapshots the folder so a refused call can be shown to change nothing.
 * The launch tests point PATH at a folder with or without a recording wine and restore it after
 * each case, and the self-removal tests spawn a copy of this test binary that runs only
 * DelExeChild.
 */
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
#include <map>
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
        // The base setup runs first, before anything here touches m_vm or m_folder.
        LibRuntime::SetUp();
        SetupFuncRegister(m_vm);
        m_log.emplace(1);
        // HOME points into the test folder and the XDG variables are unset, so desktop and menu
        // paths resolve to home/Desktop and home/.local/share/applications, the paths the link
        // tests check.
        m_env.Set("HOME", m_folder.Path("home"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) m_env.Set(name, std::nullopt);
        // Writing a placeholder file makes every folder along its path, which is how this file
        // creates folders throughout; tests that need a missing folder remove it afterwards.
        m_folder.Write("home/Desktop/.keep", "");
        m_folder.Write("home/.local/share/applications/.keep", "");
    }
    void TearDown() override
    {
        // The capture ends before the base teardown, in the reverse of the order SetUp built
        // things in.
        m_log.reset();
        LibRuntime::TearDown();
    }

    // Runs "return EXPR;" as a script function: the status of the run, with
    // the result in m_result.
    int Eval(const std::string& expression)
    {
        // Each call compiles a new function named eval1, eval2 and so on from m_evals, so repeated
        // evaluations in one test never define the same name twice. A compile failure is reported
        // with the expression, but the call is still attempted.
        std::string name = "eval" + std::to_string(++m_evals);
        EXPECT_EQ(Compile("func " + name + "() { return " + expression + "; }"), 0) << expression;
        return Call(name.c_str());
    }
    int EvalInt(const std::string& expression)
    {
        // Expects a clean run and an integer result, yet returns m_result.i either way, so a
        // failing test goes on and also reports the later mismatch.
        EXPECT_EQ(Eval(expression), 0) << expression;
        EXPECT_EQ(m_result.type, GS_INT) << expression;
        return m_result.i;
    }

    // A DO9 string literal of text.
    static std::string Quote(const std::string& text)
    {
        std::string out = "\"";
        // Only a backslash or a double quote gets a backslash in front: the text C:\x"y becomes
        // "C:\\x\"y". Every other byte, control bytes included, passes through unchanged.
        for (char c : text) out += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
        return out + "\"";
    }
    // A path under the test folder, written the Windows way.
    std::string WinPath(const std::string& name) const
    {
        std::string path = m_folder.Path(name);
        // Only the separators change: the path /x/games/new becomes \x\games\new. The copy tests
        // use such paths to name the same files the fixture wrote with slashes.
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    // Every file and folder under the test folder with its content ("/" for
    // a folder), by path: what a call changed anywhere shows in it.
    std::map<std::string, std::string> Tree() const
    {
        std::map<std::string, std::string> tree;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
            // The key is the part after the folder prefix, so it starts with a slash; Read gets it
            // without that slash, e.g. key /home/Desktop/.keep is read as home/Desktop/.keep.
            std::string name = entry.path().string().substr(m_folder.Path().size());
            // A folder maps to "/", so a folder that appears or vanishes changes the map just as a
            // file does, and comparing two snapshots with == shows any change.
            tree[name] = entry.is_directory() ? "/" : m_folder.Read(name.substr(1));
        }
        return tree;
    }
    // AppAddLink and AppDel with their texts as they are (a string literal of
    // a script cannot hold every byte): the result.
    int AddLink(int location, const std::string& subfolder, const std::string& name, const std::string& target,
                const std::string& folder = "", const std::string& arguments = "")
    {
        // Seven arguments in the order the script passes them; the fourth, the description, is
        // always empty here. Texts go through CallFn, so names with tabs, escape bytes or line
        // breaks reach the function byte for byte.
        CallFn("AppAddLink", {Int(location), Text(subfolder.c_str()), Text(name.c_str()), Text(""),
                              Text(target.c_str()), Text(folder.c_str()), Text(arguments.c_str())});
        EXPECT_EQ(m_result.type, GS_INT);
        return m_result.i;
    }
    int Del(int location, const std::string& name, int folder)
    {
        // AppDel numbers its places differently from AppAddLink: the tests use 0 for the current
        // (game) folder, 1 for the desktop and 2 for the menu, and folder 1 removes a folder
        // rather than a file.
        CallFn("AppDel", {Int(location), Text(name.c_str()), Int(folder)});
        EXPECT_EQ(m_result.type, GS_INT);
        return m_result.i;
    }
    // The text of the desktop entry beside a link file under the test
    // folder, or "" when there is none.
    std::string EntryOf(const std::string& link) const
    {
        // Drops the last four characters, the dot and a three-letter extension, so "x/Web
        // site.url" gives "x/Web site.desktop"; callers pass only .lnk or .url names.
        return m_folder.Read(link.substr(0, link.size() - 4) + ".desktop");
    }

    // Optional, so TearDown can end the capture at a chosen point before the base teardown runs.
    std::optional<LogCapture> m_log;
    // Sets and clears variables for the test; the DelExe tests rely on the values it sets being in
    // environ when they spawn the child.
    Environment m_env;
    // Counter behind the unique names that Eval gives its functions.
    int m_evals = 0;
};

TEST_F(SetupFunctions, AreRegisteredInOrder)
{
    int previous = -1;
    for (const char* name : {"AppGetFreeSpace", "AppCopyFile", "AppFileExist", "AppAddLink", "AppDel", "AppDelExe",
                             "AppGetGameInfo", "AppCanLaunch"}) {
        // Each name must have a higher index than the one before it, so the order of registration
        // is checked along with the presence of each function.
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
    // Free space in megabytes, the available bytes shifted right by 20: 5368709120 bytes available
    // gives 5120.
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
    // Drive letters ignore case (c: uses the C: folder), and absolute folders count even when not
    // made yet; an unknown drive, a relative path, a bare letter or an empty string gives 0. The
    // hasSpace cases may differ from expected by up to 64 megabytes.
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
    // Answers the one assertion box with IDNO; the call still returns 0, and the box's caption and
    // the logged assertion line, which names GetDriveFreeBytes, are each checked.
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
    // Each case is one wrong count or one wrong type, e.g. AppAddLink with six arguments instead
    // of seven. The function must answer integer 0 and record exactly the expected error, and the
    // log must stay empty over all cases.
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
    // Nine bytes with an embedded NUL and a CR LF, so a copy that stopped at a zero byte or
    // changed line ends would not match.
    const std::string bytes("read\0me\r\n", 9);
    m_folder.Write("readme.txt", bytes);
    // A longer file already at the destination checks that the copy replaces it whole rather than
    // writing over only its start.
    m_folder.Write("games/new/readme.txt", "an older and longer copy");
    // The destination is a folder ending in a backslash, and the file keeps its own name inside
    // it.
    EXPECT_EQ(EvalInt("AppCopyFile(\"readme.txt\", " + Quote(WinPath("games\\new\\")) + ")"), 1);
    EXPECT_EQ(m_folder.Read("games/new/readme.txt"), bytes);
    // Three levels that do not exist yet, all made by the copy.
    EXPECT_EQ(EvalInt("AppCopyFile(\"readme.txt\", " + Quote(WinPath("Vorbo\\Data\\Sub\\")) + ")"), 1);
    EXPECT_EQ(m_folder.Read("Vorbo/Data/Sub/readme.txt"), bytes);
    EXPECT_EQ(m_log->Text(), "");
}

TEST_F(SetupFunctions, CopyFileFailures)
{
    m_folder.Write("readme.txt", "hello");
    // 250 characters, plus the separator and the file name, make a destination path too long, so
    // the copy fails and only logs.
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
        // An empty folder text is passed as a void (null) string, not as an empty one. Both an
        // empty source and a void folder are reported to the script as a USER error with the
        // message checked below, while the two copy failures only write a log line.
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
    // The source does not exist, so the destination that is already there must keep its content.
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
    // The lookup ignores case and takes backslashes (data\\VORBO.INI finds Data/vorbo.ini); a
    // folder counts as absent and an empty path gives 0.
    for (const auto& [path, exists] : cases) EXPECT_EQ(EvalInt(std::string("AppFileExist(") + path + ")"), exists);
    // A void string gives no result at all, not 0, and records no error.
    CallFn("AppFileExist", {Text(nullptr)});
    EXPECT_EQ(m_result.type, GS_NUL) << "no result for the void string";
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(SetupFunctions, LinksOnTheDesktopAndInTheMenuComeAndGo)
{
    // Puts a recording program at the target so the link points at a file that exists.
    WriteRecorder(m_folder.Path("Game/vorbo.exe"), m_folder.Path("record"));
    const std::string game = Quote(WinPath("Game"));
    const std::string target = Quote(WinPath("Game\\vorbo.exe"));
    // Location 0 is the desktop with no subfolder; location 1 is the menu, where the named
    // subfolder is created under the applications folder.
    EXPECT_EQ(EvalInt("AppAddLink(0, \"\", \"Vorbo.lnk\", \"Play Vorbo\", " + target + ", " + game + ", \"-w\")"), 1);
    EXPECT_EQ(EvalInt("AppAddLink(1, \"Vorbo\", \"Vorbo.lnk\", \"Play Vorbo\", " + target + ", " + game + ", \"\")"),
              1);
    const std::string entry = m_folder.Read("home/Desktop/Vorbo.desktop");
    // The entry turns the Windows target into its path with slashes, with the arguments after a
    // blank; Path is the working folder, Name the link name without .lnk and Comment the
    // description.
    EXPECT_NE(entry.find("Exec=" + m_folder.Path("Game/vorbo.exe") + " -w\nPath=" + m_folder.Path("Game") + "\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Name=Vorbo\nComment=Play Vorbo\n"), std::string::npos) << entry;
    EXPECT_TRUE(m_folder.Exists("home/Desktop/Vorbo.lnk"));
    EXPECT_TRUE(m_folder.Exists("home/.local/share/applications/Vorbo/Vorbo.lnk"));
    EXPECT_TRUE(m_folder.Exists("home/.local/share/applications/Vorbo/Vorbo.desktop"));

    // The log shows each deleted path joined with backslashes and ending in ok or fail; a name
    // that is not found returns 0 and logs fail.
    EXPECT_EQ(EvalInt(R"(AppDel(1, "Vorbo.lnk", 0))"), 1);
    EXPECT_EQ(EvalInt(R"(AppDel(2, "Vorbo\\Vorbo.lnk", 0))"), 1);
    EXPECT_EQ(EvalInt(R"(AppDel(2, "Vorbo", 1))"), 1);
    EXPECT_EQ(EvalInt(R"(AppDel(0, "missing.txt", 0))"), 0);
    const std::string desktop = m_folder.Path("home/Desktop"), menu = m_folder.Path("home/.local/share/applications");
    EXPECT_EQ(m_log->Text(), "deleting " + desktop + "\\Vorbo.lnk ... ok\n" + "deleting " + menu +
                                 "\\Vorbo\\Vorbo.lnk ... ok\n" + "deleting " + menu + "\\Vorbo ... ok\n" +
                                 "deleting missing.txt ... fail\n");
    EXPECT_FALSE(m_folder.Exists("home/Desktop/Vorbo.lnk"));
    // Deleting the .lnk removes the desktop entry beside it too.
    EXPECT_FALSE(m_folder.Exists("home/Desktop/Vorbo.desktop"));
    EXPECT_FALSE(m_folder.Exists("home/.local/share/applications/Vorbo"));
}

TEST_F(SetupFunctions, LinkFailures)
{
    // 260 characters make any path built from them too long, whether they form the link name, the
    // subfolder or the name to delete.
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
    // AppAddLink makes only the last level of a subfolder, so A\B fails while A is missing, and
    // the refusal must not leave A behind.
    EXPECT_FALSE(m_folder.Exists("home/.local/share/applications/A"));
    // With the menu folder gone, a delete there returns 0 and must not make the folder again.
    std::filesystem::remove_all(m_folder.Path("home/.local/share/applications"));
    EXPECT_EQ(EvalInt(R"(AppDel(2, "x.lnk", 0))"), 0) << "no menu folder";
    EXPECT_FALSE(m_folder.Exists("home/.local/share/applications")) << "deleting makes no folder";
    EXPECT_EQ(m_log->Text(), "") << "nothing was deleted";
}

// A link or group name from the game's info file is one file name (the
// subfolder has two levels, each one): nothing is made outside the desktop or
// the menu folder.
TEST_F(SetupFunctions, LinkAndGroupNamesStayInsideTheirFolder)
{
    const struct {
        std::string subfolder, name;
        std::string shown; // the refused text as the log shows it
    } cases[] = {
        {"..\\..\\..\\..\\elsewhere\\grp", "x.lnk", "..\\..\\..\\..\\elsewhere\\grp"},
        {"../../../../elsewhere/grp", "x.lnk", "../../../../elsewhere/grp"},
        {"Tumblekit\\..", "x.lnk", "Tumblekit\\.."},
        {"Tumblekit\\.", "x.lnk", "Tumblekit\\."},
        {"Tumblekit\\", "x.lnk", "Tumblekit\\"},
        {"\\Tumblekit", "x.lnk", "\\Tumblekit"},
        {"Tumblekit\\.. ", "x.lnk", "Tumblekit\\.. "},
        {"...", "x.lnk", "..."},
        {"Tumblekit\\\x1b[31mred", "x.lnk", "Tumblekit\\\\x1b[31mred"},
        {"tab\tgroup", "x.lnk", "tab\\x09group"},
        {"del\x7f", "x.lnk", "del\\x7f"},
        {"", "..\\escaped.lnk", "..\\escaped.lnk"},
        {"", "../escaped.lnk", "../escaped.lnk"},
        {"", "..", ".."},
        {"", ".", "."},
        {"", "", ""},
        {"Tumblekit", "a/b.lnk", "a/b.lnk"},
        {"Tumblekit", "a\\b.lnk", "a\\b.lnk"},
        {"Tumblekit", "line\nbreak.lnk", "line\\x0abreak.lnk"},
    };
    // An existing group folder means cases such as a trailing .. are refused by the name check and
    // not merely for lack of a parent.
    m_folder.Write("home/.local/share/applications/Tumblekit/.keep", "");
    for (const auto& c : cases) {
        SCOPED_TRACE("subfolder '" + c.subfolder + "', name '" + c.name + "'");
        // Snapshot before the calls, so the comparison below covers every folder under the test
        // folder, not just the desktop and the menu.
        const auto before = Tree();
        m_log->Clear();
        // Each case is tried on the desktop and in the menu, so the log holds the refusal line
        // twice.
        for (int location : {0, 1}) EXPECT_EQ(AddLink(location, c.subfolder, c.name, "/bin/true"), 0);
        EXPECT_EQ(Tree(), before) << "nothing made";
        // In the logged text a control byte shows as \x and two hex digits, a tab as \x09 and a
        // line break as \x0a, so each refusal stays on one log line.
        const std::string line = "AppAddLink: refused '" + c.shown + "', not a name inside its folder\n";
        EXPECT_EQ(m_log->Text(), line + line);
    }
    // Names with blanks and dots inside them are names.
    EXPECT_EQ(AddLink(1, "Tumblekit\\..Vorbo 1.0 ", "..Play. .lnk", "/bin/true"), 1);
    EXPECT_TRUE(m_folder.Exists("home/.local/share/applications/Tumblekit/..Vorbo 1.0 /..Play. .lnk"));
    EXPECT_EQ(Del(2, "Tumblekit\\..Vorbo 1.0 \\..Play. .lnk", 0), 1);
}

// A name to delete from the desktop or the menu may have levels, each one
// file name: nothing outside the folder is deleted.
TEST_F(SetupFunctions, LinkNamesToDeleteStayInsideTheirFolder)
{
    // Files where names that lead out of the folders would reach.
    m_folder.Write("home/.local/share/escaped.lnk", "not ours");
    m_folder.Write("home/escaped.lnk", "not ours");
    // A real file named ".. " in the group lets the test show that such a name is refused even
    // when it exists.
    m_folder.Write("home/.local/share/applications/Tumblekit/.. ", "");
    // The file that the four-level escaping names would reach from the menu folder.
    m_folder.Write("elsewhere/grp/x.lnk", "not ours");
    const struct {
        std::string name, shown;
    } cases[] = {
        {"..\\escaped.lnk", "..\\escaped.lnk"},
        {"../escaped.lnk", "../escaped.lnk"},
        {"Tumblekit\\..\\..\\escaped.lnk", "Tumblekit\\..\\..\\escaped.lnk"},
        {"..\\..\\..\\..\\elsewhere\\grp\\x.lnk", "..\\..\\..\\..\\elsewhere\\grp\\x.lnk"},
        {"..\\..\\..\\..\\elsewhere\\grp", "..\\..\\..\\..\\elsewhere\\grp"},
        {"Tumblekit\\.. ", "Tumblekit\\.. "},
        {"..", ".."},
        {".", "."},
        {"", ""},
        {"\\escaped.lnk", "\\escaped.lnk"},
        {"Tumblekit\\\\x.lnk", "Tumblekit\\\\x.lnk"},
        {"esc\x1b]0;x\x07.lnk", "esc\\x1b]0;x\\x07.lnk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Tree();
        m_log->Clear();
        // Each name is tried on the desktop and in the menu, as a file and as a folder: four
        // calls, four refusal lines.
        for (int location : {1, 2}) {
            for (int folder : {0, 1}) EXPECT_EQ(Del(location, c.name, folder), 0);
        }
        EXPECT_EQ(Tree(), before) << "nothing deleted";
        const std::string line = "AppDel: refused '" + c.shown + "', not a name inside its folder\n";
        EXPECT_EQ(m_log->Text(), line + line + line + line);
    }
}

// The uninstall deletes files of the game folder only, whatever the info
// file names as its readme.
TEST_F(SetupFunctions, GameFilesToDeleteAreNamesInsideTheGameFolder)
{
    m_folder.Write("victim.txt", "not the game's");
    // A folder named C: inside the game folder, where a drive-relative name such as C:victim.txt
    // would land if taken as a plain relative path.
    m_folder.Write("game/C:/victim.txt", "not the game's either");
    m_folder.Write("game/docs/readme.txt", "the game's");
    m_folder.Write("game/readme.txt", "the game's");
    // Location 0 of AppDel works on names relative to the current folder, here the game folder.
    CurrentFolderScope game(m_folder.Path("game"));
    // Names that climb out, absolute paths written either way, drive forms, a leading backslash
    // and the empty name are all refused.
    const std::string refused[] = {
        "..\\victim.txt",
        "../victim.txt",
        "docs\\..\\..\\victim.txt",
        m_folder.Path("victim.txt"),
        WinPath("victim.txt"),
        "C:\\victim.txt",
        "C:victim.txt",
        "\\victim.txt",
        "",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        const auto before = Tree();
        m_log->Clear();
        EXPECT_EQ(Del(0, name, 0), 0);
        EXPECT_EQ(Del(0, name, 1), 0);
        EXPECT_EQ(Tree(), before);
        const std::string line = "AppDel: refused '" + name + "', not a name inside its folder\n";
        EXPECT_EQ(m_log->Text(), line + line);
    }
    m_log->Clear();
    // Relative names with levels are accepted; the folder docs can go once its file is gone, and
    // the log keeps each name as it was given.
    EXPECT_EQ(Del(0, "docs\\readme.txt", 0), 1);
    EXPECT_EQ(Del(0, "readme.txt", 0), 1);
    EXPECT_EQ(Del(0, "docs", 1), 1);
    EXPECT_EQ(m_log->Text(), "deleting docs\\readme.txt ... ok\ndeleting readme.txt ... ok\ndeleting docs ... ok\n");
}

// A web address gets an Internet shortcut, "name.url" in place of the
// "name.lnk" the script asks for, that opens the address; deleting the link
// name removes it. Other targets stay shell links.
TEST_F(SetupFunctions, WebAddressesBecomeInternetShortcuts)
{
    const std::string menu = m_folder.Path("home/.local/share/applications");
    const struct {
        const char* target;
        bool web;
    } cases[] = {
        {"https://tumblekit.example.org", true},
        {"HTTP://fernhollow.example.org/a%20b?c=1&d", true},
        {"ftp://files.example.org", false},
        {"/bin/true", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(AddLink(1, "Tumblekit", "Web site.lnk", c.target), 1);
        const std::string link = "home/.local/share/applications/Tumblekit/Web site.lnk";
        const std::string url = "home/.local/share/applications/Tumblekit/Web site.url";
        EXPECT_EQ(m_folder.Exists(link), !c.web);
        EXPECT_EQ(m_folder.Exists(url), c.web);
        if (c.web) {
            // The .url file uses CR LF line ends; its desktop entry is of type Link with the
            // address as URL and an X-Setup-Link key that names the .url file.
            EXPECT_EQ(m_folder.Read(url), "[InternetShortcut]\r\nURL=" + std::string(c.target) + "\r\n");
            EXPECT_EQ(EntryOf(url), "[Desktop Entry]\nVersion=1.0\nType=Link\nURL=" + std::string(c.target) +
                                        "\nName=Web site\nX-Setup-Link=Web site.url\n");
        }
        m_log->Clear();
        EXPECT_EQ(Del(2, "Tumblekit\\Web site.lnk", 0), 1);
        EXPECT_TRUE(std::filesystem::is_empty(menu + "/Tumblekit"));
        EXPECT_FALSE(m_folder.Exists(link) || m_folder.Exists(url) ||
                     m_folder.Exists("home/.local/share/applications/Tumblekit/Web site.desktop"));
        // For a web address the .lnk delete is logged as fail and then the .url as ok, yet the
        // call returns 1; otherwise there is a single ok line.
        const std::string deleting = "deleting " + menu + "\\Tumblekit\\Web site.";
        EXPECT_EQ(m_log->Text(),
                  c.web ? deleting + "lnk ... fail\n" + deleting + "url ... ok\n" : deleting + "lnk ... ok\n");
    }
    // A line break would add a line to the shortcut's text.
    const auto before = Tree();
    EXPECT_EQ(AddLink(1, "Tumblekit", "Web site.lnk", "https://a.example.org\nURL=file:///x"), 0);
    EXPECT_EQ(Tree(), before);
}

// The paths in a shortcut are kept whole, however long the game folder's
// path, or the shortcut is not made; never cut.
TEST_F(SetupFunctions, LongGamePathsAreKeptWholeOrRefused)
{
    // 200 plus 100 characters, on top of the test folder's path, give a folder path longer than
    // 300 characters.
    const std::string folder = m_folder.Path(std::string(200, 'g') + "/" + std::string(100, 'h'));
    ASSERT_GT(folder.size(), 300u);
    m_folder.Write(folder.substr(m_folder.Path().size() + 1) + "/readme.txt", "read me");
    WriteRecorder(folder + "/setup", m_folder.Path("record"));
    // With .exe dropped from the target, Exec names the program setup beside it; the working
    // folder keeps its trailing separator, written as /.
    EXPECT_EQ(AddLink(0, "", "Setup.lnk", folder + "\\setup.exe", folder + "\\", "uninstall"), 1);
    EXPECT_NE(EntryOf("home/Desktop/Setup.lnk").find("\nExec=" + folder + "/setup uninstall\nPath=" + folder + "/\n"),
              std::string::npos)
        << EntryOf("home/Desktop/Setup.lnk");
    EXPECT_EQ(AddLink(0, "", "Readme.lnk", folder + "\\readme.txt", folder + "\\"), 1);
    EXPECT_NE(EntryOf("home/Desktop/Readme.lnk").find("\nURL=file://" + folder + "/readme.txt\n"), std::string::npos)
        << EntryOf("home/Desktop/Readme.lnk");

    // Past what the system takes as a path, nothing is made.
    const auto before = Tree();
    const std::string tooLong = "/" + std::string(5000, 'x');
    // Too long as the target, as the working folder, or as 1024 characters of arguments: each of
    // the three calls returns 0.
    EXPECT_EQ(AddLink(0, "", "Far.lnk", tooLong), 0);
    EXPECT_EQ(AddLink(0, "", "Far.lnk", "/bin/true", tooLong), 0);
    EXPECT_EQ(AddLink(0, "", "Far.lnk", "/bin/true", "", std::string(1024, 'a')), 0);
    EXPECT_EQ(Tree(), before);
}

// A backslash is a character of a Linux file name, but the platform reads
// it as a separator: a shortcut into a game folder whose name holds one
// would point at another path, so it is not made.
TEST_F(SetupFunctions, GameFoldersWithABackslashInTheirNameGetNoShortcut)
{
    // A real folder whose name is games\new, holding a program under game.
    const std::string folder = m_folder.Path("games\\new/game");
    std::filesystem::create_directories(folder);
    WriteRecorder(folder + "/setup", m_folder.Path("record"));
    // The path the separators lead to exists too.
    std::filesystem::create_directories(m_folder.Path("games/new/game"));
    WriteRecorder(m_folder.Path("games/new/game/setup"), m_folder.Path("record"));
    const struct {
        std::string target, folder;
    } cases[] = {
        {folder + "\\\\setup.exe", folder + "\\"},
        {folder + "\\setup.exe", ""},
        {"/bin/true", folder + "\\"},
        {m_folder.Path("games\\new\\game\\setup.exe"), ""},
    };
    const auto before = Tree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " in " + c.folder);
        EXPECT_EQ(AddLink(0, "", "Setup.lnk", c.target, c.folder), 0);
    }
    // Nor into a desktop folder of such a name.
    m_folder.Write("desk\\top/.keep", "");
    // A desktop folder named with a backslash is refused too, and the variable and folder are
    // removed again so the snapshot compare holds.
    m_env.Set("XDG_DESKTOP_DIR", m_folder.Path("desk\\top"));
    EXPECT_EQ(AddLink(0, "", "Setup.lnk", "/bin/true"), 0);
    m_env.Set("XDG_DESKTOP_DIR", std::nullopt);
    std::filesystem::remove(m_folder.Path("desk\\top/.keep"));
    std::filesystem::remove(m_folder.Path("desk\\top"));
    EXPECT_EQ(Tree(), before);

    // Without the folder of that name, the same text is a plain path.
    std::filesystem::remove_all(m_folder.Path("games\\new"));
    EXPECT_EQ(AddLink(0, "", "Setup.lnk", m_folder.Path("games\\new\\game\\setup.exe")), 1);
    EXPECT_NE(EntryOf("home/Desktop/Setup.lnk").find("\nExec=" + m_folder.Path("games/new/game/setup") + "\n"),
              std::string::npos)
        << EntryOf("home/Desktop/Setup.lnk");
}

// A fresh account may have neither folder yet: adding a link makes the one it
// goes into, as any program writing into the user's data folders does.
TEST_F(SetupFunctions, AddingALinkMakesAMissingDesktopOrMenuFolder)
{
    // With home gone, the calls below make the menu folder with its parents and the desktop
    // folder.
    std::filesystem::remove_all(m_folder.Path("home"));
    EXPECT_EQ(EvalInt(R"(AppAddLink(1, "Vorbo", "x.lnk", "", "/bin/true", "", ""))"), 1);
    EXPECT_TRUE(m_folder.Exists("home/.local/share/applications/Vorbo/x.lnk"));
    EXPECT_EQ(EvalInt(R"(AppAddLink(0, "", "x.lnk", "", "/bin/true", "", ""))"), 1);
    EXPECT_TRUE(m_folder.Exists("home/Desktop/x.lnk"));
}

TEST_F(SetupFunctions, GameInfoReadsTheFirstOccurrenceOfItsKey)
{
    // The key first occurs inside the xgame_title line, which has no = and gives an empty value;
    // \n in a value becomes a blank and a line break, and a value loses the blanks after = but
    // keeps its trailing ones.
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
    // A key that is not text and a call with no key both give an empty text, and the two calls
    // together leave one UNKNOWNLOC error.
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
    // Writes vorbo.pak in the current folder holding data\vorbo.inf; with no such file on disk,
    // the lookup can only find the info through the open archive.
    ASSERT_EQ(pak.Open("vorbo.pak"), 0);
    const std::string info = "game_title = Vorbo from the archive\n";
    ASSERT_GE(pak.Add("data\\vorbo.inf", info.data(), (uint32_t)info.size(), 1), 0);
    ASSERT_EQ(pak.Finish(nullptr), 0);
    int archive = F9_ArchiveOpen("vorbo.pak", 0x200, nullptr);
    ASSERT_GE(archive, 0);
    EXPECT_EQ(Eval(R"(AppGetGameInfo("game_title"))"), 0);
    EXPECT_EQ(ResultText(), "Vorbo from the archive");
    // Closed again so later tests do not see the archive.
    F9_ArchiveClose(archive);
}

// How the game starts on Linux, through gs_launch (as the setup script runs
// the game) and gs_shell: never through a shell.
TEST_F(SetupFunctions, LaunchRules)
{
    const std::string mz("MZ\x90\0\3\0\0\0", 8);
    const std::string record = m_folder.Path("record");
    // wine/ holds a recording wine, and nowine/ is an empty folder so that PATH can be left with
    // nothing to find.
    m_folder.Write("wine/.keep", "");
    WriteRecorder(m_folder.Path("wine/wine"), record);
    m_folder.Write("nowine/.keep", "");
    // The real PATH, restored after each case.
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
    // Each case gets its own folder caseN, so files from one case cannot satisfy the next.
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
        // With wine, its folder goes before the real PATH; without it, PATH holds only the empty
        // folder, so no program can be found by name.
        setenv("PATH", c.wine ? (m_folder.Path("wine") + ":" + path).c_str() : m_folder.Path("nowine").c_str(), 1);
        // gs_shell takes program, folder and arguments; gs_launch takes a full program path, the
        // folder and a command line whose first word, the program name, the recorded arguments
        // leave out.
        const std::string call =
            c.shell ? "gs_shell(\"vorbo.exe\", \"" + folder + "\", \"-window\")"
                    : "gs_launch(\"" + folder + "\\\\vorbo.exe\", \"" + folder + "\", \"vorbo.exe -window\")";
        bool started = EvalInt(call) != 0;
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(started, c.started) << c.what;
        if (!c.started) continue;
        // The recorder's lines are its working folder and then each argument in brackets; through
        // wine, the first argument is the vorbo.exe path.
        Lines expected{m_folder.Path(folder)};
        if (c.throughWine) expected.push_back("[" + m_folder.Path(folder + "/vorbo.exe") + "]");
        expected.push_back("[-window]");
        EXPECT_EQ(WaitForRecord(record), expected) << c.what;
        std::filesystem::remove(record);
    }
    // The one box counted, and its text, come from the case without wine; the text file and
    // nothing-to-run cases fail without a box.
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
        // Stays -1 unless the archive case opens one, which the check after the calls uses to know
        // there is one to close.
        int archive = -1;
        switch (c.exe) {
        case kScript: WriteRecorder(exe, record); break;
        case kMz: m_folder.Write(game + "/vorbo.exe", std::string("MZ\x90\0", 4)); break;
        case kNotExecutable:
            WriteRecorder(exe, record);
            chmod(exe.c_str(), 0644);
            break;
        // Makes a native vorbo, then falls through so vorbo.exe is a folder as well; the native
        // program is what must start.
        case kFolderAndNative: WriteRecorder(m_folder.Path(game + "/vorbo"), record); [[fallthrough]];
        case kFolder: fs::create_directory(exe); break;
        // A link named vorbo.exe that points to vorbo.exe: a loop that never resolves to a file.
        case kLoop: fs::create_symlink("vorbo.exe", exe); break;
        case kPipe: ASSERT_EQ(mkfifo(exe.c_str(), 0666), 0); break;
        case kArchive: {
            f9PakWriter pak;
            ASSERT_EQ(pak.Open((game + "/vorbo.pak").c_str()), 0);
            ASSERT_GE(pak.Add("vorbo.exe", "MZ", 2, 0), 0);
            ASSERT_EQ(pak.Finish(nullptr), 0);
            // Opened by a backslash path, as the game names it.
            archive = F9_ArchiveOpen((game + "\\vorbo.pak").c_str(), 0x200, nullptr);
            ASSERT_GE(archive, 0);
            break;
        }
        }
        setenv("PATH", c.wine ? (m_folder.Path("wine") + ":" + path).c_str() : m_folder.Path("nowine").c_str(), 1);
        const std::string program = Quote(game + "\\vorbo.exe");
        // Both calls run with PATH set the same way and must agree with each other and with the
        // case.
        int can = EvalInt("AppCanLaunch(" + program + ")");
        bool started = EvalInt("gs_launch(" + program + ", " + Quote(game) + ")") != 0;
        setenv("PATH", path.c_str(), 1);
        if (archive >= 0) {
            // Before closing, gs_fileopen shows the archive does hold vorbo.exe, so the refusal is
            // not for want of a file.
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
    // /proc/self/exe names this test binary; a copy of it plays the program that removes itself.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    m_folder.Write("Full/vorbo.ini", "[VIDEO]");
    for (const char* folder : {"Game", "Full"}) {
        const std::string copy = m_folder.Path(std::string(folder) + "/setup");
        std::filesystem::create_directories(m_folder.Path(folder));
        std::filesystem::copy_file(self, copy);
        // The variable lets DelExeChild run in the child, which gets it through environ.
        m_env.Set("SETUP_DELEXE_CHILD", "1");
        // The filter makes the copy run DelExeChild alone.
        std::string filter = "--gtest_filter=SetupFunctions.DelExeChild";
        char* argv[] = {const_cast<char*>(copy.c_str()), filter.data(), nullptr};
        pid_t child;
        ASSERT_EQ(posix_spawn(&child, copy.c_str(), nullptr, nullptr, argv, environ), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must exit 0, so its own expectations held, and its file must be gone by the
        // time waitpid returns.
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
    // Game/setup is a link to the copy kept in Elsewhere.
    std::filesystem::create_symlink(m_folder.Path("Elsewhere/setup"), m_folder.Path("Game/setup"));
    m_env.Set("SETUP_DELEXE_CHILD", "1");
    // Started by a relative name, from the game folder, as a player does.
    CurrentFolderScope game(m_folder.Path("Game"));
    std::string filter = "--gtest_filter=SetupFunctions.DelExeChild";
    // The child is started by the relative link name, not by the path of the file the link
    // resolves to.
    char* argv[] = {const_cast<char*>("./setup"), filter.data(), nullptr};
    pid_t child;
    ASSERT_EQ(posix_spawn(&child, "./setup", nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // symlink_status checks the link itself; exists on the path alone would follow the link.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_folder.Path("Game/setup"))));
    EXPECT_FALSE(m_folder.Exists("Game")) << "the empty game folder goes";
    EXPECT_TRUE(m_folder.Exists("Elsewhere/setup")) << "what the link leads to stays";
}

TEST_F(SetupFunctions, DelExeChild)
{
    // Skipped in a normal run, so AppDelExe only runs inside a spawned copy, where it must return
    // 1 and log nothing.
    if (!getenv("SETUP_DELEXE_CHILD")) GTEST_SKIP() << "runs only as the child of the test above";
    EXPECT_EQ(EvalInt("AppDelExe()"), 1);
    EXPECT_EQ(m_log->Text(), "");
}

} // namespace
