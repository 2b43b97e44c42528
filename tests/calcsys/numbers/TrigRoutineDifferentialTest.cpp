// The sine, cosine and tangent as the routines run them against their earlier
// form kept in the test support: the argument reduced by the steps and the
// packed subtraction, the rotation on 12-digit limbs. Hard angles first (the
// multiples of a right angle and of half of one and their neighbours in each
// unit, tiny and huge arguments, all nines, zero, marked and error forms),
// then a fixed-seed sweep; any difference in a byte is a fault.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "tests/support/TrigReference.h"

namespace trig_routine_differential_test {

namespace {
using decimal_register::NibbleShift;
using decimal_register::u128;

constexpr int kUnits = 3; // degrees, radians, grads

// A value of 1 to 23 decimal digits (the first not 0) times 10^e.
BcdExtended Make(const std::string& digits, int e, bool neg = false)
{
    u128 r = 0;
    for (std::size_t k = 0; k < digits.size() && k < 23; ++k)
        r |= u128(static_cast<unsigned>(digits[k] - '0')) << NibbleShift(static_cast<int>(k) + 1);
    BcdExtended v{};
    decimal_register::StoreValue(&v, r, 1000 + e, neg);
    return v;
}

std::string Bytes(const BcdExtended& v)
{
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (const std::uint8_t b : v.b) {
        s += hex[b >> 4];
        s += hex[b & 0xF];
    }
    return s;
}

struct Routine {
    const char* name;
    void (*fast)(BcdExtended*, int);
    void (*reference)(BcdExtended*, int);
};

const Routine kRoutines[] = {
    {"sin", RomSin, trig_reference::Sin},
    {"cos", RomCos, trig_reference::Cos},
    {"tan", RomTan, trig_reference::Tan},
};

// The three functions in the unit on x, each against the reference; false on
// the first difference, with the case in the test's output.
bool Agree(const BcdExtended& x, int unit)
{
    for (const Routine& r : kRoutines) {
        BcdExtended fast = x, slow = x;
        r.fast(&fast, unit);
        r.reference(&slow, unit);
        if (std::memcmp(fast.b, slow.b, sizeof fast.b) != 0) {
            ADD_FAILURE() << r.name << " unit " << unit << " of " << Bytes(x) << ": " << Bytes(fast) << " against "
                          << Bytes(slow);
            return false;
        }
    }
    return true;
}

// 23 digits of the value with the last one moved by delta (from -9 to 9),
// carrying: the neighbours of a multiple written to 23 digits.
std::string Nudged(std::string digits, int delta)
{
    digits.resize(23, '0');
    int carry = delta;
    for (int k = 22; k >= 0 && carry != 0; --k) {
        int d = digits[static_cast<std::size_t>(k)] - '0' + carry;
        carry = 0;
        while (d < 0) {
            d += 10;
            --carry;
        }
        while (d > 9) {
            d -= 10;
            ++carry;
        }
        digits[static_cast<std::size_t>(k)] = static_cast<char>('0' + d);
    }
    return digits;
}

// Digits and exponent of n times a quarter or an eighth of a turn in the
// unit, to 23 digits: n 90 or n 45 degrees, n 100 or n 50 grads and n pi/2 or
// n pi/4 radians (pi to 24 digits, so the 23rd is the true one or next to it).
void Multiple(int unit, unsigned n, bool eighth, std::string& digits, int& e)
{
    if (unit != 1) {
        const unsigned long long step = unit == 0 ? (eighth ? 45 : 90) : (eighth ? 50 : 100);
        digits = std::to_string(n * step);
        e = static_cast<int>(digits.size()) - 1;
        return;
    }
    // pi/4 = 0.785398163397448309615660845...
    static const char* kQuarterPi = "785398163397448309615660845819875721";
    unsigned long long carry = 0;
    std::string out(36, '0');
    const unsigned times = eighth ? n : 2 * n;
    for (int k = 35; k >= 0; --k) {
        const unsigned long long d = static_cast<unsigned long long>(kQuarterPi[k] - '0') * times + carry;
        out[static_cast<std::size_t>(k)] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    std::string whole = std::to_string(carry);
    if (carry == 0) {
        const std::size_t first = out.find_first_not_of('0');
        digits = out.substr(first);
        e = -1 - static_cast<int>(first);
    } else {
        digits = whole + out;
        e = static_cast<int>(whole.size()) - 1;
    }
    digits.resize(23, '0');
}

TEST(TrigRoutineDifferential, MultiplesOfQuarterAndEighthTurnsAndTheirNeighbours)
{
    for (int unit = 0; unit < kUnits; ++unit) {
        for (unsigned n = 1; n <= 40; ++n) {
            for (const bool eighth : {false, true}) {
                std::string digits;
                int e;
                Multiple(unit, n, eighth, digits, e);
                for (int delta = -3; delta <= 3; ++delta) {
                    for (const bool neg : {false, true})
                        ASSERT_TRUE(Agree(Make(Nudged(digits, delta), e, neg), unit)) << "n " << n;
                }
            }
        }
        // Large multiples, where the reduction keeps few digits of the remainder.
        for (const unsigned n : {1000u, 123457u, 99999999u, 1000000001u}) {
            std::string digits;
            int e;
            Multiple(unit, n, false, digits, e);
            for (int delta = -1; delta <= 1; ++delta) ASSERT_TRUE(Agree(Make(Nudged(digits, delta), e), unit));
        }
    }
}

// Counts of quarter turns around the point where the reduction stops forming
// n quarter turns from the integer (500000), the odd eighths between them
// (remainders of exactly half a quarter turn either way) and their
// neighbours, and a sweep of counts up to past that point with any last digit.
TEST(TrigRoutineDifferential, CountsAroundTheIntegerProductLimit)
{
    for (int unit = 0; unit < kUnits; ++unit) {
        for (const unsigned n : {65536u, 131071u, 249999u, 250000u, 499998u, 499999u, 500000u, 500001u, 500002u}) {
            for (const unsigned eighths : {2 * n, 2 * n - 1, 2 * n + 1}) {
                std::string digits;
                int e;
                Multiple(unit, eighths, true, digits, e);
                for (int delta = -3; delta <= 3; ++delta) {
                    for (const bool neg : {false, true})
                        ASSERT_TRUE(Agree(Make(Nudged(digits, delta), e, neg), unit)) << "eighths " << eighths;
                }
            }
        }
    }
    std::mt19937 rng(500000);
    std::uniform_int_distribution<unsigned> count(1, 1200000);
    std::uniform_int_distribution<int> delta(-9, 9);
    for (int i = 0; i < 20000; ++i) {
        std::string digits;
        int e;
        const int unit = i % kUnits;
        const unsigned eighths = count(rng);
        Multiple(unit, eighths, true, digits, e);
        ASSERT_TRUE(Agree(Make(Nudged(digits, delta(rng)), e, (i & 4) != 0), unit)) << "eighths " << eighths;
    }
}

TEST(TrigRoutineDifferential, TinyHugeAllNinesAndOddForms)
{
    std::vector<BcdExtended> xs;
    const std::string nines(23, '9');
    for (int e = -99; e <= 99; ++e) {
        xs.push_back(Make("1", e));
        xs.push_back(Make(nines, e));
        xs.push_back(Make(nines, e, true));
        xs.push_back(Make("12345678901234567890123", e));
        xs.push_back(Make("5", e, true));
    }
    // Around the bound of the tiny sine, the first quadrant's 40 grads and the
    // integer count of quarter turns (10^13 grads).
    for (const char* d : {"99999999999999999999999", "1", "10000000000000000000001", "4", "39999999999999999999999"}) {
        for (int e = -10; e <= 14; ++e) xs.push_back(Make(d, e));
    }
    xs.push_back(BcdExtended{});
    BcdExtended marked = Make("2", 3);
    marked.b[0] = kMarkOverflow;
    xs.push_back(marked);
    BcdExtended error{};
    function_support::StoreErrorForm(&error, 16);
    xs.push_back(error);
    xs.push_back(Make("5", 1)); // 50: an eighth of a turn in grads
    for (const BcdExtended& x : xs) {
        for (int unit = 0; unit < kUnits; ++unit) ASSERT_TRUE(Agree(x, unit));
    }
}

TEST(TrigRoutineDifferential, FixedSeedSweep)
{
    std::mt19937 rng(880117);
    std::uniform_int_distribution<int> digit(0, 9), first(1, 9), near(-4, 14), anywhere(-99, 99), pick(0, 15);
    for (int i = 0; i < 100000; ++i) {
        std::string d(1, static_cast<char>('0' + first(rng)));
        const int length = pick(rng) < 4 ? 1 + pick(rng) : 23; // short ones hit exact multiples
        for (int k = 1; k < length; ++k) d += static_cast<char>('0' + digit(rng));
        const int e = pick(rng) == 0 ? anywhere(rng) : near(rng);
        ASSERT_TRUE(Agree(Make(d, e, (i & 1) != 0), i % kUnits)) << "case " << i;
    }
}

} // namespace
} // namespace trig_routine_differential_test
