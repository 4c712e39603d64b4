// Game folders that are not as they should be: the setup program still opens
// its window, keeps every setting it can, and ends cleanly.
#include "e2e_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Installs the desktop shortcut only, and tells its file name; the main page
// comes back after the message.
bool InstallsDesktopShortcut(const E2eGame& game, const E2eSetup& setup, const std::string& name)
{
    setup.MoveAway(); // no tooltip in the picture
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

namespace {

// Goes from the main page to the video page and toggles the api: the main
// page was up and took the clicks when api becomes 1.
bool MainPageTakesClicks(const E2eGame& game, const E2eSetup& setup)
{
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(0));
    setup.Click(kColumn, Row(0));
    bool took = game.WaitIni("VIDEO", "api", "1");
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    return took;
}

} // namespace

// Pipes where the program reads or writes its files: none is opened or
// waited for; the window comes, its pages work and the program ends.
TEST_F(SetupE2e, PipesInPlaceOfItsFilesNeverStopTheProgram)
{
    if (m_game.Wine()) GTEST_SKIP() << "named pipes in a game folder are Linux's";
    for (const char* name : {"vorbo.ini", "setup.ini", "dummy", "readme.txt", "vorbo.exe"}) {
        m_game.Remove(name);
        ASSERT_EQ(mkfifo(m_game.Path(name).c_str(), 0666), 0) << name;
    }
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(4)); // about
    setup.Click(kColumn, Row(0)); // read me: no file to open
    setup.Click(kColumn, kBackRow);
    Exit();
    EXPECT_TRUE(m_game.Opened().empty());
    for (const char* name : {"vorbo.ini", "setup.ini", "dummy", "readme.txt", "vorbo.exe"})
        EXPECT_EQ(fs::status(m_game.Path(name)).type(), fs::file_type::fifo) << name;
    EXPECT_FALSE(m_game.Exists("dummy1")) << "the write test cleans up";
}

// The write test makes a file of its own: a link named dummy is left as it
// is, what it leads to keeps its bytes, and the folder still counts as
// writable.
TEST_F(SetupE2e, ALinkNamedDummyIsLeftAsItIs)
{
    m_game.Write("../outside.txt", "precious");
    fs::create_symlink(m_game.Path("../outside.txt"), m_game.Path("dummy"));
    E2eSetup& setup = Start(0);
    EXPECT_TRUE(MainPageTakesClicks(m_game, setup)) << "the config button is enabled";
    Exit();
    EXPECT_EQ(m_game.Read("../outside.txt"), "precious");
    EXPECT_TRUE(fs::is_symlink(m_game.Path("dummy")));
    EXPECT_FALSE(m_game.Exists("dummy1"));
}

// Run is offered only for a game that can start: a click on it otherwise
// does nothing, and the setup stays with its main page.
TEST_F(SetupE2e, RunIsOfferedOnlyForAGameThatCanStart)
{
    enum Kind { kNotExecutable, kFolder, kLoop, kOnlyInArchive };
    const struct {
        const char* what;
        Kind kind;
        bool linuxOnly;
    } cases[] = {
        {"a file that is no program", kNotExecutable, false},
        {"a folder", kFolder, false},
        {"a loop of links", kLoop, true},
        {"only inside vorbo.pak", kOnlyInArchive, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.linuxOnly && kUnderWine) continue;
        E2eGame game;
        game.Remove("vorbo.exe");
        game.Remove("vorbo");
        switch (c.kind) {
        case kNotExecutable: game.Write("vorbo.exe", "#!/bin/sh\necho not executable\n"); break;
        case kFolder: fs::create_directory(game.Path("vorbo.exe")); break;
        case kLoop: fs::create_symlink("vorbo.exe", game.Path("vorbo.exe")); break;
        case kOnlyInArchive:
            // The demo's archive with the game program added.
            ASSERT_EQ(system(("'" PAK_TOOL "' extract '" + game.Path("vorbo.pak") + "' '" + game.Path("packed") +
                              "' >/dev/null")
                                 .c_str()),
                      0);
            game.Write("packed/vorbo.exe", "MZ");
            game.Remove("vorbo.pak");
            ASSERT_EQ(system(("'" PAK_TOOL "' create '" + game.Path("vorbo.pak") + "' '" + game.Path("packed") +
                              "' >/dev/null")
                                 .c_str()),
                      0);
            fs::remove_all(game.Path("packed"));
            break;
        }
        E2eSetup setup(game, 0);
        ASSERT_TRUE(setup.WaitWindow()) << setup.Errors();
        setup.Click(kColumn, Row(0));
        EXPECT_TRUE(MainPageTakesClicks(game, setup)) << "the run click closed the setup";
        setup.Click(kColumn, kBackRow);
        EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    }
}

// A folder named vorbo.exe does not hide the native game beside it.
TEST_F(SetupE2e, AFolderNamedLikeTheGameDoesNotHideTheNativeOne)
{
    if (m_game.Wine()) GTEST_SKIP() << "a native game beside vorbo.exe is Linux's";
    fs::create_directory(m_game.Path("vorbo.exe"));
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(0));
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    EXPECT_TRUE(E2eWaitFor([&] { return setup.FindWindow("Tumblekit Demo") != 0; })) << "the demo game did not start";
}

// A game that looks runnable but fails to start: a box says so and the setup
// stays.
TEST_F(SetupE2e, AGameThatFailsToStartSaysSoAndTheSetupStays)
{
    if (m_game.Wine()) GTEST_SKIP() << "a program that cannot start is made with a Linux script here";
    m_game.Remove("vorbo");
    m_game.Write("vorbo.exe", "#!/no/such/interpreter\n");
    fs::permissions(m_game.Path("vorbo.exe"), fs::perms::all);
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(0));
    E2eSetup::XWindow box = 0;
    ASSERT_TRUE(E2eWaitFor([&] { return (box = setup.FindWindow("Tumblekit Setup", setup.Main())) != 0; }))
        << setup.Errors();
    setup.Key(box, "Return");
    EXPECT_TRUE(E2eWaitFor([&] { return setup.FindWindow("Tumblekit Setup", setup.Main()) == 0; }))
        << "the box closes";
    EXPECT_TRUE(MainPageTakesClicks(m_game, setup));
    Exit();
}

// Settings work in a game folder whose path is longer than 255 characters.
TEST_F(SetupE2e, AGameFolderWithALongPathKeepsItsSettings)
{
    if (m_game.Wine()) GTEST_SKIP() << "Windows paths end at MAX_PATH";
    E2eGame game(false, std::string(120, 'a') + "/" + std::string(120, 'b') + "/game");
    ASSERT_GT(game.Folder().size(), 255u);
    E2eSetup setup(game, 0);
    ASSERT_TRUE(setup.WaitWindow()) << setup.Errors();
    EXPECT_TRUE(MainPageTakesClicks(game, setup));
    setup.Click(kColumn, kBackRow);
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    EXPECT_EQ(game.Ini("INPUT", "key2_menu"), "16") << "the defaults are written";
}
