// Every routine of the decimal core on operands the callers never pass: forms
// that are not normalised (digit 1 is 0) and forms that count as zero while a
// word or digits are set. Each routine reads them as their canonical forms, so
// it gives exactly what it gives for the canonical form, and its result is
// canonical. Arbitrary bytes end every routine without a fault.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "tests/support/ExtendedForms.h"

namespace bcd_odd_operand_test {

namespace {

// ---------------------------------------------------------------- forms as nibbles

// Nibble k of the digit bytes (nibble 0: the high nibble of byte 0).
int NibbleAt(const std::uint8_t* b, int k)
{
    return k % 2 == 0 ? b[k / 2] >> 4 : b[k / 2] & 0xF;
}

void SetNibble(std::uint8_t* b, int k, int v)
{
    if (k % 2 == 0)
        b[k / 2] = static_cast<std::uint8_t>((b[k / 2] & 0x0F) | (v << 4));
    else
        b[k / 2] = static_cast<std::uint8_t>((b[k / 2] & 0xF0) | v);
}

int WordValue(std::uint16_t w)
{
    return ((w >> 12) & 0xF) * 1000 + ((w >> 8) & 0xF) * 100 + ((w >> 4) & 0xF) * 10 + (w & 0xF);
}

std::uint16_t WordOf(int value)
{
    return static_cast<std::uint16_t>((value / 1000) << 12 | (value / 100 % 10) << 8 | (value / 10 % 10) << 4 |
                                      value % 10);
}

// The canonical form of `nibbles` digit nibbles and a word: all zero when the
// form counts as zero (every nibble 0, or word 0 or 0x5000); else, when
// nibbles 0 and 1 are 0, the digits moved up to lead and the exponent lowered
// by as many places (zero below e = -999); else the form itself.
void Canonical(std::uint8_t* b, int nibbles, std::uint16_t& word)
{
    bool allZero = true;
    for (int k = 0; k < nibbles; ++k)
        allZero = allZero && NibbleAt(b, k) == 0;
    if (allZero || word == 0 || word == 0x5000) {
        std::memset(b, 0, static_cast<std::size_t>(nibbles / 2));
        word = 0;
        return;
    }
    if (NibbleAt(b, 0) != 0 || NibbleAt(b, 1) != 0)
        return;
    int lead = 1;
    while (NibbleAt(b, lead) == 0)
        ++lead;
    const int shift = lead - 1;
    for (int k = 1; k < nibbles; ++k)
        SetNibble(b, k, k + shift < nibbles ? NibbleAt(b, k + shift) : 0);
    const int value = WordValue(word);
    const bool negative = value >= 5000;
    const int mag = (negative ? value - 5000 : value) - shift;
    if (mag < 1) {
        std::memset(b, 0, static_cast<std::size_t>(nibbles / 2));
        word = 0;
        return;
    }
    word = WordOf(mag + (negative ? 5000 : 0));
}

BcdExtended Canonical(BcdExtended v)
{
    std::uint16_t w = ExponentWord(v);
    Canonical(v.b, 24, w);
    SetExponentWord(v, w);
    return v;
}

BcdUnpacked Canonical(BcdUnpacked v)
{
    std::uint16_t w = ExponentWord(v);
    Canonical(v.b, 20, w); // fifteen digits and four guard digits
    SetExponentWord(v, w);
    return v;
}

// A result as the routines leave it: zero; a number with digit 1 leading and
// a word of e from -999 to 999; the overflow mark; or a division-by-zero mark.
bool IsCanonical(const std::uint8_t* b, int nibbles, std::uint16_t word)
{
    bool allZero = word == 0;
    for (int k = 0; k < nibbles; ++k)
        allZero = allZero && NibbleAt(b, k) == 0;
    if (allZero)
        return true;
    for (int k = 1; k < nibbles; ++k)
        if (NibbleAt(b, k) > 9)
            return false;
    const int value = WordValue(word);
    const int mag = value >= 5000 ? value - 5000 : value;
    const bool wordInRange = mag >= 1 && mag <= 1999 && WordOf(value) == word;
    switch (NibbleAt(b, 0)) {
    case 0: return NibbleAt(b, 1) != 0 && wordInRange;
    case 4: return (word == 0x1000 || word == 0x6000); // overflow
    case 8: return true;                               // division by zero
    default: return false;
    }
}

bool IsCanonical(const BcdExtended& v)
{
    return IsCanonical(v.b, 24, ExponentWord(v));
}

using extended_forms::Hex;

[[maybe_unused]] std::string Hex(const BcdUnpacked& v)
{
    return BytesToHex(v.b, 12);
}

// ---------------------------------------------------------------- operands

BcdExtended Ext(std::initializer_list<int> digitsFrom, int firstNibble, std::uint16_t word)
{
    BcdExtended v{};
    int k = firstNibble;
    for (int d : digitsFrom)
        SetNibble(v.b, k++, d);
    SetExponentWord(v, word);
    return v;
}

// Odd extended operands: one digit at every place from nibble 2 on, a few
// longer registers, zeros with a word, digits with a zero word.
std::vector<BcdExtended> OddOperands()
{
    std::vector<BcdExtended> odd;
    const std::uint16_t words[] = {0x1000, 0x6000, 0x1005, 0x0999, 0x5990, 0x0001, 0x5001, 0x1999};
    for (int k = 2; k < 24; ++k) {
        for (std::uint16_t w : words)
            odd.push_back(Ext({k % 9 + 1}, k, w));
    }
    for (std::uint16_t w : words) {
        odd.push_back(Ext({1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, w));
        odd.push_back(Ext({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 2, w));
        odd.push_back(Ext({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 2, w));
    }
    for (std::uint16_t w : {0x1003, 0x6003, 0x0999, 0x5999, 0x1999})
        odd.push_back(Ext({}, 1, w));
    for (std::uint16_t w : {0x0000, 0x5000}) {
        odd.push_back(Ext({7}, 1, w));
        odd.push_back(Ext({1, 2, 3}, 5, w));
    }
    return odd;
}

std::vector<BcdExtended> Partners()
{
    return {ExtFromText("2.5"), ExtFromText("-7E3"), ExtFromText("9.9999999999999999999999E-1"),
            ExtFromText("1E-998"), ExtFromText("-3E997"), BcdExtended{}};
}

// ---------------------------------------------------------------- routines

using Unary = std::function<void(BcdExtended*)>;
using Binary = std::function<void(BcdExtended*, BcdExtended*)>;

struct NamedUnary {
    const char* name;
    Unary op;
};

struct NamedBinary {
    const char* name;
    Binary op;
    bool changesSecond = false; // the subtractions read and negate b in place
};

const NamedUnary kUnary[] = {
    {"sqrt", [](BcdExtended* a) { RomSqrt(a); }},
    {"int", [](BcdExtended* a) { RomInt(a); }},
    {"frac", [](BcdExtended* a) { RomFrac(a); }},
    {"intg", [](BcdExtended* a) { RomIntg(a); }},
    {"rint", [](BcdExtended* a) { RomRoundInt(a); }},
    {"r15", [](BcdExtended* a) { RomRound15(a); }},
    {"rnd 3", [](BcdExtended* a) { RomRoundDigits(a, 3); }},
    {"rnd 23", [](BcdExtended* a) { RomRoundDigits(a, 23); }},
    {"rndup 15", [](BcdExtended* a) { RomRoundUpDigits(a, 15); }},
    {"scale 3", [](BcdExtended* a) { RomScalePow10Ext(a, 3); }},
    {"scale -1000", [](BcdExtended* a) { RomScalePow10Ext(a, -1000); }},
    {"scale 1998", [](BcdExtended* a) { RomScalePow10Ext(a, 1998); }},
};

const NamedBinary kBinary[] = {
    {"add", [](BcdExtended* a, BcdExtended* b) { RomAdd(a, b); }},
    {"addc", [](BcdExtended* a, BcdExtended* b) { RomAddClean(a, b); }},
    {"sub", [](BcdExtended* a, BcdExtended* b) { RomSubtract(a, b); }, true},
    {"subc", [](BcdExtended* a, BcdExtended* b) { RomSubtractClean(a, b); }, true},
    {"mul", [](BcdExtended* a, BcdExtended* b) { RomMultiply(a, b); }},
    {"div", [](BcdExtended* a, BcdExtended* b) { RomDivide(a, b); }},
};

// Runs the routine on the operand and on its canonical form: the same bytes
// and a canonical result.
void ExpectReadAsCanonical(const NamedUnary& r, const BcdExtended& operand)
{
    BcdExtended odd = operand;
    BcdExtended canonical = Canonical(operand);
    r.op(&odd);
    r.op(&canonical);
    EXPECT_EQ(Hex(odd), Hex(canonical)) << r.name << " of " << Hex(operand);
    EXPECT_TRUE(IsCanonical(odd)) << r.name << " of " << Hex(operand) << " gives " << Hex(odd);
}

void ExpectReadAsCanonical(const NamedBinary& r, const BcdExtended& a, const BcdExtended& b)
{
    BcdExtended oddA = a, oddB = b;
    BcdExtended canA = Canonical(a), canB = Canonical(b);
    r.op(&oddA, &oddB);
    r.op(&canA, &canB);
    EXPECT_EQ(Hex(oddA), Hex(canA)) << r.name << " of " << Hex(a) << " and " << Hex(b);
    EXPECT_EQ(Hex(oddB), Hex(r.changesSecond ? canB : b))
        << r.name << " of " << Hex(a) << " and " << Hex(b) << ": second operand";
    EXPECT_TRUE(IsCanonical(oddA)) << r.name << " of " << Hex(a) << " and " << Hex(b) << " gives " << Hex(oddA);
}

TEST(BcdOddOperands, TheTestsCanonicalFormsAreWhatTheyShouldBe)
{
    // A register holding 1 with e = 0 is 1E-22; digit 3 leading at e = 5 is 5E3.
    EXPECT_EQ(ExtToText(Canonical(Ext({1}, 23, 0x1000))), "1E-22");
    EXPECT_EQ(ExtToText(Canonical(Ext({5}, 3, 0x6005))), "-5E3");
    EXPECT_EQ(Hex(Canonical(Ext({5}, 3, 0x0001))), Hex(BcdExtended{})); // below e = -999
    EXPECT_EQ(Hex(Canonical(Ext({}, 1, 0x1003))), Hex(BcdExtended{}));
    EXPECT_EQ(Hex(Canonical(Ext({7}, 1, 0x5000))), Hex(BcdExtended{}));
    const BcdExtended normal = ExtFromText("-1.25E-7");
    EXPECT_EQ(Hex(Canonical(normal)), Hex(normal));
}

TEST(BcdOddOperands, SquareRootOfASingleLowDigitIsItsRoot)
{
    // The register holding 1 to 9 (e = 0): 1E-22 to 9E-22.
    for (int d = 1; d <= 9; ++d) {
        BcdExtended a = Ext({d}, 23, 0x1000);
        RomSqrt(&a);
        BcdExtended want = ExtFromText(std::to_string(d) + "E-22");
        RomSqrt(&want);
        EXPECT_EQ(Hex(a), Hex(want)) << d;
    }
    BcdExtended four = Ext({4}, 23, 0x1022);
    RomSqrt(&four);
    EXPECT_EQ(ExtToText(four), "2E0");
}

TEST(BcdOddOperands, EveryUnaryRoutineReadsThemAsCanonical)
{
    for (const BcdExtended& operand : OddOperands())
        for (const NamedUnary& r : kUnary)
            ExpectReadAsCanonical(r, operand);
}

TEST(BcdOddOperands, EveryBinaryRoutineReadsThemAsCanonical)
{
    const std::vector<BcdExtended> odd = OddOperands();
    const std::vector<BcdExtended> partners = Partners();
    for (std::size_t i = 0; i < odd.size(); ++i) {
        for (const NamedBinary& r : kBinary) {
            for (const BcdExtended& p : partners) {
                ExpectReadAsCanonical(r, odd[i], p);
                ExpectReadAsCanonical(r, p, odd[i]);
            }
            ExpectReadAsCanonical(r, odd[i], odd[i]);
            ExpectReadAsCanonical(r, odd[i], odd[(i * 7 + 3) % odd.size()]);
        }
    }
}

TEST(BcdOddOperands, PermutationsAndCombinations)
{
    const BcdExtended five = Ext({5}, 23, 0x1022); // 5, not normalised
    const BcdExtended two = Ext({2}, 4, 0x1003);   // 2
    const NamedBinary counts[] = {
        {"npr", [](BcdExtended* n, BcdExtended* r) { RomPermutations(n, r); }},
        {"ncr", [](BcdExtended* n, BcdExtended* r) { RomCombinations(n, r); }},
    };
    for (const NamedBinary& r : counts) {
        ExpectReadAsCanonical(r, five, two);
        ExpectReadAsCanonical(r, ExtFromText("9"), two);
        ExpectReadAsCanonical(r, five, Ext({}, 1, 0x1003)); // r = 0
        ExpectReadAsCanonical(r, Ext({}, 1, 0x6003), ExtFromText("0"));
        // r above n, which the callers refuse: 0, at once.
        for (const char* n : {"3", "0", "2.5", "1E-9", "-4"}) {
            BcdExtended a = ExtFromText(n);
            BcdExtended k = ExtFromText("9999999999999999");
            r.op(&a, &k);
            EXPECT_EQ(Hex(a), Hex(BcdExtended{})) << r.name << " of " << n;
        }
    }
    BcdExtended a = five, b = two;
    RomPermutations(&a, &b);
    EXPECT_EQ(ExtToText(a), "2E1");
}

TEST(BcdOddOperands, TwelveByteRoutinesReadThemAsCanonical)
{
    std::vector<BcdUnpacked> odd;
    for (int k = 2; k < 20; ++k) {
        for (std::uint16_t w : {0x1000, 0x6004, 0x0999, 0x0001, 0x1009}) {
            BcdUnpacked u{};
            SetNibble(u.b, k, k % 9 + 1);
            if (k + 1 < 20)
                SetNibble(u.b, k + 1, 9);
            SetExponentWord(u, w);
            odd.push_back(u);
        }
    }
    for (std::uint16_t w : {0x1003, 0x6003, 0x0000, 0x5000}) {
        BcdUnpacked u{};
        if (w == 0 || w == 0x5000)
            u.b[0] = 0x01;
        SetExponentWord(u, w);
        odd.push_back(u);
    }
    const BcdUnpacked normal[] = {UnpackedFromText("1"), UnpackedFromText("-2.5E-3"), UnpackedFromText("0")};
    for (const BcdUnpacked& u : odd) {
        const BcdUnpacked c = Canonical(u);
        BcdUnpacked x = u, y = c;
        RomSign(&x);
        RomSign(&y);
        EXPECT_EQ(Hex(x), Hex(y)) << "sign of " << Hex(u);
        for (int n : {0, 3, -999, 1999}) {
            x = u;
            y = c;
            RomScalePow10(&x, static_cast<std::int16_t>(n));
            RomScalePow10(&y, static_cast<std::int16_t>(n));
            EXPECT_EQ(Hex(x), Hex(y)) << "scale " << n << " of " << Hex(u);
        }
        x = u;
        y = c;
        RomCleanNoise(&x);
        RomCleanNoise(&y);
        EXPECT_EQ(Hex(x), Hex(y)) << "noise of " << Hex(u);
        for (const BcdUnpacked& v : normal) {
            EXPECT_EQ(RomCompare(&u, &v), RomCompare(&c, &v)) << Hex(u);
            EXPECT_EQ(RomCompare(&v, &u), RomCompare(&v, &c)) << Hex(u);
        }
        EXPECT_EQ(RomCompare(&u, &c), 1) << Hex(u);
        std::int32_t i32a = 0, i32b = 0;
        RomToInt32(&u, &i32a);
        RomToInt32(&c, &i32b);
        EXPECT_EQ(i32a, i32b) << Hex(u);
        std::int16_t i16a = 0, i16b = 0;
        RomToInt16(&u, &i16a);
        RomToInt16(&c, &i16b);
        EXPECT_EQ(i16a, i16b) << Hex(u);
    }
    // Guard digits count as digits: a 5 in the last guard place at e = 18 is
    // 5, not zero.
    BcdUnpacked guardOnly{};
    guardOnly.b[9] = 0x05;
    SetExponentWord(guardOnly, 0x1018);
    RomScalePow10(&guardOnly, 0);
    EXPECT_EQ(UnpackedToText(guardOnly), "5E0");
}

// Well-formed odd operands at random (decimal digits, words of e from -999 to
// 999 or zero words, any number of leading zero digits).
TEST(BcdOddOperands, RandomOddOperandsAreReadAsCanonical)
{
    std::mt19937 random(77);
    auto oddOperand = [&random] {
        BcdExtended v{};
        const int first = 1 + static_cast<int>(random() % 23);
        for (int k = first; k < 24; ++k)
            SetNibble(v.b, k, static_cast<int>(random() % 10));
        const int choice = static_cast<int>(random() % 10);
        const int mag = choice == 0 ? 0 : 1 + static_cast<int>(random() % 1999);
        SetExponentWord(v, WordOf(mag + (random() % 2 != 0 ? 5000 : 0)));
        return v;
    };
    for (int i = 0; i < 3000; ++i) {
        const BcdExtended a = oddOperand(), b = oddOperand();
        for (const NamedUnary& r : kUnary)
            ExpectReadAsCanonical(r, a);
        for (const NamedBinary& r : kBinary)
            ExpectReadAsCanonical(r, a, b);
        if (HasFailure())
            break;
    }
}

// The bytes of a form read as a number: class nibble 0, every digit nibble
// taken modulo 10, and a word of a sign code (0, 1, 5 or 6) and three decimal
// digits.
template <typename Form>
Form AsNumber(Form v, int nibbles)
{
    SetNibble(v.b, 0, 0);
    for (int k = 1; k < nibbles; ++k)
        SetNibble(v.b, k, NibbleAt(v.b, k) % 10);
    const std::uint16_t w = ExponentWord(v);
    const int signCodes[] = {0, 1, 5, 6};
    SetExponentWord(v, static_cast<std::uint16_t>(signCodes[w >> 12 & 3] << 12 | ((w >> 8 & 0xF) % 10) << 8 |
                                                  ((w >> 4 & 0xF) % 10) << 4 | (w & 0xF) % 10));
    return v;
}

bool ErrorOrWellFormed(const BcdExtended& v)
{
    return RomErrorNumberExt(&v) != 0 || IsCanonical(v);
}

bool ErrorOrWellFormed(const BcdUnpacked& v)
{
    return RomErrorNumber(&v) != 0 || IsCanonical(v.b, 20, ExponentWord(v));
}

// Arbitrary bytes, digits above 9 and words outside every range included:
// every routine returns (the address and undefined-behaviour sanitizers watch
// the arithmetic); nPr and nCr on operands cut to small integers. The same
// bytes read as numbers give an error form or a well-formed result from every
// routine. Forms that the callers never pass (class markers, error forms,
// nibbles above 9) are passed on or worked on as they come, so that only their
// end is checked.
TEST(BcdOddOperands, ArbitraryBytesEndEveryRoutine)
{
    std::mt19937 random(1234);
    auto bytes = [&random](std::uint8_t* p, int n) {
        for (int i = 0; i < n; ++i)
            p[i] = static_cast<std::uint8_t>(random());
    };
    for (int i = 0; i < 20000; ++i) {
        BcdExtended a, b;
        bytes(a.b, 14);
        bytes(b.b, 14);
        const BcdExtended na = AsNumber(a, 24), nb = AsNumber(b, 24);
        for (const NamedUnary& r : kUnary) {
            BcdExtended x = a;
            r.op(&x);
            x = na;
            r.op(&x);
            EXPECT_TRUE(ErrorOrWellFormed(x)) << r.name << " of " << Hex(na) << " gives " << Hex(x);
        }
        for (const NamedBinary& r : kBinary) {
            BcdExtended x = a, y = b;
            r.op(&x, &y);
            x = na;
            y = nb;
            r.op(&x, &y);
            EXPECT_TRUE(ErrorOrWellFormed(x)) << r.name << " of " << Hex(na) << " and " << Hex(nb) << " gives " << Hex(x);
        }
        BcdUnpacked u, v;
        bytes(u.b, 12);
        bytes(v.b, 12);
        RomCompare(&u, &v);
        RomSign(&u);
        for (const bool number : {false, true}) {
            bytes(u.b, 12);
            if (number)
                u = AsNumber(u, 20);
            RomCleanNoise(&u);
            if (number) {
                EXPECT_TRUE(ErrorOrWellFormed(u)) << "noise gives " << Hex(u);
            }
            bytes(u.b, 12);
            if (number)
                u = AsNumber(u, 20);
            RomScalePow10(&u, static_cast<std::int16_t>(random()));
            if (number) {
                EXPECT_TRUE(ErrorOrWellFormed(u)) << "scale gives " << Hex(u);
            }
        }
        bytes(u.b, 12);
        std::int32_t i32;
        std::int16_t i16;
        RomToInt32(&u, &i32);
        RomToInt16(&u, &i16);
        if (HasFailure())
            break;
    }
    for (int i = 0; i < 300; ++i) {
        BcdExtended n, r;
        bytes(n.b, 14);
        bytes(r.b, 14);
        BcdExtended x = n, y = r;
        RomPermutations(&x, &y);
        x = n;
        RomCombinations(&x, &y);
    }
}

} // namespace

}  // namespace bcd_odd_operand_test
