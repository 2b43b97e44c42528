#include "calcsys/eval/methods/RandomNumbers.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/BaseNWords.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/eval/methods/MethodEval.h"
#include "calcsys/numbers/FreqCounts.h"

#include <cstring>

namespace {

constexpr int kComplexMode = 1;
constexpr std::int32_t kModulus = 2147483647;
constexpr std::int32_t kSchrageQ = 127773;
constexpr std::int32_t kMultiplier = 16807;
constexpr std::int32_t kSchrageR = 2836;
constexpr std::int32_t kMixing = 123459876;
constexpr int kSeededStateBytes = 8;
constexpr int kFullStateBytes = 9;
constexpr int kNoStateByte = 51;

complex_bcd Long(std::int32_t n)
{
    complex_bcd v{};
    LongToValue(n, &v.re);
    return v;
}

// A whole number XOR the mixing constant, in 32-bit words: the generator's
// numbers are no base-n words, so the base-n mode's word size (16 bits, where
// the constant does not fit) has no say.
complex_bcd Mixed(const complex_bcd& v)
{
    const complex_bcd mix = Long(kMixing);
    complex_bcd r{};
    RealBitXorInWords(&v.re, &mix.re, &r.re, kBitWords32);
    return r;
}

// The first value of seeds 9 and 6 does not follow from the XOR alone: two
// digits of the mixed number are replaced.
complex_bcd SeedStart(int seed)
{
    if (seed == 9) return Long(113459885);
    if (seed == 6) return Long(122459874);
    return Mixed(Long(seed));
}

bool IsMinusOne(const complex_bcd& state)
{
    const complex_bcd minusOne = Long(-1);
    return RealIsEqual(&state.re, &minusOne.re) == 1;
}

// v < 0 and v + modulus: 1, or 0 with the comparison's error in the result.
int Wrap(complex_bcd* v, complex_bcd* result)
{
    oneside_bcd zero;
    RealZero(&zero);
    const int less = RealIsLess(&v->re, &zero);
    if (less == -1) return method_cell::Fail(kErrMath, result);
    if (less == 1) {
        const complex_bcd m = Long(kModulus);
        ValueAddPlain(v, &m, v, kComplexMode);
    }
    return 1;
}

// Two digit-wise decimal sums of the bytes (the carry out of the byte dropped).
std::uint8_t DigitSum(std::uint8_t a, std::uint8_t b)
{
    int low = (a & 0x0F) + (b & 0x0F);
    if (low >= 10 && low <= 15) low += 6;
    const int carry = low >> 4;
    int high = (a >> 4) + (b >> 4) + carry;
    if (high >= 10) high -= 10;
    return static_cast<std::uint8_t>((high << 4) | (low & 0x0F));
}

complex_bcd StoredState(int bytes)
{
    complex_bcd s{};
    for (int i = 0; i < bytes; ++i) s.re.b[i] = SetupGetByte(kSetupRandomState + i);
    return s;
}

void StoreState(const complex_bcd& value, int bytes)
{
    for (int i = 0; i < bytes; ++i) SetupSetByte(kSetupRandomState + i, value.re.b[i]);
}

// The state of a call without a digit: the host count's digits spread over a
// new state, or mixed into the stored one.
complex_bcd HostMixedState(const complex_bcd& count)
{
    const std::uint8_t c1 = count.re.b[1], c2 = count.re.b[2], c3 = count.re.b[3];
    complex_bcd s{};
    if (SetupGetByte(kNoStateByte) == 0) {
        const std::uint8_t built[kFullStateBytes] = {0x09, static_cast<std::uint8_t>(0x90 | (c1 & 0x0F)), c2, c3, c1,
                                                     c2, c3, c1, c1};
        std::memcpy(s.re.b, built, sizeof built);
        return s;
    }
    s = StoredState(kFullStateBytes);
    s.re.b[3] = DigitSum(s.re.b[3], c3);
    s.re.b[2] = DigitSum(s.re.b[2], c2);
    int low = DigitSum(s.re.b[1], c1) & 0x0F;
    if (low == 0) low = c1 & 0x0F;
    s.re.b[1] = static_cast<std::uint8_t>((s.re.b[1] & 0xF0) | low);
    return s;
}

std::uint32_t HostCount()
{
    std::uint32_t n = HostTimerCount() & 0xFFFF;
    if (n == 0) n = HostTimerCount() & 0xFFFF;
    return n;
}

// Ten significant digits: digit 10 is the high nibble of byte 6.
void CutToTenDigits(complex_bcd* value)
{
    value->re.b[6] &= 0xF0;
    value->re.b[7] = 0;
    value->re.b[8] = 0;
}

// Each returns 1, or 0 with the step's error in the result; a failed step
// leaves the stored state as it was, so no error bytes become a state.
int Seeded(int seed, complex_bcd* result)
{
    const std::uint8_t digit = static_cast<std::uint8_t>('0' + seed);
    complex_bcd state{};
    int ok = 0;
    if (SetupGetByte(kSetupRandomSeed) != digit) {
        SetupSetByte(kSetupRandomSeed, digit);
        state = Long(-1);
        ok = RandomGenerate(&seed, &state, result) && RandomGenerate(&seed, &state, result);
    } else {
        state = StoredState(kSeededStateBytes);
        ok = RandomGenerate(&seed, &state, result);
    }
    if (ok) StoreState(*result, kSeededStateBytes);
    return ok;
}

int FromHostCount(complex_bcd* result)
{
    const std::uint32_t n = HostCount();
    complex_bcd count{};
    LongToValue(static_cast<std::int32_t>(n), &count.re);
    complex_bcd state = HostMixedState(count);
    const int seed = static_cast<int>(n & 0x7FFF);
    if (!RandomGenerate(&seed, &state, result)) return 0;
    StoreState(*result, kFullStateBytes);
    SetupSetByte(kSetupRandomSeed, '0');
    return 1;
}

} // namespace

