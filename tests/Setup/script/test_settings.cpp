// What the setting buttons write to vorbo.ini and show afterwards: the
// resolution and scale rules on desktops of known sizes, the refresh rates,
// the volume limits, the toggles and the language; the defaults written at
// start; and a key missing when a setter runs, which stops it unchanged.
#include "tests/Setup/script/SetupScript.h"

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// Adds to SetupScript a walk over setting buttons, checking vorbo.ini after each press, and a
// lookup of a button by its top.
class SetupScriptSettings : public SetupScript {
protected:
    // The button pressed, by its label and top, and what vorbo.ini then
    // holds for the keys of a section, as "key=value" in the order given.
    struct Step {
        const char* label;
        int top;
        Lines values;
    };
    void Walk(const char* section, const std::vector<Step>& steps)
    {
        // Presses each step's button in order. The steps must follow the pages, since a press can
        // change the page.
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string("press ") + step.label + " at " + std::to_string(step.top));
            Press(step.label, step.top);
            // Values rebuilds the pairs from vorbo.ini with the same keys, so only the listed keys
            // are checked, in the step's order.
            EXPECT_EQ(Values(section, step.values), step.values);
        }
    }
    // The keys of the "key=value" pairs with the values vorbo.ini holds.
    Lines Values(const char* section, const Lines& pairs) const
    {
        Lines values;
        for (const std::string& pair : pairs) {
            // The key is everything before the first '='; a pair without one is taken whole as the
            // key.
            std::string key = pair.substr(0, pair.find('='));
            // A missing key reads as empty, giving "key=".
            values.push_back(key + "=" + Ini(section, key.c_str()));
        }
        return values;
    }
    // The page's button at that top, as Buttons() shows it.
    std::string ButtonAt(int top)
    {
        // Looks for the number between spaces, so 166 does not match 1166 or 16. The first button
        // that matches wins.
        for (const std::string& button : Buttons())
            if (button.find(" " + std::to_string(top) + " ") != std::string::npos) return button;
        // Empty when no button matches, which the language tests expect for an absent button.
        return "";
    }
    // Opens the page under config by its button.
    void OpenConfigPage(const char* label, int top)
    {
        // Starts the setup, then presses config and the named button, so the test reaches that
        // page as a click would.
        Start();
        Press("config");
        Press(label, top);
    }
};

TEST_F(SetupScriptSettings, DefaultsAreWrittenAtStartAndKeptValuesStay)
{
    // width=800 is kept. The height, six hundred, is not a number and becomes 480. volfx 0x20 is
    // read as 32. Missing keys get defaults, and the OTHER section is left as it was.
    m_folder.Write("vorbo.ini", "[VIDEO]\nwidth=800\nheight=six hundred\n[AUDIO]\nvolfx=0x20\n[OTHER]\nkept=yes\n");
    Start();
    // What each section must hold after Start.
    const std::vector<std::pair<const char*, Lines>> sections = {
        {"VIDEO", {"api=0", "windowed=1", "width=800", "height=480", "scale=2", "bpp=32", "refresh=0"}},
        {"AUDIO", {"enabled=1", "volfx=32", "volmusic=100"}},
        {"INPUT", {"enabled=1",    "keyboard=1",     "joystick=1",     "joystick_dx=500", "joystick_dy=500",
                   "rumble=1",     "key1_left=203",  "key1_right=205", "key1_up=200",     "key1_down=208",
                   "key1_jump=57", "key1_action=28", "key1_menu=1",    "key2_left=44",    "key2_right=45",
                   "key2_up=37",   "key2_down=50",   "key2_jump=57",   "key2_action=28",  "key2_menu=16"}},
        {"LOCALIZATION", {"language=0"}},
        {"ADVANCED", {"cool=1", "log=0"}},
        {"OTHER", {"kept=yes"}},
    };
    // Streams the section's name so a failure shows which one.
    for (const auto& [section, pairs] : sections) EXPECT_EQ(Values(section, pairs), pairs) << section;
}

