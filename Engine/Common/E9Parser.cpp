/*
 * Scans text with small functions that each report in count how many characters they used, so a
 * caller moves on by adding count. parser_readvarstr chains them: it skips blanks, matches the
 * name, skips blanks, matches '=', skips blanks and copies the rest of the line. Each function
 * runs its body under D9_Guard with its own name.
 */
#include "Engine/Common/E9Parser.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"

const char* parser_skipchar(const char* text, const char* chars, int& count)
{
    return D9_Guard("parser_skipchar", [&] {
        count = 0;
        if (!text) return text;
        // strchr finds the set's own NUL, so the end of the text is tested first.
        while (text[count] && chars && strchr(chars, text[count])) count++;
        return text + count;
    });
}

const char* parser_skipspace(const char* text, int& count)
{
    return D9_Guard("parser_skipspace", [&] { return parser_skipchar(text, " \t\r\n", count); });
}

const char* parser_skiptotoken(const char* text, const char* token, int& count)
{
    return D9_Guard("parser_skiptotoken", [&] {
        count = 0;
        if (!text) return text;
        // A null token is taken as empty, and an empty token matches at once with count 0, since
        // strncmp over 0 characters compares equal.
        const char* wanted = token ? token : "";
        size_t length = strlen(wanted);
        const char* p = text;
        while (*p && strncmp(p, wanted, length) != 0) p++;
        count = (int)(p - text);
        return p;
    });
}

int parser_readtoken(const char* text, const char* token, int& count)
{
    return D9_Guard("parser_readtoken", [&] {
        count = 0;
        if (!text || !token) return 0;
        int i = 0;
        while (token[i] && text[i] == token[i]) i++;
        if (token[i]) return 0;
        count = i;
        return 1;
    });
}

int parser_readline(const char* text, char* out, int size, int& count)
{
    return D9_Guard("parser_readline", [&] {
        count = 0;
        int copied = 0;
        if (text) {
            while (text[count] && text[count] != '\r' && text[count] != '\n' && copied < size - 1) {
                out[copied++] = text[count++];
            }
            if (text[count] == '\r') count++;
            if (text[count] == '\n') count++;
        }
        if (size > 0) out[copied] = 0;
        return count > 0 ? 1 : 0;
    });
}

int parser_readvarstr(const char* text, const char* name, char* out, int size, int& count)
{
    return D9_Guard("parser_readvarstr", [&] {
        // Example: "  width = 640\n" with name "width" gives 2 + 5 + 1 + 1 + 1 + 4 = 14, the last
        // 4 being "640" and its LF.
        count = 0;
        int n;
        const char* p = parser_skipspace(text, n);
        count += n;
        // On a missing name or '=', count keeps the blanks already skipped.
        if (!parser_readtoken(p, name, n)) return 0;
        count += n;
        p = parser_skipspace(p + n, n);
        count += n;
        if (!parser_readtoken(p, "=", n)) return 0;
        count += n;
        p = parser_skipspace(p + n, n);
        count += n;
        // The line's result is not checked, so a value at the very end of the text is empty and
        // the call still returns 1.
        parser_readline(p, out, size, n);
        count += n;
        return 1;
    });
}
