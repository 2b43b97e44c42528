// The real front end: unpacking, packing and the dispatchers.
#include "calcsys/numbers/RealForms.h"

#include <cstring>

#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/kernels/RealKernels.h"

// Turns a packed cell into the form the kernels work on: d1 alone in byte 0, d2 to d15 in bytes 1
// to 7, zeros in bytes 8 and 9, and the sign and exponent word in bytes 10 and 11, low byte first.
// PackReal is the reverse.
void UnpackReal(const oneside_bcd* cell, BcdUnpacked* w)
{
    // Only an exact fraction needs converting first; a decimal (the common
    // case in element loops) is read in place instead of through a copy.
    oneside_bcd converted{};
    const oneside_bcd* source = cell;
    if (IsFraction(cell) != 0) source = FractionToDecimal(cell, &converted);
    const oneside_bcd& d = *source;
    // Tested after the conversion, so an error from the fraction conversion is caught as well as
    // one stored in the cell.
    if (const unsigned code = ValueErrorCode(&d); code != 0) {
        std::memset(w->b, 0, sizeof w->b);
        MakeErrorReal(code, w);
        return;
    }
    // Built in registers and stored as eight bytes and four (little-endian
    // host): the widening that follows reads those same pieces, and a store
    // it would straddle makes it wait.
    // The cell is read as the 8 + 4 bytes a cell copy writes, not as the 8
    // bytes from 1 that would straddle both.
    std::uint64_t head;
    std::uint32_t rest;
    std::memcpy(&head, d.b, 8);
    std::memcpy(&rest, d.b + 8, 4);
    // The shift drops the cell's byte 0, and byte 8 from the second piece fills the gap at the
    // top. Bytes 9 to 11 of the cell play no part in the value.
    std::uint64_t digits = (head >> 8) | (std::uint64_t(rest & 0xFF) << 56); // bytes 1-8
    digits &= ~std::uint64_t(0xF0); // byte 0 keeps d1 only
    std::uint32_t tail = 0;
    if ((digits & 0xFF) != 0) { // d1 = 0 would be the value zero: all bytes 0
        const unsigned signCode = d.b[0] >> 4;
        const unsigned exponentDigits = ((d.b[0] & 0x0F) << 4) | (d.b[1] >> 4); // two BCD exponent digits
        // The sign code takes the top digit, the BCD exponent the lower ones. 12.5 has code 1 and
        // exponent 01, giving 0x1001; 0.05 has code 0 and field 98 (100 - 2), giving 0x0098 and,
        // after the next line, 0x0998 (1000 - 2).
        unsigned word = signCode * 0x1000 + exponentDigits;
        if (signCode == 0 || signCode == 5) word += 0x900; // 100 + e becomes 1000 + e
        // The shift by 16 puts the word in bytes 10 and 11 and leaves bytes 8 and 9 zero.
        tail = std::uint32_t(word & 0xFFFF) << 16;
    } else {
        digits = 0;
    }
    std::memcpy(w->b, &digits, 8);
    std::memcpy(w->b + 8, &tail, 4);
}

// Packs a kernel result and applies the range of a cell, exponents -99 to 99. An ordinary result
// writes bytes 0 to 8 only, so a caller that needs the later bytes defined must set them
// beforehand.
oneside_bcd* PackReal(const BcdUnpacked* w, oneside_bcd* cell)
{
    // A high digit in byte 0 marks an error. Its number is not looked at, so every such result
    // becomes Ma ERROR; the dispatchers therefore handle operand errors with PassError before a
    // kernel runs.
    if ((w->b[0] & 0xF0) != 0) return MakeErrorValue(kErrMath, cell);
    if (w->b[0] == 0) return RealZero(cell);
    const std::uint16_t word = ExponentWord(*w);
    const unsigned s = word >> 12, h = (word >> 8) & 0xF, t = word & 0xFF;
    switch (s) {
    case 1:
    case 6:
        // A non-zero hundreds digit means an exponent of 100 or more: overflow.
        if (h != 0) return MakeErrorValue(kErrMath, cell);
        break;
    case 0:
    case 5:
        // Negative exponents are held as 1000 + e, so 901 to 999 stand for -99 to -1. The value
        // 900 (-100) and everything below it underflow to zero.
        if (h != 9 || t == 0) return RealZero(cell);
        break;
    default: return MakeErrorValue(kErrMath, cell);
    }
    cell->b[0] = static_cast<std::uint8_t>(s << 4 | t >> 4);
    cell->b[1] = static_cast<std::uint8_t>((t & 0x0F) << 4 | w->b[0]);
    // Copies d2 to d15. Digits a kernel left in bytes 8 and 9 are cut off, not rounded.
    std::memcpy(cell->b + 2, w->b + 1, 7);
    return cell;
}

