#include "Engine/Gs/gsasm.h"

#include <climits>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gsutil.h"

namespace {

const char* const g_opnames[gsOp::COUNT] = {
#define GS_OP(name, listing, step) #name,
#include "Engine/Gs/gsops.def"
#undef GS_OP
};

// Storage accounting: bytes of string buffers and table arrays alive, and the
// ceiling in force (-1: none).
int64_t g_used = 0;
int64_t g_ceiling = -1;

// Whether bytes about to be allocated would be granted.
bool Fits(int64_t bytes)
{
    return bytes >= 0 && (g_ceiling < 0 || bytes <= g_ceiling - g_used);
}

// Counts bytes about to be allocated, or refuses them.
bool Reserve(int64_t bytes)
{
    if (!Fits(bytes)) {
        gs_memrefused = true;
        return false;
    }
    g_used += bytes;
    return true;
}

// Freed text blocks of the smallest sizes wait on a shelf per size for the
// next string of that size, which then takes one without a trip through the
// heap and the memory tracker. Each block links to the next through its
// first bytes. A runtime that holds no value keeps no shelved block either.
struct TextShelf {
    void* top;
    int count;
};
constexpr int kShelves = 4; // blocks of 16, 32, 48 and 64 bytes
constexpr int kShelfDepth = 256;
TextShelf g_shelves[kShelves];

void EmptyShelves()
{
    for (TextShelf& shelf : g_shelves) {
        while (shelf.top) {
            void* block = shelf.top;
            shelf.top = *static_cast<void**>(block);
            D9_Free(block, __FILE__, __LINE__, "gso_del");
        }
        shelf.count = 0;
    }
}

// Counts bytes given back.
void Unreserve(int64_t bytes)
{
    g_used -= bytes;
    if (g_used == 0) EmptyShelves();
}

// Counts a block about to change from old to fresh bytes, or refuses it.
bool Rereserve(int64_t old, int64_t fresh)
{
    if (fresh <= old) {
        Unreserve(old - fresh);
        return true;
    }
    return Reserve(fresh - old);
}

// The bytes of a table array of n elements: the elements and the header
// record before them, which holds the array's reference slot.
int64_t ArrayBytes(int64_t n)
{
    return (n + 1) * (int64_t)sizeof(gsObj);
}

// A zeroed array of n elements without a reference slot yet, or null when
// refused. o[-1] is the header.
gsObj* AllocArray(int n, const char* function)
{
    if (n <= 0 || !Reserve(ArrayBytes(n))) return nullptr;
    gsObj* rec = static_cast<gsObj*>(D9_Malloc((size_t)ArrayBytes(n), __FILE__, __LINE__, function));
    memset(rec, 0, (size_t)ArrayBytes(n));
    return rec + 1;
}

void Register(gsObj* o, int n)
{
    o[-1].i = gso_slotnew(o, n);
}

gsObj* NewArray(int n, const char* function)
{
    gsObj* o = AllocArray(n, function);
    if (o) Register(o, n);
    return o;
}

// Frees an array whose elements own nothing any more; its slot is already
// released.
void FreeArray(gsObj* o, int n)
{
    D9_Free(o - 1, __FILE__, __LINE__, "gso_del");
    Unreserve(ArrayBytes(n));
}

// Resizes a registered array from n to m > 0 elements; the references into it
// go stale. Null (array unchanged) when refused.
gsObj* ResizeArray(gsObj* o, int n, int m, const char* function)
{
    if (!o) return NewArray(m, function);
    if (!Rereserve(ArrayBytes(n), ArrayBytes(m))) return nullptr;
    gsObj* rec = static_cast<gsObj*>(D9_Realloc(o - 1, (size_t)ArrayBytes(m), __FILE__, __LINE__, function));
    gso_slotmove(rec[0].i, rec + 1, m);
    return rec + 1;
}

// The bytes of the block behind a string buffer of size n: the n + 1 the
// buffer needs, rounded up to a multiple of 16, so that most short appends
// fit in the block the string already has. The memory ceiling counts n + 1.
size_t TextBlock(int64_t n)
{
    return ((size_t)n + 16) & ~(size_t)15;
}

// The shelf that keeps blocks of the given bytes, or null.
TextShelf* Shelf(size_t bytes)
{
    size_t k = bytes / 16 - 1;
    return k < (size_t)kShelves ? &g_shelves[k] : nullptr;
}

char* TakeText(size_t bytes, const char* function)
{
    TextShelf* shelf = Shelf(bytes);
    if (!shelf || !shelf->top) return static_cast<char*>(D9_Malloc(bytes, __FILE__, __LINE__, function));
    void* block = shelf->top;
    shelf->top = *static_cast<void**>(block);
    shelf->count--;
    return static_cast<char*>(block);
}

void GiveText(char* text, size_t bytes)
{
    TextShelf* shelf = Shelf(bytes);
    if (!shelf || shelf->count == kShelfDepth) return D9_Free(text, __FILE__, __LINE__, "gso_del");
    *reinterpret_cast<void**>(text) = shelf->top;
    shelf->top = text;
    shelf->count++;
}

// A string buffer of size n (n + 1 bytes, zero at 0 and n), or null when
// refused.
char* NewText(int n)
{
    if (n < 1 || !Reserve((int64_t)n + 1)) return nullptr;
    char* s = TakeText(TextBlock(n), "gso_strnew");
    s[0] = 0;
    s[n] = 0;
    return s;
}

void FreeText(gsObj* a)
{
    GiveText(a->s, TextBlock(a->size));
    Unreserve((int64_t)a->size + 1);
}

// Makes a's buffer hold its la bytes of text and then lb bytes of text: the
// size follows the texts, so a string made with str(n) is longer than its
// text. The growth is already counted. A block that a shelf keeps moves to
// one of the new size; a bigger one is resized in place where the heap can.
void Append(gsObj* a, int64_t la, const char* text, int64_t lb)
{
    int64_t size = la + lb + 1;
    size_t now = TextBlock(a->size), fresh = TextBlock(size);
    if (fresh != now && Shelf(now) && Shelf(fresh)) {
        char* moved = TakeText(fresh, "gso_strappend");
        memcpy(moved, a->s, (size_t)la);
        memcpy(moved + la, text, (size_t)lb + 1);
        GiveText(a->s, now);
        a->s = moved;
    } else {
        if (fresh != now) a->s = static_cast<char*>(D9_Realloc(a->s, fresh, __FILE__, __LINE__, "gso_strappend"));
        memcpy(a->s + la, text, (size_t)lb + 1);
    }
    a->s[size] = 0;
    a->size = (int32_t)size;
}

// The reference slots: a table of gs_slotcount slots with a free list
// threaded through the free ones (in count's place: -1 - next). It is freed
// when no slot is in use, so an idle runtime holds no memory.
uint32_t g_slotused = 0;
int32_t g_slotfree = -1;
uint32_t g_stamp = 0;

uint32_t NextStamp()
{
    if (++g_stamp == 0) g_stamp = 1;
    return g_stamp;
}

// The way back up from a nested array in the destruction and copy walks,
// kept in its header: the array above, that array's size and where to go on
// in it.
struct Resume {
    gsObj* array;
    int32_t size;
    int32_t next;
};

void SetResume(gsObj* o, const Resume& r)
{
    o[-1].o = r.array;
    o[-1].type = r.size;
    o[-1].size = r.next;
}

Resume GetResume(const gsObj* o)
{
    return Resume{o[-1].o, o[-1].type, o[-1].size};
}

// Destroys a table's array and everything below it without recursion and
// without allocating: each nested array's header, free once its slot is
// released, holds the way back up.
void DestroyArray(gsObj* root, int32_t n)
{
    gsObj* a = root;
    int32_t size = n, k = 0;
    int64_t depth = 0;
    gso_slotfree(a[-1].i);
    for (;;) {
        while (k < size) {
            gsObj& e = a[k++];
            if (e.type == GS_STR && e.s) {
                FreeText(&e);
            } else if (e.type == GS_TAB && e.o) {
                gsObj* b = e.o;
                int32_t m = e.size;
                e.o = nullptr;
                e.size = 0;
                gso_slotfree(b[-1].i);
                SetResume(b, Resume{a, size, k});
                a = b;
                size = m;
                k = 0;
                depth++;
            }
        }
        Resume up = GetResume(a);
        FreeArray(a, size);
        if (depth-- == 0) return;
        a = up.array;
        size = up.size;
        k = up.next;
    }
}

// Fills the array dst (n elements, zeroed, no slot yet) with copies of the
// elements of src, without recursion: while a nested array is being filled its
// header holds the way back to the array above, and the element of that array
// which will receive it holds the source array being copied there.
void CopyArray(gsObj* dst, const gsObj* src, int32_t n)
{
    gsObj* d = dst;
    const gsObj* s = src;
    int32_t size = n, k = 0;
    int64_t depth = 0;
    for (;;) {
        while (k < size) {
            const gsObj& e = s[k];
            gsObj& c = d[k++];
            if (e.type == GS_STR) {
                gso_strcpy(&c, &e);
            } else if (e.type != GS_TAB) {
                c = e;
            } else {
                c.type = GS_TAB;
                gsObj* b = AllocArray(e.size, "gso_tabcpy");
                if (!b) continue;
                c.o = const_cast<gsObj*>(s);
                SetResume(b, Resume{d, size, k});
                s = e.o;
                d = b;
                size = e.size;
                k = 0;
                depth++;
            }
        }
        if (depth-- == 0) return;
        Resume up = GetResume(d);
        Register(d, size);
        gsObj& c = up.array[up.next - 1];
        s = c.o;
        c.o = d;
        c.size = size;
        d = up.array;
        size = up.size;
        k = up.next;
    }
}

} // namespace

