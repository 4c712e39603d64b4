// Runs every DO9 script under tests/scripts through the gs runner and checks
// what the script says about itself in comments:
//   // args: TEXT          the argument given to main ("" when absent)
//   // expect: TEXT        the next line of standard output
//   // expect-err: TEXT    a line that standard error must contain, in order
//   // expect-status: N    the exit status (0 when absent)
// Standard error must also be free of memory complaints. GS_RUNNER is the
// runner; GS_LAUNCHER, when defined, is a program that starts it (Wine for
// the Windows gs.exe, whose text output ends lines with CR LF).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Expectations {
    std::string args;
    std::vector<std::string> out;
    std::vector<std::string> err;
    int status = 0;
};

Expectations Read(const fs::path& script)
{
    Expectations e;
    std::ifstream in(script);
    std::string line;
    auto Tail = [&](const std::string& tag, std::string& value) {
        size_t at = line.find(tag);
        if (at == std::string::npos) return false;
        value = line.substr(at + tag.size());
        return true;
    };
    std::string v;
    while (std::getline(in, line)) {
        if (Tail("// expect-status: ", v))
            e.status = std::stoi(v);
        else if (Tail("// expect-err: ", v))
            e.err.push_back(v);
        else if (Tail("// expect: ", v))
            e.out.push_back(v);
        else if (line.find("// expect:") != std::string::npos)
            e.out.push_back("");
        else if (Tail("// args: ", v))
            e.args = v;
    }
    return e;
}

#ifdef GS_LAUNCHER
const std::string kLauncher = GS_LAUNCHER;
const bool kCrLf = true;
#else
const std::string kLauncher;
const bool kCrLf = false;
#endif

std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (kCrLf && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Script : public ::testing::TestWithParam<fs::path> {};

TEST_P(Script, Runs)
{
    if (!fs::exists(GS_RUNNER)) GTEST_SKIP() << GS_RUNNER << " is not built";
    const fs::path script = GetParam();
    Expectations e = Read(script);
    fs::path out = fs::temp_directory_path() / ("gs_out_" + std::to_string(getpid()));
    fs::path err = fs::temp_directory_path() / ("gs_err_" + std::to_string(getpid()));
    // Without DISPLAY: a script that ends in a message box must not wait for
    // a window on the desktop that runs the tests.
    std::string command = "cd " + Quote(script.parent_path().string()) + " && env -u DISPLAY " +
                          (kLauncher.empty() ? "" : Quote(kLauncher) + " ") + Quote(GS_RUNNER) + " " +
                          Quote(script.filename().string()) + " " + Quote(e.args) + " >" + Quote(out.string()) + " 2>" +
                          Quote(err.string()) + " </dev/null";
    int raw = std::system(command.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<std::string> outlines = Lines(out), errlines = Lines(err);
    fs::remove(out);
    fs::remove(err);

    std::string errtext;
    for (const std::string& l : errlines) errtext += l + "\n";
    EXPECT_EQ(status, e.status) << errtext;
    EXPECT_EQ(outlines, e.out) << errtext;
    size_t from = 0;
    for (const std::string& want : e.err) {
        bool found = false;
        for (; from < errlines.size() && !found; from++) found = errlines[from].find(want) != std::string::npos;
        EXPECT_TRUE(found) << "standard error lacks, in order: " << want << "\n" << errtext;
    }
    EXPECT_EQ(errtext.find("MEMORY LEAKS"), std::string::npos) << errtext;
    EXPECT_EQ(errtext.find("Releasing"), std::string::npos) << errtext;
    EXPECT_EQ(errtext.find("NULL pointer"), std::string::npos) << errtext;
}

std::vector<fs::path> Scripts()
{
    // The scripts lie one level down, in a folder per topic. The walk goes no
    // deeper: a script may make and remove folders of its own beside it
    // while another test process lists the scripts.
    std::vector<fs::path> all;
    for (const auto& topic : fs::directory_iterator(SCRIPTS_DIR)) {
        if (!topic.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(topic.path()))
            if (entry.path().extension() == ".gs" && entry.path().filename().string()[0] != '_')
                all.push_back(entry.path());
    }
    std::sort(all.begin(), all.end());
    return all;
}

std::string Name(const ::testing::TestParamInfo<fs::path>& info)
{
    std::string name = fs::relative(info.param, SCRIPTS_DIR).replace_extension().string();
    for (char& c : name)
        if (!isalnum((unsigned char)c)) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Do9, Script, ::testing::ValuesIn(Scripts()), Name);

} // namespace
