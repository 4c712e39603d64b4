#include "kernel/command_line.h"
#include "Platform/w32.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsByTheWindowsRules)
{
    struct {
        const char* line;
        Args args;
    } cases[] = {
        {"vorbo.exe", {"vorbo.exe"}},
        {"vorbo.exe uninstall", {"vorbo.exe", "uninstall"}},
        {"\"C:\\Program Files\\vorbo.exe\" -x", {"C:\\Program Files\\vorbo.exe", "-x"}},
        {"prog\\\" a", {"prog\\\"", "a"}}, // no escapes in the program name
        {" a b", {"", "a", "b"}},          // a leading blank: empty program name
        {"p a\tb  c ", {"p", "a", "b", "c"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"\"", {"p", ""}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},   // 3 backslashes and a quote: one backslash, a quote
        {"p a\\\\\"b c\"", {"p", "a\\b c"}}, // 2 backslashes and a quote: one backslash, grouping
        {"p a\\b\\\\ c", {"p", "a\\b\\\\", "c"}},
        {"p \"c:\\temp\\\" x", {"p", "c:\\temp\" x"}},
        {"p \"a\"\"b\"", {"p", "a\"b"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(plat_SplitCommandLine(c.line), c.args) << c.line;
    EXPECT_EQ(plat_SplitCommandLine(nullptr), Args{});
    EXPECT_EQ(plat_SplitArguments("  x \"\" y"), (Args{"x", "", "y"}));
}

TEST(CommandLine, QuotedArgumentsReadBackUnchanged)
{
    const Args args = {"plain",     "",     "two words",     "tab\there", "quote\"inside", "ends\\",
                       "c:\\dir\\", "\\\"", "back\\\\slash", "\"",        "a\\b"};
    for (const std::string& arg : args) {
        std::string quoted = plat_QuoteArgument(arg);
        EXPECT_EQ(plat_SplitArguments(quoted.c_str()), Args{arg}) << quoted;
    }
    EXPECT_EQ(plat_QuoteArgument("plain"), "plain");
    EXPECT_EQ(plat_QuoteArgument("c:\\dir\\ x"), "\"c:\\dir\\ x\"");
    EXPECT_EQ(plat_QuoteArgument("end\\"), "end\\");
    EXPECT_EQ(plat_QuoteArgument("a b\\"), "\"a b\\\\\"");
}

// A command line written the way GetCommandLineA writes one (each part
// quoted where needed, the program name too) splits back into its parts, and
// PathGetArgsA finds where the arguments begin, whatever the program's path
// holds: blanks, quotes, backslashes, or nothing at all.
TEST(CommandLine, QuotedCommandLinesReadBackWhateverTheProgramPathHolds)
{
    const std::vector<Args> lines = {
        {"/games/setup", "uninstall"},
        {"/games/the game/setup", "--help"},
        {"/games/a \"quoted\" game/setup", "uninstall"},
        {"/games/a\"b/setup", "--help"},
        {"/games/end with \\", "x y"},
        {"C:\\Program Files\\Vorbo\\setup.exe", "a\\\"b"},
        {"", "uninstall"},
        {"setup"},
    };
    for (const Args& args : lines) {
        std::string line = plat_QuoteArgument(args[0]), rest;
        for (size_t i = 1; i < args.size(); i++) rest += (i > 1 ? " " : "") + plat_QuoteArgument(args[i]);
        if (args.size() > 1) line += " " + rest;
        SCOPED_TRACE(line);
        EXPECT_EQ(plat_SplitCommandLine(line.c_str()), args);
        EXPECT_STREQ(PathGetArgsA(line.c_str()), rest.c_str());
    }
    EXPECT_STREQ(PathGetArgsA("\"C:\\Program Files\\setup.exe\"  -x"), " -x") << "one blank goes";
    EXPECT_EQ(PathGetArgsA(nullptr), nullptr);
}

TEST(CommandLine, ProcessCommandLineGivesBackItsArguments)
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Args argv;
    for (size_t start = 0, end; (end = raw.find('\0', start)) != std::string::npos; start = end + 1)
        argv.push_back(raw.substr(start, end - start));
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(plat_SplitCommandLine(GetCommandLineA()), argv) << GetCommandLineA();
    EXPECT_EQ(GetCommandLineA(), GetCommandLineA()) << "one text for the life of the process";
}

} // namespace

// The process's own command line read back in a copy of this program started
// with an odd program name.
TEST(CommandLine, ProcessCommandLineOfAProgramWhosePathHoldsABlankAndAQuote)
{
    const std::string odd = "/no such/\"folder\" x\\/test";
    const std::string filter = "--gtest_filter=CommandLine.ProcessCommandLineGivesBackItsArguments";
    char* argv[] = {const_cast<char*>(odd.c_str()), const_cast<char*>(filter.c_str()), const_cast<char*>("a \"b"),
                    nullptr};
    pid_t child;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's test failed";
}
