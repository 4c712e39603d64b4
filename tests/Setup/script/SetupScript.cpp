/*
 * Runs the setup script inside the test and captures its side effects. SetUp gives it a home of
 * its own and a game folder, registers the setup functions, then registers fakes for the clock,
 * opening a document, launching and the program's self-removal. Start compiles the script and
 * calls its main. The read helpers describe the first window's dialog items as strings, Press
 * clicks a button by its label, and Waits turns the fake clock's readings into how long each
 * message stayed. The clock and the readings are file statics shared by every test and reset in
 * SetUp.
 */
#include "tests/Setup/script/SetupScript.h"

#include <filesystem>
#include <utility>

#include "Setup/SetupFunc.h"
#include "Setup/Wui/Wnd.h"

// A test may change it before pressing a button; SetUp sets it back to 1.
int SetupScript::s_launches = 1;

namespace {

// Each reading of the clock moves it this far.
const int kTick = 100;
// Counts milliseconds; only FakeTime moves it.
int s_clock = 0;
// The message shown at each run of readings, with their count.
std::vector<std::pair<std::string, int>> s_readings;

// Lines joined by "; ", used in failure messages.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

// gs_time: the page shown when the clock is read is the message waited on.
int FakeTime(gsVM* vm)
{
    cWndDlg* dlg = SetupScript::Dlg();
    std::string message;
    // The last text item wins. With no dialog or no text the message is empty, which still forms a
    // run of its own.
    for (int i = 0; dlg && i < dlg->m_itemcount; i++)
        if (dlg->m_item[i]->GetInt(IITYPE) == IITYPE_TEXT) message = dlg->m_item[i]->GetText(IITEXT);
    // Consecutive readings under the same message add to one run; the same message after a
    // different one starts a new run.
    if (s_readings.empty() || s_readings.back().first != message)
        s_readings.emplace_back(message, 1);
    else
        s_readings.back().second++;
    s_clock += kTick;
    gs_pushint(vm, s_clock);
    return 1;
}

int FakeShell(gsVM* vm)
{
    // A null string is recorded as an empty target; the call answers 1.
    const char* target = gs_tostr(vm, 0);
    WuiTest::s_commands.push_back(std::string("gs_shell ") + (target ? target : ""));
    gs_pushint(vm, 1);
    return 1;
}

int FakeLaunch(gsVM* vm)
{
    const char* program = gs_tostr(vm, 0);
    WuiTest::s_commands.push_back(std::string("gs_launch ") + (program ? program : ""));
    // Answers whatever s_launches holds, so a test chooses the result the script sees.
    gs_pushint(vm, SetupScript::s_launches);
    return 1;
}

// The real one would remove the test program.
int FakeDelExe(gsVM* vm)
{
    WuiTest::s_commands.push_back("AppDelExe");
    gs_pushint(vm, 1);
    return 1;
}

// Returns the value of a script global by name, or null when GetVar finds no variable.
const gsObj* Global(const char* name)
{
    gsEnv* env = WUIScriptVM()->m_env;
    const gsVar* var = env->GetVar(env->FindVar(name));
    return var ? &var->m_value : nullptr;
}

} // namespace

void SetupScript::SetUp()
{
    ScriptTest::SetUp();
    F9_ResourcesOpen();
    s_launches = 1;
    // The clock starts high and only moves forward, 100 per reading.
    s_clock = 1000000;
    s_readings.clear();
    m_env.Set("HOME", m_home.Path());
    // The XDG variables are removed and HOME points at the test's home. The .keep files make the
    // Desktop and applications folders exist.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) m_env.Set(name, std::nullopt);
    m_home.Write("Desktop/.keep", "");
    m_home.Write(".local/share/applications/.keep", "");
    gsVM* vm = WUIScriptVM();
    SetupFuncRegister(vm);
    // Registered after the setup functions, under the names the script calls.
    gs_regfn(vm, "gs_time", FakeTime);
    gs_regfn(vm, "gs_shell", FakeShell);
    gs_regfn(vm, "gs_launch", FakeLaunch);
    gs_regfn(vm, "AppDelExe", FakeDelExe);
    WriteProgram("vorbo.exe");
    m_folder.Write("readme.txt", "read me");
    Info("game_title = Test Game\r\ngame_shortcut = Test\r\ngame_languages = english, deutsch, francais\r\n");
}

void SetupScript::TearDown()
{
    // A test fails here if the script reported any error, even when its own checks passed.
    EXPECT_EQ(Errors(), std::vector<std::string>{}) << "the script ran without errors";
    F9_ResourcesClose();
    ScriptTest::TearDown();
}

