// The demo game as built: its archive holds the info file, and the game
// reads its options from vorbo.ini in the current folder.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The DEMO_DIR macro names the folder that holds the built game program and its vorbo.pak.
const std::string kDemo = DEMO_DIR;

// Runs the command in the folder; its output, and its exit status.
std::string RunIn(const std::string& folder, const std::string& command, int& status)
{
    TempFolder output;
    std::string out = output.Path("out");
    // The shell changes to the folder, then runs the command with stdout and stderr both sent to
    // the file. Paths must hold no single quote, as each is wrapped in single quotes. The status
    // is std::system's raw result, 0 for a clean exit.
    status = std::system(("cd '" + folder + "' && " + command + " >'" + out + "' 2>&1").c_str());
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DemoGame, PakListsTheInfoFile)
{
    int status;
    std::string listing = RunIn(kDemo, "'" + std::string(PAK_TOOL) + "' list vorbo.pak", status);
    EXPECT_EQ(status, 0) << listing;
    // The listing shows each entry indented by two spaces with Windows separators.
    EXPECT_NE(listing.find("  data\\vorbo.inf\n"), std::string::npos) << listing;
}

TEST(DemoGame, PrintsTheOptionsOfVorboIni)
{
    // Each case runs the game in a fresh folder and compares its whole output: a title line, then
    // one line per ini section. Keys are read under CRLF line ends, and a non-numeric volmusic
    // keeps 100. Language 2 shows as francais, and 7 as unknown with every other value at its
    // default.
    struct {
        const char* what;
        const char* ini; // nullptr: no vorbo.ini at all
        const char* expected;
    } cases[] = {
        {"no vorbo.ini: the defaults", nullptr,
         "Tumblekit Demo\n"
         "VIDEO: width 640 height 480 scale 2 windowed 1 api 0 bpp 32 refresh 0\n"
         "AUDIO: enabled 1 volmusic 100 volfx 100\n"
         "INPUT: enabled 1 keyboard 1 joystick 1 rumble 1\n"
         "LOCALIZATION: language 0 (english)\n"
         "ADVANCED: cool 1 log 0\n"},
        {"every key set; a value that is no number keeps its default",
         "[VIDEO]\r\napi=1\r\nwindowed=0\r\nwidth=1024\r\nheight=768\r\nscale=3\r\nbpp=16\r\nrefresh=75\r\n"
         "[AUDIO]\r\nenabled=0\r\nvolfx=40\r\nvolmusic=loud\r\n"
         "[INPUT]\r\nenabled=1\r\nkeyboard=0\r\njoystick=1\r\nrumble=0\r\n"
         "[LOCALIZATION]\r\nlanguage=2\r\n[ADVANCED]\r\ncool=0\r\nlog=1\r\n",
         "Tumblekit Demo\n"
         "VIDEO: width 1024 height 768 scale 3 windowed 0 api 1 bpp 16 refresh 75\n"
         "AUDIO: enabled 0 volmusic 100 volfx 40\n"
         "INPUT: enabled 1 keyboard 0 joystick 1 rumble 0\n"
         "LOCALIZATION: language 2 (francais)\n"
         "ADVANCED: cool 0 log 1\n"},
        {"a language the game does not have", "[LOCALIZATION]\nlanguage=7\n",
         "Tumblekit Demo\n"
         "VIDEO: width 640 height 480 scale 2 windowed 1 api 0 bpp 32 refresh 0\n"
         "AUDIO: enabled 1 volmusic 100 volfx 100\n"
         "INPUT: enabled 1 keyboard 1 joystick 1 rumble 1\n"
         "LOCALIZATION: language 7 (unknown)\n"
         "ADVANCED: cool 1 log 0\n"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder game;
        if (c.ini) game.Write("vorbo.ini", c.ini);
        int status;
        // The game is started by its path in the demo folder but runs in the case's folder, where
        // it looks for vorbo.ini; with --print it prints its options and ends with status 0.
        std::string out = RunIn(game.Path(), "'" + kDemo + "/vorbo' --print", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out, c.expected);
    }
}

} // namespace
