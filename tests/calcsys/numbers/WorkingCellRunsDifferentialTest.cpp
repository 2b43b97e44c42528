// The digit-direct element loops of sums, differences and products against
// the working form's element loop and the packed digit-by-digit path: the
// same count of elements written and the same twelve bytes for each, over
// hard pairs (all nines, exact halves at the sixteenth digit, cancellations,
// the largest and smallest exponents, zeros, fractions, error and marked
// cells, cells that are no decimal), a fixed-seed random sweep of plain cells
// and one of raw bytes, with a number operand on either side and the result
// written over an operand.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/WorkingCellRuns.h"
#include "calcsys/numbers/WorkingReal.h"
#include "tests/support/PackedRealReference.h"
#include "tests/support/RandomPlainDigits.h"

namespace working_cell_runs_differential_test {

const int kOps[] = {kOpAdd, kOpAddClean, kOpSubtract, kOpSubtractClean, kOpMultiply, kOpDivide};

std::string Hex(const oneside_bcd* cells, int n)
{
    std::string s;
    for (int k = 0; k < n; ++k) s += BytesToHex(cells[k].b, 12) + " ";
    return s;
}

// Both loops over the same operands (b one number when !stepB), each into
// cells filled with a pattern; then every written element against the packed
// path, where that writes no error.
void ExpectSameRun(int op, const std::vector<oneside_bcd>& a, const std::vector<oneside_bcd>& b, bool stepB,
                   const std::string& what)
{
    const int n = static_cast<int>(a.size());
    std::vector<oneside_bcd> digit(n), working(n);
    for (int k = 0; k < n; ++k) {
        std::memset(digit[k].b, 0xA5, 12);
        std::memset(working[k].b, 0xA5, 12);
    }
    const int doneDigit = WorkingCellDigitRun(op, a.data(), true, b.data(), stepB, digit.data(), n);
    const int doneWorking = WorkingCellArithmeticRun(op, a.data(), true, b.data(), stepB, working.data(), n);
    ASSERT_EQ(doneDigit, doneWorking) << what << " op " << op;
    EXPECT_EQ(Hex(digit.data(), n), Hex(working.data(), n)) << what << " op " << op;
    for (int k = 0; k < doneDigit; ++k) {
        oneside_bcd packed;
        RealZero(&packed);
        packed_real_reference::Binary(op, &a[k], &b[stepB ? k : 0], &packed);
        if (ValueErrorCode(&packed) == 0) {
            EXPECT_EQ(BytesToHex(packed.b, 12), BytesToHex(digit[k].b, 12))
                << what << " op " << op << ": " << BytesToHex(a[k].b, 12) << ", " << BytesToHex(b[stepB ? k : 0].b, 12);
        }
    }
    // Written over the first operand: the same bytes.
    std::vector<oneside_bcd> over = a;
    ASSERT_EQ(WorkingCellDigitRun(op, over.data(), true, b.data(), stepB, over.data(), n), doneDigit) << what;
    EXPECT_EQ(Hex(over.data(), doneDigit), Hex(digit.data(), doneDigit)) << what << " op " << op << " in place";
}

void ExpectSameRuns(const std::vector<oneside_bcd>& a, const std::vector<oneside_bcd>& b, const std::string& what)
{
    for (int op : kOps) {
        ExpectSameRun(op, a, b, true, what);
        ExpectSameRun(op, a, b, false, what + " by a number");
    }
}

oneside_bcd Cell(const std::string& hex)
{
    oneside_bcd c{};
    HexToBytes(hex, c.b, 12);
    return c;
}

// Pairs chosen where the rounding, the carry and the cancellation decide.
std::vector<std::pair<const char*, const char*>> HardPairs()
{
    return {
        {"1", "5E-15"},                                     // an exact half at the sixteenth digit
        {"1", "4.99999999999999E-15"},
        {"9.99999999999999", "5E-15"},                      // all nines carried to 10
        {"9.99999999999999E99", "9.99999999999999E99"},   // the sum overflows
        {"9.99999999999999E99", "1E85"},
        {"-9.99999999999999E99", "-5E85"},
        {"1E-99", "-9.99999999999999E-100"},
        {"1E-99", "1E-99"},
        {"1.00000000000001E-99", "-1E-99"},                // the difference underflows
        {"1.23456789012345", "-1.23456789012344"},         // cancellation to one digit
        {"1.23456789012345", "-1.23456789012345"},         // to zero
        {"1.00000000000000", "-9.99999999999999E-1"},
        {"1", "-1.00000000000001E-16"},                     // a borrow from past the sixteenth digit
        {"1", "-1E-22"},
        {"1", "-1E-23"},
        {"1", "-5.5E-16"},
        {"1", "-9.99999999999E-1"},                         // the clean rule's edge: kept
        {"1", "-9.999999999999E-1"},                        // just below it: cleaned to zero
        {"1.00000000000099", "-1"},
        {"-5.00000000001E40", "4.99999999999999E40"},
        {"5", "5"},
        {"3.16227766016838", "3.16227766016838"},          // the product near 10
        {"9.99999999999999", "9.99999999999999"},
        {"1.00000000000001E50", "9.99999999999999E49"},
        {"1E-50", "1E-50"},                                  // the product underflows
        {"1E50", "1E50"},                                    // and overflows
        {"0", "7"},
        {"-0.000000000000001", "1E-15"},
        {"1a3", "2"},                                        // a fraction
        {"2", "-2a7"},
    };
}

TEST(WorkingCellRunsDifferentialTest, HardPairsGiveTheWorkingFormsBytes)
{
    std::vector<oneside_bcd> a, b;
    for (const auto& [x, y] : HardPairs()) {
        a.push_back(Num(x));
        b.push_back(Num(y));
    }
    // Error, marked and non-decimal cells.
    a.push_back(ErrorCell(kErrMath));
    b.push_back(Num("1"));
    // Cells below one with an exponent field of zero (a hundred places down)
    // and bytes 9-11 not zero: read as the cell's bytes say.
    a.push_back(Cell("000500000000000000000000"));
    b.push_back(Cell("000500000000000000000000"));
    a.push_back(Cell("550999999999999999000000"));
    b.push_back(Cell("000100000000000000000000"));
    a.push_back(Cell("019100000000000000000000"));
    b.push_back(Cell("509500000000000000FFFFFF"));
    a.push_back(Cell("119999999999999999ABCDEF"));
    b.push_back(Cell("119999999999999999123456"));
    a.push_back(Cell("105012345678901234000000")); // a digit 1 of zero: zero to the form
    b.push_back(Num("2"));
    a.push_back(Cell("110A23456789012345000000")); // a nibble above 9
    b.push_back(Num("2"));
    a.push_back(Cell("810123456789012345000000")); // the complex mark
    b.push_back(Num("2"));
    a.push_back(Cell("210123456789012345000000")); // an unknown sign code
    b.push_back(Num("2"));
    const int n = static_cast<int>(a.size());
    // Each pair alone (the loop stops at the first element it refuses), both
    // ways round, then the whole run.
    for (int k = 0; k < n; ++k) {
        ExpectSameRuns({a[k]}, {b[k]}, "pair " + std::to_string(k));
        ExpectSameRuns({b[k]}, {a[k]}, "pair " + std::to_string(k) + " reversed");
    }
    ExpectSameRuns(a, b, "all pairs");
}

// A plain cell: fifteen random digits, with runs of nines or zeros now and
// then, the exponent within `spread` of `base` and clamped to the cell's range.
oneside_bcd RandomPlain(std::mt19937& rng, int base, int spread)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const std::string text = random_plain_digits::MantissaText(rng, 4, true, 5);
    int e = base + pick(-spread, spread);
    e = e < -99 ? -99 : (e > 99 ? 99 : e);
    return Num((text + "E" + std::to_string(e)).c_str());
}

