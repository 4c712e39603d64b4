// The file library: files through the file manager (so reads reach archive
// members and resources too), directories, a walk over the file system that
// calls back into the script, and INI files.
#include "Engine/Gs/gslib_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9String.h"
#include "Engine/Common/E9System.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "Platform/w32.h"

namespace {

// A value's bytes in a file: 32 bits in the machine's order.
static_assert(sizeof(int32_t) == 4 && sizeof(float) == 4, "file values are 32-bit");

// Line buffers start at this size and double.
const int kLineStep = 64;
// The longest line gs_filereadtext takes; a longer one (or an endless file
// without line feeds) fails after this many bytes.
const int kMaxLine = 1 << 20;
// How deeply gs_filefind may run inside its own callbacks.
const int kMaxWalkNesting = 16;

// The files scripts opened and have not closed, each with the machine whose
// script opened it. A handle is used only while it is listed for the machine
// passing it, so a closed, foreign or made-up pointer never reaches the file
// manager. The list is freed when empty.
struct OpenFile {
    gsVM* vm;
    f9File* file;
};
OpenFile* g_open = nullptr;
int g_opencount = 0, g_opencap = 0;

int FindOpen(gsVM* vm, const void* file)
{
    for (int k = 0; file && k < g_opencount; k++)
        if (g_open[k].vm == vm && g_open[k].file == file) return k;
    return -1;
}

void AddOpen(gsVM* vm, f9File* file)
{
    if (g_opencount == g_opencap) {
        g_opencap = g_opencap ? g_opencap * 2 : 8;
        g_open = (OpenFile*)D9_Realloc(g_open, sizeof(OpenFile) * (size_t)g_opencap, __FILE__, __LINE__, "gsFileOpen");
    }
    g_open[g_opencount++] = OpenFile{vm, file};
}

// Unlists entry k and closes its file; 0 when the file manager closed it.
int CloseOpen(int k)
{
    f9File* file = g_open[k].file;
    g_open[k] = g_open[--g_opencount];
    if (g_opencount == 0) {
        D9_Free(g_open, __FILE__, __LINE__, "gsFileClose");
        g_open = nullptr;
        g_opencap = 0;
    }
    return F9_FileClose(file);
}

// The file handle of argument i, already checked to be a pointer, when it is
// a file this machine's script has open; otherwise null (after a failed open,
// after gs_fileclose, for any other pointer), and the callers then fail.
f9File* FileArg(gsVM* vm, int i)
{
    void* file = gs_toptr(vm, i);
    return FindOpen(vm, file) >= 0 ? static_cast<f9File*>(file) : nullptr;
}

int gsFileOpen(gsVM* vm)
{
    return D9_Guard("gsFileOpen", [&] {
        f9File* file = nullptr;
        if (gs_args(vm, {GS_STR, GS_INT}) && gs_tostr(vm, 0)) file = F9_FileOpen(gs_tostr(vm, 0), gs_toint(vm, 1));
        if (file) AddOpen(vm, file);
        gs_pushptr(vm, file);
        return 1;
    });
}

int gsFileSeek(gsVM* vm)
{
    return D9_Guard("gsFileSeek", [&] {
        f9File* file = gs_args(vm, {GS_PTR, GS_INT, GS_INT}) ? FileArg(vm, 0) : nullptr;
        gs_pushint(vm, file && F9_FileSeek(file, gs_toint(vm, 1), gs_toint(vm, 2)) == 0);
        return 1;
    });
}

int gsFileTell(gsVM* vm)
{
    return D9_Guard("gsFileTell", [&] {
        f9File* file = gs_args(vm, {GS_PTR}) ? FileArg(vm, 0) : nullptr;
        gs_pushint(vm, file ? (int32_t)(uint32_t)F9_FileTell(file) : -1);
        return 1;
    });
}

// Writes the 4 bytes of a 32-bit value: the value first, the file second.
int WriteValue(gsVM* vm, const char* name, int type)
{
    return D9_Guard(name, [&] {
        f9File* file = gs_args(vm, {type, GS_PTR}) ? FileArg(vm, 1) : nullptr;
        gsObj value = gs_param(vm, 0);
        gs_pushint(vm, file && F9_FileWrite(&value.i, 4, file) == 4);
        return 1;
    });
}

int gsFileWriteInt(gsVM* vm)
{
    return WriteValue(vm, "gsFileWriteInt", GS_INT);
}
int gsFileWriteFloat(gsVM* vm)
{
    return WriteValue(vm, "gsFileWriteFloat", GS_FLT);
}

// The text's characters, then always CR LF; the result looks at the text only.
int gsFileWriteText(gsVM* vm)
{
    return D9_Guard("gsFileWriteText", [&] {
        f9File* file = gs_args(vm, {GS_STR, GS_PTR}) ? FileArg(vm, 1) : nullptr;
        int r = 0;
        if (file) {
            const char* text = gs_tostr(vm, 0);
            int64_t length = text ? (int64_t)strlen(text) : 0;
            r = length == 0 || F9_FileWrite(text, length, file) == length;
            F9_FileWrite("\r\n", 2, file);
        }
        gs_pushint(vm, r);
        return 1;
    });
}

// The string is a byte buffer: size bytes of it are used when it holds that
// many.
gsObj* DataArgs(gsVM* vm, int& size, f9File*& file)
{
    file = nullptr;
    if (!gs_args(vm, {GS_REF, GS_INT, GS_PTR})) return nullptr;
    gsObj* s = gs_argref(vm, 0, GS_STR);
    size = gs_toint(vm, 1);
    file = FileArg(vm, 2);
    return s && s->s && size >= 0 && s->size >= size ? s : nullptr;
}

int gsFileWriteData(gsVM* vm)
{
    return D9_Guard("gsFileWriteData", [&] {
        int size = 0;
        f9File* file;
        gsObj* s = DataArgs(vm, size, file);
        gs_pushint(vm, s && file && F9_FileWrite(s->s, size, file) == size);
        return 1;
    });
}

int gsFileReadData(gsVM* vm)
{
    return D9_Guard("gsFileReadData", [&] {
        int size = 0;
        f9File* file;
        gsObj* s = DataArgs(vm, size, file);
        gs_pushint(vm, s && file && F9_FileRead(s->s, size, file) == size);
        return 1;
    });
}

// Reads the 4 bytes of a 32-bit value into the referenced variable, whose
// type stays as it is. A short read leaves the variable unchanged.
int ReadValue(gsVM* vm, const char* name, int type)
{
    return D9_Guard(name, [&] {
        gsObj* target = gs_args(vm, {GS_REF, GS_PTR}) ? gs_argref(vm, 0, type) : nullptr;
        f9File* file = target ? FileArg(vm, 1) : nullptr;
        int32_t bytes;
        int r = file && F9_FileRead(&bytes, 4, file) == 4;
        if (r) memcpy(&target->i, &bytes, 4);
        gs_pushint(vm, r);
        return 1;
    });
}

int gsFileReadInt(gsVM* vm)
{
    return ReadValue(vm, "gsFileReadInt", GS_INT);
}
int gsFileReadFloat(gsVM* vm)
{
    return ReadValue(vm, "gsFileReadFloat", GS_FLT);
}

// One line, byte by byte up to a line feed or the end of the file; the line
// feed is dropped and so is one carriage return right before the end. A line
// longer than kMaxLine fails with the variable unchanged; the bytes read stay
// read.
int gsFileReadText(gsVM* vm)
{
    return D9_Guard("gsFileReadText", [&] {
        gsObj* target = gs_args(vm, {GS_REF, GS_PTR}) ? gs_argref(vm, 0, GS_STR) : nullptr;
        f9File* file = target ? FileArg(vm, 1) : nullptr;
        if (!file) {
            gs_pushint(vm, 0);
            return 1;
        }
        int capacity = kLineStep, length = 0;
        char* line = (char*)D9_Malloc(capacity, __FILE__, __LINE__, "gsFileReadText");
        char c;
        bool whole = true;
        while (F9_FileRead(&c, 1, file) == 1 && c != '\n') {
            if (length == kMaxLine) {
                whole = false;
                break;
            }
            if (length + 1 >= capacity) {
                capacity *= 2;
                line = (char*)D9_Realloc(line, capacity, __FILE__, __LINE__, "gsFileReadText");
            }
            line[length++] = c;
        }
        if (length && line[length - 1] == '\r') length--;
        line[length] = 0;
        if (whole) {
            gsObj text;
            gso_strset(&text, line);
            gso_del(target);
            *target = text;
        }
        D9_Free(line, __FILE__, __LINE__, "gsFileReadText");
        gs_pushint(vm, whole && length > 0);
        return 1;
    });
}

int gsFileClose(gsVM* vm)
{
    return D9_Guard("gsFileClose", [&] {
        int k = gs_args(vm, {GS_PTR}) ? FindOpen(vm, gs_toptr(vm, 0)) : -1;
        gs_pushint(vm, k >= 0 && CloseOpen(k) == 0);
        return 1;
    });
}

// The last-write time as the C library's local-time text (with its line
// feed) followed by the size; the void string for a folder or nothing found.
int gsFileInfo(gsVM* vm)
{
    return D9_Guard("gsFileInfo", [&] {
        const char* name = gs_args(vm, {GS_STR}) ? gs_tostr(vm, 0) : nullptr;
        WIN32_FIND_DATAA data;
        HANDLE find = name ? FindFirstFileA(name, &data) : INVALID_HANDLE_VALUE;
        if (find == INVALID_HANDLE_VALUE) {
            gs_pushstr(vm, nullptr);
            return 1;
        }
        FindClose(find);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            gs_pushstr(vm, nullptr);
            return 1;
        }
        // 100 ns units since 1601 to seconds since 1970.
        uint64_t units = (uint64_t)data.ftLastWriteTime.dwHighDateTime << 32 | data.ftLastWriteTime.dwLowDateTime;
        time_t written = (time_t)((int64_t)(units / 10000000u) - 11644473600LL);
        int64_t size = (int64_t)((uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow);
        const char* when = ctime(&written);
        char info[64];
        snprintf(info, sizeof(info), "%s%lld", when ? when : "", (long long)size);
        gs_pushstr(vm, info);
        return 1;
    });
}

int gsFileDelete(gsVM* vm)
{
    return D9_Guard("gsFileDelete", [&] {
        const char* name = gs_args(vm, {GS_STR}) ? gs_tostr(vm, 0) : nullptr;
        gs_pushint(vm, name ? DeleteFileA(name) : 0);
        return 1;
    });
}

// A tracked copy of a + b + c, freed with D9_Free.
char* Join(const char* a, const char* b, const char* c)
{
    size_t la = strlen(a), lb = strlen(b), lc = strlen(c);
    char* text = (char*)D9_Malloc(la + lb + lc + 1, __FILE__, __LINE__, "gsFindFilesRec");
    memcpy(text, a, la);
    memcpy(text + la, b, lb);
    memcpy(text + la + lb, c, lc + 1);
    return text;
}

// Calls the script's callback with (the entry's path in lower case, 1 for a
// folder else 0) and drops its result. A failing callback has reported its
// own error; the failure is kept in failed and ends the walk.
void ReportEntry(gsVM* vm, int fn, const char* path, int folder, int& failed)
{
    // Two arguments that do not fit would leave the callback reading this
    // function's own arguments.
    if (vm->m_ss - vm->m_sp < 2) {
        vm->Error(gsErr::STACKOVERFLOW, 0, 0, nullptr);
        failed = gsErr::STACKOVERFLOW;
        return;
    }
    char* lower = sstrdup(path);
    for (char* p = lower; *p; p++)
        if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
    gs_pushstr(vm, lower);
    D9_Free(lower, __FILE__, __LINE__, "gsFindFilesRec");
    gs_pushint(vm, folder);
    int r = gs_runfn(vm, fn, 2);
    gso_del(&vm->m_s[--vm->m_sp]);
    if (r && !failed) failed = r;
}

// Reports the entries of the folder path (empty for the current folder,
// else ending with a backslash) in the order the system lists them, each
// folder before its contents. Symbolic links to folders are reported but not
// entered: one that points at a folder above would make the walk endless.
void gsFindFilesRec(gsVM* vm, int fn, const char* path, bool recursive, int& failed)
{
    D9_Guard("gsFindFilesRec", [&] {
        char* pattern = Join(path, "*.*", "");
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(pattern, &data);
        D9_Free(pattern, __FILE__, __LINE__, "gsFindFilesRec");
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) continue;
            bool folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            if (folder && (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0)) continue;
            char* entry = Join(path, data.cFileName, "");
            ReportEntry(vm, fn, entry, folder, failed);
            if (!failed && folder && recursive && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                char* inner = Join(entry, "\\", "");
                gsFindFilesRec(vm, fn, inner, recursive, failed);
                D9_Free(inner, __FILE__, __LINE__, "gsFindFilesRec");
            }
            D9_Free(entry, __FILE__, __LINE__, "gsFindFilesRec");
        } while (!failed && FindNextFileA(find, &data));
        FindClose(find);
    });
}