bool gs_memrefused = false;
gsSlot* gs_slots = nullptr;
uint32_t gs_slotcount = 0;

int64_t gso_memused()
{
    return g_used;
}

int64_t gso_memceiling(int64_t bytes)
{
    int64_t old = g_ceiling;
    g_ceiling = bytes;
    return old;
}

int32_t gso_slotnew(gsObj* base, int32_t count)
{
    if (g_slotfree < 0) {
        uint32_t cap = gs_slotcount ? gs_slotcount * 2 : 64;
        gs_slots = static_cast<gsSlot*>(D9_Realloc(gs_slots, sizeof(gsSlot) * cap, __FILE__, __LINE__, "gso_slotnew"));
        for (uint32_t k = gs_slotcount; k < cap; k++)
            gs_slots[k] = gsSlot{nullptr, k + 1 < cap ? -2 - (int32_t)k : 0, 0};
        g_slotfree = (int32_t)gs_slotcount;
        gs_slotcount = cap;
    }
    int32_t slot = g_slotfree;
    gsSlot& s = gs_slots[slot];
    g_slotfree = -1 - s.count;
    s = gsSlot{base, count, NextStamp()};
    g_slotused++;
    return slot;
}

void gso_slotfree(int32_t slot)
{
    if ((uint32_t)slot >= gs_slotcount || gs_slots[slot].stamp == 0) return;
    gs_slots[slot] = gsSlot{nullptr, -1 - g_slotfree, 0};
    g_slotfree = slot;
    if (--g_slotused > 0) return;
    D9_Free(gs_slots, __FILE__, __LINE__, "gso_slotfree");
    gs_slots = nullptr;
    gs_slotcount = 0;
    g_slotfree = -1;
}

