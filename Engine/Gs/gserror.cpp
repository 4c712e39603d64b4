/*
 * Names the error codes, sends script log output to the engine log's script channel, and provides
 * the default error handler. The handler logs the error with its function, line and file. Then,
 * depending on the machine's debug bits, it adds the description, the current instruction, call
 * listings, globals and the environment. Last, it may show a message box offering to exit.
 */
#include "Engine/Gs/gserror.h"

#include <cstdarg>
#include <cstdio>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Gs/gs.h"
#include "Engine/Gs/gsenv.h"
#include "Engine/Gs/gsvm.h"
#include "Platform/w32.h"

namespace {

// The order must follow the gsErr enumeration exactly, since gs_nameerr indexes this table by
// code.
const char* const g_errnames[gsErr::COUNT] = {
    "NONE",        "UNKNOWN",        "FILEERROR",     "PARSER",      "UNKNOWNNODE", "REDECLARATION", "LABELNOTFOUND",
    "LABELEXISTS", "UNKNOWNOP",      "BADTYPE",       "BADREFTYPE",  "BADARGTYPE",  "BADARGCOUNT",   "NULLREF",
    "OUTBOUND",    "STACKUNDERFLOW", "STACKOVERFLOW", "UNKNOWNLOC",  "UNKNOWNGLB",  "UNKNOWNFUNC",   "DIVIDEBYZERO",
    "STOPPED",     "ASSERT",         "USER",          "OUTOFMEMORY",
};

} // namespace

const char* gs_nameerr(int32_t code)
{
    return D9_Guard("gs_nameerr", [&]() -> const char* {
        static char unknown[32];
        // A code outside the table is formatted as ERR#n instead.
        if (code >= 0 && code < gsErr::COUNT) return g_errnames[code];
        snprintf(unknown, sizeof(unknown), "ERR#%i", code);
        return unknown;
    });
}

void gslog(const char* format, ...)
{
    // The argument list is started outside the guard and reaches the lambda by reference capture.
    va_list args;
    va_start(args, format);
    D9_Guard("gslog", [&] { D9_LogV(D9_LOG_GS, format, args); });
    va_end(args);
}

int _gserrorexit(const char* text)
{
    return D9_Guard("_gserrorexit", [&] {
        // The Win32 box blocks until answered; Yes ends the program and does not return.
        int answer = MessageBoxA(nullptr, text, "DO9 ERROR: do you want to exit ?", MB_YESNO);
        if (answer == IDYES) D9_ErrorExit("DO9 ERROR");
        return answer;
    });
}

void GSErrHandler(gsVM* vm, gsErrorInfo* info)
{
    D9_Guard("GSErrHandler", [&] {
        const char* name = gs_nameerr(info->code);
        // Without a machine or environment, only the error name can be logged.
        if (!vm || !vm->m_env) {
            gslog("GS_ERROR: %s - INVALID ENVIROMENT!\n", name);
            D9_ASSERT_AS(false, "FALSE", "GSErrHandler");
            return;
        }
        gsEnv* env = vm->m_env;
        // The current function index may be out of range, in which case GetFn gives null and the
        // log says unknown.
        const gsFn* fn = env->GetFn(vm->m_fn);
        gslog("GS_ERROR:   %s, fn=%s, line=%i, file=\"%s\"\n", name, fn ? fn->m_name : "unknown", info->line,
              info->file ? info->file : "unknown");
        if (vm->m_debug & GS_DEBUG_DESC) {
            gslog("GS_DESC:    %i, %i, \"%s\"\n", info->param1, info->param2, info->text ? info->text : "");
            if (fn) {
                // The instruction is shown only when the program counter lies within the
                // function's code.
                if (vm->m_pc >= 0 && vm->m_pc < fn->m_codesize) {
                    const char* op = gs_nameop(fn->m_code[vm->m_pc].op);
                    gslog("GS_CODE:    %04i %s\n", vm->m_pc, op ? op : "unknown");
                }
                gs_logcall(vm);
                gslog("\n");
            }
        }
        if (vm->m_debug & GS_DEBUG_CALLEX) gs_logcallex(vm);
        if (vm->m_debug & GS_DEBUG_GLOBALS) env->LogGlobals();
        if (vm->m_debug & GS_DEBUG_ENV) env->LogEnv();
        if (vm->m_debug & GS_DEBUG_BOX) {
            char box[512];
            int n = snprintf(box, sizeof(box), "%s, %i, %i, \"%s\"\n%s : %i\n", name, info->param1, info->param2,
                             info->text ? info->text : "", info->file ? info->file : "code", info->line);
            if (n < 0) n = 0;
            // The call listing is appended only if the header left room. When snprintf truncates,
            // n is the length it wanted, the check fails, and the final byte is forced to zero.
            if (n < (int)sizeof(box) - 1) gs_cpycall(vm, box + n, (int)sizeof(box) - n);
            box[sizeof(box) - 1] = 0;
            _gserrorexit(box);
        }
    });
}
