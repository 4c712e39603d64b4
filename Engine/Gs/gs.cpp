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
};

bool FromString(gsSource& src, const char* text)
{
    size_t n = strlen(text);
    src.text = static_cast<char*>(D9_Malloc(n + 2, __FILE__, __LINE__, "gs_source"));
    memcpy(src.text, text, n);
    src.text[n] = src.text[n + 1] = 0;
    src.size = (int)n + 2;
    return true;
}

// Reads a whole file through the file manager, so archives and resources
// are searched too.
bool FromFile(gsSource& src, const char* path)
{
    f9File* file = F9_FileOpen(path, 0);
    if (!file) return false;
    F9_FileSeek(file, 0, 2);
    int64_t length = F9_FileTell(file);
    F9_FileSeek(file, 0, 0);
    bool ok = length >= 0 && length < INT32_MAX - 2;
    if (ok) {
        src.text = static_cast<char*>(D9_Malloc((size_t)length + 2, __FILE__, __LINE__, "gs_source"));
        src.text[length] = src.text[length + 1] = 0;
        src.size = (int)length + 2;
        ok = F9_FileRead(src.text, length, file) == length;
    }
    F9_FileClose(file);
    return ok;
}

int FileError(gsVM* vm, const char* path)
{
    vm->Error(gsErr::FILEERROR, 0, 0, path);
    return gsErr::FILEERROR;
}

} // namespace

gsEnv* gs_initenv()
{
    return D9_Guard("gs_initenv", [&] {
        gsEnv* env = new (__FILE__, __LINE__, "gs_initenv") gsEnv{};
        env->Init();
        return env;
    });
}

void gs_doneenv(gsEnv* env)
{
    D9_Guard("gs_doneenv", [&] {
        if (!env) return;
        env->Done();
        D9_DeleteObj(env, __FILE__, __LINE__, "gs_doneenv");
    });
}

gsVM* gs_initvm(gsEnv* env, int n)
{
    return D9_Guard("gs_initvm", [&] {
        gsVM* vm = new (__FILE__, __LINE__, "gs_initvm") gsVM;
        vm->Init(n);
        vm->m_env = env;
        return vm;
    });
}

void gs_donevm(gsVM* vm)
{
    D9_Guard("gs_donevm", [&] {
        if (!vm) return;
        vm->Done();
        D9_DeleteObj(vm, __FILE__, __LINE__, "gs_donevm");
    });
}

gsVM* gs_init(int n)
{
    return D9_Guard("gs_init", [&] {
        gsVM* vm = gs_initvm(gs_initenv(), n);
        gslib_default(vm);
        return vm;
    });
}

void gs_done(gsVM* vm)
{
    D9_Guard("gs_done", [&] {
        if (!vm) return;
        gslib_filedone(vm);
        gs_doneenv(vm->m_env);
        vm->m_env = nullptr;
        gs_donevm(vm);
    });
}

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
    return D9_Guard("gs_compilebuffer", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_compilebuffer");
        D9_ASSERT_AS(vm && vm->m_env, "vm->m_env!=NULL", "gs_compilebuffer");
        if (!buffer || size == 0) return 0;
        gsNode* tree = nullptr;
        int r = gs_parse(vm, buffer, size, &tree, file);
        if (r || !tree) return r;
        gsCompiler* compiler = new (__FILE__, __LINE__, "gs_compilebuffer") gsCompiler;
        compiler->SetFile(file);
        r = compiler->CompileProgram(vm, tree);
        D9_DeleteObj(compiler, __FILE__, __LINE__, "gs_compilebuffer");
        gsNode::DestroyTree(tree);
        return r;
    });
}

int gs_compilefile(gsVM* vm, const char* path)
{
    return D9_Guard("gs_compilefile", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_compilefile");
        if (!path || !path[0]) return 0;
        gsSource src;
        if (!FromFile(src, path)) return FileError(vm, path);
        return gs_compilebuffer(vm, src.text, src.size, path);
    });
}

int gs_compilestring(gsVM* vm, const char* text)
{
    return D9_Guard("gs_compilestring", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_compilestring");
        if (!text || !text[0]) return 0;
        gsSource src;
        FromString(src, text);
        return gs_compilebuffer(vm, src.text, src.size, nullptr);
    });
}

int gs_dobuffer(gsVM* vm, const char* buffer, int size, const char* file)
{
    return D9_Guard("gs_dobuffer", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_dobuffer");
        D9_ASSERT_AS(vm && vm->m_env, "vm->m_env!=NULL", "gs_dobuffer");
        if (!buffer || size == 0) return 0;
        gsNode* tree = nullptr;
        int r = gs_parse(vm, buffer, size, &tree, file);
        if (r || !tree) return r;
        int fn = -1;
        gsCompiler* compiler = new (__FILE__, __LINE__, "gs_dobuffer") gsCompiler;
        r = compiler->CompileFunction(vm, tree, fn);
        D9_DeleteObj(compiler, __FILE__, __LINE__, "gs_dobuffer");
        gsNode::DestroyTree(tree);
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
    return D9_Guard("gs_dofile", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_dofile");
        if (!path || !path[0]) return 0;
        gsSource src;
        if (!FromFile(src, path)) return FileError(vm, path);
        return gs_dobuffer(vm, src.text, src.size, path);
    });
}

int gs_dostring(gsVM* vm, const char* text)
{
    return D9_Guard("gs_dostring", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gs_dostring");
        if (!text || !text[0]) return 0;
        gsSource src;
        FromString(src, text);
        return gs_dobuffer(vm, src.text, src.size, nullptr);
    });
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
