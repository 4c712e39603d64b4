/*
 * Wraps Windows and zlib calls, each run under D9_Guard with its own name. The path helpers return
 * pointers into the given text, or, for file_getfullpath, into one static buffer. encrypt_data and
 * decrypt_data share one XOR routine. decompress_data hands zlib the destination's capacity and
 * reads the produced size back.
 */
#include "Engine/Common/E9System.h"

#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Platform/w32.h"

int E9_Init()
{
    return D9_Guard("E9_Init", [&] {
        // CoInitialize returns S_FALSE when COM was already started on the thread, and FAILED does
        // not count that as failure, so that case also gives 1.
        if (FAILED(CoInitialize(NULL))) {
            D9_Log(D9_LOG_ERR, "ENGINE: failed to initialize COM.\n");
            return 0;
        }
        return 1;
    });
}

void E9_Done()
{
    D9_Guard("E9_Done", [&] { CoUninitialize(); });
}

int ini_getint(const char* file, const char* section, const char* key, int& value)
{
    return D9_Guard("ini_getint", [&] {
        char text[64] = "";
        GetPrivateProfileStringA(section, key, "", text, sizeof(text), file);
        int number;
        // A missing key leaves text empty, so sscanf finds no number and value stays untouched.
        if (sscanf(text, "%i", &number) != 1) return 0;
        value = number;
        return 1;
    });
}

const char* file_getfullpath(const char* name)
{
    return D9_Guard("file_getfullpath", [&]() -> const char* {
        static char path[255];
        if (!name) return nullptr;
        // The answer is the length without the NUL when the path fits, the
        // size needed with the NUL when it does not, 0 on failure.
        DWORD length = GetFullPathNameA(name, sizeof(path), path, NULL);
        if (length == 0 || length >= sizeof(path)) return nullptr;
        return path;
    });
}

const char* file_path2file(const char* path)
{
    return D9_Guard("file_path2file", [&]() -> const char* {
        if (!path) return nullptr;
        const char* slash = strrchr(path, '\\');
        if (!slash) return path;
        // Example: "C:\data\" ends in '\', so slash[1] is the NUL and the result is null, while
        // "C:\data\a.pak" gives "a.pak".
        return slash[1] ? slash + 1 : nullptr;
    });
}

const char* file_path2ext(const char* path)
{
    return D9_Guard("file_path2ext", [&]() -> const char* {
        if (!path) return nullptr;
        const char* dot = strrchr(path, '.');
        return dot && dot[1] ? dot + 1 : nullptr;
    });
}

namespace {
void scramble(void* buffer, size_t length, const char* key)
{
    if (!buffer || !key) return;
    size_t keylength = strlen(key);
    if (keylength == 0) return;
    unsigned char* data = (unsigned char*)buffer;
    // The key byte and i are added as size_t and only the low 8 bits survive the cast, so for i
    // past 255 the mask still changes with i.
    for (size_t i = 0; i < length; i++) data[i] ^= (unsigned char)((unsigned char)key[i % keylength] + i);
}
} // namespace

void encrypt_data(void* buffer, size_t length, const char* key)
{
    D9_Guard("encrypt_data", [&] { scramble(buffer, length, key); });
}

void decrypt_data(void* buffer, size_t length, const char* key)
{
    D9_Guard("decrypt_data", [&] { scramble(buffer, length, key); });
}

int decompress_data(int& dstsize, const void* srcdata, int srcsize, void* dstdata)
{
    return D9_Guard("decompress_data", [&] {
        D9_ASSERT_IN(srcdata!=NULL && srcsize>0, "decompress_data");
        D9_ASSERT_IN(dstdata!=NULL, "decompress_data");
        if (!srcdata || srcsize <= 0 || !dstdata || dstsize < 0) return 0;
        // uncompress reads produced as the room in dstdata and writes back the bytes it inflated,
        // so dstsize is set only after Z_OK.
        uLongf produced = (uLongf)dstsize;
        if (uncompress((Bytef*)dstdata, &produced, (const Bytef*)srcdata, (uLong)srcsize) != Z_OK) return 0;
        dstsize = (int)produced;
        return 1;
    });
}
