// Decimal function kernels: arithmetic, relations, integer parts, rounding,
// tests, integer conversions and the working-form constants.
#include "calcsys/numbers/kernels/RealKernels.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/kernels/KernelFrame.h"

// ---------------------------------------------------------------- constructors

std::uint16_t MakeErrorReal(unsigned number, BcdUnpacked* w)
{
    // Clamping before the cast matters: a plain cast would keep only the low 16 bits, so 0x10003
    // would turn into error 3 instead of the domain error.
    const std::uint16_t code = static_cast<std::uint16_t>(number > 0xFFFF ? unsigned{kErrDomain} : number);
    w->b[0] = kMarkError;
    SetExponentWord(*w, code);
    return code;
}

std::uint16_t MakeSmallReal(unsigned n, BcdUnpacked* w)
{
    // Ten is the largest value with a branch of its own below; anything above becomes an error
    // form, and its number is also the return value.
    if (n > 10) return MakeErrorReal(kErrDomain, w);
    if (n == 0) {
        WriteForm(w, {}, 0);
    } else if (n == 10) {
        // 10 cannot go through the general branch, because 0x0A is not a BCD digit. It is written
        // as 1 with the exponent raised by one: 1 x 10^1, word 0x1001.
        WriteForm(w, {0x01}, 0x1001);
    } else {
        WriteForm(w, {static_cast<std::uint8_t>(n)}, 0x1000);
    }
    return 0;
}

BcdUnpacked* KernelZero(BcdUnpacked* w) { return WriteForm(w, {}, 0); }
BcdUnpacked* KernelOne(BcdUnpacked* w) { return WriteForm(w, {0x01}, 0x1000); }
// 32767 is 3.2767 x 10^4. The first byte holds the leading digit alone, the others two digits
// each, and the word is the BCD exponent plus 1000, hence 0x1004.
BcdUnpacked* KernelInt16Max(BcdUnpacked* w) { return WriteForm(w, {0x03, 0x27, 0x67}, 0x1004); }
// A negative number carries 5000 more in its BCD exponent word, so -3.2768 x 10^4 has 0x6004 where
// the positive value would have 0x1004.
BcdUnpacked* KernelInt16Min(BcdUnpacked* w) { return WriteForm(w, {0x03, 0x27, 0x68}, 0x6004); }
// 2147483647 has ten digits; with one in the first byte, the last byte is half filled and the
// trailing 0 is padding.
BcdUnpacked* KernelInt32Max(BcdUnpacked* w) { return WriteForm(w, {0x02, 0x14, 0x74, 0x83, 0x64, 0x70}, 0x1009); }
BcdUnpacked* KernelInt32Min(BcdUnpacked* w) { return WriteForm(w, {0x02, 0x14, 0x74, 0x83, 0x64, 0x80}, 0x6009); }

BcdUnpacked* KernelPi(BcdUnpacked* w)
{
    return WriteForm(w, {0x03, 0x14, 0x15, 0x92, 0x65, 0x35, 0x89, 0x80}, 0x1000);
}

BcdUnpacked* KernelQuarterPi(BcdUnpacked* w)
{
    // 7.85... x 10^-1: the biased exponent is 1000 - 1 = 999, written in BCD as 0x0999.
    return WriteForm(w, {0x07, 0x85, 0x39, 0x81, 0x63, 0x39, 0x74, 0x50}, 0x0999);
}

// ---------------------------------------------------------------- arithmetic

namespace {
std::uint16_t Arithmetic(BcdUnpacked* a, const BcdUnpacked* b, std::uint32_t entry)
{
    std::uint16_t status;
    // The order decides which error wins when both operands are error forms: the first one's
    // number is answered and the second is not looked at. The status is read only when one of the
    // tests has answered true.
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    return kernel_frame::Compute(a, b, entry);
}
} // namespace

