/*
 * Tests the script library's file functions by calling each one by name through CallFn, which
 * leaves the return value in m_result, and then checking the files that m_folder, a scratch
 * folder, holds afterwards. FileLib opens and closes handles through the library itself, so the
 * machine counts them as open. FileWalk compiles a small script whose callbacks append each entry
 * to a global, which makes the order of gs_filefind visible as text. Errors() gives the script
 * error codes raised, so most tests end by expecting none.
 */
#include "tests/Gs/LibRuntime.h"
#include "tests/support/FolderLink.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

// Fixture for the single-call tests; every call shares the machine and the scratch folder that
// LibRuntime sets up.
class FileLib : public LibRuntime {
protected:
    // A file opened and closed through the library, as a script does: the
    // library takes only handles it opened for the machine.
    f9File* Open(const char* name, int mode)
    {
        CallFn("gs_fileopen", {Text(name), Int(mode)});
        // A failed open still answers with a pointer value whose p is null, as OpenSeekTellClose
        // checks, so null means failure either way.
        return m_result.type == GS_PTR ? static_cast<f9File*>(m_result.p) : nullptr;
    }
    void Close(f9File* file)
    {
        CallFn("gs_fileclose", {Ptr(file)});
        // Closing answers 1 only for a handle the machine has open; null and unknown handles
        // answer 0, as the refusal tests show.
        EXPECT_EQ(m_result.i, 1);
    }
};

