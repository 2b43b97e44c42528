/*
 * Checks CKesValueCode between packed records and text in both directions. Tokens turns a record
 * into token bytes, and Parse turns escaped ASCII into a record of the layout its size argument
 * selects: 1 and 2 give one record of 8 or 10 bytes, 3 and 4 a pair of them for a complex value.
 * The kind argument switches from numbers to error and string records. The fixture builds the
 * ASCII-to-code table before each test and destroys it afterwards, and the last test joins both
 * directions through CKesAsciiCode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codes/AsciiCode.h"
#include "common/codes/ValueCode.h"
#include "tests/support/TokenCodes.h"

namespace value_code_test {

namespace {

using Record = std::vector<unsigned char>;

std::string Tokens(const Record& record, int part)
{
    CKesValueCode code(record.data(), int(record.size()));
    code.ValueToAscii(part);
    return code.GetAsciiCode().str();
}

// The record parsed from a text, empty when the text does not parse.
Record Parse(const char* text, int size, int kind = 1)
{
    CKesValueCode code(text);
    code.AsciiToValue(size, kind);
    int length = -1;
    const unsigned char* record = code.GetValueCode(length);
    return Record(record, record + length);
}

} // namespace

class ValueCode : public ::testing::Test {
protected:
    void SetUp() override { MakeAsciiToBinTable(); }
    void TearDown() override { DestroyAsciiToBinTable(); }
};

TEST_F(ValueCode, EightByteRecordsAsTokens)
{
    EXPECT_EQ(Tokens({0x51, 0, 0, 0, 0, 0, 0, 0}, 0), "5");
    // The low nibble of byte 0 is a sign code: 1 and 0 are positive with the exponent as stored or
    // less 100, 6 and 5 the negative pair. So 97 reads as 97 after 21 but as 97 - 100 = -3 after
    // 20.
    EXPECT_EQ(Tokens({0x21, 0x50, 0, 0, 0, 0, 0, 0x97}, 0), CodeBytes({'2', 0x2E, '5', 0x0F, 0x89, '9', '7'}));
    EXPECT_EQ(Tokens({0x20, 0x50, 0, 0, 0, 0, 0, 0x97}, 0), CodeBytes({'2', 0x2E, '5', 0x0F, 0x99, '3'}));
    EXPECT_EQ(Tokens({0x16, 0, 0, 0, 0, 0, 0, 0}, 0), CodeBytes({0x99, '1'}));
    // Parts of a complex value.
    EXPECT_EQ(Tokens({0x01, 0, 0, 0, 0, 0, 0, 0}, 0), "0");
    EXPECT_EQ(Tokens({0x01, 0, 0, 0, 0, 0, 0, 0}, 1), "");
    EXPECT_EQ(Tokens({0x01, 0, 0, 0, 0, 0, 0, 0}, 2), "");
    // Part 2 writes the sign even when it is plus, as needed behind a real part; part 3 writes
    // only a minus. A coefficient of 1 is dropped in both.
    EXPECT_EQ(Tokens({0x11, 0, 0, 0, 0, 0, 0, 0}, 2), CodeBytes({0x89, 0x7F, 0x50}));
    EXPECT_EQ(Tokens({0x16, 0, 0, 0, 0, 0, 0, 0}, 3), CodeBytes({0x99, 0x7F, 0x50}));
    EXPECT_EQ(Tokens({0x31, 0, 0, 0, 0, 0, 0, 0}, 3), CodeBytes({'3', 0x7F, 0x50}));
}

TEST_F(ValueCode, TenByteRecordsAsTokens)
{
    // The imaginary part 1 (complex flag, field 100) after a real part.
    EXPECT_EQ(Tokens({0x01, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x00}, 2), CodeBytes({0x89, 0x7F, 0x50}));
    EXPECT_EQ(Tokens({0x01, 0x50, 0, 0, 0, 0, 0, 0, 0x01, 0x00}, 0), CodeBytes({'1', 0x2E, '5'}));
    EXPECT_EQ(Tokens({0x01, 0, 0, 0, 0, 0, 0, 0, 0x51, 0x00}, 0), CodeBytes({0x99, '1'}));
    // The last three nibbles hold the exponent plus 100: 112 gives 12 and 097 gives -3. The nibble
    // before them is 5 for a negative number, and 8 is added to it in a complex value.
    EXPECT_EQ(Tokens({0x02, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x12}, 0), CodeBytes({'2', 0x0F, 0x89, '1', '2'}));
    EXPECT_EQ(Tokens({0x02, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x97}, 0), CodeBytes({'2', 0x0F, 0x99, '3'}));
    // Error value and string.
    EXPECT_EQ(Tokens({0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12}, 0), "12");
    // The low nibble of F3 is the text length, so the FF filler is not written.
    EXPECT_EQ(Tokens({0xF3, 'A', 'B', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0), "ABC");
    // Fractions: 1 2/3 and -1/30.
    EXPECT_EQ(Tokens({0x01, 0xB2, 0xB3, 0, 0, 0, 0x0A, 0x04}, 0), CodeBytes({'1', 0xBB, '2', 0xBB, '3'}));
    EXPECT_EQ(Tokens({0x01, 0xB3, 0x00, 0, 0, 0, 0, 0, 0x5A, 0x03}, 0), CodeBytes({0x99, '1', 0xBB, '3', '0'}));
    // Other lengths give nothing.
    EXPECT_EQ(Tokens({0x01, 0x50}, 0), "");
}

TEST_F(ValueCode, ParsesEightByteNumbers)
{
    EXPECT_EQ(Parse("1\\EE10", 1), (Record{0x11, 0, 0, 0, 0, 0, 0, 0x10}));
    EXPECT_EQ(Parse("1\\EE-11", 1), (Record{0x10, 0, 0, 0, 0, 0, 0, 0x89}));
    // Without "\EE" the sign code is 1 (6 when negative): exponent 0, not -100.
    EXPECT_EQ(Parse("5", 1), (Record{0x51, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Parse("-2.5", 1), (Record{0x26, 0x50, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Parse("1.234567890123", 1), (Record{0x11, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0}));
    EXPECT_EQ(Parse(" - 1 . 5 ", 1), (Record{0x16, 0x50, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ValueCode, ParsesTenByteNumbers)
{
    EXPECT_EQ(Parse("1.5", 2), (Record{0x01, 0x50, 0, 0, 0, 0, 0, 0, 0x01, 0x00}));
    EXPECT_EQ(Parse("-1", 2), (Record{0x01, 0, 0, 0, 0, 0, 0, 0, 0x51, 0x00}));
    EXPECT_EQ(Parse("0", 2), (Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Parse("2\\EE-3", 2), (Record{0x02, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x97}));
    EXPECT_EQ(Parse("2\\EE+99", 2), (Record{0x02, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x99}));
}

TEST_F(ValueCode, RefusesMalformedNumbers)
{
    // 12.5 has its point after the second digit instead of the first, and the last text has 14
    // digits where an 8-byte record holds 13.
    for (const char* text : {"12.5", "1.2.3", "1\\EE2\\EE3", "1\\EE101", "1-2", "1x", "12345678901234"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Parse(text, 1).empty());
    }
    EXPECT_TRUE(Parse("1234567890123456", 2).empty());
    EXPECT_FALSE(Parse("123456789012345", 2).empty());
    EXPECT_TRUE(Parse("", 1).empty());
}

TEST_F(ValueCode, ParsesFractions)
{
    // The nibbles 1 B 2 B 3 start in the low half of byte 0, B standing for the fraction mark. The
    // last byte is their count less one, 5 - 1 = 4, in packed decimal, so 11 nibbles are stored as
    // 0x10.
    EXPECT_EQ(Parse("1\\ab/c2\\ab/c3", 1), (Record{0x01, 0xB2, 0xB3, 0, 0, 0, 0x0A, 0x04}));
    EXPECT_EQ(Parse("-1\\ab/c30", 2), (Record{0x01, 0xB3, 0x00, 0, 0, 0, 0, 0, 0x5A, 0x03}));
    // At most 11 nibbles for 8 bytes; the rest of the text is not read.
    EXPECT_EQ(Parse("1\\ab/c234567890123x", 1), (Record{0x01, 0xB2, 0x34, 0x56, 0x78, 0x90, 0x0A, 0x10}));
    EXPECT_TRUE(Parse("1\\ab/c2x", 1).empty());
}

TEST_F(ValueCode, ParsesComplexPairs)
{
    EXPECT_EQ(Parse("2-3\\{i}", 3), (Record{0x21, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0, 0, 0, 0}));
    // Both fields carry the complex flag 8 in their first nibble: 81 for the positive 2, and D1
    // for -3, where the sign's 5 is added.
    EXPECT_EQ(Parse("2-3\\{i}", 4), (Record{0x02, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0xD1, 0x00}));
    EXPECT_EQ(Parse("\\{i}", 4), (Record{0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x00}));
    EXPECT_TRUE(Parse("2-3.3.3\\{i}", 3).empty());
}

TEST_F(ValueCode, ErrorAndStringRecords)
{
    EXPECT_EQ(Parse("5", 0, 2), (Record{0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05}));
    EXPECT_EQ(Parse("12", 0, 2), (Record{0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12}));
    // Only nine characters fit behind the length byte, so JKL is cut off; a shorter text is filled
    // up with FF.
    EXPECT_EQ(Parse("ABCDEFGHIJKL", 0, 3), (Record{0xF9, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}));
    EXPECT_EQ(Parse("AB", 0, 3), (Record{0xF2, 'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(ValueCode, RecordTextRecordRoundTrip)
{
    // Record -> token string -> escaped ASCII -> record.
    const Record eight[] = {
        {0x51, 0, 0, 0, 0, 0, 0, 0},
        {0x56, 0, 0, 0, 0, 0, 0, 0},
        {0x21, 0x50, 0, 0, 0, 0, 0, 0x97},
        {0x20, 0x50, 0, 0, 0, 0, 0, 0x97},
        {0x15, 0x23, 0, 0, 0, 0, 0, 0x50},
        {0x11, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x12},
        {0x01, 0xB2, 0xB3, 0, 0, 0, 0x0A, 0x04},
    };
    const Record ten[] = {
        {0x01, 0x50, 0, 0, 0, 0, 0, 0, 0x01, 0x00},
        {0x09, 0x99, 0, 0, 0, 0, 0, 0, 0x51, 0x45},
        {0x02, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x97},
        {0x01, 0xB3, 0x00, 0, 0, 0, 0, 0, 0x5A, 0x03},
    };
    // size has to match the record length, 1 for 8 bytes and 2 for 10, or the comparison fails.
    auto roundTrip = [](const Record& record, int size) {
        const std::string tokens = Tokens(record, 0);
        CKesAsciiCode ascii(tokens.data(), int(tokens.size()));
        ascii.BinToAscii(4);
        return Parse(ascii.GetStrData().GetString(), size);
    };
    for (const auto& r : eight)
        EXPECT_EQ(roundTrip(r, 1), r);
    for (const auto& r : ten)
        EXPECT_EQ(roundTrip(r, 2), r);
}

}  // namespace value_code_test