void SetupScript::Start(const std::string& commandLine)
{
    // The load must answer 1; otherwise the script's errors are shown. main receives the whole
    // command line as one text value.
    ASSERT_EQ(WUIScriptLoad(SETUP_SCRIPT), 1) << Joined(Errors());
    Call("main", {Text(commandLine.c_str())});
    Pump();
}

cWndDlg* SetupScript::Dlg()
{
    // Only the first window is looked at.
    return cWnd::GetHWNDCount() > 0 ? cWndDlg::DlgFind(cWnd::GetHWND(0)) : nullptr;
}

std::vector<std::string> SetupScript::Buttons()
{
    std::vector<std::string> rows;
    cWndDlg* dlg = Dlg();
    for (int i = 0; dlg && i < dlg->m_itemcount; i++) {
        cWUIItem* item = dlg->m_item[i];
        const char* label = item->GetText(IITEXT);
        // Buttons without a label are left out, so an index such as Buttons()[2] counts labelled
        // buttons only. Width is right minus left, as in "35 205 170 proceed | Install(); | create
        // the selected components | disabled".
        if (item->GetInt(IITYPE) != IITYPE_BUTTON || !label) continue;
        RECT r = item->GetRect(IIRECT);
        const char* cmd = item->GetText(IIBUTCMDTEXT);
        const char* tip = item->GetText(IITOOLTIP);
        rows.push_back(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
                       " " + label + " | " + (cmd ? cmd : "") + " | " + (tip ? tip : "") +
                       (item->GetInt(IIINTERACTIVE) ? "" : " | disabled"));
    }
    return rows;
}

std::vector<std::string> SetupScript::Texts()
{
    std::vector<std::string> rows;
    cWndDlg* dlg = Dlg();
    for (int i = 0; dlg && i < dlg->m_itemcount; i++) {
        cWUIItem* item = dlg->m_item[i];
        if (item->GetInt(IITYPE) != IITYPE_TEXT) continue;
        RECT r = item->GetRect(IIRECT);
        const char* text = item->GetText(IITEXT);
        rows.push_back(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
                       " " + std::to_string(r.bottom - r.top) + " " + (text ? text : ""));
    }
    return rows;
}

int SetupScript::Icon()
{
    const gsObj* icons = Global("g_resicon");
    cWndDlg* dlg = Dlg();
    if (!icons || icons->type != GS_TAB || !dlg) return -1;
    for (int i = 0; i < dlg->m_itemcount; i++) {
        cWUIItem* item = dlg->m_item[i];
        RECT r = item->GetRect(IIRECT);
        // Only the image placed at 30,55 counts as the page icon. Its resource is matched against
        // the g_resicon table, and its index there is the answer. Returns -1 when the global is
        // missing or not a table, when there is no dialog, or when nothing matches.
        if (item->GetInt(IITYPE) != IITYPE_IMG || r.left != 30 || r.top != 55) continue;
        for (int k = 0; k < icons->size; k++)
            if (icons->o[k].i == item->GetInt(IIIMGRES)) return k;
    }
    return -1;
}

void SetupScript::Press(const std::string& label, int top)
{
    cWndDlg* dlg = Dlg();
    ASSERT_NE(dlg, nullptr);
    for (int i = 0; i < dlg->m_itemcount; i++) {
        cWUIItem* item = dlg->m_item[i];
        const char* text = item->GetText(IITEXT);
        RECT r = item->GetRect(IIRECT);
        // top -1 accepts any row; otherwise buttons with the same label are told apart by their
        // top. The first match in item order is clicked at its centre, using integer halves.
        if (item->GetInt(IITYPE) != IITYPE_BUTTON || !text || label != text || (top >= 0 && r.top != top)) continue;
        Click(dlg, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return;
    }
    ADD_FAILURE() << "no button " << label << " among " << Joined(Buttons());
}

void SetupScript::WriteProgram(const std::string& name) const
{
    // A shell script with the owner's execute bit added, so it can be started.
    m_folder.Write(name, "#!/bin/sh\n");
    std::filesystem::permissions(m_folder.Path(name), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
}

std::vector<std::string> SetupScript::Waits()
{
    std::vector<std::string> waits;
    for (const auto& [message, readings] : s_readings)
        waits.push_back(message + " for " + std::to_string((readings - 1) * kTick) + " ms");
    s_readings.clear();
    return waits;
}

std::string SetupScript::Ini(const char* section, const char* key) const
{
    char value[256];
    // A missing key gives the empty default. A value is cut to fit the 256-byte buffer.
    GetPrivateProfileStringA(section, key, "", value, sizeof(value), m_folder.Path("vorbo.ini").c_str());
    return value;
}

void SetupScript::SetIni(const char* section, const char* key, const char* value) const
{
    WritePrivateProfileStringA(section, key, value, m_folder.Path("vorbo.ini").c_str());
}