int gsFileFind(gsVM* vm)
{
    return D9_Guard("gsFileFind", [&] {
        if (!gs_args(vm, {GS_STR, GS_STR, GS_INT})) return 0;
        // Callbacks may walk again, but not without end.
        static int nesting = 0;
        if (nesting >= kMaxWalkNesting) {
            vm->Error(gsErr::STACKOVERFLOW, nesting, kMaxWalkNesting, nullptr);
            return 0;
        }
        struct Nested {
            Nested() { nesting++; }
            ~Nested() { nesting--; }
        } nested;
        const char* path = gs_tostr(vm, 0);
        const char* callback = gs_tostr(vm, 1);
        int fn = callback ? vm->m_env->FindFn(callback) : -1;
        int failed = 0;
        if (fn >= 0) gsFindFilesRec(vm, fn, path ? path : "", gs_toint(vm, 2) != 0, failed);
        // A callback's error ends the walk and the calling run too, as an
        // error in any nested run does; it was reported when it happened.
        if (failed) vm->m_err = failed;
        return 0;
    });
}

// The whole current folder, however long.
int gsDirectoryGet(gsVM* vm)
{
    return D9_Guard("gsDirectoryGet", [&] {
        DWORD size = GetCurrentDirectoryA(0, nullptr);
        char* folder = (char*)D9_Malloc(size + 1, __FILE__, __LINE__, "gsDirectoryGet");
        DWORD length = size ? GetCurrentDirectoryA(size, folder) : 0;
        folder[length < size ? length : 0] = 0;
        gs_pushstr(vm, folder);
        D9_Free(folder, __FILE__, __LINE__, "gsDirectoryGet");
        return 1;
    });
}

