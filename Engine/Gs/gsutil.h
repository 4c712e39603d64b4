// C-string helpers and the name hash of the script environment.
#pragma once

// A null pointer stands for "no string" in every helper.
int gs_strsize(const char* s); // strlen + 1, or 0 for null: the size of a string value
int gs_strlen(const char* s);
// Null when both are null; else a tracked buffer holding a then b.
char* gs_strcat(const char* a, const char* b);
// 0 for the same pointer, 1 when exactly one is null, else strcmp.
int gs_strcmp(const char* a, const char* b);
char* gs_strdup(const char* s); // tracked copy, or null

// Maps names to indices in 256 chained buckets; the newest entry of a name is
// found first. Names are not copied: they belong to the records they index.
class gsHash {
public:
    gsHash();
    ~gsHash();
    gsHash(const gsHash&) = delete;
    gsHash& operator=(const gsHash&) = delete;

    // 0 for an empty or null name, which has no bucket.
    int Add(const char* name, int value);
    int Find(const char* name, int* value) const;
    int Del(const char* name);
    void Reset();

    // Bucket of a name, or -1 for an empty name.
    static int Hash(const char* name);

private:
    struct Node {
        const char* name;
        int value;
        Node* next;
    };
    Node* m_bucket[256];
};
