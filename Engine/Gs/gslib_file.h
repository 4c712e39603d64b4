// The file library: files, directories, the file walk and INI files.
#pragma once

class gsVM;

// Registers its functions on the machine.
void gslib_file(gsVM* vm);
// Closes the files a machine's scripts left open; gs_done calls it.
void gslib_filedone(gsVM* vm);