int gsDirectorySet(gsVM* vm)
{
    return D9_Guard("gsDirectorySet", [&] {
        const char* path = gs_args(vm, {GS_STR}) ? gs_tostr(vm, 0) : nullptr;
        gs_pushint(vm, path ? SetCurrentDirectoryA(path) : 0);
        return 1;
    });
}

int gsDirectoryCreate(gsVM* vm)
{
    return D9_Guard("gsDirectoryCreate", [&] {
        const char* path = gs_args(vm, {GS_STR}) ? gs_tostr(vm, 0) : nullptr;
        if (path) CreateDirectoryA(path, nullptr);
        return 0;
    });
}

int gsDirectoryDelete(gsVM* vm)
{
    return D9_Guard("gsDirectoryDelete", [&] {
        const char* path = gs_args(vm, {GS_STR}) ? gs_tostr(vm, 0) : nullptr;
        gs_pushint(vm, path ? RemoveDirectoryA(path) : 0);
        return 1;
    });
}

// File, section and key of an INI call, the arguments already checked, with
// the file made absolute (the profile functions would otherwise look
// elsewhere on Windows), however long: a path longer than the system takes
// fails in the profile functions. Not valid for a path that cannot be made
// absolute, nor for a void section or key, which the profile functions
// would take for "every section" or "every key" (a write would delete them).
class IniNames {
public:
    explicit IniNames(gsVM* vm) : section(gs_tostr(vm, 1)), key(gs_tostr(vm, 2))
    {
        const char* name = gs_tostr(vm, 0);
        DWORD size = name ? GetFullPathNameA(name, 0, nullptr, nullptr) : 0;
        if (size == 0) return;
        file = (char*)D9_Malloc(size, __FILE__, __LINE__, "IniNames");
        if (GetFullPathNameA(name, size, file, nullptr) + 1 != size) file[0] = 0;
    }
    ~IniNames()
    {
        if (file) D9_Free(file, __FILE__, __LINE__, "IniNames");
    }
    IniNames(const IniNames&) = delete;
    IniNames& operator=(const IniNames&) = delete;

