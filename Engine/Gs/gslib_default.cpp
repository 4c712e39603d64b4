// The default library: runtime control, console, lookup, tables, strings,
// time and random numbers, registered on every machine.
#include "Engine/Gs/gslib_default.h"

#include <cstdio>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gs.h"
#include "Platform/w32.h"

namespace {

// One generator for the whole program, 1 at start.
uint32_t g_randstate = 1;

int Draw()
{
    // Linear congruential step, wrapping modulo 2^32 through unsigned arithmetic; the result is
    // bits 16 to 30, in 0..32767. From the start state 1: 1 * 214013 + 2531011 = 2745024, and
    // 2745024 >> 16 = 41.
    g_randstate = g_randstate * 214013u + 2531011u;
    return (int)((g_randstate >> 16) & 0x7FFF);
}

// The optional start position of the string searches.
int StartArg(gsVM* vm)
{
    // The start counts only when there are exactly three parameters and the third is an integer; a
    // negative start becomes 0.
    int start = gs_params(vm) == 3 && gs_isint(vm, 2) ? gs_toint(vm, 2) : 0;
    return start < 0 ? 0 : start;
}

int gsError(gsVM* vm)
{
    return D9_Guard("gsError", [&] {
        // The message is used only for exactly one string argument; in every other case the text
        // is null.
        const char* text = gs_params(vm) == 1 && gs_isstr(vm, 0) ? gs_tostr(vm, 0) : nullptr;
        vm->Error(gsErr::USER, 0, 0, text);
        vm->m_err = gsErr::USER;
        return 0;
    });
}

int gsDebug(gsVM* vm)
{
    return D9_Guard("gsDebug", [&] {
        // Only an integer first argument changes m_debug; anything else leaves it as it is.
        if (gs_isint(vm, 0)) vm->m_debug = gs_toint(vm, 0);
        return 0;
    });
}

template <int (*Run)(gsVM*, const char*)>
int gsSource(gsVM* vm, const char* name)
{
    return D9_Guard(name, [&] {
        // A first argument that is not a string gives 0 without calling Run; the result is always
        // pushed, so each of these natives returns one value.
        int r = gs_isstr(vm, 0) ? Run(vm, gs_tostr(vm, 0)) : 0;
        gs_pushint(vm, r);
        return 1;
    });
}

int gsCompileFile(gsVM* vm)
{
    return gsSource<gs_compilefile>(vm, "gsCompileFile");
}
int gsCompileString(gsVM* vm)
{
    return gsSource<gs_compilestring>(vm, "gsCompileString");
}
int gsDoFile(gsVM* vm)
{
    return gsSource<gs_dofile>(vm, "gsDoFile");
}
int gsDoString(gsVM* vm)
{
    return gsSource<gs_dostring>(vm, "gsDoString");
}

void PrintArgs(gsVM* vm)
{
    // Each argument is logged in order, with nothing between them.
    for (int i = 0; i < gs_params(vm); i++) {
        gsObj v = gs_param(vm, i);
        gso_logobj(&v);
    }
}

int gsPrint(gsVM* vm)
{
    return D9_Guard("gsPrint", [&] {
        PrintArgs(vm);
        return 0;
    });
}

int gsPrintln(gsVM* vm)
{
    return D9_Guard("gsPrintln", [&] {
        PrintArgs(vm);
        gslog("\n");
        return 0;
    });
}

// The rest of a line longer than the buffer is dropped with its line end.
int gsScanln(gsVM* vm)
{
    return D9_Guard("gsScanln", [&] {
        char line[256];
        // A failed read, at the end of input or on an error, gives the empty string.
        if (!fgets(line, sizeof(line), stdin)) line[0] = 0;
        size_t n = strlen(line);
        // The line feed is dropped. With no line feed and a full buffer (255 bytes), the rest of
        // the line is read up to its line feed and discarded, so the next call starts on a new
        // line.
        if (n && line[n - 1] == '\n') {
            line[--n] = 0;
        } else if (n == sizeof(line) - 1) {
            int c;
            while ((c = fgetc(stdin)) != EOF && c != '\n') {}
        }
        // One carriage return is removed, so a line that ended in CR LF comes back without either
        // byte.
        if (n && line[n - 1] == '\r') line[--n] = 0;
        gs_pushstr(vm, line);
        return 1;
    });
}

int gsGetch(gsVM* vm)
{
    return D9_Guard("gsGetch", [&] {
        int c = _getch();
        // For the prefixes 0 and 224, the prefix is dropped and the second code is shifted up 8
        // bits: a second code of 72 gives 72 << 8 = 18432.
        if (c == 0 || c == 224) c = _getch() << 8;
        gs_pushint(vm, c);
        return 1;
    });
}

int gsGid(gsVM* vm)
{
    return D9_Guard("gsGid", [&] {
        const char* name = gs_isstr(vm, 0) ? gs_tostr(vm, 0) : nullptr;
        // A missing, non-string or empty name pushes -1 without a lookup.
        gs_pushint(vm, name && name[0] ? vm->m_env->FindVar(name) : -1);
        return 1;
    });
}

int gsFid(gsVM* vm)
{
    return D9_Guard("gsFid", [&] {
        const char* name = gs_isstr(vm, 0) ? gs_tostr(vm, 0) : nullptr;
        gs_pushint(vm, name && name[0] ? vm->m_env->FindFn(name) : -1);
        return 1;
    });
}

int gsGidName(gsVM* vm)
{
    return D9_Guard("gsGidName", [&] {
        // A non-integer argument, or an index GetVar returns null for, pushes the void string.
        const gsVar* var = gs_isint(vm, 0) ? vm->m_env->GetVar(gs_toint(vm, 0)) : nullptr;
        gs_pushstr(vm, var ? var->m_name : nullptr);
        return 1;
    });
}

int gsFidName(gsVM* vm)
{
    return D9_Guard("gsFidName", [&] {
        const gsFn* fn = gs_isint(vm, 0) ? vm->m_env->GetFn(gs_toint(vm, 0)) : nullptr;
        gs_pushstr(vm, fn ? fn->m_name : nullptr);
        return 1;
    });
}

int gsTabSize(gsVM* vm)
{
    return D9_Guard("gsTabSize", [&] {
        // An argument that is not a reference to a table gives size 0.
        gsObj* t = gs_argref(vm, 0, GS_TAB);
        gs_pushint(vm, t ? t->size : 0);
        return 1;
    });
}

int gsTabResize(gsVM* vm)
{
    return D9_Guard("gsTabSize", [&] {
        gsObj* t = gs_argref(vm, 0, GS_TAB);
        int n;
        // Nothing is resized unless there is a table reference and an integer count.
        if (t && gs_argint(vm, 1, n)) gso_tabresize(t, n);
        return 0;
    });
}

// A position outside the table (for insertion: beyond its end) is the
// script's error, OUTBOUND with the position and the size; the table
// operations would only assert against it.
template <void (*Edit)(gsObj*, int, int), int kPastEnd>
int TabEdit(gsVM* vm, const char* name)
{
    return D9_Guard(name, [&] {
        gsObj* t = gs_argref(vm, 0, GS_TAB);
        int pos, count;
        // Missing or mistyped arguments end the call quietly, with no error.
        if (!t || !gs_argint(vm, 1, pos) || !gs_argint(vm, 2, count)) return 0;
        // kPastEnd lets insertion take the position just past the end. With size 4, tabdel takes
        // 0..3 and tabins takes 0..4. The int64_t cast keeps size + 1 from overflowing.
        if (pos < 0 || pos >= (int64_t)t->size + kPastEnd)
            vm->Error(gsErr::OUTBOUND, pos, t->size, nullptr);
        else
            Edit(t, pos, count);
        return 0;
    });
}

int gsTabDel(gsVM* vm)
{
    return TabEdit<gso_tabdel, 0>(vm, "gsTabDel");
}
int gsTabIns(gsVM* vm)
{
    return TabEdit<gso_tabins, 1>(vm, "gsTabIns");
}

int gsTabAdd(gsVM* vm)
{
    return D9_Guard("gsTabAdd", [&] {
        gsObj* t = gs_argref(vm, 0, GS_TAB);
        int count;
        if (t && gs_argint(vm, 1, count)) gso_tabadd(t, count);
        return 0;
    });
}

int gsStrEmpty(gsVM* vm)
{
    return D9_Guard("gsStrEmpty", [&] {
        const char* s;
        // Pushes 1 for a non-string argument, a void string or an empty one.
        gs_pushint(vm, !gs_argstr(vm, 0, s) || !s || !s[0]);
        return 1;
    });
}

int gsStrLen(gsVM* vm)
{
    return D9_Guard("gsStrLen", [&] {
        const char* s;
        gs_pushint(vm, gs_argstr(vm, 0, s) ? gs_strlen(s) : 0);
        return 1;
    });
}

int gsStrPos(gsVM* vm)
{
    return D9_Guard("gsStrPos", [&] {
        const char *s, *sub;
        int r = -1;
        if (gs_argstr(vm, 0, s) && gs_argstr(vm, 1, sub) && s && sub) {
            // A start at or past the end gives -1 without searching, so strstr never begins beyond
            // the terminator. For "abcabc", "bc" and start 2, the search starts at "cabc" and
            // finds index 4.
            int start = StartArg(vm), len = (int)strlen(s);
            if (start < len) {
                const char* at = strstr(s + start, sub);
                r = at ? (int)(at - s) : -1;
            }
        }
        gs_pushint(vm, r);
        return 1;
    });
}

// strchr (stop at a byte in the set) and strskip (stop at a byte not in it).
int Scan(gsVM* vm, const char* name, bool inset)
{
    return D9_Guard(name, [&] {
        const char *s, *set;
        int r = -1;
        if (gs_argstr(vm, 0, s) && gs_argstr(vm, 1, set) && s && set) {
            int start = StartArg(vm), len = (int)strlen(s);
            // Past the end, strchr finds nothing (-1) and strskip stops at once, at len.
            if (start >= len) {
                r = inset ? -1 : len;
            } else {
                // strcspn counts the bytes not in the set and strspn the bytes in it. When strchr
                // reaches len, no byte of the set was found, which gives -1. For "a,b" with set
                // ",", the result is 1.
                size_t n = inset ? strcspn(s + start, set) : strspn(s + start, set);
                r = start + (int)n;
                if (inset && r == len) r = -1;
            }
        }
        gs_pushint(vm, r);
        return 1;
    });
}

int gsStrChr(gsVM* vm)
{
    return Scan(vm, "gsStrChr", true);
}
int gsStrSkip(gsVM* vm)
{
    return Scan(vm, "gsStrSkip", false);
}

int CaseCopy(gsVM* vm, const char* name, char from, char to)
{
    return D9_Guard(name, [&] {
        const char* s;
        if (!gs_argstr(vm, 0, s) || !s) {
            gs_pushstr(vm, nullptr);
            return 1;
        }
        int len = (int)strlen(s);
        gsObj r;
        // len + 1 bytes are allocated so the loop (k <= len) copies the terminator as well. If
        // allocation fails, r.s is null, nothing is copied and r is pushed as it is.
        gso_strnew(&r, len + 1);
        for (int k = 0; r.s && k <= len; k++)
            r.s[k] = s[k] >= from && s[k] <= from + 25 ? (char)(s[k] - from + to) : s[k];
        vm->Push(r);
        return 1;
    });
}

int gsStrLwr(gsVM* vm)
{
    return CaseCopy(vm, "gsStrLwr", 'A', 'a');
}
int gsStrUpr(gsVM* vm)
{
    return CaseCopy(vm, "gsStrUpr", 'a', 'A');
}

int gsStrSub(gsVM* vm)
{
    return D9_Guard("gsStrSub", [&] {
        const char* s;
        int pos;
        bool ok = gs_argstr(vm, 0, s);
        // gs_argint runs before ok is tested, so the second argument is checked even when the
        // first is not a string.
        ok = gs_argint(vm, 1, pos) && ok;
        int len = ok && s ? (int)strlen(s) : 0;
        // A position outside the string gives the void string.
        if (!ok || !s || pos < 0 || pos >= len) {
            gs_pushstr(vm, nullptr);
            return 1;
        }
        int count = gs_params(vm) == 3 && gs_isint(vm, 2) ? gs_toint(vm, 2) : len - pos;
        // A negative or too large count is clipped to the rest of the string: "hello", pos 1,
        // count 10 gives "ello".
        if (count < 0 || count > len - pos) count = len - pos;
        gs_pushbytes(vm, s + pos, count);
        return 1;
    });
}

int gsStrTrim(gsVM* vm)
{
    return D9_Guard("gsStrTrim", [&] {
        const char *s, *set;
        if (!gs_argstr(vm, 0, s) || !gs_argstr(vm, 1, set) || !s) {
            gs_pushstr(vm, nullptr);
            return 1;
        }
        int a = 0, b = (int)strlen(s);
        if (set) {
            // Both ends move one byte per step until neither end byte is in
            // the set or they meet.
            for (;;) {
                // s[a] is tested so the terminator never counts as a member of the set. With
                // "xxabx" and set "x", the first step gives a = 1 and b = 4, the second gives a =
                // 2, and the third stops, giving "ab". A void set leaves the string whole.
                bool left = a < b && s[a] && strchr(set, s[a]);
                if (left) a++;
                bool right = a < b && strchr(set, s[b - 1]) && s[b - 1];
                if (right) b--;
                if ((!left && !right) || a >= b) break;
            }
        }
        gs_pushbytes(vm, s + a, b > a ? b - a : 0);
        return 1;
    });
}

int gsStrExplode(gsVM* vm)
{
    return D9_Guard("gsStrExplode", [&] {
        const char* s;
        int sep;
        bool ok = gs_argstr(vm, 0, s);
        ok = gs_argint(vm, 1, sep) && ok;
        if (!ok || !s) {
            gs_pushtab(vm);
            return 1;
        }
        // One piece more than the separators. A separator of 0 never matches, so the whole string
        // is one piece. Bytes compare as signed char, so bytes above 127 match negative
        // separators. "a,,b" with ',' gives "a", "" and "b".
        int pieces = 1;
        for (const char* c = s; *c; c++)
            if (sep && (signed char)*c == sep) pieces++;
        gsObj t;
        gso_tabnew(&t, pieces);
        const char* begin = s;
        int k = 0;
        // The walk stops at the piece that ends at the terminator. When the table could not be
        // allocated (t.o null), no piece is filled.
        for (const char* c = s; t.o; c++) {
            if (*c == 0 || (sep && (signed char)*c == sep)) {
                int n = (int)(c - begin);
                gsObj& piece = t.o[k++];
                gso_strnew(&piece, n + 1);
                if (piece.s) {
                    memcpy(piece.s, begin, (size_t)n);
                    piece.s[n] = 0;
                }
                if (*c == 0) break;
                begin = c + 1;
            }
        }
        vm->Push(t);
        return 1;
    });
}

int gsStrImplode(gsVM* vm)
{
    return D9_Guard("gsStrImplode", [&] {
        const gsObj* t = nullptr;
        // The table comes either by reference or by value, in which case it is the first argument
        // at the frame base.
        if (gs_isref(vm, 0))
            t = gs_argref(vm, 0, GS_TAB);
        else if (gs_cktype(vm, 0, GS_TAB))
            t = &vm->m_s[vm->m_sb];
        int sep;
        bool ok = gs_argint(vm, 1, sep);
        if (!t || !ok) {
            gs_pushstr(vm, nullptr);
            return 1;
        }
        // Only the low byte of the separator is used, and 0 means none. A separator goes between
        // neighbouring items, even items that are not strings: "a", 5, "bc" with ',' gives "a,,bc"
        // (length 5).
        sep &= 0xFF;
        size_t len = 0;
        for (int k = 0; k < t->size; k++) {
            if (t->o[k].type == GS_STR && t->o[k].s) len += strlen(t->o[k].s);
            if (sep && k + 1 < t->size) len++;
        }
        gsObj r;
        // A total that does not fit asks for size 0; when r.s is null it is pushed unchanged.
        gso_strnew(&r, len < INT32_MAX ? (int)len + 1 : 0);
        if (!r.s) {
            vm->Push(r);
            return 1;
        }
        char* out = r.s;
        for (int k = 0; k < t->size; k++) {
            if (t->o[k].type == GS_STR && t->o[k].s) {
                size_t n = strlen(t->o[k].s);
                memcpy(out, t->o[k].s, n);
                out += n;
            }
            if (sep && k + 1 < t->size) *out++ = (char)sep;
        }
        *out = 0;
        vm->Push(r);
        return 1;
    });
}

int gsTime(gsVM* vm)
{
    return D9_Guard("gsTime", [&] {
        // The millisecond tick count is cut to 32 bits, so it turns negative once it passes 2^31.
        gs_pushint(vm, (int32_t)GetTickCount());
        return 1;
    });
}

// A maximum of 0 (or one that makes no sense) gives 0 instead of dividing by it.
int gsRand(gsVM* vm)
{
    return D9_Guard("gsRand", [&] {
        int max = 100;
        // A single argument that is not an integer, or any other argument count, keeps the maximum
        // at 100. Draws are never negative, so a draw of 41 with a maximum of 10 gives 1.
        if (gs_params(vm) == 1 && !gs_argint(vm, 0, max)) max = 100;
        int draw = Draw();
        gs_pushint(vm, max ? draw % max : 0);
        return 1;
    });
}

int gsFRand(gsVM* vm)
{
    return D9_Guard("gsFRand", [&] {
        float max = 1.0f;
        if (gs_params(vm) == 1 && gs_cktype(vm, 0, GS_FLT)) max = gs_toflt(vm, 0);
        // The draw (0..32767) is scaled to 0..max, both ends included; 41 with the default maximum
        // gives about 0.00125.
        vm->Push(gso_flt((float)((double)Draw() / 32767.0 * (double)max)));
        return 1;
    });
}

int gsSRand(gsVM* vm)
{
    return D9_Guard("gsRand", [&] {
        // The seed is an integer argument when there is exactly one, else the tick count.
        g_randstate = gs_params(vm) == 1 && gs_isint(vm, 0) ? (uint32_t)gs_toint(vm, 0) : GetTickCount();
        return 0;
    });
}

// Script names mapped to their natives; gs_reglib registers these.
const gsNativeEntry kFunctions[] = {
    {"gs_error", gsError},
    {"gs_debug", gsDebug},
    {"gs_compilefile", gsCompileFile},
    {"gs_compilestring", gsCompileString},
    {"gs_dofile", gsDoFile},
    {"gs_dostring", gsDoString},
    {"print", gsPrint},
    {"println", gsPrintln},
    {"scanln", gsScanln},
    {"getch", gsGetch},
    {"gs_gid", gsGid},
    {"gs_fid", gsFid},
    {"gs_gidname", gsGidName},
    {"gs_fidname", gsFidName},
    {"tabsize", gsTabSize},
    {"tabresize", gsTabResize},
    {"tabdel", gsTabDel},
    {"tabins", gsTabIns},
    {"tabadd", gsTabAdd},
    {"strempty", gsStrEmpty},
    {"strlen", gsStrLen},
    {"strpos", gsStrPos},
    {"strchr", gsStrChr},
    {"strskip", gsStrSkip},
    {"strlwr", gsStrLwr},
    {"strupr", gsStrUpr},
    {"strsub", gsStrSub},
    {"strtrim", gsStrTrim},
    {"strexplode", gsStrExplode},
    {"strimplode", gsStrImplode},
    {"gs_time", gsTime},
    {"gs_rand", gsRand},
    {"gs_frand", gsFRand},
    {"gs_srand", gsSRand},
};

} // namespace

void gslib_default(gsVM* vm)
{
    gs_reglib(vm, "gslib_default", kFunctions);
}
