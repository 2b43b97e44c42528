// The noise clean on the working form against the packed path: a cell
// cleaned with the form in use writes the same twelve bytes as with the core's
// routines run through their stubs (where the packed path unpacks, runs the
// kernel and packs), over a table of hard cells and a fixed-seed sweep, in
// place and into another cell; and the clean of a working value of up to 23
// digits is the value the kernel's clean leaves in its 12-byte form.
#include <gtest/gtest.h>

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

namespace working_clean_noise_differential_test {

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

oneside_bcd SignedCell(bool negative, int e, const std::string& digits)
{
    const unsigned signCode = e >= 0 ? (negative ? 6 : 1) : (negative ? 5 : 0);
    return Cell(signCode, static_cast<unsigned>(e >= 0 ? e : 100 + e), digits);
}

// Digits 1-11 that carry (all nines), that stop a carry part way, that
// cannot carry, and digits 12-15 on both sides of each threshold.
const char* const kHeads[] = {"99999999999", "10000000000", "12345678999", "90999999999", "99999999998",
                              "50000000000"};
const char* const kNoise[] = {"9991", "9990", "9999", "0009", "0010", "0000", "0001", "5000", "4999", "9989"};

// Twelve bytes of RealCleanNoise written over a filled cell (so that the
// bytes it leaves alone show too), or in place, with the form in use or
// with every call going through the core's stubs.
std::string Cleaned(const oneside_bcd& a, bool inPlace, bool throughStubs)
{
    oneside_bcd r = Scratch();
    oneside_bcd x = a;
    SetRomStubsInterpreted(throughStubs);
    if (inPlace)
        RealCleanNoise(&x, &x);
    else
        RealCleanNoise(&a, &r);
    SetRomStubsInterpreted(false);
    return BytesToHex(inPlace ? x.b : r.b, 12);
}

// The packed path as it stood: a fraction copied, anything else unpacked,
// cleaned by the kernel and packed.
std::string CleanedByReference(const oneside_bcd& a)
{
    oneside_bcd r = Scratch();
    packed_real_reference::CleanNoise(&a, &r);
    return BytesToHex(r.b, 12);
}

// The number of mismatches for one cell (each one reported).
int CompareBothWays(const oneside_bcd& a)
{
    int failures = 0;
    for (const bool inPlace : {false, true}) {
        const std::string working = Cleaned(a, inPlace, false), packed = Cleaned(a, inPlace, true);
        if (working != packed) {
            ++failures;
            ADD_FAILURE() << BytesToHex(a.b, 12) << (inPlace ? " in place" : "") << ": working " << working
                          << ", packed " << packed;
        }
    }
    const std::string reference = CleanedByReference(a), working = Cleaned(a, false, false);
    if (reference != working) {
        ++failures;
        ADD_FAILURE() << BytesToHex(a.b, 12) << ": working " << working << ", reference " << reference;
    }
    return failures;
}

std::vector<oneside_bcd> HardCells()
{
    std::vector<oneside_bcd> cells;
    for (const char* head : kHeads)
        for (const char* noise : kNoise)
            for (const int e : {0, 1, -1, 5, -7, 98, 99, -98, -99})
                for (const bool negative : {false, true})
                    cells.push_back(SignedCell(negative, e, std::string(head) + noise));
    for (const char* noise : kNoise) {
        // Exponent field 00 below one reads as e = -100: zero unless a carry
        // lifts it to 1E-99.
        cells.push_back(Cell(0, 0, std::string("99999999999") + noise));
        cells.push_back(Cell(5, 0, std::string("12345678901") + noise));
        // Digit 1 zero: the value zero, whatever the other digits.
        cells.push_back(Cell(1, 3, std::string("09999999999") + noise));
    }
    for (const char* text : {"0", "1", "-1", "1a3", "-2a7", "0.3333333333333", "2.0000000000001"})
        cells.push_back(Num(text));
    cells.push_back(ErrorCell(kErrMath));
    cells.push_back(ErrorCell(kErrMath + 1));
    oneside_bcd complexFlag = SignedCell(false, 2, "123456789019995");
    complexFlag.b[0] |= kValueComplexFlag;
    cells.push_back(complexFlag);
    oneside_bcd notDecimal = SignedCell(false, 2, "123456789019995");
    notDecimal.b[8] = 0x9B;
    cells.push_back(notDecimal);
    oneside_bcd pastTheValue = SignedCell(true, -4, "999999999999992"); // bytes 9-11 set
    pastTheValue.b[9] = 0x12;
    pastTheValue.b[10] = 0x34;
    pastTheValue.b[11] = 0x56;
    cells.push_back(pastTheValue);
    return cells;
}

TEST(WorkingCleanNoiseDifferentialTest, HardCellsGiveThePackedBytes)
{
    int failures = 0;
    for (const oneside_bcd& a : HardCells()) failures += CompareBothWays(a);
    EXPECT_EQ(failures, 0);
}

// The cases that decide the clean, by their values.
TEST(WorkingCleanNoiseDifferentialTest, TheCleanRoundsAndClearsAtTheThresholds)
{
    const struct {
        oneside_bcd cell;
        const char* cleaned;
    } cases[] = {
        {SignedCell(false, 0, "123456789019991"), "1.2345678902"},
        {SignedCell(false, 0, "123456789019990"), "1.2345678901999"},
        {SignedCell(true, 3, "123456789010009"), "-1234.5678901"},
        {SignedCell(false, 0, "123456789010010"), "1.2345678901001"},
        {SignedCell(false, 7, "999999999999995"), "1E8"},
        {SignedCell(true, -99, "999999999999991"), "-1E-98"},
        {Cell(0, 0, "999999999999999"), "1E-99"},
        {Cell(0, 0, "999999999989999"), "0"},
    };
    for (const auto& c : cases) {
        oneside_bcd r = Scratch();
        ASSERT_NE(WorkingRealCleanNoise(&c.cell, &r), nullptr);
        EXPECT_EQ(Show(r), Show(c.cleaned)) << BytesToHex(c.cell.b, 12);
    }
    // A carry past 9.99999999999999E99 is Ma ERROR, as the packed path packs it.
    const oneside_bcd top = SignedCell(true, 99, "999999999999993");
    oneside_bcd r = Scratch();
    ASSERT_NE(WorkingRealCleanNoise(&top, &r), nullptr);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
}

// Where the clean changes nothing, the cell's bytes are taken over as they
// are; bytes 9-11 of the result stay as they were, as packing leaves them.
TEST(WorkingCleanNoiseDifferentialTest, AnUnchangedCellKeepsItsBytes)
{
    const oneside_bcd a = SignedCell(false, -3, "314159265358979");
    oneside_bcd r = Scratch();
    ASSERT_EQ(WorkingRealCleanNoise(&a, &r), &r);
    EXPECT_EQ(BytesToHex(r.b, 9), BytesToHex(a.b, 9));
    EXPECT_EQ(BytesToHex(r.b + 9, 3), BytesToHex(Scratch().b + 9, 3));
}

TEST(WorkingCleanNoiseDifferentialTest, TheFormStandsAsideForWhatItDoesNotTake)
{
    const oneside_bcd plain = SignedCell(false, 1, "123456789019995");
    oneside_bcd r = Scratch();
    SetRomStubsInterpreted(true);
    oneside_bcd* const whileStubbed = WorkingRealCleanNoise(&plain, &r);
    SetRomStubsInterpreted(false);
    EXPECT_EQ(whileStubbed, nullptr);
    for (const oneside_bcd& refused : {Num("1a3"), ErrorCell(kErrMath)})
        EXPECT_EQ(WorkingRealCleanNoise(&refused, &r), nullptr);
    EXPECT_EQ(BytesToHex(r.b, 12), BytesToHex(Scratch().b, 12)); // nothing written
}

// A random cell whose digits 12-15 sit near the thresholds more often than
// not, and whose first eleven digits end in runs of nines now and then.
oneside_bcd RandomCell(std::mt19937& rng)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string digits(15, '0');
    const int nines = pick(0, 3) == 0 ? pick(1, 11) : 0;
    for (int k = 0; k < 11; ++k) digits[k] = static_cast<char>('0' + (k >= 11 - nines ? 9 : pick(0, 9)));
    if (digits[0] == '0') digits[0] = static_cast<char>('0' + pick(1, 9));
    int noise = pick(0, 9999);
    switch (pick(0, 3)) {
    case 0: noise = pick(9985, 9999); break;
    case 1: noise = pick(0, 15); break;
    default: break;
    }
    for (int k = 14; k >= 11; --k, noise /= 10) digits[k] = static_cast<char>('0' + noise % 10);
    const int e = pick(0, 9) == 0 ? (pick(0, 1) == 0 ? pick(95, 99) : pick(-100, -95)) : pick(-20, 20);
    const bool negative = pick(0, 1) == 1;
    if (e == -100) return Cell(negative ? 5 : 0, 0, digits);
    return SignedCell(negative, e, digits);
}

