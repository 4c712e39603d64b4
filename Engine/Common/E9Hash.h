// A chained hash table from text or pointer keys to integers, used as an
// index beside a list.
#pragma once

// The table keeps the key pointers it is given and never copies the text:
// the caller keeps each key alive as long as its entry. Equal keys may be
// added more than once; lookups find the most recently added one. The
// destructor runs Done.
class cHash {
public:
    cHash() = default;
    ~cHash() { Done(); }
    cHash(const cHash&) = delete;
    cHash& operator=(const cHash&) = delete;

    // buckets empty buckets (none when 0); strkeys non-zero compares keys as
    // NUL-terminated texts, zero as pointer values. Must not be initialised.
    void Init(int buckets, int strkeys);
    // 1 and the key's value, or 0 (value untouched).
    int Find(const void* key, int& value) const;
    // 1 when added in front of its bucket, 0 when the key has no bucket.
    int Add(const void* key, int value);
    // Removes the most recently added entry for key: 1, or 0 when none.
    int Del(const void* key);
    // Deletes every entry and frees the buckets.
    void Done();

    // The key's bucket, 0 to Buckets() - 1, or -1 for a null text key or a
    // table without buckets. Text keys hash by the sum of their bytes taken
    // as signed; pointer keys by their low 32 bits.
    int Bucket(const void* key) const;
    int Buckets() const { return m_size; }

private:
    struct cHashNode {
        const void* m_key;
        int m_value;
        cHashNode* m_next;
    };

    bool Equal(const void* a, const void* b) const;

    int m_strkeys = 0;
    int m_size = 0;
    cHashNode** m_hash = nullptr;
};
