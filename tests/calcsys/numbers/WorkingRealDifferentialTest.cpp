// The unpacked working form against the packed path: every operation on every
// pair of a table of hard cells and of a fixed-seed random sweep writes the
// same twelve bytes both ways, and chained 23-digit steps leave the same
// register as the core's packed routines.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BcdText.h"
#include "RealCells.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "tests/support/PackedRealReference.h"

namespace working_real_differential_test {

constexpr int kBinaryOps[] = {kOpAdd, kOpAddClean, kOpSubtract, kOpSubtractClean, kOpMultiply, kOpDivide};

// A cell written byte by byte: sign code, exponent field, fifteen digits.
oneside_bcd Cell(unsigned signCode, unsigned field, const std::string& digits)
{
    oneside_bcd c{};
    c.b[0] = static_cast<std::uint8_t>(signCode << 4 | field / 10);
    c.b[1] = static_cast<std::uint8_t>((field % 10) << 4 | (digits[0] - '0'));
    for (int k = 1; k < 15; ++k) {
        const int nibble = k + 3; // digit 2 is the high nibble of byte 2
        const auto d = static_cast<std::uint8_t>(digits[k] - '0');
        c.b[nibble / 2] |= static_cast<std::uint8_t>(nibble % 2 == 0 ? d << 4 : d);
    }
    return c;
}

std::vector<oneside_bcd> HardCells()
{
    std::vector<oneside_bcd> cells;
    for (const char* text :
         {"0", "1", "-1", "2", "0.5", "3", "9.99999999999999E99", "-9.99999999999999E99", "1E99", "-1E99", "1E-99",
          "-1E-99", "9.99999999999999E-99", "1.00000000000001", "9.99999999999999", "0.999999999999999",
          "1.00000000000005", "5E-15", "4.99999999999999E-15", "5.00000000000001E-15", "1.5", "2.5E-8",
          "123456789012345", "-123456789012345E-20", "1E50", "1E-50", "3.16227766016838E49", "7E-16",
          "99999999999999.9", "0.000000000000001", "1.0000000000001", "1.000000000001", "-1.00000000000099",
          "0.99999999999990"})
        cells.push_back(Num(text));
    cells.push_back(Cell(1, 0, "999999999999999"));
    cells.push_back(Cell(6, 99, "999999999999999"));
    cells.push_back(Cell(0, 1, "100000000000000")); // 1E-99
    cells.push_back(Cell(0, 0, "100000000000000")); // exponent field 100 + e with e = -100: reads as zero
    cells.push_back(Cell(5, 0, "500000000000000"));
    cells.push_back(Cell(1, 5, "012345678901234")); // digit 1 zero: the value zero
    cells.push_back(Num("1a3"));                     // fractions
    cells.push_back(Num("-2a7"));
    cells.push_back(ErrorCell(kErrMath));
    cells.push_back(ErrorCell(kErrMath + 1));
    oneside_bcd complexFlag = Num("2");
    complexFlag.b[0] |= kValueComplexFlag;
    cells.push_back(complexFlag);
    oneside_bcd notDecimal = Num("1.5");
    notDecimal.b[5] = 0xAB;
    cells.push_back(notDecimal);
    return cells;
}

// Twelve bytes of a result, written over a filled cell so that bytes an
// operation leaves alone show too.
std::string ResultOfWorking(int op, const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r = Scratch();
    if (op == kOpSqrt)
        RealUnaryOp(op, &a, &r);
    else
        RealBinaryOp(op, &a, &b, &r);
    return BytesToHex(r.b, 12);
}

std::string ResultOfPacked(int op, const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r = Scratch();
    if (op == kOpSqrt)
        packed_real_reference::Sqrt(&a, &r);
    else
        packed_real_reference::Binary(op, &a, &b, &r);
    return BytesToHex(r.b, 12);
}

// Every operation on the pair, and the comparison, both ways. Returns the
// number of mismatches (each one reported).
int CompareBothWays(const oneside_bcd& a, const oneside_bcd& b)
{
    int failures = 0;
    const auto check = [&](int op) {
        const std::string working = ResultOfWorking(op, a, b), packed = ResultOfPacked(op, a, b);
        if (working == packed) return;
        ++failures;
        ADD_FAILURE() << "op " << op << " on " << BytesToHex(a.b, 12) << ", " << BytesToHex(b.b, 12)
                      << ": working " << working << ", packed " << packed;
    };
    for (int op : kBinaryOps) check(op);
    check(kOpSqrt);
    WorkingReal x, y;
    if (WorkingFromCell(&a, x) && WorkingFromCell(&b, y)) {
        const std::uint16_t packed = packed_real_reference::Compare(&a, &b);
        if (WorkingCompare(x, y) != packed) {
            ++failures;
            ADD_FAILURE() << "compare " << BytesToHex(a.b, 12) << ", " << BytesToHex(b.b, 12);
        }
    }
    return failures;
}

TEST(WorkingRealDifferentialTest, HardCellsGiveThePackedBytesForEveryOperation)
{
    const std::vector<oneside_bcd> cells = HardCells();
    for (const oneside_bcd& a : cells)
        for (const oneside_bcd& b : cells) CompareBothWays(a, b);
}

TEST(WorkingRealDifferentialTest, TheFormRefusesWhatThePackedPathMustHandle)
{
    WorkingReal x;
    const oneside_bcd fraction = Num("1a3");
    EXPECT_FALSE(WorkingFromCell(&fraction, x));
    const oneside_bcd error = ErrorCell(kErrMath);
    EXPECT_FALSE(WorkingFromCell(&error, x));
    oneside_bcd flagged = Num("2");
    flagged.b[0] |= kValueComplexFlag;
    EXPECT_FALSE(WorkingFromCell(&flagged, x));
    oneside_bcd notDecimal = Num("2");
    notDecimal.b[8] = 0x0C;
    EXPECT_FALSE(WorkingFromCell(&notDecimal, x));
    const oneside_bcd plain = Num("-2.5E-7");
    ASSERT_TRUE(WorkingFromCell(&plain, x));
    EXPECT_EQ(x.kind, WorkingReal::Kind::Number);
    EXPECT_TRUE(x.negative);
    EXPECT_EQ(x.magnitude, 1000 - 7);
    oneside_bcd r = Scratch();
    EXPECT_NE(WorkingRealBinary(kOpMultiply, &plain, &plain, &r), nullptr);
    EXPECT_EQ(Show(r), Show("6.25E-14"));
    EXPECT_EQ(WorkingRealBinary(kOpMultiply, &plain, &fraction, &r), nullptr);
    EXPECT_EQ(WorkingRealBinary(kOpPower, &plain, &plain, &r), nullptr);
    EXPECT_EQ(WorkingRealBinary(kOpSqrt, &plain, &plain, &r), nullptr); // no two-operand operation
}

// While the core's routines run through their stubs every call must reach
// them, so the working form stands aside for every operation.
TEST(WorkingRealDifferentialTest, TheFormStandsAsideWhileTheStubsAreInterpreted)
{
    const oneside_bcd a = Num("2.5"), b = Num("4");
    oneside_bcd r = Scratch();
    SetRomStubsInterpreted(true);
    oneside_bcd* const sum = WorkingRealBinary(kOpAdd, &a, &b, &r);
    oneside_bcd* const product = WorkingRealBinary(kOpMultiply, &a, &b, &r);
    oneside_bcd* const root = WorkingRealSqrt(&b, &r);
    SetRomStubsInterpreted(false);
    EXPECT_EQ(sum, nullptr);
    EXPECT_EQ(product, nullptr);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(BytesToHex(r.b, 12), BytesToHex(Scratch().b, 12)); // nothing written
    EXPECT_NE(WorkingRealBinary(kOpAdd, &a, &b, &r), nullptr);
    EXPECT_EQ(Show(r), Show("6.5"));
}

// A random cell: mostly near-neighbour exponents, digit runs of nines and
// zeros, now and then a zero.
class CellSource {
public:
    explicit CellSource(unsigned seed) : rng_(seed) {}

