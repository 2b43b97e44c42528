// Number texts, fraction texts, edit texts and integer conversions, with round
// trips of random cells through their edit texts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "RealCells.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"

namespace number_text_test {

namespace {

// Edit text with its token codes spelt out: 0x87 '~', 0x89 '+', 0x99 '_',
// 0x0F 'E', 0xBB '/', 0x7F 0x50 'i'.
std::string Spell(const std::uint8_t* text, int size)
{
    std::string s;
    for (int i = 0; i < size && text[i] != 0; ++i) {
        switch (text[i]) {
        case 0x87: s += '~'; break;
        case 0x89: s += '+'; break;
        case 0x99: s += '_'; break;
        case 0x0F: s += 'E'; break;
        case 0xBB: s += '/'; break;
        case 0x7F:
            s += text[i + 1] == 0x50 ? "i" : "?";
            ++i;
            break;
        default: s += static_cast<char>(text[i]); break;
        }
    }
    return s;
}

std::string EditOf(const char* number)
{
    const oneside_bcd c = Num(number);
    std::uint8_t buffer[kRealEditTextSize];
    std::memset(buffer, 0xEE, sizeof buffer);
    RealToEditText(&c, buffer);
    for (int i = static_cast<int>(Spell(buffer, kRealEditTextSize).size()); i < kRealEditTextSize; ++i)
        if (buffer[i] != 0) return "unpadded";
    return Spell(buffer, kRealEditTextSize);
}

TEST(NumberText, TextToValueExamples)
{
    const struct {
        const char* text;
        const char* cell;
    } rows[] = {
        {"0.05", "098500000000000000"},
        {"-2.5", "600250000000000000"},
        {"1.5E-3", "097150000000000000"},
        {"000", "000000000000000000"},
        {"12345678901234567890", "119123456789012345"}, // twenty digits: the first fifteen
        {"-0.00999999999999999999", "597999999999999999"},
        {"--7", "100700000000000000"},
        {" 1,2 3x", "102123000000000000"}, // other characters are skipped
        {".5", "099500000000000000"},
        {"5e-0", "100500000000000000"},
        {"1E99", "199100000000000000"},
        {"1E100", "ERR 3"},
        {"1E-100", "000000000000000000"},
        {"1E999999999999999", "ERR 3"},
        {"", "000000000000000000"},
        // A second point is skipped like any other character: the first one wins.
        {"12.5.3", "101125300000000000"},
        {".5.3", "099530000000000000"},
        {"1..5", "100150000000000000"},
    };
    for (const auto& r : rows) {
        oneside_bcd c = Scratch();
        TextToValue(r.text, &c);
        EXPECT_EQ(Show(c), r.cell) << r.text;
        if (ValueErrorCode(&c) == 0) {
            EXPECT_EQ(BytesToHex(c.b + 9, 3), "5A5A5A") << r.text;
        }
    }
}

TEST(NumberText, FractionTexts)
{
    const struct {
        const char* text;
        const char* cell;
    } rows[] = {
        {"1a3", "1A21A3000000000000"},      {"2a4", "1A21A2000000000000"},  {"4a2", "100200000000000000"},
        {"1a1a3", "1A41A1A30000000000"},    {"-1a3", "6A21A3000000000000"}, {"1a-3", "6A21A3000000000000"},
        {"-1a-3", "1A21A3000000000000"},    {"1a0", "ERR 3"},               {"1.5a3", "ERR 3"},
        {"1234567a7654321", "099161290204578564"}, {"3a", "ERR 3"},        {"A", "ERR 3"},
        {"12A34A56", "1A712A17A280000000"}, {"0a5", "000000000000000000"},  {"1a2a3a4", "ERR 3"},
        {"1a2a4a2", "100200000000000000"}, // the last part, 4a2, reads as 2: 1 2/2 is 2
    };
    for (const auto& r : rows) {
        oneside_bcd c = Scratch();
        TextToValue(r.text, &c);
        EXPECT_EQ(Show(c), r.cell) << r.text;
    }
    // A fraction text nested without bound is refused instead of recursing.
    std::string nested = "1";
    for (int i = 0; i < 100000; ++i) nested += "a1";
    oneside_bcd c = Scratch();
    EXPECT_EQ(Show(*TextToValue(nested.c_str(), &c)), "ERR 3");

    FractionParts p{};
    FractionTextParts("-3a4a5", &p);
    EXPECT_EQ(p.sign, -1);
    EXPECT_EQ(Show(p.integerPart), Show("3"));
    EXPECT_EQ(Show(p.numerator), Show("4"));
    EXPECT_EQ(Show(p.denominator), Show("5"));
    FractionTextParts("17", &p);
    EXPECT_EQ(Show(p.numerator), "ERR 3");
    oneside_bcd f = Scratch();
    EXPECT_EQ(Show(*TextToFraction("6a8", &f)), Show("3a4"));
}

TEST(NumberText, RealEditTexts)
{
    const struct {
        const char* number;
        const char* edit;
    } rows[] = {
        {"0.05", "0.05"},       {"100", "100"},          {"12.5", "12.5"},       {"1.5E-5", "1.5E~05"},
        {"1E10", "1.E+10"},     {"-0.5", "~0.5"},         {"0", "0"},             {"-1234567890", "~1234567890"},
        {"9.87654321E-3", "9.87654321E~03"},              {"123456789012345", "1.23456789012345E+14"},
        {"1.00000000000001", "1.00000000000001"},         {"-5E-99", "~5.E~99"},  {"1a3", "1/3"},
        {"-2a1a3", "~2/1/3"},   {"1000000000", "1000000000"}, {"0.1", "0.1"},
    };
    for (const auto& r : rows) EXPECT_EQ(EditOf(r.number), r.edit) << r.number;
    const oneside_bcd e = ErrorCell(3);
    std::uint8_t buffer[kRealEditTextSize];
    std::memset(buffer, 0xEE, sizeof buffer);
    RealToEditText(&e, buffer);
    EXPECT_EQ(BytesToHex(buffer, kRealEditTextSize), std::string(2 * kRealEditTextSize, '0'));
    // FractionToEditText leaves the buffer alone for a cell that is not a fraction.
    const oneside_bcd five = Num("5");
    std::memset(buffer, 0xEE, sizeof buffer);
    FractionToEditText(&five, buffer);
    EXPECT_EQ(buffer[0], 0xEE);
    // Called on its own over an old text, it still leaves its text zero-padded.
    const struct {
        const char* fraction;
        const char* edit;
    } fractions[] = {{"1a3", "1/3"}, {"-12a345", "~4/115"}, {"2a1a3", "2/1/3"}};
    for (const auto& r : fractions) {
        const oneside_bcd f = Num(r.fraction);
        std::memset(buffer, 0xEE, sizeof buffer);
        FractionToEditText(&f, buffer);
        EXPECT_EQ(Spell(buffer, kRealEditTextSize), r.edit) << r.fraction;
        for (int i = static_cast<int>(std::strlen(r.edit)); i < kRealEditTextSize; ++i)
            EXPECT_EQ(buffer[i], 0) << r.fraction << " byte " << i;
    }
}

// Cells that only a damaged file holds: no first digit, or a negative-exponent sign code with the
// exponent field 00 (10 to the -100). The arithmetic makes zero of each (adding 0 gives the zero
// cell), and their edit text is that zero: no sign, no exponent of three digits, only the digit 0.
TEST(NumberText, DamagedDecimalCellsPrintAsTheZeroTheyMean)
{
    const char* const cells[] = {
        "000500000000000000", // sign code 0, field 00: 5E-100
        "500123450000000000", // sign code 5, field 00: -1.2345E-100
        "500000000000000000", // sign code 5, field 00, no digits
        "600000000000000000", // a negative zero
        "599000000000000000", // zero digits with an exponent of -1
        "193000000000000000", // zero digits with an exponent of 93
        "100012300000000000", // digits after a first digit 0
    };
    oneside_bcd zero;
    RealZero(&zero);
    for (const char* hex : cells) {
        oneside_bcd cell;
        RealZero(&cell);
        ASSERT_TRUE(HexToBytes(hex, cell.b, 9)) << hex;
        oneside_bcd sum{};
        EXPECT_EQ(Show(*DecAdd(&cell, &zero, &sum)), Show("0")) << hex;
        std::uint8_t buffer[kRealEditTextSize];
        std::memset(buffer, 0xEE, sizeof buffer);
        RealToEditText(&cell, buffer);
        EXPECT_EQ(Spell(buffer, kRealEditTextSize), "0") << hex;
        EXPECT_EQ(BytesToHex(buffer + 1, kRealEditTextSize - 1), std::string(2 * (kRealEditTextSize - 1), '0'))
            << hex;
    }
}

TEST(NumberText, ValueEditTexts)
{
    const auto complexValue = [](const char* re, const char* im) {
        const oneside_bcd r = Num(re), i = Num(im);
        complex_bcd v{};
        ValueFromComplexPair(&r, &i, &v);
        return v;
    };
    const struct {
        complex_bcd value;
        const char* edit;
    } rows[] = {
        {complexValue("3", "2"), "3+2i"},      {complexValue("0", "-1"), "_i"},   {complexValue("0", "2"), "2i"},
        {complexValue("0", "1"), "i"},         {complexValue("5", "0"), "5"},     {complexValue("-1.5", "-0.5"), "~1.5_0.5i"},
        {complexValue("1a2", "1a3"), "1/2+1/3i"}, {complexValue("1", "1"), "1+i"},
    };
    for (const auto& r : rows) {
        std::uint8_t buffer[kValueEditTextSize];
        std::memset(buffer, 0xEE, sizeof buffer);
        ValueToEditText(&r.value, buffer);
        const std::string spelt = Spell(buffer, kValueEditTextSize);
        EXPECT_EQ(spelt, r.edit);
        EXPECT_EQ(buffer[kValueEditTextSize - 1], 0) << r.edit;
    }
    // The longest texts fill the buffer exactly.
    complex_bcd longest = complexValue("-1.23456789012345E-12", "-1.23456789012345E-12");
    std::uint8_t buffer[kValueEditTextSize];
    ValueToEditText(&longest, buffer);
    EXPECT_EQ(Spell(buffer, kValueEditTextSize), "~1.23456789012345E~12_1.23456789012345E~12i");
    complex_bcd error{};
    MakeErrorValue(3, &error.re);
    ValueToEditText(&error, buffer);
    EXPECT_EQ(buffer[0], 0);
}

TEST(NumberText, IntegerConversions)
{
    oneside_bcd c = Scratch();
    EXPECT_EQ(Show(*IntToValue(-32768, &c)), Show("-32768"));
    EXPECT_EQ(Show(*IntToValue(0, &c)), Show("0"));
    EXPECT_EQ(Show(*LongToValue(2147483647, &c)), Show("2147483647"));
    const struct {
        const char* value;
        int int16;
        long long int32;
    } rows[] = {
        {"-2.9", -2, -2},          {"32767.9", 32767, 32767},            {"40000", 32767, 40000},
        {"-40000", -32768, -40000}, {"1E20", 32767, 2147483647},          {"-1E20", -32768, -2147483648LL},
        {"7a2", 3, 3},              {"0", 0, 0},
    };
    for (const auto& r : rows) {
        const oneside_bcd v = Num(r.value);
        EXPECT_EQ(ValueToInt(&v), r.int16) << r.value;
        EXPECT_EQ(ValueToLong(&v), r.int32) << r.value;
    }
    const oneside_bcd e = ErrorCell(3);
    EXPECT_EQ(ValueToInt(&e), 0);
    EXPECT_EQ(ValueToLong(&e), 0);
}

// The edit text read back as a number text: the token codes become ASCII.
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

TEST(NumberText, EditTextsOfRandomCellsReadBackToTheSameCells)
{
    std::mt19937_64 rng(0xC3);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 15), exponent(-99, 99), coin(0, 3), small(1, 999);
    for (int i = 0; i < 4000; ++i) {
        oneside_bcd cell;
        RealZero(&cell);
        std::string text;
        if (coin(rng) == 0) {
            // An exact fraction: reduced on the way in.
            text = (coin(rng) == 1 ? "-" : "") + std::to_string(small(rng)) + "a" + std::to_string(small(rng) + 1);
            if (coin(rng) == 2) text = std::to_string(small(rng) % 50) + "a" + text;
        } else {
            text = coin(rng) == 0 ? "-" : "";
            text += static_cast<char>('1' + digit(rng) % 9);
            text += '.';
            const int n = length(rng);
            for (int k = 1; k < n; ++k) text += static_cast<char>('0' + digit(rng));
            text += "E" + std::to_string(exponent(rng));
        }
        TextToValue(text.c_str(), &cell);
        ASSERT_EQ(ValueErrorCode(&cell), 0u) << text;
        std::uint8_t edit[kRealEditTextSize];
        RealToEditText(&cell, edit);
        const std::string back = AsNumberText(edit);
        oneside_bcd again;
        RealZero(&again);
        TextToValue(back.c_str(), &again);
        ASSERT_EQ(BytesToHex(again.b, 12), BytesToHex(cell.b, 12)) << text << " -> " << back;
    }
}

} // namespace

}  // namespace number_text_test
