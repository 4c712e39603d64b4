/*
 * Keeps one slot table behind every handle. AddHandle takes a freed slot, or appends a new one,
 * advances that slot's generation and packs the slot number and generation into the handle.
 * FindHandle unpacks the handle and checks both the slot and the generation. RemoveHandle empties
 * the slot and queues it for reuse, so the next AddHandle gives the same slot a new generation.
 */
#include "handles/handle_table.h"

#include <vector>

namespace plat {

namespace {

struct Slot {
    Handled* object = nullptr;
    uint32_t generation = 0;
};
// Never destroyed, so objects alive at exit (the stock ones) stay reachable.
std::vector<Slot>& g_slots = *new std::vector<Slot>;
std::vector<uint32_t>& g_free = *new std::vector<uint32_t>;

constexpr int kGenerationBits = 12;
constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;

} // namespace

void* AddHandle(Handled* object)
{
    uint32_t index;
    if (!g_free.empty()) {
        index = g_free.back();
        g_free.pop_back();
    } else {
        index = (uint32_t)g_slots.size();
        g_slots.push_back(Slot{});
    }
    Slot& slot = g_slots[index];
    slot.object = object;
    // The generation is kept to 12 bits and wraps. For the first object in slot 0, generation 1
    // gives handle (1 << 12) | 1 = 0x1001. Adding one to the index keeps every handle non-null.
    slot.generation = (slot.generation + 1) & kGenerationMask;
    object->handle = (void*)(((uintptr_t)(index + 1) << kGenerationBits) | slot.generation);
    return object->handle;
}

Handled* FindHandle(const void* handle)
{
    uintptr_t value = (uintptr_t)handle;
    size_t index = (value >> kGenerationBits) - 1;
    // A handle whose upper bits are zero (null, or a bare generation) is refused before the slot
    // lookup, as is one past the table's end.
    if (value >> kGenerationBits == 0 || index >= g_slots.size()) return nullptr;
    const Slot& slot = g_slots[index];
    return slot.object && slot.generation == (value & kGenerationMask) ? slot.object : nullptr;
}

void RemoveHandle(Handled* object)
{
    uintptr_t index = ((uintptr_t)object->handle >> kGenerationBits) - 1;
    g_slots[index].object = nullptr;
    g_free.push_back((uint32_t)index);
}

} // namespace plat
