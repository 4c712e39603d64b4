/*
 * Builds the parser's syntax-tree nodes and tracks every constructed node on one intrusive list,
 * headed by the static m_memlinkhead and chained through m_memlink. Each constructor calls Link,
 * which resets the fields and pushes the node onto that list, before it sets children or a value.
 * DoneTree frees nodes by walking the tracking list, while DestroyTree walks children and sibling
 * chains. Append builds sibling lists through m_prev and m_next.
 */
#include "Engine/Gs/gsnode.h"

#include <cstddef>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gsasm.h"

gsNode* gsNode::m_memlinkhead = nullptr;

void gsNode::Link(int line, int32_t type, int32_t op)
{
    // Every field is reset, so children a constructor does not set stay null, and a node built
    // without text owns no string. The node becomes the new head, so the list runs newest first.
    m_type = type;
    m_line = line;
    m_op = op;
    m_int = 0;
    m_flt = 0.0f;
    m_str = nullptr;
    m_prev = nullptr;
    m_next = nullptr;
    for (gsNode*& c : m_child) c = nullptr;
    m_memlink = m_memlinkhead;
    m_memlinkhead = this;
}

gsNode::gsNode(int line, int32_t type, int32_t op, gsNode* child1, gsNode* child2, gsNode* child3, gsNode* child4)
{
    D9_Guard("gsNode::gsNode", [&] {
        Link(line, type, op);
        m_child[0] = child1;
        m_child[1] = child2;
        m_child[2] = child3;
        m_child[3] = child4;
    });
}

gsNode::gsNode(int line, int32_t type, int32_t op, int32_t value)
{
    D9_Guard("gsNode::gsNode", [&] {
        Link(line, type, op);
        m_int = value;
    });
}

gsNode::gsNode(int line, float value)
{
    D9_Guard("gsNode::gsNode", [&] {
        Link(line, GSNODE_CONST, GS_FLT);
        m_flt = value;
    });
}

gsNode::gsNode(int line, int32_t type, int32_t op, char* text, gsNode* child1, gsNode* child2)
{
    D9_Guard("gsNode::gsNode", [&] {
        Link(line, type, op);
        m_str = text;
        m_child[0] = child1;
        m_child[1] = child2;
    });
}

gsNode::~gsNode() noexcept(false)
{
    D9_Guard("gsNode::~gsNode", [&] {
        // Only m_str is freed here; children are released by the tree walks.
        if (m_str) D9_Free(m_str, __FILE__, __LINE__, "gsNode::~gsNode");
        m_str = nullptr;
    });
}

void gsNode::InitTree()
{
    D9_Guard("gsNode::InitTree", [&] {
        // The head must be empty, meaning the previous parse was closed by DoneTree.
        D9_ASSERT_IN(m_memlinkhead==NULL, "gsNode::InitTree");
        m_memlinkhead = nullptr;
    });
}

void gsNode::DoneTree(bool destroy)
{
    D9_Guard("gsNode::DoneTree", [&] {
        gsNode* node = m_memlinkhead;
        // The head is cleared first. With destroy false, the nodes are only dropped from tracking
        // and stay allocated.
        m_memlinkhead = nullptr;
        while (destroy && node) {
            // The link is read before the delete, because the node is gone afterwards.
            gsNode* next = node->m_memlink;
            D9_DeleteObj(node, __FILE__, __LINE__, "gsNode::DoneTree");
            node = next;
        }
    });
}

namespace {

// Iterative, so that neither long lists nor deep left-leaning expressions
// (a chain of additions nests as deep as it is long) can exhaust the stack:
// each child list is spliced in front of the nodes still to delete.
void DestroyNodes(gsNode* node)
{
    gsNode* pending = node;
    while (pending) {
        gsNode* n = pending;
        pending = n->m_next;
        for (gsNode* child : n->m_child) {
            if (!child) continue;
            // Example: while deleting A, whose child B has sibling C, with D pending, C's m_next
            // is set to D and pending becomes B, so B, C and D follow.
            gsNode* last = child;
            while (last->m_next) last = last->m_next;
            last->m_next = pending;
            pending = child;
        }
        D9_DeleteObj(n, __FILE__, __LINE__, "gsNode::DestroyTree");
    }
}

} // namespace

void gsNode::DestroyTree(gsNode* node)
{
    D9_Guard("gsNode::DestroyTree", [&] { DestroyNodes(node); });
}

gsNode* gsNode::Append(gsNode* list, gsNode* node)
{
    // A null node leaves the list unchanged. In an empty list the node becomes the head with
    // m_prev cleared. Otherwise the walk to the end takes time proportional to the list's length.
    if (!node) return list;
    if (!list) {
        node->m_prev = nullptr;
        return node;
    }
    gsNode* last = list;
    while (last->m_next) last = last->m_next;
    last->m_next = node;
    node->m_prev = last;
    return list;
}
