/*
 * Gives the tests the bytes of two assembled SH images and finds their labels by name, adding a
 * label's offset to the emulated image base.
 */
#include "ShTestImages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "calcsys/numbers/kernels/sh/ShMemoryMap.h"

namespace {
#include "ShInstructionRoutines.inc"
#include "ShKernelRoutines.inc"

template <std::size_t N>
std::uint32_t Find(const ShAsmLabel (&labels)[N], const char* name)
{
    for (const ShAsmLabel& l : labels)
        if (std::strcmp(l.name, name) == 0) return kShImageEmulated + l.offset;
    // This failure does not stop the test, so the caller carries on with address 0.
    ADD_FAILURE() << "no label " << name;
    return 0;
}
} // namespace

std::span<const std::uint8_t> ShInstructionImage()
{
    return kShInstructionRoutinesBytes;
}

std::span<const std::uint8_t> ShKernelImage()
{
    return kShKernelRoutinesBytes;
}

std::uint32_t ShInstructionLabel(const char* name)
{
    return Find(kShInstructionRoutinesLabels, name);
}

std::uint32_t ShKernelLabel(const char* name)
{
    return Find(kShKernelRoutinesLabels, name);
}
