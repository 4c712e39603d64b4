/*
 * Keeps two slot tables, one of functions and one of global variables, each a growable array of
 * owned pointers paired with a hash from name to slot index. Adding a name that already exists
 * deletes the old entry and rebuilds it in the same slot, so indexes held elsewhere still lead to
 * that name. Deleting nulls the slot, and a later add may reuse it. Init must run before any
 * lookup, because the hashes it creates are dereferenced by every Find. The log methods print the
 * globals and the script functions, with an instruction listing, to the script log.
 */
#include "Engine/Gs/gsenv.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gserror.h"

namespace {

// kRule frames a whole dump; kDots separates the functions inside LogEnv.
const char* const kRule = "===================================================================\n";
const char* const kDots = "...................................................................\n";

// Finds a free slot, growing the array by one slot at the end when none is;
// the capacity grows geometrically behind it.
template <class T>
int FreeSlot(T**& slots, int32_t& size, int32_t& cap, const char* function)
{
    // The scan is linear, so the lowest freed index is reused first: with slots 0..4 in use and 2
    // deleted, the next add returns 2.
    for (int i = 0; i < size; i++)
        if (!slots[i]) return i;
    if (size == cap) {
        // Capacity goes 0 → 16 → 32 → 64 while size grows by one per call, so a reallocation
        // happens only when size reaches cap.
        cap = cap ? cap * 2 : 16;
        slots = static_cast<T**>(D9_Realloc(slots, sizeof(T*) * (size_t)cap, __FILE__, __LINE__, function));
    }
    // The new slot is nulled because the reallocated memory past the old size holds nothing
    // meaningful.
    slots[size] = nullptr;
    return size++;
}

} // namespace

void gsEnv::Init()
{
    // Only the hashes are created here; the slot arrays come from the first FreeSlot call.
    D9_Guard("gsEnv::Init", [&] {
        m_fnhash = new (__FILE__, __LINE__, "gsEnv::Init") gsHash;
        m_varhash = new (__FILE__, __LINE__, "gsEnv::Init") gsHash;
    });
}

void gsEnv::Done()
{
    D9_Guard("gsEnv::Done", [&] {
        // DelFn also removes each name from the hash, which is why the entries are deleted before
        // the hash itself.
        for (int i = 0; i < m_fnsize; i++) DelFn(i);
        if (m_fn) D9_Free(m_fn, __FILE__, __LINE__, "gsEnv::Done");
        D9_DeleteObj(m_fnhash, __FILE__, __LINE__, "gsEnv::Done");
        m_fn = nullptr;
        m_fnhash = nullptr;
        m_fnsize = m_fncap = 0;
        for (int i = 0; i < m_varsize; i++) DelVar(i);
        if (m_var) D9_Free(m_var, __FILE__, __LINE__, "gsEnv::Done");
        D9_DeleteObj(m_varhash, __FILE__, __LINE__, "gsEnv::Done");
        m_var = nullptr;
        m_varhash = nullptr;
        m_varsize = m_varcap = 0;
    });
}

int gsEnv::FindFn(const char* name)
{
    return D9_Guard("gsEnv::FindFn", [&] {
        D9_ASSERT_AS(name && name[0], "name && name[0]", "gsEnv::FindFn");
        int i = -1;
        // A null or empty name and an unknown name both give -1. The second check covers a hash
        // entry that leads to an empty slot.
        if (!name || !name[0] || !m_fnhash->Find(name, &i)) return -1;
        D9_ASSERT_AS(i != -1 && GetFn(i), "i!=-1 && m_fn[i]!=NULL", "gsEnv::FindFn");
        return GetFn(i) ? i : -1;
    });
}

int gsEnv::AddFn(const char* name)
{
    return D9_Guard("gsEnv::AddFn", [&] {
        D9_ASSERT_AS(name && name[0], "name && name[0]", "gsEnv::AddFn");
        if (!name || !name[0]) return -1;
        // On a redefinition, the old function and its hash entry are removed first, so the fresh
        // entry below can be re-added under the same index.
        int i = FindFn(name);
        if (i >= 0)
            DelFn(i);
        else
            i = FreeSlot(m_fn, m_fnsize, m_fncap, "gsEnv::AddFn");
        // The new function starts zeroed and only declared, with the current scope. The caller
        // fills in its code, strings and flags.
        gsFn* fn = new (__FILE__, __LINE__, "gsEnv::AddFn") gsFn{};
        fn->m_name = gs_strdup(name);
        fn->m_flags = GSFN_DECLARED;
        fn->m_scope = m_scope;
        m_fn[i] = fn;
        // The hash is keyed by the function's own copy of the name, which DelFn removes from the
        // hash before freeing it.
        int ret = m_fnhash->Add(fn->m_name, i);
        D9_ASSERT_AS(ret, "ret", "gsEnv::AddFn");
        return i;
    });
}

