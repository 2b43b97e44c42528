// The block area at the top of the main-memory arena and the byte routines
// with which every arena operation fills, moves and copies bytes.
//
// Blocks grow downward from the arena's end: the descriptors lie from the
// lowest descriptor up to offset 65,535 (the first at 65,528), the blocks from
// the high mark up to the lowest descriptor (the first allocated highest).
// Every allocation moves the existing blocks down by 8 bytes, so holders keep
// the descriptor and read the block's current location through it.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct ArenaBlockDescriptor {
    std::uint32_t location; // arena offset of the block's first byte
    std::uint32_t size;     // block size in bytes
};
#pragma pack(pop)
static_assert(sizeof(ArenaBlockDescriptor) == 8, "block descriptor is 8 bytes");

// High mark and lowest descriptor := arena end: no blocks.
void ArenaBlocksReset();
// The same: releases every block at once.
void ArenaBlocksRelease();
// Allocates a zeroed block of n bytes; returns its descriptor, or null when
// n + 8 exceeds the free space, n is not a multiple of 4, or n is 0.
ArenaBlockDescriptor* ArenaAlloc(std::uint32_t n);
// Current host address of a block, read through its descriptor.
std::uint8_t* ArenaBlockData(const ArenaBlockDescriptor* descriptor);
// Bytes taken by blocks and descriptors: 65,536 minus the high mark.
std::uint32_t ArenaBlocksUsed();
// 1 when main memory has at least n free bytes, else 0.
int McsHasRoom(std::uint32_t n);

// Sets every byte from first to last inclusive; returns 0.
int MemFillRange(std::uint8_t value, std::uint8_t* first, std::uint8_t* last);
// Sets count bytes.
void MemFill(void* target, std::uint8_t value, std::uint32_t count);
// Moves count bytes inside the arena. Toward lower locations (source above
// target) source and target name the first bytes of the two ranges; toward
// higher locations they name the last bytes. The arena's tracked location
// follows the moved bytes. Returns 0.
int ArenaMoveBytes(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count);
// Copies count bytes; overlapping ranges are safe. A null source leaves the
// target bytes as they are. Returns 0.
int MemCopy(void* target, const void* source, std::uint32_t count);
