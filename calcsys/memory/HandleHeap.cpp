// The handle heap: 256 slots of {block, 16-bit size}; blocks come from the
// run-time heap. A block's bytes are zero until written, grown ones included:
// a list whose cells are filled one by one never carries a byte of an earlier
// block into a result.
#include "calcsys/memory/HandleHeap.h"

#include "calcsys/memory/McsImage.h"

#include <cstdlib>
#include <cstring>

namespace {

struct HandleSlot {
    std::uint8_t* block;
    std::uint16_t size;
};

HandleSlot g_slots[kHandleHeapSlots];

// Slot index of a handle-heap handle, or -1 for any other handle.
int SlotOfHandle(McsHandle handle)
{
    if ((handle & 0xFFFFFF00u) != kHandleHeapTag)
        return -1;
    return static_cast<int>(handle & 0xFFu);
}

McsHandle HandleOfSlot(int slot)
{
    return kHandleHeapTag | static_cast<McsHandle>(slot);
}

void ClearSlot(int slot)
{
    std::free(g_slots[slot].block);
    g_slots[slot].block = nullptr;
    g_slots[slot].size = 0;
}

} // namespace

void HandleHeapInit()
{
    for (int i = 0; i < kHandleHeapSlots; ++i)
        ClearSlot(i);
}

int HandleHeapSlot(const void* block)
{
    for (int i = 0; i < kHandleHeapSlots; ++i) {
        if (g_slots[i].block == block)
            return i;
    }
    return -1;
}

McsHandle HandleHeapAlloc(std::uint32_t size)
{
    if (size > kHandleHeapMaxBlock)
        return kNullHandle;
    const int slot = HandleHeapSlot(nullptr);
    if (slot < 0)
        return kNullHandle;
    // A zero-byte request still takes a slot; one byte keeps the block non-null.
    auto* block = static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
    if (block == nullptr)
        return kNullHandle;
    g_slots[slot].block = block;
    g_slots[slot].size = static_cast<std::uint16_t>(size);
    return HandleOfSlot(slot);
}

McsHandle HandleHeapRealloc(McsHandle handle, std::uint32_t size)
{
    const int slot = SlotOfHandle(handle);
    if (slot < 0 || g_slots[slot].block == nullptr)
        return kNullHandle;
    if (size > kHandleHeapMaxBlock) {
        ClearSlot(slot);
        return kNullHandle;
    }
    const std::uint32_t before = g_slots[slot].size;
    void* moved = std::realloc(g_slots[slot].block, size == 0 ? 1 : size);
    if (moved == nullptr) {
        ClearSlot(slot);
        return kNullHandle;
    }
    g_slots[slot].block = static_cast<std::uint8_t*>(moved);
    if (size > before)
        std::memset(g_slots[slot].block + before, 0, size - before);
    g_slots[slot].size = static_cast<std::uint16_t>(size);
    return handle;
}

void HandleHeapFree(McsHandle handle)
{
    const int slot = SlotOfHandle(handle);
    if (slot < 0 || g_slots[slot].block == nullptr)
        return;
    ClearSlot(slot);
}

void HandleHeapFreeAll()
{
    for (int i = 0; i < kHandleHeapSlots; ++i) {
        if (g_slots[i].block != nullptr)
            ClearSlot(i);
    }
}

int HandleHeapBlocksInUse()
{
    int used = 0;
    for (const auto& slot : g_slots)
        used += slot.block != nullptr ? 1 : 0;
    return used;
}

std::uint8_t* HandleHeapBlock(McsHandle handle)
{
    const int slot = SlotOfHandle(handle);
    if (slot >= 0)
        return g_slots[slot].block;
    if ((handle & kResolvedHandleMask) == kResolvedHandleTag)
        return ResolveLineDocHandle(handle);
    if (handle == kNullHandle || handle > kMcsArenaSize - 4)
        return nullptr;
    std::uint32_t target;
    std::memcpy(&target, McsArenaAt(handle), sizeof target);
    if (target > kMcsArenaSize)
        return nullptr;
    return McsArenaAt(target);
}

std::uint32_t HandleHeapSize(McsHandle handle)
{
    const int slot = SlotOfHandle(handle);
    if (slot < 0 || g_slots[slot].block == nullptr)
        return 0;
    return g_slots[slot].size;
}

int MemoryRegionOf(McsHandle handle)
{
    const int slot = SlotOfHandle(handle);
    if (slot < 0) {
        // An arena handle's word holds an arena offset, and a resolved
        // handle's data lies in main memory; anything else is nowhere.
        return HandleHeapBlock(handle) != nullptr ? 1 : 2;
    }
    if (g_slots[slot].block == nullptr)
        return 2;
    // Compared as integers: the block and the arena are separate objects.
    const auto address = reinterpret_cast<std::uintptr_t>(g_slots[slot].block);
    const auto arena = reinterpret_cast<std::uintptr_t>(McsArenaBase());
    if (address >= arena && address <= arena + kMcsArenaSize)
        return 1;
    for (const HandleSlot& s : g_slots) {
        const auto start = reinterpret_cast<std::uintptr_t>(s.block);
        if (s.block != nullptr && address >= start && address <= start + s.size)
            return 0;
    }
    return 2;
}
