// The base pointer through which the calculator system code reaches the
// main-memory image; the image buffer itself belongs to CMcsAccHw517.
#include "calcsys/memory/McsImage.h"

#include "calcsys/memory/McsAccHw517.h"

namespace {

std::uint8_t* g_mcsBase = CMcsAccHw517::imageBuffer;

} // namespace

std::uint8_t* McsImageBuffer()
{
    return CMcsAccHw517::imageBuffer;
}

void McsSetImageBase(std::uint8_t* base)
{
    g_mcsBase = base;
}

std::uint8_t* McsArenaBase()
{
    return g_mcsBase;
}
