/*
 * Turns parse trees into bytecode for the environment's functions. CompileProgram walks the
 * top-level nodes (variable and function declarations, directives); CompileFunction compiles a
 * statement list into a fresh temporary function. Code appends each instruction to the function
 * m_fn and records its source line. Jumps are written with placeholder operands that are filled in
 * later: by Patch for if and ?:, by Link when a loop ends (break and continue), and by LinkGoto
 * when the function ends (goto). The local symbol table and goto table belong to one function at a
 * time and are cleared afterwards, and each entry point requires m_mode to be GSC_NONE.
 */
#include "Engine/Gs/gscompiler.h"

#include <cstdio>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gsnode.h"
#include "Engine/Gs/gsvm.h"

namespace {

// Placeholder operands of break and continue until their loop links them.
const int32_t kBreak = -10000;
// LinkGoto reads any JMP with a negative operand as ~index into the goto table. An unlinked kBreak
// therefore reads as entry 9999, and with fewer gotos than that it is reported as an invalid jump.
const int32_t kContinue = -10001;
// Every growable array gains 128 elements each time it fills.
const int kGrow = 128;

// A file that includes itself would recurse without end.
const int kMaxIncludeDepth = 16;

// Ensures room for element number count. For example, count 128 with cap 128 raises cap to 256 and
// reallocates. Each caller adds one element at a time, so one step of kGrow is enough.
template <class T>
void Reserve(T*& array, int count, int& cap, const char* function)
{
    if (count < cap) return;
    cap += kGrow;
    array = static_cast<T*>(D9_Realloc(array, sizeof(T) * (size_t)cap, __FILE__, __LINE__, function));
}

} // namespace

// m_include is the callback that compiles a file named by #include; it returns an error code.
gsCompiler::gsCompiler(gsIncludeFn include)
    : m_mode(GSC_NONE), m_fn(-1), m_include(include), m_vm(nullptr), m_env(nullptr), m_file(nullptr), m_line(0),
      m_abort(false), m_codecap(0), m_strcap(0), m_linecap(0), m_sym(nullptr), m_symcnt(0), m_symcap(0),
      m_goto(nullptr), m_gotocnt(0), m_gotocap(0)
{}

gsCompiler::~gsCompiler()
{
    // Only the arrays are freed. The names they hold point into the parse tree and are not owned.
    if (m_sym) D9_Free(m_sym, __FILE__, __LINE__, "gsCompiler::SymDestroy");
    if (m_goto) D9_Free(m_goto, __FILE__, __LINE__, "gsCompiler::GotoDestroy");
}

// Reports the error with the current line and file to the machine's handler, if one is set. It
// returns the code, so callers can write return Fail(...).
int gsCompiler::Fail(int32_t code, int32_t param1, int32_t param2, const char* text)
{
    if (m_vm && m_vm->m_errhandler) {
        gsErrorInfo info{code, param1, param2, text, m_line, m_file};
        m_vm->m_errhandler(m_vm, &info);
    }
    return code;
}

/* program -> { decvar | decfn | cdir } */
int gsCompiler::CompileProgram(gsVM* vm, gsNode* tree)
{
    // Compilation stops at the first error or at #abort. Symbols and gotos are then cleared and
    // the mode is reset, so the compiler can be used again.
    return D9_Guard("gsCompiler::CompileProgram", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gsCompiler::CompileProgram");
        D9_ASSERT_AS(tree != nullptr, "tree!=NULL", "gsCompiler::CompileProgram");
        D9_ASSERT_AS(m_mode == GSC_NONE, "m_mode==GSC_NONE", "gsCompiler::CompileProgram");
        m_mode = GSC_PROGRAM;
        m_vm = vm;
        m_env = vm->m_env;
        m_abort = false;
        int err = 0;
        for (gsNode* node = tree; node && !err && !m_abort; node = node->m_next) {
            m_line = node->m_line;
            switch (node->m_type) {
            case GSNODE_NONE: break;
            case GSNODE_DECVAR: err = CompileDecl(node); break;
            case GSNODE_DECFN: err = CompileDecFn(node); break;
            default: err = CompileDir(node); break;
            }
        }
        SymClear();
        m_gotocnt = 0;
        m_mode = GSC_NONE;
        return err;
    });
}

