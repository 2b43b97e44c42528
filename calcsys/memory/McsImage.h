// The process-wide main-memory image and the base pointer through which the
// calculator system code reaches it.
//
// The image is one buffer of 65,540 bytes; its first 65,536 bytes are the
// main-memory arena. Every 32-bit location field stored inside the arena holds
// a byte offset from the arena start (never a host address), so the arena
// stays valid when it is saved and restored raw.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the arena is kept in the PC's (little-endian) byte order");

// Size of the whole main-memory image buffer.
constexpr std::uint32_t kMcsImageSize = 65540;
// Size of the arena at the start of the image (offset of its end).
constexpr std::uint32_t kMcsArenaSize = 65536;

// The one process-wide main-memory image buffer (65,540 bytes). Its owner is
// the main-memory image access class; library start-up clears it.
std::uint8_t* McsImageBuffer();

// Points the calculator system code at an image of at least 65,540 bytes.
// Until it is called the code works on McsImageBuffer().
void McsSetImageBase(std::uint8_t* base);

// Start of the arena the calculator system code works on.
std::uint8_t* McsArenaBase();

// Host address of the arena byte at an offset, and the offset of a host
// address inside the arena.
inline std::uint8_t* McsArenaAt(std::uint32_t offset) { return McsArenaBase() + offset; }
inline std::uint32_t McsArenaOffset(const void* location)
{
    return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(location) - McsArenaBase());
}

// Fields of the arena, read and written at any byte offset in the PC's byte order.
inline std::uint32_t McsGet32(std::uint32_t offset)
{
    std::uint32_t v;
    std::memcpy(&v, McsArenaAt(offset), sizeof v);
    return v;
}
inline void McsSet32(std::uint32_t offset, std::uint32_t v) { std::memcpy(McsArenaAt(offset), &v, sizeof v); }
inline std::uint16_t McsGet16(std::uint32_t offset)
{
    std::uint16_t v;
    std::memcpy(&v, McsArenaAt(offset), sizeof v);
    return v;
}
inline void McsSet16(std::uint32_t offset, std::uint16_t v) { std::memcpy(McsArenaAt(offset), &v, sizeof v); }
