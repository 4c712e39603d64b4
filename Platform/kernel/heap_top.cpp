#include <malloc.h>

#include "w32/kernel32.h"

// Fixed thresholds, at the largest that glibc would otherwise reach only by
// adjusting them to the first large blocks freed: blocks below 32 MB come
// from the heap, and up to 64 MB freed at its top stays there. By default a
// block of about 100 KB freed at the top gives its pages back, and the next
// one faults them in again.
void KeepFreedHeapTop()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
