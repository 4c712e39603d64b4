/*
 * Tests the logging, capture, assertion and guard facilities, reading back what each one wrote.
 * The LogFile fixture works in a fresh current folder under a short file name. It points the log
 * away and resets the channels when each test ends. The assertion cases answer a stubbed message
 * box. On Windows a vectored exception handler catches the breakpoint that CANCEL triggers. The
 * guard tests check the chain of function names that D9_EngineGuard reports, and its true or false
 * result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Engine/Common/D9Engine.h"
#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Platform/w32.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

// The log is a text file: read as text, so Windows' CR LF line ends read as
// the line feeds written.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The log file by the short name the program gives it, in a fresh current
// folder: log file names are limited to 31 characters, shorter than many a
// temporary folder's path.
class LogFile : public ::testing::Test {
protected:
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the log is pointed away from
        // setup.log while the temporary folder is still current.
        D9_LogInit("", nullptr);
        D9_LogInitChannels(0);
    }
    TempFolder m_folder;
    // Declared after m_folder, so it is built once the folder exists and destroyed before
    // m_folder.
    CurrentFolderScope m_current{m_folder.Path()};
    const std::string m_file = "setup.log";
};

TEST_F(LogFile, SwitchOffWritesOnlyFailureChannels)
{
    {
        std::ofstream old(m_file);
        old << "previous run\n";
    }
    D9_LogInit(m_file.c_str(), nullptr);
    // D9_LogInit removes an earlier file, and nothing is created before the first write.
    EXPECT_FALSE(std::filesystem::exists(m_file)) << "a new log starts fresh";
    D9_LogInitChannels(0);
    D9_Log(D9_LOG_SYS, "sys %d\n", 1);
    D9_Log(D9_LOG_DBG, "dbg\n");
    D9_Log(D9_LOG_NUL, "nul\n");
    D9_Log(D9_LOG_ERR, "err\n");
    // Channels outside 0..63 write nothing; with the switch off, only SYS and ERR reach the file
    // here, giving "sys 1\nerr\n".
    D9_Log(64, "out of range\n");
    D9_Log(-1, "out of range\n");
    EXPECT_EQ(ReadFile(m_file), "sys 1\nerr\n");
}

TEST_F(LogFile, SwitchOnWritesDebugChannelsButNotUnusedOnes)
{
    D9_LogInit(m_file.c_str(), nullptr);
    // With the switch on, NUL and APP pass, but channels 11 and 63 still write nothing: the table
    // gives channel 11 no flags.
    D9_LogInitChannels(1);
    D9_Log(D9_LOG_NUL, "a");
    D9_Log(D9_LOG_APP, "b");
    D9_Log(11, "c");
    D9_Log(63, "d");
    EXPECT_EQ(ReadFile(m_file), "ab");
}

TEST_F(LogFile, LongMessageIsWholeInFileAndCutElsewhere)
{
    LogCapture log(0);
    D9_LogInit(m_file.c_str(), nullptr);
    std::string callback;
    // A lambda with no captures is needed to convert to a function pointer, so it reaches the
    // local string through this static.
    static std::string* s_callback;
    s_callback = &callback;
    // A null name keeps the file opened above and only adds the callback.
    D9_LogInit(nullptr, [](int, const char* m) {
        *s_callback += m;
        return 0;
    });
    std::string text(2000, 'x');
    // The last character differs, so a cut shows: the callback and the capture keep only the first
    // 1023 characters, all 'x'.
    text[1999] = 'y';
    D9_LogCapture(1);
    D9_Log(D9_LOG_SYS, "%s", text.c_str());
    D9_LogCapture(0);
    EXPECT_EQ(ReadFile(m_file), text);
    EXPECT_EQ(callback, text.substr(0, 1023));
    EXPECT_EQ(std::string(D9_LogCaptureText()), text.substr(0, 1023));
}

TEST(Log, ChannelTableDefaultsAndLimits)
{
    const d9LogChannel* c = D9_LogGetChannel(20);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(D9_LogGetChannel(64), nullptr);
    EXPECT_EQ(D9_LogGetChannel(-1), nullptr);
    D9_LogSetChannel(64, "X", 15, 0); // ignored
    // The name is cut to its first 31 characters.
    D9_LogSetChannel(30, "a-name-longer-than-thirty-one-characters", 15, 0x12345678);
    EXPECT_STREQ(D9_LogGetChannel(30)->m_name, "a-name-longer-than-thirty-one-c");
    D9_LogSetChannel(30, "", 0, 0xFFFFFFFF);
    // The checks below read the table as D9_LogInitChannels(0) leaves it.
    D9_LogInitChannels(0);
    EXPECT_STREQ(D9_LogGetChannel(9)->m_name, "GS ");
    EXPECT_EQ(D9_LogGetChannel(9)->m_flags, 14);
    EXPECT_EQ(D9_LogGetChannel(1)->m_flags, 15);
    EXPECT_EQ(D9_LogGetChannel(5)->m_color, 0xFF005000u);
    EXPECT_EQ(D9_LogGetChannel(11)->m_flags, 0);
}

TEST(Log, CaptureKeepsTextUntilSwitchedOnAgain)
{
    LogCapture log;
    D9_LogCapture(1);
    D9_Log(D9_LOG_SYS, "one ");
    D9_LogCapture(1); // already on: keeps its content
    D9_Log(D9_LOG_SYS, "two ");
    D9_LogCapture(0);
    D9_Log(D9_LOG_SYS, "three ");
    EXPECT_STREQ(D9_LogCaptureText(), "one two ");
    // Switching capture on again after it was off empties the text.
    D9_LogCapture(1);
    EXPECT_STREQ(D9_LogCaptureText(), "");
    D9_LogCapture(0);
}

TEST(Log, CaptureBufferDropsWhatDoesNotFit)
{
    LogCapture log;
    D9_LogCapture(1);
    // Thirty messages of 50 characters make 1500: the capture keeps the first 1023 and drops the
    // rest.
    for (int i = 0; i < 30; i++) D9_Log(D9_LOG_SYS, "%s", std::string(50, char('a' + i % 26)).c_str());
    D9_LogCapture(0);
    EXPECT_EQ(strlen(D9_LogCaptureText()), 1023u);
    EXPECT_EQ(log.Text().size(), 1500u) << "the log itself is unaffected";
}

// The answer is fed to the stubbed box; tail is the log text after the box's text; throws and
// breaks say whether a d9Exception escapes and whether one breakpoint is hit.
struct AssertCase {
    const char* name;
    int answer;
    const char* tail;
    bool throws;
    bool breaks;
};

#ifdef _WIN32
// Windows ends a program whose breakpoint no debugger takes. While it lives,
// this stands in for an attached debugger that is told to go on: it counts
// each breakpoint and resumes after its instruction (int3, one byte).
class DebuggerGoesOn {
public:
    // The handler is put first in the chain, and the count restarts for each instance.
    DebuggerGoesOn() : m_handler(AddVectoredExceptionHandler(1, OnException)) { s_breaks = 0; }
    ~DebuggerGoesOn() { RemoveVectoredExceptionHandler(m_handler); }
    DebuggerGoesOn(const DebuggerGoesOn&) = delete;
    DebuggerGoesOn& operator=(const DebuggerGoesOn&) = delete;
    static int Breaks() { return s_breaks; }

private:
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* info)
    {
        if (info->ExceptionRecord->ExceptionCode != EXCEPTION_BREAKPOINT) return EXCEPTION_CONTINUE_SEARCH;
        s_breaks++;
        info->ContextRecord->Rip = (DWORD64)info->ExceptionRecord->ExceptionAddress + 1;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    static inline int s_breaks = 0;
    PVOID m_handler;
};
#endif

class Assertion : public ::testing::TestWithParam<AssertCase> {};

TEST_P(Assertion, AnswersDecideWhatHappens)
{
    LogCapture log;
    MessageBoxAnswer box(GetParam().answer);
#ifdef _WIN32
    DebuggerGoesOn debugger;
#endif
    bool continued = false, thrown = false;
    int line = 0;
    try {
        int x = 1;
        // The assertion sits on the next line, so the expected head can name its line.
        line = __LINE__ + 1;
        D9_ASSERT_IN(x == 2, "cTest::Check");
        continued = true;
    } catch (const d9Exception&) {
        thrown = true;
    }
    // The box text and the start of the log are the same for all three answers. Only the tail
    // differs: NO continues, CANCEL breaks and then continues, and YES ends with an exit that
    // throws.
    std::string head = "ASSERT: x == 2\n[cTest::Check; " + std::to_string(line) + "; " + __FILE__ +
                       "]\nChoose YES to exit, NO to ignore and CANCEL to break.\n";
    EXPECT_EQ(log.Text(), head + GetParam().tail);
    EXPECT_EQ(thrown, GetParam().throws);
    EXPECT_EQ(continued, !GetParam().throws);
    EXPECT_EQ(MessageBoxAnswer::Count(), 1);
    EXPECT_EQ(MessageBoxAnswer::LastCaption(), "ASSERTION FAILED");
    EXPECT_EQ(MessageBoxAnswer::LastText(), head);
    EXPECT_EQ(MessageBoxAnswer::LastType(), (unsigned)(MB_YESNOCANCEL | MB_ICONWARNING));
#ifdef _WIN32
    EXPECT_EQ(DebuggerGoesOn::Breaks(), GetParam().breaks ? 1 : 0);
#endif
    D9_LogCapture(0);
}

INSTANTIATE_TEST_SUITE_P(Log, Assertion,
                         ::testing::Values(AssertCase{"No", IDNO, "CONTINUE.\n", false, false},
                                           AssertCase{"Cancel", IDCANCEL, "BREAK.\nCONTINUE.\n", false, true},
                                           AssertCase{"Yes", IDYES, "ERROREXIT: Assertion Failed\n", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

void Inner()
{
    // Three nested guards: the chain lists the innermost name first, and D9_EngineGuard adds
    // "main" last.
    D9_Guard("cInner::Fail", [] { D9_ErrorExit("disk on fire"); });
}
void Middle()
{
    D9_Guard("cMiddle::Call", [] { Inner(); });
}
void Outer()
{
    D9_Guard("Outer", [] { Middle(); });
}

TEST(Guard, ChainEndsInTheEntryName)
{
    LogCapture log;
    MessageBoxAnswer box(IDOK);
    // False because an exception ended the entry; an entry that returns gives true, as tested
    // below.
    EXPECT_FALSE(D9_EngineGuard(Outer));
    const char* expected = "ERROREXIT: disk on fire\ncInner::Fail < cMiddle::Call < Outer < main\n";
    EXPECT_EQ(log.Text(), expected);
    EXPECT_EQ(MessageBoxAnswer::LastCaption(), "EXCEPTION");
    EXPECT_EQ(MessageBoxAnswer::LastText(), expected);
    EXPECT_EQ(MessageBoxAnswer::LastType(), (unsigned)(MB_OK | MB_ICONWARNING));
}

TEST(Guard, AssertionExitStartsTheExceptionBox)
{
    LogCapture log;
    MessageBoxAnswer box(IDYES);
    D9_EngineGuard([] {
        D9_Guard("f", [] {
            D9_ASSERT(false);
            return 0;
        });
    });
    // The YES answer throws from inside guard f, so the exception box starts with the assertion's
    // exit line.
    EXPECT_EQ(MessageBoxAnswer::LastText(), "ERROREXIT: Assertion Failed\nf < main\n");
}

TEST(Guard, ForeignExceptionIsNamedOnce)
{
    LogCapture log;
    MessageBoxAnswer box(IDOK);
    D9_EngineGuard([] { D9_Guard("g", [] { D9_Guard("f", []() -> int { throw std::runtime_error("x"); }); }); });
    // One line is logged, although the exception passed two guards.
    EXPECT_EQ(log.Text(), "Unknown exception caught in function fg < main\n");
}

TEST(Guard, EntryThatReturnsShowsNothing)
{
    LogCapture log;
    MessageBoxAnswer box(IDOK);
    int calls = 0;
    EXPECT_TRUE(D9_EngineGuard([&] { calls++; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(MessageBoxAnswer::Count(), 0);
}

TEST(Guard, PassesResultsThrough)
{
    int calls = 0;
    // The guard returns the lambda's value: ++calls is 1, and 1 + 41 is 42.
    int r = D9_Guard("h", [&] { return ++calls + 41; });
    EXPECT_EQ(r, 42);
    std::string s = D9_Guard("h", [] { return std::string("kept"); });
    EXPECT_EQ(s, "kept");
}

} // namespace
