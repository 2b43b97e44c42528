// Real numbers: any number or fraction text into a value cell, and any 12-byte cells (as a memory
// image or a CSV import may hold them) through the real operations, the fraction record, the
// decimal-to-fraction search and the edit texts. Nothing may crash or stall; a text gives an error
// value, a decimal real with its first digit set (or zero) or a fraction, whose edit text reads back
// to the same cell. The arithmetic and the square root, which take the unpacked working form for
// plain operands, write the same twelve bytes as the packed path (`tests/support/PackedRealReference.h`),
// and so do the complex product and modulus of plain parts, step by step, and their square root
// and logarithm against their whole paths (`tests/support/ComplexSqrtReference.h`,
// `tests/support/ComplexLnReference.h`); comparisons of plain cells answer as the comparison kernel
// does; the digit-direct element loop of the list arithmetic writes what the working form's loop
// writes. The numerical methods' steps (MethodReal, which keeps plain values unpacked between
// steps) write the bytes of the real operations they stand for, alone and chained, and compare as
// those operations compare. The noise clean of a cell, in place and into another, writes the
// packed path's twelve bytes.
#include <algorithm>
#include <cstring>
#include <string>

#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/WorkingCellRuns.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/methods/MethodReal.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/ComplexLnReference.h"
#include "tests/support/ComplexSqrtReference.h"
#include "tests/support/PackedRealReference.h"

