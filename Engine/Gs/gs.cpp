#include "Engine/Gs/gs.h"

#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gscompiler.h"
#include "Engine/Gs/gsnode.h"
#include "Engine/Gs/gsparse.h"

namespace {

// A source buffer ending in the two zeros the lexer needs.
struct gsSource {
    char* text = nullptr;
    int size = 0;
    ~gsSource()
    {
        if (text) D9_Free(text, __FILE__, __LINE__, "gs_source");
    }

    char* Allocate(size_t length)
    {
        text = static_cast<char*>(D9_Malloc(length + 2, __FILE__, __LINE__, "gs_source"));
        text[length] = text[length + 1] = 0;
        size = (int)length + 2;
        return text;
    }

    void CopyText(const char* from)
    {
        size_t n = strlen(from);
        memcpy(Allocate(n), from, n);
    }

    // Reads a whole file through the file manager, so archives and
    // resources are searched too.
    bool ReadFile(const char* path)
    {
        f9File* file = F9_FileOpen(path, 0);
        if (!file) return false;
        F9_FileSeek(file, 0, 2);
        int64_t length = F9_FileTell(file);
        F9_FileSeek(file, 0, 0);
        bool ok = length >= 0 && length < INT32_MAX - 2;
        ok = ok && F9_FileRead(Allocate((size_t)length), length, file) == length;
        F9_FileClose(file);
        return ok;
    }
};

// What is done with a source buffer: gs_compilebuffer or gs_dobuffer.
typedef int (*gsBufferFn)(gsVM* vm, const char* buffer, int size, const char* file);

// The body of the file and text entry points: a null or empty path or text
// does nothing; otherwise the source is handed to use, with the path as its
// file name. A file that cannot be read is a FILEERROR with the path.
int Load(const char* function, gsVM* vm, const char* input, bool isfile, gsBufferFn use)
{
    return D9_Guard(function, [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", function);
        if (!input || !input[0]) return 0;
        gsSource src;
        if (!isfile) {
            src.CopyText(input);
        } else if (!src.ReadFile(input)) {
            vm->Error(gsErr::FILEERROR, 0, 0, input);
            return (int)gsErr::FILEERROR;
        }
        return use(vm, src.text, src.size, isfile ? input : nullptr);
    });
}

// The body of the buffer entry points: parses the buffer and compiles the
// tree as a program (temp null) or as the body of a new temporary function
// whose index goes to *temp (-1 when none was made).
int CompileBuffer(const char* function, gsVM* vm, const char* buffer, int size, const char* file, int* temp)
{
    D9_ASSERT_AS(vm != nullptr, "vm!=NULL", function);
    D9_ASSERT_AS(vm && vm->m_env, "vm->m_env!=NULL", function);
    if (!buffer || size == 0) return 0;
    gsNode* tree = nullptr;
    int r = gs_parse(vm, buffer, size, &tree, file);
    if (r || !tree) return r;
    gsCompiler* compiler = new (__FILE__, __LINE__, function) gsCompiler(gs_compilefile);
    if (temp) {
        r = compiler->CompileFunction(vm, tree, *temp);
    } else {
        compiler->SetFile(file);
        r = compiler->CompileProgram(vm, tree);
    }
    D9_DeleteObj(compiler, __FILE__, __LINE__, function);
    gsNode::DestroyTree(tree);
    return r;
}

} // namespace

int gs_parse(gsVM* vm, const char* buffer, int size, gsNode** tree, const char* file)
{
    return D9_Guard("gs_parse", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_parse");
        gsParseError err;
        int r = gs_parsetree(buffer, size, tree, &err);
        if (r == gsErr::PARSER && vm && vm->m_errhandler) {
            gsErrorInfo info{gsErr::PARSER, 0, 0, err.text, err.line, file};
            vm->m_errhandler(vm, &info);
        }
        return r;
    });
}