std::uint16_t KernelAdd(BcdUnpacked* a, const BcdUnpacked* b) { return Arithmetic(a, b, kRomAdd); }
// The clean variants turn a difference into zero when its first thirteen aligned digits have
// cancelled. 1.0000000000001 - 1 leaves only a fourteenth digit and becomes 0, while
// 1.000000000001 - 1 leaves a thirteenth and stays 1E-12. Operands whose magnitudes add up are not
// affected.
std::uint16_t KernelAddClean(BcdUnpacked* a, const BcdUnpacked* b) { return Arithmetic(a, b, kRomAddClean); }
std::uint16_t KernelSubtract(BcdUnpacked* a, const BcdUnpacked* b) { return Arithmetic(a, b, kRomSubtract); }
std::uint16_t KernelSubtractClean(BcdUnpacked* a, const BcdUnpacked* b)
{
    return Arithmetic(a, b, kRomSubtractClean);
}
std::uint16_t KernelMultiply(BcdUnpacked* a, const BcdUnpacked* b) { return Arithmetic(a, b, kRomMultiply); }
std::uint16_t KernelDivide(BcdUnpacked* a, const BcdUnpacked* b) { return Arithmetic(a, b, kRomDivide); }

std::uint16_t KernelSquare(BcdUnpacked* a)
{
    // The product is written into a, so the second operand has to be a separate copy.
    const BcdUnpacked copy = *a;
    return KernelMultiply(a, &copy);
}

std::uint16_t KernelSqrt(BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    // The sign test must follow the error test: an error form keeps its error number in the
    // exponent word, where a number keeps its sign.
    if (kernel_frame::IsNegative(a)) return MakeErrorReal(kErrNonReal, a);
    return kernel_frame::Compute(a, kRomSqrt);
}

std::uint16_t KernelMod(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    // Testing the divisor before the dividend makes 0 mod 0 an error instead of zero.
    if (kernel_frame::IsZero(b)) return MakeErrorReal(kErrMath, a);
    if (kernel_frame::IsZero(a)) {
        KernelZero(a);
        return 0;
    }
    if (KernelIsNonInteger(a) || KernelIsNonInteger(b)) return MakeErrorReal(kErrMath, a);
    BcdUnpacked limit;
    // Integers below 1E23 have at most 23 digits, the width of the extended form used for the
    // steps below.
    WriteForm(&limit, {0x01}, 0x1023); // 1E23
    const BcdUnpacked ma = kernel_frame::Magnitude(a), mb = kernel_frame::Magnitude(b);
    // A code other than 2 means not less than the limit, so exactly 1E23 is refused too.
    // Magnitudes are compared, which lets one limit serve both signs.
    if (kernel_frame::Compare(&ma, &limit) != 2 || kernel_frame::Compare(&mb, &limit) != 2)
        return MakeErrorReal(kErrMath, a);
    // q = Int(a / b) x b in extended form, then a - q.
    BcdExtended x, q, y;
    // x keeps the dividend for the last subtraction, while q starts as the dividend and becomes
    // the quotient. For 17 mod 5, q goes 3.4, 3, 15 and x ends as 17 - 15 = 2.
    kernel_frame::Widen(a, &x);
    kernel_frame::Widen(a, &q);
    kernel_frame::Widen(b, &y);
    kernel_frame::Run(kRomDivide, &q, &y);
    // A marked quotient is not an ordinary number, so it skips the integer and multiply steps and
    // is narrowed as it stands.
    if (kernel_frame::IsMarked(&q)) {
        kernel_frame::Narrow(&q, a);
        return 0;
    }
    kernel_frame::Run(kRomInt, &q);
    kernel_frame::Run(kRomMultiply, &q, &y);
    kernel_frame::Run(kRomSubtract, &x, &q);
    // Rounding waits until the subtraction is done; rounding q to fifteen digits earlier could
    // lose low digits that the remainder depends on.
    kernel_frame::Round15(&x);
    kernel_frame::Narrow(&x, a);
    return 0;
}

// ---------------------------------------------------------------- relations

