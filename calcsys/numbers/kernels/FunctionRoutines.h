// Function routines of the embedded kernels: logarithms, exponentials and
// powers, trigonometric functions and their inverses, hyperbolic functions and
// their inverses, all on the 23-digit extended form, in place.
//
// The logarithms and exponentials split a number into factors 1 + 10^-k
// (pseudo-division) and rebuild it from them (pseudo-multiplication) against a
// table of common logarithms; the trigonometric functions rotate a vector by
// factors 1 + i 10^-k against a table of arc tangents, with every angle in
// grads inside. Results carry 23 truncated digits; the kernel wrappers round
// them to fifteen and check the domains first.
//
// No routine reports an error code. Results out of range are the overflow mark
// (byte 0 = 0x40, word 0x1000 or 0x6000) or zero; the domain mark is byte 0 =
// 0x80. A marked operand (overflow, division by zero, error form) is the result
// of every routine unchanged, except that the arc tangent counts it as above 1.
// Operands that count as zero or are not normalised are read as the decimal
// core reads them (DecimalCore.h).
#pragma once

#include "calcsys/numbers/kernels/BcdForms.h"

// ---- logarithms, exponentials and powers
// log10 x and ln x; zero gives the negative overflow mark; the sign of a
// negative operand is ignored (the callers refuse negative operands).
void RomLog(BcdExtended* a);
void RomLn(BcdExtended* a);
// log10(1 + x) and ln(1 + x), keeping the digits of a small x.
void RomLogOnePlus(BcdExtended* a);
void RomLnOnePlus(BcdExtended* a);
// 10^x, 10^x - 1 (keeping the digits of a small x), e^x.
void RomPow10(BcdExtended* a);
void RomPow10MinusOne(BcdExtended* a);
void RomExp(BcdExtended* a);
// a^b through logarithms; a negative a needs an integer b (else the domain
// mark); a zero a gives the negative overflow mark (the callers handle it).
void RomPower(BcdExtended* a, const BcdExtended* b);

// ---- trigonometric functions of an angle in an AngleUnit (0 degrees,
// 1 radians, any other unit grads), and the inverse functions in grads
void RomSin(BcdExtended* a, int unit);
void RomCos(BcdExtended* a, int unit);
void RomTan(BcdExtended* a, int unit); // the domain mark at odd multiples of a right angle
void RomAsinGrads(BcdExtended* a);
void RomAcosGrads(BcdExtended* a);
void RomAtanGrads(BcdExtended* a);

// ---- hyperbolic functions: the closed formulas, and short series for
// |x| up to 1E-7 (the Small entries)
void RomSinh(BcdExtended* a);
void RomSinhSmall(BcdExtended* a);
void RomCosh(BcdExtended* a);
void RomTanh(BcdExtended* a);
void RomTanhSmall(BcdExtended* a);
void RomAsinh(BcdExtended* a);
void RomAsinhSmall(BcdExtended* a);
void RomAcosh(BcdExtended* a);
void RomAtanh(BcdExtended* a);
void RomAtanhSmall(BcdExtended* a);
