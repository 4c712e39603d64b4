// The table of the executable's resources on Linux. The resource embedder
// (tools/resembed) writes it as a source file that joins the executable and
// installs its table before main runs; FindResourceExA and the other resource
// calls of Platform/w32/kernel32.h read it.
#pragma once

#include "w32/types.h"

struct plat_Resource {
    const char* type; // upper case, e.g. "FILES"
    const char* name; // upper case, e.g. "SETUP.GS"
    const BYTE* data;
    DWORD size;
};

// Installs the table, which ends with an entry whose type is null and must
// live as long as the process; null installs the empty table. Returns the
// table installed before, so tests can put it back.
const plat_Resource* plat_SetResourceTable(const plat_Resource* table);