namespace {

using BinaryKernel = std::uint16_t (*)(BcdUnpacked*, const BcdUnpacked*);
using UnaryKernel = std::uint16_t (*)(BcdUnpacked*);
using AngleKernel = std::uint16_t (*)(BcdUnpacked*, int);

// These kernels leave their result in the first operand. For an operation not listed the answer is
// null; RealBinaryOp then runs no kernel and packs the first operand as it was.
BinaryKernel BinaryKernelOf(int op)
{
    switch (op) {
    case kOpAdd: return KernelAdd;
    case kOpSubtract: return KernelSubtract;
    case kOpMultiply: return KernelMultiply;
    case kOpDivide: return KernelDivide;
    case kOpPower: return KernelPower;
    case kOpEqual: return KernelEqual;
    case kOpNotEqual: return KernelNotEqual;
    case kOpLess: return KernelLess;
    case kOpGreater: return KernelGreater;
    case kOpLessEqual: return KernelLessEqual;
    case kOpGreaterEqual: return KernelGreaterEqual;
    case kOpPermutations: return KernelPermutations;
    case kOpCombinations: return KernelCombinations;
    case kOpLogicalAnd: return KernelLogicalAnd;
    case kOpLogicalOr: return KernelLogicalOr;
    case kOpMod: return KernelMod;
    case kOpAddClean: return KernelAddClean;
    case kOpSubtractClean: return KernelSubtractClean;
    default: return nullptr;
    }
}

// Square root is listed although RealUnaryOp tries the working form first, because that attempt
// can decline the operand.
UnaryKernel UnaryKernelOf(int op)
{
    switch (op) {
    case kOpSqrt: return KernelSqrt;
    case kOpExp: return KernelExp;
    case kOpLn: return KernelLn;
    case kOpLog: return KernelLog;
    case kOpSinh: return KernelSinh;
    case kOpCosh: return KernelCosh;
    case kOpTanh: return KernelTanh;
    case kOpAsinh: return KernelAsinh;
    case kOpAcosh: return KernelAcosh;
    case kOpAtanh: return KernelAtanh;
    case kOpAbs: return KernelAbs;
    case kOpSign: return KernelSign;
    case kOpIntg: return KernelIntg;
    case kOpInt: return KernelInt;
    case kOpFrac: return KernelFrac;
    case kOpPow10: return KernelPow10;
    case kOpRoundInt: return KernelRoundInt;
    case kOpFactorial: return KernelFactorial;
    case kOpLogicalNot: return KernelLogicalNot;
    case kOpCleanNoise: return KernelCleanNoise;
    case kOpLnOnePlus: return KernelLnOnePlus;
    case kOpLogOnePlus: return KernelLogOnePlus;
    case kOpNegate: return KernelNegate;
    case kOpPow10MinusOne: return KernelPow10MinusOne;
    default: return nullptr;
    }
}

// Kept apart because these kernels also take the angle unit.
AngleKernel AngleKernelOf(int op)
{
    switch (op) {
    case kOpSin: return KernelSin;
    case kOpCos: return KernelCos;
    case kOpTan: return KernelTan;
    case kOpAsin: return KernelAsin;
    case kOpAcos: return KernelAcos;
    case kOpAtan: return KernelAtan;
    case kOpFromDegrees: return KernelFromDegrees;
    case kOpFromRadians: return KernelFromRadians;
    case kOpFromGrads: return KernelFromGrads;
    default: return nullptr;
    }
}

} // namespace

oneside_bcd* RealBinaryOp(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result)
{
    // Plain decimals take the working form; anything else the packed path.
    if (oneside_bcd* r = WorkingRealBinary(op, a, b, result)) return r;
    // The first operand is tested first, so its error wins when both hold one.
    if (PassError(a, result) || PassError(b, result)) return result;
    BcdUnpacked wa, wb;
    UnpackReal(a, &wa);
    // Both operands are unpacked before PackReal writes, so on this path the result may be the
    // same cell as a or b, as in RealSubtract(v, &mean, v).
    UnpackReal(b, &wb);
    if (const BinaryKernel kernel = BinaryKernelOf(op)) kernel(&wa, &wb);
    return PackReal(&wa, result);
}

oneside_bcd* RealUnaryOp(int op, const oneside_bcd* a, oneside_bcd* result)
{
    if (op == kOpSqrt) {
        if (oneside_bcd* r = WorkingRealSqrt(a, result)) return r;
    }
    if (PassError(a, result)) return result;
    BcdUnpacked wa;
    UnpackReal(a, &wa);
    if (const UnaryKernel kernel = UnaryKernelOf(op)) kernel(&wa);
    return PackReal(&wa, result);
}

oneside_bcd* RealAngleOp(int op, const oneside_bcd* a, oneside_bcd* result, int unit)
{
    if (PassError(a, result)) return result;
    BcdUnpacked wa;
    UnpackReal(a, &wa);
    if (const AngleKernel kernel = AngleKernelOf(op)) kernel(&wa, unit);
    return PackReal(&wa, result);
}

// Answers 1 when the relation holds, 0 when it does not and -1 when the operands cannot be
// compared. Callers must compare with 1: a plain truth test would take -1 for yes.
int RealCompare(int op, const oneside_bcd* a, const oneside_bcd* b)
{
    if (ValueErrorCode(a) != 0 || ValueErrorCode(b) != 0) return -1;
    // Plain decimals are compared on the working form; anything else by the
    // comparison kernel.
    std::uint16_t code;
    WORKING_REAL_LOCAL WorkingReal x, y;
    // Both operands must convert; if either does not, both go through the kernel, so the two forms
    // are never mixed.
    if (WorkingFormInUse() && WorkingFromCell(a, x) && WorkingFromCell(b, y)) {
        code = WorkingCompare(x, y);
    } else {
        BcdUnpacked wa, wb;
        UnpackReal(a, &wa);
        UnpackReal(b, &wb);
        code = KernelCompare(&wa, &wb);
    }
    if (code == kClassError) return -1;
    bool holds = false;
    // The code is 1 for equal, 2 for less and 4 for greater. Comparing 2 with 3 gives 2, so less,
    // less-or-equal and not-equal hold. An operation that is no comparison answers 0.
    switch (op) {
    case kOpEqual: holds = code == 1; break;
    case kOpNotEqual: holds = code != 1; break;
    case kOpLess: holds = code == 2; break;
    case kOpGreater: holds = code == 4; break;
    case kOpLessEqual: holds = code == 2 || code == 1; break;
    case kOpGreaterEqual: holds = code == 4 || code == 1; break;
    default: break;
    }
    return holds ? 1 : 0;
}
