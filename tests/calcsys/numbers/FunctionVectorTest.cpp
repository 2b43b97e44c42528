// Replays the vector file written by the reference model of the function
// routines (gen_function_vectors.py) against the native code: the routines of
// the logarithms, exponentials, powers, trigonometric and hyperbolic functions,
// the digit tables they read, the extended and complex kernels, and the kernel
// wrappers of the functions with their refusals.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "BcdText.h"
#include "VectorFile.h"
#include "calcsys/numbers/kernels/ExtendedKernels.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace function_vector_test {

namespace {

using UnaryRoutine = void (*)(BcdExtended*);
using AngleRoutine = void (*)(BcdExtended*, int);

// Pairs a name from the vector file with a routine that replaces its operand in place. These
// routines return no status, so the resulting bytes are the whole check.
struct Unary {
    std::string_view name;
    UnaryRoutine run;
};

// The position in this table is the operation number that RunLine receives, so "log" is 0. OpNames
// walks the table in the same order, which keeps names and routines together when a row is added.
const Unary kUnary[] = {
    {"log", RomLog}, {"ln", RomLn}, {"log1p", RomLogOnePlus}, {"ln1p", RomLnOnePlus},
    {"pow10", RomPow10}, {"pow10m1", RomPow10MinusOne}, {"exp", RomExp},
    {"asin", RomAsinGrads}, {"acos", RomAcosGrads}, {"atan", RomAtanGrads},
    {"sinh", RomSinh}, {"cosh", RomCosh}, {"tanh", RomTanh}, {"asinh", RomAsinh}, {"acosh", RomAcosh},
    {"atanh", RomAtanh}, {"sinhs", RomSinhSmall}, {"tanhs", RomTanhSmall}, {"asinhs", RomAsinhSmall},
    {"atanhs", RomAtanhSmall},
};
// Taken from the table's size, so a new row moves the number ranges behind it without further
// edits.
constexpr int kUnaryCount = static_cast<int>(sizeof kUnary / sizeof kUnary[0]);

// Like Unary, but the routine also takes the angle unit, which stands as a number after the
// operand in the vector line.
struct Angle {
    std::string_view name;
    AngleRoutine run;
};

const Angle kAngle[] = {{"sin", RomSin}, {"cos", RomCos}, {"tan", RomTan}};
constexpr int kAngleCount = static_cast<int>(sizeof kAngle / sizeof kAngle[0]);

// The extended binary operations.
struct ExtBinaryOp {
    // Both operands are writable because subtraction changes the second one too; RunLine therefore
    // compares both with the model.
    std::string_view name;
    std::uint16_t (*run)(BcdExtended*, BcdExtended*);
};

// The lambdas capture nothing and so convert to the common function pointer type, which the
// subtractions already match directly.
const ExtBinaryOp kExtBinary[] = {
    {"Xadd", [](BcdExtended* a, BcdExtended* b) { return ExtAdd(a, b); }},
    {"Xaddc", [](BcdExtended* a, BcdExtended* b) { return ExtAddClean(a, b); }},
    {"Xsub", ExtSubtract},
    {"Xsubc", ExtSubtractClean},
    {"Xmul", [](BcdExtended* a, BcdExtended* b) { return ExtMultiply(a, b); }},
    {"Xdiv", [](BcdExtended* a, BcdExtended* b) { return ExtDivide(a, b); }},
};
constexpr int kExtBinaryCount = static_cast<int>(sizeof kExtBinary / sizeof kExtBinary[0]);

// The kernel wrappers: one operand, one operand and a unit, two operands.
struct UnaryKernel {
    // The wrappers work on BcdUnpacked and return a status, so "Klog" and "log" are separate
    // operations with different line layouts.
    std::string_view name;
    std::uint16_t (*run)(BcdUnpacked*);
};

const UnaryKernel kUnaryKernels[] = {
    {"Klog", KernelLog}, {"Kln", KernelLn}, {"Klog1p", KernelLogOnePlus}, {"Kln1p", KernelLnOnePlus},
    {"Kpow10", KernelPow10}, {"Kpow10m1", KernelPow10MinusOne}, {"Kexp", KernelExp}, {"Ksinh", KernelSinh},
    {"Kcosh", KernelCosh}, {"Ktanh", KernelTanh}, {"Kasinh", KernelAsinh}, {"Kacosh", KernelAcosh},
    {"Katanh", KernelAtanh},
};
constexpr int kUnaryKernelCount = static_cast<int>(sizeof kUnaryKernels / sizeof kUnaryKernels[0]);

struct AngleKernel {
    std::string_view name;
    std::uint16_t (*run)(BcdUnpacked*, int);
};

// The inverse functions belong here because their wrappers take a unit, whereas the bare "asin",
// "acos" and "atan" above yield grads and sit among the unary routines.
const AngleKernel kAngleKernels[] = {{"Ksin", KernelSin}, {"Kcos", KernelCos}, {"Ktan", KernelTan},
                                     {"Kasin", KernelAsin}, {"Kacos", KernelAcos}, {"Katan", KernelAtan}};
constexpr int kAngleKernelCount = static_cast<int>(sizeof kAngleKernels / sizeof kAngleKernels[0]);

// Operation numbers: the tables above in order, then the single ones.
constexpr int kFirstAngle = kUnaryCount;
// Each range starts where the previous table ends. With 20 unary and 3 angle routines, the
// extended operations start at 23, the unary wrappers at 29 and the angle wrappers at 42.
constexpr int kFirstExtBinary = kFirstAngle + kAngleCount;
constexpr int kFirstUnaryKernel = kFirstExtBinary + kExtBinaryCount;
constexpr int kFirstAngleKernel = kFirstUnaryKernel + kUnaryKernelCount;
// These follow the last table, which puts kPow at 48. The order must match the list of literal
// names at the end of OpNames, or a line would be run as a different operation.
enum Other {
    kPow = kFirstAngleKernel + kAngleKernelCount, kTable, kExtSqrt, kExtSquare, kExtScale, kImagZero,
    kComplexMultiply, kComplexDivide, kComplexSqrt, kComplexAbs, kPowerKernel
};

// The index of a name in this list is its operation number, so the tables must be appended in the
// order of the kFirst constants.
std::vector<std::string_view> OpNames()
{
    std::vector<std::string_view> names;
    for (const Unary& u : kUnary) names.push_back(u.name);
    for (const Angle& u : kAngle) names.push_back(u.name);
    for (const ExtBinaryOp& u : kExtBinary) names.push_back(u.name);
    for (const UnaryKernel& u : kUnaryKernels) names.push_back(u.name);
    for (const AngleKernel& u : kAngleKernels) names.push_back(u.name);
    for (const char* name : {"pow", "table", "Xsqrt", "Xsquare", "Xscale", "Ximagzero", "Xcmul", "Xcdiv", "Xcsqrt",
                             "Xcabs", "Kpow"})
        names.push_back(name);
    return names;
}

// Shows the bytes as well as the number, since two forms can differ in bytes and still look alike
// as text. The result of ParseForm is not checked here because RunLine has already parsed the same
// field.
std::string Mismatch(const VectorLine& l, const BcdExtended& got, std::string_view wantHex)
{
    BcdExtended want{};
    ParseForm(wantHex, want);
    return "got " + BytesToHex(got.b, 14) + " (" + ExtToText(got) + ") for: " + DescribeVectorLine(l) + "(want " +
           ExtToText(want) + ")";
}

// Variant for the unpacked results: parts is 1 for a real and 2 for a complex value. The status is
// included because either the bytes or the status may be what differs.
std::string Mismatch(const VectorLine& l, const BcdUnpacked* got, int parts, std::uint16_t status)
{
    std::string s = "got";
    for (int i = 0; i < parts; ++i) s += " " + BytesToHex(got[i].b, 12) + " (" + UnpackedToText(got[i]) + ")";
    return s + " status " + std::to_string(status) + " for: " + DescribeVectorLine(l);
}

std::string BadLine(const VectorLine& l)
{
    return "bad line: " + DescribeVectorLine(l);
}

// The 23 decimals of a table entry as text.
std::string EntryDigits(decimal_register::u128 r)
{
    // Counting starts at nibble 1, so nibble 0 is left out of the text.
    std::string s;
    for (int k = 1; k <= 23; ++k)
        s += static_cast<char>('0' + static_cast<int>((r >> decimal_register::NibbleShift(k)) & 0xF));
    return s;
}

// Runs one vector line and returns an empty string on a match, otherwise the failure text. Shape
// checks the number of fields and the place of the arrow first, so the indexing and parsing after
// it rely on a known layout. For a unary routine that layout is name, operand, arrow, result.
std::string RunLine(int op, const VectorLine& l)
{
    const auto& t = l.t;
    // The ranges are tested in ascending order with upper bounds alone, so each block relies on
    // the ones before it having returned.
    if (op < kUnaryCount) {
        BcdExtended a, want;
        if (!l.Shape(4, 2) || !ParseForm(t[1], a) || !ParseForm(t[3], want)) return BadLine(l);
        kUnary[op].run(&a);
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[3]);
    }
    if (op < kFirstExtBinary) {
        BcdExtended a, want;
        long unit;
        if (!l.Shape(5, 3) || !ParseForm(t[1], a) || !ParseLong(t[2], unit) || !ParseForm(t[4], want))
            return BadLine(l);
        kAngle[op - kFirstAngle].run(&a, static_cast<int>(unit));
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[4]);
    }
    if (op < kFirstUnaryKernel) {
        BcdExtended a, b, wantA, wantB;
        long status;
        if (!l.Shape(7, 3) || !ParseForm(t[1], a) || !ParseForm(t[2], b) || !ParseForm(t[4], wantA) ||
            !ParseForm(t[5], wantB) || !ParseLong(t[6], status))
            return BadLine(l);
        // The status is compared first, then the second operand, then the result, so a line
        // reports just the first of these that differs.
        const std::uint16_t got = kExtBinary[op - kFirstExtBinary].run(&a, &b);
        if (got != status) return "status " + std::to_string(got) + " for: " + DescribeVectorLine(l);
        if (!SameBytes(b, wantB)) return "second operand " + BytesToHex(b.b, 14) + " for: " + DescribeVectorLine(l);
        return SameBytes(a, wantA) ? "" : Mismatch(l, a, t[4]);
    }
    if (op < kPow) {
        // A kernel wrapper: operand, the unit for the angle kernels, result and status.
        const bool angle = op >= kFirstAngleKernel;
        const std::size_t at = angle ? 3 : 2;
        BcdUnpacked a, want;
        long unit = 0, status;
        if (!l.Shape(at + 3, at) || !ParseForm(t[1], a) || (angle && !ParseLong(t[2], unit)) ||
            !ParseForm(t[at + 1], want) || !ParseLong(t[at + 2], status))
            return BadLine(l);
        const std::uint16_t got = angle ? kAngleKernels[op - kFirstAngleKernel].run(&a, static_cast<int>(unit))
                                        : kUnaryKernels[op - kFirstUnaryKernel].run(&a);
        return SameBytes(a, want) && got == status ? "" : Mismatch(l, &a, 1, got);
    }
    switch (op) {
    case kPow: {
        BcdExtended a, b, want;
        if (!l.Shape(5, 3) || !ParseForm(t[1], a) || !ParseForm(t[2], b) || !ParseForm(t[4], want))
            return BadLine(l);
        // The power routine must leave its exponent alone, so a copy is kept and compared before
        // the result is looked at.
        const BcdExtended before = b;
        RomPower(&a, &b);
        if (!SameBytes(b, before)) return "the exponent changed: " + DescribeVectorLine(l);
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[4]);
    }
    case kTable: {
        long k;
        // The index is limited to 0 to 23 before the table is read, and letters other than "L" and
        // "A" are refused, so the choice below can treat everything but "L" as the arc table.
        if (!l.Shape(5, 3) || !ParseLong(t[2], k) || k < 0 || k > 23 || (t[1] != "L" && t[1] != "A"))
            return BadLine(l);
        const auto& table = t[1] == "L" ? function_support::kLogTable : function_support::kArcTable;
        const std::string got = EntryDigits(table.entry[k]);
        return got == t[4] ? "" : "table entry " + got + " for: " + DescribeVectorLine(l);
    }
    case kExtSqrt: case kExtSquare: {
        BcdExtended a, want;
        long status;
        if (!l.Shape(5, 2) || !ParseForm(t[1], a) || !ParseForm(t[3], want) || !ParseLong(t[4], status))
            return BadLine(l);
        const std::uint16_t got = op == kExtSqrt ? ExtSqrt(&a) : ExtSquare(&a);
        if (got != status) return "status " + std::to_string(got) + " for: " + DescribeVectorLine(l);
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[3]);
    }
    case kExtScale: {
        BcdExtended a, want;
        long n, status;
        if (!l.Shape(6, 3) || !ParseForm(t[1], a) || !ParseLong(t[2], n) || !ParseForm(t[4], want) ||
            !ParseLong(t[5], status))
            return BadLine(l);
        // The exponent is passed as 16 bits, so vector lines have to stay within -32768 to 32767;
        // the cast would change a larger number.
        const std::uint16_t got = ExtScalePow10(&a, static_cast<std::int16_t>(n));
        if (got != status) return "status " + std::to_string(got) + " for: " + DescribeVectorLine(l);
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[4]);
    }
    case kImagZero: {
        BcdUnpacked z[2];
        long want;
        if (!l.Shape(5, 3) || !ParseForm(t[1], z[0]) || !ParseForm(t[2], z[1]) || !ParseLong(t[4], want))
            return BadLine(l);
        // The return value is the answer itself, not an error status, so it is the one thing
        // compared.
        const std::uint16_t got = ComplexImagIsZero(z);
        return got == want ? "" : "got " + std::to_string(got) + " for: " + DescribeVectorLine(l);
    }
    case kComplexMultiply: case kComplexDivide: {
        // Fields 1 to 4 hold the two operands as real and imaginary parts, 6 and 7 the expected
        // pair and 8 the status. The result replaces z1.
        BcdUnpacked z1[2], z2[2], want[2];
        long status;
        if (!l.Shape(9, 5) || !ParseForm(t[1], z1[0]) || !ParseForm(t[2], z1[1]) || !ParseForm(t[3], z2[0]) ||
            !ParseForm(t[4], z2[1]) || !ParseForm(t[6], want[0]) || !ParseForm(t[7], want[1]) ||
            !ParseLong(t[8], status))
            return BadLine(l);
        const std::uint16_t got = op == kComplexMultiply ? ComplexMultiplyExt(z1, z2) : ComplexDivideExt(z1, z2);
        const bool same = SameBytes(z1[0], want[0]) && SameBytes(z1[1], want[1]) && got == status;
        return same ? "" : Mismatch(l, z1, 2, got);
    }
    case kComplexSqrt: case kComplexAbs: {
        const bool root = op == kComplexSqrt;
        // The root has a mode field before the arrow and the modulus has none, which moves the
        // later fields by one: 8 fields against 7.
        const std::size_t at = root ? 4 : 3;
        BcdUnpacked z[2], want[2];
        long mode = 0, status;
        if (!l.Shape(at + 4, at) || !ParseForm(t[1], z[0]) || !ParseForm(t[2], z[1]) ||
            (root && !ParseLong(t[3], mode)) || !ParseForm(t[at + 1], want[0]) || !ParseForm(t[at + 2], want[1]) ||
            !ParseLong(t[at + 3], status))
            return BadLine(l);
        const std::uint16_t got = root ? ComplexSqrtExt(z, static_cast<int>(mode)) : ComplexAbsExt(z);
        const bool same = SameBytes(z[0], want[0]) && SameBytes(z[1], want[1]) && got == status;
        return same ? "" : Mismatch(l, z, 2, got);
    }
    case kPowerKernel: {
        BcdUnpacked a, b, want;
        long status;
        if (!l.Shape(6, 3) || !ParseForm(t[1], a) || !ParseForm(t[2], b) || !ParseForm(t[4], want) ||
            !ParseLong(t[5], status))
            return BadLine(l);
        const std::uint16_t got = KernelPower(&a, &b);
        return SameBytes(a, want) && got == status ? "" : Mismatch(l, &a, 1, got);
    }
    // Reached if OpNames lists more names than the enum covers; the text makes such a line fail
    // instead of passing unnoticed.
    default: return "unknown operation: " + DescribeVectorLine(l);
    }
}

TEST(FunctionVectors, EveryLineMatchesTheReferenceModel)
{
    ReplayVectorFile(NumberVectorPath("function_vectors.txt"), OpNames(), RunLine);
}

} // namespace

}  // namespace function_vector_test
