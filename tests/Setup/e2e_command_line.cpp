// The setup program's command line: its two switches for a person at a
// terminal, and every other argument handed to the script as text.
#include "e2e_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

// Runs the program with the argument; its standard output and exit status.
std::string Output(const char* arg, int& status)
{
    std::string command = std::string(SETUP_EXE) + " " + arg + " </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) text.append(buffer, n);
    status = pclose(pipe);
    return text;
}

} // namespace

TEST(SetupCommandLine, HelpAndVersionPrintAndEnd)
{
    if (kUnderWine) GTEST_SKIP() << "switches of the Linux program; setup.exe is a GUI program without a console";
    int status = -1;
    EXPECT_EQ(Output("--version", status), "Tumblekit Setup v2.21\n");
    EXPECT_EQ(status, 0);
    std::string help = Output("--help", status);
    EXPECT_EQ(help.rfind("usage: setup [uninstall]\n", 0), 0u) << help;
    EXPECT_NE(help.find("--version"), std::string::npos) << help;
    EXPECT_EQ(status, 0);
}

TEST_F(SetupE2e, ACommandLineReachesTheScriptAsTextNeverAsSource)
{
    // Were it compiled, it would close the window at once.
    E2eSetup& setup = Start(0, "`);DlgClose();//");
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(0));
    setup.Click(kColumn, Row(0));
    EXPECT_TRUE(m_game.WaitIni("VIDEO", "api", "1")) << "the main page opened and takes clicks";
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    Exit();
}

namespace {

// A game folder whose path holds a blank and a quote, as a Linux folder may.
const char* const kOddFolder = "a \"quoted\" game";

// Runs the program by its path with one argument, without a shell and
// without a display; its standard output, "" when it did not end in time.
std::string OutputByPath(const std::string& program, const char* arg)
{
    int pipes[2];
    if (pipe(pipes) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipes[1], 1);
        close(pipes[0]);
        unsetenv("DISPLAY");
        execl(program.c_str(), program.c_str(), arg, (char*)nullptr);
        _exit(127);
    }
    close(pipes[1]);
    fcntl(pipes[0], F_SETFL, O_NONBLOCK);
    std::string text;
    bool ended = E2eWaitFor([&] {
        char buffer[256];
        for (ssize_t n; (n = read(pipes[0], buffer, sizeof(buffer))) > 0;) text.append(buffer, size_t(n));
        return waitpid(pid, nullptr, WNOHANG) == pid;
    });
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(pipes[0]);
    return ended ? text : "";
}

} // namespace

TEST(SetupCommandLine, SwitchesWorkWhateverTheProgramPathHolds)
{
    if (kUnderWine) GTEST_SKIP() << "switches of the Linux program; no Windows path holds a quote";
    E2eGame game(false, kOddFolder);
    std::string help = OutputByPath(game.Path(game.Program()), "--help");
    EXPECT_EQ(help.rfind("usage: setup [uninstall]\n", 0), 0u) << help;
    EXPECT_EQ(OutputByPath(game.Path(game.Program()), "--version"), "Tumblekit Setup v2.21\n");
}

// Started by a path with a blank and a quote, the program still opens its
// uninstall page for "uninstall": its back button leads to the main page.
TEST_F(SetupE2e, UninstallOpensItsPageWhateverTheProgramPathHolds)
{
    if (m_game.Wine()) GTEST_SKIP() << "no Windows path holds a quote";
    E2eGame game(false, kOddFolder);
    E2eSetup setup(game, 0, "uninstall", true);
    ASSERT_TRUE(setup.WaitWindow()) << setup.Errors();
    setup.Click(kColumn, kBackRow); // the uninstall page's back; on the main page, exit
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(0));
    setup.Click(kColumn, Row(0));
    EXPECT_TRUE(game.WaitIni("VIDEO", "api", "1")) << "the main page came after the uninstall page";
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
}