// On error CompileCode drops the function and sets m_fn to -1, so fn comes back as -1.
int gsCompiler::CompileFunction(gsVM* vm, gsNode* tree, int& fn)
{
    return D9_Guard("gsCompiler::CompileFunction", [&] {
        D9_ASSERT_AS(vm != nullptr, "vm!=NULL", "gsCompiler::CompileFunction");
        D9_ASSERT_AS(m_mode == GSC_NONE, "m_mode==GSC_NONE", "gsCompiler::CompileFunction");
        m_mode = GSC_FUNCTION;
        m_vm = vm;
        m_env = vm->m_env;
        char name[32];
        snprintf(name, sizeof(name), "__fn%i", m_vm->m_tempcount++);
        StartFunction(m_env->AddFn(name), GSFN_SCRIPT | GSFN_TEMP);
        int err = CompileCode(tree);
        SymClear();
        m_gotocnt = 0;
        m_mode = GSC_NONE;
        fn = m_fn;
        return err;
    });
}

/* decvar -> TOK_VAR decidd_lst | deftip decidd_lst */
int gsCompiler::CompileDecl(gsNode* node)
{
    // node->m_op is the declared type. A name already used by a function is refused, and so is an
    // existing variable whose non-NUL type differs.
    for (gsNode* n = node->m_child[0]; n; n = n->m_next) {
        D9_ASSERT_AS(n->m_type == GSNODE_IDD, "n->m_type==GSNODE_IDD", "gsCompiler::CompileProgram");
        if (m_env->FindFn(n->m_str) >= 0) return Fail(gsErr::REDECLARATION, 1, 2, n->m_str);
        int v = m_env->FindVar(n->m_str);
        if (v >= 0) {
            int32_t type = m_env->GetVar(v)->m_value.type;
            if (type != GS_NUL && type != node->m_op) return Fail(gsErr::REDECLARATION, 1, 1, n->m_str);
        }
        v = m_env->AddVar(n->m_str);
        if (v >= 0) m_env->GetVar(v)->m_value.type = node->m_op;
    }
    return 0;
}

/* decfn -> TOK_FUNC TOK_IDD '(' [decidd_lst] ')' '{' stmcod_lst '}' | TOK_FUNC decidd_lst */
int gsCompiler::CompileDecFn(gsNode* node)
{
    // A node without a name is a forward declaration ("func a, b"). It only registers the function
    // names, with no code.
    if (!node->m_str) {
        for (gsNode* n = node->m_child[0]; n; n = n->m_next) {
            if (m_env->FindVar(n->m_str) >= 0) return Fail(gsErr::REDECLARATION, 2, 1, n->m_str);
            if (m_env->FindFn(n->m_str) < 0) m_env->AddFn(n->m_str);
        }
        return 0;
    }
    const char* name = node->m_str;
    if (m_env->FindVar(name) >= 0) return Fail(gsErr::REDECLARATION, 2, 1, name);
    int f = m_env->FindFn(name);
    // An existing function may be given a body only while its flags carry GSFN_DECLARED; any other
    // existing function is a redefinition.
    if (f >= 0 && !(m_env->GetFn(f)->m_flags & GSFN_DECLARED)) return Fail(gsErr::REDECLARATION, 2, 2, name);
    StartFunction(m_env->AddFn(name), GSFN_SCRIPT);
    gsFn* fn = m_env->GetFn(m_fn);
    // Parameters become the first locals, 0 to n - 1 in order. A clash with a function, a global
    // or an earlier parameter drops the half-built function.
    for (gsNode* p = node->m_child[0]; p; p = p->m_next) {
        int err = 0;
        if (m_env->FindFn(p->m_str) >= 0)
            err = Fail(gsErr::REDECLARATION, 0, 2, p->m_str);
        else if (m_env->FindVar(p->m_str) >= 0)
            err = Fail(gsErr::REDECLARATION, 0, 1, p->m_str);
        else if (SymFind(p->m_str) >= 0)
            err = Fail(gsErr::REDECLARATION, 0, 0, p->m_str);
        if (err) {
            DropFunction();
            SymClear();
            return err;
        }
        SymAdd(p->m_str);
        fn->m_params++;
    }
    fn->m_file = gs_strdup(m_file);
    return CompileCode(node->m_child[1]);
}