TEST(WorkingCellRunsDifferentialTest, RandomPlainCellsGiveTheWorkingFormsBytes)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 60; ++round) {
        const int base = round % 4 == 0 ? std::uniform_int_distribution<int>(-99, 99)(rng) : 0;
        const int spread = round % 3 == 0 ? 25 : 3;
        std::vector<oneside_bcd> a, b;
        for (int k = 0; k < 64; ++k) {
            a.push_back(RandomPlain(rng, base, spread));
            b.push_back(RandomPlain(rng, base, spread));
            if (k % 9 == 4) { // close to a: the difference cancels
                b.back() = a.back();
                b.back().b[8] ^= static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 1)(rng));
                b.back().b[0] ^= 0x40; // the other sign (1 <-> 5), or a code the form refuses (4, 2)
            }
        }
        ExpectSameRuns(a, b, "round " + std::to_string(round));
    }
}

TEST(WorkingCellRunsDifferentialTest, RawBytesGiveTheWorkingFormsBytes)
{
    std::mt19937 rng(48);
    std::uniform_int_distribution<int> byte(0, 255), nibble(0, 9), signCode(0, 7);
    for (int round = 0; round < 200; ++round) {
        std::vector<oneside_bcd> a, b;
        for (int k = 0; k < 8; ++k)
            for (std::vector<oneside_bcd>* side : {&a, &b}) {
                oneside_bcd c{};
                for (std::uint8_t& x : c.b) x = static_cast<std::uint8_t>(byte(rng));
                if (byte(rng) < 200) { // mostly decimal nibbles with a known sign code
                    for (int i = 1; i < 9; ++i) c.b[i] = static_cast<std::uint8_t>(nibble(rng) << 4 | nibble(rng));
                    const int codes[] = {0, 1, 5, 6, 0, 1, 5, 6};
                    c.b[0] = static_cast<std::uint8_t>(codes[signCode(rng)] << 4 | nibble(rng));
                }
                side->push_back(c);
            }
        for (int k = 0; k < 8; ++k) ExpectSameRuns({a[k]}, {b[k]}, "raw " + std::to_string(round));
    }
}

