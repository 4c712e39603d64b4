#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs call in a child process and gives what it returned (0-255), or -1
// when the child did not end: an open that waits for a pipe's other end never
// returns by itself, so the child is ended after a deadline far beyond what
// any open takes.
int InChild(const std::function<int()>& call)
{
    pid_t pid = fork();
    if (pid == 0) _exit(call());
    for (int waited = 0; waited < 10000; waited += 10) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// 1 when the stream opened, 0 when it did not.
int Opens(const char* name, const char* mode)
{
    FILE* file = _fsopen(name, mode, _SH_DENYNO);
    if (file) fclose(file);
    return file != nullptr;
}

class FileOpen : public testing::Test {
protected:
    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};

// A pipe, a folder or a device in a file's place is not opened, in any mode,
// and no open waits for a pipe's other end. (A link to one is replaced by an
// open that creates, as any link is.)
TEST_F(FileOpen, OnlyRegularFilesOpenAndNothingWaits)
{
    ASSERT_EQ(mkfifo(m_folder.Path("pipe").c_str(), 0666), 0);
    fs::create_directory(m_folder.Path("folder"));
    fs::create_symlink(m_folder.Path("pipe"), m_folder.Path("to-pipe"));
    const struct {
        const char* name;
        std::vector<const char*> modes;
    } cases[] = {
        {"pipe", {"rb", "r+b", "wb", "w+b", "ab", "wbx"}},
        {"PIPE", {"rb", "r+b", "wb", "w+b", "ab", "wbx"}},
        {"folder", {"rb", "r+b", "wb", "w+b", "ab", "wbx"}},
        {"/dev/null", {"rb", "r+b", "wb", "w+b", "ab", "wbx"}},
        {"to-pipe", {"rb", "r+b", "ab", "wbx"}},
    };
    for (const auto& c : cases) {
        for (const char* mode : c.modes) {
            SCOPED_TRACE(std::string(c.name) + " " + mode);
            EXPECT_EQ(InChild([&] { return Opens(c.name, mode); }), 0);
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InChild([&] { return _sopen(c.name, _O_RDONLY, _SH_DENYNO) < 0 ? 0 : 1; }), 0);
    }
    EXPECT_EQ(fs::status(m_folder.Path("pipe")).type(), fs::file_type::fifo) << "the pipe stays";
    EXPECT_TRUE(fs::is_symlink(m_folder.Path("to-pipe")));
}

// A link to a file reads through; a write never reaches what it leads to:
// creating or truncating replaces the link, anything else fails.
TEST_F(FileOpen, WritesNeverGoThroughALink)
{
    m_folder.Write("outside/target.txt", "target");
    const struct {
        const char* mode;
        bool opens;
        bool replaced; // the name is then a file of its own
    } cases[] = {
        {"rb", true, false}, {"r+b", false, false}, {"ab", false, false},
        {"wb", true, true},  {"w+b", true, true},   {"wbx", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::remove(m_folder.Path("link.txt"));
        fs::create_symlink(m_folder.Path("outside/target.txt"), m_folder.Path("link.txt"));
        FILE* file = _fsopen("link.txt", c.mode, _SH_DENYNO);
        EXPECT_EQ(file != nullptr, c.opens);
        if (file) {
            fputs("new", file);
            fclose(file);
        }
        EXPECT_EQ(fs::is_symlink(m_folder.Path("link.txt")), !c.replaced);
        EXPECT_EQ(m_folder.Read("link.txt"), c.replaced ? "new" : "target");
        EXPECT_EQ(m_folder.Read("outside/target.txt"), "target");
    }
    fs::create_symlink(m_folder.Path("outside/nothing.txt"), m_folder.Path("dangling.txt"));
    EXPECT_EQ(Opens("dangling.txt", "wb"), 1);
    EXPECT_FALSE(fs::is_symlink(m_folder.Path("dangling.txt")));
    EXPECT_FALSE(m_folder.Exists("outside/nothing.txt")) << "a link that leads nowhere makes nothing there";
}

// An exclusive create makes a new file or fails, whatever bears the name.
TEST_F(FileOpen, ExclusiveCreateMakesOnlyANewFile)
{
    m_folder.Write("old.txt", "kept");
    fs::create_symlink(m_folder.Path("nothing.txt"), m_folder.Path("dangling.txt"));
    const int flags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
    for (const char* name : {"old.txt", "OLD.TXT", "dangling.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(_sopen(name, flags, _SH_DENYNO, _S_IREAD | _S_IWRITE), 0);
    }
    EXPECT_EQ(m_folder.Read("old.txt"), "kept");
    EXPECT_FALSE(m_folder.Exists("nothing.txt"));

    int fd = _sopen("new.txt", flags, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    ASSERT_GE(fd, 0);
    FILE* file = _fdopen(fd, "wb");
    ASSERT_NE(file, nullptr);
    fputs("made", file);
    fclose(file);
    EXPECT_EQ(m_folder.Read("new.txt"), "made");
}

} // namespace
