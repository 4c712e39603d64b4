// MultiByteToWideChar and WideCharToMultiByte for the ANSI code page
// (Windows-1252) and UTF-8.
#include "kernel/codepage.h"

#include "w32/kernel32.h"

#include <cstring>
#include <string>

namespace plat {

namespace {

// Indexed by byte minus 0x80 and covers only the 32 bytes 0x80–0x9F. Every other byte maps to the
// same code point.
const unsigned short kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

unsigned UnicodeFrom1252(unsigned char c)
{
    return (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : c;
}

int Cp1252FromUnicode(unsigned u)
{
    // Below 0x80 and from 0xA0 to 0xFF, byte and code point are equal. Only the table's characters
    // need the linear scan, and anything else gives -1.
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return (int)u;
    for (int i = 0; i < 32; i++)
        if (kCp1252High[i] == u) return 0x80 + i;
    return -1;
}

} // namespace plat

namespace {

void DecodeUtf8(const unsigned char* s, size_t n, std::wstring& out)
{
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        // The lead byte's high bits give the count of continuation bytes: 110xxxxx gives 1,
        // 1110xxxx gives 2 and 11110xxx gives 3. A stray continuation byte or 0xF8 and above gives
        // -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        unsigned cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; k++) {
            // A sequence that is cut off by the end of the input, or that meets a byte not of the
            // form 10xxxxxx, fails.
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Overlong encodings, values above U+10FFFF and surrogate code points are rejected even
        // when well formed.
        if (ok && ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
                   cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            ok = false;
        // A bad sequence yields one U+FFFD and skips only its first byte, so the following byte is
        // tried again as a lead byte.
        if (!ok) {
            out += L'\uFFFD';
            i++;
            continue;
        }
        // For example, U+1F600 minus 0x10000 is 0xF600, giving the pair 0xD800 + 0x3D = 0xD83D and
        // 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += (WCHAR)(0xD800 + (cp >> 10));
            out += (WCHAR)(0xDC00 + (cp & 0x3FF));
        } else {
            out += (WCHAR)cp;
        }
        i += extra + 1;
    }
}

void EncodeUtf8(const WCHAR* s, size_t n, std::string& out)
{
    for (size_t i = 0; i < n; i++) {
        unsigned cp = s[i];
        // A high surrogate followed by a low one joins into one code point and consumes both
        // units. A lone surrogate of either kind becomes U+FFFD, written as three bytes.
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
    if (!text || count == 0 || count < -1 || outSize < 0 || (codePage != CP_ACP && codePage != CP_UTF8)) return 0;
    // With count -1 the terminating null is part of the input, so it is converted and counted in
    // the result.
    size_t n = count == -1 ? strlen(text) + 1 : (size_t)count;
    std::wstring wide;
    if (codePage == CP_UTF8)
        DecodeUtf8((const unsigned char*)text, n, wide);
    else
        for (size_t i = 0; i < n; i++) wide += (WCHAR)plat::UnicodeFrom1252((unsigned char)text[i]);
    // An outSize of 0 only asks for the needed length. Otherwise the whole result must fit, or
    // nothing is written and 0 is returned.
    if (outSize == 0) return (int)wide.size();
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
    // The loop stops after the null, so n includes the terminator, as in MultiByteToWideChar.
    if (count == -1)
        while (text[n++]) {}
    else
        n = (size_t)count;
    std::string bytes;
    if (codePage == CP_UTF8) {
        EncodeUtf8(text, n, bytes);
    } else {
        for (size_t i = 0; i < n; i++) {
            int b = plat::Cp1252FromUnicode(text[i]);
            if (b < 0) {
                // An unmappable character becomes the first byte of defaultChar, or '?'. The UTF-8
                // path never sets usedDefault.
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
