/* The DO9 grammar: an LALR(1) grammar with operator precedences that builds
   gsNode trees. It stops at the first syntax error; there are no recovery
   rules.

   The terminals are declared in one block below, in the order of the token
   table, because error messages list the expected tokens in symbol order. */

%code requires {
#include <cstdint>

#include "Engine/Gs/gslexer.h"
#include "Engine/Gs/gsparse.h"

// A list under construction: its first and last element (both null when
// empty), so that appending does not walk the list.
struct gsNodeList {
    gsNode* head;
    gsNode* tail;
};

// What one run of the parser reads and produces.
struct gsParseState {
    gsLexer* lexer;
    gsNode* root;  // the program's statement list; null when empty
    gsParseError* err;
};
}

%code {
#include <algorithm>
#include <cstring>

#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsnode.h"

// The stack starts with 200 entries and doubles up to 10000; growing it goes
// through the memory tracker.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC gs_stackalloc
#define YYFREE gs_stackfree

namespace {

void* gs_stackalloc(size_t size)
{
    return D9_Malloc(size, __FILE__, __LINE__, "gs_parse");
}

void gs_stackfree(void* ptr)
{
    D9_Free(ptr, __FILE__, __LINE__, "gs_parse");
}

int gsyylex(GSYYSTYPE* value, gsParseState* ps)
{
    return ps->lexer->Next(&value->tok);
}

// A node's line is the scanner's line when its rule is reduced.
int Line(gsParseState* ps)
{
    return ps->lexer->Line();
}

char* CopyText(const gsToken& t)
{
    char* s = (char*)D9_Malloc(t.len + 1, __FILE__, __LINE__, "gs_parse");
    memcpy(s, t.s, t.len);
    s[t.len] = 0;
    return s;
}

gsNodeList ListAdd(gsNodeList list, gsNode* node)
{
    if (!node) return list;
    gsNode::Append(list.tail, node);
    if (!list.head) list.head = node;
    gsNode* last = node;
    while (last->m_next) last = last->m_next;
    list.tail = last;
    return list;
}

gsNode* Node(gsParseState* ps, int32_t type, int32_t op, gsNode* c1, gsNode* c2 = nullptr,
             gsNode* c3 = nullptr, gsNode* c4 = nullptr)
{
    return new (D9_HERE) gsNode(Line(ps), type, op, c1, c2, c3, c4);
}

gsNode* Leaf(gsParseState* ps, int32_t type, int32_t op, int32_t value = 0)
{
    return new (D9_HERE) gsNode(Line(ps), type, op, value);
}

gsNode* Named(gsParseState* ps, int32_t type, int32_t op, char* text, gsNode* c1 = nullptr,
              gsNode* c2 = nullptr)
{
    return new (D9_HERE) gsNode(Line(ps), type, op, text, c1, c2);
}

gsNode* Float(gsParseState* ps, float value)
{
    return new (D9_HERE) gsNode(Line(ps), value);
}

// Appends to the error message, which keeps at most 255 characters.
void AppendError(gsParseError* err, const char* text)
{
    size_t used = strlen(err->text);
    size_t n = std::min(strlen(text), sizeof(err->text) - 1 - used);
    memcpy(err->text + used, text, n);
    err->text[used + n] = 0;
}

} // namespace

void gsyyerror(gsParseState* ps, const char* message);
}

%define api.prefix {gsyy}
%define api.pure full
%define parse.error custom
%param {gsParseState* ps}

%union {
    gsToken tok;
    gsNode* node;
    gsNodeList list;
    int32_t type;
}

