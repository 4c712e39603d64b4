/*
 * Tests ShellExecuteA, which hands documents, folders and addresses to an xdg-open found on PATH
 * and starts programs itself. SetUp builds a temporary tree and writes a recorder at bin/xdg-open
 * that logs to the file record. It puts bin first on PATH, and the m_here member makes the
 * temporary folder the current folder for the test. TearDown restores PATH. Record reads the log
 * and deletes it, so each Open is checked against its own launch. The log's first line is the
 * folder the launched program started in, and each later line is one argument in brackets.
 */
#include "Platform/w32.h"
#include "tests/Platform/ChildProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The desktop's handler is found on the PATH: a recorder named xdg-open in a
// folder of the test's own stands in for it.
class ShellExecute : public testing::Test {
protected:
    void SetUp() override
    {
        // Writing a placeholder creates the bin folder before the recorder is written into it.
        m_folder.Write("bin/.keep", "");
        m_folder.Write("Docs/Read Me.txt", "hello");
        WriteRecorder(m_folder.Path("bin/xdg-open"), m_folder.Path("record"));
        const char* path = getenv("PATH");
        // An unset PATH is kept as an empty string so TearDown always has a value to restore.
        // Putting bin first makes the recorder win over any real xdg-open.
        m_path = path ? path : "";
        setenv("PATH", (m_folder.Path("bin") + ":" + m_path).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_path.c_str(), 1); }

    intptr_t Open(LPCSTR file, LPCSTR parameters = nullptr, LPCSTR folder = nullptr, LPCSTR verb = "open")
    {
        // The handle-typed result is a status: values above 32 mean success, and smaller values
        // are SE_ERR codes.
        return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, verb, file, parameters, folder, SW_SHOW));
    }

    Lines Record()
    {
        Lines lines = WaitForRecord(m_folder.Path("record"));
        // Deleting the log means the next Record can only see lines from the next launch.
        std::filesystem::remove(m_folder.Path("record"));
        return lines;
    }

    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
    std::string m_path;
};

TEST_F(ShellExecute, DocumentsAndFoldersGoToTheHandlerByAbsoluteName)
{
    // Backslashes, any letter case and a relative name all resolve to the real file, which the
    // handler receives as an absolute path. The handler starts in the current folder.
    EXPECT_GT(Open("docs\\read me.TXT"), 32);
    EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[" + m_folder.Path("Docs/Read Me.txt") + "]"}));
    // With a folder given, the name is looked up there and the handler starts there. Parameters
    // are not passed for a document, and a null verb acts as open.
    EXPECT_GT(Open("Read Me.txt", "ignored for documents", "DOCS", nullptr), 32);
    EXPECT_EQ(Record(), (Lines{m_folder.Path("Docs"), "[" + m_folder.Path("Docs/Read Me.txt") + "]"}));
    // Verbs compare without regard to case, and a folder is opened the same way a document is.
    EXPECT_GT(Open("docs", nullptr, nullptr, "OPEN"), 32);
    EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[" + m_folder.Path("Docs") + "]"}));
}

TEST_F(ShellExecute, AddressesGoToTheHandlerAsTheyAre)
{
    // Addresses reach the handler unchanged, with &, $ and ; neither quoted nor expanded.
    for (const char* address : {"http://www.example.com/a?b=1&c=$x;y", "mailto:someone@example.com"}) {
        EXPECT_GT(Open(address), 32);
        EXPECT_EQ(Record(), (Lines{m_folder.Path(), std::string("[") + address + "]"}));
    }
}

TEST_F(ShellExecute, ProgramsAreStartedDirectlyWithTheirParameters)
{
    WriteRecorder(m_folder.Path("Docs/tool.exe"), m_folder.Path("record"));
    // Parameters are split like a command line: quotes group "two three" into one argument, and
    // $PATH arrives literally, not expanded.
    EXPECT_GT(Open("docs/TOOL.EXE", "one \"two three\" $PATH"), 32);
    EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[one]", "[two three]", "[$PATH]"}));
    // The program is found in the given folder and started there with no arguments.
    EXPECT_GT(Open("tool.exe", nullptr, "docs"), 32);
    EXPECT_EQ(Record(), (Lines{m_folder.Path("Docs")}));
}

// Only a name that says it is a program is run. A document goes to the
// desktop's opener, whatever its first bytes and its mode: a text starting
// with "MZ" is not handed to Wine, a script named as a document not run.
TEST_F(ShellExecute, DocumentsAreOpenedByTheirNameNeverRun)
{
    // Every recorder in this test logs to ran, so any run at all would create that file.
    WriteRecorder(m_folder.Path("bin/wine"), m_folder.Path("ran"));
    // The text file begins with MZ, yet it must still go to the opener.
    m_folder.Write("readme.txt", std::string("MZ\x90\0\3\0\0\0", 8));
    WriteRecorder(m_folder.Path("vorbo.ini"), m_folder.Path("ran"));
    WriteRecorder(m_folder.Path("tool.sh"), m_folder.Path("ran"));
    for (const char* name : {"readme.txt", "vorbo.ini", "tool.sh"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(Open(name, "-x"), 32);
        EXPECT_EQ(Record(), (Lines{m_folder.Path(), "[" + m_folder.Path(name) + "]"}));
    }
    // The message prints what ran, if anything did.
    EXPECT_FALSE(m_folder.Exists("ran")) << m_folder.Read("ran");
}

TEST_F(ShellExecute, FailuresAreSmallNumbers)
{
    // A missing, empty or null file name gives SE_ERR_FNF. A missing folder gives SE_ERR_PNF. An
    // unknown verb gives SE_ERR_NOASSOC.
    EXPECT_EQ(Open("missing.txt"), SE_ERR_FNF);
    EXPECT_EQ(Open(""), SE_ERR_FNF);
    EXPECT_EQ(Open(nullptr), SE_ERR_FNF);
    EXPECT_EQ(Open("Read Me.txt", nullptr, "nowhere"), SE_ERR_PNF);
    EXPECT_EQ(Open("docs\\read me.txt", nullptr, nullptr, "print"), SE_ERR_NOASSOC);
    // With no xdg-open anywhere on PATH, a document has no handler and the result is
    // SE_ERR_NOASSOC.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(Open("docs\\read me.txt"), SE_ERR_NOASSOC) << "no handler";
}

} // namespace
