// The element-wise list workers that the value layer hands a list operand
// to. Each applies the value layer's operation element by element and writes
// a new list reference (or an error value) into the result cell. The array
// of an operand whose cell is the result cell is taken over (resized, freed
// on failure, or handed on in the result); the caller keeps every other
// temporary array. Arrays in main memory are never written, resized or freed.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Operation numbers of the element-wise workers (the members of the list and
// matrix workers).
enum ElementOp : int {
    kElMultiply = 2,
    kElDivide = 3,
    kElPower = 4,
    kElEqual = 5,
    kElNotEqual = 6,
    kElLess = 7,
    kElGreater = 8,
    kElLessEqual = 9,
    kElGreaterEqual = 10,
    kElSqrt = 11,
    kElExp = 12,
    kElLn = 13,
    kElLog = 14,
    kElSin = 15,
    kElCos = 16,
    kElTan = 17,
    kElAsin = 18,
    kElAcos = 19,
    kElAtan = 20,
    kElSinh = 21,
    kElCosh = 22,
    kElTanh = 23,
    kElAsinh = 24,
    kElAcosh = 25,
    kElAtanh = 26,
    kElAbs = 27,
    kElIntg = 29,
    kElInt = 30,
    kElFrac = 31,
    kElDivideExact = 32,
    kElPow10 = 33,
    kElFactorial = 35,
    kElPermutations = 36,
    kElCombinations = 37,
    kElFromDegrees = 38,
    kElFromRadians = 39,
    kElFromGrads = 40,
    kElLogicalAnd = 41,
    kElLogicalOr = 42,
    kElLogicalNot = 43,
    kElCleanNoise = 44,
    kElAdd = 48,
    kElSubtract = 49,
    kElNegate = 50,
    kElToDecimal = 51,
    kElArg = 52,
    kElRealPart = 53,
    kElImagPart = 54,
    kElConjugate = 55,
    kElNormalP = 56,
    kElNormalQ = 57,
    kElNormalR = 58,
    kElNormalT = 59,
    kElEstimateX = 60,
    kElEstimateY = 61,
    kElRndFix = 62,
    kElToFraction = 63,
    kElReciprocal = 64, // matrices only: the inverse
};

// The real operation (RealOpcode) that the value layer runs for the
// arithmetic member `op` on two plain real elements, or -1 (the exact
// division, any other member).
int ListElementRealOp(int op);

// ---- two operands (a, b, result); any operation number outside a worker's
// members gives Ma ERROR.
complex_bcd* ListArithmeticOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ListPower(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ListEqualityOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ListRealBinaryOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r);

// ---- one operand (list, result)
complex_bcd* ListUnaryOp(int op, const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ListRootLogOp(int op, const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ListAcosh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ListAtanh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ListArcSinCosOp(int op, const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ListTrigOp(int op, const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ListIntPartOp(int op, const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ListToRealOp(int op, const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ListMapOp(int op, const complex_bcd* a, complex_bcd* r, int m, int digits);
complex_bcd* ListRealUnaryOp(int op, const complex_bcd* a, complex_bcd* r);
complex_bcd* ListAngleMarkOp(int op, const complex_bcd* a, complex_bcd* r, int u);
// In place on the list cell: 1, or 0 with an error value in the cell.
int ListStatInPlace(int op, complex_bcd* v);

// The list worker of an operation number, for the value layer: the two-operand
// workers when b is given, else the one-operand ones.
complex_bcd* ListWorker(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u, int m,
                        int digits);

// Sum, Prod, Cuml and Percent of a value: an error value copied (24 bytes), a
// list handed to its command, anything else Ma ERROR.
complex_bcd* ValueSum(const complex_bcd* v, complex_bcd* r);
complex_bcd* ValueProd(const complex_bcd* v, complex_bcd* r);
complex_bcd* ValueCuml(const complex_bcd* v, complex_bcd* r);
complex_bcd* ValuePercent(const complex_bcd* v, complex_bcd* r);
