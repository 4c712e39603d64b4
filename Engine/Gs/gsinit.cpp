// Creation and destruction of the script system: the environment, the
// machine over it, the library every machine starts with, and the release of
// what a library holds for a machine. The one place above both the embedding
// interface and the libraries; neither knows the other.
#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gs.h"
#include "Engine/Gs/gslib_default.h"
#include "Engine/Gs/gslib_file.h"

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