namespace {
// The classification of a - b: zero test for the equalities, sign class for
// the orderings. A subtraction that fails falls back to the digit tests.
std::uint16_t Relation(BcdUnpacked* a, const BcdUnpacked* b, bool equality, std::uint16_t mask, bool invert)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    // The difference is formed in a copy because a failed subtraction still needs the original a
    // for the fallback.
    BcdUnpacked d = *a;
    std::uint16_t code;
    if (KernelSubtractClean(&d, b) != 0) {
        BcdUnpacked copy = *a;
        code = equality ? KernelSameValue(&copy, b) : KernelCompare(&copy, b);
    } else {
        code = equality ? kernel_frame::ZeroTest(&d) : kernel_frame::SignClass(&d);
    }
    // The codes are single bits for zero (1), negative (2) and positive (4), so a mask can accept
    // two outcomes. For 2 <= 5 the difference is -3, its class is 2, and 2 & 3 is non-zero, so the
    // relation holds.
    bool holds = (code & mask) != 0;
    if (invert) holds = !holds;
    return MakeSmallReal(holds ? 1 : 0, a);
}
} // namespace

// Because the difference is cleaned, equality is looser than KernelSameValue: 1.0000000000001 and
// 1 count as equal here although their digits differ.
std::uint16_t KernelEqual(BcdUnpacked* a, const BcdUnpacked* b) { return Relation(a, b, true, 1, false); }
// Inverting the zero bit keeps this the exact opposite of KernelEqual for operands that are not
// error forms.
std::uint16_t KernelNotEqual(BcdUnpacked* a, const BcdUnpacked* b) { return Relation(a, b, true, 1, true); }
std::uint16_t KernelLess(BcdUnpacked* a, const BcdUnpacked* b) { return Relation(a, b, false, 2, false); }
std::uint16_t KernelGreater(BcdUnpacked* a, const BcdUnpacked* b) { return Relation(a, b, false, 4, false); }
std::uint16_t KernelLessEqual(BcdUnpacked* a, const BcdUnpacked* b) { return Relation(a, b, false, 3, false); }
std::uint16_t KernelGreaterEqual(BcdUnpacked* a, const BcdUnpacked* b) { return Relation(a, b, false, 5, false); }

// ---------------------------------------------------------------- logical operations

std::uint16_t KernelLogicalAnd(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    // Any non-zero value counts as true, fractions and negatives included: -0.5 and 3 give 1.
    return MakeSmallReal(!kernel_frame::IsZero(a) && !kernel_frame::IsZero(b) ? 1 : 0, a);
}

std::uint16_t KernelLogicalOr(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    return MakeSmallReal(kernel_frame::IsZero(a) && kernel_frame::IsZero(b) ? 0 : 1, a);
}

std::uint16_t KernelLogicalNot(BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    return MakeSmallReal(kernel_frame::IsZero(a) ? 1 : 0, a);
}

// ---------------------------------------------------------------- permutations

namespace {
// The refusals shared by nPr, nCr and x!: n of 1E10 or more, non-integer or
// negative operands, and r above n.
bool CountingRefused(const BcdUnpacked* n, const BcdUnpacked* r)
{
    BcdUnpacked limit;
    // A code other than 2 means n is not below the limit, so 1E10 itself is refused.
    if (kernel_frame::Compare(n, Real1E10(&limit)) != 2) return true;
    if (KernelIsNonInteger(n) || kernel_frame::IsNegative(n)) return true;
    if (KernelIsNonInteger(r) || kernel_frame::IsNegative(r)) return true;
    // r needs no limit of its own: once it is not above n, it is below 1E10 as well.
    return kernel_frame::Compare(n, r) == 2;
}
} // namespace

std::uint16_t KernelPermutations(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    if (CountingRefused(a, b)) return MakeErrorReal(kErrDomain, a);
    // The empty product is answered without the routine; this is also how 0! becomes 1, since
    // KernelFactorial passes its operand as both n and r.
    if (kernel_frame::IsZero(b)) return MakeSmallReal(1, a);
    return kernel_frame::Compute(a, b, kRomPermutations);
}

