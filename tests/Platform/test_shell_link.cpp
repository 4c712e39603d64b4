/*
 * Tests the shell-link and Internet-shortcut objects made through CoCreateInstance. Saving one
 * writes the shortcut file and, beside it, a desktop entry with the same base name. MakeLink and
 * MakeInternetShortcut follow the setup program's call order: create the object, set its texts,
 * query IPersistFile, then Save under a wide name. Each returns the creation, query or Save
 * result. The tests check the entry's exact text, quoting and program resolution, how symbolic
 * links and read-only files are treated, text limits, error codes, removal of entries, and the
 * code-page conversions Wide depends on.
 */
#include "kernel/desktop_entry.h"
#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

namespace {

std::wstring Wide(const std::string& text)
{
    // With input length -1, the first call returns the length including the NUL. The string is
    // sized to that, filled, and then cut to n - 1 to drop the NUL. For "abc", n is 4 and the
    // result has 3 characters.
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), n);
    out.resize(n - 1);
    return out;
}

// Creates a link as the setup program does: the four texts, then Save.
HRESULT MakeLink(const std::string& path, const char* target, const char* folder, const char* arguments,
                 const char* description)
{
    IShellLinkA* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link);
    if (FAILED(hr)) return hr;
    // The setters' results are not checked, so only creation, the IPersistFile query and Save
    // decide what MakeLink returns.
    link->SetPath(target);
    link->SetWorkingDirectory(folder);
    link->SetArguments(arguments);
    link->SetDescription(description);
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, (void**)&file);
    if (SUCCEEDED(hr)) {
        // Save takes a wide path, so the test's narrow path goes through Wide first.
        hr = file->Save(Wide(path).c_str(), TRUE);
        file->Release();
    }
    link->Release();
    return hr;
}

TEST(ShellLink, SaveWritesTheLinkAndADesktopEntry)
{
    TempFolder dir;
    ASSERT_EQ(MakeLink(dir.Path("Vorbo.lnk"), "/games/vorbo/vorbo run", "/games/vorbo", "-window", "Play 100% Vorbo"),
              S_OK);
    std::string link = dir.Read("Vorbo.lnk");
    // A saved link is at least 76 bytes long. Its first eight bytes are compared as fixed values,
    // and the target appears in it as plain text.
    ASSERT_GE(link.size(), 76u);
    EXPECT_EQ(link.substr(0, 4), std::string("\x4C\0\0\0", 4));
    EXPECT_EQ(link.substr(4, 4), std::string("\x01\x14\x02\0", 4)) << "the shell-link class id";
    EXPECT_NE(link.find("/games/vorbo/vorbo run"), std::string::npos);
    std::string entry = dir.Read("Vorbo.desktop");
    // The target contains a blank, so it is quoted in Exec, and the arguments follow unquoted.
    // Name is the link's base name and Comment is the description. X-Setup-Link names the shortcut
    // the entry belongs to; an entry without it is left alone by plat_DeleteDesktopEntry.
    EXPECT_EQ(entry, "[Desktop Entry]\nVersion=1.0\nType=Application\nExec=\"/games/vorbo/vorbo run\" -window\n"
                     "Path=/games/vorbo\nTerminal=false\nName=Vorbo\nComment=Play 100% Vorbo\n"
                     "X-Setup-Link=Vorbo.lnk\n");
    struct stat st;
    ASSERT_EQ(stat(dir.Path("Vorbo.desktop").c_str(), &st), 0);
    // Without the owner's execute bit the entry would not be started, so Save sets it.
    EXPECT_TRUE(st.st_mode & S_IXUSR) << "desktops start only executable entries";
}

TEST(ShellLink, WebAddressesBecomeLinkEntriesAndBackslashesSeparate)
{
    TempFolder dir;
    dir.Write("Start/.keep", "");
    // The backslash before the name acts as a separator, so the entry lands in Start. An address
    // target gives a Link entry holding the URL as given. Empty folder, arguments and description
    // leave out Path, Exec and Comment.
    ASSERT_EQ(MakeLink(dir.Path("Start") + "\\Web site.lnk", "http://example.org/a%20b", "", "", ""), S_OK);
    EXPECT_EQ(dir.Read("Start/Web site.desktop"),
              "[Desktop Entry]\nVersion=1.0\nType=Link\nURL=http://example.org/a%20b\nName=Web site\n"
              "X-Setup-Link=Web site.lnk\n");
}

