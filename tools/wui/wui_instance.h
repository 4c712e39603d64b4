// The module handle of the running program, as an entry point receives it.
#pragma once

#include "Platform/w32.h"

HINSTANCE WuiInstance();