/* cdir -> #abort | #def | #ifdef | #ifndef | #include | #scope */
int gsCompiler::CompileDir(gsNode* node)
{
    switch (node->m_type) {
    case GSNODE_ABORT: m_abort = true; return 0;
    case GSNODE_DEFINE: return CompileDefine(node);
    case GSNODE_IFDEF:
    case GSNODE_IFNDEF: {
        // #ifdef and #ifndef test only whether a global variable exists (#def names included), and
        // they govern just the one directive in their child.
        bool defined = m_env->FindVar(node->m_str) >= 0;
        return defined == (node->m_type == GSNODE_IFDEF) ? CompileDir(node->m_child[0]) : 0;
    }
    case GSNODE_INCLUDE: {
        // The depth is kept on the machine because an include recurses through the callback into a
        // new compile. The depth is decremented whatever the callback returns.
        if (m_vm->m_includedepth >= kMaxIncludeDepth) return Fail(gsErr::FILEERROR, kMaxIncludeDepth, 0, node->m_str);
        m_vm->m_includedepth++;
        int err = m_include(m_vm, node->m_str);
        m_vm->m_includedepth--;
        return err;
    }
    case GSNODE_SCOPE: m_env->m_scope = node->m_int; return 0;
    default: return Fail(gsErr::UNKNOWNNODE, node->m_type, 0, nullptr);
    }
}

/* #def name constant */
int gsCompiler::CompileDefine(gsNode* node)
{
    // A new constant is marked with variable flag 1. For an existing variable, a NUL-typed value
    // changes nothing, and a different non-NUL type is an error.
    const char* name = node->m_str;
    gsNode* value = node->m_child[0];
    if (m_env->FindFn(name) >= 0) return Fail(gsErr::REDECLARATION, 1, 2, name);
    int v = m_env->FindVar(name);
    if (v < 0) {
        v = m_env->AddVar(name);
        m_env->GetVar(v)->m_flags = 1;
    } else {
        int32_t type = m_env->GetVar(v)->m_value.type;
        if (value->m_op == GS_NUL) return 0;
        if (type != GS_NUL && type != value->m_op) return Fail(gsErr::REDECLARATION, 1, 1, name);
    }
    gsObj& slot = m_env->GetVar(v)->m_value;
    // The old value is freed before it is replaced, so a string held by an earlier #def is not
    // leaked.
    gso_del(&slot);
    slot = gsObj{};
    slot.type = value->m_op;
    switch (value->m_op) {
    case GS_INT: slot.i = value->m_int; break;
    case GS_FLT: slot.f = value->m_flt; break;
    case GS_STR: gso_strset(&slot, value->m_str); break;
    default: break;
    }
    return 0;
}

void gsCompiler::StartFunction(int fn, int32_t flags)
{
    m_fn = fn;
    m_env->GetFn(fn)->m_flags = flags;
    // The capacities belong to the function being started. Resetting them to 0 makes the first
    // Reserve on each array reallocate.
    m_codecap = m_strcap = m_linecap = 0;
}

void gsCompiler::DropFunction()
{
    m_env->DelFn(m_fn);
    m_fn = -1;
}

/* function body */
int gsCompiler::CompileCode(gsNode* body)
{
    // Line numbers restart at 1. A successful body gets a final RET 0, so running off the end
    // returns no value, and its locals count is parameters plus implicit locals.
    m_line = 1;
    int err = CompileNodes(body);
    if (!err) err = LinkGoto();
    if (!err) {
        Code(gsOp::RET, 0);
        m_env->GetFn(m_fn)->m_locals = m_symcnt;
    } else {
        DropFunction();
    }
    SymClear();
    m_gotocnt = 0;
    return err;
}

