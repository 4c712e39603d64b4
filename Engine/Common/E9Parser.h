// A tiny text scanner for "name = value" lines. Every function sets count to
// the number of characters of text it consumed (skipped, matched or read).
// A null text consumes nothing and gives the failure result.
#pragma once

// Skips the leading run of characters that belong to chars.
const char* parser_skipchar(const char* text, const char* chars, int& count);
// Skips space, tab, CR and LF.
const char* parser_skipspace(const char* text, int& count);
// The first place where token occurs, also inside a longer word; the text's
// terminating NUL (never null) when it does not occur.
const char* parser_skiptotoken(const char* text, const char* token, int& count);
// 1 when text starts with the whole token, else 0 (count 0).
int parser_readtoken(const char* text, const char* token, int& count);
// Copies one line, at most size - 1 characters, into out and NUL-terminates
// it, then consumes one line end (CR, LF or CR LF). A line longer than out
// leaves its rest unread. 1 when anything was consumed (an empty line too),
// 0 at the end of the text.
int parser_readline(const char* text, char* out, int size, int& count);
// Reads "name = value": blanks and line ends may surround the name and the
// '=', and the value is the rest of its line exactly as written. Since line
// ends count as blanks, an empty value takes the next line. 1 on success;
// 0 when the name or the '=' is missing.
int parser_readvarstr(const char* text, const char* name, char* out, int size, int& count);
