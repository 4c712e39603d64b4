// Every page of the setup script reached by clicking its buttons, each with
// its buttons' labels, places, commands, tooltips and enabled state, its text
// boxes and its icon; the window it opens, the message page, and what the
// main page offers by the files in the game's folder.
#include "tests/Setup/script/SetupScript.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The main page's buttons as Buttons() lists them: three numbers, then the label, the script
// command and the tooltip, with " | disabled" added to a button that takes no click. The second
// number is the top that Press and ButtonAt look for. With 70 and 100, each button's middle is 70
// + 100 / 2 = 120, the middle of the 240-wide window.
const Lines kMain = {
    "70 100 100 run | RunGame(); | play the game",
    "70 122 100 config | PageConfig(); | open config page",
    "70 144 100 install | PageInstallPre(); | install game's shortcuts",
    "70 166 100 uninstall | PageUninstallPre(); | uninstall the game",
    "70 188 100 about | PageAbout(); | open about page",
    "70 232 100 exit | DlgClose(); | exit setup",
};

// The button at 188 runs ConfigSet(0) and its label names the chosen language, here english for
// language 0.
const Lines kConfig = {
    "70 100 100 video | PageConfigVideo(); | set video options",
    "70 122 100 audio | PageConfigAudio(); | set audio options",
    "70 144 100 input | PageConfigInput(); | set input options",
    "70 166 100 advanced | PageConfigAdvanced(); | set advanced options",
    "70 188 100 english | ConfigSet(0); | choose game's language.",
    "70 232 100 back | PageMain(); | back to main page",
};

// The argument is the setter's own case, not the row: the resolution button is case 2 and the
// scale button case 3. The resolution button starts at 20 and is 200 wide, so its middle is still
// 120. Labels show current values: DirectX for api 0, full screen for windowed 0.
const Lines kVideo = {
    "70 100 100 DirectX | ConfigVideoSet(0); | select video api",
    "70 122 100 full screen | ConfigVideoSet(1); | select video mode:\nif you are using a LCD monitor,\nselect the "
    "native resolution \nif going in full-screen.",
    "70 144 100 scale x2 | ConfigVideoSet(3); | select game scale:\nchoose full scale for resolution fit.",
    "20 166 200 640 x 480 | ConfigVideoSet(2); | select video resolution:\nchoose a smaller resolution on slower "
    "computers.",
    "70 205 100 advanced | PageConfigVideoAdvanced(); | set advanced video options",
    "70 232 100 back | PageConfig(); | back to config page",
};

// Reached from the video page's advanced button, which takes clicks only while windowed is 0.
// Labels carry the current values: quality high for bpp 32, refresh default for refresh 0.
const Lines kVideoAdvanced = {
    "60 100 120 quality high | AdvancedConfigVideoSet(0); | select quality: 32 bits per pixel",
    "60 122 120 refresh default | AdvancedConfigVideoSet(1); | select monitor refresh rate",
    "60 232 120 back | PageConfigVideo(); | back to video options",
};

// The 20-wide - and + buttons at 50 and 170 sit either side of the volume texts at 70. Music uses
// cases 3 and 4 and sound effects 1 and 2, so the case numbers do not follow the rows.
const Lines kAudio = {
    "70 100 100 enabled | ConfigAudioSet(0); | select audio support:\nchoose disabled if you have problems\nwith your "
    "sound drivers.",
    "50 122 20 - | ConfigAudioSet(3); | decrease music volume",
    "170 122 20 + | ConfigAudioSet(4); | increase music volume",
    "50 144 20 - | ConfigAudioSet(1); | decrease sound effects volume",
    "170 144 20 + | ConfigAudioSet(2); | increase sound effects volume",
    "70 232 100 back | PageConfig(); | back to config page",
};

// Each label shows its toggle's current state.
const Lines kInput = {
    "50 100 140 keyboard enabled | ConfigInputSet(0); | select keyboard support",
    "50 122 140 gamepad enabled | ConfigInputSet(1); | select gamepad support",
    "50 144 140 rumble on | ConfigInputSet(2); | select gamepad force feedback support",
    "50 232 140 back | PageConfig(); | back to config page",
};

