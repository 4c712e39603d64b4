/*
 * Tells whether glibc still sees the process as single-threaded.
 */
#include <sys/single_threaded.h>

#include "Platform/platform.h"

bool plat_SingleThreaded() { return __libc_single_threaded != 0; }