%token YYEOF 0 "$"
%token TOK_ERROR
%token <tok> TOK_NULVAL TOK_NULLVAL TOK_VOIDVAL TOK_INTVAL TOK_FLTVAL TOK_STRVAL TOK_IDD
%token ';' ',' '='
%token TOK_ASGADD TOK_ASGSUB TOK_ASGMUL TOK_ASGDIV TOK_ASGMOD
%token TOK_ASGAND TOK_ASGOR TOK_ASGXOR TOK_ASGSHR TOK_ASGSHL TOK_ASGINC TOK_ASGDEC
%token TOK_OROR TOK_ANDAND '|' '^' '&' TOK_CPE TOK_CPNE '<' TOK_CPLE '>' TOK_CPGE
%token TOK_SHL TOK_SHR '+' '-' '*' '/' '%' '!' '~' TOK_NEG
%token '(' '{' '[' TOK_BRKL ')' '}' ']' TOK_BRKR '?' ':' '.'
%token TOK_TYPEOF TOK_SIZEOF TOK_INT TOK_FLT TOK_STR TOK_TAB TOK_REF TOK_PTR
%token TOK_IF TOK_ELSE TOK_DO TOK_WHILE TOK_FOR TOK_BREAK TOK_CONTINUE TOK_RETURN
%token TOK_GOTO TOK_BREAKPOINT TOK_STOP
%token TOK_DEFINE TOK_IFDEF TOK_IFNDEF TOK_INCLUDE TOK_ABORT TOK_SCOPE TOK_VAR TOK_FUNC

/* Loosest first; all binary operators are left-associative. A cast's
   closing parenthesis binds tighter than the prefix operators, and '?'
   tightest of all: the condition of `c ? a : b` is the single operand left
   of it. ':' has no precedence, so the conditional rule has none and its
   last operand extends as far right as the expression goes. */
%left TOK_OROR
%left TOK_ANDAND
%left '|'
%left '^'
%left '&'
%left TOK_CPE TOK_CPNE
%left '<' TOK_CPLE '>' TOK_CPGE
%left TOK_SHL TOK_SHR
%left '+' '-'
%left '*' '/' '%'
%right '!' '~' TOK_NEG
%left ')'
%left '?'

/* Resolved by shifting, as intended:
   - 19 in `c ? a : b` followed by a binary operator or '?' (the last
     operand extends to the right);
   - `( x )` in an expression: the parenthesised variable;
   - `*p[i]`: the index applies to p;
   - `func f (`: a definition, not the declaration list `func f`;
   - the dangling else: it belongs to the nearest if. */
%expect 23

%type <node> stmprg cdir defobj decvar decfn decidd stmcod stmdo stmfor stmif stmwhile
%type <node> stmasg var callfn expr castvar
%type <list> stmprg_lst stmcod_lst decidd_lst expr_lst expr_seq
%type <type> deftip

%%

program:
    stmprg_lst                              { ps->root = $1.head; }
    ;

stmprg_lst:
    %empty                                  { $$ = gsNodeList{nullptr, nullptr}; }
  | stmprg_lst stmprg                       { $$ = ListAdd($1, $2); }
    ;

stmprg:
    cdir
  | decvar
  | decfn
  | stmcod
    ;

cdir:
    TOK_DEFINE TOK_IDD defobj               { $$ = Named(ps, GSNODE_DEFINE, 0, CopyText($2), $3); }
  | TOK_IFDEF TOK_IDD cdir                  { $$ = Named(ps, GSNODE_IFDEF, 0, CopyText($2), $3); }
  | TOK_IFNDEF TOK_IDD cdir                 { $$ = Named(ps, GSNODE_IFNDEF, 0, CopyText($2), $3); }
  | TOK_INCLUDE TOK_STRVAL                  { $$ = Named(ps, GSNODE_INCLUDE, 0, gs_strdecode($2.s, $2.len)); }
  | TOK_ABORT                               { $$ = Leaf(ps, GSNODE_ABORT, 0); }
  | TOK_SCOPE TOK_INTVAL                    { $$ = Leaf(ps, GSNODE_SCOPE, 0, $2.i); }
    ;

defobj:
    %empty                                  { $$ = Leaf(ps, GSNODE_CONST, GS_NUL); }
  | TOK_NULVAL                              { $$ = Leaf(ps, GSNODE_CONST, GS_NUL); }
  | TOK_NULLVAL                             { $$ = Leaf(ps, GSNODE_CONST, GS_PTR); }
  | TOK_VOIDVAL                             { $$ = Leaf(ps, GSNODE_CONST, GS_STR); }
  | TOK_INTVAL                              { $$ = Leaf(ps, GSNODE_CONST, GS_INT, $1.i); }
  | TOK_FLTVAL                              { $$ = Float(ps, $1.f); }
  | TOK_STRVAL                              { $$ = Named(ps, GSNODE_CONST, GS_STR, gs_strdecode($1.s, $1.len)); }
  | '-' TOK_INTVAL                          { $$ = Leaf(ps, GSNODE_CONST, GS_INT, (int32_t)(0u - (uint32_t)$2.i)); }
  | '-' TOK_FLTVAL                          { $$ = Float(ps, -$2.f); }
    ;

