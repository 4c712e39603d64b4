// The wui runner without a display: how it hands the argument to main, when
// its main loop ends, and its exit status and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "tests/support/TempFolder.h"

namespace {

struct RunnerCase {
    const char* name;
    const char* script; // null: no script file
    const char* arg;
    int status;
    const char* out;
    const char* err; // a part of the error output
};

// The first case passes an argument that would close the string and call gs_exit(3) if it were
// pasted into source. The output shows it printed verbatim between the brackets with status 0, so
// main receives it as a plain value.
const RunnerCase kCases[] = {
    {"ArgumentIsAValueNeverSource", "func main(arg) { println(\"[\", arg, \"]\"); }", "\"); gs_exit(3); (\"", 0,
     "[\"); gs_exit(3); (\"]\n", ""},
    {"NoArgumentIsTheEmptyString", "func main(arg) { println(\"[\", arg, \"]\"); }", nullptr, 0, "[]\n", ""},
    {"LoopEndsWithTheLastDialog",
     "func main(arg) { a = DlgOpen(\"a\", WS_POPUP, 0, 0, 9, 9); DlgOpen(\"b\", WS_POPUP, 0, 0, 9, 9); DlgClose();"
     " DlgSelect(a); DlgClose(); println(\"closing\"); }",
     nullptr, 0, "closing\n", ""},
    {"MainErrorGivesItsCode", "func main(arg) { MouseX(); }", nullptr, 23, "", "no selected dialog"},
    {"MissingMainGivesUnknownFunction", "func other() { }", nullptr, 19, "", "UNKNOWNFUNC"},
    {"ParseErrorIsReported", "func main(arg) { println( }", nullptr, 2, "",
     "GS_ERROR:   PARSER, fn=unknown, line=1, file=\"page.gs\""},
    {"MissingScriptIsReported", nullptr, nullptr, 2, "", "wui: cannot load the script page.gs\n"},
};

class RunnerTest : public ::testing::TestWithParam<RunnerCase> {
protected:
    std::string Read(const std::string& name)
    {
        std::ifstream in(m_folder.Path(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempFolder m_folder;
};

TEST_P(RunnerTest, Runs)
{
    const RunnerCase& c = GetParam();
    if (c.script) m_folder.Write("page.gs", c.script);
    // Unsetting DISPLAY keeps the runner headless. The 20-second timeout kills a runner whose loop
    // never ends; timeout then exits with its own status, and the status check fails.
    std::string command = "cd '" + m_folder.Path() + "' && env -u DISPLAY timeout 20 " WUI_RUNNER " page.gs";
    // The argument goes between single quotes so the shell hands it over as one word. No case's
    // argument contains a single quote.
    if (c.arg) command += " '" + std::string(c.arg) + "'";
    command += " >out 2>err";
    int status = system(command.c_str());
    // A runner killed by a signal has no exit status to read, so the test stops here rather than
    // comparing a meaningless value.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << Read("err");
    EXPECT_EQ(Read("out"), c.out);
    // find("") returns 0, so a case with an empty err accepts any error output.
    EXPECT_NE(Read("err").find(c.err), std::string::npos) << Read("err");
}

// Each test is named after its case, so the names in kCases must stay unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Wui, RunnerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