void gso_slotmove(int32_t slot, gsObj* base, int32_t count)
{
    if ((uint32_t)slot >= gs_slotcount || gs_slots[slot].stamp == 0) return;
    gs_slots[slot] = gsSlot{base, count, NextStamp()};
}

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
        if (a->s) FreeText(a);
    } else if (a->o) {
        DestroyArray(a->o, a->size);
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
    dst->s = NewText(n);
    if (dst->s) dst->size = n;
}

void gso_strcpy(gsObj* dst, const gsObj* a)
{
    D9_ASSERT_AS(a->type == GS_STR, "a.type==GS_STR", "gso_strcpy");
    gsObj copy;
    gso_strnew(&copy, a->type == GS_STR && a->s ? a->size : 0);
    if (copy.s) memcpy(copy.s, a->s, (size_t)a->size);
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

void gso_strappend(gsObj* a, const gsObj* b)
{
    if (!b->s) return;
    if (!a->s) return gso_strset(a, b->s);
    int64_t la = (int64_t)strlen(a->s), lb = (int64_t)strlen(b->s), size = la + lb + 1;
    if (size > INT32_MAX) {
        gs_memrefused = true;
        return;
    }
    if (!Rereserve((int64_t)a->size + 1, size + 1)) return;
    Append(a, la, b->s, lb);
}

bool gso_strfits(int64_t size)
{
    return size < 1 || Fits(size + 1);
}

bool gso_strappendbeside(gsObj* a, const gsObj* b, int64_t beside)
{
    if (!a->s || !b->s) return false;
    int64_t la = (int64_t)strlen(a->s), lb = (int64_t)strlen(b->s), size = la + lb + 1;
    int64_t growth = size - (int64_t)a->size;
    if (size > INT32_MAX || (g_ceiling >= 0 && beside + (growth > 0 ? growth : 0) > g_ceiling - g_used)) return false;
    Rereserve((int64_t)a->size + 1, size + 1);
    Append(a, la, b->s, lb);
    return true;
}

void gso_tabnew(gsObj* dst, int n)
{
    *dst = gsObj{};
    dst->type = GS_TAB;
    dst->o = NewArray(n, "gso_tabnew");
    if (dst->o) dst->size = n;
}

void gso_tabcpy(gsObj* dst, const gsObj* a)
{
    D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabcpy");
    gsObj copy{};
    copy.type = GS_TAB;
    if (a->type == GS_TAB && a->o) copy.o = AllocArray(a->size, "gso_tabcpy");
    if (copy.o) {
        copy.size = a->size;
        CopyArray(copy.o, a->o, a->size);
        Register(copy.o, copy.size);
    }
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
        gsObj* o = ResizeArray(a->o, a->size, n, "gso_tabresize");
        if (!o) return;
        if (n > a->size) memset(o + a->size, 0, sizeof(gsObj) * (size_t)(n - a->size));
        a->o = o;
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
        a->o = ResizeArray(a->o, a->size, a->size - count, "gso_tabdel");
        a->size -= count;
    });
}