// The edit button runs two commands in turn: gs_shell on vorbo.ini, given as a back-quoted string,
// then PageConfig, so pressing it leaves for the config page. The other labels name the current
// state: cool cpu for cool 1, don't log messages for log 0.
const Lines kAdvanced = {
    "30 100 180 cool cpu | ConfigAdvancedSet(0); | selecting this option will allow your computer\nsome time to cool "
    "off during the game,\nwith expense of game speed.\ndisable it on slower computers.",
    "30 122 180 don't log messages | ConfigAdvancedSet(1); | if you have problems running the game,\nselect this "
    "option to log debug messages and\nsend the resulted vorbo.log file to the author.",
    "30 144 180 edit config file | gs_shell(`vorbo.ini`);PageConfig(); | edit the config file manually",
    "30 232 180 back | PageConfig(); | back to config page",
};

// Two component toggles, then proceed, which runs Install(). The page's texts show yes or no for
// each toggle at that toggle's top.
const Lines kInstall = {
    "35 100 170 desktop shortcut | ConfigInstallSet(0); | create desktop shortcut",
    "35 122 170 program group | ConfigInstallSet(1); | create program group in the START menu",
    "35 205 170 proceed | Install(); | create the selected components",
    "35 232 170 back | PageMain(); | back to main page",
};

// The texts show the defaults as yes, yes, no, no, so game files and saved games are kept unless
// chosen.
const Lines kUninstall = {
    "35 100 170 delete shortcut | ConfigUninstallSet(0); | delete desktop shortcut",
    "35 122 170 delete group | ConfigUninstallSet(1); | delete program group from the START menu",
    "35 144 170 delete game files | ConfigUninstallSet(2); | delete game files from the hard disk",
    "35 166 170 delete saved games | ConfigUninstallSet(3); | delete saved games from the hard disk",
    "35 205 170 proceed | Uninstall(); | uninstall the selected components",
    "35 232 170 back | PageMain(); | back to main page",
};

// Read me opens what g_game_readme names. The second button's label and command depend on the
// game's info file, as the about test shows.
const Lines kAbout = {
    "50 100 140 Read me | gs_shell(g_game_readme); | open game's info file",
    "50 122 140 Tumblekit website | gs_shell(TK_WEBSITE); | visit https://tumblekit.example.org",
    "50 232 140 back | PageMain(); | back to main page",
};

// One step of the walk: the button to press, then what the page must show after it: its buttons,
// its text boxes (four numbers then the text) and its icon number.
struct PageRow {
    const char* press; // the button clicked on the page before, by its label and top
    int top;
    // Refers to one of the namespace-scope tables above, which outlive every row.
    const Lines& buttons;
    Lines texts;
    int icon;
};

using SetupScriptPages = SetupScript;