// The resolution button's cycle on desktops of several sizes: the usual four
// with the desktop's own merged in by size.
struct DesktopRow {
    int width, height;
    Lines cycle; // the labels from 640 x 480 on, until it is back
};

// Names each case by the desktop's size.
void PrintTo(const DesktopRow& row, std::ostream* os)
{
    *os << row.width << "x" << row.height;
}

class SetupScriptDesktop : public SetupScriptSettings, public ::testing::WithParamInterface<DesktopRow> {};

TEST_P(SetupScriptDesktop, ResolutionButtonCyclesThroughTheList)
{
    const DesktopRow& row = GetParam();
    // Set before the setup starts, so this desktop's size holds for the whole test.
    plat_SetScreenSize(row.width, row.height);
    OpenConfigPage("video", 100);
    // Stops one short: the last label repeats the first, so each press is checked against the
    // label that follows it.
    for (size_t i = 0; i + 1 < row.cycle.size(); i++) {
        SCOPED_TRACE(row.cycle[i]);
        Press(row.cycle[i], 166);
        std::string button = ButtonAt(166);
        // The label is what lies between "20 166 200 " and " |".
        EXPECT_EQ(button.substr(0, button.find(" |")), "20 166 200 " + row.cycle[i + 1]);
        std::string size = row.cycle[i + 1];
        EXPECT_EQ(Ini("VIDEO", "width") + " x " + Ini("VIDEO", "height"), size);
        // The desktop note appears only when the chosen size is the desktop's own, as 1280 x 1024
        // on that desktop.
        bool desktop = size == std::to_string(row.width) + " x " + std::to_string(row.height);
        EXPECT_EQ(button.find("( desktop resolution selected )") != std::string::npos, desktop) << button;
    }
}

// The list runs by size with the desktop's size added where it falls. 1024 x 768 is already there
// and shows once. 1920 x 1080 comes last. 200 x 150, smaller than all, comes first, so the cycle
// reaches it by wrapping after 1024 x 768.
INSTANTIATE_TEST_SUITE_P(
    Desktops, SetupScriptDesktop,
    ::testing::Values(
        DesktopRow{1280, 1024, {"640 x 480", "800 x 600", "1024 x 768", "1280 x 1024", "320 x 240", "640 x 480"}},
        DesktopRow{1024, 768, {"640 x 480", "800 x 600", "1024 x 768", "320 x 240", "640 x 480"}},
        // As wide as an entry and lower: before it.
        DesktopRow{800, 500, {"640 x 480", "800 x 500", "800 x 600", "1024 x 768", "320 x 240", "640 x 480"}},
        // Between two: before the wider one.
        DesktopRow{900, 700, {"640 x 480", "800 x 600", "900 x 700", "1024 x 768", "320 x 240", "640 x 480"}},
        DesktopRow{1920, 1080, {"640 x 480", "800 x 600", "1024 x 768", "1920 x 1080", "320 x 240", "640 x 480"}},
        DesktopRow{200, 150, {"640 x 480", "800 x 600", "1024 x 768", "200 x 150", "320 x 240", "640 x 480"}}));

