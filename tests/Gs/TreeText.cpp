/*
 * Renders a parsed script tree of gsNode sibling lists as one line of text, so tests can compare
 * whole trees with string literals. TreeText prints the top-level list; List joins siblings with
 * spaces and marks broken back links, and Node prints each node as a parenthesised type name
 * followed by its operator, string and children, each child list through List again. Constants and
 * plain variables are printed bare, and with lines set every node gets an @line suffix. Names come
 * from tables indexed by enum value, and values outside a table show as ? and the number. Framed
 * adds two NUL bytes after source text.
 */
#include "tests/Gs/TreeText.h"

#include <cstdio>

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsnode.h"

namespace {

// Indexed directly by a constant's or cast's type value, so the order has to follow the GS_ value
// types.
const char* const kTypeNames[] = {"NUL", "INT", "FLT", "STR", "TAB", "REF", "PTR"};

const char* const kNodeNames[] = {"NONE",   "ABORT",   "ASG",    "ASGSTEP", "ASGOP",    "ASGIDX", "BLOCK",
                                  "BREAK",  "CALL",    "CAST",   "OPCODE",  "CONTINUE", "DECVAR", "DECFN",
                                  "DEFINE", "DO",      "IDD",    "INDEX",   "IF",       "IFDEF",  "COND",
                                  "IFNDEF", "INCLUDE", "FOR",    "GOTO",    "LABEL",    "NEW",    "OP1",
                                  "OP2",    "CONST",   "RETURN", "SCOPE",   "VAR",      "WHILE"};

// Built from gsops.def, so the names stay in gsOp order.
const char* const kOpNames[] = {
#define GS_OP(name, listing, step) #name,
#include "Engine/Gs/gsops.def"
#undef GS_OP
};

std::string Name(const char* const* names, int count, int i)
{
    // Out-of-range values stay visible: Name(kTypeNames, 7, 9) gives ?9.
    return i >= 0 && i < count ? names[i] : "?" + std::to_string(i);
}

std::string TypeName(int t)
{
    return Name(kTypeNames, 7, t);
}

std::string Quoted(const char* s)
{
    std::string out = "\"";
    for (; *s; s++) {
        unsigned char c = (unsigned char)*s;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 32 || c >= 127) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

std::string Float(float f)
{
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so 0.1f prints as
    // 0.100000001f.
    snprintf(text, sizeof text, "%.9gf", f);
    return text;
}

std::string Node(const gsNode* n, bool lines);

std::string List(const gsNode* n, bool lines, const char* open, const char* close)
{
    std::string out;
    const gsNode* prev = nullptr;
    int count = 0;
    for (const gsNode* e = n; e; prev = e, e = e->m_next, count++) {
        if (count) out += ' ';
        // A node whose m_prev is not the sibling before it (null for the first) gets !prev, so
        // broken back links show in the text.
        if (e->m_prev != prev) out += "!prev";
        out += Node(e, lines);
    }
    // A child list of one node is printed without brackets, so [x] becomes x while [x y] keeps
    // them.
    if (count == 1 && *open == '[') return out;
    return open + out + close;
}

std::string Node(const gsNode* n, bool lines)
{
    std::string at = lines ? "@" + std::to_string(n->m_line) : "";
    // A variable node with op 0 prints as just its name.
    if (n->m_type == GSNODE_VAR && n->m_op == 0) return (n->m_str ? n->m_str : "?") + at;
    if (n->m_type == GSNODE_CONST) {
        switch (n->m_op) {
        case GS_NUL: return "NUL" + at;
        case GS_INT: return std::to_string(n->m_int) + at;
        case GS_FLT: return Float(n->m_flt) + at;
        case GS_STR: return (n->m_str ? Quoted(n->m_str) : "VOID") + at;
        case GS_PTR: return "NULL" + at;
        // A table constant prints its element list in braces.
        case GS_TAB: return List(n->m_child[0], lines, "{", "}") + at;
        default: return "(CONST?" + std::to_string(n->m_op) + at + ")";
        }
    }

    std::string out = "(" + Name(kNodeNames, 34, n->m_type) + at;
    switch (n->m_type) {
    case GSNODE_ASG:
    case GSNODE_ASGSTEP:
    case GSNODE_ASGOP:
    case GSNODE_ASGIDX:
    case GSNODE_OPCODE:
    case GSNODE_OP1:
    case GSNODE_OP2: out += " " + Name(kOpNames, gsOp::COUNT, n->m_op); break;
    case GSNODE_CAST:
    case GSNODE_NEW: out += " " + TypeName(n->m_op); break;
    case GSNODE_DECVAR: out += " " + (n->m_op ? TypeName(n->m_op) : std::string("var")); break;
    case GSNODE_SCOPE: out += " " + std::to_string(n->m_int); break;
    default:
        if (n->m_op) out += " op" + std::to_string(n->m_op);
    }
    // Only INCLUDE and CAST strings are quoted; other strings are printed as they are.
    if (n->m_str) out += " " + (n->m_type == GSNODE_INCLUDE || n->m_type == GSNODE_CAST ? Quoted(n->m_str) : n->m_str);

    // Trailing empty children are dropped and empty ones before a filled child print as _, so
    // children 0 and 2 give " a _ c".
    int last = 3;
    while (last >= 0 && !n->m_child[last]) last--;
    for (int k = 0; k <= last; k++) out += " " + (n->m_child[k] ? List(n->m_child[k], lines, "[", "]") : "_");
    return out + ")";
}

} // namespace

std::string Framed(const std::string& source)
{
    // The text followed by two NUL bytes.
    return source + std::string(2, '\0');
}

std::string TreeText(const gsNode* list, bool lines)
{
    // The top level gets no brackets of its own.
    return List(list, lines, "", "");
}