void gso_tabins(gsObj* a, int pos, int count)
{
    D9_Guard("gso_tabins", [&] {
        D9_ASSERT_AS(a->type == GS_TAB, "a.type==GS_TAB", "gso_tabins");
        D9_ASSERT_AS(0 <= pos && pos <= a->size, "0<=pos && pos<=a.size", "gso_tabins");
        if (a->type != GS_TAB || pos < 0 || pos > a->size || count <= 0) return;
        if (count > INT32_MAX - a->size) {
            gs_memrefused = true;
            return;
        }
        gsObj* o = ResizeArray(a->o, a->size, a->size + count, "gso_tabins");
        if (!o) return;
        memmove(o + pos + count, o + pos, sizeof(gsObj) * (size_t)(a->size - pos));
        memset(o + pos, 0, sizeof(gsObj) * (size_t)count);
        a->o = o;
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
        gsObj sum, tail;
        gso_tabcpy(&sum, a);
        gso_tabcpy(&tail, b);
        gso_tabappend(&sum, &tail);
        gso_del(&tail);
        *dst = sum;
    });
}

void gso_tabappend(gsObj* a, gsObj* b)
{
    if (b->size <= 0) return;
    int n = a->size;
    gso_tabins(a, n, b->size);
    if (a->size != n + b->size) return;
    memcpy(a->o + n, b->o, sizeof(gsObj) * (size_t)b->size);
    gso_slotfree(b->o[-1].i);
    FreeArray(b->o, b->size);
    b->o = nullptr;
    b->size = 0;
}

namespace {

// The state of one gso_logobj: the values still to write before it stops, and
// the targets of the references followed on the way to the value being
// written.
struct LogWalk {
    int64_t budget = GS_LOGLIMIT;
    const gsObj* followed[GS_LOGDEPTH];
    int refs = 0;
};

bool Followed(const LogWalk& w, const gsObj* target)
{
    for (int k = 0; k < w.refs; k++)
        if (w.followed[k] == target) return true;
    return false;
}

void LogValue(const gsObj* a, LogWalk& w, int depth)
{
    if (w.budget <= 0) return;
    if (--w.budget == 0 || depth >= GS_LOGDEPTH) {
        gslog("...");
        return;
    }
    switch (a->type) {
    case GS_NUL: gslog("NUL"); break;
    case GS_INT: gslog("%i", a->i); break;
    case GS_FLT: gslog("%f", (double)a->f); break;
    case GS_STR: gslog("%s", a->s ? a->s : "VOID"); break;
    case GS_TAB:
        gslog("[");
        for (int k = 0; k < a->size && w.budget > 0; k++) {
            if (k) gslog(",");
            LogValue(&a->o[k], w, depth + 1);
        }
        gslog("]");
        break;
    case GS_REF: {
        gslog("@");
        const gsObj* target = gso_target(a);
        if (!target) break;
        if (Followed(w, target)) {
            gslog("...");
            break;
        }
        w.followed[w.refs++] = target;
        LogValue(target, w, depth + 1);
        w.refs--;
        break;
    }
    case GS_PTR:
        if (a->p)
            gslog("0x%llX", (unsigned long long)(uintptr_t)a->p);
        else
            gslog("NULL");
        break;
    default: gslog("<unknown type %i>", a->type); break;
    }
}

} // namespace

void gso_logobj(const gsObj* a)
{
    D9_Guard("gso_logobj", [&] {
        LogWalk walk;
        LogValue(a, walk, 0);
    });
}