TEST_F(SetupScriptSettings, ResolutionLowersTheScaleToWhatItHolds)
{
    plat_SetScreenSize(1280, 1024);
    OpenConfigPage("video", 100);
    // Scale n needs 256n by 192n, as scale 2's 512 x 384 shows. So 320 x 240 holds only scale 1
    // and lowers 2 to 1, and the move on to 640 x 480 does not raise it again.
    Walk("VIDEO", {
                      // 800x600 holds scale 3, so 2 stays.
                      {"640 x 480", 166, {"width=800", "height=600", "scale=2"}},
                      {"800 x 600", 166, {"width=1024", "height=768", "scale=2"}},
                      {"1024 x 768", 166, {"width=1280", "height=1024", "scale=2"}},
                      {"1280 x 1024", 166, {"width=320", "height=240", "scale=1"}},
                      {"320 x 240", 166, {"width=640", "height=480", "scale=1"}},
                  });
    // SetIni does not rebuild the page, so the button still reads 640 x 480. The setter, though,
    // reads 1024 x 768 from vorbo.ini and moves to the size after it.
    SetIni("VIDEO", "scale", "9");
    SetIni("VIDEO", "width", "1024");
    SetIni("VIDEO", "height", "768");
    // 1280x1024 holds 5, the largest scale of this desktop.
    Walk("VIDEO", {{"640 x 480", 166, {"width=1280", "height=1024", "scale=5"}}});
    // 333 by 768 is no entry of the list; the press moves to 320 x 240 and lowers the scale to 1.
    SetIni("VIDEO", "width", "333");
    Walk("VIDEO", {{"1280 x 1024", 166, {"width=320", "height=240", "scale=1"}}});
}

TEST_F(SetupScriptSettings, ScaleButtonTakesTheSmallestResolutionThatHoldsIt)
{
    plat_SetScreenSize(1024, 768);
    OpenConfigPage("video", 100);
    // Scale 3 needs 768 x 576, so 800 x 600 is the smallest size holding it. Scale 4 needs exactly
    // 1024 x 768. Full scale is written as 0.
    Walk("VIDEO", {
                      {"scale x2", 144, {"scale=3", "width=800", "height=600"}},
                      {"scale x3", 144, {"scale=4", "width=1024", "height=768"}},
                      // 4 is this desktop's largest: full scale, at the desktop's size.
                      {"scale x4", 144, {"scale=0", "width=1024", "height=768"}},
                      {"full scale", 144, {"scale=1", "width=320", "height=240"}},
                      // 512x384 does not fit 320x240 but fits 640x480.
                      {"scale x1", 144, {"scale=2", "width=640", "height=480"}},
                  });
}

TEST_F(SetupScriptSettings, ScaleGoesUpToWhatTheLargestResolutionHolds)
{
    plat_SetScreenSize(1280, 1024);
    OpenConfigPage("video", 100);
    // Here 1280 x 1024 holds scale 5 at 1280 x 960, so the steps go one further before full scale.
    Walk("VIDEO", {
                      {"scale x2", 144, {"scale=3", "width=800", "height=600"}},
                      {"scale x3", 144, {"scale=4", "width=1024", "height=768"}},
                      {"scale x4", 144, {"scale=5", "width=1280", "height=1024"}},
                      {"scale x5", 144, {"scale=0", "width=1280", "height=1024"}},
                  });
}