decvar:
    TOK_VAR decidd_lst                      { $$ = Node(ps, GSNODE_DECVAR, 0, $2.head); }
  | deftip decidd_lst                       { $$ = Node(ps, GSNODE_DECVAR, $1, $2.head); }
    ;

decfn:
    TOK_FUNC TOK_IDD '(' decidd_lst ')' '{' stmcod_lst '}'
                                            { $$ = Named(ps, GSNODE_DECFN, 0, CopyText($2), $4.head, $7.head); }
  | TOK_FUNC TOK_IDD '(' ')' '{' stmcod_lst '}'
                                            { $$ = Named(ps, GSNODE_DECFN, 0, CopyText($2), nullptr, $6.head); }
  | TOK_FUNC decidd_lst                     { $$ = Node(ps, GSNODE_DECFN, 0, $2.head); }
    ;

decidd_lst:
    decidd                                  { $$ = ListAdd(gsNodeList{nullptr, nullptr}, $1); }
  | decidd_lst ',' decidd                   { $$ = ListAdd($1, $3); }
    ;

decidd:
    TOK_IDD                                 { $$ = Named(ps, GSNODE_IDD, 0, CopyText($1)); }
    ;

stmcod_lst:
    %empty                                  { $$ = gsNodeList{nullptr, nullptr}; }
  | stmcod_lst stmcod                       { $$ = ListAdd($1, $2); }
    ;

stmcod:
    TOK_BREAK ';'                           { $$ = Leaf(ps, GSNODE_BREAK, 0); }
  | TOK_CONTINUE ';'                        { $$ = Leaf(ps, GSNODE_CONTINUE, 0); }
  | TOK_GOTO TOK_IDD ';'                    { $$ = Named(ps, GSNODE_GOTO, 0, CopyText($2)); }
  | TOK_BREAKPOINT ';'                      { $$ = Leaf(ps, GSNODE_OPCODE, gsOp::BREAKPOINT); }
  | TOK_STOP ';'                            { $$ = Leaf(ps, GSNODE_OPCODE, gsOp::STOP); }
  | TOK_RETURN ';'                          { $$ = Leaf(ps, GSNODE_RETURN, 0); }
  | TOK_RETURN expr ';'                     { $$ = Node(ps, GSNODE_RETURN, 1, $2); }
  | stmdo
  | stmfor
  | stmif
  | stmwhile
  | callfn ';'                              { $$ = gsNode::Append($1, Leaf(ps, GSNODE_OPCODE, gsOp::POP)); }
  | stmasg ';'
  | '{' stmcod_lst '}'                      { $$ = Node(ps, GSNODE_BLOCK, 0, $2.head); }
  | ';'                                     { $$ = nullptr; }
  | TOK_IDD ':'                             { $$ = Named(ps, GSNODE_LABEL, 0, CopyText($1)); }
    ;

stmdo:
    TOK_DO stmcod TOK_WHILE '(' expr ')'    { $$ = Node(ps, GSNODE_DO, 0, $2, $5); }
    ;

stmfor:
    TOK_FOR '(' stmasg ';' expr ';' stmasg ')' stmcod
                                            { $$ = Node(ps, GSNODE_FOR, 0, $3, $5, $7, $9); }
    ;

stmif:
    TOK_IF '(' expr ')' stmcod              { $$ = Node(ps, GSNODE_IF, 0, $3, $5); }
  | TOK_IF '(' expr ')' stmcod TOK_ELSE stmcod
                                            { $$ = Node(ps, GSNODE_IF, 0, $3, $5, $7); }
    ;

stmwhile:
    TOK_WHILE '(' expr ')' stmcod           { $$ = Node(ps, GSNODE_WHILE, 0, $3, $5); }
    ;

