// The application frame: the one application object, the start-up and
// shut-down of the services, and the main loop with its idle step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Platform/platform_test.h"
#include "Setup/Wui/WUIApp.h"
#include "Setup/Wui/WUIItem.h"
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/Wnd.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

// Exercises the application frame through two probes: TestApp's idle step appends "update" to
// g_events and can post messages on its first call, while ProbeWnd appends the user messages it
// receives and turns a timer tick into a quit. The fixture forces the headless platform, starts
// tracked memory, records its block count, and points the current folder at a temporary one so
// relative file names land there. Most tests build a TestApp and call Init before Run or Probe,
// since both need the instance Init stores, then call Done to take the services down again.
std::vector<std::string> g_events;

// A frame whose idle step is noted and ends the loop after `m_updates`
// calls (never when negative); the first call posts two messages to the
// probe window.
class TestApp : public cWUIApp {
public:
    int Update() override
    {
        // Recorded first, so on the very first call since the list was cleared the size is 1 and
        // the messages are posted only that once.
        g_events.push_back("update");
        if (g_events.size() == 1 && m_probe) {
            PostMessageA(m_probe, WM_USER + 1, 0, 0);
            PostMessageA(m_probe, WM_USER + 2, 0, 0);
        }
        // Pre-decrement: with m_updates at 3 the calls return 1, 1, then 0, so the loop sees
        // exactly three updates.
        return --m_updates != 0;
    }
    // Writes the frame's always-update flag; the idle test shows that with 1 the step runs even
    // while the frame is inactive and suspended.
    void SetUpdateAlways(int always) { m_updatealways = always; }
    int m_updates = -1;
    HWND m_probe = nullptr;
};

