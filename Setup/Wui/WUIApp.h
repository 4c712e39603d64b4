// The application state of a program built on the window UI layer.
#pragma once

#include "Platform/w32.h"

class cWUIApp {
public:
    // The module instance given to the entry point: the instance of every
    // window, tooltip window and edit box of the UI layer.
    static HINSTANCE m_instance;
};
