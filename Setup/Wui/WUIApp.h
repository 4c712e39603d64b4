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
    // The activity flags. Nothing in this program calls these, so the flags
    // stay 0 and m_updatealways alone keeps the idle step running.
    virtual int IsActive();
    // Keeps the low 8 bits of each flag.
    virtual void SetActive(int active, int suspended);

    // The process-wide application state, read through these.
    static cWUIApp* GetApp() { return m_app; }
    // The running executable's full path.
    static const char* GetPath() { return m_path; }
    // Set by the constructors; nothing in this program reads them.
    static const char* GetVersion() { return m_version; }
    static const char* GetName() { return m_name; }
    // The module instance given to the entry point: the instance of every
    // window, tooltip window and edit box of the UI layer.
    static HINSTANCE GetInstance() { return m_instance; }
    // The other arguments of Init, kept as given; nothing in this program
    // reads them back (the setup takes its command line from Init itself).
    static HINSTANCE GetPrevInstance() { return m_previnstance; }
    static char* GetCmdLine() { return m_cmdline; }
    static int GetCmdShow() { return m_cmdshow; }
    // The window of the first dialog opened by a script; owns the folder
    // picker. Null until then.
    static HWND GetMainHwnd() { return m_mainhwnd; }
    static void SetMainHwnd(HWND hwnd) { m_mainhwnd = hwnd; }
    static int GetUpdateAlways() { return m_updatealways; }
    static HICON GetIcon() { return m_icon; }
    static int GetSuspended() { return m_suspended; }

protected:
    // A derived application names itself in its constructor.
    static const char* m_version;
    static char m_name[WUIAPP_MAXPATH];
    // Non-zero: the main loop calls Update whatever the activity flags say.
    static int m_updatealways;

private:
    friend void WUIResetState();

    static cWUIApp* m_app;
    static char m_path[WUIAPP_MAXPATH];
    static HINSTANCE m_instance;
    static HINSTANCE m_previnstance;
    static char* m_cmdline;
    static int m_cmdshow;
    static HWND m_mainhwnd;
    static HICON m_icon;
    static int m_active;
    static int m_suspended;
};

// Returns the UI layer's process state to its start, for tests: destroys the
// windows still bound (their objects go with them; the quit message a
// top-level one posts stays queued), ends the script machine and the
// resource manager, and clears the application state, the window registry,
// the dialogs' host, the selection, the drawing DC and the counter of
// generated resource names. Call it with no application object alive.
void WUIResetState();
