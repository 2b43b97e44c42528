// Entry addresses of the embedded decimal routines, as the kernel wrappers
// name them when they call CallRomRoutine (RomStubs.h). kRomWiden, kRomNarrow
// and kRomRound15 are declared beside the stub table.
#pragma once

#include <cstdint>

#include "calcsys/numbers/kernels/RomStubs.h"

// Gives each decimal routine a symbolic constant, so kernels select an operation by value. A
// kernel hands the constant to CallRomRoutine with its operands, or to kernel_frame::Compute or
// Run. Nothing in the constant's type tells which operands a routine expects, and the names are no
// sure guide: kRomDivide and kRomRoundDigits are given extended forms without an Ext in their
// names, while kRomScalePow10 is given a working form. Check an existing caller before using an
// entry in a new place.
inline constexpr std::uint32_t kRomCopyWorking = 0xA0010034;
inline constexpr std::uint32_t kRomCleanNoise = 0xA0010046;
inline constexpr std::uint32_t kRomErrorNumber = 0xA0010140;
inline constexpr std::uint32_t kRomErrorNumberExt = 0xA0010160;
inline constexpr std::uint32_t kRomKind = 0xA0010180;
inline constexpr std::uint32_t kRomKindExt = 0xA00101D0;
inline constexpr std::uint32_t kRomAdd = 0xA0010264;
inline constexpr std::uint32_t kRomSubtract = 0xA001023E;
inline constexpr std::uint32_t kRomAddClean = 0xA0010260;
inline constexpr std::uint32_t kRomSubtractClean = 0xA001023A;
inline constexpr std::uint32_t kRomMultiply = 0xA00109A0;
inline constexpr std::uint32_t kRomDivide = 0xA0010B68;
inline constexpr std::uint32_t kRomSqrt = 0xA0010D58;
// This entry and kRomNegateWord take the address of the exponent word, not of the form's first
// byte.
inline constexpr std::uint32_t kRomAbsWord = 0xA0010F9C;
inline constexpr std::uint32_t kRomNegateWord = 0xA0010220;
inline constexpr std::uint32_t kRomSign = 0xA0010FAC;
inline constexpr std::uint32_t kRomInt = 0xA0010FE4;
inline constexpr std::uint32_t kRomFrac = 0xA001108E;
inline constexpr std::uint32_t kRomIntg = 0xA0011250;
inline constexpr std::uint32_t kRomRoundInt = 0xA00112D8;
inline constexpr std::uint32_t kRomRoundDigits = 0xA0011324;
inline constexpr std::uint32_t kRomRoundUpDigits = 0xA0011404;
inline constexpr std::uint32_t kRomCompare = 0xA001114A;
inline constexpr std::uint32_t kRomSignClass = 0xA00111B4;
inline constexpr std::uint32_t kRomSignClassExt = 0xA00111D0;
inline constexpr std::uint32_t kRomSameValue = 0xA00111EC;
inline constexpr std::uint32_t kRomZeroTest = 0xA0011218;
inline constexpr std::uint32_t kRomComplexZeroTest = 0xA001122A;
// Also takes the address of the exponent word; KernelExponent answers zero and error forms itself
// before calling.
inline constexpr std::uint32_t kRomExponent = 0xA0011420;
inline constexpr std::uint32_t kRomScalePow10 = 0xA001151E;
inline constexpr std::uint32_t kRomScalePow10Ext = 0xA00115F2;
// The integer comes first and the form second; the conversions back take the form first and then
// the address to write to.
inline constexpr std::uint32_t kRomFromInt16 = 0xA00116D2;
inline constexpr std::uint32_t kRomToInt16 = 0xA0011780;
inline constexpr std::uint32_t kRomFromInt32 = 0xA0011B48;
inline constexpr std::uint32_t kRomToInt32 = 0xA0011A80;
inline constexpr std::uint32_t kRomPermutations = 0xA001180C;
// KernelCombinations passes the smaller of r and n - r and settles r = 0 and r = n beforehand.
inline constexpr std::uint32_t kRomCombinations = 0xA00118BA;

// Logarithms, exponentials and powers.
inline constexpr std::uint32_t kRomPower = 0xA0012882;
inline constexpr std::uint32_t kRomExp = 0xA0012678;
inline constexpr std::uint32_t kRomPow10 = 0xA0012330;
// Subtracting 1 afterwards loses digits for small x: at fifteen digits 10^1E-10 is
// 1.00000000023026, which leaves only five digits of the answer.
inline constexpr std::uint32_t kRomPow10MinusOne = 0xA00121BC;
inline constexpr std::uint32_t kRomLn = 0xA0011D10;
inline constexpr std::uint32_t kRomLog = 0xA0011F22;
// Forming 1 + x first would lose a small x: at fifteen digits 1 + 1E-16 is 1, whose logarithm is 0
// instead of about 1E-16.
inline constexpr std::uint32_t kRomLnOnePlus = 0xA0011CF0;
inline constexpr std::uint32_t kRomLogOnePlus = 0xA0011D54;
// Trigonometric functions (unit in R5) and their inverses in grads.
inline constexpr std::uint32_t kRomSin = 0xA0012910;
inline constexpr std::uint32_t kRomCos = 0xA0012DE4;
inline constexpr std::uint32_t kRomTan = 0xA0013244;
inline constexpr std::uint32_t kRomAsinGrads = 0xA0013750;
inline constexpr std::uint32_t kRomAcosGrads = 0xA00137EC;
inline constexpr std::uint32_t kRomAtanGrads = 0xA001383C;
// Hyperbolic functions: the general entries and those for |x| up to 1E-7.
inline constexpr std::uint32_t kRomSinh = 0xA0013A84;
inline constexpr std::uint32_t kRomSinhSmall = 0xA0013F38;
inline constexpr std::uint32_t kRomCosh = 0xA0013BAA;
inline constexpr std::uint32_t kRomTanh = 0xA0013C10;
inline constexpr std::uint32_t kRomTanhSmall = 0xA0013FC8;
inline constexpr std::uint32_t kRomAsinh = 0xA0013CCC;
inline constexpr std::uint32_t kRomAsinhSmall = 0xA001405C;
// No small-argument entry is needed here, since the real inverse hyperbolic cosine starts at x =
// 1.
inline constexpr std::uint32_t kRomAcosh = 0xA0013DCA;
inline constexpr std::uint32_t kRomAtanh = 0xA0013E80;
inline constexpr std::uint32_t kRomAtanhSmall = 0xA00140F0;
