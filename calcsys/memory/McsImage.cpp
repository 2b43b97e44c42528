// The process-wide main-memory image buffer and its base pointer.
#include "calcsys/memory/McsImage.h"

namespace {

// Aligned so that the header words and directory entries are naturally
// aligned in the common case; the layout itself is byte-packed.
alignas(16) std::uint8_t g_mcsImage[kMcsImageSize];
std::uint8_t* g_mcsBase = g_mcsImage;

} // namespace

std::uint8_t* McsImageBuffer()
{
    return g_mcsImage;
}

void McsSetImageBase(std::uint8_t* base)
{
    g_mcsBase = base;
}

std::uint8_t* McsArenaBase()
{
    return g_mcsBase;
}