// Notes the user messages it gets; a timer posts the quit message.
class ProbeWnd : public cWnd {
public:
    LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // Only codes above WM_USER are noted, by their offset, so WM_USER + 1 becomes "message 1".
        if (message > WM_USER) g_events.push_back("message " + std::to_string(message - WM_USER));
        // The quit ends Run, which lets a test stop a loop whose idle step never returns zero.
        if (message == WM_TIMER) PostQuitMessage(0);
        // Every message still reaches the base handler, so creation and destruction keep their
        // usual handling.
        return cWnd::WndProc(message, wparam, lparam);
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the headless platform the windows, pixels and injected input below have no
        // backing, so the test stops here.
        ASSERT_TRUE(plat_UseHeadless());
        D9_MemInit();
        // Taken after D9_MemInit, so TearDown judges only the blocks the test itself left.
        m_baseline = D9_MemBlockCount();
        g_events.clear();
    }
    void TearDown() override
    {
        MSG msg;
        // Messages the test left queued are dropped so none reaches the next test's loop.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        // Init registered the window class; the next test registers it again.
        UnregisterClassA(HWNDCLASS_CWND, Instance());
        // Checked before WUIResetState, since the reset may release leftovers and hide them from
        // the count.
        EXPECT_EQ(D9_MemBlockCount(), m_baseline) << "every tracked block is released";
        // Whatever a failed test left behind, the next one starts afresh.
        WUIResetState();
        // Drained again for anything the reset itself queued.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        D9_MemDone();
    }
    // A window bound to a probe, for DestroyProbe.
    static HWND Probe()
    {
        ProbeWnd* probe = new (D9_HERE) ProbeWnd;
        // Returns 1 on success; the module instance comes from the frame, so Init must have run
        // first.
        EXPECT_EQ(probe->CreateHWND(0, "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cWUIApp::GetInstance()), 1);
        return probe->m_hwnd;
    }
    // Destroys the window and drops the quit message it posts.
    static void DestroyProbe(HWND probe)
    {
        DestroyWindow(probe);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    }
    static HINSTANCE Instance()
    {
        // The address of a function-local static is unique, not null and the same on every call,
        // which is all these tests need from a module handle.
        static char module;
        return reinterpret_cast<HINSTANCE>(&module);
    }

    LogCapture m_log;
    TempFolder m_folder;
    // Declared after m_folder, so it is built once the folder exists; relative names such as
    // "ten.txt" then resolve inside it.
    CurrentFolderScope m_here{m_folder.Path()};
    int m_baseline = 0;
};

TEST_F(AppTest, OneApplicationObjectWithItsDefaults)
{
    {
        TestApp app;
        // Constructing the frame makes it the one application object.
        EXPECT_EQ(cWUIApp::GetApp(), &app);
        EXPECT_STREQ(cWUIApp::GetName(), "WUI App");
        EXPECT_STREQ(cWUIApp::GetVersion(), "v0.0");
        EXPECT_EQ(cWUIApp::GetUpdateAlways(), 1);
        std::string path = cWUIApp::GetPath();
        EXPECT_EQ(path.substr(path.size() - 8), "test_wui") << path;
        // Both values keep only their low byte, as the next two checks show: 0x1FF gives 0xFF and
        // 0x302 gives 2.
        app.SetActive(0x1FF, 0x302);
        EXPECT_EQ(app.IsActive(), 0xFF);
        EXPECT_EQ(cWUIApp::GetSuspended(), 2);
        app.SetActive(0, 0);
    }
    // Leaving the block destroyed the frame, which cleared the application pointer.
    EXPECT_EQ(cWUIApp::GetApp(), nullptr);
}

TEST_F(AppTest, SecondApplicationObjectFailsTheAssertionsAndTakesOver)
{
    // Answers each assertion box with IDNO so the code goes on past it; Count and LastText report
    // what was shown.
    MessageBoxAnswer ignore(IDNO);
    // Kept on the heap so it can outlive the second frame and be deleted after it.
    auto* first = new (D9_HERE) TestApp;
    {
        TestApp second;
        EXPECT_EQ(MessageBoxAnswer::Count(), 1);
        EXPECT_NE(MessageBoxAnswer::LastText().find("ASSERT: m_app==NULL\n[cWUIApp::cWUIApp;"), std::string::npos)
            << MessageBoxAnswer::LastText();
        // Despite the failed assertion the newer frame becomes the application.
        EXPECT_EQ(cWUIApp::GetApp(), &second);
    }
    EXPECT_EQ(cWUIApp::GetApp(), nullptr);
    // The first frame is no longer the application, so its destructor raises the second assertion.
    D9_DeleteObj(first, D9_HERE);
    EXPECT_EQ(MessageBoxAnswer::Count(), 2);
    EXPECT_NE(MessageBoxAnswer::LastText().find("ASSERT: m_app==this\n[cWUIApp::~cWUIApp;"), std::string::npos)
        << MessageBoxAnswer::LastText();
    EXPECT_EQ(cWUIApp::GetApp(), nullptr) << "cleared all the same";
}

TEST_F(AppTest, InitBringsUpTheServicesAndDoneTakesThemDown)
{
    // Written before Init so the file manager that Init starts finds it in the current folder.
    m_folder.Write("ten.txt", "0123456789");
    TestApp app;
    // A writable array, and the frame keeps this very pointer, as the pointer comparison below
    // checks.
    char cmdline[] = "setup -x";
    EXPECT_EQ(app.Init(Instance(), nullptr, cmdline, SW_SHOWNORMAL), 1);
    EXPECT_EQ(cWUIApp::GetInstance(), Instance());
    EXPECT_EQ(cWUIApp::GetPrevInstance(), nullptr);
    EXPECT_EQ(cWUIApp::GetCmdLine(), cmdline);
    EXPECT_EQ(cWUIApp::GetCmdShow(), SW_SHOWNORMAL);
    f9File* file = F9_FileOpen("ten.txt", 0);
    EXPECT_NE(file, nullptr) << "the file manager is up";
    F9_FileClose(file);
    cWUIResource* res = cWUIResource::GetManager();
    ASSERT_NE(res, nullptr);
    // Slots 0 and 3 of the cursor table hold the system arrow and wait cursors after Init.
    EXPECT_EQ(res->m_cursor[0], LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(res->m_cursor[3], LoadCursorA(nullptr, IDC_WAIT));
    ASSERT_NE(WUIScriptVM(), nullptr);
    // FindFn gives a non-negative index only for a registered function.
    EXPECT_GE(WUIScriptVM()->m_env->FindFn("DlgOpen"), 0);
    EXPECT_GE(WUIScriptVM()->m_env->FindFn("gs_shell"), 0);
    EXPECT_GE(WUIScriptVM()->m_env->FindFn("gs_fileopen"), 0);
    // Done removes both the script machine and the resource manager.
    app.Done();
    EXPECT_EQ(WUIScriptVM(), nullptr);
    EXPECT_EQ(cWUIResource::GetManager(), nullptr);
}

TEST_F(AppTest, ClosingTheTopLevelDialogEndsTheLoop)
{
    TestApp app;
    app.Init(Instance(), nullptr, nullptr, SW_SHOW);
    // The dialog is opened and closed before Run; the close is only posted, so the loop handles it
    // and, the dialog being top-level, quits.
    WUIScriptDo("DlgOpen(\"d\", WS_POPUP, 0, 0, 10, 10); DlgClose();");
    // Cleared so only the loop's own log lines are compared.
    m_log.Clear();
    app.Run();
    EXPECT_EQ(m_log.Text(), "Main loop start.\nMain loop finished.\n");
    // No window remains in the registry when Run returns.
    EXPECT_EQ(cWnd::GetHWNDCount(), 0);
    app.Done();
}

TEST_F(AppTest, WaitingMessagesGoBeforeTheNextUpdateAndUpdateZeroEndsTheLoop)
{
    TestApp app;
    app.Init(Instance(), nullptr, nullptr, SW_SHOW);
    // Created after Init, as the probe window takes the instance Init stored.
    app.m_probe = Probe();
    app.m_updates = 3;
    app.Run();
    // The first update posts two messages; both are dispatched before the second update, and the
    // third update returns zero and ends the loop.
    EXPECT_EQ(g_events, (std::vector<std::string>{"update", "message 1", "message 2", "update", "update"}));
    DestroyProbe(app.m_probe);
    app.Done();
}

// Whether the idle step runs follows the flags; a timer ends the loop.
TEST_F(AppTest, IdleStepFollowsTheActivityFlagsUnlessAlwaysUpdating)
{
    struct Flags {
        int always, active, suspended;
        bool updates;
    };
    // Rows are always, active, suspended and whether updates are expected: an inactive or
    // suspended frame skips the step unless always-update is 1.
    for (Flags f : {Flags{0, 0, 0, false}, Flags{0, 1, 1, false}, Flags{0, 1, 0, true}, Flags{1, 0, 1, true}}) {
        SCOPED_TRACE(std::to_string(f.always) + std::to_string(f.active) + std::to_string(f.suspended));
        TestApp app;
        app.Init(Instance(), nullptr, nullptr, SW_SHOW);
        app.SetUpdateAlways(f.always);
        app.SetActive(f.active, f.suspended);
        HWND probe = Probe();
        // A 30 ms timer makes the probe post the quit, since m_updates stays negative and the idle
        // step never ends the loop.
        SetTimer(probe, 1, 30, nullptr);
        // Cleared after Init and Probe so only updates made by Run count.
        g_events.clear();
        app.Run();
        EXPECT_EQ(!g_events.empty(), f.updates);
        DestroyProbe(probe);
        app.SetActive(0, 0);
        app.Done();
    }
}

// A frame left up with a dialog, an item, a font, a handle that is no window
// and a drawing DC: the reset returns every piece of the layer's process
// state to where the process started.
TEST_F(AppTest, ResetReturnsTheLayerToItsStart)
{
    HDC dc = CreateCompatibleDC(nullptr);
    {
        TestApp app;
        char cmdline[] = "setup -x";
        // A non-null previous instance and a command line, so the reset has every frame field to
        // clear.
        app.Init(Instance(), Instance(), cmdline, SW_SHOW);
        WUIScriptDo("DlgOpen(\"d\", WS_POPUP, 0, 0, 10, 10); ItemNew(); ResFont(\"Arial\", 0, 12, 0);");
        ASSERT_NE(WUIScriptSelDlg(), nullptr);
        // A handle that is no window at all must still be dropped from the registry by the reset.
        cWnd::AddHWND((HWND)(uintptr_t)0x7FF0);
        cWUIItem::SetDrawDC(dc);
        app.SetActive(1, 1);
    }
    WUIResetState();
    EXPECT_EQ(cWnd::GetHWNDCount(), 0);
    EXPECT_EQ(WUIScriptVM(), nullptr);
    EXPECT_EQ(WUIScriptSelDlg(), nullptr);
    EXPECT_EQ(WUIScriptSelItem(), -1);
    EXPECT_EQ(cWUIResource::GetManager(), nullptr);
    EXPECT_EQ(cWUIItem::GetDrawDC(), nullptr);
    EXPECT_EQ(cWUIApp::GetApp(), nullptr);
    EXPECT_STREQ(cWUIApp::GetPath(), "");
    EXPECT_STREQ(cWUIApp::GetName(), "");
    EXPECT_STREQ(cWUIApp::GetVersion(), "");
    EXPECT_EQ(cWUIApp::GetInstance(), nullptr);
    EXPECT_EQ(cWUIApp::GetPrevInstance(), nullptr);
    EXPECT_EQ(cWUIApp::GetCmdLine(), nullptr);
    EXPECT_EQ(cWUIApp::GetCmdShow(), 0);
    EXPECT_EQ(cWUIApp::GetMainHwnd(), nullptr);
    EXPECT_EQ(cWUIApp::GetUpdateAlways(), 0);
    EXPECT_EQ(cWUIApp::GetIcon(), nullptr);
    EXPECT_EQ(cWUIApp::GetSuspended(), 0);
    // The file manager and its resources are closed by hand after the reset checks.
    F9_ResourcesClose();
    F9_Done();
    DeleteDC(dc);

    // Bringing the resource layer up again shows whether its name counter was reset too.
    ASSERT_EQ(InitWUIResource(), 1);
    cRes* font = cWUIResource::GetManager()->New("cResFont");
    EXPECT_STREQ(font->GetName(), "_RES0000") << "the name counter starts again";
    D9_DeleteObj(font, D9_HERE);
    DoneWUIResource();
    // A new frame starts inactive although the last one was left active.
    TestApp app;
    EXPECT_EQ(app.IsActive(), 0);
}

} // namespace
