// The Windows library: message-box constants, shell, launch, command line,
// message box and beep.
#pragma once

class gsVM;

// Registers its constants and functions on the machine.
void gslib_win(gsVM* vm);