TEST_F(SetupScriptPages, EveryPageIsReachedAndEveryBackButtonReturns)
{
    SetIni("VIDEO", "windowed", "0"); // so that the advanced video page can be reached
    Start();
    // Start has opened the dialog on the main page, and every later page is reached only by
    // pressing buttons.
    ASSERT_NE(Dlg(), nullptr);
    EXPECT_EQ(Buttons(), kMain);
    EXPECT_EQ(Icon(), 0);
    // Each row presses a button on the page left by the row before, so the order is the walk
    // itself. Label and top together pick the button, since labels such as back and advanced recur
    // from page to page.
    const PageRow rows[] = {
        {"config", 122, kConfig, {}, -1},
        {"video", 100, kVideo, {}, 2},
        {"advanced", 205, kVideoAdvanced, {}, 2},
        {"back", 232, kVideo, {}, 2},
        {"back", 232, kConfig, {}, -1},
        {"audio", 122, kAudio, {"70 122 100 20 music 100", "70 144 100 20 fx 100"}, 3},
        {"back", 232, kConfig, {}, -1},
        {"input", 144, kInput, {}, 4},
        {"back", 232, kConfig, {}, -1},
        {"advanced", 166, kAdvanced, {}, 5},
        {"edit config file", 144, kConfig, {}, -1},
        {"advanced", 166, kAdvanced, {}, 5},
        {"back", 232, kConfig, {}, -1},
        {"back", 232, kMain, {}, 0},
        {"install", 144, kInstall, {"35 100 170 20 yes", "35 122 170 20 yes"}, 0},
        {"back", 232, kMain, {}, 0},
        {"uninstall",
         166,
         kUninstall,
         {"35 100 170 20 yes", "35 122 170 20 yes", "35 144 170 20 no", "35 166 170 20 no"},
         -1},
        {"back", 232, kMain, {}, 0},
        {"about",
         188,
         kAbout,
         {"20 150 200 60 Tumblekit created by\nthe Tumblekit engine authors\nhttps://tumblekit.example.org"},
         -1},
        {"back", 232, kMain, {}, 0},
    };
    for (const PageRow& row : rows) {
        // Names the step in a failure, since the same pages are checked many times.
        SCOPED_TRACE(std::string("after ") + row.press + " at " + std::to_string(row.top));
        Press(row.press, row.top);
        EXPECT_EQ(Buttons(), row.buttons);
        // Pages without text boxes must show none, so texts left over from the page before would
        // fail here.
        EXPECT_EQ(Texts(), row.texts);
        EXPECT_EQ(Icon(), row.icon);
    }
    // Of all the presses, only edit config file ran a shell command, recorded as gs_shell with its
    // argument.
    EXPECT_EQ(s_commands, Lines{"gs_shell vorbo.ini"}) << "the config file was opened once";
    EXPECT_EQ(Waits(), Lines{}) << "no page waited";
}

TEST_F(SetupScriptPages, TheWindowIsCentredTitledAndShapedAndItsLogoOpensTheEnginesWebsite)
{
    // Set before Start, so the window is placed on a 1280 by 1024 screen.
    plat_SetScreenSize(1280, 1024);
    Start();
    cWndDlg* dlg = Dlg();
    ASSERT_NE(dlg, nullptr);
    char title[64] = "";
    GetWindowTextA(dlg->m_hwnd, title, sizeof(title));
    EXPECT_STREQ(title, "Tumblekit Setup");
    RECT r;
    GetWindowRect(dlg->m_hwnd, &r);
    // Centred: 640 - 120 = 520 across and, with integer halves, 512 - 157 = 355 down, for a 240 by
    // 315 window.
    EXPECT_EQ(r.left, 1280 / 2 - 240 / 2);
    EXPECT_EQ(r.top, 1024 / 2 - 315 / 2);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 315);
    EXPECT_TRUE(IsWindowVisible(dlg->m_hwnd));
    EXPECT_EQ(plat_WindowPixel(dlg->m_hwnd, 0, 0), CLR_INVALID) << "the corner is outside the scroll";
    // The point at 120, 150 lies inside the shape.
    EXPECT_NE(plat_WindowPixel(dlg->m_hwnd, 120, 150), CLR_INVALID);

    // The logo's place. Clicking it opens the engine's website through gs_shell, and the main page
    // stays as it was.
    Click(dlg, 191, 235);
    EXPECT_EQ(s_commands, Lines{"gs_shell https://tumblekit.example.org"});
    EXPECT_EQ(Buttons(), kMain) << "the page stays";
}

