// The default library, which every machine starts with: runtime control,
// console, lookup, tables, strings, time and random numbers.
#pragma once

class gsVM;

// Registers its functions on the machine.
void gslib_default(gsVM* vm);
