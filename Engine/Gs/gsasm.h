// DO9 values and instructions.
//
// A value (gsObj) owns its string buffer or table array; copies are deep and
// there is no sharing apart from the explicit reference type. A zero-filled
// record is a valid GS_NUL value.
#pragma once

#include <cstdint>

#define GS_NUL 0
#define GS_INT 1
#define GS_FLT 2
#define GS_STR 3 // size counts the terminating zero; 0 exactly for the void string
#define GS_TAB 4 // size counts the elements; 0 exactly when there is no array
#define GS_REF 5 // points at a record owned elsewhere
#define GS_PTR 6 // opaque host pointer, never freed by the runtime

struct gsObj {
    // The pointer comes first so that a value-initialised record ({}) has the
    // whole payload zeroed, not just its low 32 bits.
    union {
        void* p;
        int32_t i;
        float f;
        char* s;
        gsObj* o;
    };
    int32_t type;
    int32_t size;
};

// Opcodes: gsOp::PUSHINT and so on, numbered as in gsops.def.
struct gsOp {
    enum : int32_t {
#define GS_OP(name, listing) name,
#include "Engine/Gs/gsops.def"
#undef GS_OP
        COUNT
    };
};
static_assert(gsOp::COUNT == 50, "the instruction set has exactly 50 opcodes");

// One instruction: the opcode and its operand (a float's bits for PUSHFLT).
struct gsInstr {
    int32_t op;
    int32_t operand;
};

// Name of an opcode, or null outside 0 ... 49.
const char* gs_nameop(int32_t op);
// Name of a type tag, or "???".
const char* gs_nametype(int32_t type);

// Frees what the value owns; the type is kept and the value may be
// destroyed again. Only strings and tables own storage, so the test is inline.
void gso_delstorage(gsObj* a);
inline void gso_del(gsObj* a)
{
    if (a->type == GS_STR || a->type == GS_TAB) gso_delstorage(a);
}
gsObj* gso_copy(gsObj* dst, const gsObj* src);
void gso_strnew(gsObj* dst, int n);
void gso_strcpy(gsObj* dst, const gsObj* a);
// A new string value holding a copy of text; the void string for null.
void gso_strset(gsObj* dst, const char* text);
void gso_tabnew(gsObj* dst, int n);
void gso_tabcpy(gsObj* dst, const gsObj* a);
gsObj* gso_tabget(const gsObj* a, int i);
void gso_tabresize(gsObj* a, int n);
void gso_tabdel(gsObj* a, int pos, int count);
void gso_tabins(gsObj* a, int pos, int count);
void gso_tabadd(gsObj* a, int count);
void gso_tabplus(gsObj* dst, const gsObj* a, const gsObj* b);
// Converts v to type. fmt (may be null) is a printf format for conversions to
// text and a scanf format for conversions from text; a format that does not
// hold exactly one conversion of v's kind gives the neutral result (void
// string, 0 or 0.0).
void gso_cast(gsObj* dst, const gsObj* v, int type, const char* fmt);
// Writes a readable form of the value to the script log.
void gso_logobj(const gsObj* a);

inline gsObj gso_int(int32_t i)
{
    gsObj o{};
    o.i = i;
    o.type = GS_INT;
    return o;
}

inline gsObj gso_flt(float f)
{
    gsObj o{};
    o.f = f;
    o.type = GS_FLT;
    return o;
}

inline gsObj gso_ref(gsObj* target)
{
    gsObj o{};
    o.o = target;
    o.type = GS_REF;
    return o;
}

inline gsObj gso_ptr(void* p)
{
    gsObj o{};
    o.p = p;
    o.type = GS_PTR;
    return o;
}
