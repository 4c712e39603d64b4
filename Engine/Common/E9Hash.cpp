/*
 * Maps keys to integers in a fixed number of buckets, each a singly linked chain with the newest
 * node in front. Find, Add and Del all ask Bucket for the chain first. A table without buckets, or
 * a null text key, therefore makes them report 0 without touching anything. Equal matches keys by
 * text or by pointer value, as chosen in Init. Done unlinks and deletes every node before freeing
 * the bucket array.
 */
#include "Engine/Common/E9Hash.h"

#include <cstdint>
#include <cstring>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"

void cHash::Init(int buckets, int strkeys)
{
    D9_ASSERT_IN(m_size==0 && m_hash==NULL, "cHash::Init");
    m_strkeys = strkeys;
    if (buckets <= 0) return;
    m_size = buckets;
    m_hash = (cHashNode**)D9_Malloc((size_t)buckets * sizeof(cHashNode*), __FILE__, __LINE__, "cHash::Init");
    for (int i = 0; i < buckets; i++) m_hash[i] = nullptr;
}

int cHash::Bucket(const void* key) const
{
    if (m_size <= 0 || !m_hash) return -1;
    // The sum wraps as a 32-bit signed number would; it is kept unsigned here
    // only so that the wrap is defined.
    uint32_t sum = 0;
    if (m_strkeys) {
        if (!key) return -1;
        for (const char* p = (const char*)key; *p; p++) sum += (uint32_t)(int32_t)(int8_t)*p;
    } else {
        sum = (uint32_t)(uintptr_t)key;
    }
    // Example: a text key made of the single byte 0xE9 sums to -23, and -23 % 256 is -23 in C++,
    // so 256 is added and the bucket is 233.
    int bucket = (int32_t)sum % m_size;
    return bucket < 0 ? bucket + m_size : bucket;
}

bool cHash::Equal(const void* a, const void* b) const
{
    if (!m_strkeys) return a == b;
    return a && b && strcmp((const char*)a, (const char*)b) == 0;
}

int cHash::Find(const void* key, int& value) const
{
    int bucket = Bucket(key);
    if (bucket < 0) return 0;
    for (cHashNode* node = m_hash[bucket]; node; node = node->m_next) {
        if (Equal(node->m_key, key)) {
            value = node->m_value;
            return 1;
        }
    }
    return 0;
}

int cHash::Add(const void* key, int value)
{
    int bucket = Bucket(key);
    if (bucket < 0) return 0;
    // The node goes in front, so Find and Del meet the newest entry for a key first; an existing
    // entry for the key is not looked for.
    m_hash[bucket] = new (__FILE__, __LINE__, "cHash::Add") cHashNode{key, value, m_hash[bucket]};
    return 1;
}

int cHash::Del(const void* key)
{
    int bucket = Bucket(key);
    if (bucket < 0) return 0;
    for (cHashNode** link = &m_hash[bucket]; *link; link = &(*link)->m_next) {
        cHashNode* node = *link;
        if (!Equal(node->m_key, key)) continue;
        *link = node->m_next;
        D9_DeleteObj(node, __FILE__, __LINE__, "cHash::Del");
        return 1;
    }
    return 0;
}

void cHash::Done()
{
    if (!m_hash) return;
    for (int i = 0; i < m_size; i++) {
        while (cHashNode* node = m_hash[i]) {
            m_hash[i] = node->m_next;
            D9_DeleteObj(node, __FILE__, __LINE__, "cHash::Done");
        }
    }
    D9_Free(m_hash, __FILE__, __LINE__, "cHash::Done");
    m_hash = nullptr;
    m_size = 0;
}
