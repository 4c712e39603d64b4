// The pak tool, run as a program on folders and archives made by the tests.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ArchiveBytes.h"
#include "tests/Files/FilesTest.h"

namespace {

namespace fs = std::filesystem;

// What one run of the tool gave: status is its exit code, or -1 when the shell did not exit
// normally; out and err are what it printed to standard output and standard error.
struct ToolRun {
    int status;
    std::string out, err;
};

// Every test works in the fixture's TempFolder, m_folder; Pak runs the tool from inside it, so the
// archive and folder names in args resolve there.
class PakTool : public ::testing::Test {
protected:
    // Runs "pak ARGS" in the test's folder.
    ToolRun Pak(const std::string& args)
    {
        // PAK_TOOL is a string literal joined at compile time. Output goes to out.txt and err.txt
        // in the test folder, so those two names show up in listings of that folder (see
        // ExtractNeverWritesOutsideTheFolder).
        std::string command = "cd '" + m_folder.Path() + "' && '" PAK_TOOL "' " + args + " >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        // A run killed by a signal gives -1, so a crash can never match an expected status of 0, 1
        // or 2.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, m_folder.Read("out.txt"), m_folder.Read("err.txt")};
    }
    // Every file under the folder, by path, with its bytes.
    std::map<std::string, std::string> Tree(const std::string& folder)
    {
        // Keys are paths relative to the given folder, written with forward slashes; values are
        // read through m_folder with paths relative to its root.
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder.Path(folder))) {
            // Only regular files become keys, so two trees that differ only in empty folders still
            // compare equal.
            if (entry.is_regular_file())
                tree[fs::relative(entry.path(), m_folder.Path(folder)).generic_string()] =
                    m_folder.Read(fs::relative(entry.path(), m_folder.Path()).string());
        }
        return tree;
    }
    // The names in a folder (hidden ones and links included), sorted.
    std::vector<std::string> Entries(const std::string& folder)
    {
        std::vector<std::string> names;
        // directory_iterator lists a link as its own entry without following it, which lets tests
        // see links the tool left in place.
        for (const auto& entry : fs::directory_iterator(m_folder.Path(folder)))
            names.push_back(entry.path().filename());
        // Sorted, so the result can be compared with a literal list whatever order the file system
        // gives.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempFolder m_folder;
};

TEST_F(PakTool, RoundTripIsExact)
{
    // The input mixes CRLF text, bytes including NULs, an empty file, 70000 bytes from Noise and
    // 50000 from Compressible, so any change to line ends or content breaks the comparison at the
    // end.
    std::string noise = Noise(70000);
    m_folder.Write("in/data/vorbo.inf", "game_title = Vorbo\r\n");
    m_folder.Write("in/data/gfx/noise.bin", noise);
    m_folder.Write("in/data/gfx/text.txt", Compressible(50000));
    m_folder.Write("in/empty", "");
    m_folder.Write("in/binary", std::string("\0\1\2\0", 4));
    // Two passes: one without a password and one with a password holding a space, quoted so the
    // shell hands it over as a single argument.
    for (const char* password : {"", " --password 's3cret word'"}) {
        SCOPED_TRACE(password);
        // The output folder is cleared each pass so the second extract is not compared with what
        // the first left behind.
        fs::remove_all(m_folder.Path("out"));
        ToolRun create = Pak(std::string("create game.pak in") + password);
        ASSERT_EQ(create.status, 0) << create.err;
        ToolRun extract = Pak(std::string("extract game.pak out") + password);
        ASSERT_EQ(extract.status, 0) << extract.err;
        // A good archive must extract without printing any warning.
        EXPECT_EQ(extract.err, "");
        EXPECT_EQ(Tree("out"), Tree("in"));
    }
    // The second pass recreated game.pak with the password, so listing it without one must fail.
    EXPECT_NE(Pak("list game.pak").status, 0) << "the password is needed";
}

