/*
 * Keeps one application object and the process-wide state it serves through statics, which start
 * out empty here. The constructor claims the single slot and records the executable path. Init
 * then brings up files, resources, cursors, the window class and the script machine, and Done
 * takes the script machine, resources and files down in reverse. Run drives the message loop
 * between the two. WUIResetState destroys the bound windows, ends the services and puts the
 * statics back to these starting values.
 */
#include "Setup/Wui/WUIApp.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Files/F9Files.h"
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WUIScript.h"
#include "Setup/Wui/WUIItem.h"
#include "Setup/Wui/Wnd.h"

cWUIApp* cWUIApp::m_app = nullptr;
char cWUIApp::m_path[WUIAPP_MAXPATH] = {};
const char* cWUIApp::m_version = "";
char cWUIApp::m_name[WUIAPP_MAXPATH] = {};
HINSTANCE cWUIApp::m_instance = nullptr;
HINSTANCE cWUIApp::m_previnstance = nullptr;
char* cWUIApp::m_cmdline = nullptr;
int cWUIApp::m_cmdshow = 0;
HWND cWUIApp::m_mainhwnd = nullptr;
int cWUIApp::m_updatealways = 0;
HICON cWUIApp::m_icon = nullptr;
int cWUIApp::m_active = 0;
int cWUIApp::m_suspended = 0;

cWUIApp::cWUIApp()
{
    D9_Guard("cWUIApp::cWUIApp", [&] {
        D9_ASSERT_AS(m_app == nullptr, "m_app==NULL", "cWUIApp::cWUIApp");
        m_app = this;
        m_path[0] = 0;
        GetModuleFileNameA(nullptr, m_path, WUIAPP_MAXPATH);
        // When the path does not fit, the last byte is forced to 0 so the string is always
        // terminated.
        m_path[WUIAPP_MAXPATH - 1] = 0;
        strcpy(m_name, "WUI App");
        m_version = "v0.0";
        m_updatealways = 1;
    });
}

cWUIApp::~cWUIApp()
{
    D9_Guard("cWUIApp::~cWUIApp", [&] {
        D9_ASSERT_AS(m_app == this, "m_app==this", "cWUIApp::~cWUIApp");
        m_app = nullptr;
    });
}

int cWUIApp::Init(HINSTANCE instance, HINSTANCE previnstance, char* cmdline, int cmdshow)
{
    return D9_Guard("cWUIApp::Init", [&] {
        m_icon = LoadIconA(instance, MAKEINTRESOURCEA(WUIAPP_ICON));
        m_previnstance = previnstance;
        m_cmdline = cmdline;
        m_instance = instance;
        m_cmdshow = cmdshow;
        F9_Init();
        F9_ResourcesOpen();
        InitWUIResource();
        // Slots 0 to 3 hold the arrow, grab, hand and wait cursors. The arrow is also the window
        // class's default cursor.
        HCURSOR* cursor = cWUIResource::GetManager()->m_cursor;
        cursor[0] = LoadCursorA(nullptr, IDC_ARROW);
        cursor[1] = LoadCursorA(instance, MAKEINTRESOURCEA(WUIAPP_CURSOR_GRAB));
        cursor[2] = LoadCursorA(instance, MAKEINTRESOURCEA(WUIAPP_CURSOR_HAND));
        cursor[3] = LoadCursorA(nullptr, IDC_WAIT);
        WndRegisterClass(HWNDCLASS_CWND, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, instance, m_icon, cursor[0], nullptr);
        WUIScriptInit();
        return 1;
    });
}

void cWUIApp::Done()
{
    D9_Guard("cWUIApp::Done", [&] {
        WUIScriptDone();
        DoneWUIResource();
        F9_ResourcesClose();
        F9_Done();
    });
}

void cWUIApp::Run()
{
    D9_Guard("cWUIApp::Run", [&] {
        D9_Log(D9_LOG_APP, "Main loop start.\n");
        for (;;) {
            MSG msg;
            // The PM_NOREMOVE peek only tests whether a message is waiting. GetMessageA then takes
            // it, and its 0 on WM_QUIT ends the loop.
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                if (!GetMessageA(&msg, nullptr, 0, 0)) break;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                continue;
            }
            // With m_updatealways set by the constructor, Update runs on every idle pass whatever
            // the activity flags are.
            if (m_updatealways || (m_active && !m_suspended)) {
                if (!Update()) break;
                Sleep(1);
            } else {
                // An idle pass that skips Update waits 11 ms in all.
                Sleep(10);
                Sleep(1);
            }
        }
        D9_Log(D9_LOG_APP, "Main loop finished.\n");
    });
}

int cWUIApp::Update()
{
    return 1;
}

int cWUIApp::IsActive()
{
    return m_active;
}

void cWUIApp::SetActive(int active, int suspended)
{
    m_active = active & 0xFF;
    m_suspended = suspended & 0xFF;
}

void WUIResetState()
{
    // Each pass takes the most recently registered handle. The DelHWND fallback keeps a handle
    // that stays bound from being met again on the next pass.
    while (int count = cWnd::GetHWNDCount()) {
        HWND hwnd = cWnd::GetHWND(count - 1);
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        // A handle that is no window, or whose destruction left it bound.
        if (cWnd::GetHWNDCount() == count) cWnd::DelHWND(hwnd);
    }
    // Also takes the dialogs' host away and clears the selection.
    WUIScriptDone();
    DoneWUIResource();
    cWUIResource::m_namecount = 0;
    cWUIItem::SetDrawDC(nullptr);
    // Clearing the slot lets a new cWUIApp pass its constructor's assertion.
    cWUIApp::m_app = nullptr;
    cWUIApp::m_path[0] = 0;
    cWUIApp::m_version = "";
    cWUIApp::m_name[0] = 0;
    cWUIApp::m_instance = nullptr;
    cWUIApp::m_previnstance = nullptr;
    cWUIApp::m_cmdline = nullptr;
    cWUIApp::m_cmdshow = 0;
    cWUIApp::m_mainhwnd = nullptr;
    cWUIApp::m_updatealways = 0;
    cWUIApp::m_icon = nullptr;
    cWUIApp::m_active = 0;
    cWUIApp::m_suspended = 0;
}