TEST_F(SetupScriptSettings, VideoTogglesAndTheAdvancedVideoPage)
{
    OpenConfigPage("video", 100);
    // Labels name the current value: DirectX for api 0, OpenGL for api 1, and windowed for
    // windowed 1, so pressing it writes 0.
    Walk("VIDEO", {
                      {"DirectX", 100, {"api=1"}},
                      {"OpenGL", 100, {"api=0"}},
                      {"windowed", 122, {"windowed=0"}},
                  });
    // With windowed 0 the advanced button takes clicks.
    EXPECT_EQ(ButtonAt(205), "70 205 100 advanced | PageConfigVideoAdvanced(); | set advanced video options");
    Press("full screen", 122);
    EXPECT_EQ(Ini("VIDEO", "windowed"), "1");
    // Back to windowed, the advanced button is disabled again.
    EXPECT_EQ(ButtonAt(205),
              "70 205 100 advanced | PageConfigVideoAdvanced(); | set advanced video options | disabled");
    Press("advanced", 205);
    EXPECT_EQ(ButtonAt(232), "70 232 100 back | PageConfig(); | back to config page")
        << "a disabled button takes no click";

    // The page can still be opened from the script, and its setters work there.
    Do("PageConfigVideoAdvanced();");
    // Quality toggles bpp between 32 and 16. Refresh steps 0, 60, 75, 85, 100, 120 and back to 0,
    // with two spaces before the rate in each label.
    Walk("VIDEO", {
                      {"quality high", 100, {"bpp=16"}},
                      {"quality low", 100, {"bpp=32"}},
                      {"refresh default", 122, {"refresh=60"}},
                      {"refresh  60Hz", 122, {"refresh=75"}},
                      {"refresh  75Hz", 122, {"refresh=85"}},
                      {"refresh  85Hz", 122, {"refresh=100"}},
                      {"refresh  100Hz", 122, {"refresh=120"}},
                      {"refresh  120Hz", 122, {"refresh=0"}},
                  });
    EXPECT_EQ(ButtonAt(100),
              "60 100 120 quality high | AdvancedConfigVideoSet(0); | select quality: 32 bits per pixel");
    // Values off the lists: any depth but 32 becomes 32, a rate off the list
    // the default.
    SetIni("VIDEO", "bpp", "24");
    SetIni("VIDEO", "refresh", "70");
    // A rebuild shows the off-list rate as it is, 70Hz.
    Do("PageConfigVideoAdvanced();");
    EXPECT_EQ(ButtonAt(122), "60 122 120 refresh  70Hz | AdvancedConfigVideoSet(1); | select monitor refresh rate");
    Walk("VIDEO", {
                      {"quality high", 100, {"bpp=32"}},
                      {"refresh  70Hz", 122, {"refresh=0"}},
                  });
    // The rate is back to 0 and shows as default.
    EXPECT_EQ(ButtonAt(122), "60 122 120 refresh default | AdvancedConfigVideoSet(1); | select monitor refresh rate");
}

TEST_F(SetupScriptSettings, VolumesStepByTenWithinTheirLimits)
{
    SetIni("AUDIO", "volmusic", "95");
    SetIni("AUDIO", "volfx", "10");
    OpenConfigPage("audio", 122);
    // 95 + 10 = 105 is held at 100, and 10 - 10 = 0 is held at 0 on the next press.
    Walk("AUDIO", {
                      {"+", 122, {"volmusic=100"}},
                      {"+", 122, {"volmusic=100"}},
                      {"-", 122, {"volmusic=90"}},
                      {"-", 144, {"volfx=0"}},
                      {"-", 144, {"volfx=0"}},
                      {"+", 144, {"volfx=10"}},
                      {"enabled", 100, {"enabled=0"}},
                      {"disabled", 100, {"enabled=1"}},
                  });
    // The texts show the volumes after the walk.
    EXPECT_EQ(Texts(), (Lines{"70 122 100 20 music 90", "70 144 100 20 fx 10"}));
    // Reads "10" then "90"; had a button changed the other volume, the pair would differ.
    EXPECT_EQ(Ini("AUDIO", "volfx") + Ini("AUDIO", "volmusic"), "1090") << "each button changes its own volume";
}

TEST_F(SetupScriptSettings, InputTogglesKeepInputEnabledWhileAKeyboardOrGamepadIs)
{
    OpenConfigPage("input", 144);
    // INPUT enabled follows keyboard and joystick: it is 1 while either is on and 0 when both are
    // off. The rumble toggle writes enabled again from them.
    Walk("INPUT", {
                      {"keyboard enabled", 100, {"keyboard=0", "joystick=1", "enabled=1"}},
                      {"gamepad enabled", 122, {"keyboard=0", "joystick=0", "enabled=0"}},
                      {"rumble on", 144, {"rumble=0", "enabled=0"}},
                      {"gamepad disabled", 122, {"joystick=1", "enabled=1"}},
                      {"rumble off", 144, {"rumble=1"}},
                  });
    // Keyboard was turned off in the first step and stayed off.
    EXPECT_EQ(Buttons()[0], "50 100 140 keyboard disabled | ConfigInputSet(0); | select keyboard support");
}