TEST_F(PakTool, MembersAreNamedInLowerCaseWithBackslashes)
{
    m_folder.Write("in/Data/Vorbo.INF", "12345");
    m_folder.Write("in/readme.txt", "");
    // The archive is written inside the very folder being packed; the listing below shows it did
    // not become a member.
    ASSERT_EQ(Pak("create in/self.pak in").status, 0); // the archive is not packed into itself
    ToolRun list = Pak("list in/self.pak");
    EXPECT_EQ(list.status, 0);
    // Each listing line is the size right-aligned in ten columns, two spaces, then the name;
    // Data\Vorbo.INF appears as data\vorbo.inf.
    EXPECT_EQ(list.out, "         5  data\\vorbo.inf\n         0  readme.txt\n");
}

TEST_F(PakTool, FilesDifferingOnlyInCaseAreRefused)
{
    // A.txt and a.txt fold to the same member name a.txt.
    m_folder.Write("in/A.txt", "1");
    m_folder.Write("in/a.txt", "2");
    ToolRun create = Pak("create x.pak in");
    EXPECT_EQ(create.status, 1);
    EXPECT_NE(create.err.find("both become member a.txt"), std::string::npos) << create.err;
    // A refused create leaves no archive behind, not even a partial one.
    EXPECT_FALSE(m_folder.Exists("x.pak"));
}

TEST_F(PakTool, ExtractNeverWritesOutsideTheFolder)
{
    // Parent steps, rooted and drive paths, a dot component, an empty name and paths through a
    // link are all mixed with one ordinary member, ok\good.txt.
    const char* names[] = {
        "..\\up.txt",    "\\root.txt", "c:\\drive.txt",     "a\\..\\..\\up2.txt",        "a/../../up3.txt",
        "a\\.\\dot.txt", "",           "link\\through.txt", "link\\deeper\\through.txt", "ok\\good.txt"};
    std::string fat, data;
    for (const char* name : names) {
        // Each member holds the four bytes "evil" and follows the previous one, the first at byte
        // 28; the two 4s are the member's sizes.
        fat += PakEntry(0, (uint32_t)(28 + data.size()), 4, 4, name);
        data += "evil";
    }
    // 10 is the number of entries in fat, one per name.
    m_folder.Write("evil.pak", PakBytes(data, fat, 10));
    fs::create_directories(m_folder.Path("outside"));
    fs::create_directories(m_folder.Path("out"));
    fs::create_directory_symlink(m_folder.Path("outside"), m_folder.Path("out/link"));
    ToolRun extract = Pak("extract evil.pak out");
    EXPECT_EQ(extract.status, 1);
    EXPECT_NE(extract.err.find("refusing member ..\\up.txt"), std::string::npos) << extract.err;
    EXPECT_NE(extract.err.find("refusing member link\\through.txt"), std::string::npos) << extract.err;
    EXPECT_NE(extract.err.find("refusing member link\\deeper\\through.txt"), std::string::npos) << extract.err;
    // Only the ordinary member is written; every other name is refused, which is why the status is
    // 1.
    EXPECT_EQ(Tree("out"), (std::map<std::string, std::string>{{"ok/good.txt", "evil"}}));
    // The test folder holds nothing beyond what the test made, so none of the escaping names were
    // written next to out.
    EXPECT_EQ(m_folder.Entries(), (std::vector<std::string>{"err.txt", "evil.pak", "out", "out.txt", "outside"}));
    // Nothing was written through the link either.
    EXPECT_TRUE(fs::is_empty(m_folder.Path("outside")));
}

// A PAK archive whose members hold the given bytes one after another.
std::string PakOf(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string fat, data;
    for (const auto& [name, bytes] : members) {
        fat += PakEntry(0, (uint32_t)(28 + data.size()), (uint32_t)bytes.size(), (uint32_t)bytes.size(), name);
        data += bytes;
    }
    return PakBytes(data, fat, (uint32_t)members.size());
}

