// Reading the arguments of the setup functions.
#pragma once

#include "Engine/Gs/gs.h"

// The text of string argument i; the void string counts as the empty text.
inline const char* SetupArgText(gsVM* vm, int i)
{
    const char* text = gs_tostr(vm, i);
    return text ? text : "";
}