int RandomGenerate(const int* seedNumber, complex_bcd* state, complex_bcd* result)
{
    if (*seedNumber == 0) {
        std::memset(result, 0, sizeof *result);
        std::memset(state, 0, sizeof *state);
        return 1;
    }
    complex_bcd v{};
    if (IsMinusOne(*state)) {
        v = SeedStart(*seedNumber);
    } else if (IsRealInteger(state)) {
        v = Mixed(*state);
    } else {
        const complex_bcd m = Long(kModulus);
        ValueMultiply(&m, state, &v, kComplexMode);
    }
    oneside_bcd zero;
    RealZero(&zero);
    const int negative = RealIsLess(&v.re, &zero);
    if (negative != 0) return method_cell::Fail(negative == 1 ? kErrArgument : kErrMath, result);
    // Schrage: k = Int(v / q); v = a (v - k q) - r k, kept below the modulus.
    const complex_bcd q = Long(kSchrageQ), a = Long(kMultiplier), r = Long(kSchrageR);
    complex_bcd k{}, t{}, u{};
    ValueDivide(&v, &q, &k, kComplexMode);
    ValueInt(&k, &k, kComplexMode);
    ValueMultiply(&k, &q, &t, kComplexMode);
    ValueSubtractPlain(&v, &t, &t, kComplexMode);
    ValueMultiply(&a, &t, &t, kComplexMode);
    ValueMultiply(&r, &k, &u, kComplexMode);
    ValueSubtractPlain(&t, &u, &v, kComplexMode);
    if (!Wrap(&v, result)) return 0;
    const complex_bcd one = Long(1), m = Long(kModulus);
    complex_bcd unit{};
    ValueDivide(&one, &m, &unit, kComplexMode);
    ValueMultiply(&unit, &v, result, kComplexMode);
    *state = *result;
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

int RandomCommand(complex_bcd* result, const TokByte** readPos, TokenCell* cell)
{
    NextToken(cell, readPos);
    const bool digit = !TokIsLeadByte(cell->lead) && cell->lead >= '0' && cell->lead <= '9';
    int ok = 1;
    if (digit && cell->lead == '0') {
        std::memset(result, 0, sizeof *result);
        SetupSetByte(kSetupRandomSeed, '0');
    } else if (digit) {
        ok = Seeded(cell->lead - '0', result);
    } else {
        ok = FromHostCount(result);
    }
    if (digit) NextToken(cell, readPos);
    // A failed step (a stored state that is no generator state) is the
    // command's error, as every handler reports one.
    if (!ok) return 0;
    CutToTenDigits(result);
    return 1;
}
