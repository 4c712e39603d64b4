// Helpers through which a native function reads its arguments (the values
// from the frame base up to the stack top) and pushes its result. Bad counts
// and indices raise script errors and give neutral values.
#pragma once

#include "Engine/Gs/gsasm.h"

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
