// Install and uninstall: the shortcuts in a home of the test's own, the game
// files, and the uninstall page that the command line opens.
#include "e2e_fixture.h"

#include <filesystem>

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

} // namespace

TEST_F(SetupE2e, InstallMakesTheChosenShortcutsAndUninstallRemovesThem)
{
    E2eSetup& setup = Start(0);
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
    EXPECT_TRUE(fs::exists(m_game.Programs() + "/Tumblekit/Tumblekit website.lnk"));
    EXPECT_TRUE(fs::exists(m_game.Programs() + "/Tumblekit/Fernhollow website.lnk"));
    EXPECT_FALSE(DesktopLink(m_game));

    // The message page returns to the main page, whose install page now
    // makes both.
    setup.Click(kColumn, Row(2));
    setup.Click(kColumn, kAdvancedRow);
    EXPECT_TRUE(E2eWaitFor([&] { return DesktopLink(m_game); }));
    Exit();

    // The command line opens the uninstall page with the shortcut and the
    // group chosen.
    E2eSetup& uninstall = Start(0, "uninstall");
    uninstall.Shot("uninstall");
    uninstall.Click(kColumn, kAdvancedRow);
    EXPECT_TRUE(E2eWaitFor([&] { return !DesktopLink(m_game) && !fs::exists(GroupFolder(m_game)); }));
    EXPECT_TRUE(fs::exists(m_game.Programs() + "/Tumblekit/Tumblekit website.lnk")) << "the Tumblekit folder stays";
    EXPECT_TRUE(m_game.Exists("vorbo.ini")) << "game files were not chosen";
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