// Run is offered for a game program that can start here: a program named
// vorbo.exe, or a native vorbo beside it.
TEST_F(SetupScriptPages, RunIsEnabledOnlyForAGameThatStarts)
{
    // what names the case for the trace, make puts it in the folder, and enabled is whether run
    // takes a click.
    struct Row {
        const char* what;
        std::function<void()> make;
        bool enabled;
    };
    const Row rows[] = {
        {"nothing", [] {}, false},
        {"a text named vorbo.exe", [&] { m_folder.Write("vorbo.exe", "not a program"); }, false},
        {"a folder named vorbo.exe", [&] { fs::create_directory(m_folder.Path("vorbo.exe")); }, false},
        // The last: its run ends the setup.
        {"vorbo", [&] { WriteProgram("vorbo"); }, true},
    };
    // One start serves all rows. Each row changes the folder and redraws the main page, so run is
    // judged by the files present at that moment.
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // remove_all clears a file or folder of either name left by the row before.
        fs::remove_all(m_folder.Path("vorbo.exe"));
        fs::remove_all(m_folder.Path("vorbo"));
        row.make();
        Do("PageMain();");
        ASSERT_FALSE(Buttons().empty());
        // Run is the first button. A disabled run differs from kMain's line only by the suffix.
        EXPECT_EQ(Buttons()[0], kMain[0] + (row.enabled ? "" : " | disabled"));
        Press("run");
        EXPECT_EQ(Dlg() != nullptr, !row.enabled) << "a disabled run takes no click";
        // A run that starts ends the setup and closes the dialog, so the loop cannot go on past
        // that row.
        if (!Dlg()) return;
    }
}

// The about page by the game's readme files and info file: which readme
// "Read me" opens, which website, and the about text.
TEST_F(SetupScriptPages, AboutPageOpensTheReadmeAndTheWebsite)
{
    // files are written into the folder, and info is the info file's text. opened lists the
    // gs_shell commands from pressing Read me and then the second button.
    struct Row {
        Lines files;
        std::string info;
        Lines buttons; // the first two
        std::string text;
        Lines opened; // by pressing both
    };
    // The website button and about text used when the info file names no website or about text of
    // its own.
    const std::string tumblekit =
        "50 122 140 Tumblekit website | gs_shell(TK_WEBSITE); | visit https://tumblekit.example.org";
    const std::string about =
        "20 150 200 60 Tumblekit created by\nthe Tumblekit engine authors\nhttps://tumblekit.example.org";
    // Row one has no readme, so Read me is disabled and only the website opens. Row two takes
    // readme.txt alone. In the last row, game_readme, game_website and game_about replace the
    // defaults, and the about text's escaped line break shows as a space followed by a line break.
    const Row rows[] = {
        {{},
         "game_title = T\r\n",
         {kAbout[0] + " | disabled", tumblekit},
         about,
         {"gs_shell https://tumblekit.example.org"}},
        {{"readme.txt"},
         "",
         {kAbout[0], tumblekit},
         about,
         {"gs_shell readme.txt", "gs_shell https://tumblekit.example.org"}},
        // The last one found of html, doc and pdf.
        {{"readme.txt", "readme.html", "readme.doc"},
         "",
         {kAbout[0], tumblekit},
         about,
         {"gs_shell readme.doc", "gs_shell https://tumblekit.example.org"}},
        {{"readme.txt", "readme.html", "readme.pdf"},
         "",
         {kAbout[0], tumblekit},
         about,
         {"gs_shell readme.pdf", "gs_shell https://tumblekit.example.org"}},
        {{"readme.txt", "manual.txt"},
         "game_readme = manual.txt\r\ngame_website = https://game.example.org\r\ngame_about = one\\ntwo\r\n",
         {kAbout[0], "50 122 140 Game website | gs_shell(g_game_website); | visit https://game.example.org"},
         "20 150 200 60 one \ntwo",
         {"gs_shell manual.txt", "gs_shell https://game.example.org"}},
    };
    // Started once. Each row rewrites the folder and info file and reruns ReadGameInfo before
    // PageAbout, so the page reflects that row alone.
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.info + " with " + std::to_string(row.files.size()) + " files");
        // Every readme candidate is removed so no file from an earlier row is found again;
        // fs::remove returns false, without throwing, for an absent name.
        for (const char* name : {"readme.txt", "readme.html", "readme.doc", "readme.pdf", "manual.txt"})
            fs::remove(m_folder.Path(name));
        for (const std::string& name : row.files) m_folder.Write(name, "read me");
        Info(row.info);
        Do("ReadGameInfo();PageAbout();");
        Lines buttons = Buttons();
        // Read me, the website button and back.
        ASSERT_EQ(buttons.size(), 3u);
        EXPECT_EQ(Lines(buttons.begin(), buttons.begin() + 2), row.buttons);
        EXPECT_EQ(Texts(), Lines{row.text});
        // Only this row's two presses count.
        s_commands.clear();
        // On the first row Read me is disabled and records nothing.
        Press("Read me");
        // Cuts the label from the line: "50 122 140 " is 11 characters and the label ends before "
        // |", giving Tumblekit website or Game website.
        Press(buttons[1].substr(11, buttons[1].find(" |") - 11));
        EXPECT_EQ(s_commands, row.opened);
    }
}

