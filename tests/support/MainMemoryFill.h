// Uses up main memory for tests of what a screen does when an item cannot
// be created: one filler item takes all the room it can get.
#pragma once

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"

#include <cstdint>
#include <vector>

// Creates the filler (a function memory item of kind 4 named "FILLER") as
// large as it fits; its size, 0 when not even a small one fits.
inline std::uint32_t FillMainMemory()
{
    std::uint32_t size = McsFreeSize(nullptr);
    const std::vector<std::uint8_t> bytes(size, 0);
    while (size > 0 && McsCreateByKind(MCS_KIND_FMEM, "FILLER", size, bytes.data()) != MCS_OK)
        size -= size > 64 ? 4 : 1;
    return size;
}
