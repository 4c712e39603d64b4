// The parse step: one DO9 source into a syntax tree, or the syntax error
// that stopped it. The embedding interface builds its error report from the
// message and line given here.
#pragma once

class gsNode;

struct gsParseError {
    char text[256]; // the parser's message; empty after a successful parse
    int line;       // the scanner's line when the parse ended
};

// Parses buffer: size bytes whose last two are zero (the source is what
// comes before them). Returns gsErr::NONE with *tree set to the program's
// statement list (null for an empty program; the caller destroys it with
// gsNode::DestroyTree), or gsErr::PARSER with *tree null, err holding the
// message and line, and every node of the attempt freed. A buffer that is
// not framed that way fails its assertion (under the name gs_parse) and is
// refused unread with gsErr::PARSER and an empty message.
// The buffer is only read. Not reentrant: one parse runs at a time, as the
// node list of the parse is global.
int gs_parsetree(const char* buffer, int size, gsNode** tree, gsParseError* err);

// The parser's terminals in the order of the token table, which is the
// order error messages list them in: the name of terminal number symbol
// (0 "$" ... 84 "TOK_FUNC"), or null outside the table.
const char* gs_symbolname(int symbol);
// The terminal number of a token code returned by gsLexer::Next; unknown
// characters give 2 ("$undefined.").
int gs_tokensymbol(int token);