TEST_F(PakTool, ExtractReplacesLinksInTheFolderRatherThanWritingThrough)
{
    m_folder.Write("outside/victim.txt", "victim");
    m_folder.Write("outside/target.txt", "target");
    fs::create_directories(m_folder.Path("out"));
    // out/hard.txt shares its data with outside/victim.txt; out/sym.txt points at
    // outside/target.txt.
    fs::create_hard_link(m_folder.Path("outside/victim.txt"), m_folder.Path("out/hard.txt"));
    fs::create_symlink(m_folder.Path("outside/target.txt"), m_folder.Path("out/sym.txt"));
    m_folder.Write("out/old.txt", "old");
    m_folder.Write("x.pak", PakOf({{"hard.txt", "new!"}, {"sym.txt", "new!"}, {"old.txt", "newer"}}));
    ToolRun extract = Pak("extract x.pak out");
    EXPECT_EQ(extract.status, 1);
    EXPECT_NE(extract.err.find("refusing member sym.txt: its place in the folder is a link"), std::string::npos)
        << extract.err;
    // Neither file outside changed: the hard link was replaced by a new file (link count 1) rather
    // than written through, and the symlink was refused and left as it was.
    EXPECT_EQ(m_folder.Read("outside/victim.txt"), "victim");
    EXPECT_EQ(m_folder.Read("outside/target.txt"), "target");
    EXPECT_EQ(m_folder.Read("out/hard.txt"), "new!");
    EXPECT_EQ(m_folder.Read("out/old.txt"), "newer");
    EXPECT_EQ(fs::hard_link_count(m_folder.Path("out/hard.txt")), 1u);
    // No leftover temporary names, and sym.txt is still the link, since Entries does not follow
    // it.
    EXPECT_EQ(Entries("out"), (std::vector<std::string>{"hard.txt", "old.txt", "sym.txt"}));
}

