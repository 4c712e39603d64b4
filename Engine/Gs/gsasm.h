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

// Where a reference made by the machine points: element index of the storage
// registered under slot (a table's array, a call frame's locals, a global).
struct gsPlace {
    int32_t slot;
    int32_t index;
};

struct gsObj {
    // The pointer comes first so that a value-initialised record ({}) has the
    // whole payload zeroed, not just its low 32 bits.
    union
    {
        void* p;
        int32_t i;
        float f;
        char* s;
        gsObj* o;
        gsPlace at; // a reference made by the machine (size holds its stamp)
    };
    int32_t type;
    int32_t size;
};

// Opcodes: gsOp::PUSHINT and so on, numbered as in gsops.def.
struct gsOp {
    enum : int32_t {
#define GS_OP(name, listing, step) name,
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
// Destruction never fails and uses no C stack in proportion to the nesting.
void gso_delstorage(gsObj* a);
inline void gso_del(gsObj* a)
{
    if (a->type == GS_STR || a->type == GS_TAB) gso_delstorage(a);
}
// Copies nest without limit; a copy that the storage ceiling cuts short is
// still a whole value (the parts not copied are NUL or empty).
gsObj* gso_copy(gsObj* dst, const gsObj* src);
// A string buffer of size n is n + 1 bytes: byte n is zero and no value
// operation writes it, so the text stays terminated whatever a script writes
// into bytes 0 ... n - 1.
void gso_strnew(gsObj* dst, int n);
void gso_strcpy(gsObj* dst, const gsObj* a);
// A new string value holding a copy of text; the void string for null.
void gso_strset(gsObj* dst, const char* text);
// Appends b's text to a's text in place; a keeps its text when refused.
void gso_strappend(gsObj* a, const gsObj* b);
// Appends as gso_strappend does when neither text is null and the storage
// would be granted even with beside more bytes alive meanwhile (the copy of b
// that a sequence of plain instructions would make first); otherwise false,
// with nothing changed and nothing refused.
bool gso_strappendbeside(gsObj* a, const gsObj* b, int64_t beside);
void gso_tabnew(gsObj* dst, int n);
void gso_tabcpy(gsObj* dst, const gsObj* a);
gsObj* gso_tabget(const gsObj* a, int i);
void gso_tabresize(gsObj* a, int n);
void gso_tabdel(gsObj* a, int pos, int count);
void gso_tabins(gsObj* a, int pos, int count);
void gso_tabadd(gsObj* a, int count);
void gso_tabplus(gsObj* dst, const gsObj* a, const gsObj* b);
// Moves b's elements to the end of a; b is left empty. When refused, a and b
// are unchanged.
void gso_tabappend(gsObj* a, gsObj* b);
// Converts v to type. fmt (may be null) is a printf format for conversions to
// text and a scanf format for conversions from text; a format that does not
// hold exactly one conversion of v's kind gives the neutral result (void
// string, 0 or 0.0).
void gso_cast(gsObj* dst, const gsObj* v, int type, const char* fmt);
// Writes a readable form of the value to the script log. Nesting deeper than
// GS_LOGDEPTH, a reference back into what is being written, and everything
// after GS_LOGLIMIT values are written as "...".
#define GS_LOGDEPTH 256
#define GS_LOGLIMIT (1 << 20)
void gso_logobj(const gsObj* a);

// Storage accounting. Every string buffer and table array is counted while it
// lives. A request that would take the count beyond the ceiling in force, or
// a size that no value can have, is refused: the operation gives its neutral
// result (void string, empty or unchanged table) and the refusal is kept
// until gso_refused takes it. Without a ceiling (-1) only impossible sizes
// are refused.
int64_t gso_memused();
// Sets the ceiling in bytes; returns the one it replaces.
int64_t gso_memceiling(int64_t bytes);
// Whether a new string buffer of the given size would be granted now.
bool gso_strfits(int64_t size);
extern bool gs_memrefused;
// True once after a refusal.
inline bool gso_refused()
{
    if (!gs_memrefused) return false;
    gs_memrefused = false;
    return true;
}

// References. A reference the host makes with gso_ref holds the target's
// address (size 0) and is trusted. The machine's references name a place
// instead: a slot registered for a table array, a call frame or a global,
// the element index in it, and in size the slot's stamp when the reference
// was made. A slot gets a new stamp whenever its storage goes away or moves
// (the table is resized, inserted into, deleted from or destroyed, the frame
// returns, the global is deleted), so a reference that outlived its target
// resolves to null instead of to freed memory.
struct gsSlot {
    gsObj* base;
    int32_t count;  // elements a reference may address; 0 while free
    uint32_t stamp; // never 0 while in use
};
extern gsSlot* gs_slots;
extern uint32_t gs_slotcount;

// A new slot for count records at base; gso_slotfree makes every reference
// to it stale. gso_slotmove re-registers a slot's storage after it moved,
// staling the references made before.
int32_t gso_slotnew(gsObj* base, int32_t count);
void gso_slotfree(int32_t slot);
void gso_slotmove(int32_t slot, gsObj* base, int32_t count);
// A reference to element index of the storage registered under slot; a null
// reference when the slot is not in use.
inline gsObj gso_slotref(int32_t slot, int32_t index)
{
    gsObj r{};
    r.type = GS_REF;
    if ((uint32_t)slot >= gs_slotcount || gs_slots[slot].stamp == 0) return r;
    r.at = gsPlace{slot, index};
    r.size = (int32_t)gs_slots[slot].stamp;
    return r;
}
// A reference to element i of the table a, which must have an array; the
// array's header record holds its slot.
inline gsObj gso_elemref(const gsObj* a, int32_t i)
{
    return gso_slotref(a->o[-1].i, i);
}

// The record a reference designates: null for a null reference and for a
// stale one. This and gso_int are always inlined: the machine's fast loop
// is one large function, in which GCC would otherwise stop inlining them.
[[gnu::always_inline]] inline gsObj* gso_target(const gsObj* ref)
{
    if (ref->size == 0) return ref->o;
    uint32_t slot = (uint32_t)ref->at.slot;
    if (slot >= gs_slotcount) return nullptr;
    const gsSlot& s = gs_slots[slot];
    if (s.stamp != (uint32_t)ref->size || (uint32_t)ref->at.index >= (uint32_t)s.count) return nullptr;
    return s.base + ref->at.index;
}

[[gnu::always_inline]] inline gsObj gso_int(int32_t i)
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