stmasg:
    var '=' expr                            { $$ = Node(ps, GSNODE_ASG, gsOp::SET, $1, $3); }
  | var TOK_ASGINC                          { $$ = Node(ps, GSNODE_ASGSTEP, gsOp::INC, $1); }
  | var TOK_ASGDEC                          { $$ = Node(ps, GSNODE_ASGSTEP, gsOp::DEC, $1); }
  | var TOK_ASGADD expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::ADD, $1, $3); }
  | var TOK_ASGSUB expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::SUB, $1, $3); }
  | var TOK_ASGMUL expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::MUL, $1, $3); }
  | var TOK_ASGDIV expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::DIV, $1, $3); }
  | var TOK_ASGMOD expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::MOD, $1, $3); }
  | var TOK_ASGAND expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::AND, $1, $3); }
  | var TOK_ASGOR expr                      { $$ = Node(ps, GSNODE_ASGOP, gsOp::OR, $1, $3); }
  | var TOK_ASGXOR expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::XOR, $1, $3); }
  | var TOK_ASGSHR expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::SHR, $1, $3); }
  | var TOK_ASGSHL expr                     { $$ = Node(ps, GSNODE_ASGOP, gsOp::SHL, $1, $3); }
  | var TOK_BRKL expr TOK_BRKR '=' expr     { $$ = Node(ps, GSNODE_ASGIDX, gsOp::SETI, $1, $3, $6); }
    ;

var:
    TOK_IDD                                 { $$ = Named(ps, GSNODE_VAR, 0, CopyText($1)); }
  | TOK_VAR '(' expr ')'                    { $$ = Node(ps, GSNODE_VAR, 1, $3); }
  | var '[' expr ']'                        { $$ = Node(ps, GSNODE_INDEX, 0, $1, $3); }
  | '*' var                                 { $$ = Node(ps, GSNODE_OP1, gsOp::GET, $2); }
  | '(' var ')'                             { $$ = $2; }
    ;

callfn:
    TOK_IDD '(' expr_lst ')'                { $$ = Named(ps, GSNODE_CALL, 0, CopyText($1), $3.head); }
    ;

expr_lst:
    %empty                                  { $$ = gsNodeList{nullptr, nullptr}; }
  | expr_seq
    ;

expr_seq:
    expr                                    { $$ = ListAdd(gsNodeList{nullptr, nullptr}, $1); }
  | expr_seq ',' expr                       { $$ = ListAdd($1, $3); }
    ;

