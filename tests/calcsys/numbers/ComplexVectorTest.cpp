// Replays the vector file written by the reference model of the complex
// operations, base-n words and normal probabilities (gen_complex_vectors.py):
// every complex operation with an exact or an extended path, the bitwise
// operations in both word sizes, and P(, Q( and R( with their answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "BcdText.h"
#include "VectorFile.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/BaseNWords.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/NormalProbabilities.h"

namespace complex_vector_test {

namespace {

using PairBinary = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*);
using PairUnary = complex_bcd* (*)(const complex_bcd*, complex_bcd*);
using CellBinary = oneside_bcd* (*)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*);
using InPlace = int (*)(oneside_bcd*);

const PairBinary kPairBinary[] = {ComplexAdd, ComplexSubtract, ComplexMultiply, ComplexDivide, ComplexDivideExact,
                                  ComplexPower};
const PairUnary kPairUnary[] = {ComplexSqrt, ComplexLn, ComplexAbs};
const CellBinary kBits[] = {RealBitAnd, RealBitOr, RealBitXor, RealBitXnor};
const InPlace kNormal[] = {RealNormalP, RealNormalQ, RealNormalR};

// Operation names in file order: the index selects the table and its row.
const std::vector<std::string_view>& OpNames()
{
    static const std::vector<std::string_view> names = {
        "cadd", "csub", "cmul", "cdiv", "cdivx", "cpow", "csqrt", "cln", "cabs",
        "band", "bor", "bxor", "bxnor", "bnot", "normp", "normq", "normr",
    };
    return names;
}
constexpr int kFirstUnary = 6, kFirstBits = 9, kBitNot = 13, kFirstNormal = 14;

// All twelve bytes.
bool SameCell(const oneside_bcd& got, const oneside_bcd& want)
{
    return std::memcmp(got.b, want.b, sizeof got.b) == 0;
}

// The imaginary part is not compared when the real part carries an error.
bool SamePair(const complex_bcd& got, const complex_bcd& want)
{
    if (ValueErrorCode(&want.re) != 0) return SameCell(got.re, want.re);
    return SameCell(got.re, want.re) && SameCell(got.im, want.im);
}

std::string Got(const VectorLine& l, const oneside_bcd* cells, int n)
{
    std::string s = "got";
    for (int i = 0; i < n; ++i) s += " " + BytesToHex(cells[i].b, 12);
    return s + " for: " + DescribeVectorLine(l);
}

std::string BadLine(const VectorLine& l) { return "malformed: " + DescribeVectorLine(l); }

// The result is written over the first operand, as the value layer may.
std::string RunComplex(int op, const VectorLine& l)
{
    const auto& t = l.t;
    complex_bcd z{}, w{}, want{};
    if (op < kFirstUnary) {
        if (!l.Shape(8, 5) || !ParseForm(t[1], z.re) || !ParseForm(t[2], z.im) || !ParseForm(t[3], w.re) ||
            !ParseForm(t[4], w.im) || !ParseForm(t[6], want.re) || !ParseForm(t[7], want.im))
            return BadLine(l);
        kPairBinary[op](&z, &w, &z);
    } else {
        if (!l.Shape(6, 3) || !ParseForm(t[1], z.re) || !ParseForm(t[2], z.im) || !ParseForm(t[4], want.re) ||
            !ParseForm(t[5], want.im))
            return BadLine(l);
        kPairUnary[op - kFirstUnary](&z, &z);
    }
    return SamePair(z, want) ? "" : Got(l, &z.re, 2);
}

std::string RunBits(int op, const VectorLine& l)
{
    const auto& t = l.t;
    const bool unary = op == kBitNot;
    long mode;
    oneside_bcd a{}, b{}, want{};
    const std::size_t at = unary ? 3 : 4;
    if (!l.Shape(at + 2, at) || !ParseLong(t[1], mode) || !ParseForm(t[2], a) ||
        (!unary && !ParseForm(t[3], b)) || !ParseForm(t[at + 1], want))
        return BadLine(l);
    SetupSet(SETUP_MODE, static_cast<int>(mode));
    oneside_bcd r;
    std::memset(r.b, 0x5A, sizeof r.b);
    if (unary)
        RealBitNot(&a, &r);
    else
        kBits[op - kFirstBits](&a, &b, &r);
    return SameCell(r, want) ? "" : Got(l, &r, 1);
}

std::string RunNormal(int op, const VectorLine& l)
{
    const auto& t = l.t;
    oneside_bcd v{}, want{};
    long answer;
    if (!l.Shape(5, 2) || !ParseForm(t[1], v) || !ParseForm(t[3], want) || !ParseLong(t[4], answer))
        return BadLine(l);
    const int got = kNormal[op - kFirstNormal](&v);
    if (got != answer) return "answer " + std::to_string(got) + " for: " + DescribeVectorLine(l);
    return SameCell(v, want) ? "" : Got(l, &v, 1);
}

std::string RunLine(int op, const VectorLine& l)
{
    if (op < kFirstBits) return RunComplex(op, l);
    if (op < kFirstNormal) return RunBits(op, l);
    return RunNormal(op, l);
}

TEST(ComplexVectors, EveryLineMatchesTheReferenceModel)
{
    const int savedMode = SetupGet(SETUP_MODE);
    ReplayVectorFile(NumberVectorPath("complex_vectors.txt"), OpNames(), RunLine);
    SetupSet(SETUP_MODE, savedMode);
}

} // namespace

}  // namespace complex_vector_test