TEST_F(SetupScriptPages, AMessageShowsAloneForItsSecondsThenRunsItsCommand)
{
    Start();
    // With an empty command and 0 seconds, the text shows alone and nothing is waited on or run.
    Do("PageMessage(\"one\\ntwo\", \"\", 0);");
    EXPECT_EQ(Buttons(), Lines{});
    // The escaped line break in the script's string arrives as a real one in the text box.
    EXPECT_EQ(Texts(), Lines{"20 120 200 100 one\ntwo"});
    EXPECT_EQ(Icon(), -1);
    EXPECT_EQ(Waits(), Lines{}) << "no wait without seconds";

    // 1 second becomes a 1000 ms wait on the text. The command then runs and opens the about page.
    Do("PageMessage(\"three\", \"PageAbout();\", 1);");
    EXPECT_EQ(Waits(), Lines{"three for 1000 ms"});
    EXPECT_EQ(Buttons(), kAbout);
}

// Folders in the way of every name the script's write test tries fail it as
// a read-only folder does (the tests may run as root, who writes anywhere).
TEST_F(SetupScriptPages, AFolderThatCannotBeWrittenOffersOnlyRunAboutAndExit)
{
    // Ten folders: dummy, and dummy1 to dummy9.
    for (const char* name :
         {"dummy", "dummy1", "dummy2", "dummy3", "dummy4", "dummy5", "dummy6", "dummy7", "dummy8", "dummy9"})
        fs::create_directory(m_folder.Path(name));
    Start();
    // Run, about and exit stay usable; config, install and uninstall are disabled.
    EXPECT_EQ(Buttons(), (Lines{kMain[0], kMain[1] + " | disabled", kMain[2] + " | disabled", kMain[3] + " | disabled",
                                kMain[4], kMain[5]}));
    EXPECT_EQ(Icon(), 1) << "a disk in place of the computer";
    // Pressing the disabled config button leaves the main page in place.
    Press("config");
    EXPECT_EQ(Buttons()[1], kMain[1] + " | disabled") << "a disabled button takes no click";
    // Calling the install page's command from the script still shows the disk icon.
    Do("PageInstallPre();");
    EXPECT_EQ(Icon(), 1);
}

TEST_F(SetupScriptPages, TheCommandLineUninstallOpensTheUninstallPage)
{
    // The uninstall argument opens the uninstall page in place of the main one, with its defaults
    // yes, yes, no, no.
    Start("uninstall");
    EXPECT_EQ(Buttons(), kUninstall);
    EXPECT_EQ(Texts(), (Lines{"35 100 170 20 yes", "35 122 170 20 yes", "35 144 170 20 no", "35 166 170 20 no"}));
}

// An external installer's folder: the main page's install and uninstall
// start those programs, each enabled when its program is there.
struct ExternalRow {
    // Names written as empty files into the game's folder before Start; an empty file still counts
    // by its name.
    std::vector<const char*> files;
    Lines buttons; // the main page's install and uninstall buttons
};

// Names each case in googletest's output by its files, joined with commas.
void PrintTo(const ExternalRow& row, std::ostream* os)
{
    // A comma goes before every name but the first.
    for (size_t i = 0; i < row.files.size(); i++) *os << (i ? "," : "") << row.files[i];
}

class SetupScriptExternal : public SetupScript, public ::testing::WithParamInterface<ExternalRow> {};

TEST_P(SetupScriptExternal, InstallersTakeOverInstallAndUninstall)
{
    for (const char* file : GetParam().files) m_folder.Write(file, "");
    Start();
    Lines buttons = Buttons();
    ASSERT_EQ(buttons.size(), kMain.size()) << "the main page";
    // Compares only install and uninstall, the third and fourth buttons.
    EXPECT_EQ(Lines(buttons.begin() + 2, buttons.begin() + 4), GetParam().buttons);
}