expr:
    TOK_NULVAL                              { $$ = Leaf(ps, GSNODE_CONST, GS_NUL); }
  | TOK_NULLVAL                             { $$ = Leaf(ps, GSNODE_CONST, GS_PTR); }
  | TOK_VOIDVAL                             { $$ = Leaf(ps, GSNODE_CONST, GS_STR); }
  | TOK_INTVAL                              { $$ = Leaf(ps, GSNODE_CONST, GS_INT, $1.i); }
  | TOK_FLTVAL                              { $$ = Float(ps, $1.f); }
  | TOK_STRVAL                              { $$ = Named(ps, GSNODE_CONST, GS_STR, gs_strdecode($1.s, $1.len)); }
  | '{' expr_lst '}'                        { $$ = Node(ps, GSNODE_CONST, GS_TAB, $2.head); }
  | TOK_STR '(' expr ')'                    { $$ = Node(ps, GSNODE_NEW, GS_STR, $3); }
  | TOK_TAB '(' expr ')'                    { $$ = Node(ps, GSNODE_NEW, GS_TAB, $3); }
  | var                                     { $$ = Node(ps, GSNODE_OP1, gsOp::GET, $1); }
  | '&' var                                 { $$ = $2; }
  | '?' var                                 { $$ = Node(ps, GSNODE_OP1, gsOp::TYPEOF, $2); }
  | TOK_TYPEOF '(' var ')'                  { $$ = Node(ps, GSNODE_OP1, gsOp::TYPEOF, $3); }
  | TOK_SIZEOF '(' var ')'                  { $$ = Node(ps, GSNODE_OP1, gsOp::SIZEOF, $3); }
  | var TOK_BRKL expr TOK_BRKR              { $$ = Node(ps, GSNODE_OP2, gsOp::GETI, $1, $3); }
  | castvar
  | callfn
  | expr '?' expr ':' expr                  { $$ = Node(ps, GSNODE_COND, 0, $1, $3, $5); }
  | expr TOK_OROR expr                      { $$ = Node(ps, GSNODE_OP2, gsOp::OROR, $1, $3); }
  | expr TOK_ANDAND expr                    { $$ = Node(ps, GSNODE_OP2, gsOp::ANDAND, $1, $3); }
  | expr '|' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::OR, $1, $3); }
  | expr '^' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::XOR, $1, $3); }
  | expr '&' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::AND, $1, $3); }
  | expr TOK_CPE expr                       { $$ = Node(ps, GSNODE_OP2, gsOp::CPE, $1, $3); }
  | expr TOK_CPNE expr                      { $$ = Node(ps, GSNODE_OP2, gsOp::CPNE, $1, $3); }
  | expr '<' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::CPL, $1, $3); }
  | expr '>' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::CPG, $1, $3); }
  | expr TOK_CPGE expr                      { $$ = Node(ps, GSNODE_OP2, gsOp::CPGE, $1, $3); }
  | expr TOK_CPLE expr                      { $$ = Node(ps, GSNODE_OP2, gsOp::CPLE, $1, $3); }
  | expr TOK_SHL expr                       { $$ = Node(ps, GSNODE_OP2, gsOp::SHL, $1, $3); }
  | expr TOK_SHR expr                       { $$ = Node(ps, GSNODE_OP2, gsOp::SHR, $1, $3); }
  | expr '+' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::ADD, $1, $3); }
  | expr '-' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::SUB, $1, $3); }
  | expr '*' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::MUL, $1, $3); }
  | expr '/' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::DIV, $1, $3); }
  | expr '%' expr                           { $$ = Node(ps, GSNODE_OP2, gsOp::MOD, $1, $3); }
  | '-' expr %prec TOK_NEG                  { $$ = Node(ps, GSNODE_OP1, gsOp::SGN, $2); }
  | '!' expr                                { $$ = Node(ps, GSNODE_OP1, gsOp::NOT, $2); }
  | '~' expr                                { $$ = Node(ps, GSNODE_OP1, gsOp::INV, $2); }
  | '(' expr ')'                            { $$ = $2; }
    ;

castvar:
    '(' deftip ')' expr                     { $$ = Node(ps, GSNODE_CAST, $2, $4); }
  | '(' deftip TOK_STRVAL ')' expr          { $$ = Named(ps, GSNODE_CAST, $2, gs_strdecode($3.s, $3.len), $5); }
    ;

deftip:
    TOK_INT                                 { $$ = GS_INT; }
  | TOK_FLT                                 { $$ = GS_FLT; }
  | TOK_STR                                 { $$ = GS_STR; }
  | TOK_TAB                                 { $$ = GS_TAB; }
  | TOK_REF                                 { $$ = GS_REF; }
  | TOK_PTR                                 { $$ = GS_PTR; }
    ;

%%

const char* gs_symbolname(int symbol)
{
    if (symbol < 0 || symbol >= YYNTOKENS) return nullptr;
    // The generated table calls the unknown-character symbol "invalid token".
    if (symbol == YYSYMBOL_YYUNDEF) return "$undefined.";
    return yysymbol_name((yysymbol_kind_t)symbol);
}

int gs_tokensymbol(int token)
{
    return YYTRANSLATE(token);
}

// Lists the expected tokens only when fewer than five have an explicit action
// in the state where the error was found.
static int yyreport_syntax_error(const yypcontext_t* context, gsParseState* ps)
{
    enum { LISTMAX = 4 };
    yysymbol_kind_t expected[LISTMAX];
    int n = yypcontext_expected_tokens(context, expected, LISTMAX);
    ps->err->text[0] = 0;
    AppendError(ps->err, "parse error");
    for (int k = 0; k < n; k++) {
        AppendError(ps->err, k == 0 ? ", expecting `" : " or `");
        AppendError(ps->err, gs_symbolname(expected[k]));
        AppendError(ps->err, "'");
    }
    return 0;
}

// With syntax errors reported above and the stack allocator never failing,
// the parser's only other complaint is a stack that would pass YYMAXDEPTH.
void gsyyerror(gsParseState* ps, const char*)
{
    ps->err->text[0] = 0;
    AppendError(ps->err, "parser stack overflow");
}
