// The setup program's application: the window UI's application frame that
// opens the game's data archive, compiles the embedded setup script, gives it
// the setup functions and starts it with the command line.
#pragma once

#include "Setup/Wui/WUIApp.h"

// The program's name and version, as the application frame and --version
// show them.
#define SETUP_NAME "Setup"
#define SETUP_VERSION "v2.21"

class cSetupApp : public cWUIApp {
public:
    cSetupApp();
    ~cSetupApp() override;
    // The frame's start-up, then vorbo.pak, setup.gs, the setup functions and
    // the script's main with the command line as its one string value.
    // Non-zero when the script left a window open, so that the main loop runs.
    int Init(HINSTANCE instance, HINSTANCE previnstance, LPSTR cmdline, int cmdshow) override;
    // Closes vorbo.pak, then the frame's shut-down.
    void Done() override;
    // Registers the seven setup functions with the script machine.
    void RegisterFunc();
};
