// Game folders that are not as they should be: the setup program still opens
// its window, keeps every setting it can, and ends cleanly.
#include "e2e_fixture.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Installs the desktop shortcut only, and tells its file name; the main page
// comes back after the message.
bool InstallsDesktopShortcut(const E2eGame& game, const E2eSetup& setup, const std::string& name)
{
    const E2eSetup::Picture main = setup.WaitNewPicture({});
    setup.Click(kColumn, Row(2));
    setup.Click(kChoice, Row(1));
    setup.Click(kColumn, kAdvancedRow);
    return E2eWaitFor([&] { return fs::exists(game.Desktop() + "/" + name + ".lnk"); }) && setup.WaitPicture(main);
}

} // namespace

TEST_F(SetupE2e, WithoutItsArchiveTheGameGetsTheDefaultNames)
{
    m_game.Remove("vorbo.pak");
    E2eSetup& setup = Start(0);
    EXPECT_TRUE(InstallsDesktopShortcut(m_game, setup, "Vorbo"));
    Exit();
}

TEST_F(SetupE2e, ADamagedArchiveIsLikeNone)
{
    const char damaged[] = "PAK\0not really an archive";
    m_game.Write("vorbo.pak", std::string(damaged, sizeof(damaged) - 1));
    E2eSetup& setup = Start(0);
    EXPECT_TRUE(InstallsDesktopShortcut(m_game, setup, "Vorbo"));
    Exit();
}

TEST_F(SetupE2e, AnArchiveWithoutTheInfoFileGivesTheDefaultNames)
{
    fs::create_directories(m_game.Path("other/data"));
    m_game.Write("other/data/notes.txt", "not the info file");
    ASSERT_EQ(system((std::string(PAK_TOOL) + " create '" + m_game.Path("vorbo.pak") + "' '" + m_game.Path("other") +
                      "' >/dev/null")
                         .c_str()),
              0);
    E2eSetup& setup = Start(0);
    EXPECT_TRUE(InstallsDesktopShortcut(m_game, setup, "Vorbo"));
    Exit();
}

TEST_F(SetupE2e, AReadOnlyFolderOffersOnlyRunAboutAndExit)
{
    if (m_game.Wine() && geteuid() == 0)
        GTEST_SKIP() << "read-only bits hold only for another user than root, who cannot use the Wine prefix";
    m_game.MakeReadOnly();
    E2eSetup& setup = Start(0);
    setup.Shot("readonly");
    // Config, install and uninstall take no click: the run button below them
    // still finds the main page.
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(2));
    setup.Click(kColumn, Row(3));
    setup.Click(kColumn, Row(0));
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    EXPECT_FALSE(m_game.Exists("vorbo.ini"));
}

TEST_F(SetupE2e, AReadOnlyConfigFileIsKeptAsItIs)
{
    if (m_game.Wine() && geteuid() == 0)
        GTEST_SKIP() << "read-only bits hold only for another user than root, who cannot use the Wine prefix";
    const std::string ini = "[VIDEO]\napi=1\nwidth=800\n";
    m_game.Write("vorbo.ini", ini);
    m_game.MakeReadOnly("vorbo.ini");
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(0));
    setup.Click(kColumn, Row(0)); // api: not written
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    Exit();
    EXPECT_EQ(m_game.Read("vorbo.ini"), ini);
}

TEST_F(SetupE2e, ADamagedConfigFileKeepsItsGoodKeys)
{
    // Binary bytes, a number that is none, a section header without its end.
    const char damaged[] = "\x7f\x01garbage\0\xff\n[VIDEO]\nwidth=800\nheight=abc\n[AUDIO\nvolfx=5\n";
    m_game.Write("vorbo.ini", std::string(damaged, sizeof(damaged) - 1));
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(0));
    setup.Click(kColumn, Row(0));
    EXPECT_TRUE(m_game.WaitIni("VIDEO", "api", "1"));
    EXPECT_EQ(m_game.Ini("VIDEO", "width"), "800");
    EXPECT_EQ(m_game.Ini("VIDEO", "height"), "480") << "not a number: the default";
    EXPECT_EQ(m_game.Ini("AUDIO", "volfx"), "100");
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    Exit();
}

TEST_F(SetupE2e, WithoutTheGameProgramRunTakesNoClick)
{
    m_game.Remove("vorbo.exe");
    m_game.Remove("vorbo");
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(0));
    // Still the main page: config, video, api.
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(0));
    setup.Click(kColumn, Row(0));
    EXPECT_TRUE(m_game.WaitIni("VIDEO", "api", "1"));
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    Exit();
}
