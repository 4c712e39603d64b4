// The setup program's window and pages, clicked as a player clicks them, with
// what each setting button writes to vorbo.ini.
#include "e2e_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct Step {
    int x, y;           // the button clicked
    const char* key;    // the key it changes, in the section walked
    const char* value;  // and the value it then holds
    const char* second; // a second key it changes, or null
    const char* secondvalue;
};

void Walk(const E2eGame& game, const E2eSetup& setup, const char* section, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.key) + "=" + step.value);
        setup.Click(step.x, step.y);
        EXPECT_TRUE(game.WaitIni(section, step.key, step.value)) << game.Ini(section, step.key);
        if (step.second) {
            EXPECT_TRUE(game.WaitIni(section, step.second, step.secondvalue)) << game.Ini(section, step.second);
        }
    }
}

bool HasLine(const std::vector<std::string>& lines, const std::string& end)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    });
}

// An address as it reaches the desktop's opener: Wine's browser launcher
// hands it on in its canonical form, with the slash of the root path.
std::string Address(const std::string& address)
{
    return kUnderWine ? address + "/" : address;
}

// The rows of the picture around the back (or exit) button, which every page
// but a message has.
std::vector<unsigned> BackRowBand(const E2eSetup::Picture& picture)
{
    std::vector<unsigned> band;
    for (int y = kBackRow - 8; y < kBackRow + 8 && y < picture.height; y++)
        band.insert(band.end(), picture.pixels.begin() + y * picture.width,
                    picture.pixels.begin() + (y + 1) * picture.width);
    return band;
}

} // namespace

TEST_F(SetupE2e, WindowIsCentredShapedTitledAndDraggable)
{
    E2eSetup& setup = Start(1);
    setup.Shot("main");
    int x = 0, y = 0;
    ASSERT_TRUE(setup.Origin(x, y));
    EXPECT_EQ(x, setup.ScreenW() / 2 - 240 / 2);
    EXPECT_EQ(y, setup.ScreenH() / 2 - 315 / 2);
    EXPECT_EQ(setup.Title(), "Tumblekit Setup");
    EXPECT_GT(setup.ShapeRectangles(), 1) << "the window takes the outline of its background";

    setup.Drag(kPlainX, kPlainY, 60, 40);
    EXPECT_TRUE(E2eWaitFor([&] {
        int nx = 0, ny = 0;
        return setup.Origin(nx, ny) && nx == x + 60 && ny == y + 40;
    }));

    Exit();
    // Without the log switch the log holds no banner.
    EXPECT_EQ(m_game.Read("setup.log").find("ZEPH DEBUG"), std::string::npos) << m_game.Read("setup.log");
    EXPECT_TRUE(m_game.Exists("vorbo.ini")) << "the defaults are written at start";
    EXPECT_EQ(m_game.Ini("INPUT", "key2_menu"), "16");
}

