// The DO9 lexer: turns one source held in memory into the parser's tokens,
// one per call, and counts source lines. Token codes are those of the
// generated grammar header (TOK_IDD, ';' and so on); 0 is the end of input.
#pragma once

#include <cstdint>

// The value of one token. i holds TOK_INTVAL, f TOK_FLTVAL; s points at the
// token's text for TOK_STRVAL and TOK_IDD, len bytes long and not
// terminated. The text lives in the lexer's copy of the source and is valid
// until the lexer is released.
struct gsToken {
    union
    {
        int32_t i;
        float f;
        const char* s;
    };
    int32_t len;
};

// A scanner over one source. Each lexer has its own state, so a new one
// (or a new Start) never sees anything of an earlier scan.
class gsLexer {
public:
    gsLexer();
    ~gsLexer();
    gsLexer(const gsLexer&) = delete;
    gsLexer& operator=(const gsLexer&) = delete;

    // Scans the first size - 2 bytes of buffer: the caller frames a source
    // with two zero bytes and counts them in size. The bytes are copied, so
    // the buffer is neither written nor needed afterwards. The line counter
    // restarts at 1. A running scan is released first.
    void Start(const char* buffer, int size);
    // The next token code, with its value in *value; 0 at the end of input
    // and on every call after it.
    int Next(gsToken* value);
    // The line of the scanner's position: 1 plus the line feeds passed
    // between tokens and inside block comments.
    int Line() const { return m_line; }
    // Frees the scanner's copy and bookkeeping; token texts become invalid.
    void Release();

private:
    void* m_scanner;
    int m_line;
};

// Decodes the text of a TOK_STRVAL token (delimiters included, len bytes)
// into a new tracked, NUL-terminated text: outer delimiters dropped, joined
// pieces merged, and the escapes backslash-delimiter, backslash-backslash,
// \n, \r, \t replaced; any other backslash pair stays as written.
char* gs_strdecode(const char* text, int len);
