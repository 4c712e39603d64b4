/*
 * Gives null-tolerant C-string helpers whose results are allocated with D9_Malloc, and a
 * 256-bucket chained hash that maps names to ints. The hash keeps only the name pointers it is
 * given, so each name must outlive its entry. A null or empty name has no bucket, so every hash
 * operation returns 0 for it.
 */
#include "Engine/Gs/gsutil.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"

int gs_strsize(const char* s)
{
    return s ? (int)strlen(s) + 1 : 0;
}
int gs_strlen(const char* s)
{
    return s ? (int)strlen(s) : 0;
}

char* gs_strcat(const char* a, const char* b)
{
    // A single null side counts as an empty string, so gs_strcat(nullptr, "x") gives a new "x".
    if (!a && !b) return nullptr;
    size_t la = a ? strlen(a) : 0, lb = b ? strlen(b) : 0;
    char* r = static_cast<char*>(D9_Malloc(la + lb + 1, D9_HERE));
    if (la) memcpy(r, a, la);
    if (lb) memcpy(r + la, b, lb);
    r[la + lb] = 0;
    return r;
}

int gs_strcmp(const char* a, const char* b)
{
    if (a == b) return 0;
    // A null never equals a non-null string, and 1 gives no order between them.
    if (!a || !b) return 1;
    return strcmp(a, b);
}

char* gs_strdup(const char* s)
{
    if (!s) return nullptr;
    size_t n = strlen(s) + 1;
    char* r = static_cast<char*>(D9_Malloc(n, D9_HERE));
    memcpy(r, s, n);
    return r;
}

gsHash::gsHash()
{
    D9_Guard("gsHash::gsHash", [&] { memset(m_bucket, 0, sizeof(m_bucket)); });
}

gsHash::~gsHash()
{
    Reset();
}

int gsHash::Hash(const char* name)
{
    if (!name || !name[0]) return -1;
    uint32_t h = 0, s = 0;
    // Only the first 16 characters count, so names that share them share a bucket; Find and Del
    // still compare whole names. Characters are sign-extended. For "ab": after 'a', h = 97; 'b'
    // adds 97 >> 8 = 0 to s, then h = 98 + (97 << 8) = 24930, giving bucket 98.
    for (int k = 0; k < 16 && name[k]; k++) {
        uint32_t c = (uint32_t)(int32_t)(signed char)name[k];
        s += h >> 8;
        h = (c + (h << 8)) ^ s;
    }
    return (int)(h & 0xFF);
}

int gsHash::Add(const char* name, int value)
{
    return D9_Guard("gsHash::Add", [&] {
        int b = Hash(name);
        if (b < 0) return 0;
        // No duplicate check: a name added twice is stored twice, and the newer entry, at the head
        // of the chain, hides the older one.
        m_bucket[b] = new (__FILE__, __LINE__, "gsHash::Add") Node{name, value, m_bucket[b]};
        return 1;
    });
}

int gsHash::Find(const char* name, int* value) const
{
    return D9_Guard("gsHash::Find", [&] {
        int b = Hash(name);
        if (b < 0) return 0;
        for (Node* n = m_bucket[b]; n; n = n->next)
            if (strcmp(n->name, name) == 0) {
                *value = n->value;
                return 1;
            }
        return 0;
    });
}

int gsHash::Del(const char* name)
{
    return D9_Guard("gsHash::Del", [&] {
        int b = Hash(name);
        if (b < 0) return 0;
        for (Node** link = &m_bucket[b]; *link; link = &(*link)->next)
            if (strcmp((*link)->name, name) == 0) {
                // Only the first match, the newest entry, is removed, which uncovers any older
                // entry of the same name.
                Node* n = *link;
                *link = n->next;
                D9_DeleteObj(n, __FILE__, __LINE__, "gsHash::Del");
                return 1;
            }
        return 0;
    });
}

void gsHash::Reset()
{
    D9_Guard("gsHash::Reset", [&] {
        for (Node*& head : m_bucket)
            while (head) {
                Node* n = head;
                head = n->next;
                D9_DeleteObj(n, __FILE__, __LINE__, "gsHash::Reset");
            }
    });
}