int gsCompiler::CompileNodes(gsNode* list)
{
    for (gsNode* node = list; node; node = node->m_next) {
        m_line = node->m_line;
        int err = 0;
        switch (node->m_type) {
        case GSNODE_NONE: break;
        case GSNODE_ASG:
            if (!(err = CompileExp(node->m_child[0])) && !(err = CompileExp(node->m_child[1]))) Code(gsOp::SET, 0);
            break;
        case GSNODE_ASGSTEP:
        case GSNODE_ASGOP:
            // The target is compiled twice. The first copy stays on the stack as SET's destination
            // and GET reads the second. ASGSTEP has no operand expression, so only the operator
            // follows.
            if ((err = CompileExp(node->m_child[0])) || (err = CompileExp(node->m_child[0]))) break;
            Code(gsOp::GET, 0);
            if (node->m_type == GSNODE_ASGOP && (err = CompileExp(node->m_child[1]))) break;
            Code(node->m_op, 0);
            Code(gsOp::SET, 0);
            break;
        case GSNODE_ASGIDX:
            if ((err = CompileExp(node->m_child[0])) || (err = CompileExp(node->m_child[1])) ||
                (err = CompileExp(node->m_child[2])))
                break;
            Code(gsOp::SETI, 0);
            break;
        case GSNODE_OPCODE: Code(node->m_op, 0); break;
        case GSNODE_BLOCK: err = CompileNodes(node->m_child[0]); break;
        case GSNODE_BREAK: Code(gsOp::JMP, kBreak); break;
        case GSNODE_CONTINUE: Code(gsOp::JMP, kContinue); break;
        case GSNODE_CALL: err = CompileCall(node); break;
        case GSNODE_IF: {
            if ((err = CompileExp(node->m_child[0]))) break;
            // JZ is patched to just past the then-branch. With an else, it points at the else code
            // instead, and the JMP that ends the then-branch skips over it.
            int j = Code(gsOp::JZ, -1);
            if ((err = CompileNodes(node->m_child[1]))) break;
            if (node->m_child[2]) {
                int k = Code(gsOp::JMP, -1);
                Patch(j, m_env->GetFn(m_fn)->m_codesize);
                if ((err = CompileNodes(node->m_child[2]))) break;
                Patch(k, m_env->GetFn(m_fn)->m_codesize);
            } else {
                Patch(j, m_env->GetFn(m_fn)->m_codesize);
            }
            break;
        }
        case GSNODE_WHILE:
        case GSNODE_DO:
        case GSNODE_FOR: err = CompileLoop(node); break;
        case GSNODE_GOTO:
        case GSNODE_LABEL: err = CompileJump(node); break;
        case GSNODE_RETURN:
            // A nonzero m_op means a value was returned, and RET's operand 1 tells the machine one
            // value is on the stack.
            if (node->m_op && (err = CompileExp(node->m_child[0]))) break;
            Code(gsOp::RET, node->m_op ? 1 : 0);
            break;
        default: err = Fail(gsErr::UNKNOWNNODE, node->m_type, 0, nullptr); break;
        }
        if (err) return err;
    }
    return 0;
}

/* stmwhile, stmdo, stmfor */
int gsCompiler::CompileLoop(gsNode* node)
{
    // The current code size is the index the next instruction will get.
    auto Count = [&] { return m_env->GetFn(m_fn)->m_codesize; };
    int err;
    switch (node->m_type) {
    // The layout is b: condition, a: JZ end, body, JMP b, end. Link covers a+1 to Count()-2, which
    // is the body without the closing JMP. For example, a JZ at 2, body at 3 to 5 and JMP at 6
    // give Count() 7 and link 3 to 5.
    case GSNODE_WHILE: {
        int b = Count();
        if ((err = CompileExp(node->m_child[0]))) return err;
        int a = Code(gsOp::JZ, -1);
        if ((err = CompileNodes(node->m_child[1]))) return err;
        Code(gsOp::JMP, b);
        Patch(a, Count());
        Link(a + 1, Count() - 2, Count(), b);
        return 0;
    }
    // continue jumps to c, the condition after the body. break jumps past the closing JNZ.
    case GSNODE_DO: {
        int b = Count();
        if ((err = CompileNodes(node->m_child[0]))) return err;
        int c = Count();
        if ((err = CompileExp(node->m_child[1]))) return err;
        Code(gsOp::JNZ, b);
        Link(b, c - 1, Count(), c);
        return 0;
    }
    // Children are 0 init, 1 condition, 3 body, 2 step. The step is compiled after the body, so
    // continue goes to c (the step) and break to the end.
    default: {
        if ((err = CompileNodes(node->m_child[0]))) return err;
        int b = Count();
        if ((err = CompileExp(node->m_child[1]))) return err;
        int a = Code(gsOp::JZ, -1);
        if ((err = CompileNodes(node->m_child[3]))) return err;
        int c = Count();
        if ((err = CompileNodes(node->m_child[2]))) return err;
        Code(gsOp::JMP, b);
        Patch(a, Count());
        // Inner loops have already linked their own break and continue, so this scan only changes
        // jumps that belong to this loop.
        Link(a + 1, c - 1, Count(), c);
        return 0;
    }
    }
}