std::uint16_t KernelCombinations(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    if (CountingRefused(a, b)) return MakeErrorReal(kErrDomain, a);
    if (kernel_frame::Compare(a, b) == 1 || kernel_frame::IsZero(b)) return MakeSmallReal(1, a);
    // nCr = nC(n - r): the routine runs with the smaller of the two.
    BcdUnpacked r = *b;
    // Both operands are integers below 1E10 with r not above n, so n - r is exact and the status
    // needs no check. For 10C8 the difference 2 is less than 8, and the routine runs with r = 2.
    BcdUnpacked d = *a;
    KernelSubtract(&d, b);
    if (kernel_frame::Compare(&d, &r) == 2) r = d;
    return kernel_frame::Compute(a, &r, kRomCombinations);
}

std::uint16_t KernelFactorial(BcdUnpacked* a)
{
    // x! is computed as xPx, for example 5! as 5P5, so it inherits the refusals of
    // KernelPermutations. The copy keeps r apart from a, which receives the result.
    const BcdUnpacked copy = *a;
    return KernelPermutations(a, &copy);
}

// ---------------------------------------------------------------- sign and parts

std::uint16_t KernelAbs(BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    // The sign lives in the exponent word alone, so only that word's address is passed and the
    // digits stay as they are. On an error form this would alter the error number, hence the test
    // above.
    CallRomRoutine(kRomAbsWord, RomArg::Pointer(a->b + kUnpackedWordOffset));
    return 0;
}

std::uint16_t KernelNegate(BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    CallRomRoutine(kRomNegateWord, RomArg::Pointer(a->b + kUnpackedWordOffset));
    return 0;
}

std::uint16_t KernelSign(BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    CallRomRoutine(kRomSign, a);
    return 0;
}

namespace {
std::uint16_t IntegerPart(BcdUnpacked* a, std::uint32_t entry)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    return kernel_frame::Compute(a, entry, false);
}
} // namespace

std::uint16_t KernelIntg(BcdUnpacked* a) { return IntegerPart(a, kRomIntg); }
std::uint16_t KernelInt(BcdUnpacked* a) { return IntegerPart(a, kRomInt); }
std::uint16_t KernelFrac(BcdUnpacked* a) { return IntegerPart(a, kRomFrac); }

std::uint16_t KernelRoundInt(BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    if (kernel_frame::IsZero(a)) return 0;
    return kernel_frame::Compute(a, kRomRoundInt, false);
}

std::uint16_t KernelCleanNoise(BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    CallRomRoutine(kRomCleanNoise, a);
    return 0;
}

// ---------------------------------------------------------------- digit kernels

namespace {
std::uint16_t RoundDigits(BcdUnpacked* a, std::uint16_t n, std::uint32_t entry)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    // Zero returns before n is checked, so a zero operand is accepted even with n outside 1 to 15.
    if (kernel_frame::IsZero(a)) return 0;
    if (n == 0 || n > 15) return MakeErrorReal(kErrDomain, a);
    BcdExtended x;
    kernel_frame::Widen(a, &x);
    CallRomRoutine(entry, &x, RomArg::Int(n));
    // At most fourteen digits are left after the routine, so no rounding to fifteen is needed
    // before narrowing.
    kernel_frame::Narrow(&x, a);
    return 0;
}
} // namespace

// With n = 4, 1.2345 becomes 1.2395 after adding 5 at the fourth digit and is cut to 1.23.
std::uint16_t KernelRoundDigits(BcdUnpacked* a, std::uint16_t n) { return RoundDigits(a, n, kRomRoundDigits); }
// With n = 4, 1.2345 becomes 1.2435 after adding 9 at the fourth digit and is cut to 1.24.
std::uint16_t KernelRoundUpDigits(BcdUnpacked* a, std::uint16_t n) { return RoundDigits(a, n, kRomRoundUpDigits); }

std::uint16_t KernelScalePow10(BcdUnpacked* a, std::int16_t n)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return status;
    // Zero stays zero for every n, so it must return before the range test could refuse a large
    // one.
    if (kernel_frame::IsZero(a)) return 0;
    // Exponents run from -999 to 999, a span of 1998. 1E-999 scaled by 1998 just reaches 1E999;
    // with a larger n no non-zero number could stay in range.
    if (n > 1998) return MakeErrorReal(kErrMath, a);
    if (n < -1998) {
        KernelZero(a);
        return 0;
    }
    return CallRomRoutine(kRomScalePow10, a, RomArg::Int(n));
}

