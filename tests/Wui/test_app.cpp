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
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/Wnd.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<std::string> g_events;

// A frame whose idle step is noted and ends the loop after `m_updates`
// calls (never when negative); the first call posts two messages to the
// probe window.
class TestApp : public cWUIApp {
public:
    int Update() override
    {
        g_events.push_back("update");
        if (g_events.size() == 1 && m_probe) {
            PostMessageA(m_probe, WM_USER + 1, 0, 0);
            PostMessageA(m_probe, WM_USER + 2, 0, 0);
        }
        return --m_updates != 0;
    }
    int m_updates = -1;
    HWND m_probe = nullptr;
};

// Notes the user messages it gets; a timer posts the quit message.
class ProbeWnd : public cWnd {
public:
    LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message > WM_USER) g_events.push_back("message " + std::to_string(message - WM_USER));
        if (message == WM_TIMER) PostQuitMessage(0);
        return cWnd::WndProc(message, wparam, lparam);
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plat_UseHeadless());
        D9_MemInit();
        m_baseline = D9_MemBlockCount();
        g_events.clear();
    }
    void TearDown() override
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        // Init registered the window class; the next test registers it again.
        UnregisterClassA(HWNDCLASS_CWND, Instance());
        EXPECT_EQ(D9_MemBlockCount(), m_baseline) << "every tracked block is released";
        D9_MemDone();
    }
    // A window bound to a probe, for DestroyProbe.
    static HWND Probe()
    {
        ProbeWnd* probe = new (D9_HERE) ProbeWnd;
        EXPECT_EQ(probe->CreateHWND(0, "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cWUIApp::m_instance), 1);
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
        static char module;
        return reinterpret_cast<HINSTANCE>(&module);
    }

    LogCapture m_log;
    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
    int m_baseline = 0;
};

TEST_F(AppTest, OneApplicationObjectWithItsDefaults)
{
    {
        TestApp app;
        EXPECT_EQ(cWUIApp::m_app, &app);
        EXPECT_STREQ(cWUIApp::m_name, "WUI App");
        EXPECT_STREQ(cWUIApp::m_version, "v0.0");
        EXPECT_EQ(cWUIApp::m_updatealways, 1);
        std::string path = cWUIApp::m_path;
        EXPECT_EQ(path.substr(path.size() - 8), "test_wui") << path;
        app.SetActive(0x1FF, 0x302);
        EXPECT_EQ(cWUIApp::m_active, 0xFF);
        EXPECT_EQ(cWUIApp::m_suspended, 2);
        EXPECT_EQ(app.IsActive(), 0xFF);
        app.SetActive(0, 0);
    }
    EXPECT_EQ(cWUIApp::m_app, nullptr);
}

TEST_F(AppTest, SecondApplicationObjectFailsTheAssertionsAndTakesOver)
{
    MessageBoxAnswer ignore(IDNO);
    auto* first = new (D9_HERE) TestApp;
    {
        TestApp second;
        EXPECT_EQ(MessageBoxAnswer::Count(), 1);
        EXPECT_NE(MessageBoxAnswer::LastText().find("ASSERT: m_app==NULL\n[cWUIApp::cWUIApp;"), std::string::npos)
            << MessageBoxAnswer::LastText();
        EXPECT_EQ(cWUIApp::m_app, &second);
    }
    EXPECT_EQ(cWUIApp::m_app, nullptr);
    D9_DeleteObj(first, D9_HERE);
    EXPECT_EQ(MessageBoxAnswer::Count(), 2);
    EXPECT_NE(MessageBoxAnswer::LastText().find("ASSERT: m_app==this\n[cWUIApp::~cWUIApp;"), std::string::npos)
        << MessageBoxAnswer::LastText();
    EXPECT_EQ(cWUIApp::m_app, nullptr) << "cleared all the same";
}

TEST_F(AppTest, InitBringsUpTheServicesAndDoneTakesThemDown)
{
    m_folder.Write("ten.txt", "0123456789");
    TestApp app;
    char cmdline[] = "setup -x";
    EXPECT_EQ(app.Init(Instance(), nullptr, cmdline, SW_SHOWNORMAL), 1);
    EXPECT_EQ(cWUIApp::m_instance, Instance());
    EXPECT_EQ(cWUIApp::m_previnstance, nullptr);
    EXPECT_EQ(cWUIApp::m_cmdline, cmdline);
    EXPECT_EQ(cWUIApp::m_cmdshow, SW_SHOWNORMAL);
    f9File* file = F9_FileOpen("ten.txt", 0);
    EXPECT_NE(file, nullptr) << "the file manager is up";
    F9_FileClose(file);
    cWUIResource* res = cWUIResource::m_wuiresource;
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->m_cursor[0], LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(res->m_cursor[3], LoadCursorA(nullptr, IDC_WAIT));
    ASSERT_NE(WUIScriptVM(), nullptr);
    EXPECT_GE(WUIScriptVM()->m_env->FindFn("DlgOpen"), 0);
    EXPECT_GE(WUIScriptVM()->m_env->FindFn("gs_shell"), 0);
    EXPECT_GE(WUIScriptVM()->m_env->FindFn("gs_fileopen"), 0);
    app.Done();
    EXPECT_EQ(WUIScriptVM(), nullptr);
    EXPECT_EQ(cWUIResource::m_wuiresource, nullptr);
}

TEST_F(AppTest, ClosingTheTopLevelDialogEndsTheLoop)
{
    TestApp app;
    app.Init(Instance(), nullptr, nullptr, SW_SHOW);
    WUIScriptDo("DlgOpen(\"d\", WS_POPUP, 0, 0, 10, 10); DlgClose();");
    m_log.Clear();
    app.Run();
    EXPECT_EQ(m_log.Text(), "Main loop start.\nMain loop finished.\n");
    EXPECT_EQ(cWnd::m_hwndcount, 0);
    app.Done();
}

TEST_F(AppTest, WaitingMessagesGoBeforeTheNextUpdateAndUpdateZeroEndsTheLoop)
{
    TestApp app;
    app.Init(Instance(), nullptr, nullptr, SW_SHOW);
    app.m_probe = Probe();
    app.m_updates = 3;
    app.Run();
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
    for (Flags f : {Flags{0, 0, 0, false}, Flags{0, 1, 1, false}, Flags{0, 1, 0, true}, Flags{1, 0, 1, true}}) {
        SCOPED_TRACE(std::to_string(f.always) + std::to_string(f.active) + std::to_string(f.suspended));
        TestApp app;
        app.Init(Instance(), nullptr, nullptr, SW_SHOW);
        cWUIApp::m_updatealways = f.always;
        app.SetActive(f.active, f.suspended);
        HWND probe = Probe();
        SetTimer(probe, 1, 30, nullptr);
        g_events.clear();
        app.Run();
        EXPECT_EQ(!g_events.empty(), f.updates);
        DestroyProbe(probe);
        app.SetActive(0, 0);
        app.Done();
    }
}

} // namespace