TEST(ShellLink, ExecQuotesReservedCharacters)
{
    TempFolder dir;
    // Worked through, the target /a/$x\"y becomes /a/$x/"y, then "/a/\$x/\"y" after escaping, and
    // finally "/a/\\$x/\\"y" in the file.
    ASSERT_EQ(MakeLink(dir.Path("q.lnk"), "/a/$x\\\"y", "", "", ""), S_OK);
    std::string entry = dir.Read("q.desktop");
    // The target's backslash separates path parts; $ and " are escaped inside
    // the quotes, then every backslash is doubled for the key file.
    EXPECT_NE(entry.find("Exec=\"/a/\\\\$x/\\\\\"y\"\n"), std::string::npos) << entry;
}

// The desktop entry starts the game as CreateProcessA would.
TEST(ShellLink, EntriesStartWindowsProgramsThroughWineAndNativeStandIns)
{
    TempFolder dir;
    // An MZ start makes vorbo.exe a Windows program, so its entry runs it through wine. The Linux
    // folder holds only an executable vorbo, and a target naming vorbo.exe there resolves to it
    // and starts it directly.
    dir.Write("Win/vorbo.exe", std::string("MZ\x90\0", 4));
    dir.Write("Linux/vorbo", "#!/bin/sh\n");
    chmod(dir.Path("Linux/vorbo").c_str(), 0755);
    const struct {
        const char* target;
        std::string exec;
    } cases[] = {
        {"Win\\vorbo.exe", "Exec=wine " + dir.Path("Win/vorbo.exe") + "\n"},
        {"Linux\\vorbo.exe", "Exec=" + dir.Path("Linux/vorbo") + "\n"},
    };
    for (const auto& c : cases) {
        // Each case saves over the same Play.lnk, so each entry replaces the one before. The
        // target joins the temporary path to the case with a backslash.
        ASSERT_EQ(MakeLink(dir.Path("Play.lnk"), (dir.Path() + "\\" + c.target).c_str(), "", "", ""), S_OK);
        std::string entry = dir.Read("Play.desktop");
        EXPECT_NE(entry.find(c.exec), std::string::npos) << c.target << "\n" << entry;
    }
}

// Creates an Internet shortcut to address as the setup program does.
HRESULT MakeInternetShortcut(const std::string& path, const char* address)
{
    IUniformResourceLocatorA* url = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                  (void**)&url);
    if (FAILED(hr)) return hr;
    // Unlike MakeLink's setters, SetURL's result is checked, so a refused address returns before
    // anything is queried or saved.
    hr = url->SetURL(address, 0);
    IPersistFile* file = nullptr;
    if (SUCCEEDED(hr)) hr = url->QueryInterface(IID_IPersistFile, (void**)&file);
    if (SUCCEEDED(hr)) {
        hr = file->Save(Wide(path).c_str(), TRUE);
        file->Release();
    }
    url->Release();
    return hr;
}

TEST(ShellLink, InternetShortcutsHoldTheirAddressAndOpenIt)
{
    TempFolder dir;
    ASSERT_EQ(MakeInternetShortcut(dir.Path("Web site.url"), "https://example.org/a%20b?c=1&d=%"), S_OK);
    // The shortcut file uses CR LF lines and the entry uses LF lines. A lone % and %20 are kept as
    // written in both.
    EXPECT_EQ(dir.Read("Web site.url"), "[InternetShortcut]\r\nURL=https://example.org/a%20b?c=1&d=%\r\n");
    EXPECT_EQ(dir.Read("Web site.desktop"),
              "[Desktop Entry]\nVersion=1.0\nType=Link\nURL=https://example.org/a%20b?c=1&d=%\n"
              "Name=Web site\nX-Setup-Link=Web site.url\n");
    // Deleting the .url file also removes its .desktop entry, which leaves the folder empty.
    EXPECT_TRUE(DeleteFileA(dir.Path("Web site.url").c_str()));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{}) << "the entry goes with it";
    // A line break would start a line of its own.
    for (const char* address : {"https://example.org\r\nURL=file:///etc/passwd", "https://example.org\x7f"})
        EXPECT_EQ(MakeInternetShortcut(dir.Path("Bad.url"), address), E_INVALIDARG) << address;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

