// The setup program's command line: its two switches for a person at a
// terminal, and every other argument handed to the script as text.
#include "e2e_fixture.h"

#include <cstdio>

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