TEST(WorkingCleanNoiseDifferentialTest, RandomSweepGivesThePackedBytes)
{
    std::mt19937 rng(20261216);
    int failures = 0;
    for (int i = 0; i < 12000 && failures < 20; ++i) failures += CompareBothWays(RandomCell(rng));
    EXPECT_EQ(failures, 0);
}

// The 12-byte form the kernel cleans for a working value (RomNarrow drops the
// digits past the fifteenth) and the value read back from it after the
// clean, as the core's routines read it.
WorkingReal KernelClean(const WorkingReal& x)
{
    BcdExtended wide{};
    decimal_register::StoreForm(&wide, x.digits, decimal_register::EncodeWord(x.magnitude, x.negative));
    BcdUnpacked form;
    RomNarrow(&wide, &form);
    RomCleanNoise(&form);
    RomWiden(&form, &wide);
    const decimal_register::Form f = decimal_register::LoadForm(&wide);
    WorkingReal r;
    if (decimal_register::IsZeroForm(f.r, f.w)) return r;
    r.digits = f.r;
    int mag;
    decimal_register::DecodeWord(f.w, mag, r.negative);
    r.magnitude = static_cast<std::int16_t>(mag);
    r.kind = (f.r >> 92) != 0 ? WorkingReal::Kind::Marked : WorkingReal::Kind::Number;
    return r;
}