// A document's entry opens it with the program for its type, whatever its
// content; only a program's entry starts something.
TEST(ShellLink, DocumentsOpenAndOnlyProgramsStart)
{
    TempFolder dir;
    // Only .exe targets or an executable file become Applications. A .txt file stays a Link
    // whatever its content or mode, a missing file is still a Link, and win\vorbo without execute
    // mode is a Link despite its MZ start. In file URLs, blanks become %20 and # becomes %23.
    // Application entries get Path from the working folder passed to MakeLink.
    const std::string mz("MZ\x90\0", 4);
    dir.Write("text/readme.txt", "read me");
    dir.Write("mz/readme.txt", mz);
    dir.Write("script/readme.txt", "#!/bin/sh\necho run\n");
    chmod(dir.Path("script/readme.txt").c_str(), 0755);
    dir.Write("blank name/read me #1.txt", "read me");
    dir.Write("win/vorbo.exe", mz);
    dir.Write("win/vorbo", mz);
    dir.Write("native/vorbo", "#!/bin/sh\n");
    chmod(dir.Path("native/vorbo").c_str(), 0755);
    const struct {
        const char* target;
        std::string action;
    } cases[] = {
        {"text\\readme.txt", "Type=Link\nURL=file://" + dir.Path("text/readme.txt") + "\n"},
        {"mz\\readme.txt", "Type=Link\nURL=file://" + dir.Path("mz/readme.txt") + "\n"},
        {"script\\readme.txt", "Type=Link\nURL=file://" + dir.Path("script/readme.txt") + "\n"},
        {"missing\\readme.txt", "Type=Link\nURL=file://" + dir.Path("missing/readme.txt") + "\n"},
        {"blank name\\read me #1.txt", "Type=Link\nURL=file://" + dir.Path("blank%20name/read%20me%20%231.txt") + "\n"},
        {"win\\vorbo", "Type=Link\nURL=file://" + dir.Path("win/vorbo") + "\n"},
        {"win\\vorbo.exe",
         "Type=Application\nExec=wine " + dir.Path("win/vorbo.exe") + "\nPath=" + dir.Path() + "\nTerminal=false\n"},
        {"native\\vorbo.exe",
         "Type=Application\nExec=" + dir.Path("native/vorbo") + "\nPath=" + dir.Path() + "\nTerminal=false\n"},
        {"native\\vorbo",
         "Type=Application\nExec=" + dir.Path("native/vorbo") + "\nPath=" + dir.Path() + "\nTerminal=false\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Every case passes the temporary folder as the working folder, which is where the Path=
        // lines in the expected texts come from.
        ASSERT_EQ(MakeLink(dir.Path("Open.lnk"), (dir.Path() + "\\" + c.target).c_str(), dir.Path().c_str(), "", ""),
                  S_OK);
        EXPECT_EQ(dir.Read("Open.desktop"),
                  "[Desktop Entry]\nVersion=1.0\n" + c.action + "Name=Open\nX-Setup-Link=Open.lnk\n");
    }
}

// A symbolic link at the name of a shortcut or its entry, or of the file
// they are written to first, is replaced: its target keeps its content and
// its mode.
TEST(ShellLink, SaveReplacesSymbolicLinksAtItsNames)
{
    TempFolder dir;
    // Each name in menu, including the temporary names a save writes first, is made a symbolic
    // link to a mode-0600 file outside that holds "private".
    const char* const names[] = {"Game.lnk", "Game.desktop", ".Game.lnk.tmp", ".Game.desktop.tmp",
                                 "Web.url",  "Web.desktop",  ".Web.url.tmp",  ".Web.desktop.tmp"};
    for (const char* name : names) {
        const std::string outside = dir.Path(std::string("outside/") + name);
        dir.Write(std::string("outside/") + name, "private");
        chmod(outside.c_str(), 0600);
        // Rewriting menu/.keep each round only makes sure the folder exists before the symlink is
        // placed in it.
        dir.Write("menu/.keep", "");
        ASSERT_EQ(symlink(outside.c_str(), dir.Path(std::string("menu/") + name).c_str()), 0);
    }
    ASSERT_EQ(MakeLink(dir.Path("menu/Game.lnk"), "/bin/true", "", "", ""), S_OK);
    ASSERT_EQ(MakeInternetShortcut(dir.Path("menu/Web.url"), "https://example.org"), S_OK);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Neither save wrote through a link: every outside file keeps its content and its 0600
        // mode.
        EXPECT_EQ(dir.Read(std::string("outside/") + name), "private");
        struct stat st;
        ASSERT_EQ(stat(dir.Path(std::string("outside/") + name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(dir.Read("menu/Web.url"), "[InternetShortcut]\r\nURL=https://example.org\r\n");
    const struct {
        const char* name;
        mode_t mode;
    } made[] = {{"Game.lnk", 0644}, {"Game.desktop", 0755}, {"Web.url", 0644}, {"Web.desktop", 0755}};
    for (const auto& m : made) {
        SCOPED_TRACE(m.name);
        struct stat st;
        // lstat rather than stat is used, so a symbolic link left at the name would fail S_ISREG.
        // Shortcuts are expected at 0644 and entries at 0755.
        ASSERT_EQ(lstat(dir.Path(std::string("menu/") + m.name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, m.mode);
    }
    // Nothing is left over beside them.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("menu")))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".keep", "Game.desktop", "Game.lnk", "Web.desktop", "Web.url"}));
}

// A shortcut file that cannot be written stays, as Windows keeps a read-only
// one.
TEST(ShellLink, AReadOnlyShortcutStays)
{
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    TempFolder dir;
    dir.Write("Game.lnk", "kept");
    chmod(dir.Path("Game.lnk").c_str(), 0444);
    // The save fails with E_FAIL, the old content stays, and no entry appears for a shortcut that
    // could not be written.
    EXPECT_EQ(MakeLink(dir.Path("Game.lnk"), "/bin/true", "", "", ""), E_FAIL);
    EXPECT_EQ(dir.Read("Game.lnk"), "kept");
    EXPECT_FALSE(dir.Exists("Game.desktop"));
}

// Texts are kept whole up to what the system takes, or refused; never cut.
TEST(ShellLink, LongTextsAreKeptWholeOrRefused)
{
    IShellLinkA* link = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link), S_OK);
    // A text one short of PATH_MAX, or of INFOTIPSIZE for arguments, still fits with its NUL. One
    // more character is refused with E_INVALIDARG.
    const std::string path(PATH_MAX - 1, 'p'), arguments(INFOTIPSIZE - 1, 'a');
    EXPECT_EQ(link->SetPath(path.c_str()), S_OK);
    EXPECT_EQ(link->SetWorkingDirectory(path.c_str()), S_OK);
    EXPECT_EQ(link->SetArguments(arguments.c_str()), S_OK);
    EXPECT_EQ(link->SetPath((path + "p").c_str()), E_INVALIDARG);
    EXPECT_EQ(link->SetWorkingDirectory((path + "p").c_str()), E_INVALIDARG);
    EXPECT_EQ(link->SetArguments((arguments + "a").c_str()), E_INVALIDARG);
    char out[PATH_MAX + 1];
    EXPECT_EQ(link->GetWorkingDirectory(out, sizeof(out)), S_OK);
    EXPECT_EQ(out, path) << "a refused text leaves the link as it was";
    EXPECT_EQ(link->GetArguments(out, sizeof(out)), S_OK);
    EXPECT_EQ(out, arguments);
    link->Release();
}

TEST(ShellLink, FailuresAreReported)
{
    void* object = nullptr;
    // An interface id used as a class id gives REGDB_E_CLASSNOTREG. Passing an outer object gives
    // CLASS_E_NOAGGREGATION.
    EXPECT_EQ(CoCreateInstance(IID_IPersistFile, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, &object),
              REGDB_E_CLASSNOTREG);
    IShellLinkA* outer = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&outer), S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, outer, CLSCTX_INPROC_SERVER, IID_IShellLinkA, &object),
              CLASS_E_NOAGGREGATION);
    GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // An unknown interface gives E_NOINTERFACE and also sets the out pointer to null.
    EXPECT_EQ(outer->QueryInterface(other, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    outer->Release();
    // Saving into a folder that does not exist gives E_FAIL.
    EXPECT_EQ(MakeLink("/no/such/folder/x.lnk", "/bin/true", "", "", ""), E_FAIL);
}

TEST(ShellLink, DeletingTheDesktopEntryRemovesOnlyItsOwn)
{
    TempFolder dir;
    ASSERT_EQ(MakeLink(dir.Path("Game.lnk"), "/bin/true", "", "", ""), S_OK);
    // The link name matches without regard to case. Only the entry is removed; the .lnk stays.
    EXPECT_TRUE(plat_DeleteDesktopEntry(dir.Path("GAME.LNK").c_str()));
    EXPECT_FALSE(dir.Exists("Game.desktop"));
    EXPECT_TRUE(dir.Exists("Game.lnk"));
    dir.Write("Other.desktop", "[Desktop Entry]\nName=Other\n");
    // An entry without a matching X-Setup-Link, and a name that is not a shortcut, both give FALSE
    // and leave files as they are.
    EXPECT_FALSE(plat_DeleteDesktopEntry(dir.Path("Other.lnk").c_str()));
    EXPECT_TRUE(dir.Exists("Other.desktop"));
    EXPECT_FALSE(plat_DeleteDesktopEntry(dir.Path("readme.txt").c_str()));
}

TEST(ShellLink, DeletingTheLinkFileTakesItsDesktopEntry)
{
    TempFolder dir;
    ASSERT_EQ(MakeLink(dir.Path("Game.lnk"), "/bin/true", "", "", ""), S_OK);
    ASSERT_TRUE(dir.Exists("Game.desktop"));
    // Deleting the .lnk with DeleteFileA takes its desktop entry with it.
    EXPECT_TRUE(DeleteFileA(dir.Path("Game.lnk").c_str()));
    EXPECT_FALSE(dir.Exists("Game.lnk"));
    EXPECT_FALSE(dir.Exists("Game.desktop"));
}

TEST(CodePages, AnsiBytesSurviveTheRoundTrip)
{
    // Here CP_ACP maps every byte to one character, so the two UTF-8 bytes of é count as two and
    // the 8 bytes give 8 characters; wide[6] comes from 0x80.
    const std::string bytes = "caf\xc3\xa9 \x80\x81";
    std::wstring wide = Wide(bytes);
    ASSERT_EQ(wide.size(), bytes.size());
    EXPECT_EQ(wide[6], L'\u20AC') << "0x80 is the euro sign in Windows-1252";
    char back[32];
    // Every byte, 0x81 included, converts back unchanged, and the count includes the NUL, giving
    // 9.
    int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, back, sizeof(back), nullptr, nullptr);
    EXPECT_EQ(n, (int)bytes.size() + 1);
    EXPECT_EQ(std::string(back), bytes);
    WCHAR utf16[8];
    // Under CP_UTF8, é decodes to one character and the invalid 0xff becomes U+FFFD, giving 2. A
    // buffer too small for the result gives 0.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xc3\xa9\xff", 3, utf16, 8), 2);
    EXPECT_EQ(utf16[0], L'\u00e9');
    EXPECT_EQ(utf16[1], L'\uFFFD');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, utf16, 2), 0) << "too small";
    BOOL used = FALSE;
    const WCHAR snowman[] = L"\u2603";
    // A character the ANSI page lacks becomes '?', and the used flag reports that the default
    // character was used.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, snowman, 1, back, sizeof(back), nullptr, &used), 1);
    EXPECT_EQ(back[0], '?');
    EXPECT_TRUE(used);
}

} // namespace