    bool Valid() const { return file && file[0] && section && key; }

    char* file = nullptr;
    const char* section;
    const char* key;
};

int gsIniGetInt(gsVM* vm)
{
    return D9_Guard("gsIniGetInt", [&] {
        gsObj* target = gs_args(vm, {GS_STR, GS_STR, GS_STR, GS_REF}) ? gs_argref(vm, 3, GS_INT) : nullptr;
        if (!target) {
            gs_pushint(vm, 0);
            return 1;
        }
        IniNames ini(vm);
        gs_pushint(vm, ini.Valid() ? ini_getint(ini.file, ini.section, ini.key, target->i) : 0);
        return 1;
    });
}

int gsIniGetStr(gsVM* vm)
{
    return D9_Guard("gsIniGetStr", [&] {
        gsObj* target = gs_args(vm, {GS_STR, GS_STR, GS_STR, GS_REF}) ? gs_argref(vm, 3, GS_STR) : nullptr;
        static char value[256];
        value[0] = 0;
        if (target) {
            IniNames ini(vm);
            if (ini.Valid()) GetPrivateProfileStringA(ini.section, ini.key, "", value, sizeof(value), ini.file);
        }
        int r = value[0] != 0;
        if (r) {
            gso_del(target);
            gso_strset(target, value);
        }
        gs_pushint(vm, r);
        return 1;
    });
}

