// The UI layer's one script machine, the running of DO9 source on it, and
// the script functions and constants through which scripts build dialogs.
#pragma once

class gsVM;
class cWndDlg;

// Creates the machine (gs_init with 1024 stack entries and the default
// library) with the file and Windows libraries and the UI functions, and
// becomes the dialogs' host: their button commands run on it. 1.
int WUIScriptInit();
// Destroys the machine (nothing when there is none), stops being the
// dialogs' host and clears the selection.
void WUIScriptDone();
// Registers the UI constants and functions on the machine, each in their
// fixed order.
void WUIScriptRegister();
// Compiles the script file into the machine: 1, or 0 after the error was
// reported to the machine's error handler.
int WUIScriptLoad(const char* script);
// Runs the text at once as DO9 source; a null text or a missing machine does
// nothing. Script errors go to the machine's error handler.
void WUIScriptDo(const char* text);
// The machine, null outside WUIScriptInit .. WUIScriptDone.
gsVM* WUIScriptVM();

// Scripts act on a selection: one dialog and one item index in it. The
// selected dialog, null when none.
cWndDlg* WUIScriptSelDlg();
// The selected item's index in the selected dialog, -1 when none.
int WUIScriptSelItem();
// Clears the selection when it names the dialog: the dialogs' host calls it
// for every dialog being deleted, so that the selection never names it
// afterwards.
void WUIScriptForget(cWndDlg* dlg);