void gsEnv::DelFn(int index)
{
    D9_Guard("gsEnv::DelFn", [&] {
        gsFn* fn = GetFn(index);
        if (!fn) return;
        m_fnhash->Del(fn->m_name);
        // Null string constants are skipped. m_native is a function pointer and is not freed. The
        // slot is nulled, but m_fnsize never shrinks.
        for (int k = 0; k < fn->m_strsize; k++)
            if (fn->m_str[k]) D9_Free(fn->m_str[k], __FILE__, __LINE__, "gsEnv::DelFn");
        for (void* p : {(void*)fn->m_name, (void*)fn->m_str, (void*)fn->m_code, (void*)fn->m_file, (void*)fn->m_line,
                        (void*)fn->m_fast})
            if (p) D9_Free(p, __FILE__, __LINE__, "gsEnv::DelFn");
        D9_DeleteObj(fn, __FILE__, __LINE__, "gsEnv::DelFn");
        m_fn[index] = nullptr;
    });
}

int gsEnv::FindVar(const char* name)
{
    return D9_Guard("gsEnv::FindVar", [&] {
        int i = -1;
        // Unlike FindFn there is no assertion on the name, so a null or empty name just gives -1.
        if (!name || !name[0] || !m_varhash->Find(name, &i)) return -1;
        D9_ASSERT_AS(i != -1 && GetVar(i), "i!=-1 && m_var[i]!=NULL", "gsEnv::FindVar");
        return GetVar(i) ? i : -1;
    });
}

int gsEnv::AddVar(const char* name)
{
    return D9_Guard("gsEnv::AddVar", [&] {
        D9_ASSERT_AS(name, "name", "gsEnv::AddVar");
        if (!name || !name[0]) return -1;
        int i = FindVar(name);
        if (i >= 0)
            DelVar(i);
        else
            i = FreeSlot(m_var, m_varsize, m_varcap, "gsEnv::AddVar");
        // The replacement starts with a zeroed value and flags 0. It is not a #def constant until
        // the caller sets the flag.
        gsVar* var = new (__FILE__, __LINE__, "gsEnv::AddVar") gsVar{};
        var->m_name = gs_strdup(name);
        var->m_scope = m_scope;
        var->m_slot = gso_slotnew(&var->m_value, 1);
        m_var[i] = var;
        int ret = m_varhash->Add(var->m_name, i);
        D9_ASSERT_AS(ret, "ret", "gsEnv::AddVar");
        return i;
    });
}

void gsEnv::DelVar(int index)
{
    D9_Guard("gsEnv::DelVar", [&] {
        gsVar* var = GetVar(index);
        if (!var) return;
        m_varhash->Del(var->m_name);
        // The value's reference slot is released before the value itself is deleted.
        gso_slotfree(var->m_slot);
        gso_del(&var->m_value);
        D9_Free(var->m_name, __FILE__, __LINE__, "gsEnv::DelVar");
        D9_DeleteObj(var, __FILE__, __LINE__, "gsEnv::DelVar");
        m_var[index] = nullptr;
    });
}

int gsEnv::GetLineInfo(int fnindex, int index) const
{
    return D9_Guard("gsEnv::GetLineInfo", [&] {
        const gsFn* fn = GetFn(fnindex);
        // Gives -1 when the function or its code is missing, the index is outside the code, or
        // there is no line table.
        if (!fn || !fn->m_code || index < 0 || index >= fn->m_codesize || fn->m_linesize <= 0) return -1;
        int k = 0;
        while (k < fn->m_linesize - 1 && index >= (fn->m_line[k + 1] & 0xFFFF)) k++;
        // The line is read as a signed 16-bit value, so a stored -1 comes back as -1.
        return (int)(int16_t)(fn->m_line[k] >> 16);
    });
}

