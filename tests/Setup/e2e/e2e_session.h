// End-to-end test helpers: the setup program run as a player runs it, in a
// game folder of its own, on an Xvfb display, clicked with xdotool.
//
// The display has two screens, 1280x1024 (screen 0) and 1024x768 (screen 1),
// so that the resolution rules meet two known desktop sizes. A game folder is
// a copy of the demo game with the setup program beside it, and a home of its
// own (HOME and the XDG folders) where shortcuts land. Programs the setup
// opens with the desktop's opener (xdg-open) are recorded instead of opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#ifdef SETUP_WINE_EXE
const bool kUnderWine = true;
#else
const bool kUnderWine = false;
#endif

// Waits for the condition, checking it every few milliseconds; true when it
// held within the time.
bool E2eWaitFor(const std::function<bool()>& done, int ms = 15000);

// The tools the tests drive the program with, and under Wine Wine and the
// Windows build; empty when all are there, otherwise the first one missing.
std::string E2eMissingTool();

// A point of every page, in window coordinates, where nothing takes a click:
// the parchment between the title and the buttons.
const int kPlainX = 120, kPlainY = 80;

class E2eGame {
public:
    // A fresh game folder holding the demo game and the setup program: the
    // Windows build run under Wine, or the Linux one. name is the folder's
    // path below a fresh temporary folder, "" for the usual one.
    explicit E2eGame(bool wine = kUnderWine, const std::string& name = "");
    ~E2eGame();
    E2eGame(const E2eGame&) = delete;
    E2eGame& operator=(const E2eGame&) = delete;

    const std::string& Folder() const { return m_folder; }
    const std::string& Home() const { return m_home; }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    bool Wine() const { return m_wine; }
    // The setup program's file name in the folder.
    const char* Program() const { return m_wine ? "setup.exe" : "setup"; }
    const std::string& Desktop() const { return m_desktop; }
    const std::string& Programs() const { return m_programs; }

    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void Remove(const std::string& name) const;
    // Read-only for everyone; the program then runs as an unprivileged user
    // when the tests run as root, so that the bits hold for it too.
    void MakeReadOnly(const std::string& name = "");
    bool ReadOnly() const { return m_readonly; }

    // A key of vorbo.ini as its text, "" when it is missing.
    std::string Ini(const char* section, const char* key) const;
    // Waits until the key holds the value.
    bool WaitIni(const char* section, const char* key, const std::string& value) const;
    // What was handed to the desktop's opener, one line per call.
    std::vector<std::string> Opened() const;
#ifdef SETUP_WINE_EXE
    // Opens a file as the Windows shell does on a double click ("wine
    // start"), by the association of its type, and waits for the start.
    void ShellOpen(const std::string& path) const;
#endif

private:
    std::string m_root;
    std::string m_folder;
    std::string m_home;
    std::string m_desktop;
    std::string m_programs;
    bool m_wine;
    bool m_readonly = false;
};

// The setup program started in a game folder on one screen of the display.
class E2eSetup {
public:
    // args are split at blanks; the program is started by its name in the
    // game folder ("./setup"), or with byPath by its absolute path.
    E2eSetup(const E2eGame& game, int screen, const std::string& args = "", bool byPath = false);
    ~E2eSetup();
    E2eSetup(const E2eSetup&) = delete;
    E2eSetup& operator=(const E2eSetup&) = delete;

    // An X window (Xlib's Window), kept apart from Xlib's macros here.
    typedef unsigned long XWindow;
    // A shown top-level window with that title other than except, 0 when
    // there is none.
    XWindow FindWindow(const std::string& title = "Tumblekit Setup", XWindow except = 0) const;
    // The program's window, found by WaitWindow.
    XWindow Main() const { return m_window; }
    // Presses a key (an xdotool key name) with the pointer on a window.
    void Key(XWindow window, const std::string& key) const;
    // Waits for the window; false when it did not come.
    bool WaitWindow();
    // The window's top-left corner on the screen.
    bool Origin(int& x, int& y) const;
    int ScreenW() const;
    int ScreenH() const;
    // The window's title.
    std::string Title() const;
    // The number of rectangles of the window's shape, 1 for an unshaped one.
    int ShapeRectangles() const;
    // The window's pixel at (x, y) as 0xRRGGBB.
    unsigned Pixel(int x, int y) const;
    // The window's picture, rows top to bottom, pixels as 0xRRGGBB; empty
    // when there is no window.
    struct Picture {
        int width = 0, height = 0;
        std::vector<unsigned> pixels;
        bool operator==(const Picture&) const = default;
    };
    Picture Capture() const;
    // Saves the window's picture as a PNG when SETUP_E2E_SHOTS names a
    // folder; for a person to look at.
    void Shot(const std::string& name) const;

    // A left click at (x, y) of the window, once the program waits for
    // input: a click that arrives while a command runs is dropped, as a
    // click on a page that is going away.
    void Click(int x, int y) const;
    // The same click at once, whatever the program is doing.
    void ClickNow(int x, int y) const;
    // A left click at (x, y) of the window with the pointer coming there in
    // one motion from where it was, as a tap on a touchscreen gives it.
    void Tap(int x, int y) const;
    // Waits until the window shows another picture than before and that
    // picture has held still for a moment (a new page, drawn and idle); the
    // picture, empty when none came.
    Picture WaitNewPicture(const Picture& before) const;
    // Waits until the window shows that picture (a page seen before); false
    // when it did not come.
    bool WaitPicture(const Picture& picture) const;
    // Moves the pointer off the window, to the screen's top-left corner.
    void MoveAway() const;
    // Presses at (x, y) of the window, moves by (dx, dy) and releases.
    void Drag(int x, int y, int dx, int dy) const;

    // Waits for the program to end; its exit status, or -1 when it did not
    // end in time or ended by a signal.
    int WaitExit(int ms = 20000);
    bool Running();
    // What the program wrote to standard error.
    std::string Errors() const;

private:
    void Xdotool(const std::vector<std::string>& args) const;
    // Waits (at most 10 s) until the program and what it started wait.
    void WaitIdle() const;
    std::string m_display;
    std::string m_screen;
    std::string m_errfile;
    struct _XDisplay* m_x = nullptr;
    XWindow m_window = 0;
    int m_pid = -1;
    int m_status = -1;
};
