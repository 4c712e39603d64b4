// The exception guard: runs a function body so that any exception leaving it
// appends the function's name to the log and continues as d9Exception.
//
//     int f9Files::FileClose(f9File* file)
//     {
//         return D9_Guard("f9Files::FileClose", [&] { ...; return 0; });
//     }
//
// An engine failure adds "name < " to the chain; anything else is logged as
// "Unknown exception caught in function name". The guard cleans up nothing.
#pragma once

#include "Engine/Common/D9Log.h"

[[noreturn]] void D9_GuardRethrow(const char* name);
[[noreturn]] void D9_GuardUnknown(const char* name);

template <class Body>
decltype(auto) D9_Guard(const char* name, Body&& body)
{
    try {
        return body();
    } catch (const d9Exception&) {
        D9_GuardRethrow(name);
    } catch (...) {
        D9_GuardUnknown(name);
    }
}
