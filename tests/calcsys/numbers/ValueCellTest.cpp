// Value cells: constants, kind and error tests, pair conversions, release of
// temporary arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "BcdText.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueCell.h"

namespace value_cell_test {

namespace {

oneside_bcd Cell(std::initializer_list<int> bytes, int fill = 0)
{
    oneside_bcd c;
    std::memset(c.b, fill, sizeof c.b);
    int i = 0;
    for (int b : bytes) c.b[i++] = static_cast<std::uint8_t>(b);
    return c;
}

std::string Hex9(const oneside_bcd& c) { return BytesToHex(c.b, 9); }

TEST(ValueConstants, TableMatchesTheListedBytes)
{
    // Typed from the constant list: name, bytes 0-8, cleared.
    const struct {
        oneside_bcd* (*make)(oneside_bcd*);
        const char* bytes;
        bool cleared;
    } rows[] = {
        {RealZero, "000000000000000000", true},        {RealOne, "100100000000000000", true},
        {RealTwo, "100200000000000000", true},         {RealFive, "100500000000000000", true},
        {RealTen, "101100000000000000", true},         {RealOneThird, "1A21A3000000000000", true},
        {RealHalf, "099500000000000000", true},        {RealInt16Max, "104327670000000000", true},
        {RealInt16Min, "604327680000000000", true},    {Real65536, "104655360000000000", true},
        {RealInt32Max, "109214748364700000", true},    {RealInt32Min, "609214748364800000", true},
        {Real2To32, "109429496729600000", true},       {RealPi, "100314159265358980", false},
        {RealTwoPi, "100628318530717960", false},      {RealLn10, "100230258509299405", false},
        {RealLn2, "099693147180559945", false},        {RealBound, "199999000000000000", true},
        {RealNegBound, "699999000000000000", true},    {RealMaxMagnitude, "199999999999999999", true},
        {RealExpLimit, "102227850000000000", true},    {RealSqrt2, "100141421356237310", false},
        {RealInvSqrt2, "099707106781186548", false},   {RealSqrt2Pi, "100250662827463100", false},
    };
    ASSERT_EQ(kRealConstantCount, static_cast<int>(std::size(rows)));
    for (int i = 0; i < kRealConstantCount; ++i) {
        oneside_bcd c = Cell({}, 0xEE);
        EXPECT_EQ(rows[i].make(&c), &c);
        EXPECT_EQ(Hex9(c), rows[i].bytes) << kRealConstantTable[i].name;
        const std::string tail = BytesToHex(c.b + 9, 3);
        EXPECT_EQ(tail, rows[i].cleared ? "000000" : "EEEEEE") << kRealConstantTable[i].name;
        EXPECT_EQ(kRealConstantTable[i].make, rows[i].make);
        EXPECT_EQ(BytesToHex(kRealConstantTable[i].bytes, 9), rows[i].bytes);
    }
}

TEST(ValueKinds, FormsAreToldByBytesZeroAndOne)
{
    const struct {
        oneside_bcd cell;
        unsigned error;
        int kind;
        int complex;
    } cases[] = {
        {Cell({}), 0, 1, 0},                          // zero
        {Cell({0x80}), 0, 1, 1},                      // zero real part of a purely imaginary value
        {Cell({0xF5, 0x00}), 0, 1, 1},                // high nibble F but byte 1 zero: a number
        {Cell({0xF0, 0x03}, 0x77), 3, -1, -1},        // Ma ERROR whatever follows
        {Cell({0x20}), 0, 2, 0},                      // real list
        {Cell({0xA0}), 0, 2, 1},                      // list with imaginary parts
        {Cell({0x30}), 0, 3, 0},                      // real matrix
        {Cell({0xB0}), 0, 3, 1},                      // matrix with imaginary parts
        {Cell({0x1A, 0x21, 0xA3}), 0, 1, 0},          // fraction 1/3
        {Cell({0x90, 0x03}), 0, 1, 1},                // 3 with the complex flag
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueErrorCode(&c.cell), c.error) << Hex9(c.cell);
        EXPECT_EQ(ValueKind(&c.cell), c.kind) << Hex9(c.cell);
        EXPECT_EQ(ValueIsComplex(&c.cell), c.complex) << Hex9(c.cell);
    }
}

// A cell from storage or a file is a value when it is an error value of an
// error number, whole (F0, the number, ten zero bytes), or a number (decimal
// or fraction) of sign code 0, 1, 5 or 6, with or without the complex flag.
TEST(ValueKinds, StoredCellsAreValuesOnlyWithASignCodeOrAnErrorNumber)
{
    const struct {
        oneside_bcd cell;
        bool value;
    } cases[] = {
        {Cell({}), true},                    {Cell({0x10, 0x25}), true},   {Cell({0x09, 0x95}), true},
        {Cell({0x50, 0x05}), true},          {Cell({0x61, 0x12}), true},   {Cell({0x90, 0x03}), true},
        {Cell({0xE0, 0x03}), true},          {Cell({0x1A, 0x21, 0xA3}), true},
        {Cell({0x6A, 0x21, 0xA3}), true},    {Cell({0xF0, 0x03}), true},   {Cell({0xF0, kErrTooManyData}), true},
        {Cell({0x41, 0x12, 0x89}), false},   {Cell({0x20}), false},        {Cell({0xB0}), false},
        {Cell({0x31, 0x12}), false},         {Cell({0x7A, 0x21}), false},  {Cell({0xF5, 0x00}), false},
        {Cell({0xF0, kErrTooManyData + 1}), false},                        {Cell({0xF0, 0xFF}), false},
        {Cell({0xF0, 0x03, 0x11, 0x22}), false},                           {Cell({0xF0, 0x03}, 0x77), false},
        {Cell({0xF0, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}), false},      {Cell({0xF5, 0x03}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSoundValueCell(&c.cell), c.value) << Hex9(c.cell);
}

// An error value is the same twelve bytes whatever the cell held: the digits of a
// number and the bytes past them are cleared.
TEST(ValueKinds, MakeErrorValueWritesTheWholeCell)
{
    oneside_bcd c = Cell({0x10, 0x05, 0x12, 0x34}, 0x77);
    EXPECT_EQ(MakeErrorValue(kErrDimension, &c), &c);
    EXPECT_EQ(BytesToHex(c.b, 12), "F00900000000000000000000");
    EXPECT_EQ(ValueErrorCode(&c), 9u);
    complex_bcd v{Cell({0x90, 0x03}, 0x55), Cell({0x10, 0x04}, 0x55)};
    EXPECT_EQ(MakeErrorResult(kErrMath, &v), &v);
    EXPECT_EQ(BytesToHex(v.re.b, 12) + BytesToHex(v.im.b, 12), "F003" + std::string(44, '0'));
}

TEST(ValuePairs, FromPairKeepsTheNormalForm)
{
    oneside_bcd zero{}, minusTwo = Cell({0x60, 0x02}), three = Cell({0x10, 0x03}), four = Cell({0x10, 0x04});
    complex_bcd v;
    std::memset(&v, 0x55, sizeof v);

    ValueFromComplexPair(&zero, &minusTwo, &v);
    EXPECT_EQ(Hex9(v.re), "800000000000000000");
    EXPECT_EQ(Hex9(v.im), "600200000000000000");
    EXPECT_EQ(ValueIsComplex(&v), 1);

    ValueFromComplexPair(&three, &four, &v);
    EXPECT_EQ(Hex9(v.re), "900300000000000000");
    EXPECT_EQ(Hex9(v.im), "100400000000000000");

    // A zero imaginary part: a real value with the flag clear and bytes 12-23 zero.
    oneside_bcd flagged = Cell({0x90, 0x03});
    ValueFromComplexPair(&flagged, &zero, &v);
    EXPECT_EQ(Hex9(v.re), "100300000000000000");
    EXPECT_EQ(BytesToHex(v.im.b, 12), "000000000000000000000000");
    EXPECT_EQ(ValueIsComplex(&v), 0);

    // A fraction imaginary part counts as non-zero.
    const oneside_bcd third = Cell({0x1A, 0x21, 0xA3});
    ValueFromComplexPair(&three, &third, &v);
    EXPECT_EQ(Hex9(v.im), "1A21A3000000000000");
    EXPECT_EQ(ValueIsComplex(&v), 1);
}

TEST(ValuePairs, FromPairPassesErrorsOn)
{
    const oneside_bcd err3 = Cell({0xF0, 0x03}), err17 = Cell({0xF0, 0x11}), one = Cell({0x10, 0x01});
    complex_bcd v{};
    ValueFromComplexPair(&err3, &err17, &v);
    EXPECT_EQ(ValueErrorCode(&v), 3u); // the real part's error wins
    ValueFromComplexPair(&one, &err17, &v);
    EXPECT_EQ(ValueErrorCode(&v), 17u);
    // An imaginary part that cannot be compared with zero gives Ma ERROR.
    const oneside_bcd list = Cell({0x20, 0x00, 0x03});
    ValueFromComplexPair(&one, &list, &v);
    EXPECT_EQ(ValueErrorCode(&v), 3u);
}

TEST(ValuePairs, FromPairAcceptsPartsInsideTheResult)
{
    complex_bcd v{};
    v.re = Cell({0x10, 0x03});
    v.im = Cell({0x10, 0x04});
    ValueFromComplexPair(&v.re, &v.im, &v);
    EXPECT_EQ(Hex9(v.re), "900300000000000000");
    EXPECT_EQ(Hex9(v.im), "100400000000000000");
}

TEST(ValuePairs, ToPair)
{
    complex_bcd v{}, pair{};
    v.re = Cell({0x90, 0x03});
    v.im = Cell({0x10, 0x04});
    ValueToComplexPair(&v, &pair);
    EXPECT_EQ(Hex9(pair.re), "100300000000000000");
    EXPECT_EQ(Hex9(pair.im), "100400000000000000");

    v.re = Cell({0x10, 0x05});
    v.im = Cell({0x10, 0x04}); // carries no meaning without the flag
    std::memset(&pair, 0x55, sizeof pair);
    ValueToComplexPair(&v, &pair);
    EXPECT_EQ(Hex9(pair.re), "100500000000000000");
    EXPECT_EQ(BytesToHex(pair.im.b, 12), "000000000000000000000000");

    v.re = Cell({0xF0, 0x02});
    std::memset(&pair, 0x55, sizeof pair);
    ValueToComplexPair(&v, &pair);
    EXPECT_EQ(ValueErrorCode(&pair), 2u);
    EXPECT_EQ(BytesToHex(pair.im.b, 12), "555555555555555555555555");
}

TEST(ValueRelease, FreesOnlyTemporaryArrays)
{
    HandleHeapInit();
    const McsHandle h = HandleHeapAlloc(24);
    ASSERT_NE(h, kNullHandle);
    oneside_bcd ref = Cell({0xA0, 0x00, 0x01, 0x00});
    std::memcpy(ref.b + 8, &h, 4); // little-endian host
    const oneside_bcd before = ref;

    // A number whose bytes 8-11 happen to hold the handle is left alone.
    oneside_bcd number = ref;
    number.b[0] = 0x10;
    ValueReleaseTemp(&number);
    EXPECT_EQ(MemoryRegionOf(h), 0);

    ValueReleaseTemp(&ref);
    EXPECT_EQ(MemoryRegionOf(h), 2);
    EXPECT_EQ(std::memcmp(&ref, &before, sizeof ref), 0); // the cell is not changed
    ValueReleaseTemp(&ref);                               // a second release does nothing

    // Matrix references, real or complex, are temporaries too; the pair form
    // looks at its first 12 bytes.
    for (std::uint8_t kind : {0x30, 0xB0}) {
        const McsHandle m = HandleHeapAlloc(48);
        ASSERT_NE(m, kNullHandle);
        complex_bcd matrix{};
        matrix.re = Cell({kind, 0x00, 0x02, 0x00, 0x02, 0x00});
        std::memcpy(matrix.re.b + 8, &m, 4);
        ValueReleaseTemp(&matrix);
        EXPECT_EQ(MemoryRegionOf(m), 2) << std::hex << int(kind);
    }
    HandleHeapFreeAll();
}

} // namespace

}  // namespace value_cell_test
