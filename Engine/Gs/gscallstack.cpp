// Call-stack reports. Level m_cp is the running function at m_pc; a level
// below is a saved caller at its resume index; level 0 is usually the host.
#include <cstdio>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Gs/gs.h"

namespace {

// One call-stack level as a report needs it: the function index, the instruction index, and the
// base and top of that level's part of the value stack.
struct gsLevel {
    int fn;
    int pc;
    int sb;
    int sp;
};

gsLevel Level(const gsVM* vm, int k)
{
    // The running level is not saved in m_c, so it is read from the machine's live registers;
    // every lower level comes from its saved call record.
    if (k == vm->m_cp) return {vm->m_fn, vm->m_pc, vm->m_sb, vm->m_sp};
    const gsCall& c = vm->m_c[k];
    return {c.fn, c.pc, c.sb, c.sp};
}

bool Reportable(const gsVM* vm)
{
    // A report needs a machine, an environment to name functions, and a running function (m_fn is
    // -1 when none is running).
    return vm && vm->m_env && vm->m_fn != -1;
}

} // namespace

void gs_logcall(gsVM* vm)
{
    D9_Guard("gs_logcall", [&] {
        if (!Reportable(vm)) return;
        gslog("CALLSTACK:  ");
        for (int k = vm->m_cp; k >= 0; k--) {
            gsLevel l = Level(vm, k);
            const gsFn* fn = vm->m_env->GetFn(l.fn);
            if (fn)
                gslog("%s:%i", fn->m_name, vm->m_env->GetLineInfo(l.fn, l.pc));
            else
                gslog(".");
            // The separator goes only between levels, so the output reads as "inner:12 < outer:4 <
            // ." with the innermost level first.
            if (k > 0) gslog(" < ");
        }
        gslog("\n");
    });
}

void gs_logcallex(gsVM* vm)
{
    D9_Guard("gs_logcallex", [&] {
        if (!Reportable(vm)) return;
        const char* rule = "===================================================================\n";
        const char* dots = "...................................................................\n";
        for (int k = vm->m_cp; k >= 0; k--) {
            gsLevel l = Level(vm, k);
            const gsFn* fn = vm->m_env->GetFn(l.fn);
            gslog("%s", rule);
            gslog("CALLSTACK LEVEL %i\n", k);
            // The stack figure is sp - sb, the number of values this level holds on the value
            // stack.
            gslog("func=%s (#%i), addr=%i, stack=%i, line=%i, file=\"%s\"\n", fn ? fn->m_name : "unknown", l.fn, l.pc,
                  l.sp - l.sb, vm->m_env->GetLineInfo(l.fn, l.pc), fn && fn->m_file ? fn->m_file : "unknown");
            if ((vm->m_debug & GS_DEBUG_CODE) && fn) {
                gslog("%s", dots);
                vm->m_env->LogFn(l.fn);
            }
            // Each value is listed only when GS_DEBUG_STACK is set and the level holds at least
            // one value.
            if ((vm->m_debug & GS_DEBUG_STACK) && l.sp > l.sb) {
                gslog("%s", dots);
                gslog("base=%i, top=%i\n", l.sb, l.sp);
                for (int j = l.sb; j < l.sp; j++) {
                    gslog("%03i ", j);
                    gso_logobj(&vm->m_s[j]);
                    gslog("\n");
                }
            }
        }
        gslog("%s\n", rule);
    });
}

int gs_cpycall(gsVM* vm, char* buffer, int len)
{
    return D9_Guard("gs_cpycall", [&] {
        // A null buffer or one of 32 bytes or less is left untouched. Every path returns len, not
        // the length of the text written.
        if (len <= 32 || !buffer) return len;
        buffer[0] = 0;
        if (Reportable(vm)) {
            // One byte is kept back for the terminating zero. Append cuts each text to the room
            // left, so a long stack stops at the buffer's end.
            size_t used = 0, room = (size_t)len - 1;
            auto Append = [&](const char* text) {
                size_t n = strlen(text);
                if (n > room - used) n = room - used;
                memcpy(buffer + used, text, n);
                used += n;
                buffer[used] = 0;
            };
            for (int k = vm->m_cp; k >= 0 && used < room; k--) {
                gsLevel l = Level(vm, k);
                const gsFn* fn = vm->m_env->GetFn(l.fn);
                if (fn) {
                    Append(fn->m_name);
                    char line[32];
                    snprintf(line, sizeof(line), ":%i", vm->m_env->GetLineInfo(l.fn, l.pc));
                    Append(line);
                } else {
                    Append(".");
                }
                if (k > 0) Append(" < ");
            }
        }
        // Terminating at len - 1 covers the case where no level was reportable and only buffer[0]
        // was set.
        buffer[len - 1] = 0;
        return len;
    });
}