// The result is 1 only when the line read has text, so an empty line and the end of the file both
// give 0 with "". For "\n\r\nx" the calls give 0, 0, 1 with "x", then 0 at the end.
TEST_F(FileLib, ReadTextSplitsLinesAtLineFeedsAndDropsOneCarriageReturn)
{
    struct {
        const char* what;
        std::string bytes;
        std::vector<std::pair<int, std::string>> lines; // result and text of each call
    } cases[] = {
        {"CR LF lines", "ab\r\nc", {{1, "ab"}, {1, "c"}, {0, ""}}},
        {"empty lines", "\n\r\nx", {{0, ""}, {0, ""}, {1, "x"}, {0, ""}}},
        {"one CR removed", "x\r\r\n", {{1, "x\r"}, {0, ""}}},
        {"CR inside", "a\rb\n", {{1, "a\rb"}, {0, ""}}},
        {"longer than the buffer steps", std::string(150, 'z') + "\r\nq", {{1, std::string(150, 'z')}, {1, "q"}}},
        {"empty file", "", {{0, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("lines.txt", c.bytes);
        f9File* file = Open("lines.txt", F9_READ);
        ASSERT_NE(file, nullptr);
        // Starting with text shows that every call replaces the variable, even a call that answers
        // 0.
        gsObj s = Text("old text");
        for (const auto& [result, text] : c.lines) {
            CallFn("gs_filereadtext", {Ref(&s), Ptr(file)});
            EXPECT_EQ(m_result.i, result);
            ASSERT_EQ(s.type, GS_STR);
            EXPECT_EQ(std::string(s.s), text);
            // size counts the terminating NUL, so "ab" has size 3.
            EXPECT_EQ(s.size, (int)text.size() + 1);
        }
        gso_del(&s);
        Close(file);
    }
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// A VOID text and an empty text each still write a line end and answer 1.
TEST_F(FileLib, WriteTextEndsEveryLineWithCrLf)
{
    f9File* file = Open("out.txt", F9_WRITE);
    ASSERT_NE(file, nullptr);
    for (const char* text : {"hi", (const char*)nullptr, ""}) {
        CallFn("gs_filewritetext", {Text(text), Ptr(file)});
        EXPECT_EQ(m_result.i, 1) << (text ? text : "VOID");
    }
    Close(file);
    // Three calls give "hi\r\n", then "\r\n" for VOID and "\r\n" for "".
    EXPECT_EQ(m_folder.Read("out.txt"), "hi\r\n\r\n\r\n");
}

// Values are copied as their raw four bytes, with no conversion.
TEST_F(FileLib, ValuesAreFourBytesInMachineOrder)
{
    f9File* file = Open("values.bin", F9_WRITEREAD);
    ASSERT_NE(file, nullptr);
    CallFn("gs_filewriteint", {Int(0x01020304), Ptr(file)});
    EXPECT_EQ(m_result.i, 1);
    CallFn("gs_filewritefloat", {Flt(1.5f), Ptr(file)});
    EXPECT_EQ(m_result.i, 1);
    // Two bytes written after the eight bytes of values leave a tail too short for a third read.
    F9_FileWrite("xy", 2, file);
    F9_FileSeek(file, 0, 0);

    gsObj i = Int(7), f = Flt(0.0f);
    CallFn("gs_filereadint", {Ref(&i), Ptr(file)});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(i.type, GS_INT);
    EXPECT_EQ(i.i, 0x01020304);
    CallFn("gs_filereadfloat", {Ref(&f), Ptr(file)});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(f.type, GS_FLT);
    EXPECT_EQ(f.f, 1.5f);
    CallFn("gs_filereadint", {Ref(&i), Ptr(file)});
    EXPECT_EQ(m_result.i, 0) << "two bytes left";
    // A read that finds fewer than four bytes answers 0 and leaves i as it was.
    EXPECT_EQ(i.i, 0x01020304) << "a short read changes nothing";
    Close(file);

    float half = 1.5f;
    // The expected bytes are spelled in little-endian order, so this expectation holds only on a
    // little-endian machine.
    std::string expected = "\x04\x03\x02\x01" + std::string((const char*)&half, 4) + "xy";
    EXPECT_EQ(m_folder.Read("values.bin"), expected);
}

// The size argument may be 0 up to the string's size with its NUL (7 here). Writes of 3, 0 and 7
// succeed, and 8, -1 and a VOID buffer fail, so the file ends at 3 + 0 + 7 = 10.
TEST_F(FileLib, DataUsesTheStringAsAByteBuffer)
{
    f9File* file = Open("data.bin", F9_WRITEREAD);
    ASSERT_NE(file, nullptr);
    gsObj s = Text("abcdef"); // size 7, the NUL included
    gsObj none = Text(nullptr);
    struct {
        gsObj* buffer;
        int size, result;
    } writes[] = {{&s, 3, 1}, {&s, 0, 1}, {&s, 7, 1}, {&s, 8, 0}, {&s, -1, 0}, {&none, 0, 0}};
    for (const auto& w : writes) {
        CallFn("gs_filewritedata", {Ref(w.buffer), Int(w.size), Ptr(file)});
        EXPECT_EQ(m_result.i, w.result) << w.size;
    }
    EXPECT_EQ(F9_FileTell(file), 10);

    // From offset 1, four bytes "bcab" overwrite the start of the "......" buffer. That leaves 5
    // bytes, so a 7-byte read fails, and 8 is more than the 7-byte buffer holds.
    F9_FileSeek(file, 1, 0);
    gsObj in = Text("......");
    CallFn("gs_filereaddata", {Ref(&in), Int(4), Ptr(file)});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(std::string(in.s, 6), "bcab..");
    CallFn("gs_filereaddata", {Ref(&in), Int(7), Ptr(file)});
    EXPECT_EQ(m_result.i, 0) << "5 bytes left";
    CallFn("gs_filereaddata", {Ref(&in), Int(8), Ptr(file)});
    EXPECT_EQ(m_result.i, 0) << "more than the buffer holds";
    Close(file);
    EXPECT_EQ(m_folder.Read("data.bin"), std::string("abcabcdef\0", 10));
    gso_del(&s);
    gso_del(&in);
}

// Names are matched without regard to case, with backslash separators, so "DATA\TEN.TXT" opens
// Data/ten.txt.
TEST_F(FileLib, OpenSeekTellClose)
{
    m_folder.Write("Data/ten.txt", "0123456789");
    CallFn("gs_fileopen", {Text("DATA\\TEN.TXT"), Int(F9_READ)});
    ASSERT_EQ(m_result.type, GS_PTR);
    void* file = m_result.p;
    ASSERT_NE(file, nullptr);
    CallFn("gs_fileseek", {Ptr(file), Int(4), Int(0)});
    EXPECT_EQ(m_result.i, 1);
    CallFn("gs_filetell", {Ptr(file)});
    EXPECT_EQ(m_result.i, 4);
    // Seeking to -99 from the start fails with 0.
    CallFn("gs_fileseek", {Ptr(file), Int(-99), Int(0)});
    EXPECT_EQ(m_result.i, 0);
    CallFn("gs_fileclose", {Ptr(file)});
    EXPECT_EQ(m_result.i, 1);
    // A missing file gives a null pointer and raises no script error.
    CallFn("gs_fileopen", {Text("missing.txt"), Int(F9_READ)});
    EXPECT_EQ(m_result.type, GS_PTR);
    EXPECT_EQ(m_result.p, nullptr);
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// Every call gets a null handle. tell answers -1 and the others answer 0, all as integers.
TEST_F(FileLib, NullHandleFailsWithoutAssertion)
{
    MessageBoxAnswer ignore(IDNO);
    gsObj s = Text("kept"), i = Int(3);
    struct {
        const char* name;
        std::vector<gsObj> args;
        int result;
    } cases[] = {
        {"gs_fileseek", {Ptr(nullptr), Int(0), Int(0)}, 0},
        {"gs_filetell", {Ptr(nullptr)}, -1},
        {"gs_filewriteint", {Int(1), Ptr(nullptr)}, 0},
        {"gs_filewritetext", {Text("x"), Ptr(nullptr)}, 0},
        {"gs_filewritedata", {Ref(&s), Int(1), Ptr(nullptr)}, 0},
        {"gs_filereadint", {Ref(&i), Ptr(nullptr)}, 0},
        {"gs_filereadtext", {Ref(&s), Ptr(nullptr)}, 0},
        {"gs_filereaddata", {Ref(&s), Int(1), Ptr(nullptr)}, 0},
        {"gs_fileclose", {Ptr(nullptr)}, 0},
    };
    for (auto& c : cases) {
        CallFn(c.name, c.args);
        EXPECT_EQ(m_result.type, GS_INT) << c.name;
        EXPECT_EQ(m_result.i, c.result) << c.name;
    }
    // Any message box would be answered No and counted, so a count of 0 shows that no assertion
    // box appeared.
    EXPECT_EQ(MessageBoxAnswer::Count(), 0);
    EXPECT_EQ(Errors(), std::vector<int>{});
    // The reference arguments must come back unchanged when the handle is refused.
    EXPECT_STREQ(s.s, "kept");
    EXPECT_EQ(i.i, 3);
    gso_del(&s);
}

// A handle that is not open (closed, closed twice, or any other pointer) is
// refused with the failure result, without reaching the file manager.
TEST_F(FileLib, HandlesThatAreNotOpenAreRefused)
{
    // The file is closed before the loop, so its pointer is stale, and &other was never a file at
    // all.
    f9File* file = Open("closed.txt", F9_WRITE);
    ASSERT_NE(file, nullptr);
    Close(file);
    gsObj s = Text("kept"), i = Int(3);
    int other = 0;
    for (void* handle : {(void*)file, (void*)&other}) {
        struct {
            const char* name;
            std::vector<gsObj> args;
            int result;
        } cases[] = {
            {"gs_fileseek", {Ptr(handle), Int(0), Int(0)}, 0},
            {"gs_filetell", {Ptr(handle)}, -1},
            {"gs_filewriteint", {Int(1), Ptr(handle)}, 0},
            {"gs_filewritetext", {Text("x"), Ptr(handle)}, 0},
            {"gs_filewritedata", {Ref(&s), Int(1), Ptr(handle)}, 0},
            {"gs_filereadint", {Ref(&i), Ptr(handle)}, 0},
            {"gs_filereadtext", {Ref(&s), Ptr(handle)}, 0},
            {"gs_filereaddata", {Ref(&s), Int(1), Ptr(handle)}, 0},
            {"gs_fileclose", {Ptr(handle)}, 0},
        };
        for (auto& c : cases) {
            CallFn(c.name, c.args);
            EXPECT_EQ(m_result.type, GS_INT) << c.name;
            EXPECT_EQ(m_result.i, c.result) << c.name;
        }
    }
    EXPECT_EQ(Errors(), std::vector<int>{});
    EXPECT_STREQ(s.s, "kept");
    EXPECT_EQ(i.i, 3);
    // The text write through the closed handle was refused, so the file stays as the first close
    // left it.
    EXPECT_EQ(m_folder.Read("closed.txt"), "");
    gso_del(&s);
}

// Files a script leaves open are closed with its machine.
TEST_F(FileLib, OpenFilesCloseWithTheMachine)
{
    // Open leaves its result in m_result, so the next call passes that handle without keeping it
    // anywhere else.
    ASSERT_NE(Open("left.txt", F9_WRITE), nullptr);
    CallFn("gs_filewritetext", {Text("open"), Ptr(m_result.p)});
    // Ending the machine closes the file it left open, which puts the written line on disk. A new
    // machine is then made so m_vm is usable again.
    gs_done(m_vm);
    m_vm = gs_init(128);
    EXPECT_EQ(m_folder.Read("left.txt"), "open\r\n");
}

// A line longer than the limit (or a file too large to read whole, without
// a line end) fails and leaves the variable as it was.
TEST_F(FileLib, ReadTextStopsAtTheLineLimit)
{
    // The limit is 1 << 20 = 1048576 characters of text in one line.
    const int limit = 1 << 20;
    // A gigabyte of zeros takes no room on disk. Devices such as /dev/zero,
    // the endless files, are no files the file layer opens.
    m_folder.Write("zeros.bin", "");
    // The file is sized, not written, so its 1 << 30 zero bytes never pass through memory.
    std::filesystem::resize_file(m_folder.Path("zeros.bin"), std::uintmax_t(1) << 30);
    struct {
        const char* what;
        const char* name;
        std::string bytes;
        int result;
        size_t length;
    } cases[] = {
        {"at the limit", "long.txt", std::string(limit, 'z') + "\n", 1, (size_t)limit},
        {"beyond the limit", "long.txt", std::string(limit + 1, 'z') + "\n", 0, 4},
        {"a gigabyte without a line end", "zeros.bin", "", 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // zeros.bin has no bytes in its case, so it is not rewritten, which would truncate the
        // resized file.
        if (!c.bytes.empty()) m_folder.Write(c.name, c.bytes);
        f9File* file = Open(c.name, F9_READ);
        ASSERT_NE(file, nullptr);
        gsObj s = Text("old!");
        CallFn("gs_filereadtext", {Ref(&s), Ptr(file)});
        EXPECT_EQ(m_result.i, c.result);
        // On failure the variable keeps "old!", so strlen stays 4 in both failing cases.
        ASSERT_NE(s.s, nullptr);
        EXPECT_EQ(strlen(s.s), c.length);
        gso_del(&s);
        Close(file);
    }
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// Each bad call raises exactly one error and gives the function's failure value, whose type
// varies: a pointer for open, a string for info, NUL for find, directory creation and INI writes,
// and an integer otherwise.
TEST_F(FileLib, ArgumentChecksRaiseOneErrorAndGiveTheFailureResult)
{
    gsObj i = Int(0), s = Text("x");
    struct {
        const char* name;
        std::vector<gsObj> args;
        int error;
        int type, result;
    } cases[] = {
        {"gs_fileopen", {}, gsErr::BADARGCOUNT, GS_PTR, 0},
        {"gs_fileopen", {Int(5), Int(0)}, gsErr::BADTYPE, GS_PTR, 0},
        {"gs_fileopen", {Text("a"), Text("b")}, gsErr::BADTYPE, GS_PTR, 0},
        {"gs_filetell", {Text("x")}, gsErr::BADTYPE, GS_INT, -1},
        {"gs_fileseek", {Ptr(nullptr)}, gsErr::BADARGCOUNT, GS_INT, 0},
        {"gs_filewriteint", {Flt(1.5f), Ptr(nullptr)}, gsErr::BADTYPE, GS_INT, 0},
        {"gs_filereadtext", {Ref(&i), Ptr(nullptr)}, gsErr::BADTYPE, GS_INT, 0},
        {"gs_filereadint", {Ref(nullptr), Ptr(nullptr)}, gsErr::NULLREF, GS_INT, 0},
        {"gs_filereadint", {Int(1), Ptr(nullptr)}, gsErr::BADTYPE, GS_INT, 0},
        {"gs_filewritedata", {Ref(&s), Int(1)}, gsErr::BADARGCOUNT, GS_INT, 0},
        {"gs_fileinfo", {Int(1)}, gsErr::BADTYPE, GS_STR, 0},
        {"gs_filedelete", {Text("a"), Text("b")}, gsErr::BADARGCOUNT, GS_INT, 0},
        {"gs_filefind", {Text(""), Text("cb")}, gsErr::BADARGCOUNT, GS_NUL, 0},
        {"gs_directorycreate", {Int(1)}, gsErr::BADTYPE, GS_NUL, 0},
        {"gs_inigetint", {Text("a.ini"), Text("s"), Text("k"), Int(5)}, gsErr::BADTYPE, GS_INT, 0},
        {"gs_inigetstr", {Text("a.ini"), Text("s"), Text("k"), Ref(&i)}, gsErr::BADTYPE, GS_INT, 0},
        {"gs_inisetint", {Text("a.ini"), Text("s"), Text("k")}, gsErr::BADARGCOUNT, GS_NUL, 0},
        {"gs_inisetstr", {Text("a.ini"), Text("s"), Text("k"), Int(1)}, gsErr::BADTYPE, GS_NUL, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CallFn(c.name, c.args);
        // Errors() must hold exactly this call's one error, so the errors are read again on every
        // pass.
        EXPECT_EQ(Errors(), std::vector<int>{c.error});
        EXPECT_EQ(m_result.type, c.type);
        EXPECT_EQ(m_result.i, c.result);
    }
    // The failed INI calls created no file.
    EXPECT_FALSE(m_folder.Exists("a.ini"));
    gso_del(&s);
}

// The info text is ctime's 25 characters, newline included, followed by the size in decimal: "5"
// makes 26.
TEST_F(FileLib, InfoIsWriteTimeAndSizeOfFilesOnly)
{
    m_folder.Write("Info.txt", "12345");
    m_folder.Write("Data/x", "");
    time_t when = 1000000000; // 2001-09-09 01:46:40 UTC
    using FileClock = std::filesystem::file_time_type::clock;
    std::filesystem::last_write_time(m_folder.Path("Info.txt"),
                                     FileClock::from_sys(std::chrono::system_clock::from_time_t(when)));
    std::string expected = std::string(ctime(&when)) + "5";
    ASSERT_EQ(expected.size(), 26u);

    // Both a name with the wrong case and a wildcard find Info.txt, the only .txt file at the top.
    for (const char* name : {"info.txt", "*.TXT"}) {
        CallFn("gs_fileinfo", {Text(name)});
        EXPECT_EQ(ResultText(), expected) << name;
    }
    // A folder, a missing name, an empty name and VOID all give VOID.
    for (const char* name : {"data", "missing.txt", "", (const char*)nullptr}) {
        CallFn("gs_fileinfo", {Text(name)});
        EXPECT_EQ(ResultText(), "<void>") << (name ? name : "VOID");
    }
}

TEST_F(FileLib, DeleteAndDirectories)
{
    m_folder.Write("old.txt", "x");
    // Deleting ignores case and answers nonzero on success; a second delete of the same file
    // answers 0.
    CallFn("gs_filedelete", {Text("OLD.TXT")});
    EXPECT_NE(m_result.i, 0);
    EXPECT_FALSE(m_folder.Exists("old.txt"));
    CallFn("gs_filedelete", {Text("old.txt")});
    EXPECT_EQ(m_result.i, 0);

    // The current folder is the scratch folder while the test runs.
    CallFn("gs_directoryget", {Int(1), Int(2)}); // arguments are not looked at
    EXPECT_EQ(ResultText(), m_folder.Path());
    CallFn("gs_directorycreate", {Text("Saves")});
    EXPECT_EQ(m_result.type, GS_NUL);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path("Saves")));
    // Setting the folder also ignores case: "saves" enters Saves.
    CallFn("gs_directoryset", {Text("saves")});
    EXPECT_NE(m_result.i, 0);
    // Linux spells the folder as it is on disk, Windows as it was set.
#ifdef _WIN32
    const char* saves = "\\saves";
#else
    const char* saves = "/Saves";
#endif
    CallFn("gs_directoryget", {});
    EXPECT_EQ(ResultText(), m_folder.Path() + saves);
    // The result of ".." is not checked; the next set shows a failure leaves 0.
    CallFn("gs_directoryset", {Text("..")});
    CallFn("gs_directoryset", {Text("missing")});
    EXPECT_EQ(m_result.i, 0);
    // The folder is removed by a name in other case, and a second removal fails.
    CallFn("gs_directorydelete", {Text("SAVES")});
    EXPECT_NE(m_result.i, 0);
    CallFn("gs_directorydelete", {Text("saves")});
    EXPECT_EQ(m_result.i, 0);
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// SetUp builds a tree with a file at the top, a folder holding a file and a subfolder, and an
// empty folder. The script then records what gs_filefind reports: cb appends "name:folder",
// failing raises a type error on a folder's entry, and walk clears the record before each walk.
class FileWalk : public LibRuntime {
protected:
    void SetUp() override
    {
        LibRuntime::SetUp();
        m_folder.Write("Setup.EXE", "");
        m_folder.Write("Data/a.txt", "");
        m_folder.Write("Data/Deep/b.TXT", "");
        std::filesystem::create_directory(m_folder.Path("Zed"));
        ASSERT_EQ(Compile(R"(var g_walk;
            func cb(name, folder) { g_walk = g_walk + name + ":" + (str)folder + " "; }
            func failing(name, folder) { if (folder) { x = 1; x = "s"; } g_walk = g_walk + name + " "; }
            func walk(path, fn, recursive) { g_walk = ""; gs_filefind(path, fn, recursive); return g_walk; })"),
                  0);
    }

    std::string Walk(const char* path, const char* callback, int recursive)
    {
        // The walk itself must raise no error; a failing callback is tested through CallFn
        // directly.
        EXPECT_EQ(CallFn("walk", {Text(path), Text(callback), Int(recursive)}), 0);
        return ResultText();
    }
};

TEST_F(FileWalk, EntriesInListOrderEachFolderBeforeItsContents)
{
    // Names come lowercased with backslashes, a folder is flagged 1 and reported before its
    // contents, and a walk that is not recursive stays at the top level.
    EXPECT_EQ(Walk("", "cb", 1), "data:1 data\\a.txt:0 data\\deep:1 data\\deep\\b.txt:0 setup.exe:0 zed:1 ");
    EXPECT_EQ(Walk("", "cb", 0), "data:1 setup.exe:0 zed:1 ");
    EXPECT_EQ(Walk("Data\\", "cb", 1), "data\\a.txt:0 data\\deep:1 data\\deep\\b.txt:0 ");
    // A missing folder and an unknown callback both give an empty walk, without an error.
    EXPECT_EQ(Walk("missing\\", "cb", 1), "");
    EXPECT_EQ(Walk("", "nosuchfunction", 1), "");
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(FileWalk, LinkedFolderIsReportedButNotEntered)
{
    // Entering this one would lead back up, without end.
    if (!MakeFolderLink("..", m_folder.Path("Data/Up"))) GTEST_SKIP() << "this system makes no folder links here";
    EXPECT_EQ(Walk("", "cb", 1), "data:1 data\\a.txt:0 data\\deep:1 data\\deep\\b.txt:0 data\\up:1 setup.exe:0 zed:1 ");
    EXPECT_EQ(Walk("Data\\", "cb", 1), "data\\a.txt:0 data\\deep:1 data\\deep\\b.txt:0 data\\up:1 ");
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(FileWalk, FailingCallbackEndsTheWalkAndTheCallingScript)
{
    // data is the first entry and is a folder, so failing raises the type error before appending.
    // The walk stops there, walk itself ends with that error, and g_walk is left empty.
    EXPECT_EQ(CallFn("walk", {Text(""), Text("failing"), Int(1)}), gsErr::BADTYPE);
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::BADTYPE}) << "data, the first entry, fails";
    int g = m_vm->m_env->FindVar("g_walk");
    ASSERT_GE(g, 0);
    EXPECT_STREQ(m_vm->m_env->GetVar(g)->m_value.s, "");
}

// A callback that walks again nests to a fixed depth, where the walk fails
// and every walk above it ends.
TEST_F(FileWalk, WalksInsideCallbacksNestToABound)
{
    // again walks from inside its own callback, so each level counts one call and then nests
    // deeper on its first entry.
    ASSERT_EQ(Compile(R"(var g_calls;
        func again(name, folder) { g_calls = g_calls + 1; gs_filefind("", "again", 0); }
        func nest() { g_calls = 0; gs_filefind("", "again", 0); return g_calls; })"),
              0);
    EXPECT_EQ(CallFn("nest", {}), gsErr::STACKOVERFLOW);
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::STACKOVERFLOW});
    int g = m_vm->m_env->FindVar("g_calls");
    ASSERT_GE(g, 0);
    // Sixteen callbacks ran before the nested walk failed; no call above it went on to a second
    // entry.
    EXPECT_EQ(m_vm->m_env->GetVar(g)->m_value.i, 16);
}

// The file name and the section are matched without regard to case. Integer values follow C
// notation: 0x10 is 16 and a leading 0 makes 010 octal, 8.
TEST_F(FileLib, IniIntegersAreReadTheCWay)
{
    m_folder.Write("Game.ini",
                   "[Video]\r\ndec=42\r\nhex=0x10\r\noct=010\r\nneg=-7\r\nbad=abc\r\nempty=\r\nstr=hello\r\n");
    ASSERT_EQ(Compile(R"(
            func geti(key) { v = 99; r = gs_inigetint("game.ini", "VIDEO", key, &v); return {r, v}; }
            func gets(key) { v = "keep"; r = gs_inigetstr("game.ini", "video", key, &v); return {r, v}; })"),
              0);
    struct {
        const char* key;
        int result, value;
    } ints[] = {{"dec", 1, 42}, {"hex", 1, 16},   {"oct", 1, 8},      {"neg", 1, -7},
                {"bad", 0, 99}, {"empty", 0, 99}, {"missing", 0, 99}, {"str", 0, 99}};
    for (const auto& c : ints) {
        CallFn("geti", {Text(c.key)});
        ASSERT_EQ(m_result.type, GS_TAB) << c.key;
        EXPECT_EQ(m_result.o[0].i, c.result) << c.key;
        EXPECT_EQ(m_result.o[1].i, c.value) << c.key;
    }
    struct {
        const char* key;
        int result;
        const char* value;
    } texts[] = {{"str", 1, "hello"}, {"dec", 1, "42"}, {"empty", 0, "keep"}, {"missing", 0, "keep"}};
    for (const auto& c : texts) {
        CallFn("gets", {Text(c.key)});
        ASSERT_EQ(m_result.type, GS_TAB) << c.key;
        EXPECT_EQ(m_result.o[0].i, c.result) << c.key;
        EXPECT_STREQ(m_result.o[1].s, c.value) << c.key;
    }
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// A folder deep enough that its INI file's full path is longer than 255
// characters still has its settings read and written.
TEST_F(FileLib, IniFilesWorkInFoldersWithLongPaths)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows profile functions take no path longer than MAX_PATH";
#else
    // Seven 51-character segments add 357 characters to the folder path, more than 255.
    std::string deep;
    for (char c : std::string("abcdefg")) deep += std::string(50, c) + "/";
    // Writing .keep creates the whole chain of folders.
    m_folder.Write(deep + ".keep", "");
    CurrentFolderScope inside(m_folder.Path(deep));
    gsObj v = Int(0);
    ASSERT_EQ(Do("gs_inisetint(\"vorbo.ini\", \"VIDEO\", \"width\", 800);"
                 "gs_inisetstr(\"vorbo.ini\", \"AUDIO\", \"driver\", \"alsa\");"),
              0);
    // A missing file is created, and each new section is appended with CR LF line ends.
    EXPECT_EQ(m_folder.Read(deep + "vorbo.ini"), "[VIDEO]\r\nwidth=800\r\n[AUDIO]\r\ndriver=alsa\r\n");
    CallFn("gs_inigetint", {Text("vorbo.ini"), Text("VIDEO"), Text("width"), Ref(&v)});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_EQ(v.i, 800);
    gsObj text = Text("keep");
    CallFn("gs_inigetstr", {Text("vorbo.ini"), Text("AUDIO"), Text("driver"), Ref(&text)});
    EXPECT_EQ(m_result.i, 1);
    EXPECT_STREQ(text.s, "alsa");
    gso_del(&text);
    EXPECT_EQ(Errors(), std::vector<int>{});
#endif
}

TEST_F(FileLib, IniWritesMakeTheNameAbsoluteAndNeverDeleteByVoid)
{
    m_folder.Write("Game.ini", "[Video]\r\nwidth=640\r\n");
    m_folder.Write("Sub/.keep", "");
    // In the script text, "..\\game.ini" decodes to one backslash, so after entering sub the name
    // leads back up to Game.ini. 0x320 = 800 replaces 640. A VOID value writes an empty "device=",
    // while a VOID key or section writes nothing.
    ASSERT_EQ(Do("gs_directoryset(\"sub\");"
                 "gs_inisetint(\"..\\\\game.ini\", \"Video\", \"width\", 0x320);"
                 "gs_inisetstr(\"..\\\\game.ini\", \"Audio\", \"driver\", \"alsa\");"
                 "gs_inisetstr(\"..\\\\game.ini\", \"Audio\", \"device\", VOID);"
                 "gs_inisetstr(\"..\\\\game.ini\", \"Video\", VOID, \"x\");"
                 "gs_inisetint(\"..\\\\game.ini\", VOID, \"width\", 1);"
                 "gs_directoryset(\"..\");"),
              0);
    EXPECT_EQ(m_folder.Read("Game.ini"), "[Video]\r\nwidth=800\r\n[Audio]\r\ndriver=alsa\r\ndevice=\r\n");
    std::string longname(300, 'n');
    // A null reference is caught first and raises NULLREF, whatever the name's length.
    CallFn("gs_inigetint", {Text(longname.c_str()), Text("Video"), Text("width"), Ref(nullptr)});
    EXPECT_EQ(Errors(), std::vector<int>{gsErr::NULLREF});
    gsObj v = Int(5);
    // With a valid reference, the 300-character name answers 0 and leaves v at 5.
    CallFn("gs_inigetint", {Text(longname.c_str()), Text("Video"), Text("width"), Ref(&v)});
    EXPECT_EQ(m_result.i, 0);
    EXPECT_EQ(v.i, 5);
}

} // namespace
