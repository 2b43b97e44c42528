/*
 * Works one eight-digit packed BCD addition or subtraction in binary: the operand cells are
 * decoded, combined modulo 10^8 and encoded again, and the carry is kept for the next, more
 * significant word.
 */
#include "calcsys/numbers/kernels/sh/BcdAdderUnit.h"

#include "calcsys/numbers/kernels/sh/ShByteOrder.h"

namespace {
constexpr std::int64_t kWordModulus = 100000000; // 10^8, one past the largest eight-digit value
}

std::uint32_t BcdAdderUnit::Get(Cell cell) const
{
    return LoadHost32(bytes_ + 4 * cell);
}

void BcdAdderUnit::Set(Cell cell, std::uint32_t value)
{
    StoreHost32(bytes_ + 4 * cell, value);
}

void BcdAdderUnit::BcdAdderOperate()
{
    const std::int64_t a = BcdToBin8(Get(kOperandA));
    const std::int64_t b = BcdToBin8(Get(kOperandB));
    std::uint32_t control = Get(kControl);
    const std::int64_t carryIn = (control & kWithCarryOne) ? 1 : ((control & kWithKeptCarry) ? keptCarry_ : 0);

    std::int64_t r = (control & kAdd) ? a + b + carryIn : a - b - carryIn;
    // Operands with nibbles above 9 can reach past one modulus either way.
    const bool out = r < 0 || r >= kWordModulus;
    // 0 - 1 gives r = -1; C++ leaves that remainder negative, so adding the modulus makes it
    // 99999999, with a borrow.
    r %= kWordModulus;
    if (r < 0) r += kWordModulus;

    Set(kResult, BinToBcd8(static_cast<std::uint32_t>(r)));
    control = out ? (control | kCarryOut) : (control & ~kCarryOut);
    Set(kControl, control);
    keptCarry_ = out ? 1 : 0;
}
