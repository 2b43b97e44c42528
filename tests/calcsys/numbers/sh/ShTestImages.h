// The assembled SH test routines (see regen_sh_bytes.sh): their bytes, to be
// loaded at 0xA0010000, and the image offsets of their labels.
#pragma once

#include <cstdint>
#include <span>

struct ShAsmLabel {
    const char* name;
    std::uint32_t offset;
};

// Routines of the instruction and access-rule tests (ShInstructionRoutines.s).
std::span<const std::uint8_t> ShInstructionImage();
// The small decimal kernels at their stub entries (ShKernelRoutines.s).
std::span<const std::uint8_t> ShKernelImage();

// The emulated address of a label of one of the images; fails the current
// test (and gives 0) for an unknown label.
std::uint32_t ShInstructionLabel(const char* name);
std::uint32_t ShKernelLabel(const char* name);
