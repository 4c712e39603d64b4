/*
 * Turns a structured exception into a C++ one: it logs the exception's name, or its hex code when
 * unnamed, and the faulting address under "TRANSLATOR:", then throws d9Exception. A fixed table
 * gives the names of known codes. For an access violation, the log line also says whether memory
 * was read or written and which address was touched.
 */
#include <cstdint>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Translator.h"
#include "Platform/w32.h"

namespace {

struct d9ExceptionName {
    DWORD code;
    const char* name;
};

// Searched in order; a code absent here is logged as EXCEPTION_UNKNOWN with its hex value.
const d9ExceptionName g_exceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION"},
    {EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW"},
    {EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK"},
    {EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
};

// Null for any code not in the table; the caller then prints the raw code.
const char* ExceptionName(DWORD code)
{
    for (const d9ExceptionName& e : g_exceptionNames)
        if (e.code == code) return e.name;
    return nullptr;
}

} // namespace

// Addresses are printed whole; on 64-bit they are wider than the 32-bit
// fields the texts were first written for.
void D9_TranslateException(unsigned int code, EXCEPTION_POINTERS* info)
{
    D9_Log(D9_LOG_SYS, "TRANSLATOR:\n");
    D9_LogCapture(1);
    // Either info or its record may be null; every address then prints as 0x0.
    const EXCEPTION_RECORD* rec = info ? info->ExceptionRecord : nullptr;
    unsigned long long address = rec ? (uintptr_t)rec->ExceptionAddress : 0;
    const char* name = ExceptionName(code);
    // The record's first information word picks the wording (any nonzero value reads "write to");
    // the second is the address that was accessed.
    if (code == EXCEPTION_ACCESS_VIOLATION) {
        unsigned long long write = rec ? rec->ExceptionInformation[0] : 0;
        unsigned long long target = rec ? rec->ExceptionInformation[1] : 0;
        D9_Log(D9_LOG_SYS, "%s at address 0x%llx (%s 0x%llx)", name, address, write ? "write to" : "read from", target);
    } else if (name) {
        D9_Log(D9_LOG_SYS, "%s at address 0x%llx", name, address);
    } else {
        D9_Log(D9_LOG_SYS, "EXCEPTION_UNKNOWN (%x) at address 0x%llx", code, address);
    }
    D9_Log(D9_LOG_SYS, "\n");
    // Unwinds the faulting thread to the nearest catch of d9Exception.
    throw d9Exception();
}
