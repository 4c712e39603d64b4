// The application frame of a program built on the window UI layer: the
// process-wide application state, the start-up and shut-down of the layer's
// services in a fixed order, and the main loop.
#pragma once

#include "Platform/w32.h"

#define WUIAPP_MAXPATH 260

// The application icon and the two hand cursors among the executable's
// resources.
#define WUIAPP_ICON 101
#define WUIAPP_CURSOR_GRAB 102
#define WUIAPP_CURSOR_HAND 103

class cWUIApp {
public:
    // Becomes the one application object (asserts there was none).
    cWUIApp();
    // Stops being it (asserts it was).
    virtual ~cWUIApp();
    cWUIApp(const cWUIApp&) = delete;
    cWUIApp& operator=(const cWUIApp&) = delete;

    // Brings up, in this order, the file manager, the executable's resources
    // as files, the UI resources with the cursor table, the window class and
    // the script machine: 1.
    virtual int Init(HINSTANCE instance, HINSTANCE previnstance, char* cmdline, int cmdshow);
    // Takes the services down in the reverse order of Init.
    virtual void Done();
    // The message loop: all waiting messages first, then the idle step. Ends
    // on WM_QUIT or when Update returns 0.
    virtual void Run();
    // The idle step, called about once a millisecond: 0 ends the main loop.
    virtual int Update();
    virtual int IsActive();
    // Keeps the low 8 bits of each flag.
    virtual void SetActive(int active, int suspended);

    static cWUIApp* m_app;
    static char m_path[WUIAPP_MAXPATH];
    static const char* m_version;
    static char m_name[WUIAPP_MAXPATH];
    // The module instance given to the entry point: the instance of every
    // window, tooltip window and edit box of the UI layer.
    static HINSTANCE m_instance;
    static HINSTANCE m_previnstance;
    static char* m_cmdline;
    static int m_cmdshow;
    // The window of the first dialog opened by a script; owns the folder
    // picker.
    static HWND m_mainhwnd;
    // Non-zero: the main loop calls Update whatever the activity flags say.
    static int m_updatealways;
    static HICON m_icon;
    static int m_active;
    static int m_suspended;
};