namespace real_numbers {

namespace {

// The edit text read as a number text again: the token codes become ASCII.
std::string AsNumberText(const std::uint8_t* edit)
{
    std::string s;
    for (int i = 0; i < kRealEditTextSize && edit[i] != 0; ++i) {
        switch (edit[i]) {
        case 0x87: s += '-'; break;
        case 0x89: break;
        case 0x0F: s += 'E'; break;
        case 0xBB: s += 'a'; break;
        default: s += static_cast<char>(edit[i]); break;
        }
    }
    return s;
}

void ParseText(const std::string& text)
{
    oneside_bcd cell;
    RealZero(&cell);
    TextToValue(text.c_str(), &cell);
    if (ValueErrorCode(&cell) != 0) {
        KES_FUZZ_CHECK(cell.b[0] == 0xF0);
        return;
    }
    if (IsFraction(&cell)) {
        KES_FUZZ_CHECK(cell.b[0] == 0x1A || cell.b[0] == 0x6A);
        KES_FUZZ_CHECK((cell.b[1] >> 4) + 1 <= 10);
    } else {
        const int signCode = cell.b[0] >> 4;
        KES_FUZZ_CHECK(signCode == 0 || signCode == 1 || signCode == 5 || signCode == 6);
        const bool zero = std::memcmp(cell.b, "\0\0\0\0\0\0\0\0\0", 9) == 0;
        KES_FUZZ_CHECK(zero || (cell.b[1] & 0x0F) != 0);
    }
    std::uint8_t edit[kRealEditTextSize];
    RealToEditText(&cell, edit);
    oneside_bcd again;
    RealZero(&again);
    TextToValue(AsNumberText(edit).c_str(), &again);
    KES_FUZZ_CHECK(std::memcmp(again.b, cell.b, 9) == 0);
    oneside_bcd fraction;
    TextToFraction(text.c_str(), &fraction);
}

oneside_bcd Packed(int op, const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r;
    RealZero(&r);
    return *packed_real_reference::Binary(op, &a, &b, &r);
}

bool Plain(const oneside_bcd& c)
{
    WorkingReal w;
    return WorkingFromCell(&c, w);
}

// (a + bi)(b + ai), sqrt(a + bi), ln(a + bi) and |a + bi| of plain parts against their formulas run step by step on the
// packed path; a step that fails leaves the error order to the packed path, so only results
// without an error are compared byte for byte.
void CompareComplex(const oneside_bcd& a, const oneside_bcd& b)
{
    if (!Plain(a) || !Plain(b)) return;
    const complex_bcd z{a, b}, w{b, a};
    complex_bcd r;
    ComplexMultiply(&z, &w, &r);
    const oneside_bcd re = Packed(kOpSubtractClean, Packed(kOpMultiply, a, b), Packed(kOpMultiply, b, a));
    const oneside_bcd im = Packed(kOpAddClean, Packed(kOpMultiply, a, a), Packed(kOpMultiply, b, b));
    if (ValueErrorCode(&re) == 0 && ValueErrorCode(&im) == 0) {
        KES_FUZZ_CHECK(std::memcmp(r.re.b, re.b, sizeof re.b) == 0);
        KES_FUZZ_CHECK(std::memcmp(r.im.b, im.b, sizeof im.b) == 0);
    }
    oneside_bcd x, y, root, one;
    RealZero(&one);
    if (RealIsEqual(&a, &one) == 1 || RealIsEqual(&b, &one) == 1) return; // an axis value: its part's absolute value
    // The square root, which skips the exact test where its root cannot be exact, against the whole path.
    complex_bcd filled;
    std::memset(&filled, 0xA5, sizeof filled);
    const complex_bcd whole = complex_sqrt_reference::WholePath(z, filled);
    r = filled;
    ComplexSqrt(&z, &r);
    KES_FUZZ_CHECK(std::memcmp(&r, &whole, sizeof r) == 0);
    // The logarithm, whose steps between its logarithms take the working form, likewise.
    const complex_bcd logarithm = complex_ln_reference::WholePath(z);
    ComplexLn(&z, &r);
    KES_FUZZ_CHECK(std::memcmp(&r, &logarithm, sizeof r) == 0);
    RealAbs(&a, &x);
    RealAbs(&b, &y);
    const bool xLarger = packed_real_reference::Compare(&x, &y) != 2;
    const oneside_bcd& g = xLarger ? x : y;
    const oneside_bcd& s = xLarger ? y : x;
    const oneside_bcd q = Packed(kOpDivide, s, g);
    RealZero(&one);
    const oneside_bcd sum = Packed(kOpAdd, *IntToValue(1, &one), Packed(kOpMultiply, q, q));
    RealZero(&root);
    packed_real_reference::Sqrt(&sum, &root);
    const oneside_bcd modulus = Packed(kOpMultiply, g, root);
    ComplexAbs(&z, &r);
    if (ValueErrorCode(&modulus) == 0) KES_FUZZ_CHECK(std::memcmp(r.re.b, modulus.b, sizeof modulus.b) == 0);
}

// The noise clean, which takes the working form for a plain cell, against the packed path: into a
// filled cell and in place, the same twelve bytes.
void CompareClean(const oneside_bcd& a)
{
    oneside_bcd r, packed, inPlace = a;
    std::memset(r.b, 0xA5, sizeof r.b);
    std::memset(packed.b, 0xA5, sizeof packed.b);
    RealCleanNoise(&a, &r);
    packed_real_reference::CleanNoise(&a, &packed);
    KES_FUZZ_CHECK(std::memcmp(packed.b, r.b, sizeof r.b) == 0);
    packed = a;
    packed_real_reference::CleanNoise(&packed, &packed);
    RealCleanNoise(&inPlace, &inPlace);
    KES_FUZZ_CHECK(std::memcmp(packed.b, inPlace.b, sizeof inPlace.b) == 0);
}

oneside_bcd Real(oneside_bcd* (*op)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*), const oneside_bcd& a,
                 const oneside_bcd& b)
{
    oneside_bcd r;
    RealZero(&r);
    return *op(&a, &b, &r);
}

bool SameCell(const MethodReal& x, const oneside_bcd& c) { return std::memcmp(x.Cell().b, c.b, sizeof c.b) == 0; }

// The methods' steps on any two cells against the real operations, and one chain of them (a
// Newton step x - a / ((a - b) / 2x)) with the intermediate values kept unpacked.
void CompareMethodSteps(const oneside_bcd& a, const oneside_bcd& b)
{
    const MethodReal x(a), y(b);
    KES_FUZZ_CHECK(SameCell(Add(x, y), Real(RealAddClean, a, b)));
    KES_FUZZ_CHECK(SameCell(AddPlain(x, y), Real(RealAdd, a, b)));
    KES_FUZZ_CHECK(SameCell(Sub(x, y), Real(RealSubtractClean, a, b)));
    KES_FUZZ_CHECK(SameCell(SubPlain(x, y), Real(RealSubtract, a, b)));
    KES_FUZZ_CHECK(SameCell(Mul(x, y), Real(RealMultiply, a, b)));
    KES_FUZZ_CHECK(SameCell(Div(x, y), Real(RealDivide, a, b)));
    oneside_bcd absolute;
    RealZero(&absolute);
    KES_FUZZ_CHECK(SameCell(Abs(x), *RealAbs(&a, &absolute)));
    KES_FUZZ_CHECK(IsLess(x, y) == (RealIsLess(&a, &b) == 1));
    KES_FUZZ_CHECK(IsEqual(x, y) == (RealIsEqual(&a, &b) == 1));
    KES_FUZZ_CHECK(IsGreaterEqual(x, y) == (RealIsGreaterEqual(&a, &b) == 1));
    KES_FUZZ_CHECK(IsGreater(x, y) == (RealIsGreater(&a, &b) == 1));
    KES_FUZZ_CHECK(IsLessEqual(x, y) == (RealIsLessEqual(&a, &b) == 1));
    oneside_bcd two;
    RealZero(&two);
    IntToValue(2, &two);
    const MethodReal next = Sub(x, Div(x, Div(Sub(x, y), Mul(two, x))));
    const oneside_bcd slope = Real(RealDivide, Real(RealSubtractClean, a, b), Real(RealMultiply, two, a));
    const oneside_bcd packed = Real(RealSubtractClean, a, Real(RealDivide, a, slope));
    KES_FUZZ_CHECK(SameCell(next, packed));
}

void WorkCells(KesFuzzInput& input)
{
    const unsigned choice = input.Byte();
    const int n = static_cast<int>(input.Byte()) - 128;
    oneside_bcd a, b, r;
    const std::string bytes = input.Bytes(24);
    std::memset(a.b, 0, sizeof a.b);
    std::memset(b.b, 0, sizeof b.b);
    std::memcpy(a.b, bytes.data(), std::min<std::size_t>(12, bytes.size()));
    if (bytes.size() > 12) std::memcpy(b.b, bytes.data() + 12, bytes.size() - 12);
    std::memset(r.b, 0, sizeof r.b);
    switch (choice % 12) {
    case 0: {
        // Both results written over the same filled cell: bytes an operation
        // leaves alone must match too.
        const int op = static_cast<int>(input.Below(64));
        std::memset(r.b, 0xA5, sizeof r.b);
        RealBinaryOp(op, &a, &b, &r);
        if (packed_real_reference::KernelOf(op) != nullptr) {
            oneside_bcd packed;
            std::memset(packed.b, 0xA5, sizeof packed.b);
            packed_real_reference::Binary(op, &a, &b, &packed);
            KES_FUZZ_CHECK(std::memcmp(packed.b, r.b, sizeof r.b) == 0);
        }
        CompareComplex(a, b);
        // The digit-direct element loop of the list arithmetic: what the
        // working form's loop writes, or refuses, for the pair.
        if (packed_real_reference::KernelOf(op) != nullptr) {
            oneside_bcd digit[2], working[2];
            std::memset(digit, 0xA5, sizeof digit);
            std::memset(working, 0xA5, sizeof working);
            const oneside_bcd as[2] = {a, b}, bs[2] = {b, a};
            const int doneDigit = WorkingCellDigitRun(op, as, true, bs, true, digit, 2);
            KES_FUZZ_CHECK(doneDigit == WorkingCellArithmeticRun(op, as, true, bs, true, working, 2));
            KES_FUZZ_CHECK(std::memcmp(digit, working, sizeof digit) == 0);
        }
        CompareMethodSteps(a, b);
        break;
    }
    case 1: {
        const int op = static_cast<int>(input.Below(64));
        std::memset(r.b, 0xA5, sizeof r.b);
        RealUnaryOp(op, &a, &r);
        if (op == kOpSqrt) {
            oneside_bcd packed;
            std::memset(packed.b, 0xA5, sizeof packed.b);
            packed_real_reference::Sqrt(&a, &packed);
            KES_FUZZ_CHECK(std::memcmp(packed.b, r.b, sizeof r.b) == 0);
        }
        CompareClean(a);
        break;
    }
    case 2: RealAngleOp(static_cast<int>(input.Below(64)), &a, &r, n); break;
    case 3: {
        // Plain cells are compared on the working form: the answer must be the
        // comparison kernel's.
        const int op = static_cast<int>(input.Below(12));
        const int answer = RealCompare(op, &a, &b);
        if (Plain(a) && Plain(b)) {
            const std::uint16_t code = packed_real_reference::Compare(&a, &b);
            const bool holds = (op == kOpEqual && code == 1) || (op == kOpNotEqual && code != 1) ||
                               (op == kOpLess && code == 2) || (op == kOpGreater && code == 4) ||
                               (op == kOpLessEqual && (code == 1 || code == 2)) ||
                               (op == kOpGreaterEqual && (code == 1 || code == 4));
            KES_FUZZ_CHECK(answer == (holds ? 1 : 0));
        }
        break;
    }
    case 4: FractionOp(static_cast<int>(input.Below(11)), &a, &b, &r); break;
    case 5: DecimalToFraction(&a, &r); break;
    case 6: RealRndFix(&a, &r, n); break;
    case 7: RealScalePow10(&a, &r, n * 1000); break;
    case 8: {
        std::uint8_t edit[kValueEditTextSize];
        RealToEditText(&a, edit);
        complex_bcd value{a, b};
        ValueToEditText(&value, edit);
        // A list or matrix reference names an array the evaluator made; bytes from outside name
        // none, and the array operations trust their references.
        if (ValueKind(&value) != 2 && ValueKind(&value) != 3)
            ValueRealPart(&value, &value);
        break;
    }
    case 9: {
        FractionParts parts;
        FractionUnpack(&a, &parts);
        FractionReduce(&parts);
        FractionPack(&parts, &r);
        break;
    }
    case 10: RealPower(&a, &b, &r); break;
    default:
        RealDivideExact(&a, &b, &r);
        ValueToInt(&a);
        ValueToLong(&b);
        break;
    }
}

} // namespace

KES_FUZZ_TARGET(RealNumbers)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    if (input.Flag()) {
        WorkCells(input);
    } else {
        std::string text = input.Rest();
        text.resize(std::strlen(text.c_str()));
        ParseText(text);
    }
    return 0;
}

}  // namespace real_numbers
