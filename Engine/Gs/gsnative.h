// The native-function toolkit: how a native function reads its arguments
// (the values from the frame base up to the stack top) and pushes its
// result, and how a library registers its functions and constants. Bad
// counts and indices raise script errors and give neutral values.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsenv.h"

class gsVM;

int gs_params(gsVM* vm);
// A view of argument i; the stack keeps owning its storage.
gsObj gs_param(gsVM* vm, int i);
int gs_paramtype(gsVM* vm, int i);
int gs_isint(gsVM* vm, int i);
int gs_isstr(gsVM* vm, int i);
int gs_isref(gsVM* vm, int i);
int gs_isptr(gsVM* vm, int i);
int gs_toint(gsVM* vm, int i);
float gs_toflt(gsVM* vm, int i);
char* gs_tostr(gsVM* vm, int i);
// The target of a reference argument; null for another type and for a null
// or stale reference.
gsObj* gs_toref(gsVM* vm, int i);
void* gs_toptr(gsVM* vm, int i);
int gs_ckparams(gsVM* vm, int n);
int gs_ckparamsmin(gsVM* vm, int n);
void gs_pushint(gsVM* vm, int v);
void gs_pushstr(gsVM* vm, const char* s);
void gs_pushptr(gsVM* vm, void* p);
void gs_pushtab(gsVM* vm); // an empty table

// Type checks: 1 when argument i has type t (or is a reference to a value of
// type t); otherwise a BADTYPE or NULLREF error is raised and 0 returned.
int gs_cktype(gsVM* vm, int i, int type);
int gs_ckreftype(gsVM* vm, int i, int type);

// Argument checks of the libraries. Each raises its script error and gives
// false (or null) when it fails; callers stop at the first failure, so one
// error is raised per call.

// Exactly as many arguments as types, each of its type.
bool gs_args(gsVM* vm, std::initializer_list<int> types);
// Argument i is present: true when it has the type; present with another
// type it raises BADTYPE and counts as absent. For optional arguments.
bool gs_argopt(gsVM* vm, int i, int type);
// Optional string argument i: its text, or null when absent or void.
const char* gs_argoptstr(gsVM* vm, int i);
bool gs_argint(gsVM* vm, int i, int& value);
// A string, or a reference to a string variable; text is null for the void
// string.
bool gs_argstr(gsVM* vm, int i, const char*& text);
// The target of reference argument i when it holds a value of type type.
gsObj* gs_argref(gsVM* vm, int i, int type);

// Pushes n bytes of text as a new string ("" for n = 0); a refused buffer
// pushes the void string.
void gs_pushbytes(gsVM* vm, const char* text, int n);

// Libraries: tables of native functions and integer constants, registered in
// table order (constants first) inside the guard under the library's name.
// A library is one call: gs_reglib(vm, "gslib_x", kFunctions).
struct gsNativeEntry {
    const char* name;
    gsNativeFn fn;
};
struct gsConstEntry {
    const char* name;
    int value;
};
void gs_reglib(gsVM* vm, const char* name, const gsConstEntry* consts, int nconsts, const gsNativeEntry* fns, int nfns);
template <size_t F>
void gs_reglib(gsVM* vm, const char* name, const gsNativeEntry (&fns)[F])
{
    gs_reglib(vm, name, nullptr, 0, fns, (int)F);
}
template <size_t C, size_t F>
void gs_reglib(gsVM* vm, const char* name, const gsConstEntry (&consts)[C], const gsNativeEntry (&fns)[F])
{
    gs_reglib(vm, name, consts, (int)C, fns, (int)F);
}