TEST_F(SetupE2e, LogSwitchWritesBannersLoopAndMemoryReport)
{
    m_game.Write("setup.ini", "[ADVANCED]\nlog=1\n");
    m_game.Write("setup.log", "an old log\n");
    Start(0);
    Exit();
    std::string log = m_game.Read("setup.log");
    size_t at = 0;
    for (const char* part : {"| ZEPH DEBUG INIT ( _RELEASE )           |", "Main loop start.", "Main loop finished.",
                             "MEMORY REPORT", "| ZEPH DEBUG DONE                        |"}) {
        size_t found = log.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << " after byte " << at << " in\n" << log;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(log.find("an old log"), std::string::npos);
    EXPECT_EQ(log.find("MEMORY LEAKS"), std::string::npos) << log;
}

TEST_F(SetupE2e, VideoPagesOnA1280By1024Desktop)
{
    m_game.Write("vorbo.ini", "[VIDEO]\nrefresh=70\n");
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(1)); // config
    setup.Click(kColumn, Row(0)); // video
    const int res = Row(3), scale = Row(2);
    Walk(m_game, setup, "VIDEO",
         {
             {kColumn, Row(0), "api", "1", nullptr, nullptr},
             {kColumn, Row(0), "api", "0", nullptr, nullptr},
             // From 640x480 at scale 2: 800x600 holds scale 3, so 2 stays.
             {kColumn, res, "width", "800", "scale", "2"},
             {kColumn, res, "width", "1024", "height", "768"},
             {kColumn, res, "width", "1280", "height", "1024"},
             {kColumn, res, "width", "320", "scale", "1"},
             {kColumn, res, "width", "640", "height", "480"},
             // Scales up to 5, what 1280x1024 holds, then full scale.
             {kColumn, scale, "scale", "2", "width", "640"},
             {kColumn, scale, "scale", "3", "width", "800"},
             {kColumn, scale, "scale", "4", "width", "1024"},
             {kColumn, scale, "scale", "5", "width", "1280"},
             {kColumn, scale, "scale", "0", "height", "1024"},
             {kColumn, scale, "scale", "1", "width", "320"},
             {kColumn, Row(1), "windowed", "0", nullptr, nullptr},
         });
    setup.Shot("video");
    // Full screen opens the advanced video page.
    setup.Click(kColumn, kAdvancedRow);
    Walk(m_game, setup, "VIDEO",
         {
             {kColumn, Row(0), "bpp", "16", nullptr, nullptr},
             {kColumn, Row(0), "bpp", "32", nullptr, nullptr},
             {kColumn, Row(1), "refresh", "0", nullptr, nullptr}, // 70 is no rate of the list
             {kColumn, Row(1), "refresh", "60", nullptr, nullptr},
         });
    setup.Shot("video_advanced");
    setup.Click(kColumn, kBackRow); // video
    setup.Click(kColumn, Row(1));
    EXPECT_TRUE(m_game.WaitIni("VIDEO", "windowed", "1"));
    setup.Click(kColumn, kBackRow); // config
    setup.Click(kColumn, kBackRow); // main
    Exit();
}

TEST_F(SetupE2e, VideoPageOnA1024By768Desktop)
{
    m_game.Write("vorbo.ini", "[VIDEO]\nwidth=1024\nheight=768\nscale=4\n");
    E2eSetup& setup = Start(1);
    setup.Click(kColumn, Row(1));
    setup.Click(kColumn, Row(0));
    Walk(m_game, setup, "VIDEO",
         {
             // The desktop's own size is the last of four.
             {kColumn, Row(3), "width", "320", "height", "240"},
             {kColumn, Row(3), "width", "640", "height", "480"},
             {kColumn, Row(3), "width", "800", "height", "600"},
             {kColumn, Row(3), "width", "1024", "height", "768"},
             {kColumn, Row(3), "width", "320", "height", "240"},
         });
    m_game.Write("vorbo.ini", "[VIDEO]\nwidth=1024\nheight=768\nscale=4\n");
    Walk(m_game, setup, "VIDEO",
         {
             {kColumn, Row(2), "scale", "0", "width", "1024"},
             {kColumn, Row(2), "scale", "1", "width", "320"},
             {kColumn, Row(2), "scale", "2", "width", "640"},
         });
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    Exit();
}

