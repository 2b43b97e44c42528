// Roots of monic quadratic and cubic polynomials with real coefficients in
// closed form: a quadratic formula without cancellation, Cardano's formulas
// or the trigonometric method by the sign of the discriminant, and the
// merging of equal roots into distinct roots with multiplicities. Real mode
// or complex mode is setup item 42, read at each call.
#pragma once

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/linalg/WideReal.h"

#include <cstdint>

// Root-kind flag of the solvers: 1 on entry, 2 when a non-real pair came out.
enum : std::uint8_t { kRootsReal = 1, kRootsWithPair = 2 };

// coefficients: a handle-heap list of degree real cells p1 .. pn of
// x^n + p1 x^(n-1) + ... + pn. 1 with the distinct roots (m x 1; 0xB0 in
// complex mode) and their multiplicities (m x 1 integers) in new handle-heap
// matrices owned by the caller, or 0 with the same error value in both.
int PolynomialRoots(int degree, McsHandle coefficients, complex_bcd* roots, complex_bcd* multiplicities);
// The same for p1 .. pn with exponents of their own (a quotient by a leading
// coefficient can leave the number range while the roots are in it).
int PolynomialRootsOf(int degree, const WideReal* coefficients, complex_bcd* roots, complex_bcd* multiplicities);
// The same for a x^2 + b x + c from its own three coefficients (abc), a not 0: for decimal
// coefficients whose quotients by a are not exact, which would move two close roots.
int QuadraticRootsOf(const WideReal* abc, complex_bcd* roots, complex_bcd* multiplicities);
// The same for a x^3 + b x^2 + c x + d from its own four coefficients (abcd), a not 0: its roots
// are decided and polished on them, not on the rounded quotients by a.
int CubicRootsOf(const WideReal* abcd, complex_bcd* roots, complex_bcd* multiplicities);

// The solvers: 1 with the roots in slots 0-1 (0-2), or 0 with an error
// value in slot 0. The formulas run without leaving the range on the way;
// a root above 9.99999999999999E99 in size is Ma ERROR, and a root or a part
// of one below 1E-99 is 0, as every result below the numbers is (where that
// would count it with another 0 as one root, PolynomialRoots gives Ma ERROR).
int QuadraticRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag);
int CubicRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag);
int MonicRoots(int degree, const WideReal* coefficients, complex_bcd* slots, std::uint8_t* flag);

// Up to 30 roots sorted by decreasing real part, then imaginary part, and
// neighbours within the relative tolerance merged (their mean kept). The
// first buffer then holds the m distinct roots, the second their
// multiplicities, both followed by zeros up to count; returns m.
int MergeEqualRoots(complex_bcd* roots, complex_bcd* second, int count, const oneside_bcd* tolerance);
