// Owned, heap-allocated text for engine records.
#pragma once

// A tracked copy of text (strlen + 1 bytes), released with D9_Free; null for
// null text.
char* sstrdup(const char* text);

// An owned, NUL-terminated text. It always holds a block (the empty text at
// first) except after Release; every block goes through the memory tracker.
class cStr {
public:
    cStr();
    ~cStr();
    cStr(const cStr&) = delete;
    cStr& operator=(const cStr&) = delete;

    // Takes a fresh one-byte block holding the empty text; m_data must be null.
    void Alloc();
    // Frees the text; m_data must be set. Alloc may follow.
    void Release();
    // Resizes to n characters plus the NUL, keeping the old content up to the
    // shorter length. The new characters are not initialised; the NUL after
    // them is written, so a caller that fills fewer is caught by Length.
    // The same length or a negative one does nothing.
    void Realloc(int n);

    // Copies sz, which may be the string's own text or a part of it.
    cStr& operator=(const char* sz);

    char* Text();
    const char* Text() const;
    // The stored length, checked against the text; 0 after Release.
    int Length() const;

private:
    char* m_data;
    int m_size;
};
