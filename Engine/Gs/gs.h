// The embedding interface: how the host creates the script system, compiles
// and runs source, calls script functions, registers native functions and
// constants, checks native arguments and reports call stacks.
#pragma once

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gsnative.h"
#include "Engine/Gs/gsvm.h"

class gsNode;

// Creation: an environment and a machine with stacks of n entries, with the
// default library registered. gs_done destroys both; null does nothing.
gsVM* gs_init(int n);
void gs_done(gsVM* vm);
gsEnv* gs_initenv();
void gs_doneenv(gsEnv* env);
gsVM* gs_initvm(gsEnv* env, int n);
void gs_donevm(gsVM* vm);

// Parses a buffer whose last two bytes are zero (size counts them). A syntax
// error goes to the machine's handler as PARSER with the parser's message and
// line; returns 0 or gsErr::PARSER.
int gs_parse(gsVM* vm, const char* buffer, int size, gsNode** tree, const char* file);

// Compiling into the environment: 0 or the error code. Null or empty
// sources, paths and texts do nothing and give 0.
int gs_compilebuffer(gsVM* vm, const char* buffer, int size, const char* file);
int gs_compilefile(gsVM* vm, const char* path);
int gs_compilestring(gsVM* vm, const char* text);

// Running source at once, as the body of a temporary function.
int gs_dobuffer(gsVM* vm, const char* buffer, int size, const char* file);
int gs_dofile(gsVM* vm, const char* path);
int gs_dostring(gsVM* vm, const char* text);

// Calls function f with the n values on top of the stack as arguments; one
// value (the result, or NUL after a failure) is left in their place.
int gs_runfn(gsVM* vm, int f, int n);
// Calls the script's main with arg (null counts as "") as its one string
// argument: the text is handed over as a value and never compiled, whatever
// it holds. The result is dropped. UNKNOWNFUNC, reported through the error
// handler, when there is no main; otherwise gs_runfn's status.
int gs_runmain(gsVM* vm, const char* arg);

// A native function or an integer global; an existing one of the same name is
// replaced in its slot. Returns the index, or -1.
int gs_regfn(gsVM* vm, const char* name, gsNativeFn fn);
int gs_regint(gsVM* vm, const char* name, int value);

// Call-stack reports; nothing happens without a machine, an environment or a
// running function.
void gs_logcall(gsVM* vm);
void gs_logcallex(gsVM* vm);
// The chain of gs_logcall as text; buffer[len-1] is always zero. Returns len.
int gs_cpycall(gsVM* vm, char* buffer, int len);
