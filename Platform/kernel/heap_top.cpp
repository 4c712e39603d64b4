#include <malloc.h>

#include "w32/kernel32.h"

// Fixed thresholds, which glibc would otherwise adjust from the first large
// blocks freed: blocks below 4 MB come from the heap, and up to 8 MB freed
// at its top stays there. By default a block of about 100 KB freed at the
// top gives the pages back, and the next one faults them in again.
void KeepFreedHeapTop()
{
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
}
