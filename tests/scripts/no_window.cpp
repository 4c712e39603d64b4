// The command-line tools never open a window: they do not load the window
// system, and gs reports on standard error, with DISPLAY set to a display
// that does not answer and to a real X server (Xvfb) alike.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell command with its output in files, standard input empty.
Result RunShell(const std::string& command)
{
    fs::path out = fs::temp_directory_path() / ("no_window_out_" + std::to_string(getpid()));
    fs::path err = fs::temp_directory_path() / ("no_window_err_" + std::to_string(getpid()));
    int raw = std::system((command + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null").c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

TEST(NoWindow, ToolsLoadNoWindowSystem)
{
    for (const char* tool : {GS_RUNNER, PAK_TOOL}) {
        Result r = RunShell(std::string("ldd '") + tool + "'");
        ASSERT_EQ(r.status, 0) << tool << "\n" << r.err;
        for (const char* library : {"libX11", "libXext", "libfontconfig", "libfreetype"})
            EXPECT_EQ(r.out.find(library), std::string::npos) << tool << " loads " << library << "\n" << r.out;
    }
}

// How gs is started: with DISPLAY naming a display where no server answers,
// and under a real X server when xvfb-run is installed. A window would wait
// for input that never comes; the time-out turns that into a failure.
struct Display {
    const char* name;
    const char* prefix;
    bool xvfb;
};
const Display kDisplays[] = {{"no server", "DISPLAY=:99 timeout 60 ", false},
                             {"Xvfb", "timeout 60 xvfb-run -a -s '-nolisten tcp' ", true}};

bool Available(const Display& d)
{
    return !d.xvfb || std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST(NoWindow, GsReportsAFailedAssertionOnStandardError)
{
    for (const Display& d : kDisplays) {
        if (!Available(d)) continue;
        SCOPED_TRACE(d.name);
        // An empty callback name trips the function table's assertion; the
        // box's first button (Yes) exits, and the exception that ends the
        // run is reported too.
        Result r = RunShell(std::string(d.prefix) + "'" + GS_RUNNER + "' -e 'gs_filefind(\".\", \"\", 0);'");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.out, "");
        size_t assertion = r.err.find("[ASSERTION FAILED]\nASSERT: name && name[0]\n");
        EXPECT_NE(assertion, std::string::npos) << r.err;
        EXPECT_NE(r.err.find("[EXCEPTION]\nERROREXIT: Assertion Failed\n", assertion), std::string::npos) << r.err;
    }
}

TEST(NoWindow, GsMessageBoxesAnswerFromTheEnvironment)
{
    for (const Display& d : kDisplays) {
        if (!Available(d)) continue;
        SCOPED_TRACE(d.name);
        Result r = RunShell(std::string("SETUP_MSGBOX_ANSWER=IDNO ") + d.prefix + "'" + GS_RUNNER +
                            "' -e 'println(gs_messagebox(\"Keep going?\", \"Question\", MB_YESNO));'");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "7\n") << "IDNO";
        EXPECT_NE(r.err.find("[Question]\nKeep going?\n"), std::string::npos) << r.err;
    }
}

} // namespace