int gs_compilebuffer(gsVM* vm, const char* buffer, int size, const char* file)
{
    return D9_Guard("gs_compilebuffer",
                    [&] { return CompileBuffer("gs_compilebuffer", vm, buffer, size, file, nullptr); });
}

int gs_compilefile(gsVM* vm, const char* path)
{
    return Load("gs_compilefile", vm, path, true, gs_compilebuffer);
}

int gs_compilestring(gsVM* vm, const char* text)
{
    return Load("gs_compilestring", vm, text, false, gs_compilebuffer);
}

int gs_dobuffer(gsVM* vm, const char* buffer, int size, const char* file)
{
    return D9_Guard("gs_dobuffer", [&] {
        int fn = -1;
        int r = CompileBuffer("gs_dobuffer", vm, buffer, size, file, &fn);
        if (r || fn < 0) return r;
        r = gs_runfn(vm, fn, 0);
        gso_del(&vm->m_s[vm->m_sp - 1]);
        vm->m_sp--;
        vm->m_env->DelFn(fn);
        return r;
    });
}

int gs_dofile(gsVM* vm, const char* path)
{
    return Load("gs_dofile", vm, path, true, gs_dobuffer);
}

int gs_dostring(gsVM* vm, const char* text)
{
    return Load("gs_dostring", vm, text, false, gs_dobuffer);
}

int gs_runfn(gsVM* vm, int f, int n)
{
    return D9_Guard("gs_runfn", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_runfn");
        D9_ASSERT_AS(vm->m_env, "vm->m_env!=NULL", "gs_runfn");
        const gsFn* fn = vm->m_env->GetFn(f);
        D9_ASSERT_AS(fn != nullptr, "fn!=NULL", "gs_runfn");
        if (fn && (fn->m_flags & GSFN_EXPORTED)) return vm->Call(f, n);
        int savedcb = vm->m_cb;
        vm->m_cb = vm->m_cp;
        int r = vm->Call(f, n);
        if (r == 0) {
            r = vm->Run();
            if (r != 0) vm->Recover();
        } else {
            // A call that could not start leaves its arguments; they go, so
            // the caller finds exactly one value in their place as always.
            for (int k = 0; k < n && vm->m_sp > vm->m_sb; k++) gso_del(&vm->m_s[--vm->m_sp]);
        }
        if (r != 0) vm->Push(gsObj{});
        vm->m_cb = savedcb;
        return r;
    });
}

int gs_runmain(gsVM* vm, const char* arg)
{
    int f = vm->m_env->FindFn("main");
    if (f < 0) {
        vm->Error(gsErr::UNKNOWNFUNC, -1, 0, "main");
        return gsErr::UNKNOWNFUNC;
    }
    gs_pushstr(vm, arg ? arg : "");
    int r = gs_runfn(vm, f, 1);
    gso_del(&vm->m_s[--vm->m_sp]);
    return r;
}

int gs_regfn(gsVM* vm, const char* name, gsNativeFn fn)
{
    return D9_Guard("gs_regfn", [&] {
        D9_ASSERT_AS(name != nullptr, "name!=NULL", "gs_regfn");
        D9_ASSERT_AS(vm->m_env != nullptr, "vm->m_env!=NULL", "gs_regfn");
        int i = vm->m_env->AddFn(name);
        if (i < 0) return -1;
        gsFn* f = vm->m_env->GetFn(i);
        f->m_flags = GSFN_EXPORTED;
        f->m_native = fn;
        return i;
    });
}

int gs_regint(gsVM* vm, const char* name, int value)
{
    return D9_Guard("gs_regint", [&] {
        D9_ASSERT_AS(name != nullptr, "name!=NULL", "gs_regint");
        D9_ASSERT_AS(vm->m_env != nullptr, "vm->m_env!=NULL", "gs_regint");
        int i = vm->m_env->AddVar(name);
        if (i >= 0) vm->m_env->GetVar(i)->m_value = gso_int(value);
        return i;
    });
}
