// The message box of the window side. MessageBoxA shows it when one is
// installed and no test hook answers; otherwise the box goes to standard
// error. The window side installs its box while it uses a back end that shows
// windows (X11) and removes it otherwise, so a program that never starts the
// window side, such as a command-line tool, never opens a window.
#pragma once

#include "Platform/private.h"

#include "w32/types.h"

namespace plat {

using WindowMessageBox = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Null removes the box.
void SetWindowMessageBox(WindowMessageBox box);

} // namespace plat
