// The page script run by the wui runner in the real X11 back end under Xvfb,
// clicked and typed into by xdotool: the runner's output tells which page
// each click built and what was typed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/SkinnedDialog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Xvfb.h"

namespace {

class X11RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh test)";
        if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh test)";
        m_server = std::make_unique<Xvfb>();
        ASSERT_FALSE(m_server->Display().empty()) << "no Xvfb server could be started and opened";
        // The runner opens its own connection; this process shows no window.
        ASSERT_TRUE(plat_UseHeadless());
        ASSERT_TRUE(skin::WritePictures(m_folder.Path()));
    }
    void TearDown() override
    {
        if (m_out) pclose(m_out);
        m_server.reset();
    }
    // Starts the runner on a script of tests/Wui/pages in the folder; it is
    // ended after the seconds given.
    void Start(const std::string& script = "page.gs", const std::string& arg = "x11", int seconds = 60)
    {
        std::string command = "cd '" + m_folder.Path() + "' && DISPLAY=" + m_server->Display() + " timeout " +
                              std::to_string(seconds) + " " WUI_RUNNER " " WUI_REF_DIR "/../pages/" + script + " " +
                              arg + " 2>'" + m_folder.Path("stderr") + "'";
        m_out = popen(command.c_str(), "r");
        ASSERT_NE(m_out, nullptr);
    }
    // The runner's next line of output, "" at its end.
    std::string Line()
    {
        char buffer[256];
        return fgets(buffer, sizeof(buffer), m_out) ? buffer : "";
    }
    void Xdotool(const std::string& args)
    {
        std::string command = "DISPLAY=" + m_server->Display() + " timeout 10 xdotool " + args;
        EXPECT_EQ(system(command.c_str()), 0) << args;
    }
    // A click on a client point of the dialog at (100, 80). The pointer
    // comes in two motions, as from a hand on a mouse.
    void Click(int x, int y)
    {
        Xdotool("mousemove --sync " + std::to_string(101 + x) + " " + std::to_string(80 + y) + " mousemove --sync " +
                std::to_string(100 + x) + " " + std::to_string(80 + y) + " click 1");
    }
    std::string Errors()
    {
        std::ifstream in(m_folder.Path("stderr"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<Xvfb> m_server;
    TempFolder m_folder;
    FILE* m_out = nullptr;
};

TEST_F(X11RunnerTest, ScriptPageTakesRealClicksAndTyping)
{
    Start();
    EXPECT_EQ(Line(), "page: First page\n");
    ASSERT_EQ(Line(), "opened x11\n") << Errors();
    Click(120, 137); // Next
    EXPECT_EQ(Line(), "page: Second page\n");
    Click(120, 137); // Back
    EXPECT_EQ(Line(), "page: First page\n");
    Click(200, 50); // the edit item
    Xdotool("key End BackSpace BackSpace BackSpace BackSpace type Ann");
    Click(120, 187); // Done
    EXPECT_EQ(Line(), "typed: Ann\n") << Errors();
    EXPECT_EQ(Line(), "") << "the runner ends with its dialog";
    int status = pclose(m_out);
    m_out = nullptr;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << Errors();
}

// Two windows shown at once: the focus each showing asks for must not bounce
// between them, so the closes posted to them are handled and the runner ends
// (headless this always held).
TEST_F(X11RunnerTest, TwoDialogsAtOnceAreClosedAndTheRunnerEnds)
{
    for (const char* shape : {"top", "owned", "child"}) {
        SCOPED_TRACE(shape);
        Start("two_dialogs.gs", shape, 20);
        EXPECT_EQ(Line(), std::string("shown ") + shape + "\n");
        EXPECT_EQ(Line(), "") << "the runner ends once both dialogs are closed";
        int status = pclose(m_out);
        m_out = nullptr;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << Errors();
    }
}

} // namespace