std::string Describe(const WorkingReal& x)
{
    std::string hex;
    for (int k = 0; k < 24; ++k) hex += "0123456789ABCDEF"[static_cast<int>((x.digits >> (4 * (23 - k))) & 0xF)];
    return std::to_string(static_cast<int>(x.kind)) + " " + hex + " " + std::to_string(x.magnitude) +
           (x.negative ? " -" : " +");
}

// Twenty-three-digit values (as the core's steps leave them, before the
// rounding), across the whole exponent range of the register, the top of it
// where the carry overflows included.
TEST(WorkingCleanNoiseDifferentialTest, TwentyThreeDigitValuesGiveTheKernelsClean)
{
    std::mt19937 rng(88);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    int failures = 0;
    for (int i = 0; i < 10000 && failures < 20; ++i) {
        decimal_register::u128 digits = decimal_register::u128(pick(1, 9)) << decimal_register::NibbleShift(1);
        const int nines = pick(0, 2) == 0 ? pick(2, 23) : 0;
        for (int k = 2; k <= 23; ++k) {
            int d = k > 23 - nines || (k <= 11 && nines > 12) ? 9 : pick(0, 9);
            if (k >= 12 && k <= 15 && pick(0, 2) == 0) d = pick(0, 1) == 0 ? 9 : 0;
            digits |= decimal_register::u128(d) << decimal_register::NibbleShift(k);
        }
        WorkingReal x;
        x.kind = WorkingReal::Kind::Number;
        x.digits = digits;
        x.magnitude = static_cast<std::int16_t>(pick(0, 4) == 0 ? pick(1990, 1999) : pick(1, 1999));
        x.negative = pick(0, 1) == 1;
        const WorkingReal working = WorkingCleanNoise(x), kernel = KernelClean(x);
        if (Describe(working) != Describe(kernel) && ++failures <= 20)
            ADD_FAILURE() << Describe(x) << ": working " << Describe(working) << ", kernel " << Describe(kernel);
    }
    EXPECT_EQ(failures, 0);
    // Zero and the marks are passed on.
    WorkingReal marked;
    marked.kind = WorkingReal::Kind::Marked;
    marked.digits = decimal_register::u128(4) << 92;
    EXPECT_EQ(Describe(WorkingCleanNoise(marked)), Describe(marked));
    EXPECT_EQ(Describe(WorkingCleanNoise(WorkingReal{})), Describe(WorkingReal{}));
}

// Cells whose bytes outside the value decide nothing: negative zeros in every
// sign code with and without trailing bytes, every class of clean (kept,
// cleared, rounded up, carried to 1E100) with bytes 9-11 set, the exponent
// field 00 below one with bytes 9-11 set, and the sign codes the form does not
// take (references, marks, an error mark with code 0).
TEST(WorkingCleanNoiseDifferentialTest, TrailingBytesZerosAndOtherSignCodesGiveThePackedBytes)
{
    std::vector<oneside_bcd> cells;
    const auto withTail = [](oneside_bcd c, std::uint8_t b9, std::uint8_t b10, std::uint8_t b11) {
        c.b[9] = b9;
        c.b[10] = b10;
        c.b[11] = b11;
        return c;
    };
    for (const unsigned signCode : {0u, 1u, 5u, 6u})
        for (const unsigned field : {0u, 1u, 50u, 99u}) {
            cells.push_back(Cell(signCode, field, "000000000000000"));
            cells.push_back(withTail(Cell(signCode, field, "000000000000000"), 0xFF, 0x01, 0x80));
            cells.push_back(withTail(Cell(signCode, field, "012345678909999"), 0x99, 0x99, 0x99));
        }
    for (const char* digits : {"123456789011234", "123456789010004", "123456789019993", "999999999999999",
                               "999999999990000", "100000000000000"})
        for (const int e : {99, 0, -99})
            for (const bool negative : {false, true})
                cells.push_back(withTail(SignedCell(negative, e, digits), 0xAB, 0xCD, 0xEF));
    for (const unsigned signCode : {0u, 5u}) {
        cells.push_back(withTail(Cell(signCode, 0, "999999999999999"), 0x11, 0x22, 0x33));
        cells.push_back(withTail(Cell(signCode, 0, "123456789010005"), 0x11, 0x22, 0x33));
        cells.push_back(withTail(Cell(signCode, 0, "123456789011234"), 0x11, 0x22, 0x33));
    }
    for (const unsigned signCode : {2u, 3u, 4u, 7u, 8u, 9u, 0xAu, 0xDu, 0xEu})
        cells.push_back(withTail(Cell(signCode, 5, "123456789019995"), 0x01, 0x02, 0x03));
    oneside_bcd errorMarkNoCode = Cell(0xF, 0, "000000000000000");
    cells.push_back(errorMarkNoCode);
    int failures = 0;
    for (const oneside_bcd& a : cells) failures += CompareBothWays(a);
    EXPECT_EQ(failures, 0);
}

} // namespace working_clean_noise_differential_test