const char* gsEnv::GetCodeText(int fnindex, int index) const
{
    return D9_Guard("gsEnv::GetCodeText", [&]() -> const char* {
        static char text[128];
        text[0] = 0;
        const gsFn* fn = GetFn(fnindex);
        // An index outside the code gives an empty string, while an unknown opcode gives a literal
        // rather than the buffer.
        if (!fn || index < 0 || index >= fn->m_codesize) return text;
        const gsInstr& in = fn->m_code[index];
        const char* name = gs_nameop(in.op);
        if (!name) return "<unknown op>";
        int n = snprintf(text, sizeof(text), "%-10s", name);
        char* out = text + n;
        size_t room = sizeof(text) - (size_t)n;
        switch (in.op) {
        // Only the low 7 bits of a CAST operand are shown.
        case gsOp::CAST: snprintf(out, room, "%i    ", in.operand & 0x7F); break;
        case gsOp::PUSHINT:
        case gsOp::PUSHTAB:
        case gsOp::PUSHLOC:
        case gsOp::JMP:
        case gsOp::JZ:
        case gsOp::JNZ:
        case gsOp::RET: snprintf(out, room, "%i", in.operand); break;
        case gsOp::PUSHFLT: {
            float f;
            // A PUSHFLT operand holds the bits of a float, which memcpy reinterprets without
            // conversion.
            memcpy(&f, &in.operand, sizeof(f));
            snprintf(out, room, "%f", (double)f);
            break;
        }
        case gsOp::PUSHSTR:
            if (in.operand < 0 || in.operand >= fn->m_strsize)
                snprintf(out, room, "%i    <invalid>", in.operand);
            else if (!fn->m_str[in.operand])
                snprintf(out, room, "%i    NULL", in.operand);
            else
                snprintf(out, room, "%i    \"%.64s\"", in.operand, fn->m_str[in.operand]);
            break;
        case gsOp::PUSHGLB: {
            const gsVar* var = GetVar(in.operand);
            snprintf(out, room, "%i    %s", in.operand, var && var->m_name ? var->m_name : "<invalid>");
            break;
        }
        case gsOp::CALL: {
            int k = snprintf(out, room, "%i    ", in.operand);
            // A callee is named only when the previous instruction is a PUSHINT; that operand is
            // taken as the function index.
            if (index > 0 && fn->m_code[index - 1].op == gsOp::PUSHINT) {
                const gsFn* callee = GetFn(fn->m_code[index - 1].operand);
                snprintf(out + k, room - (size_t)k, "%s", callee ? callee->m_name : "<invalid>");
            }
            break;
        }
        default: break;
        }
        return text;
    });
}

bool gsEnv::LogVar(int index)
{
    return D9_Guard("gsEnv::LogVar", [&] {
        const gsVar* var = GetVar(index);
        if (!var) return false;
        gslog("%3i %s %s = ", index, gs_nametype(var->m_value.type), var->m_name);
        gso_logobj(&var->m_value);
        gslog("\n");
        return true;
    });
}

void gsEnv::LogGlobals()
{
    D9_Guard("gsEnv::LogGlobals", [&] {
        gslog("%s", kRule);
        gslog("LOGGLOBALS: %i variables\n", m_varsize);
        // Freed slots are counted in m_varsize, and LogVar prints nothing for them.
        for (int i = 0; i < m_varsize; i++) LogVar(i);
        gslog("%s\n", kRule);
    });
}

bool gsEnv::LogFn(int index)
{
    return D9_Guard("gsEnv::LogFn", [&] {
        const gsFn* fn = GetFn(index);
        // Native functions and empty slots are skipped, and the false return also suppresses
        // LogEnv's separator.
        if (!fn || (fn->m_flags & GSFN_EXPORTED)) return false;
        gslog("  func\t = %i\n", index);
        gslog("  name    = '%s'\n", fn->m_name);
        gslog("  flags   = %i\n", fn->m_flags);
        gslog("  params  = %i\n", fn->m_params);
        gslog("  locals  = %i\n", fn->m_locals);
        gslog("  strings = %i\n", fn->m_strsize);
        if (fn->m_strsize > 0) {
            gslog("  string  :\n");
            for (int k = 0; k < fn->m_strsize; k++) gslog("  %4i \"%s\"\n", k, fn->m_str[k] ? fn->m_str[k] : "");
        }
        gslog("  codes   = %i\n", fn->m_codesize);
        if (fn->m_codesize > 0) {
            gslog("  code    :\n");
            for (int k = 0; k < fn->m_codesize; k++)
                gslog("  %04i.%3iL  %s\n", k, GetLineInfo(index, k), GetCodeText(index, k));
        }
        gslog("\n");
        return true;
    });
}

void gsEnv::LogEnv()
{
    D9_Guard("gsEnv::LogEnv", [&] {
        gslog("%s", kRule);
        gslog("LOGENV: %i functions\n", m_fnsize);
        for (int i = 0; i < m_fnsize; i++)
            if (LogFn(i)) gslog("%s", kDots);
        gslog("%s\n", kRule);
    });
}
