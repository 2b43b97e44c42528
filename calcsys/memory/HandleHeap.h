// The handle heap: the calculator system's allocator of temporary blocks
// outside the main-memory arena, and the region test on handles.
//
// A handle is a 32-bit token, never a host address, so that it fits the
// 32-bit handle fields of value cells. Two kinds of handle exist:
//  - a handle-heap handle: kHandleHeapTag plus the slot index (0 to 255);
//    the slot holds the block, which may move on resize while the handle
//    stays the same;
//  - an arena handle: the arena offset (below 65,536) of a 32-bit word that
//    holds the arena offset of the data, as the last header word of a stored
//    list or matrix item does;
//  - a resolved handle: kResolvedHandleTag plus a 16-bit number, handed out
//    by the line documents for the element cells of a result value, which lie
//    in main memory but move with it. ResolveLineDocHandle finds the data
//    afresh on every use; such a handle reads as main memory while it
//    resolves, so no worker frees, resizes or reuses its data.
// 0 is the null handle.
#pragma once

#include <cstdint>

using McsHandle = std::uint32_t;

constexpr McsHandle kNullHandle = 0;
constexpr McsHandle kHandleHeapTag = 0x48480000u;
constexpr int kHandleHeapSlots = 256;
// Each slot records a 16-bit size, so a block holds at most this many bytes.
constexpr std::uint32_t kHandleHeapMaxBlock = 65535;
constexpr McsHandle kResolvedHandleTag = 0x4C440000u;
constexpr McsHandle kResolvedHandleMask = 0xFFFF0000u;

// The current host address of a resolved handle's data, or null when the
// handle designates nothing (yet or any more). Defined by calcsys/documents
// (LineDocResult.cpp), the folder that hands such handles out
// (calcsys/numbers/UpwardCalls.h).
std::uint8_t* ResolveLineDocHandle(McsHandle handle);

// Sets all 256 slots to free. Blocks still held are released first, since no
// handle can reach them once their slots are cleared.
void HandleHeapInit();

// Index of the first slot holding the block (a null block finds the first
// free slot); -1 when none.
int HandleHeapSlot(const void* block);

// Allocates size bytes (not cleared) in the first free slot and records the
// size; returns the handle, or kNullHandle when no slot is free, the size is
// above 65,535 or the allocation fails.
McsHandle HandleHeapAlloc(std::uint32_t size);

// Resizes the handle's block (contents kept up to the smaller size) and
// records the new size; returns the same handle. When the resize fails (or
// the size is above 65,535) the block is freed, its slot cleared and
// kNullHandle returned. A handle that holds no block gives kNullHandle.
McsHandle HandleHeapRealloc(McsHandle handle, std::uint32_t size);

// Frees the handle's block and clears its slot and size; a null handle, an
// arena handle or a free slot is ignored.
void HandleHeapFree(McsHandle handle);

// Frees every used slot.
void HandleHeapFreeAll();

// Number of slots that hold a block: 0 once every temporary was released.
int HandleHeapBlocksInUse();

// Host address of the block a handle designates: the slot's block for a
// handle-heap handle, the arena location held in the handle word for an arena
// handle, what the resolver finds for a resolved handle; null for a null,
// free or unknown handle.
std::uint8_t* HandleHeapBlock(McsHandle handle);

// Recorded size of a handle-heap handle's block; 0 for any other handle.
std::uint32_t HandleHeapSize(McsHandle handle);

// Where the data a handle designates lies: 1 inside the main-memory arena
// (from its first byte up to and including the byte 65,536 further), 0 inside
// a handle-heap block (from its start up to and including start + recorded
// size), 2 otherwise (including a handle whose block was freed).
int MemoryRegionOf(McsHandle handle);