TEST_F(SetupE2e, AudioInputAndAdvancedPages)
{
    m_game.Write("vorbo.ini", "[AUDIO]\nvolfx=0\n");
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(1)); // config
    setup.Click(kColumn, Row(1)); // audio
    Walk(m_game, setup, "AUDIO",
         {
             {kColumn, Row(0), "enabled", "0", nullptr, nullptr},
             // 100 + 10 stays 100: the "-" after it gives 90.
             {180, Row(1), "volmusic", "100", nullptr, nullptr},
             {60, Row(1), "volmusic", "90", nullptr, nullptr},
             // 0 - 10 stays 0: the "+" after it gives 10.
             {60, Row(2), "volfx", "0", nullptr, nullptr},
             {180, Row(2), "volfx", "10", nullptr, nullptr},
         });
    setup.Shot("audio");
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, Row(2)); // input
    Walk(m_game, setup, "INPUT",
         {
             {kColumn, Row(0), "keyboard", "0", "enabled", "1"},
             {kColumn, Row(1), "joystick", "0", "enabled", "0"},
             {kColumn, Row(2), "rumble", "0", nullptr, nullptr},
             {kColumn, Row(1), "joystick", "1", "enabled", "1"},
         });
    setup.Shot("input");
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, Row(3)); // advanced
    Walk(m_game, setup, "ADVANCED",
         {
             {kColumn, Row(0), "cool", "0", nullptr, nullptr},
             {kColumn, Row(1), "log", "1", nullptr, nullptr},
         });
    setup.Shot("advanced");
    // The config file opens in the desktop's editor; the config page returns.
    setup.Click(kColumn, Row(2));
    EXPECT_TRUE(E2eWaitFor([&] { return HasLine(m_game.Opened(), "vorbo.ini"); }));
    setup.Click(kColumn, Row(1)); // audio again
    setup.Click(kColumn, Row(0));
    EXPECT_TRUE(m_game.WaitIni("AUDIO", "enabled", "1"));
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    Exit();
}

TEST_F(SetupE2e, LanguageButtonStepsThroughTheGamesThreeLanguages)
{
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(1));
    setup.Shot("config");
    Walk(m_game, setup, "LOCALIZATION",
         {
             {kColumn, Row(4), "language", "1", nullptr, nullptr},
             {kColumn, Row(4), "language", "2", nullptr, nullptr},
             {kColumn, Row(4), "language", "0", nullptr, nullptr},
         });
    setup.Click(kColumn, kBackRow);
    Exit();
}

TEST_F(SetupE2e, AboutPageAndLogoOpenTheirAddresses)
{
    E2eSetup& setup = Start(0);
    setup.Click(kLogoX, kLogoY);
    EXPECT_TRUE(E2eWaitFor([&] { return HasLine(m_game.Opened(), Address("https://tumblekit.example.org")); }));
    setup.Click(kColumn, Row(4)); // about
    setup.Shot("about");
    setup.Click(kColumn, Row(0));
    EXPECT_TRUE(E2eWaitFor([&] { return m_game.Opened().size() == 2; }));
    setup.Click(kColumn, Row(1));
    EXPECT_TRUE(E2eWaitFor([&] { return m_game.Opened().size() == 3; }));
    std::vector<std::string> opened = m_game.Opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_NE(opened[1].find("readme"), std::string::npos) << opened[1];
    EXPECT_EQ(opened[2], Address("https://demo.example.org")) << "the game's own website";
    setup.Click(kColumn, kBackRow);
    Exit();
}

// The read-me and the config file go to the desktop's opener whatever their
// bytes: a read-me that starts like a Windows program is not run through
// Wine, a config file that is an executable script is not run.
TEST_F(SetupE2e, DocumentsAreOpenedNeverRun)
{
    m_game.Write("readme.txt", std::string("MZ\x90\0\3\0\0\0", 8));
    m_game.Write("vorbo.ini", "#!/bin/sh\ntouch '" + m_game.Path("ran") + "'\n");
    fs::permissions(m_game.Path("vorbo.ini"), fs::perms::all);
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(4)); // about
    setup.Click(kColumn, Row(0)); // read me
    EXPECT_TRUE(E2eWaitFor([&] { return HasLine(m_game.Opened(), "readme.txt"); }));
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, Row(1)); // config
    setup.Click(kColumn, Row(3)); // advanced
    setup.Click(kColumn, Row(2)); // edit config file
    EXPECT_TRUE(E2eWaitFor([&] { return HasLine(m_game.Opened(), "vorbo.ini"); }));
    setup.Click(kColumn, kBackRow);
    Exit();
    EXPECT_FALSE(m_game.Exists("ran")) << "the config file was run";
}