TEST_F(SetupScriptSettings, AdvancedToggles)
{
    OpenConfigPage("advanced", 166);
    // Each toggle writes only its own key. The label cool cpu stands for cool 1, and log messages
    // for log 1.
    Walk("ADVANCED", {
                         {"cool cpu", 100, {"cool=0", "log=0"}},
                         {"don't log messages", 122, {"cool=0", "log=1"}},
                         {"don't cool cpu", 100, {"cool=1"}},
                         {"log messages", 122, {"log=0"}},
                     });
}

TEST_F(SetupScriptSettings, LanguageButtonStepsThroughTheGamesLanguages)
{
    // The names are split at commas, with tabs and spaces trimmed, giving english, deutsch and
    // francais.
    Info("game_languages = english,\tdeutsch , francais\r\n");
    Start();
    Press("config");
    // Each press steps language by one and wraps after the last, from 2 back to 0.
    Walk("LOCALIZATION", {
                             {"english", 188, {"language=1"}},
                             {"deutsch", 188, {"language=2"}},
                             {"francais", 188, {"language=0"}},
                         });
    // The label again shows english, the name of language 0.
    EXPECT_EQ(ButtonAt(188), "70 188 100 english | ConfigSet(0); | choose game's language.");
}

// The language button by the game's languages and the chosen one.
TEST_F(SetupScriptSettings, LanguageButtonShowsOnlyForAKnownLanguage)
{
    // languages as written after game_languages, language as the index written to LOCALIZATION,
    // and button as the expected line, empty for none.
    struct Row {
        const char* languages; // null: no such line in the info file
        const char* language;
        std::string button;
    };
    // Index 1 of two shows deutsch. A single language gives a disabled button. Indexes 2 and -1
    // lie outside the list and, like a missing languages line, leave no button.
    const Row rows[] = {
        {"english, deutsch", "1", "70 188 100 deutsch | ConfigSet(0); | choose game's language."},
        {"english", "0", "70 188 100 english | ConfigSet(0); | choose game's language. | disabled"},
        {"english, deutsch", "2", ""},
        {"english, deutsch", "-1", ""},
        {nullptr, "0", ""},
    };
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.languages ? row.languages : "none") + " at " + row.language);
        // Rewrites the info file for each row; the last row's file has no languages line.
        Info(row.languages ? std::string("game_languages = ") + row.languages + "\r\n" : "game_title = Test\r\n");
        // Rereads the info file, since Start read the earlier one.
        Do("ReadGameInfo();");
        SetIni("LOCALIZATION", "language", row.language);
        // Rebuilds the config page with this row's language.
        Do("PageConfig();");
        EXPECT_EQ(ButtonAt(188), row.button);
        // Five buttons without the language button, six with it.
        EXPECT_EQ(Buttons().size(), row.button.empty() ? 5u : 6u);
    }
}

// A key missing when a setter reads it: the setter stops there, without a
// default written and without rebuilding its page.
struct MissingRow {
    const char* section;
    const char* key;
    const char* command;
    Lines written; // keys the setter wrote before it stopped, as "SECTION key"
};

void PrintTo(const MissingRow& row, std::ostream* os)
{
    // Without the command's ';', which the test's name in CMake would split.
    *os << row.section << "." << row.key << "-" << std::string(row.command, strlen(row.command) - 1);
}

class SetupScriptMissingKey : public SetupScript, public ::testing::WithParamInterface<MissingRow> {};