// unins000.exe alone enables only the uninstaller, and install.exe alone only the installer.
// readme.exe.txt is no program. In the last case none of the names counts, so the main page keeps
// its own install and uninstall.
INSTANTIATE_TEST_SUITE_P(
    Folders, SetupScriptExternal,
    ::testing::Values(ExternalRow{{"unins000.exe"},
                                  {"70 144 100 install | RunInstaller(); | install the game | disabled",
                                   "70 166 100 uninstall | RunUninstaller(); | uninstall the game"}},
                      ExternalRow{{"install.exe"},
                                  {"70 144 100 install | RunInstaller(); | install the game",
                                   "70 166 100 uninstall | RunUninstaller(); | uninstall the game | disabled"}},
                      ExternalRow{{"install.exe", "unins000.exe", "readme.exe.txt"},
                                  {"70 144 100 install | RunInstaller(); | install the game",
                                   "70 166 100 uninstall | RunUninstaller(); | uninstall the game"}},
                      // Only programs count, and only by how their names start.
                      ExternalRow{{"install.txt", "setup_install.exe", "my_unins.exe"}, {kMain[2], kMain[3]}}));

TEST_F(SetupScriptPages, WithAnExternalUninstallerTheCommandLineUninstallOpensTheMainPage)
{
    m_folder.Write("unins000.exe", "");
    // With unins000.exe present, the uninstall argument leaves the main page, whose uninstall runs
    // the external program.
    Start("uninstall");
    Lines buttons = Buttons();
    ASSERT_EQ(buttons.size(), kMain.size());
    EXPECT_EQ(buttons[3], "70 166 100 uninstall | RunUninstaller(); | uninstall the game");
}

// The main page's buttons that end the setup: what each starts first.
struct EndRow {
    const char* file; // an external installer in the game's folder, or null
    const char* press;
    // Commands recorded by the press, each as gs_launch and the program.
    Lines started;
};

// Names each case by the button pressed.
void PrintTo(const EndRow& row, std::ostream* os)
{
    *os << row.press;
}

class SetupScriptEnd : public SetupScript, public ::testing::WithParamInterface<EndRow> {};

TEST_P(SetupScriptEnd, ButtonEndsTheSetup)
{
    if (GetParam().file) m_folder.Write(GetParam().file, "");
    Start();
    Press(GetParam().press);
    EXPECT_EQ(s_commands, GetParam().started);
    // Each of these buttons closes the dialog and quits exactly once.
    EXPECT_EQ(Dlg(), nullptr);
    EXPECT_EQ(s_quits, 1);
}

// Exit launches nothing and run launches vorbo.exe. Install and uninstall launch the external
// programs written for them.
INSTANTIATE_TEST_SUITE_P(Buttons, SetupScriptEnd,
                         ::testing::Values(EndRow{nullptr, "run", {"gs_launch vorbo.exe"}}, EndRow{nullptr, "exit", {}},
                                           EndRow{"install.exe", "install", {"gs_launch install.exe"}},
                                           EndRow{"unins000.exe", "uninstall", {"gs_launch unins000.exe"}}));

TEST_F(SetupScriptPages, AnExternalProgramThatDoesNotStartShowsAMessage)
{
    m_folder.Write("install.exe", "");
    // s_launches is set to 0 before Start, and the test then expects the launch below to fail.
    s_launches = 0;
    Start();
    Press("install");
    EXPECT_EQ(s_commands, Lines{"gs_launch install.exe"});
    // The failure shows as a message page waited on for 3000 ms before the main page returns.
    EXPECT_EQ(Waits(), Lines{"failed to launch\ngame uninstaller for 3000 ms"});
    EXPECT_EQ(Buttons().size(), kMain.size()) << "back on the main page";
    // A failed launch does not end the setup.
    EXPECT_EQ(s_quits, 0);
}

} // namespace
