// The engine base's start-up and shut-down around a program's work, and the
// report of a failure that reaches the program's top.
//
//     D9_EngineInit("", Output, 0);
//     int r = 1;
//     D9_EngineGuard([&] { r = Run(argc, argv); });
//     D9_EngineDone(true);
//     return r;
//
// Each step writes only what its engine calls write: a program's own lines
// (banners, more channels) go between these calls.
#pragma once

#include <functional>

#include "Engine/Common/D9Log.h"

// The log (a file name, "" for none; the callback), its channels (debug
// non-zero opens the optional ones), the fault translator, the memory tracker.
void D9_EngineInit(const char* logfile, D9_LogCallback callback, int debug);

// Runs the body. An exception that leaves it is the program's failure: the
// chain its guards logged is captured, ends in "main", and is shown in the
// "EXCEPTION" box. False then, true when the body returned.
bool D9_EngineGuard(const std::function<void()>& body);

// The translator put back, the detailed memory report when asked (a failed
// run skips it where its blocks were left on the way), the tracker done.
void D9_EngineDone(bool report);
