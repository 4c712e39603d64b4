// The setup functions the setup script calls: free disk space, copying a
// file, testing that a file exists, shortcuts on the desktop or in the Start
// menu, deleting a file or folder, removing the setup program itself after an
// uninstall, one value of the game's info file, and whether a program can
// start.
#pragma once

class gsVM;

// Registers, in this order, AppGetFreeSpace, AppCopyFile, AppFileExist,
// AppAddLink, AppDel, AppDelExe, AppGetGameInfo and AppCanLaunch (1 when
// gs_launch can start the program it names) on the machine.
void SetupFuncRegister(gsVM* vm);
