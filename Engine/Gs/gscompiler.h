// The code generator: turns a syntax tree into globals, #def constants and
// functions of the environment. One compiler per compiled source; compile
// errors go to the machine's error handler and end the compilation.
#pragma once

#include <cstdint>

#include "Engine/Gs/gsutil.h"

class gsVM;
class gsEnv;
class gsNode;

// Compiles the file that an #include names into the machine's environment,
// with a compiler of its own; returns 0 or the error code that stopped it.
typedef int (*gsIncludeFn)(gsVM* vm, const char* path);

#define GSC_NONE 0
#define GSC_PROGRAM 1
#define GSC_FUNCTION 2

class gsCompiler {
public:
    explicit gsCompiler(gsIncludeFn include);
    ~gsCompiler();
    gsCompiler(const gsCompiler&) = delete;
    gsCompiler& operator=(const gsCompiler&) = delete;

    // The source's file name (null for strings), copied into each function
    // defined; the caller keeps it alive during the compilation.
    void SetFile(const char* file) { m_file = file; }

    // Declarations, directives and function definitions into the environment.
    int CompileProgram(gsVM* vm, gsNode* tree);
    // The whole tree as the body of a new temporary function; fn receives its
    // index, -1 on failure.
    int CompileFunction(gsVM* vm, gsNode* tree, int& fn);

    int32_t m_mode;
    int32_t m_fn;

private:
    struct gsGoto {
        const char* name;
        int target; // -1 while only jumped to
        int line;   // of the first mention
    };

    int CompileDecl(gsNode* node);
    int CompileDecFn(gsNode* node);
    int CompileDir(gsNode* node);
    int CompileDefine(gsNode* node);
    int CompileCode(gsNode* body);
    int CompileNodes(gsNode* list);
    int CompileLoop(gsNode* node);
    int CompileJump(gsNode* node);
    int CompileExp(gsNode* node);
    int CompileChain(gsNode* top);
    int CompileVar(gsNode* node);
    int CompileCall(gsNode* node);
    void Link(int first, int last, int breakto, int continueto);
    int LinkGoto();
    int Code(int32_t op, int32_t operand);
    void Patch(int index, int32_t target);
    void LineInfo(int line, int index);
    int StrAdd(const char* text);
    int SymAdd(const char* name);
    int SymFind(const char* name);
    void SymClear();
    int GotoAdd(const char* name, int target, int line);
    int GotoFind(const char* name);
    void StartFunction(int fn, int32_t flags);
    void DropFunction();
    int Fail(int32_t code, int32_t param1, int32_t param2, const char* text);

    gsIncludeFn m_include;
    gsVM* m_vm;
    gsEnv* m_env;
    const char* m_file;
    int m_line;
    bool m_abort;
    int m_codecap, m_strcap, m_linecap;

    const char** m_sym;
    int m_symcnt, m_symcap;
    gsHash m_symhash;

    gsGoto* m_goto;
    int m_gotocnt, m_gotocap;
};