/* goto label; | label: */
int gsCompiler::CompileJump(gsNode* node)
{
    // A goto to a label already seen gets its address. Otherwise the goto gets ~i (entry 2 gives
    // -3), which LinkGoto resolves once the whole body is compiled.
    int i = GotoFind(node->m_str);
    int count = m_env->GetFn(m_fn)->m_codesize;
    if (node->m_type == GSNODE_GOTO) {
        if (i < 0) i = GotoAdd(node->m_str, -1, m_line);
        Code(gsOp::JMP, m_goto[i].target >= 0 ? m_goto[i].target : ~i);
        return 0;
    }
    if (i < 0) {
        GotoAdd(node->m_str, count, m_line);
        return 0;
    }
    // A label first met through a goto has target -1 until now. A second definition of the same
    // label is an error.
    if (m_goto[i].target >= 0) return Fail(gsErr::LABELEXISTS, 0, 0, node->m_str);
    m_goto[i].target = count;
    return 0;
}

void gsCompiler::Link(int first, int last, int breakto, int continueto)
{
    gsInstr* code = m_env->GetFn(m_fn)->m_code;
    for (int k = first; k <= last; k++) {
        if (code[k].op != gsOp::JMP) continue;
        if (code[k].operand == kBreak) code[k].operand = breakto;
        if (code[k].operand == kContinue) code[k].operand = continueto;
    }
}

int gsCompiler::LinkGoto()
{
    gsFn* fn = m_env->GetFn(m_fn);
    for (int k = 0; k < fn->m_codesize; k++) {
        gsInstr& in = fn->m_code[k];
        if (in.op != gsOp::JMP || in.operand >= 0) continue;
        // A label that was named by a goto but never defined is reported at the line of its first
        // mention.
        int i = ~in.operand;
        if (i < 0 || i >= m_gotocnt) {
            m_line = m_env->GetLineInfo(m_fn, k);
            return Fail(gsErr::LABELNOTFOUND, in.operand, 0, "invalid jump");
        }
        if (m_goto[i].target < 0) {
            m_line = m_goto[i].line;
            return Fail(gsErr::LABELNOTFOUND, 0, 0, m_goto[i].name);
        }
        in.operand = m_goto[i].target;
    }
    return 0;
}

