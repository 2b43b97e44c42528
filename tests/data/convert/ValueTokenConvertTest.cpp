// Value and token conversion between generations 4, 5 and 7: replays the vectors of the reference
// model (vectors/gen_value_token_vectors.py), then the cases that go through text (generation 4 to
// 7 and back) and the value type of generation-4 items.
#include "data/convert/KESConverter.h"
#include "data/convert/TokenConvert.h"
#include "data/convert/ValueConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen4/Kes4Value.h"
#include "tests/support/Gen4Items.h"

namespace value_token_convert_test {

namespace {

using Bytes = std::vector<unsigned char>;

// Turns two hex digits at a time into a byte. A lone "-" stands for no bytes, the spelling ToHex
// gives an empty result, so the two functions undo each other. Text that does not start a pair
// with a hex digit makes std::stoul throw.
Bytes FromHex(const std::string& hex)
{
    Bytes out;
    if (hex == "-")
        return out;
    // Testing i + 1 keeps the loop from taking a half pair: of "ABC" only AB is decoded.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Writes upper-case digits without separators, because results are compared as strings with the
// vector file and with the literals below; "7f" would not match "7F".
std::string ToHex(const unsigned char* bytes, std::size_t n)
{
    // Vector lines are split at white space, so an empty result needs a visible word of its own.
    if (n == 0)
        return "-";
    std::string out;
    // Two digits and the terminating null that snprintf writes.
    char two[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += two;
    }
    return out;
}

std::string ToHex(const Bytes& b)
{
    return ToHex(b.data(), b.size());
}

// The result of one vector line computed by the code, as the line writes it.
std::string RunLine(const std::vector<std::string>& w)
{
    // The caller has checked that a line has at least four words with "->" before the last, which
    // guarantees one operand in w[1]. Operations that also read w[2] as an operand need a line of
    // five words.
    const std::string& op = w[0];
    if (op == "v45") {
        const Bytes value = FromHex(w[2]);
        unsigned char cell[kCell5Length];
        // The filler makes a byte that the conversion leaves unwritten show up as EE in the
        // result, where uninitialised memory could match by chance.
        std::memset(cell, 0xEE, sizeof cell);
        // The length is the line's own operand and is passed on as it stands, separately from the
        // number of bytes decoded.
        Value4To5Convert(cell, value.data(), std::stoi(w[1]));
        return ToHex(cell, sizeof cell);
    }
    if (op == "v54") {
        const Bytes cell = FromHex(w[1]);
        unsigned char value[kValue4Length];
        std::memset(value, 0xEE, sizeof value);
        // No length is passed here, so the line has to spell out a complete cell.
        Value5To4Convert(value, cell.data());
        return ToHex(value, sizeof value);
    }
    if (op == "t45") {
        const Bytes text = FromHex(w[2]);
        // The last argument is the length of the prefix, which comes before the hex text on the
        // line.
        return ToHex(Token4To5Convert(text.data(), int(text.size()), std::stoi(w[1])));
    }
    if (op == "t54") {
        const Bytes data = FromHex(w[2]);
        return ToHex(Token5To4Convert(data.data(), int(data.size()), std::stoi(w[1])));
    }
    if (op == "f9") {
        Bytes text = FromHex(w[1]);
        // Takes the vector itself rather than pointer and length, so the text can change its size;
        // the codes rewritten further down keep theirs.
        TokenF9Remove(text);
        return ToHex(text);
    }
    if (op == "swap" || op == "to7" || op == "from7") {
        // All three operations rewrite the text in place, so they work on a copy that is not
        // const.
        Bytes text = FromHex(w[1]);
        if (op == "swap")
            TokenA5A6Swap(text.data(), int(text.size()));
        else if (op == "to7")
            KESConverter::To7CodeConvert(text.data(), int(text.size()));
        else
            KESConverter::From7CodeConvert(text.data(), int(text.size()));
        return ToHex(text);
    }
    if (op == "pad") {
        const Bytes field = FromHex(w[2]);
        // The first operand is hex too and only its first byte is used, so it must not be "-". The
        // result is a decimal number, unlike the hex of the operations above.
        return std::to_string(PaddedLength(field.data(), int(field.size()), FromHex(w[1])[0]));
    }
    if (op == "color")
        return ColorCode4(std::stoi(w[1]));
    if (op == "select")
        return SelectCode4(std::stoi(w[1]));
    // Contains a space, so it can never equal the single word expected at the end of a line: a
    // misspelt operation counts as a failure.
    return "unknown operation";
}

TEST(ValueTokenConvert, ReplaysTheReferenceVectors)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/data/convert/vectors/value_token_vectors.txt");
    // Without this a missing file would give a loop of no lines and report only the missing counts
    // at the end.
    ASSERT_TRUE(in.good());
    std::map<std::string, int> perOperation;
    int failures = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        // Must come before the next check, since w.size() - 2 is unsigned and would wrap for a
        // shorter line. Both assertions end the test at once, so RunLine never sees a malformed
        // line.
        ASSERT_GE(w.size(), 4u) << line;
        ASSERT_EQ(w[w.size() - 2], "->") << line;
        const std::string got = RunLine(w);
        ++perOperation[w[0]];
        // The counter moves only on a mismatch, and the output stops after 20 while counting goes
        // on: with 25 mismatches, 20 are printed and the total below reports 25.
        if (got != w.back() && ++failures <= 20)
            ADD_FAILURE() << line << "\n     got " << got;
    }
    EXPECT_EQ(failures, 0);
    // Requires at least five lines of each operation, so a truncated vector file cannot pass. An
    // operation that never occurred is created by operator[] with count 0 and fails as well.
    for (const char* op : {"v45", "v54", "t45", "t54", "f9", "swap", "to7", "from7", "pad", "color", "select"})
        EXPECT_GT(perOperation[op], 4) << op;
}

// ---- the edge cases, spelled out ----

// A named pair of byte strings: a generation-4 value and its cell, or a text before and after.
struct ByteCase {
    const char* what;
    // Holds the generation-4 side in both directions: ExpectCell converts it and expects "to",
    // ExpectValue converts "to" and expects it back.
    Bytes from;
    Bytes to;
};

// The size of c.from is what tells Value4To5Convert which form it has: ten bytes, the shorter
// 8-byte real, or a length it does not accept. The whole cell is compared, trailing zeros
// included.
void ExpectCell(const ByteCase& c)
{
    unsigned char cell[kCell5Length];
    std::memset(cell, 0xEE, sizeof cell);
    Value4To5Convert(cell, c.from.data(), int(c.from.size()));
    EXPECT_EQ(ToHex(cell, sizeof cell), ToHex(c.to)) << c.what << ", 4 to 5";
}

// The result is a ten-byte value whatever form the cell came from, which is why 8-byte reals
// appear only among the one-way cases.
void ExpectValue(const ByteCase& c)
{
    unsigned char value[kValue4Length];
    std::memset(value, 0xEE, sizeof value);
    Value5To4Convert(value, c.to.data());
    EXPECT_EQ(ToHex(value, sizeof value), ToHex(c.from)) << c.what << ", 5 to 4";
}

TEST(ValueTokenConvert, ValuesBothWays)
{
    // 345 has digits 03 45, sign byte 01 and exponent 02; the cell holds the nibbles 1, 02, 345. A
    // negative exponent is stored as 100 minus its magnitude and lowers the leading nibble by one:
    // 0.5 gives 0, 99, 5. In fractions the separator B becomes A, and the count 10 becomes the
    // single nibble A, so the cell starts 1A A1.
    const ByteCase cases[] = {
        {"345", {0x03, 0x45, 0, 0, 0, 0, 0, 0, 0x01, 0x02}, {0x10, 0x23, 0x45, 0, 0, 0, 0, 0, 0}},
        {"-345", {0x03, 0x45, 0, 0, 0, 0, 0, 0, 0x51, 0x02}, {0x60, 0x23, 0x45, 0, 0, 0, 0, 0, 0}},
        {"0.5 (exponent -1)", {0x05, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x99}, {0x09, 0x95, 0, 0, 0, 0, 0, 0, 0}},
        {"1/2", {0x01, 0xB2, 0, 0, 0, 0, 0, 0, 0x0A, 0x02}, {0x1A, 0x21, 0xA2, 0, 0, 0, 0, 0, 0}},
        {"-1/3, odd count", {0x01, 0xB3, 0, 0, 0, 0, 0, 0, 0x5A, 0x03}, {0x6A, 0x31, 0xA3, 0, 0, 0, 0, 0, 0}},
        // Nibble counts of generation 4 are two decimal digits.
        {"fraction of 10 nibbles", {0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0, 0, 0x0A, 0x10},
         {0x1A, 0xA1, 0x23, 0x4A, 0x56, 0x78, 0x90, 0, 0}},
    };
    for (const auto& c : cases) {
        ExpectCell(c);
        ExpectValue(c);
    }
}

TEST(ValueTokenConvert, ValuesOneWay)
{
    // Inputs whose cell does not lead back to the same bytes. Zero loses its sign and exponent, a
    // wrong length gives the error cell F0, and a fraction of 11 nibbles becomes zero although ten
    // still convert.
    const ByteCase to5[] = {
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0x51, 0x23}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"three bytes", {0x01, 0x02, 0x03}, {0xF0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"fraction of 11 nibbles", {0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0x12, 0, 0x0A, 0x11}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // 8-byte reals: digit 1 and the sign code in byte 0, the exponent's magnitude in byte 7.
        {"8-byte 345", {0x31, 0x45, 0, 0, 0, 0, 0, 0x02}, {0x10, 0x23, 0x45, 0, 0, 0, 0, 0, 0}},
        {"8-byte -0.05", {0x55, 0x00, 0, 0, 0, 0, 0, 0x98}, {0x59, 0x85, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : to5)
        ExpectCell(c);
    // What Value5To4Convert leaves for a cell it cannot express: a zero with 01 in byte 8, not ten
    // zero bytes.
    const Bytes none = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    // The nibble count goes from hex to two decimal digits here: E in the cell is written as 14 in
    // the last byte.
    const ByteCase to4[] = {
        {"fraction of 14 nibbles",
         {0x01, 0x23, 0x45, 0x67, 0x8B, 0x12, 0x34, 0x56, 0x0A, 0x14},
         {0x1A, 0xE1, 0x23, 0x45, 0x67, 0x8A, 0x12, 0x34, 0x56}},
        // Fifteen nibbles would run past the cell: the cell does not convert.
        {"fraction of 15 nibbles", none, {0x1A, 0xF1, 0x23, 0x45, 0x67, 0x8A, 0x12, 0x34, 0x56}},
        {"list reference", none, {0x20, 0, 3, 0, 0, 0, 0, 0, 0}},
        {"matrix reference", none, {0x30, 0, 2, 0, 3, 0, 0, 0, 0}},
        {"error value", none, {0xF0, 0x28, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : to4)
        ExpectValue(c);
}

TEST(ValueTokenConvert, TokenExpansionsBothWays)
{
    // One byte or a two-byte code grows to F9, a second byte and an ASCII digit, and the
    // terminator changes from FF to 00. The third case shows that the walk finds the next token
    // after an expansion and copies a plain letter.
    const ByteCase cases[] = {
        {"0x16", {0x16, 0xFF}, {0xF9, 0x1B, '3', 0x00}},
        {"0xF7 0xB2", {0xF7, 0xB2, 0xFF}, {0xF9, 0x1D, '1', 0x00}},
        {"0xF7 0xBD", {0xF7, 0xBD, 0xFF}, {0xF9, 0x1C, '6', 0x00}},
        {"a letter between", {0x19, 0x41, 0xF7, 0xB8, 0xFF}, {0xF9, 0x1B, '6', 0x41, 0xF9, 0x1C, '1', 0x00}},
    };
    for (const auto& c : cases) {
        const Bytes five = Token4To5Convert(c.from.data(), int(c.from.size()), 0);
        EXPECT_EQ(ToHex(five), ToHex(c.to)) << c.what;
        // Converts the computed text, not c.to, so this is a true round trip.
        EXPECT_EQ(ToHex(Token5To4Convert(five.data(), int(five.size()), 0)), ToHex(c.from)) << c.what;
    }
    // 0x7F 0x6A to 0x7F 0x6F have no way back.
    const Bytes six = {0x7F, 0x6C, 0xFF};
    const Bytes five = Token4To5Convert(six.data(), int(six.size()), 0);
    // 7F 6C becomes 7F 51 and the digit '3'. On the way back these bytes are copied unchanged and
    // only the terminator is replaced.
    EXPECT_EQ(ToHex(five), "7F513300");
    EXPECT_EQ(ToHex(Token5To4Convert(five.data(), int(five.size()), 0)), "7F5133FF");
}

TEST(ValueTokenConvert, TokenWalksStayInsideTheText)
{
    // A lead byte as the last byte is copied as it stands.
    const Bytes lead = {0x41, 0xF7};
    // The last byte sits in the terminator's place, so the result ends in 00 and the F7 does not
    // appear.
    EXPECT_EQ(ToHex(Token4To5Convert(lead.data(), 2, 0)), "4100");
    const Bytes five = {0x41, 0xF9};
    EXPECT_EQ(ToHex(Token5To4Convert(five.data(), 2, 0)), "41FF");
    // The digit of a shortened token is outside the text: the token is dropped.
    const Bytes cut = {0x41, 0xF9, 0x1B};
    EXPECT_EQ(ToHex(Token5To4Convert(cut.data(), 3, 0)), "FF");
    Bytes swap = {0x41, 0x7F};
    TokenA5A6Swap(swap.data(), 2);
    // A final 7F has no second byte to look up, so the swap and both code conversions leave it
    // alone.
    EXPECT_EQ(ToHex(swap), "417F");
    Bytes codes = {0x41, 0x7F};
    KESConverter::To7CodeConvert(codes.data(), 2);
    KESConverter::From7CodeConvert(codes.data(), 2);
    EXPECT_EQ(ToHex(codes), "417F");
    // Prefixes longer than the data, and no text at all.
    EXPECT_EQ(ToHex(Token5To4Convert(cut.data(), 3, 10)), "FF");
    // A null pointer is accepted with length 0. Generation 4 then gets its bare terminator, while
    // a prefix of 4 in the next check yields four zero bytes.
    EXPECT_EQ(ToHex(Token5To4Convert(nullptr, 0, 0)), "FF");
    EXPECT_EQ(ToHex(Token4To5Convert(nullptr, 0, 4)), "00000000");
}

TEST(ValueTokenConvert, CodeTableRowsBothWays)
{
    // Every row of generation 4 into 7, and the way back.
    const ByteCase rows[] = {
        {"7F31", {0x7F, 0x31}, {0xF7, 0x1D}}, {"7F32", {0x7F, 0x32}, {0xF7, 0x1C}},
        {"7F33", {0x7F, 0x33}, {0xF7, 0x1F}}, {"7F37", {0x7F, 0x37}, {0xF7, 0x2C}},
        {"7F38", {0x7F, 0x38}, {0xF7, 0x2B}}, {"7F39", {0x7F, 0x39}, {0xF7, 0x3F}},
        {"7FA6", {0x7F, 0xA6}, {0x7F, 0xA5}}, {"7FA5", {0x7F, 0xA5}, {0x7F, 0xA6}},
    };
    // The first six rows change the lead byte from 7F to F7; the last two keep 7F and exchange A5
    // with A6. Only the two code bytes are compared, not the FF added as terminator.
    for (const auto& row : rows) {
        Bytes text = row.from;
        text.push_back(0xFF);
        KESConverter::To7CodeConvert(text.data(), int(text.size()));
        EXPECT_EQ(ToHex(text.data(), 2), ToHex(row.to)) << row.what;
        KESConverter::From7CodeConvert(text.data(), int(text.size()));
        EXPECT_EQ(ToHex(text.data(), 2), ToHex(row.from)) << row.what;
    }
    // The generation-7 codes without a row of their own in the other direction.
    Bytes text = {0xF7, 0x1E, 0xF7, 0x2D, 0x00};
    // Two generation-7 codes share one generation-4 code: F7 1E and F7 1F both become 7F 33, so 1E
    // returns as 1F. In the same way 2D returns as 3F.
    KESConverter::From7CodeConvert(text.data(), int(text.size()));
    EXPECT_EQ(ToHex(text), "7F337F3900");
    KESConverter::To7CodeConvert(text.data(), int(text.size()));
    EXPECT_EQ(ToHex(text), "F71FF73F00");
    // Only the first token converts when a row's second byte follows it.
    text = {0xF7, 0x1D, 0x1C};
    // 1C is the second byte of the row for 7F 32, but without a lead byte of its own it stays as
    // it is.
    KESConverter::From7CodeConvert(text.data(), int(text.size()));
    EXPECT_EQ(ToHex(text), "7F311C");
    // The last byte is never a lead byte looked up.
    text = {0x41, 0xF7, 0x1D};
    // The length given is 2 although the buffer holds three bytes. A walk that looked one byte too
    // far would find F7 1D and turn it into 7F 31.
    KESConverter::From7CodeConvert(text.data(), 2);
    EXPECT_EQ(ToHex(text), "41F71D");
}

// ---- generation 4 to 7 and back, through text ----

class ValueTextConvert : public ::testing::Test {
protected:
    // Builds the code tables before each TEST_F, so no test depends on another having run first.
    // The plain TESTs above do without them.
    void SetUp() override
    {
        MakeCgToBinTable();
        MakeAsciiToBinTable();
    }
};

// Direct conversion to generation 5, used as the expected result for the route through text. The
// vector's size selects the 8-byte or ten-byte form; callers append zeros to reach the length of a
// generation-7 cell.
Bytes Cell5Of(const Bytes& value)
{
    Bytes cell(kCell5Length);
    Value4To5Convert(cell.data(), value.data(), int(value.size()));
    return cell;
}

TEST_F(ValueTextConvert, RealsKeepTheirDigitsBetween4And7)
{
    using gen4data::Real10;
    // Covers both signs, fifteen digits, and the exponents 99 and -99 at the ends of the two-digit
    // range.
    const Bytes values[] = {Real10("345", 2),          Real10("345", 2, true),       Real10("1"),
                            Real10("123456789012345", -7), Real10("5", -1),          Real10("99", 99, true),
                            Real10("1", -99),          Real10("271828182845904", 0)};
    for (const Bytes& value : values) {
        // Value4To7Convert takes a whole record, whereas Cell5Of works on the bare value.
        const Bytes record = gen4data::ValueRecord(1, 1, value);
        unsigned char cell[kCell7Length];
        std::memset(cell, 0xEE, sizeof cell);
        Value4To7Convert(record.data(), cell);
        // The generation-7 cell is the generation-5 cell and three zero bytes.
        Bytes five = Cell5Of(value);
        five.resize(kCell7Length, 0);
        EXPECT_EQ(ToHex(cell, sizeof cell), ToHex(five)) << ToHex(value);

        unsigned char back[kValue4Length];
        EXPECT_EQ(Value7To4Convert(cell, back, kValue4Length, 1), 1);
        unsigned char expected[kValue4Length];
        // Works on a generation-7 cell because its leading bytes are laid out as a generation-5
        // cell. The result is checked against this direct route and then against the original
        // value.
        Value5To4Convert(expected, cell);
        EXPECT_EQ(ToHex(back, sizeof back), ToHex(expected, sizeof expected)) << ToHex(value);
        EXPECT_EQ(ToHex(back, sizeof back), ToHex(value));
    }
}

TEST_F(ValueTextConvert, ComplexValuesAreRefusedOrComeBackInTwoParts)
{
    // 3 + 4i as two generation-7 cells.
    unsigned char cells[2 * kCell7Length] = {};
    const Bytes three = gen4data::Real10("3"), four = gen4data::Real10("4");
    // The cells lie kCell7Length apart but each conversion fills only kCell5Length bytes; the zero
    // initialiser supplies the rest.
    Value4To5Convert(cells, three.data(), 10);
    Value4To5Convert(cells + kCell7Length, four.data(), 10);
    // The top bit of byte 0 in the real cell marks the pair as complex: 10 becomes 90. The
    // imaginary cell carries no mark.
    cells[0] |= 0x80;

    unsigned char value[20];
    std::memset(value, 0xEE, sizeof value);
    // With 1 as last argument a complex value is refused: the call returns 0 and leaves all 20
    // bytes of the buffer untouched. With 0, below, both parts are written, ten bytes each.
    EXPECT_EQ(Value7To4Convert(cells, value, sizeof value, 1), 0);
    EXPECT_EQ(ToHex(value, sizeof value), std::string(40, 'E'));

    EXPECT_EQ(Value7To4Convert(cells, value, sizeof value, 0), 1);
    Bytes real(value, value + 10), imag(value + 10, value + 20);
    // Generation 4 marks both halves, in bit 7 of byte 8. The bit is cleared before comparing
    // because the plain reals do not have it.
    EXPECT_NE(real[8] & 0x80, 0);
    EXPECT_NE(imag[8] & 0x80, 0);
    real[8] &= 0x7F;
    imag[8] &= 0x7F;
    EXPECT_EQ(ToHex(real), ToHex(three));
    EXPECT_EQ(ToHex(imag), ToHex(four));
}

TEST_F(ValueTextConvert, AnErrorCellIsReadAsOneCell)
{
    // Bit 7 of an error value asks for no imaginary cell: only 12 bytes are read.
    auto cell = std::make_unique<unsigned char[]>(kCell7Length);
    std::memset(cell.get(), 0, kCell7Length);
    cell[0] = 0xF0;
    cell[1] = 0x28;
    unsigned char value[kValue4Length];
    std::memset(value, 0xEE, sizeof value);
    EXPECT_EQ(Value7To4Convert(cell.get(), value, sizeof value, 1), 1);
    // Here an error value becomes ten zero bytes and counts as converted, while Value5To4Convert
    // gives 01 in byte 8 for the same cell.
    EXPECT_EQ(ToHex(value, sizeof value), std::string(20, '0'));
}

// Builds an object holding one variable of the given type letter and value length. The item is
// added before its record, and an empty record leaves just the header, which is enough for
// Value4Type. The result is null when the object cannot be constructed.
std::unique_ptr<CKesmoObject4> ValueObject(char type, unsigned char length, const Bytes& record)
{
    const Bytes header = gen4data::ValueHeader("VM", 1, 1, {'A'}, {}, 0, {}, type, length);
    std::unique_ptr<CKesmoObject4> object(
        CKesmoObject4::ConstructKesmoObject(header.data(), int(header.size())));
    if (object) {
        object->AddItem(header.data(), int(header.size()), 0);
        if (!record.empty())
            object->AddRecord(record.data(), int(record.size()));
    }
    return object;
}

TEST_F(ValueTextConvert, Value4TypeFromTheHeader)
{
    // Letter and length must both fit: R and C with 8 or 10 bytes give 1 to 4, and R with 9 or X
    // with 10 gives 0.
    struct {
        char type;
        unsigned char length;
        int expected;
    } const cases[] = {{'R', 8, 1}, {'R', 10, 2}, {'C', 8, 3}, {'C', 10, 4}, {'R', 9, 0}, {'X', 10, 0}};
    for (const auto& c : cases) {
        auto object = ValueObject(c.type, c.length, {});
        ASSERT_TRUE(object);
        EXPECT_EQ(Value4Type(object.get(), 0), c.expected) << c.type << int(c.length);
        // The object has a single item, so index 1 is past the end and gives 0, as do a null
        // object and a program below.
        EXPECT_EQ(Value4Type(object.get(), 1), 0);
    }
    EXPECT_EQ(Value4Type(nullptr, 0), 0);
    const older::Item program = gen4data::Program({'P'}, {0x41, 0xFF});
    std::unique_ptr<CKesmoObject4> text(
        CKesmoObject4::ConstructKesmoObject(program.header.data(), int(program.header.size())));
    ASSERT_TRUE(text);
    text->AddItem(program.header.data(), int(program.header.size()), 0);
    EXPECT_EQ(Value4Type(text.get(), 0), 0);
}

TEST_F(ValueTextConvert, VariableValuesKeepTheirOwnType)
{
    // A complex 10-byte variable: 24 bytes, the real cell marked complex.
    Bytes pair = gen4data::Real10("3");
    // Both halves are marked in generation 4, but only the real cell in generation 7: 3 gives 90
    // 03, and -4 gives 60 04 without the bit.
    pair[8] |= 0x80;
    Bytes imag = gen4data::Real10("4", 0, true);
    imag[8] |= 0x80;
    pair.insert(pair.end(), imag.begin(), imag.end());
    const Bytes record = gen4data::ValueRecord(1, 1, pair);
    auto complex = ValueObject('C', 10, record);
    ASSERT_TRUE(complex);
    unsigned char cells[2 * kCell7Length];
    std::memset(cells, 0xEE, sizeof cells);
    VariableValue4To7Convert(complex.get(), 0, record.data(), cells);
    EXPECT_EQ(ToHex(cells, kCell7Length), "900300000000000000000000");
    EXPECT_EQ(ToHex(cells + kCell7Length, kCell7Length), "600400000000000000000000");

    // An 8-byte real: 12 bytes, the rest untouched.
    const Bytes eight = {0x20, 0x50, 0, 0, 0, 0, 0, 0}; // 2.5
    const Bytes small = gen4data::ValueRecord(1, 1, eight);
    auto real = ValueObject('R', 8, small);
    std::memset(cells, 0xEE, sizeof cells);
    VariableValue4To7Convert(real.get(), 0, small.data(), cells);
    EXPECT_EQ(ToHex(cells, kCell7Length), "100250000000000000000000");
    // For a real only one cell is written; the first byte of the second still holds the filler.
    EXPECT_EQ(cells[kCell7Length], 0xEE);
}

TEST_F(ValueTextConvert, EightByteRealsReadAlikeDirectlyAndThroughText)
{
    // The direct conversion into generation 5 and the one through the value codes' text agree.
    const Bytes values[] = {
        {0x51, 0, 0, 0, 0, 0, 0, 0},                          // 5
        {0x21, 0x50, 0, 0, 0, 0, 0, 0x97},                    // 2.5E97
        {0x20, 0x50, 0, 0, 0, 0, 0, 0x97},                    // 2.5E-3
        {0x96, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x01},     // -9.999999999999E1
        {0x15, 0, 0, 0, 0, 0, 0, 0x01},                       // -1E-99
        {0x11, 0x23, 0x45, 0x67, 0x89, 0x01, 0x20, 0x12},     // 1.23456789012E12
    };
    for (const Bytes& value : values) {
        const Bytes record = gen4data::ValueRecord(1, 1, value);
        auto object = ValueObject('R', 8, record);
        ASSERT_TRUE(object);
        unsigned char cells[2 * kCell7Length];
        VariableValue4To7Convert(object.get(), 0, record.data(), cells);
        Bytes five = Cell5Of(value);
        five.resize(kCell7Length, 0);
        EXPECT_EQ(ToHex(cells, kCell7Length), ToHex(five)) << ToHex(value);
    }
}

} // namespace

}  // namespace value_token_convert_test
