/*
 * Implements the argument readers and result pushers that native functions use on a gsVM.
 * Arguments are the stack slots from the frame base m_sb up to the top m_sp, read by index through
 * gs_param, which every accessor goes through. The to-accessors turn a type mismatch into a
 * neutral value (0, 0.0 or null), while the checkers raise a script error on the machine and
 * return 0 or false. The gs_arg helpers build on the checkers, and gs_reglib registers a library's
 * constant and function tables.
 */
#include "Engine/Gs/gsnative.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Gs/gs.h"
#include "Engine/Gs/gsutil.h"
#include "Engine/Gs/gsvm.h"

int gs_params(gsVM* vm)
{
    // The count is the distance from frame base to stack top: with m_sb 10 and m_sp 13 there are
    // three arguments, indices 0 to 2.
    return vm->m_sp - vm->m_sb;
}

gsObj gs_param(gsVM* vm, int i)
{
    // An out-of-range index raises UNKNOWNLOC with the index and the count, and gives a
    // default-constructed object instead of reading outside the frame.
    if (i < 0 || i >= gs_params(vm)) {
        vm->Error(gsErr::UNKNOWNLOC, i, gs_params(vm), nullptr);
        return gsObj{};
    }
    return vm->m_s[vm->m_sb + i];
}

int gs_paramtype(gsVM* vm, int i)
{
    return gs_param(vm, i).type;
}
int gs_isint(gsVM* vm, int i)
{
    return gs_paramtype(vm, i) == GS_INT;
}
int gs_isstr(gsVM* vm, int i)
{
    return gs_paramtype(vm, i) == GS_STR;
}
int gs_isref(gsVM* vm, int i)
{
    return gs_paramtype(vm, i) == GS_REF;
}
int gs_isptr(gsVM* vm, int i)
{
    return gs_paramtype(vm, i) == GS_PTR;
}

int gs_toint(gsVM* vm, int i)
{
    gsObj o = gs_param(vm, i);
    return o.type == GS_INT ? o.i : 0;
}

float gs_toflt(gsVM* vm, int i)
{
    gsObj o = gs_param(vm, i);
    return o.type == GS_FLT ? o.f : 0.0f;
}

char* gs_tostr(gsVM* vm, int i)
{
    gsObj o = gs_param(vm, i);
    return o.type == GS_STR ? o.s : nullptr;
}

gsObj* gs_toref(gsVM* vm, int i)
{
    gsObj o = gs_param(vm, i);
    // The reference is resolved through gso_target on the local copy of the argument.
    return o.type == GS_REF ? gso_target(&o) : nullptr;
}

void* gs_toptr(gsVM* vm, int i)
{
    gsObj o = gs_param(vm, i);
    return o.type == GS_PTR ? o.p : nullptr;
}

int gs_ckparams(gsVM* vm, int n)
{
    if (gs_params(vm) == n) return 1;
    vm->Error(gsErr::BADARGCOUNT, n, gs_params(vm), nullptr);
    return 0;
}

int gs_ckparamsmin(gsVM* vm, int n)
{
    if (gs_params(vm) >= n) return 1;
    vm->Error(gsErr::BADARGCOUNT, n, gs_params(vm), nullptr);
    return 0;
}

void gs_pushint(gsVM* vm, int v)
{
    vm->Push(gso_int(v));
}

void gs_pushstr(gsVM* vm, const char* s)
{
    // The text goes through gso_strset into a fresh object, and that object is what gets pushed.
    gsObj copy;
    gso_strset(&copy, s);
    vm->Push(copy);
}

void gs_pushptr(gsVM* vm, void* p)
{
    vm->Push(gso_ptr(p));
}

void gs_pushtab(gsVM* vm)
{
    D9_Guard("gs_pushtab", [&] {
        gsObj t;
        gso_tabnew(&t, 0);
        vm->Push(t);
    });
}

int gs_cktype(gsVM* vm, int i, int type)
{
    return D9_Guard("gs_cktype", [&] {
        int found = gs_paramtype(vm, i);
        if (found == type) return 1;
        // The error carries the expected type first and the found type second.
        vm->Error(gsErr::BADTYPE, type, found, nullptr);
        return 0;
    });
}

int gs_ckreftype(gsVM* vm, int i, int type)
{
    return D9_Guard("gs_ckreftype", [&] {
        gsObj ref = gs_param(vm, i);
        // There are three failures, checked in this order: not a reference, a reference with no
        // target, and a target of another type. Each raises its own error and returns 0.
        if (ref.type != GS_REF) {
            vm->Error(gsErr::BADTYPE, GS_REF, ref.type, nullptr);
            return 0;
        }
        const gsObj* target = gso_target(&ref);
        if (!target) {
            vm->Error(gsErr::NULLREF, 0, 0, nullptr);
            return 0;
        }
        if (target->type != type) {
            vm->Error(gsErr::BADTYPE, type, target->type, nullptr);
            return 0;
        }
        return 1;
    });
}

bool gs_args(gsVM* vm, std::initializer_list<int> types)
{
    // The count is checked first, so a wrong count raises only BADARGCOUNT. The loop then stops at
    // the first mismatch: with types {GS_INT, GS_STR} and two ints, it fails at index 1.
    if (!gs_ckparams(vm, (int)types.size())) return false;
    int i = 0;
    for (int type : types) {
        if (!gs_cktype(vm, i++, type)) return false;
    }
    return true;
}

bool gs_argopt(gsVM* vm, int i, int type)
{
    // Short-circuit: an argument at or beyond the count gives false with no error. Only a present
    // argument of the wrong type raises BADTYPE.
    return gs_params(vm) > i && gs_cktype(vm, i, type);
}

const char* gs_argoptstr(gsVM* vm, int i)
{
    return gs_argopt(vm, i, GS_STR) ? gs_tostr(vm, i) : nullptr;
}

bool gs_argint(gsVM* vm, int i, int& value)
{
    if (!gs_cktype(vm, i, GS_INT)) return false;
    value = gs_toint(vm, i);
    return true;
}

bool gs_argstr(gsVM* vm, int i, const char*& text)
{
    text = nullptr;
    if (gs_isref(vm, i)) {
        if (!gs_ckreftype(vm, i, GS_STR)) return false;
        // gs_ckreftype has just confirmed that the target exists and holds a string.
        text = gs_toref(vm, i)->s;
        return true;
    }
    if (!gs_cktype(vm, i, GS_STR)) return false;
    text = gs_tostr(vm, i);
    return true;
}

gsObj* gs_argref(gsVM* vm, int i, int type)
{
    return gs_ckreftype(vm, i, type) ? gs_toref(vm, i) : nullptr;
}

void gs_pushbytes(gsVM* vm, const char* text, int n)
{
    gsObj s;
    // One extra byte holds the terminator, so for n = 0 the buffer holds only the terminator. If
    // gso_strnew leaves s.s null, the copy is skipped and the object is pushed as it is.
    gso_strnew(&s, n + 1);
    if (s.s) {
        memcpy(s.s, text, (size_t)n);
        s.s[n] = 0;
    }
    vm->Push(s);
}

void gs_reglib(gsVM* vm, const char* name, const gsConstEntry* consts, int nconsts, const gsNativeEntry* fns, int nfns)
{
    // Constants are registered before functions, each in table order.
    D9_Guard(name, [&] {
        for (int k = 0; k < nconsts; k++) gs_regint(vm, consts[k].name, consts[k].value);
        for (int k = 0; k < nfns; k++) gs_regfn(vm, fns[k].name, fns[k].fn);
    });
}