// ---------------------------------------------------------------- tests

std::uint16_t KernelCompare(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    // The error number is replaced by 0xF0, which shares no bit with the codes 1, 2, 4 and 6. A
    // second operand in error has by then been copied over a, so callers that need a afterwards
    // should pass a copy.
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return kClassError;
    return kernel_frame::Compare(a, b);
}

std::uint16_t KernelSignClass(const BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return kClassError;
    return kernel_frame::SignClass(a);
}

std::uint16_t KernelZeroTest(const BcdUnpacked* a)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status)) return kClassError;
    return kernel_frame::ZeroTest(a);
}

std::uint16_t KernelSameValue(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return kClassError;
    return CallRomRoutine(kRomSameValue, a, b);
}

std::uint16_t KernelKind(const BcdUnpacked* a) { return kernel_frame::Kind(a); }

std::uint16_t KernelErrorNumber(const BcdUnpacked* a) { return kernel_frame::ErrorNumber(a); }

int KernelExponent(const BcdUnpacked* a)
{
    // 5000 lies far outside the exponents a number can have, so callers can tell it from a real
    // answer.
    if (kernel_frame::Kind(a) == 0xF0) return 5000;
    // Zero gets the same answer as numbers from 1 up to 10; a caller that must tell them apart
    // needs a zero test.
    if (kernel_frame::IsZero(a)) return 0;
    BcdUnpacked copy = *a;
    // The routine's answer is an unsigned 16-bit word, and the cast restores the sign: 0xFFFD
    // becomes -3.
    return static_cast<std::int16_t>(CallRomRoutine(kRomExponent, RomArg::Pointer(copy.b + kUnpackedWordOffset)));
}

// ---------------------------------------------------------------- integer conversions

std::uint16_t KernelFromInt16(std::int16_t n, BcdUnpacked* w)
{
    // No refusal is possible: an integer of this width has at most five digits and the form holds
    // fifteen.
    CallRomRoutine(kRomFromInt16, RomArg::Int(n), w);
    return 0;
}

std::uint16_t KernelFromInt32(std::int32_t n, BcdUnpacked* w)
{
    CallRomRoutine(kRomFromInt32, RomArg::Int(n), w);
    return 0;
}

namespace {
// Compares w with the bounds of the width, takes Int of a copy and lets the
// embedded conversion write the integer.
template <typename Int>
std::uint16_t ToInteger(const BcdUnpacked* w, Int* out, BcdUnpacked* (*maxOf)(BcdUnpacked*),
                        BcdUnpacked* (*minOf)(BcdUnpacked*), std::uint32_t entry)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(w, status)) return status;
    BcdUnpacked hi, lo;
    // The bounds are applied before the fraction is dropped, so 32767.5 is refused for 16 bits
    // although its integer part would fit. The operand is const, so the error is only returned,
    // not written into it.
    if (kernel_frame::Compare(w, maxOf(&hi)) == 4 || kernel_frame::Compare(w, minOf(&lo)) == 2) return kErrDomain;
    BcdUnpacked whole = *w;
    // The range test already guarantees a fit: whichever way -32767.5 is cut, the result is -32767
    // or -32768.
    kernel_frame::Compute(&whole, kRomInt, false);
    // The destination goes in as a bare address, so the entry has to match the width of Int;
    // KernelToInt16 and KernelToInt32 pair them.
    CallRomRoutine(entry, &whole, RomArg::Pointer(out));
    return 0;
}
} // namespace

std::uint16_t KernelToInt16(const BcdUnpacked* w, std::int16_t* out)
{
    return ToInteger(w, out, KernelInt16Max, KernelInt16Min, kRomToInt16);
}

std::uint16_t KernelToInt32(const BcdUnpacked* w, std::int32_t* out)
{
    return ToInteger(w, out, KernelInt32Max, KernelInt32Min, kRomToInt32);
}
