// Replays the vector file written by the reference model of the function
// routines (gen_function_vectors.py) against the native routines: logarithms,
// exponentials, powers, trigonometric and hyperbolic functions, the digit
// tables they read.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "BcdText.h"
#include "VectorFile.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"

namespace {

using UnaryRoutine = void (*)(BcdExtended*);
using AngleRoutine = void (*)(BcdExtended*, int);

struct Unary {
    std::string_view name;
    UnaryRoutine run;
};

const Unary kUnary[] = {
    {"log", RomLog}, {"ln", RomLn}, {"log1p", RomLogOnePlus}, {"ln1p", RomLnOnePlus},
    {"pow10", RomPow10}, {"pow10m1", RomPow10MinusOne}, {"exp", RomExp},
    {"asin", RomAsinGrads}, {"acos", RomAcosGrads}, {"atan", RomAtanGrads},
    {"sinh", RomSinh}, {"cosh", RomCosh}, {"tanh", RomTanh}, {"asinh", RomAsinh}, {"acosh", RomAcosh},
    {"atanh", RomAtanh}, {"sinhs", RomSinhSmall}, {"tanhs", RomTanhSmall}, {"asinhs", RomAsinhSmall},
    {"atanhs", RomAtanhSmall},
};
constexpr int kUnaryCount = static_cast<int>(sizeof kUnary / sizeof kUnary[0]);

struct Angle {
    std::string_view name;
    AngleRoutine run;
};

const Angle kAngle[] = {{"sin", RomSin}, {"cos", RomCos}, {"tan", RomTan}};
constexpr int kAngleCount = static_cast<int>(sizeof kAngle / sizeof kAngle[0]);

// Operations after the unary and angle ones, in this order.
enum Other { kPow = kUnaryCount + kAngleCount, kTable };

std::vector<std::string_view> OpNames()
{
    std::vector<std::string_view> names;
    for (const Unary& u : kUnary) names.push_back(u.name);
    for (const Angle& u : kAngle) names.push_back(u.name);
    names.push_back("pow");
    names.push_back("table");
    return names;
}

std::string Mismatch(const VectorLine& l, const BcdExtended& got, std::string_view wantHex)
{
    BcdExtended want{};
    ParseForm(wantHex, want);
    return "got " + BytesToHex(got.b, 14) + " (" + ExtToText(got) + ") for: " + DescribeVectorLine(l) + "(want " +
           ExtToText(want) + ")";
}

std::string BadLine(const VectorLine& l)
{
    return "bad line: " + DescribeVectorLine(l);
}

// The 23 decimals of a table entry as text.
std::string EntryDigits(decimal_register::u128 r)
{
    std::string s;
    for (int k = 1; k <= 23; ++k)
        s += static_cast<char>('0' + static_cast<int>((r >> decimal_register::NibbleShift(k)) & 0xF));
    return s;
}

std::string RunLine(int op, const VectorLine& l)
{
    const auto& t = l.t;
    if (op < kUnaryCount) {
        BcdExtended a, want;
        if (!l.Shape(4, 2) || !ParseForm(t[1], a) || !ParseForm(t[3], want)) return BadLine(l);
        kUnary[op].run(&a);
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[3]);
    }
    if (op < kUnaryCount + kAngleCount) {
        BcdExtended a, want;
        long unit;
        if (!l.Shape(5, 3) || !ParseForm(t[1], a) || !ParseLong(t[2], unit) || !ParseForm(t[4], want))
            return BadLine(l);
        kAngle[op - kUnaryCount].run(&a, static_cast<int>(unit));
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[4]);
    }
    switch (op) {
    case kPow: {
        BcdExtended a, b, want;
        if (!l.Shape(5, 3) || !ParseForm(t[1], a) || !ParseForm(t[2], b) || !ParseForm(t[4], want))
            return BadLine(l);
        const BcdExtended before = b;
        RomPower(&a, &b);
        if (!SameBytes(b, before)) return "the exponent changed: " + DescribeVectorLine(l);
        return SameBytes(a, want) ? "" : Mismatch(l, a, t[4]);
    }
    case kTable: {
        long k;
        if (!l.Shape(5, 3) || !ParseLong(t[2], k) || k < 0 || k > 23 || (t[1] != "L" && t[1] != "A"))
            return BadLine(l);
        const auto& table = t[1] == "L" ? function_support::kLogTable : function_support::kArcTable;
        const std::string got = EntryDigits(table.entry[k]);
        return got == t[4] ? "" : "table entry " + got + " for: " + DescribeVectorLine(l);
    }
    default: return "unknown operation: " + DescribeVectorLine(l);
    }
}

TEST(FunctionVectors, EveryLineMatchesTheReferenceModel)
{
    ReplayVectorFile(NumberVectorPath("function_vectors.txt"), OpNames(), RunLine);
}

} // namespace
