// The memory-mapped eight-digit BCD adder of the kernel routines.
//
// Four 32-bit cells hold host-order numbers: the control word, operand A,
// operand B and the result; operands and result are eight packed BCD digits,
// the most significant digit in bits 31-28. Control bit 0 selects addition
// (1) or subtraction (0), bit 1 adds the kept carry, bit 2 adds a carry of 1
// (and wins over bit 1); the unit sets bit 12 on a carry or borrow out and
// keeps it as the carry of the next operation. The kept carry is not
// addressable.
#pragma once

#include <cstdint>

#include "calcsys/numbers/kernels/BcdForms.h" // BcdToBin8, BinToBcd8

class BcdAdderUnit {
public:
    enum Cell { kControl = 0, kOperandA = 1, kOperandB = 2, kResult = 3 };
    static constexpr int kCellCount = 4;

    static constexpr std::uint32_t kAdd = 0x1;
    static constexpr std::uint32_t kWithKeptCarry = 0x2;
    static constexpr std::uint32_t kWithCarryOne = 0x4;
    static constexpr std::uint32_t kCarryOut = 0x1000;

    // The cells as host-order bytes (cell i at bytes 4i to 4i + 3), the way
    // byte, word and long accesses that the unit does not take see them.
    std::uint8_t* Bytes() { return bytes_; }
    const std::uint8_t* Bytes() const { return bytes_; }

    std::uint32_t Get(Cell cell) const;
    void Set(Cell cell, std::uint32_t value);
    int KeptCarry() const { return keptCarry_; }

    // The operation that a write to the control word starts: result and
    // bit 12 of the control word from the operands, the control bits and the
    // kept carry, which it replaces.
    void BcdAdderOperate();

private:
    std::uint8_t bytes_[4 * kCellCount] = {};
    int keptCarry_ = 0;
};
