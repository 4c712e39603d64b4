/*
 * Runs one parse with a fresh lexer and node list, always recording the scanner's line in err.
 * Node cleanup is chosen by the outcome: DoneTree frees every node of a failed parse, while a
 * successful parse keeps them and hands the root to the caller.
 */
#include "Engine/Gs/gsparse.h"

#include <cstddef>

#include "Engine/Common/D9Log.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gslexer.h"
#include "Engine/Gs/gsnode.h"
#include "Engine/Gs/gsparser.hpp"

int gs_parsetree(const char* buffer, int size, gsNode** tree, gsParseError* err)
{
    *tree = nullptr;
    err->text[0] = 0;
    err->line = 0;
    D9_ASSERT_IN(buffer!=NULL && size>=2, "gs_parse");
    if (buffer == nullptr || size < 2) return gsErr::PARSER;
    D9_ASSERT_IN(buffer[size-2]==0 && buffer[size-1]==0, "gs_parse");
    if (buffer[size - 2] != 0 || buffer[size - 1] != 0) return gsErr::PARSER;

    gsLexer lexer;
    lexer.Start(buffer, size);
    gsNode::InitTree();
    gsParseState ps{&lexer, nullptr, err};
    int failed = gsyyparse(&ps);
    err->line = lexer.Line();
    // The list must be closed on both outcomes, since InitTree requires an empty list when the
    // next parse starts.
    gsNode::DoneTree(failed != 0);
    if (failed) return gsErr::PARSER;
    *tree = ps.root;
    return gsErr::NONE;
}
