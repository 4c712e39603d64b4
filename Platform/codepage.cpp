// MultiByteToWideChar and WideCharToMultiByte for the ANSI code page
// (Windows-1252) and UTF-8.
#include "Platform/gdi_font.h"
#include "Platform/w32_shell.h"

#include <cstring>
#include <string>

namespace {

// Each bad byte becomes one U+FFFD and decoding goes on at the next byte. A byte is bad if it is
// an unusable lead byte, is missing a continuation, is overlong, is a surrogate, or lies above
// 0x10FFFF.
void DecodeUtf8(const unsigned char* s, size_t n, std::u16string& out)
{
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        // Lead byte 110xxxxx has one continuation byte, 1110xxxx two and 11110xxx three; a stray
        // continuation byte or 11111xxx gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        unsigned cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; k++) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // An overlong form is rejected: C0 80 decodes to 0 with one extra byte, which is below
        // 0x80.
        if (ok && ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
                   cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            ok = false;
        if (!ok) {
            out += u'\uFFFD';
            i++;
            continue;
        }
        // For example U+1F600 less 0x10000 is 0xF600, which gives the pair D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out += (char16_t)cp;
        }
        i += extra + 1;
    }
}

void EncodeUtf8(const char16_t* s, size_t n, std::string& out)
{
    for (size_t i = 0; i < n; i++) {
        unsigned cp = s[i];
        // A valid surrogate pair becomes one code point; a lone surrogate becomes U+FFFD, which is
        // encoded as EF BF BD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += (char)cp;
        } else if (cp < 0x800) {
            out += (char)(0xC0 | cp >> 6);
            out += (char)(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += (char)(0xE0 | cp >> 12);
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        } else {
            out += (char)(0xF0 | cp >> 18);
            out += (char)(0x80 | ((cp >> 12) & 0x3F));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
    }
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int count, LPWSTR out, int outSize)
{
    // Only CP_ACP and CP_UTF8 are accepted, and the flags are ignored; any invalid argument gives
    // 0.
    if (!text || count == 0 || count < -1 || outSize < 0 || (codePage != CP_ACP && codePage != CP_UTF8)) return 0;
    // With a count of -1, the terminating NUL is converted and counted as well.
    size_t n = count == -1 ? strlen(text) + 1 : (size_t)count;
    std::u16string wide;
    if (codePage == CP_UTF8)
        DecodeUtf8((const unsigned char*)text, n, wide);
    else
        for (size_t i = 0; i < n; i++) wide += (char16_t)plat::UnicodeFrom1252((unsigned char)text[i]);
    // An outSize of 0 asks only for the length needed, in WCHARs.
    if (outSize == 0) return (int)wide.size();
    // If the buffer is too small, the call returns 0 and writes nothing.
    if (!out || (size_t)outSize < wide.size()) return 0;
    memcpy(out, wide.data(), wide.size() * sizeof(WCHAR));
    return (int)wide.size();
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int count, LPSTR out, int outSize, LPCSTR defaultChar,
                        BOOL* usedDefault)
{
    if (usedDefault) *usedDefault = FALSE;
    if (!text || count == 0 || count < -1 || outSize < 0 || (codePage != CP_ACP && codePage != CP_UTF8)) return 0;
    size_t n = 0;
    // With a count of -1, n includes the terminating NUL.
    if (count == -1)
        while (text[n++]) {
        }
    else
        n = (size_t)count;
    std::string bytes;
    if (codePage == CP_UTF8) {
        EncodeUtf8(text, n, bytes);
    } else {
        for (size_t i = 0; i < n; i++) {
            int b = plat::Cp1252FromUnicode(text[i]);
            // A character outside Windows-1252 becomes the first byte of defaultChar, or '?', and
            // sets usedDefault; UTF-8 output never sets it.
            if (b < 0) {
                b = defaultChar ? (unsigned char)*defaultChar : '?';
                if (usedDefault) *usedDefault = TRUE;
            }
            bytes += (char)b;
        }
    }
    if (outSize == 0) return (int)bytes.size();
    if (!out || (size_t)outSize < bytes.size()) return 0;
    memcpy(out, bytes.data(), bytes.size());
    return (int)bytes.size();
}