// Fifteen digits from a pattern: all nines, a one and zeros, a run of nines
// ending in a five, the nines' complement of another cell's digits, or random.
std::string PatternDigits(std::mt19937& rng, const std::string& other)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string d;
    switch (pick(0, 6)) {
    case 0: d = std::string(15, '9'); break;
    case 1: d = "1" + std::string(14, '0'); break;
    case 2: d = std::string(14, '9') + "5"; break;
    case 3: d = "5" + std::string(14, '0'); break;
    case 4: // the complement of the other operand's digits: the sum is all nines
        for (char c : other) d += static_cast<char>('9' - (c - '0'));
        if (d[0] == '0') d[0] = '1';
        break;
    case 5: // the other operand's digits, the last one moved by one
        d = other;
        d[14] = static_cast<char>(d[14] == '9' ? '8' : d[14] + 1);
        break;
    default:
        d += static_cast<char>('0' + pick(1, 9));
        for (int k = 1; k < 15; ++k) d += static_cast<char>('0' + pick(0, 9));
    }
    return d;
}

oneside_bcd PatternCell(bool negative, const std::string& digits, int e)
{
    std::string text = negative ? "-" : "";
    text += digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(e);
    return Num(text.c_str());
}

// Operands whose exponents lie 0-26 places apart, near each other's
// complement or copy, at the edges of the exponent range: the register's cut
// at the 23rd digit, the borrows below it, long cancellations and the
// carries of all nines decide these results.
TEST(WorkingCellRunsDifferentialTest, AdversarialSumsAndProductsGiveThePackedBytes)
{
    std::mt19937 rng(17501216);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int round = 0; round < 400; ++round) {
        std::vector<oneside_bcd> a, b;
        for (int k = 0; k < 32; ++k) {
            const std::string da = PatternDigits(rng, std::string(15, '1' + static_cast<char>(pick(0, 8))));
            const std::string db = PatternDigits(rng, da);
            const int edge = pick(0, 3);
            int ea = edge == 0 ? pick(-99, -76) : (edge == 1 ? pick(76, 99) : pick(-30, 30));
            int eb = ea - pick(0, 26);
            if (pick(0, 1) == 1) std::swap(ea, eb);
            if (pick(0, 3) == 0) { // a product at the edges of the range
                ea = pick(-99, 99);
                eb = (pick(0, 1) == 1 ? 99 : -100) - ea + pick(-1, 1);
            }
            ea = ea < -99 ? -99 : (ea > 99 ? 99 : ea);
            eb = eb < -99 ? -99 : (eb > 99 ? 99 : eb);
            a.push_back(PatternCell(pick(0, 1) == 1, da, ea));
            b.push_back(PatternCell(pick(0, 1) == 1, db, eb));
        }
        for (int op : kOps) {
            for (int k = 0; k < 32; ++k)
                ExpectSameRun(op, {a[k]}, {b[k]}, true, "adversarial " + std::to_string(round) + "/" + std::to_string(k));
            ExpectSameRun(op, a, b, true, "adversarial " + std::to_string(round));
        }
    }
}

// Plain cells compare as the comparison kernel compares them: zeros of
// either sign and with any digits after a zero first digit, equal values with
// different bytes 9-11, and neighbours at the edges of the range.
TEST(WorkingCellRunsDifferentialTest, RealCompareGivesTheKernelsAnswer)
{
    std::vector<oneside_bcd> cells = {
        Num("0"), Cell("500000000000000000000000"), Cell("105012345678901234000000"),
        Cell("550012345678901234000000"), Cell("600000000000000000000000"), Num("1"), Num("-1"),
        Num("1.00000000000001"), Num("9.99999999999999E99"), Num("-9.99999999999999E99"), Num("1E-99"),
        Num("-1E-99"), Num("9.99999999999999E-1"), Num("-9.99999999999999E-1"), Cell("100100000000000000ABCDEF"),
        Cell("000000000000000000000000"), Cell("009100000000000000000000"),
    };
    const int ops[] = {kOpEqual, kOpNotEqual, kOpLess, kOpGreater, kOpLessEqual, kOpGreaterEqual};
    for (const oneside_bcd& x : cells)
        for (const oneside_bcd& y : cells) {
            const std::uint16_t code = packed_real_reference::Compare(&x, &y);
            for (int op : ops) {
                const bool holds = (op == kOpEqual && code == 1) || (op == kOpNotEqual && code != 1) ||
                                   (op == kOpLess && code == 2) || (op == kOpGreater && code == 4) ||
                                   (op == kOpLessEqual && (code == 1 || code == 2)) ||
                                   (op == kOpGreaterEqual && (code == 1 || code == 4));
                EXPECT_EQ(RealCompare(op, &x, &y), holds ? 1 : 0)
                    << BytesToHex(x.b, 12) << " vs " << BytesToHex(y.b, 12) << " op " << op << " code " << code;
            }
        }
}

} // namespace working_cell_runs_differential_test
