// Install and uninstall: the shortcuts in a home of the test's own, the game
// files, and the uninstall page that the command line opens.
#include "e2e_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The demo game's title and shortcut name, as its info file gives them.
const char* const kShortcut = "Tumblekit Demo";
const char* const kTitle = "Tumblekit Demo";

std::string GroupFolder(const E2eGame& game)
{
    return game.Programs() + "/Tumblekit/" + kTitle;
}

bool DesktopLink(const E2eGame& game)
{
    return fs::exists(game.Desktop() + "/" + kShortcut + ".lnk");
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(SetupE2e, InstallMakesTheChosenShortcutsAndUninstallRemovesThem)
{
    E2eSetup& setup = Start(0);
    setup.MoveAway(); // no tooltip in the picture
    const E2eSetup::Picture main = setup.WaitNewPicture({});
    setup.Click(kColumn, Row(2)); // install
    setup.Shot("install");
    // Neither chosen: proceed does nothing; the group alone is made.
    setup.Click(kChoice, Row(0));
    setup.Click(kChoice, Row(1));
    setup.Click(kColumn, kAdvancedRow);
    setup.Click(kChoice, Row(1));
    setup.Click(kColumn, kAdvancedRow);
    EXPECT_TRUE(E2eWaitFor([&] { return fs::exists(GroupFolder(m_game) + "/Uninstall.lnk"); }));
    for (const std::string& link :
         {std::string(kShortcut) + ".lnk", std::string("Setup.lnk"), std::string("Readme.lnk")})
        EXPECT_TRUE(fs::exists(GroupFolder(m_game) + "/" + link)) << link;
    EXPECT_TRUE(fs::exists(m_game.Programs() + "/Tumblekit/Tumblekit website.url"));
    EXPECT_TRUE(fs::exists(m_game.Programs() + "/Tumblekit/Fernhollow website.url"));
    EXPECT_FALSE(DesktopLink(m_game));

    // The message page returns to the main page (clicks before then are
    // dropped), whose install page now makes both.
    ASSERT_TRUE(setup.WaitPicture(main));
    setup.Click(kColumn, Row(2));
    setup.Click(kColumn, kAdvancedRow);
    EXPECT_TRUE(E2eWaitFor([&] { return DesktopLink(m_game); }));
    EXPECT_TRUE(setup.WaitPicture(main));
    Exit();

    // The command line opens the uninstall page with the shortcut and the
    // group chosen.
    E2eSetup& uninstall = Start(0, "uninstall");
    uninstall.Shot("uninstall");
    uninstall.Click(kColumn, kAdvancedRow);
    EXPECT_TRUE(E2eWaitFor([&] { return !DesktopLink(m_game) && !fs::exists(GroupFolder(m_game)); }));
    EXPECT_TRUE(fs::exists(m_game.Programs() + "/Tumblekit/Tumblekit website.url")) << "the Tumblekit folder stays";
    EXPECT_TRUE(m_game.Exists("vorbo.ini")) << "game files were not chosen";
    EXPECT_TRUE(uninstall.WaitPicture(main)) << "the main page after the message";
    Exit();
}

TEST_F(SetupE2e, UninstallingTheGameFilesRemovesThemAndTheSetup)
{
    m_game.Write("save1.gam", "saved");
    m_game.Write("save8.gam", "saved");
#ifdef SETUP_WINE_EXE
    // A program named after the first word of "Game Desktop", where the
    // self-delete batch is written, must not be started in its place.
    const fs::path decoy = fs::path(m_game.Desktop()).parent_path() / "Game.exe";
    fs::copy_file(fs::path(SETUP_WINE_EXE).parent_path() / "pak.exe", decoy, fs::copy_options::overwrite_existing);
#endif
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(3)); // uninstall
    setup.Click(kChoice, Row(0));
    setup.Click(kChoice, Row(1));
    setup.Click(kChoice, Row(2));
    setup.Click(kChoice, Row(3));
    setup.Click(kColumn, kAdvancedRow);
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    for (const char* name : {"vorbo.pak", "vorbo.ini", "save1.gam", "save8.gam", "setup.log"})
        EXPECT_FALSE(m_game.Exists(name)) << name;
    EXPECT_TRUE(E2eWaitFor([&] { return !m_game.Exists(m_game.Program()); })) << "the setup program removes itself";
    if (m_game.Wine()) {
        EXPECT_TRUE(E2eWaitFor([&] { return !fs::exists(m_game.Desktop() + "/_deltmp.bat"); }))
            << "the batch that removed it removes itself";
    }
#ifdef SETUP_WINE_EXE
    fs::remove(decoy);
#endif
}

// The setup program in the game folder is a link to a copy elsewhere: the
// uninstall removes the link, never the copy nor its folder.
TEST_F(SetupE2e, UninstallingRemovesTheSetupLinkNotWhatItLeadsTo)
{
    if (m_game.Wine()) GTEST_SKIP() << "the program's removal of its own file after it ends is Linux's";
    // Beside the game folder, which the uninstall removes.
    const std::string elsewhere = fs::path(m_game.Folder()).parent_path().string() + "/elsewhere";
    fs::create_directories(elsewhere);
    fs::rename(m_game.Path("setup"), elsewhere + "/setup");
    fs::create_symlink(elsewhere + "/setup", m_game.Path("setup"));
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(3)); // uninstall
    setup.Click(kChoice, Row(2)); // game files too
    setup.Click(kColumn, kAdvancedRow);
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    EXPECT_TRUE(E2eWaitFor([&] { return !fs::exists(fs::symlink_status(m_game.Path("setup"))); }))
        << "the link goes";
    EXPECT_TRUE(fs::exists(elsewhere + "/setup")) << "what it leads to stays";
}