int gsCompiler::CompileExp(gsNode* node)
{
    D9_ASSERT_AS(node != nullptr, "node!=NULL", "gsCompiler::CompileExp");
    if (!node) return gsErr::UNKNOWNNODE;
    m_line = node->m_line;
    int err;
    switch (node->m_type) {
    case GSNODE_CALL: return CompileCall(node);
    case GSNODE_CAST:
        if ((err = CompileExp(node->m_child[0]))) return err;
        // With a format, the format text is pushed as well, and adding 128 to the type tells CAST
        // that a format is on the stack.
        if (node->m_str) {
            Code(gsOp::PUSHSTR, StrAdd(node->m_str));
            Code(gsOp::CAST, node->m_op + 128);
        } else {
            Code(gsOp::CAST, node->m_op);
        }
        return 0;
    case GSNODE_INDEX:
        if ((err = CompileExp(node->m_child[0])) || (err = CompileExp(node->m_child[1]))) return err;
        Code(gsOp::IDX, 0);
        return 0;
    case GSNODE_COND: {
        if ((err = CompileExp(node->m_child[0]))) return err;
        int a = Code(gsOp::JZ, -1);
        if ((err = CompileExp(node->m_child[1]))) return err;
        int b = Code(gsOp::JMP, -1);
        Patch(a, m_env->GetFn(m_fn)->m_codesize);
        if ((err = CompileExp(node->m_child[2]))) return err;
        Patch(b, m_env->GetFn(m_fn)->m_codesize);
        return 0;
    }
    case GSNODE_NEW:
    case GSNODE_OP1:
        if ((err = CompileExp(node->m_child[0]))) return err;
        // NEW takes the type as its operand. Other unary operators emit their own opcode with
        // operand 0.
        Code(node->m_type == GSNODE_NEW ? gsOp::NEW : node->m_op, node->m_type == GSNODE_NEW ? node->m_op : 0);
        return 0;
    case GSNODE_OP2: return CompileChain(node);
    case GSNODE_CONST:
        switch (node->m_op) {
        case GS_NUL: Code(gsOp::PUSHNUL, 0); return 0;
        case GS_INT: Code(gsOp::PUSHINT, node->m_int); return 0;
        case GS_FLT: {
            int32_t bits;
            // PUSHFLT carries the float's bit pattern in its integer operand.
            memcpy(&bits, &node->m_flt, sizeof(bits));
            Code(gsOp::PUSHFLT, bits);
            return 0;
        }
        case GS_STR: Code(gsOp::PUSHSTR, StrAdd(node->m_str)); return 0;
        case GS_TAB: {
            int n = 0;
            // Elements are pushed in source order, and PUSHTAB takes their count.
            for (gsNode* e = node->m_child[0]; e; e = e->m_next, n++)
                if ((err = CompileExp(e))) return err;
            Code(gsOp::PUSHTAB, n);
            return 0;
        }
        case GS_PTR: Code(gsOp::PUSHPTR, 0); return 0;
        default: return Fail(gsErr::UNKNOWNNODE, node->m_type, 0, nullptr);
        }
    case GSNODE_VAR: return CompileVar(node);
    default: return Fail(gsErr::UNKNOWNNODE, node->m_type, 0, nullptr);
    }
}

/* expr -> expr op expr
   Left-nested chains (a+b+c+...) are as long as the source makes them, so
   they are compiled without recursing down the left side: the left links are
   reversed on the way down and restored on the way back up. */
int gsCompiler::CompileChain(gsNode* top)
{
    // For (a+b)+c, the descent leaves node = a and reverses the links so that the inner + points
    // back at the outer one. The climb emits a, b, +, c, + and restores each left child. Restoring
    // continues after an error, so the tree is always left intact.
    gsNode *node = top, *below = nullptr;
    while (node->m_type == GSNODE_OP2) {
        gsNode* left = node->m_child[0];
        node->m_child[0] = below;
        below = node;
        node = left;
    }
    int err = CompileExp(node);
    while (below) {
        gsNode* up = below->m_child[0];
        below->m_child[0] = node;
        if (!err && !(err = CompileExp(below->m_child[1]))) Code(below->m_op, 0);
        node = below;
        below = up;
    }
    return err;
}

/* var -> TOK_IDD | TOK_VAR '(' expr ')' */
int gsCompiler::CompileVar(gsNode* node)
{
    // m_op 1 marks var(expr), whose variable is looked up at run time by VAR.
    if (node->m_op == 1) {
        int err = CompileExp(node->m_child[0]);
        if (!err) Code(gsOp::VAR, 0);
        return err;
    }
    const char* name = node->m_str;
    // Locals are searched first, then globals. A function name is an error, and any other unknown
    // name silently becomes a new local.
    int i = SymFind(name);
    if (i >= 0) {
        Code(gsOp::PUSHLOC, i);
        return 0;
    }
    i = m_env->FindVar(name);
    if (i >= 0) {
        Code(gsOp::PUSHGLB, i);
        return 0;
    }
    if (m_env->FindFn(name) >= 0) return Fail(gsErr::REDECLARATION, 0, 2, name);
    Code(gsOp::PUSHLOC, SymAdd(name));
    return 0;
}

