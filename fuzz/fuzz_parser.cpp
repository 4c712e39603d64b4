// Parses arbitrary bytes as a DO9 source. Every input must end either in a
// tree or in a syntax error with its message and a line inside the source,
// with no crash, no read outside the source and no node or scanner buffer
// left allocated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gserror.h"
#include "Engine/Gs/gsnode.h"
#include "Engine/Gs/gsparse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tracking = (D9_MemInit(), true);
    (void)tracking;
    if (size > 1 << 20) return 0;

    std::vector<char> buffer(data, data + size);
    buffer.resize(size + 2, 0);
    gsNode* tree = nullptr;
    gsParseError err;
    int result = gs_parsetree(buffer.data(), (int)buffer.size(), &tree, &err);

    int lines = 1;
    for (size_t k = 0; k < size; k++) lines += data[k] == '\n';
    if (err.line < 1 || err.line > lines) abort();
    if (result == gsErr::NONE) {
        if (err.text[0]) abort();
        gsNode::DestroyTree(tree);
    } else {
        if (result != gsErr::PARSER || tree) abort();
        if (strncmp(err.text, "parse error", 11) != 0 && strcmp(err.text, "parser stack overflow") != 0) abort();
    }
    if (D9_MemBlockCount() != 0) abort();
    return 0;
}
