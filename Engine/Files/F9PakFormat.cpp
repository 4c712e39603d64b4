/*
 * Sums bytes into a 32-bit total that wraps; empty data sums to 0.
 */
#include "Engine/Files/F9PakFormat.h"

uint32_t f9_PakSum(const uint8_t* data, uint64_t size)
{
    uint32_t sum = 0;
    for (uint64_t i = 0; i < size; i++) sum += data[i];
    return sum;
}
