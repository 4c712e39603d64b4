// The setup functions of the shell: shortcuts, deleting from the game folder,
// the desktop or the Start menu, and the setup program's own removal.
#pragma once

class gsVM;

// AppAddLink (location, subfolder, link name, description, target, working
// folder, arguments): int 1 when the shortcut was created, else 0.
int gsAppAddLinks(gsVM* vm);
// AppDel (location, name, is-folder): non-zero when deleted.
int gsAppDel(gsVM* vm);
// AppDelExe (): 1 when the removal of the running program and its folder is
// under way, else 0.
int gsAppDelExe(gsVM* vm);
