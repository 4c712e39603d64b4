// The embedding interface: how the host creates the script system, compiles
// and runs source, calls script functions, registers native functions and
// constants, checks native arguments and reports call stacks.
#pragma once

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gsnative.h"
#include "Engine/Gs/gsvm.h"

// Call-stack reports; nothing happens without a machine, an environment or a
// running function.
void gs_logcall(gsVM* vm);
void gs_logcallex(gsVM* vm);
// The chain of gs_logcall as text; buffer[len-1] is always zero. Returns len.
int gs_cpycall(gsVM* vm, char* buffer, int len);
