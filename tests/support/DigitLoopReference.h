// The digit loops of the function routines in their straightforward form,
// step by step on the BCD register, for the differential tests of the fast
// forms the kernels run.
#pragma once

#include <array>
#include <cstdint>

#include "calcsys/numbers/kernels/FunctionSupport.h"

namespace digit_loop_reference {

using namespace function_support;

// The multiply-back of 10^f: for the digits from the last back to the first,
// the accumulator shifted right one digit, then per unit of q_k the factor
// added to it and the factor grown by itself shifted right k digits.
inline u128 MultiplyBack(const QuotientDigits& q, int k0)
{
    u128 acc = 0, factor = kRegisterTen;
    for (int i = 22; i >= 0; --i) {
        const int k = k0 + i;
        acc >>= 4;
        const unsigned d = q[static_cast<std::size_t>(i)];
        if (k >= 24) {
            acc |= u128(d % 10) << NibbleShift(0);
            continue;
        }
        for (unsigned unit = d; unit > 0; --unit) {
            acc = BcdAdd(acc, factor);
            factor = BcdAdd(factor, ShiftRight(factor, k));
        }
    }
    return acc;
}

// The digit split against a table by repeated subtraction of the entry's
// multiples on the register.
inline QuotientDigits SplitDigits(u128 rest, int k0, const DigitTable& table)
{
    QuotientDigits q{};
    for (int i = 0; i < 23; ++i) {
        const int k = k0 + i < 23 ? k0 + i : 23;
        q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(TakeMultiples(rest, table.times[k]));
        rest = ShiftLeftOne(rest);
    }
    return q;
}

} // namespace digit_loop_reference
