// The syntax tree of one DO9 source: what the grammar builds and the code
// generator walks.
//
// Every node made during a parse is also linked into one global list
// (m_memlink, headed by m_memlinkhead). The list, not the tree, frees the
// nodes of a failed parse; after a successful one it is forgotten and the
// tree is freed with DestroyTree once it has been compiled.
#pragma once

#include <cstdint>

// Node types; the numbers are fixed, the code generator switches on them.
enum : int32_t {
    GSNODE_NONE = 0, // never built; ignored wherever met
    GSNODE_ABORT = 1,
    GSNODE_ASG = 2,     // op SET; child1 var, child2 expr
    GSNODE_ASGSTEP = 3, // op INC or DEC; child1 var
    GSNODE_ASGOP = 4,   // op ADD ... SHL; child1 var, child2 expr
    GSNODE_ASGIDX = 5,  // op SETI; child1 var, child2 index, child3 value
    GSNODE_BLOCK = 6,   // child1 statement list (may be null)
    GSNODE_BREAK = 7,
    GSNODE_CALL = 8,    // str name; child1 argument list (may be null)
    GSNODE_CAST = 9,    // op type 1-6; child1 expr; str format or null
    GSNODE_OPCODE = 10, // op POP, STOP or BREAKPOINT
    GSNODE_CONTINUE = 11,
    GSNODE_DECVAR = 12,  // op 0 (var) or type 1-6; child1 GSNODE_IDD list
    GSNODE_DECFN = 13,   // str name (null for `func a, b`); child1 parameters or names; child2 body
    GSNODE_DEFINE = 14,  // str name; child1 a GSNODE_CONST
    GSNODE_DO = 15,      // child1 body, child2 condition
    GSNODE_IDD = 16,     // str name
    GSNODE_INDEX = 17,   // child1 var, child2 index
    GSNODE_IF = 18,      // child1 cond, child2 then, child3 else or null
    GSNODE_IFDEF = 19,   // str name; child1 the guarded directive
    GSNODE_COND = 20,    // child1 cond, child2 first, child3 second
    GSNODE_IFNDEF = 21,  // str name; child1 the guarded directive
    GSNODE_INCLUDE = 22, // str file name
    GSNODE_FOR = 23,     // child1 init, child2 cond, child3 step, child4 body
    GSNODE_GOTO = 24,    // str label
    GSNODE_LABEL = 25,   // str label
    GSNODE_NEW = 26,     // op GS_STR or GS_TAB; child1 size
    GSNODE_OP1 = 27,     // op GET, TYPEOF, SIZEOF, NOT, SGN or INV; child1 operand
    GSNODE_OP2 = 28,     // op a binary opcode or GETI; child1 left, child2 right
    GSNODE_CONST = 29,   // op value type: NUL, INT m_int, FLT m_flt, STR m_str (null: VOID), TAB child1 elements, PTR
    GSNODE_RETURN = 30,  // op 1 with a value (child1), 0 without
    GSNODE_SCOPE = 31,   // int scope number
    GSNODE_VAR = 32,     // op 0: str name; op 1: child1 the index expression of var(expr)
    GSNODE_WHILE = 33,   // child1 cond, child2 body
};

class gsNode {
public:
    // Every constructor records the given source line, zeroes what it is not
    // given and pushes the node on the memory list. A text passed in is a
    // tracked buffer that the node now owns.
    gsNode(int line, int32_t type, int32_t op, gsNode* child1, gsNode* child2 = nullptr, gsNode* child3 = nullptr,
           gsNode* child4 = nullptr);
    gsNode(int line, int32_t type, int32_t op, int32_t value);
    gsNode(int line, float value); // a GSNODE_CONST of type GS_FLT
    gsNode(int line, int32_t type, int32_t op, char* text, gsNode* child1 = nullptr, gsNode* child2 = nullptr);
    // Frees m_str unless its ownership was taken (the field set to null).
    // Neither children nor list neighbours are touched.
    virtual ~gsNode() noexcept(false);
    gsNode(const gsNode&) = delete;
    gsNode& operator=(const gsNode&) = delete;

    // Starts the memory list of a parse; it must be empty.
    static void InitTree();
    // Deletes every node on the memory list when destroy is set; forgets
    // the list in both cases.
    static void DoneTree(bool destroy);
    // Deletes a whole tree: the children, the nodes after it in its list,
    // then the node itself. Null is ignored.
    static void DestroyTree(gsNode* node);
    // Links node (and any chain it heads) after the last element of list
    // and returns the list; a null node changes nothing, a null list gives
    // node.
    static gsNode* Append(gsNode* list, gsNode* node);

    int32_t m_type;
    int32_t m_line;
    int32_t m_op;
    int32_t m_int;
    float m_flt;
    char* m_str;
    gsNode* m_prev;
    gsNode* m_next;
    gsNode* m_child[4];
    gsNode* m_memlink;

    static gsNode* m_memlinkhead;

private:
    void Link(int line, int32_t type, int32_t op);
};