TEST_F(PakTool, DamagedMembersFailTheExtractAndLeaveNothing)
{
    ZipMember corrupt{"m.txt", Compressible(3000)}, longer{"m.txt", Compressible(3000)};
    // The local header claims 10 bytes while the deflate data inflates to 3000.
    longer.localSize = 10;
    std::string corruptZip = ZipBytes({corrupt, {"ok.txt", "ok", 0}});
    // 30 fixed local-header bytes plus the five-byte name m.txt put this at the first byte of that
    // member's deflate data.
    corruptZip[30 + 5] = (char)0xFF; // block type 3 does not exist
    const struct {
        const char* what;
        std::string archive;
        const char* message;
    } cases[] = {
        {"a ZIP member whose deflate data is corrupt", corruptZip, "cannot read member m.txt: its data is damaged"},
        {"a ZIP member inflating past its length", ZipBytes({longer, {"ok.txt", "ok", 0}}),
         "cannot read member m.txt: its data is damaged"},
        {"a compressed PAK member with a length and no data",
         PakBytes("ok", PakEntry(1, 30, 0, 10, "m.txt") + PakEntry(0, 28, 2, 2, "ok.txt"), 2),
         "cannot read member m.txt: damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_folder.Path("out"));
        m_folder.Write("d.bin", c.archive);
        ToolRun extract = Pak("extract d.bin out");
        EXPECT_EQ(extract.status, 1);
        EXPECT_NE(extract.err.find(c.message), std::string::npos) << extract.err;
        // The damaged member leaves no file at all, not even an empty one, while ok.txt after it
        // still extracts.
        EXPECT_EQ(Entries("out"), (std::vector<std::string>{"ok.txt"}));
    }
}

TEST_F(PakTool, MembersAreExtractedByEntryAndCaseTwinsRefused)
{
    m_folder.Write("c.pak",
                   PakOf({{"Data\\Vorbo.INF", "A"}, {"data\\vorbo.inf", "B"}, {"readme", "C"}, {"README", "D"}}));
    ToolRun extract = Pak("extract c.pak out");
    EXPECT_EQ(extract.status, 1);
    EXPECT_NE(extract.err.find("refusing member data\\vorbo.inf: an earlier member has the same name, apart from case"),
              std::string::npos)
        << extract.err;
    EXPECT_NE(extract.err.find("refusing member README: an earlier"), std::string::npos) << extract.err;
    // The member that is kept is written under its own name, case included, not folded; the later
    // twin of each pair is the one refused.
    EXPECT_EQ(Tree("out"), (std::map<std::string, std::string>{{"Data/Vorbo.INF", "A"}, {"readme", "C"}}));
}

TEST_F(PakTool, ControlCharactersInNamesAreShownEscapedAndRefused)
{
    m_folder.Write("e.pak", PakOf({{"red\x1b[31m.txt", "1"}, {"two\nlines", "2"}, {"ok.txt", "3"}}));
    ToolRun list = Pak("list e.pak");
    EXPECT_EQ(list.status, 0);
    // Listing succeeds and shows control bytes as \x with two lowercase hex digits; only extract
    // refuses such names.
    EXPECT_EQ(list.out, "         1  red\\x1b[31m.txt\n         1  two\\x0alines\n         1  ok.txt\n");
    ToolRun extract = Pak("extract e.pak out");
    EXPECT_EQ(extract.status, 1);
    EXPECT_NE(extract.err.find("refusing member red\\x1b[31m.txt: its name holds control characters"),
              std::string::npos)
        << extract.err;
    // No raw escape byte reaches standard error, so a member name cannot drive the terminal.
    EXPECT_EQ(extract.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(Tree("out"), (std::map<std::string, std::string>{{"ok.txt", "3"}}));
}

TEST_F(PakTool, CreateSkipsLinks)
{
    m_folder.Write("secret.txt", "secret");
    m_folder.Write("outside/more.txt", "more");
    m_folder.Write("in/real.txt", "real");
    // Three kinds of link: to a file outside the packed folder, to a file inside it and to a
    // folder outside it; each is skipped, even the one inside.
    fs::create_symlink(m_folder.Path("secret.txt"), m_folder.Path("in/link.txt"));
    fs::create_symlink(m_folder.Path("in/real.txt"), m_folder.Path("in/inner.txt"));
    fs::create_directory_symlink(m_folder.Path("outside"), m_folder.Path("in/folder"));
    ToolRun create = Pak("create x.pak in");
    EXPECT_EQ(create.status, 0) << create.err;
    for (const char* link : {"in/link.txt", "in/inner.txt", "in/folder"})
        EXPECT_NE(create.err.find(std::string("skipping ") + link + ": links are not followed"), std::string::npos)
            << create.err;
    // The archive holds only real.txt and its four bytes.
    EXPECT_EQ(Pak("list x.pak").out, "         4  real.txt\n");
}

TEST_F(PakTool, ListsAndExtractsZipArchives)
{
    m_folder.Write("a.zip", ZipBytes({{"Gfx/", "", 0}, {"Gfx/Logo.png", Compressible(3000)}, {"b.txt", "beta", 0}}));
    ToolRun list = Pak("list a.zip");
    EXPECT_EQ(list.status, 0);
    // The directory entry Gfx/ is listed with size 0 and a trailing backslash; on extract it
    // yields no file, so Tree below does not show it.
    EXPECT_EQ(list.out, "         0  gfx\\\n      3000  gfx\\logo.png\n         4  b.txt\n");
    ASSERT_EQ(Pak("extract a.zip out").status, 0);
    EXPECT_EQ(Tree("out"),
              (std::map<std::string, std::string>{{"gfx/logo.png", Compressible(3000)}, {"b.txt", "beta"}}));
}

TEST_F(PakTool, ErrorsAreMessagesAndFailureStatus)
{
    m_folder.Write("not.pak", "neither PAK nor ZIP");
    const struct {
        const char* args;
        int status;
        const char* message;
    } cases[] = {
        {"", 2, "usage: pak create"},
        {"list", 2, "usage: pak create"},
        {"frobnicate a b", 2, "usage: pak create"},
        {"list a.pak --password", 2, "usage: pak create"},
        {"list missing.pak", 1, "pak: cannot open missing.pak"},
        {"extract not.pak out", 1, "pak: cannot open not.pak"},
        {"create x.pak nowhere", 1, "pak: nowhere is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun run = Pak(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