TEST_P(SetupScriptMissingKey, StopsTheSetterWithoutARebuild)
{
    const MissingRow& row = GetParam();
    Start();
    // A null value deletes the key from the file, by the Win32 profile functions' rule, after
    // Start has written the defaults.
    WritePrivateProfileStringA(row.section, row.key, nullptr, m_folder.Path("vorbo.ini").c_str());
    ASSERT_EQ(Ini(row.section, row.key), "");
    // A mark on the page that a rebuild would not bring back.
    cWndDlg* dlg = Dlg();
    ASSERT_NE(dlg, nullptr);
    // The last item is the back button at 232; its text becomes marked.
    dlg->m_item[dlg->m_itemcount - 1]->SetText(IITEXT, "marked");
    // Kept to show that a setter that writes nothing leaves the file as it was.
    const std::string before = m_folder.Read("vorbo.ini");

    Do(row.command);
    // "70 232 100 marked " is 18 characters; a rebuild would have put back back.
    EXPECT_EQ(Buttons().back().substr(0, 18), "70 232 100 marked ") << "the page was not rebuilt";
    EXPECT_EQ(Ini(row.section, row.key), "") << "no default written";
    // With nothing expected to be written, the file must match byte for byte.
    if (row.written.empty()) EXPECT_EQ(m_folder.Read("vorbo.ini"), before);
    for (const std::string& written : row.written) {
        // Splits a line such as "VIDEO width" at its space into section and key.
        std::string section = written.substr(0, written.find(' ')), key = written.substr(written.find(' ') + 1);
        EXPECT_NE(m_folder.Read("vorbo.ini"), before) << written;
        // Each key written before the stop now holds a value.
        EXPECT_NE(Ini(section.c_str(), key.c_str()), "") << written;
    }
}

// A setter appears once for each key whose absence is tested. ConfigVideoSet(2) stops on width,
// height or scale, and ConfigInputSet on its own toggle or on the other device's key.
INSTANTIATE_TEST_SUITE_P(Keys, SetupScriptMissingKey,
                         ::testing::Values(MissingRow{"LOCALIZATION", "language", "ConfigSet(0);", {}},
                                           MissingRow{"VIDEO", "api", "ConfigVideoSet(0);", {}},
                                           MissingRow{"VIDEO", "windowed", "ConfigVideoSet(1);", {}},
                                           MissingRow{"VIDEO", "width", "ConfigVideoSet(2);", {}},
                                           MissingRow{"VIDEO", "height", "ConfigVideoSet(2);", {}},
                                           // The next resolution is written before the scale is read.
                                           MissingRow{
                                               "VIDEO", "scale", "ConfigVideoSet(2);", {"VIDEO width", "VIDEO height"}},
                                           MissingRow{"VIDEO", "scale", "ConfigVideoSet(3);", {}},
                                           MissingRow{"VIDEO", "bpp", "AdvancedConfigVideoSet(0);", {}},
                                           MissingRow{"VIDEO", "refresh", "AdvancedConfigVideoSet(1);", {}},
                                           MissingRow{"AUDIO", "enabled", "ConfigAudioSet(0);", {}},
                                           MissingRow{"AUDIO", "volfx", "ConfigAudioSet(1);", {}},
                                           MissingRow{"AUDIO", "volfx", "ConfigAudioSet(2);", {}},
                                           MissingRow{"AUDIO", "volmusic", "ConfigAudioSet(3);", {}},
                                           MissingRow{"AUDIO", "volmusic", "ConfigAudioSet(4);", {}},
                                           MissingRow{"INPUT", "keyboard", "ConfigInputSet(0);", {}},
                                           MissingRow{"INPUT", "joystick", "ConfigInputSet(1);", {}},
                                           MissingRow{"INPUT", "rumble", "ConfigInputSet(2);", {}},
                                           // The toggle is written, then INPUT enabled is not.
                                           MissingRow{"INPUT", "keyboard", "ConfigInputSet(2);", {"INPUT rumble"}},
                                           MissingRow{"INPUT", "joystick", "ConfigInputSet(0);", {"INPUT keyboard"}},
                                           MissingRow{"ADVANCED", "cool", "ConfigAdvancedSet(0);", {}},
                                           MissingRow{"ADVANCED", "log", "ConfigAdvancedSet(1);", {}}));

} // namespace
