#include "Engine/Gs/gsasm.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gsutil.h"

namespace {

const char* const g_opnames[gsOp::COUNT] = {
#define GS_OP(name, listing) #name,
#include "Engine/Gs/gsops.def"
#undef GS_OP
};

gsObj* NewArray(int n, const char* function)
{
    gsObj* o = static_cast<gsObj*>(D9_Malloc(sizeof(gsObj) * (size_t)n, __FILE__, __LINE__, function));
    memset(o, 0, sizeof(gsObj) * (size_t)n);
    return o;
}

gsObj* ResizeArray(gsObj* o, int n, const char* function)
{
    return static_cast<gsObj*>(D9_Realloc(o, sizeof(gsObj) * (size_t)n, __FILE__, __LINE__, function));
}

} // namespace

const char* gs_nameop(int32_t op)
{
    return D9_Guard("gs_nameop", [&] { return (uint32_t)op < gsOp::COUNT ? g_opnames[op] : nullptr; });
}

const char* gs_nametype(int32_t type)
{
    static const char* const names[] = {"NUL", "INT", "FLT", "STR", "TAB", "REF", "PTR"};
    return D9_Guard("gs_nametype", [&] { return (uint32_t)type <= GS_PTR ? names[type] : "???"; });
}

void gso_delstorage(gsObj* a)
{
    if (a->type == GS_STR) {
        if (a->s) D9_Free(a->s, __FILE__, __LINE__, "gso_del");
    } else if (a->o) {
        for (int k = 0; k < a->size; k++) gso_del(&a->o[k]);
        D9_Free(a->o, __FILE__, __LINE__, "gso_del");
    }
    a->p = nullptr;
    a->size = 0;
}

gsObj* gso_copy(gsObj* dst, const gsObj* src)
{
    if (src->type == GS_STR)
        gso_strcpy(dst, src);
    else if (src->type == GS_TAB)
        gso_tabcpy(dst, src);
    else
        *dst = *src;
    return dst;
}

void gso_strnew(gsObj* dst, int n)
{
    *dst = gsObj{};
    dst->type = GS_STR;
    if (n < 1) return;
    dst->s = static_cast<char*>(D9_Malloc((size_t)n + 1, D9_HERE));
    dst->s[0] = 0;
    dst->s[n] = 0;
    dst->size = n;
}

void gso_strcpy(gsObj* dst, const gsObj* a)
{
    D9_ASSERT_AS(a->type == GS_STR, "a.type==GS_STR", "gso_strcpy");
    gsObj copy;
    gso_strnew(&copy, a->type == GS_STR ? a->size : 0);
    if (copy.s && a->s) memcpy(copy.s, a->s, (size_t)a->size);
    *dst = copy;
}

void gso_strset(gsObj* dst, const char* text)
{
    gsObj view{};
    view.type = GS_STR;
    view.s = const_cast<char*>(text);
    view.size = gs_strsize(text);
    gso_strcpy(dst, &view);
}

void gso_tabnew(gsObj* dst, int n)
{
    *dst = gsObj{};
    dst->type = GS_TAB;
    if (n <= 0) return;
    dst->o = NewArray(n, "gso_tabnew");
    dst->size = n;
}

void gso_tabcpy(gsObj* dst, const gsObj* a)
{
    D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabcpy");
    gsObj copy;
    gso_tabnew(&copy, a->type == GS_TAB ? a->size : 0);
    for (int k = 0; k < copy.size; k++) gso_copy(&copy.o[k], &a->o[k]);
    *dst = copy;
}

gsObj* gso_tabget(const gsObj* a, int i)
{
    D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabget");
    if (a->type != GS_TAB || i < 0 || i >= a->size) return nullptr;
    D9_ASSERT_AS(a->o != nullptr, "a.o!=NULL", "gso_tabget");
    return a->o ? &a->o[i] : nullptr;
}

void gso_tabresize(gsObj* a, int n)
{
    D9_Guard("gso_tabresize", [&] {
        D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabresize");
        if (a->type != GS_TAB || n == a->size) return;
        if (n <= 0) {
            gso_del(a);
            return;
        }
        for (int k = n; k < a->size; k++) gso_del(&a->o[k]);
        a->o = ResizeArray(a->o, n, "gso_tabresize");
        if (n > a->size) memset(a->o + a->size, 0, sizeof(gsObj) * (size_t)(n - a->size));
        a->size = n;
    });
}

void gso_tabdel(gsObj* a, int pos, int count)
{
    D9_Guard("gso_tabdel", [&] {
        D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabdel");
        D9_ASSERT_AS(0 <= pos && pos < a->size, "0<=pos && pos<a.size", "gso_tabdel");
        if (a->type != GS_TAB || pos < 0 || pos >= a->size) return;
        if (count < 0 || count > a->size - pos) count = a->size - pos;
        if (count == 0) return;
        if (count == a->size) {
            gso_del(a);
            return;
        }
        for (int k = pos; k < pos + count; k++) gso_del(&a->o[k]);
        memmove(a->o + pos, a->o + pos + count, sizeof(gsObj) * (size_t)(a->size - pos - count));
        a->size -= count;
        a->o = ResizeArray(a->o, a->size, "gso_tabdel");
    });
}

void gso_tabins(gsObj* a, int pos, int count)
{
    D9_Guard("gso_tabins", [&] {
        D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabins");
        D9_ASSERT_AS(0 <= pos && pos <= a->size, "0<=pos && pos<=a.size", "gso_tabins");
        if (a->type != GS_TAB || pos < 0 || pos > a->size || count <= 0) return;
        a->o = ResizeArray(a->o, a->size + count, "gso_tabins");
        memmove(a->o + pos + count, a->o + pos, sizeof(gsObj) * (size_t)(a->size - pos));
        memset(a->o + pos, 0, sizeof(gsObj) * (size_t)count);
        a->size += count;
    });
}

void gso_tabadd(gsObj* a, int count)
{
    D9_Guard("gso_tabadd", [&] { gso_tabins(a, a->size, count); });
}

void gso_tabplus(gsObj* dst, const gsObj* a, const gsObj* b)
{
    D9_Guard("gso_tabplus", [&] {
        D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabplus");
        D9_ASSERT_AS(b->type == GS_TAB, "b.type==GS_TAB", "gso_tabplus");
        if (a->type != GS_TAB || b->type != GS_TAB) return;
        gsObj sum;
        gso_tabnew(&sum, a->size + b->size);
        for (int k = 0; k < a->size; k++) gso_copy(&sum.o[k], &a->o[k]);
        for (int k = 0; k < b->size; k++) gso_copy(&sum.o[a->size + k], &b->o[k]);
        *dst = sum;
    });
}

void gso_logobj(const gsObj* a)
{
    D9_Guard("gso_logobj", [&] {
        switch (a->type) {
        case GS_NUL: gslog("NUL"); break;
        case GS_INT: gslog("%i", a->i); break;
        case GS_FLT: gslog("%f", (double)a->f); break;
        case GS_STR: gslog("%s", a->s ? a->s : "VOID"); break;
        case GS_TAB:
            gslog("[");
            for (int k = 0; k < a->size; k++) {
                if (k) gslog(",");
                gso_logobj(&a->o[k]);
            }
            gslog("]");
            break;
        case GS_REF:
            gslog("@");
            if (a->o) gso_logobj(a->o);
            break;
        case GS_PTR:
            if (a->p)
                gslog("0x%llX", (unsigned long long)(uintptr_t)a->p);
            else
                gslog("NULL");
            break;
        default: gslog("<unknown type %i>", a->type); break;
        }
    });
}