int gsIniSetInt(gsVM* vm)
{
    return D9_Guard("gsIniSetInt", [&] {
        if (!gs_args(vm, {GS_STR, GS_STR, GS_STR, GS_INT})) return 0;
        IniNames ini(vm);
        if (!ini.Valid()) return 0;
        char value[16];
        snprintf(value, sizeof(value), "%i", gs_toint(vm, 3));
        WritePrivateProfileStringA(ini.section, ini.key, value, ini.file);
        return 0;
    });
}

// A void text is written as an empty value: the profile functions would take
// a null value for "delete the key".
int gsIniSetStr(gsVM* vm)
{
    return D9_Guard("gsIniSetStr", [&] {
        if (!gs_args(vm, {GS_STR, GS_STR, GS_STR, GS_STR})) return 0;
        IniNames ini(vm);
        if (!ini.Valid()) return 0;
        const char* value = gs_tostr(vm, 3);
        WritePrivateProfileStringA(ini.section, ini.key, value ? value : "", ini.file);
        return 0;
    });
}

const gsNativeEntry kFunctions[] = {
    {"gs_fileopen", gsFileOpen},
    {"gs_fileseek", gsFileSeek},
    {"gs_filetell", gsFileTell},
    {"gs_filewriteint", gsFileWriteInt},
    {"gs_filewritefloat", gsFileWriteFloat},
    {"gs_filewritetext", gsFileWriteText},
    {"gs_filewritedata", gsFileWriteData},
    {"gs_filereadint", gsFileReadInt},
    {"gs_filereadfloat", gsFileReadFloat},
    {"gs_filereadtext", gsFileReadText},
    {"gs_filereaddata", gsFileReadData},
    {"gs_fileclose", gsFileClose},
    {"gs_fileinfo", gsFileInfo},
    {"gs_filedelete", gsFileDelete},
    {"gs_filefind", gsFileFind},
    {"gs_directoryget", gsDirectoryGet},
    {"gs_directoryset", gsDirectorySet},
    {"gs_directorycreate", gsDirectoryCreate},
    {"gs_directorydelete", gsDirectoryDelete},
    {"gs_inigetint", gsIniGetInt},
    {"gs_inigetstr", gsIniGetStr},
    {"gs_inisetint", gsIniSetInt},
    {"gs_inisetstr", gsIniSetStr},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 23, "the file library has 23 functions");

} // namespace

void gslib_filedone(gsVM* vm)
{
    D9_Guard("gslib_filedone", [&] {
        for (int k = g_opencount - 1; k >= 0; k--)
            if (g_open[k].vm == vm) CloseOpen(k);
    });
}

void gslib_file(gsVM* vm)
{
    gs_reglib(vm, "gslib_file", kFunctions);
}
