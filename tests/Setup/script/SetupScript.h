// The setup script run without a display: setup.gs compiled onto the window
// UI's test machine with the setup functions, its pictures among the test
// program's resources, the current folder as the game's folder and a home of
// its own for the shortcuts. Opening a document, starting a program and the
// setup program's own removal are recorded in s_commands instead, as
// "gs_shell TARGET", "gs_launch PROGRAM" and "AppDelExe"; the script's clock
// runs fast, so that a message's wait of seconds passes at once.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ScriptTest.h"
#include "tests/support/Environment.h"

class SetupScript : public ScriptTest {
public:
    // What gs_launch answers.
    static int s_launches;
    // The setup's dialog, null when it has none.
    static cWndDlg* Dlg();

protected:
    // The game's folder starts with a vorbo.exe that can start, readme.txt
    // and an info file naming the game "Test Game", its shortcut "Test", and
    // three languages.
    void SetUp() override;
    void TearDown() override;

    // Compiles setup.gs and runs its main with the command line; the page
    // it opened is then in Dlg().
    void Start(const std::string& commandLine = "");
    // The page's buttons that have a label, in order, as
    // "x y w label | command | tooltip", with " | disabled" after a button
    // that takes no clicks.
    static std::vector<std::string> Buttons();
    // The page's text boxes, in order, as "x y w h text".
    static std::vector<std::string> Texts();
    // The page icon shown (0 .. 5), or -1 for none.
    static int Icon();

    // Clicks the middle of the button with that label (and that top, when
    // given).
    void Press(const std::string& label, int top = -1);
    // The message pages waited on since the last call, as "text for N ms".
    static std::vector<std::string> Waits();

    // A key of the game's vorbo.ini, "" when missing.
    std::string Ini(const char* section, const char* key) const;
    void SetIni(const char* section, const char* key, const char* value) const;
    // A native program of that name in the game's folder: it can start.
    void WriteProgram(const std::string& name) const;
    // The game's info file, data\vorbo.inf on disk.
    void Info(const std::string& text) const { m_folder.Write("data/vorbo.inf", text); }

    // HOME, with its Desktop and .local/share/applications folders, where the
    // shortcut functions put their links.
    TempFolder m_home;
    Environment m_env;
};
