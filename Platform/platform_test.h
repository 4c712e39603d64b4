// Hooks for tests and headless runs of the platform layer. The message-box
// hook comes with platform_base; the others with platform_gui. On Windows
// only the message-box hook exists, in the tests' support library.
#pragma once

// Headless message boxes (in a program whose window side shows no windows, or
// has not started) write caption and text to standard error and answer with
// the environment variable SETUP_MSGBOX_ANSWER (IDYES, IDNO, IDOK, ...) or,
// when unset, the first button of the box. A hook set here answers instead;
// pass null to remove it.
typedef int (*plat_MessageBoxHook)(const char* text, const char* caption, unsigned type);
void plat_SetMessageBoxHook(plat_MessageBoxHook hook);

#ifndef _WIN32
#include "w32/user32.h"

// Back ends: switch to the headless one, or to X11 on the named display
// (false when it cannot be opened). Only while no window exists.
bool plat_UseHeadless();
bool plat_UseX11(const char* display);

// The headless desktop size (1024x768 until set).
void plat_SetScreenSize(int width, int height);

// Input as the window system would deliver it, in screen coordinates; it is
// queued and routed when the program takes it from the queue (to the
// capture window, else the window under the point).
void plat_InjectMouseMove(int x, int y);
void plat_InjectMouseButton(int x, int y, bool down);
// A key press and release: virtual key, and the character it types (0 for
// none).
void plat_InjectKey(unsigned virtualKey, int character);
// The application gains or loses the focus (another application activated).
void plat_InjectAppActivation(bool active);

// A pixel of a window as it shows: its own pixels with its children on top;
// CLR_INVALID outside the window or outside its region, and for a hidden
// window.
COLORREF plat_WindowPixel(HWND hwnd, int x, int y);

// What the folder picker answers: a folder, or null to cancel.
void plat_SetBrowseFolderAnswer(const char* path);
#endif