/* callfn -> TOK_IDD '(' [expr_lst] ')' */
int gsCompiler::CompileCall(gsNode* node)
{
    D9_ASSERT_AS(node->m_type == GSNODE_CALL, "node->m_type==GSNODE_CALL", "gsCompiler::CompileCall");
    D9_ASSERT_AS(node->m_str != nullptr, "node->m_str!=NULL", "gsCompiler::CompileCall");
    int n = 0, err;
    for (gsNode* arg = node->m_child[0]; arg; arg = arg->m_next, n++)
        if ((err = CompileExp(arg))) return err;
    m_line = node->m_line;
    // For call(...), the last argument takes the place that PUSHINT f has in a named call, so
    // call(a, b, f) runs f with two arguments.
    if (strcmp(node->m_str, "call") == 0) {
        if (n == 0) return Fail(gsErr::BADARGCOUNT, 1, 0, nullptr);
        Code(gsOp::CALL, n - 1);
        return 0;
    }
    int f = m_env->FindFn(node->m_str);
    // A function not yet known is registered so that it can be defined later, and its index is
    // pushed as an integer.
    if (f < 0) f = m_env->AddFn(node->m_str);
    Code(gsOp::PUSHINT, f);
    Code(gsOp::CALL, n);
    return 0;
}

int gsCompiler::Code(int32_t op, int32_t operand)
{
    gsFn* fn = m_env->GetFn(m_fn);
    Reserve(fn->m_code, fn->m_codesize, m_codecap, "gsCompiler::Code");
    // The returned index is what Patch needs to fill in a placeholder later.
    int index = fn->m_codesize++;
    fn->m_code[index] = gsInstr{op, operand};
    LineInfo(m_line, index);
    return index;
}

void gsCompiler::Patch(int index, int32_t target)
{
    m_env->GetFn(m_fn)->m_code[index].operand = target;
}

void gsCompiler::LineInfo(int line, int index)
{
    gsFn* fn = m_env->GetFn(m_fn);
    if (fn->m_linesize > 0 && (fn->m_line[fn->m_linesize - 1] >> 16) == (int16_t)line) return;
    Reserve(fn->m_line, fn->m_linesize, m_linecap, "gsCompiler::LineInfo");
    fn->m_line[fn->m_linesize++] = (int32_t)(((uint32_t)line << 16) | ((uint32_t)index & 0xFFFF));
}

// The function gets its own copy: compound assignments compile their target
// twice, and a text taken from the tree would be gone the second time.
int gsCompiler::StrAdd(const char* text)
{
    gsFn* fn = m_env->GetFn(m_fn);
    Reserve(fn->m_str, fn->m_strsize, m_strcap, "gsCompiler::StrAdd");
    fn->m_str[fn->m_strsize] = gs_strdup(text);
    return fn->m_strsize++;
}

int gsCompiler::SymAdd(const char* name)
{
    Reserve(m_sym, m_symcnt, m_symcap, "gsCompiler::SymAdd");
    // The name is not copied. It points into the parse tree, which outlives the compilation.
    m_sym[m_symcnt] = name;
    m_symhash.Add(name, m_symcnt);
    return m_symcnt++;
}

int gsCompiler::SymFind(const char* name)
{
    int i;
    return m_symhash.Find(name, &i) ? i : -1;
}

void gsCompiler::SymClear()
{
    // The array keeps its storage for the next function; only the count and the hash are reset.
    m_symhash.Reset();
    m_symcnt = 0;
}

int gsCompiler::GotoAdd(const char* name, int target, int line)
{
    Reserve(m_goto, m_gotocnt, m_gotocap, "gsCompiler::GotoAdd");
    // The target is -1 until the label is seen, and the line is where the name was first
    // mentioned.
    m_goto[m_gotocnt] = gsGoto{name, target, line};
    return m_gotocnt++;
}

int gsCompiler::GotoFind(const char* name)
{
    for (int i = 0; i < m_gotocnt; i++)
        if (strcmp(m_goto[i].name, name) == 0) return i;
    return -1;
}
