// Script errors: the codes, the record every raiser builds, the standard
// handler and the script log.
#pragma once

#include <cstdint>

class gsVM;

// Error codes: gsErr::PARSER and so on. gs_nameerr gives the names.
struct gsErr {
    enum : int32_t {
        NONE,
        UNKNOWN,
        FILEERROR,
        PARSER,
        UNKNOWNNODE,
        REDECLARATION,
        LABELNOTFOUND,
        LABELEXISTS,
        UNKNOWNOP,
        BADTYPE,
        BADREFTYPE,
        BADARGTYPE,
        BADARGCOUNT,
        NULLREF,
        OUTBOUND,
        STACKUNDERFLOW,
        STACKOVERFLOW,
        UNKNOWNLOC,
        UNKNOWNGLB,
        UNKNOWNFUNC,
        DIVIDEBYZERO,
        STOPPED,
        ASSERT,
        USER,
        OUTOFMEMORY, // a string or table beyond the machine's storage ceiling
        COUNT
    };
};

struct gsErrorInfo {
    int32_t code;
    int32_t param1;
    int32_t param2;
    const char* text; // a name, file name or message, or null
    int32_t line;     // source line, -1 or 0 when unknown
    const char* file; // source file, or null
};

typedef void (*gsErrorHandler)(gsVM* vm, gsErrorInfo* info);

// The error's name, or "ERR#n" in a static buffer the next such call reuses.
const char* gs_nameerr(int32_t code);
// The handler every machine starts with: logs the error and, as the machine's
// debug bits ask, its context; bit 0x01 offers to end the program.
void GSErrHandler(gsVM* vm, gsErrorInfo* info);
// Script log output on the script channel, nothing added.
void gslog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Asks whether to end the program after a script error: Yes ends it through
// D9_ErrorExit("DO9 ERROR"); otherwise returns the button pressed.
int _gserrorexit(const char* text);