    oneside_bcd Next(int baseExponent)
    {
        std::string digits(15, '0');
        const int pattern = Pick(0, 5);
        for (int k = 0; k < 15; ++k) {
            int d = Pick(0, 9);
            if (pattern == 1 && k >= Pick(1, 14)) d = 9;
            if (pattern == 2 && k >= Pick(1, 14)) d = 0;
            if (pattern == 3 && k >= 2) d = 9;
            digits[k] = static_cast<char>('0' + d);
        }
        if (digits[0] == '0') digits[0] = static_cast<char>('0' + Pick(1, 9));
        if (Pick(0, 50) == 0) digits[0] = '0';
        const bool negative = Pick(0, 1) == 1;
        int e = baseExponent + Pick(-3, 3);
        if (Pick(0, 4) == 0) e = baseExponent + Pick(-25, 25);
        if (e > 99) e = 99;
        if (e < -99) e = -99;
        const unsigned signCode = e >= 0 ? (negative ? 6 : 1) : (negative ? 5 : 0);
        return Cell(signCode, static_cast<unsigned>(e >= 0 ? e : 100 + e), digits);
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

private:
    std::mt19937 rng_;
};

TEST(WorkingRealDifferentialTest, RandomSweepGivesThePackedBytes)
{
    CellSource source(20261216);
    int failures = 0;
    for (int i = 0; i < 40000 && failures < 20; ++i) {
        const int base = source.Pick(0, 9) == 0 ? source.Pick(-99, 99) : source.Pick(-8, 8);
        failures += CompareBothWays(source.Next(base), source.Next(base));
    }
    EXPECT_EQ(failures, 0);
}

// Mantissas that make the rounding, the carries and the cancellations hard:
// all nines, exact and near halves at digit 16 once shifted, runs that cancel.
const char* const kEdgeMantissas[] = {
    "100000000000000", "999999999999999", "500000000000000", "499999999999999", "500000000000001",
    "100000000000001", "999999999999995", "999999999999994", "999999999999990", "100000000000005",
    "316227766016838", "316227766016837", "950000000000000", "123456789012345", "549999999999999",
};

oneside_bcd SignedCell(bool negative, int e, const char* digits)
{
    const unsigned signCode = e >= 0 ? (negative ? 6 : 1) : (negative ? 5 : 0);
    return Cell(signCode, static_cast<unsigned>(e >= 0 ? e : 100 + e), digits);
}

// Sums and differences of every edge mantissa pair at every exponent
// difference from 0 to 25, at the middle of the range and at both ends (so
// that carries reach 1E100 and cancellations fall below 1E-99), all four sign
// pairs, both orders.
TEST(WorkingRealDifferentialTest, EdgeSumsAtEveryExponentDifferenceGiveThePackedBytes)
{
    int failures = 0;
    for (const int top : {99, 98, 0, 1, -1, -75, -84, -85, -99})
        for (int d = 0; d <= 25; ++d) {
            const int low = top - d;
            if (low < -99) continue;
            for (const char* ma : kEdgeMantissas)
                for (const char* mb : kEdgeMantissas)
                    for (int signs = 0; signs < 4; ++signs) {
                        const oneside_bcd a = SignedCell((signs & 1) != 0, top, ma);
                        const oneside_bcd b = SignedCell((signs & 2) != 0, low, mb);
                        for (int op : {kOpAdd, kOpAddClean, kOpSubtract, kOpSubtractClean}) {
                            for (int order = 0; order < 2; ++order) {
                                const oneside_bcd& x = order == 0 ? a : b;
                                const oneside_bcd& y = order == 0 ? b : a;
                                const std::string working = ResultOfWorking(op, x, y);
                                const std::string packed = ResultOfPacked(op, x, y);
                                if (working != packed && ++failures <= 20)
                                    ADD_FAILURE() << "op " << op << " on " << BytesToHex(x.b, 12) << ", "
                                                  << BytesToHex(y.b, 12) << ": working " << working
                                                  << ", packed " << packed;
                            }
                        }
                    }
        }
    EXPECT_EQ(failures, 0);
}

// Products and quotients of the edge mantissas at exponent pairs whose sum or
// difference lands on the limits: 1E100 and above, 1E-99, 1E-100 and below.
TEST(WorkingRealDifferentialTest, EdgeProductsAndQuotientsAtTheExponentLimitsGiveThePackedBytes)
{
    int failures = 0;
    const int exponents[] = {-99, -98, -51, -50, -49, -1, 0, 1, 49, 50, 51, 98, 99};
    for (const int ea : exponents)
        for (const int eb : exponents)
            for (const char* ma : kEdgeMantissas)
                for (const char* mb : kEdgeMantissas)
                    for (int signs = 0; signs < 4; ++signs) {
                        const oneside_bcd a = SignedCell((signs & 1) != 0, ea, ma);
                        const oneside_bcd b = SignedCell((signs & 2) != 0, eb, mb);
                        for (int op : {kOpMultiply, kOpDivide}) {
                            const std::string working = ResultOfWorking(op, a, b);
                            const std::string packed = ResultOfPacked(op, a, b);
                            if (working != packed && ++failures <= 20)
                                ADD_FAILURE() << "op " << op << " on " << BytesToHex(a.b, 12) << ", "
                                              << BytesToHex(b.b, 12) << ": working " << working << ", packed "
                                              << packed;
                        }
                    }
    EXPECT_EQ(failures, 0);
}

// Square roots of the edge mantissas at every exponent, both signs.
TEST(WorkingRealDifferentialTest, EdgeSquareRootsGiveThePackedBytes)
{
    const oneside_bcd unused = Num("1");
    for (int e = -99; e <= 99; ++e)
        for (const char* m : kEdgeMantissas)
            for (const bool negative : {false, true}) {
                const oneside_bcd a = SignedCell(negative, e, m);
                EXPECT_EQ(ResultOfWorking(kOpSqrt, a, unused), ResultOfPacked(kOpSqrt, a, unused))
                    << BytesToHex(a.b, 12);
            }
}

// The extended form the core's routines read for a working value.
BcdExtended Extended(const WorkingReal& x)
{
    BcdExtended out{};
    if (x.kind == WorkingReal::Kind::Zero) return out;
    decimal_register::StoreForm(&out, x.digits, decimal_register::EncodeWord(x.magnitude, x.negative));
    return out;
}

TEST(WorkingRealDifferentialTest, ChainedStepsKeepTheCoresTwentyThreeDigits)
{
    CellSource source(77);
    for (int i = 0; i < 20000; ++i) {
        const int base = source.Pick(-6, 6);
        const oneside_bcd ca = source.Next(base), cb = source.Next(base), cc = source.Next(base);
        WorkingReal a, b, c;
        ASSERT_TRUE(WorkingFromCell(&ca, a) && WorkingFromCell(&cb, b) && WorkingFromCell(&cc, c));
        // (a x b) / c + a, then its square root, unrounded between the steps.
        const WorkingReal product = WorkingMultiply(a, b);
        const WorkingReal quotient = WorkingDivide(product, c);
        const WorkingReal sum = WorkingSubtract(quotient, a);
        BcdExtended x = Extended(a), y = Extended(b), z = Extended(c), w = Extended(a);
        RomMultiply(&x, &y);
        ASSERT_EQ(BytesToHex(Extended(product).b, 14), BytesToHex(x.b, 14));
        RomDivide(&x, &z);
        if (quotient.kind == WorkingReal::Kind::Marked) { // c zero: both carry the mark, packed as Ma ERROR
            ASSERT_NE(x.b[0] & 0xF0, 0);
            continue;
        }
        ASSERT_EQ(BytesToHex(Extended(quotient).b, 14), BytesToHex(x.b, 14));
        RomSubtract(&x, &w);
        ASSERT_EQ(BytesToHex(Extended(sum).b, 14), BytesToHex(x.b, 14));
        if (sum.kind == WorkingReal::Kind::Number && !sum.negative) {
            RomSqrt(&x);
            ASSERT_EQ(BytesToHex(Extended(WorkingSqrt(sum)).b, 14), BytesToHex(x.b, 14));
        }
        RomRound15(&x);
        const WorkingReal rounded = WorkingRound15(sum.negative ? sum : WorkingSqrt(sum));
        if (rounded.kind != WorkingReal::Kind::Marked) {
            ASSERT_EQ(BytesToHex(Extended(rounded).b, 14), BytesToHex(x.b, 14));
        }
    }
}

} // namespace working_real_differential_test
