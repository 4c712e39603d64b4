#include "Setup/Wui/WUIApp.h"

HINSTANCE cWUIApp::m_instance = nullptr;
