// The real operations as value-returning steps for the special functions and
// the distributions, which compose long formulas of them: + cancels to an
// exact 0 (RealAddClean), - likewise (RealSubtractClean), the functions work
// in radians whatever the angle set-up, and the comparisons are true only for
// 1 (an error operand makes every comparison false).
#pragma once

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

namespace dist_cell_math {

using Cell = oneside_bcd;

inline Cell Zero() { Cell c; return *RealZero(&c); }
inline Cell One() { Cell c; return *RealOne(&c); }
inline Cell Two() { Cell c; return *RealTwo(&c); }
inline Cell Half() { Cell c; return *RealHalf(&c); }
inline Cell Sqrt2() { Cell c{}; return *RealSqrt2(&c); }
inline Cell Pi() { Cell c{}; return *RealPi(&c); }
inline Cell Bound() { Cell c; return *RealBound(&c); }
inline Cell NegBound() { Cell c; return *RealNegBound(&c); }
inline Cell ExpLimit() { Cell c; return *RealExpLimit(&c); }
inline Cell Int(std::int16_t n) { Cell c; RealZero(&c); return *IntToValue(n, &c); }

using real_cell::Add;
using real_cell::Sub;
using real_cell::Mul;
using real_cell::Div;
// a - b without the cancellation to 0: the difference of two values far from 0 that lie close
// together (data offset by 1E12) keeps its digits.
inline Cell Difference(const Cell& a, const Cell& b) { return real_cell::Of(RealSubtract, a, b); }
inline Cell Abs(const Cell& a) { Cell r{}; return *RealAbs(&a, &r); }
inline Cell Neg(const Cell& a) { Cell r{}; return *RealNegate(&a, &r); }
inline Cell Sqrt(const Cell& a) { Cell r{}; return *RealSqrt(&a, &r); }
inline Cell Exp(const Cell& a) { Cell r{}; return *RealExp(&a, &r); }
inline Cell Ln(const Cell& a) { Cell r{}; return *RealLn(&a, &r); }
inline Cell Intg(const Cell& a) { Cell r{}; return *RealIntg(&a, &r); }
using real_cell::Clean;
inline Cell Atan(const Cell& a) { Cell r{}; return *RealAtan(&a, &r, 1); }
inline Cell Sin(const Cell& a) { Cell r{}; return *RealSin(&a, &r, 1); }
inline Cell Cos(const Cell& a) { Cell r{}; return *RealCos(&a, &r, 1); }
inline Cell Tan(const Cell& a) { Cell r{}; return *RealTan(&a, &r, 1); }

inline bool Lt(const Cell& a, const Cell& b) { return RealIsLess(&a, &b) == 1; }
inline bool Gt(const Cell& a, const Cell& b) { return RealIsGreater(&a, &b) == 1; }
inline bool Le(const Cell& a, const Cell& b) { return RealIsLessEqual(&a, &b) == 1; }
inline bool Ge(const Cell& a, const Cell& b) { return RealIsGreaterEqual(&a, &b) == 1; }
inline bool Eq(const Cell& a, const Cell& b) { return RealIsEqual(&a, &b) == 1; }
using real_cell::IsZero;

inline bool IsError(const Cell& a) { return ValueErrorCode(&a) != 0; }
inline int ErrorOf(const Cell& a) { return static_cast<int>(ValueErrorCode(&a)); }
inline Cell ErrorCell(unsigned code) { Cell c = Zero(); return *MakeErrorValue(code, &c); }
// A whole number: x equals the greatest integer not above it.
inline bool Whole(const Cell& a) { return Eq(a, Intg(a)); }

// A constant written as its decimal text.
inline Cell Text(const char* text)
{
    Cell c = Zero();
    return *TextToValue(text, &c);
}

// The first error met by a chain of steps: later cells are not looked at.
struct Failure {
    int code = 0;
    const Cell& Check(const Cell& c)
    {
        if (code == 0 && IsError(c)) code = ErrorOf(c);
        return c;
    }
    // A comparison (1 true, 0 false); a failed one is Ma ERROR.
    bool Compare(int r)
    {
        if (r < 0 && code == 0) code = kErrMath;
        return r == 1;
    }
};

// A list sum as ListSum forms it: from 0, each cancelling addition
// noise-cleaned.
struct RunningSum {
    Cell sum = Zero();
    const Cell& Add(const Cell& v)
    {
        sum = Clean(dist_cell_math::Add(sum, v));
        return sum;
    }
};

} // namespace dist_cell_math