// The website shortcuts are Internet shortcuts that hold their address (a
// shell link would take it for a file), and opening one hands the address to
// the browser.
TEST_F(SetupE2e, WebsiteShortcutsOpenTheirAddress)
{
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(2)); // install
    setup.Click(kChoice, Row(0)); // the group alone
    setup.Click(kColumn, kAdvancedRow);
    ASSERT_TRUE(E2eWaitFor([&] { return fs::exists(GroupFolder(m_game) + "/Uninstall.lnk"); }));
    const struct {
        std::string stem;
        const char* address;
    } links[] = {
        {m_game.Programs() + "/Tumblekit/Tumblekit website", "https://tumblekit.example.org"},
        {m_game.Programs() + "/Tumblekit/Fernhollow website", "https://fernhollow.example.org"},
        {GroupFolder(m_game) + "/Website", "https://demo.example.org"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.stem);
        const std::string text = FileText(link.stem + ".url");
        EXPECT_NE(text.find("[InternetShortcut]"), std::string::npos) << text;
        EXPECT_NE(text.find("URL=" + std::string(link.address) + "\r\n"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(link.stem + ".lnk"));
        if (!m_game.Wine()) {
            const std::string entry = FileText(link.stem + ".desktop");
            EXPECT_NE(entry.find("\nType=Link\nURL=" + std::string(link.address) + "\n"), std::string::npos) << entry;
        }
    }
#ifdef SETUP_WINE_EXE
    m_game.ShellOpen(links[0].stem + ".url");
    EXPECT_TRUE(E2eWaitFor([&] {
        std::vector<std::string> opened = m_game.Opened();
        return opened.size() == 1 && opened[0] == "https://tumblekit.example.org/";
    })) << "opened: "
        << (m_game.Opened().empty() ? "nothing" : m_game.Opened()[0]);
#endif
}

// The readme's shortcut opens it with the desktop's program for text; it is
// no program to start.
TEST_F(SetupE2e, ReadmeShortcutOpensTheDocument)
{
    if (m_game.Wine()) GTEST_SKIP() << "the Windows shell opens a document's link by its type itself";
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(2)); // install
    setup.Click(kChoice, Row(0)); // the group alone
    setup.Click(kColumn, kAdvancedRow);
    ASSERT_TRUE(E2eWaitFor([&] { return fs::exists(GroupFolder(m_game) + "/Uninstall.lnk"); }));
    const std::string entry = FileText(GroupFolder(m_game) + "/Readme.desktop");
    EXPECT_NE(entry.find("\nType=Link\nURL=file://" + m_game.Folder()), std::string::npos) << entry;
    EXPECT_NE(entry.find("/readme.txt\n"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("Exec="), std::string::npos) << entry;
    const std::string play = FileText(GroupFolder(m_game) + "/" + kShortcut + ".desktop");
    EXPECT_NE(play.find("\nType=Application\nExec="), std::string::npos) << "the game is a program\n" << play;
}

// An info file whose names lead out of their folders: the install makes
// nothing outside the menu folder, and the uninstall deletes nothing outside
// the desktop, the menu folder or the game folder; the log says why.
TEST_F(SetupE2e, InfoFileNamesThatLeaveTheirFoldersAreRefused)
{
    m_game.Remove("vorbo.pak");
    fs::create_directories(m_game.Path("data"));
    m_game.Write("data/vorbo.inf", "game_title = ..\\..\\..\\..\\elsewhere\\grp\r\n"
                                   "game_shortcut = ..\\escaped\r\n"
                                   "game_readme = ..\\victim.txt\r\n");
    m_game.Write("setup.ini", "[ADVANCED]\r\nlog=1\r\n");
    // Files where those names lead.
    const fs::path victim = fs::path(m_game.Folder()).parent_path() / "victim.txt";
    const fs::path escaped = fs::path(m_game.Desktop()).parent_path() / "escaped.lnk";
    const fs::path elsewhere = (fs::path(m_game.Programs()) / "Tumblekit/../../../../elsewhere").lexically_normal();
    fs::create_directories(elsewhere / "grp");
    for (const fs::path& file : {victim, escaped, elsewhere / "grp/Setup.lnk"}) std::ofstream(file) << "not the game's";

    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(2)); // install
    setup.Click(kChoice, Row(0)); // the group alone
    setup.Click(kColumn, kAdvancedRow);
    EXPECT_TRUE(E2eWaitFor([&] {
        return m_game.Read("setup.log")
                   .find("AppAddLink: refused 'Tumblekit\\..\\..\\..\\..\\elsewhere\\grp', not a "
                         "name inside its folder") != std::string::npos;
    })) << m_game.Read("setup.log");
    std::vector<std::string> made;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(elsewhere))
        made.push_back(entry.path().lexically_relative(elsewhere).string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"grp", "grp/Setup.lnk"}));

    E2eSetup& uninstall = Start(0, "uninstall"); // the shortcut and the group chosen
    uninstall.Click(kChoice, Row(2));            // and the game files
    uninstall.Click(kColumn, kAdvancedRow);
    EXPECT_EQ(uninstall.WaitExit(), 0) << uninstall.Errors();
    EXPECT_FALSE(m_game.Exists("vorbo.ini")) << "the game's own files go";
    for (const fs::path& file : {victim, escaped, elsewhere / "grp/Setup.lnk"}) EXPECT_TRUE(fs::exists(file)) << file;
    // Under Wine they are in the prefix the tests share.
    fs::remove_all(elsewhere);
    fs::remove(escaped);
}
