// The UI layer's one script machine, and the running of DO9 source on it.
#pragma once

class gsVM;

// Creates the machine (gs_init with 1024 stack entries and the default
// library) with the file and Windows libraries: 1.
int WUIScriptInit();
// Destroys the machine; nothing when there is none.
void WUIScriptDone();
// Runs the text at once as DO9 source; a null text or a missing machine does
// nothing. Script errors go to the machine's error handler.
void WUIScriptDo(const char* text);
// The machine, null outside WUIScriptInit .. WUIScriptDone.
gsVM* WUIScriptVM();
