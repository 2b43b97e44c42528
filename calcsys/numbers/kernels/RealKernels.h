// Decimal function kernels: one entry per real operation number, working in
// place on 12-byte working forms.
//
// Every kernel first looks at its first operand: an error form (byte 0 = 0xF0,
// error number in the exponent word) makes it answer that number and change
// nothing. A two-operand kernel then does the same for its second operand but
// copies it over the first before answering. The computing step widens the
// operands to the 23-digit form, runs the embedded routines (through their call
// stubs), rounds half away from zero to fifteen digits and narrows the result
// into the first operand. A refused operation writes an error form into the
// first operand and answers its number: 3 Ma ERROR, 8 Argument ERROR, 16 Domain
// ERROR, 17 Non-Real ERROR. Packing a working form into a value cell turns every
// one of them into Ma ERROR.
#pragma once

#include <cstdint>

#include "calcsys/numbers/kernels/BcdForms.h"

// Classification codes of the test kernels.
inline constexpr std::uint16_t kClassZeroOrEqual = 1;
inline constexpr std::uint16_t kClassNegativeOrLess = 2;
inline constexpr std::uint16_t kClassPositiveOrGreater = 4;
inline constexpr std::uint16_t kClassNotZero = 6;
inline constexpr std::uint16_t kClassError = 0xF0;

// ---- constructors and constants (each writes all 12 bytes unless said)

// Byte 0 <- 0xF0, exponent word <- number (a number above 0xFFFF is written as
// 16); only those three bytes change. Answers the number written.
std::uint16_t MakeErrorReal(unsigned number, BcdUnpacked* w);
// n from 0 to 10 as a working form, answering 0; above 10 the error form 16.
std::uint16_t MakeSmallReal(unsigned n, BcdUnpacked* w);

BcdUnpacked* KernelZero(BcdUnpacked* w);
BcdUnpacked* KernelOne(BcdUnpacked* w);
BcdUnpacked* KernelInt16Max(BcdUnpacked* w);
BcdUnpacked* KernelInt16Min(BcdUnpacked* w);
BcdUnpacked* KernelInt32Max(BcdUnpacked* w);
BcdUnpacked* KernelInt32Min(BcdUnpacked* w);
BcdUnpacked* KernelPi(BcdUnpacked* w);        // 3.14159265358980
BcdUnpacked* KernelQuarterPi(BcdUnpacked* w); // 0.785398163397450

// ---- two-operand kernels (a in/out, b)
std::uint16_t KernelAdd(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelAddClean(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelSubtract(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelSubtractClean(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelMultiply(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelDivide(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelPower(BcdUnpacked* a, const BcdUnpacked* b);
// Relations give the working form 1 or 0, decided from a - b formed with
// cancellation to zero.
std::uint16_t KernelEqual(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelNotEqual(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelLess(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelGreater(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelLessEqual(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelGreaterEqual(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelPermutations(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelCombinations(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelLogicalAnd(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelLogicalOr(BcdUnpacked* a, const BcdUnpacked* b);
std::uint16_t KernelMod(BcdUnpacked* a, const BcdUnpacked* b);

// ---- one-operand kernels (a in/out)
std::uint16_t KernelSqrt(BcdUnpacked* a);
std::uint16_t KernelExp(BcdUnpacked* a);
std::uint16_t KernelPow10(BcdUnpacked* a);
std::uint16_t KernelLn(BcdUnpacked* a);
std::uint16_t KernelLog(BcdUnpacked* a);
std::uint16_t KernelLnOnePlus(BcdUnpacked* a);
std::uint16_t KernelLogOnePlus(BcdUnpacked* a);
std::uint16_t KernelPow10MinusOne(BcdUnpacked* a);
std::uint16_t KernelAbs(BcdUnpacked* a);
std::uint16_t KernelSign(BcdUnpacked* a);
std::uint16_t KernelIntg(BcdUnpacked* a);
std::uint16_t KernelInt(BcdUnpacked* a);
std::uint16_t KernelFrac(BcdUnpacked* a);
std::uint16_t KernelRoundInt(BcdUnpacked* a);
std::uint16_t KernelFactorial(BcdUnpacked* a);
std::uint16_t KernelSinh(BcdUnpacked* a);
std::uint16_t KernelCosh(BcdUnpacked* a);
std::uint16_t KernelTanh(BcdUnpacked* a);
std::uint16_t KernelAsinh(BcdUnpacked* a);
std::uint16_t KernelAcosh(BcdUnpacked* a);
std::uint16_t KernelAtanh(BcdUnpacked* a);
std::uint16_t KernelLogicalNot(BcdUnpacked* a);
std::uint16_t KernelCleanNoise(BcdUnpacked* a);
std::uint16_t KernelNegate(BcdUnpacked* a);
std::uint16_t KernelSquare(BcdUnpacked* a);

// ---- angle kernels (a in/out, AngleUnit)
std::uint16_t KernelSin(BcdUnpacked* a, int unit);
std::uint16_t KernelCos(BcdUnpacked* a, int unit);
std::uint16_t KernelTan(BcdUnpacked* a, int unit);
std::uint16_t KernelAsin(BcdUnpacked* a, int unit);
std::uint16_t KernelAcos(BcdUnpacked* a, int unit);
std::uint16_t KernelAtan(BcdUnpacked* a, int unit);
std::uint16_t KernelFromDegrees(BcdUnpacked* a, int unit);
std::uint16_t KernelFromRadians(BcdUnpacked* a, int unit);
std::uint16_t KernelFromGrads(BcdUnpacked* a, int unit);
// The angle of the point (x, y) in the unit, written into x; y is overwritten
// on the way.
std::uint16_t KernelAtan2(BcdUnpacked* x, BcdUnpacked* y, int unit);

// ---- digit kernels
// Keep n - 1 significant digits after adding 5 (or 9) at digit n; n 1 to 15.
std::uint16_t KernelRoundDigits(BcdUnpacked* a, std::uint16_t n);
std::uint16_t KernelRoundUpDigits(BcdUnpacked* a, std::uint16_t n);
// a x 10^n by exponent arithmetic: n above 1998 gives 3, below -1998 zero.
std::uint16_t KernelScalePow10(BcdUnpacked* a, std::int16_t n);

// ---- tests (each answers 0xF0 for an error operand)
std::uint16_t KernelCompare(BcdUnpacked* a, const BcdUnpacked* b); // 1 equal, 2 a < b, 4 a > b
std::uint16_t KernelSignClass(const BcdUnpacked* a);               // 1 zero, 2 negative, 4 positive
std::uint16_t KernelZeroTest(const BcdUnpacked* a);                // 1 zero, 6 not
std::uint16_t KernelSameValue(BcdUnpacked* a, const BcdUnpacked* b); // 1 identical, 6 not
std::uint16_t KernelKind(const BcdUnpacked* a);        // 0xF0 error form, 4 ordinary number
std::uint16_t KernelErrorNumber(const BcdUnpacked* a); // the error number, else 0
int KernelExponent(const BcdUnpacked* a);              // decimal exponent, 0 for zero, 5000 for an error

// ---- integer conversions
std::uint16_t KernelFromInt16(std::int16_t n, BcdUnpacked* w);
std::uint16_t KernelFromInt32(std::int32_t n, BcdUnpacked* w);
// The integer part of w, or 16 without writing when w lies outside the width.
std::uint16_t KernelToInt16(const BcdUnpacked* w, std::int16_t* out);
std::uint16_t KernelToInt32(const BcdUnpacked* w, std::int32_t* out);
