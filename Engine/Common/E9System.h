// Small system services shared by the engine: COM start and stop, INI
// integers, path helpers, the PAK scrambling and zlib decompression.
#pragma once

#include <cstddef>

// Starts COM for the thread: 1, also when it was already started; 0 after
// "ENGINE: failed to initialize COM." on channel 2.
int E9_Init();
void E9_Done();

// Reads key of section from an INI file as a number written the C way
// (decimal, 0x hexadecimal, leading-0 octal, optional sign): 1 and value, or
// 0 with value untouched when the key is missing or not a number.
int ini_getint(const char* file, const char* section, const char* key, int& value);

// The full path of name in a static buffer valid until the next call; null on
// failure or when the path does not fit in 255 characters with its NUL.
const char* file_getfullpath(const char* name);
// The file name after the last '\' (the whole path without one); null for a
// null path or one ending in '\'.
const char* file_path2file(const char* path);
// The text after the last '.', wherever it lies; null for a null path, no '.'
// or nothing after it.
const char* file_path2ext(const char* path);

// Byte i becomes byte i ^ (key[i % strlen(key)] + i) mod 256, so each is the
// other's inverse. A null buffer or key, or an empty key, changes nothing.
void encrypt_data(void* buffer, size_t length, const char* key);
void decrypt_data(void* buffer, size_t length, const char* key);

// Inflates one zlib stream of srcsize bytes into dstdata, which holds
// dstsize bytes. 1 with dstsize set to the bytes produced; 0 with dstsize
// untouched on any failure (corrupt or truncated input, too small a
// destination, a negative dstsize).
int decompress_data(int& dstsize, const void* srcdata, int srcsize, void* dstdata);