TEST_F(SetupE2e, RunStartsTheGameAndEndsTheSetup)
{
    E2eSetup& setup = Start(0);
    setup.Click(kColumn, Row(0));
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    // The demo game's window bears the game's title.
    EXPECT_TRUE(E2eWaitFor([&] { return setup.FindWindow("Tumblekit Demo") != 0; })) << "the demo game did not start";
}

// A pointer that comes in one motion, as a tap on a touchscreen: each tap
// clicks the button under it, also the first tap on a page that the tap
// before built under the pointer.
TEST_F(SetupE2e, TapsClickTheButtonsTapped)
{
    E2eSetup& setup = Start(0);
    E2eSetup::Picture page = setup.WaitNewPicture({});
    setup.Tap(kColumn, Row(1)); // config
    page = setup.WaitNewPicture(page);
    ASSERT_FALSE(page.pixels.empty()) << "the config page did not come";
    setup.Tap(kColumn, Row(0)); // video
    page = setup.WaitNewPicture(page);
    ASSERT_FALSE(page.pixels.empty()) << "the video page did not come";
    setup.Tap(kColumn, Row(1)); // windowed
    EXPECT_TRUE(m_game.WaitIni("VIDEO", "windowed", "0")) << m_game.Ini("VIDEO", "windowed");
    // Two presses at one place within the double-click time make a double
    // click on Windows, whose second press the dialog does not take: back
    // with the usual clicks.
    setup.Click(kColumn, kBackRow); // config
    setup.Click(kColumn, kBackRow); // main
    Exit();
}

// A message shown for a while is on the screen while the program waits: after
// "proceed" on the uninstall page, "uninstall completed!" shows before the
// main page comes back.
TEST_F(SetupE2e, MessageShowsDuringItsWait)
{
    E2eSetup& setup = Start(0, "uninstall");
    E2eSetup::Picture uninstall = setup.WaitNewPicture({});
    setup.Click(kColumn, kAdvancedRow); // proceed
    E2eSetup::Picture message = setup.WaitNewPicture(uninstall);
    setup.Shot("uninstall_message");
    E2eSetup::Picture main = setup.WaitNewPicture(message);
    ASSERT_FALSE(main.pixels.empty()) << "nothing came after the first page seen: no message before the main page";
    EXPECT_TRUE(BackRowBand(message) != BackRowBand(uninstall)) << "the uninstall page stayed during the wait";
    EXPECT_TRUE(BackRowBand(message) != BackRowBand(main)) << "the main page came at once";
    Exit();
}

// Clicks given while a message is shown for a while are dropped: one at
// "run" during "install successful!" neither starts the game nor ends the
// setup, which comes back to its main page and stays there.
TEST_F(SetupE2e, ClickDuringAMessageIsDropped)
{
    E2eSetup& setup = Start(0);
    setup.MoveAway(); // no tooltip in the picture
    E2eSetup::Picture main = setup.WaitNewPicture({});
    setup.Click(kColumn, Row(2)); // install
    E2eSetup::Picture install = setup.WaitNewPicture(main);
    ASSERT_FALSE(install.pixels.empty()) << "the install page did not come";
    setup.Click(kColumn, kAdvancedRow); // proceed
    E2eSetup::Picture message = setup.WaitNewPicture(install);
    ASSERT_TRUE(BackRowBand(message) != BackRowBand(install)) << "no message page";
    setup.ClickNow(kColumn, Row(0)); // where "run" is on the main page
    EXPECT_TRUE(setup.WaitNewPicture(message) == main) << "the main page comes back";
    usleep(1000000);
    EXPECT_TRUE(setup.Running()) << setup.Errors();
    EXPECT_EQ(setup.FindWindow("Tumblekit Demo"), 0u) << "the game started";
    EXPECT_TRUE(setup.Capture() == main) << "the main page stays";
    Exit();
}
