/*
 * Checks the translation between token codes and their ASCII spellings, in both directions, for
 * generations 4, 5 and 7. A spelling table has a row of 256 texts per class: class 0 for single
 * bytes, the others for second bytes after a lead byte. Writing text goes by these rows; reading
 * it needs reverse tables, which the fixture makes before each test and destroys afterwards. The
 * tests go from the tables to every single code, then to the cases where the way back differs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "common/codes/CodeTables.h"
#include "tests/support/TokenCodes.h"

namespace ascii_code_test {

namespace {

std::string ToText(const std::string& codes, short generation)
{
    return ConvertCodes(codes, &CKesAsciiCode::BinToAscii, generation);
}

std::string ToCodes(const std::string& text, short generation)
{
    return ConvertCodes(text, &CKesAsciiCode::AsciiToBin, generation);
}

} // namespace

class AsciiCode : public ::testing::Test {
protected:
    void SetUp() override { MakeAsciiToBinTable(); }
    void TearDown() override { DestroyAsciiToBinTable(); }
};

// Each code has an entry in the reverse table, so the 6 rows of generation 7 give 6 * 256 = 1536.
// Neighbours may be equal, hence ASSERT_LE: two codes can share a spelling and both are kept.
TEST_F(AsciiCode, TablesHaveTheDeclaredRowsAndLongestSpellings)
{
    struct Case {
        short generation;
        int rows;
        int longest;
    };
    for (const Case c : {Case{4, 3, 16}, Case{5, 4, 16}, Case{7, 6, 17}}) {
        SCOPED_TRACE(c.generation);
        const KesSpellingTable table = KesAsciiSpellingTable(c.generation);
        ASSERT_EQ(table.rowCount, c.rows);
        for (int cls = 0; cls < table.rowCount; ++cls)
            for (int b = 0; b < 256; ++b)
                EXPECT_GT(std::string(table.Text(cls, BYTE(b))).size(), 0u) << cls << ' ' << b;
        const auto reverse = CKesReverseTable::Build(table);
        ASSERT_TRUE(reverse);
        EXPECT_EQ(reverse->GetCount(), c.rows * 256);
        EXPECT_EQ(reverse->GetMaxLength(), c.longest);
        for (int i = 1; i < reverse->GetCount(); ++i)
            ASSERT_LE(std::string_view(reverse->TextAt(i - 1)).compare(reverse->TextAt(i)), 0) << i;
    }
    EXPECT_EQ(KesAsciiSpellingTable(3).rowCount, 0);
}

TEST_F(AsciiCode, EveryCodeOfEveryTableRoundTrips)
{
    for (short generation : {4, 5, 7}) {
        const KesSpellingTable table = KesAsciiSpellingTable(generation);
        for (int cls = 0; cls < table.rowCount; ++cls) {
            for (int b = 0; b < 256; ++b) {
                SCOPED_TRACE(::testing::Message() << "generation " << generation << " class " << cls << " code " << b);
                const std::string codes = EntryCodes(cls, b);
                const std::string text = ToText(codes, generation);
                // Bytes that end the text instead of being written: a single 0xFF in each
                // generation, a single 0x00 only in generation 7. As second bytes both are
                // ordinary codes, hence the test for class 0.
                const bool ends = cls == 0 && (b == 0xFF || (b == 0x00 && generation == 7));
                if (ends) {
                    EXPECT_EQ(text, "");
                    continue;
                }
                // For 0xF9 in generation 7 the text is "\@F900", which reads back as F9 00, one
                // byte more than went in.
                if (cls == 0 && KesTokenClassOfLead(BYTE(b)) != 0) {
                    // A lead byte at the very end takes 0x00 as its second byte.
                    EXPECT_EQ(ToCodes(text, generation), codes + '\0');
                    continue;
                }
                EXPECT_EQ(text, table.Text(cls, BYTE(b)));
                std::string expected = codes;
                if (generation == 7 && cls == 2 && b == 0xCD)
                    expected = CodeBytes({0xBB}); // shares "\ab/c" with 0xBB
                EXPECT_EQ(ToCodes(text, generation), expected);
            }
        }
    }
}

// F7 CD cannot survive a round trip: BB belongs to class 0, which comes before class 2, so reading
// always picks BB.
TEST_F(AsciiCode, SharedSpellingGoesToTheCodeFirstInClassThenCodeOrder)
{
    EXPECT_EQ(ToText(CodeBytes({0xF7, 0xCD}), 7), "\\ab/c");
    EXPECT_EQ(ToText(CodeBytes({0xBB}), 7), "\\ab/c");
    EXPECT_EQ(ToCodes("\\ab/c", 7), CodeBytes({0xBB}));
}

// Checked from codes to text only, since some rows lose bytes: 41 FF 42 gives just "A". The first
// two rows hold the same five bytes; generation 7 stops at 00, while generation 5 writes it as
// "\@00" and goes on to the A.
TEST_F(AsciiCode, QuotedExamples)
{
    struct Case {
        short generation;
        std::string codes;
        std::string text;
    };
    const Case cases[] = {
        {7, CodeBytes({0x81, 0x58, 0x0D, 0x00, 0x41}), "\\sin X\r\n"},
        {5, CodeBytes({0x81, 0x58, 0x0D, 0x00, 0x41}), "\\sin X\r\n\\@00A"},
        {4, CodeBytes({0x7F, 0xAF}), "\\@7FAF"},
        {5, CodeBytes({0x7F, 0xAF}), "\\@7FAF"},
        {7, CodeBytes({0x7F, 0xAF}), "\\@7FAF"},
        {7, CodeBytes({0xE5, 0x01}), "\\#E501"},
        {7, CodeBytes({0xE5, 0x36}), "\\@E536"},
        {7, CodeBytes({0x7F, 0x54}), "\\#7F54"},
        {4, CodeBytes({0xF9, 0x20}), "\\@F9 "},
        {7, CodeBytes({0x7F, 0x1B}), "\\@7F1F"},
        {7, CodeBytes({0x7F, 0x1F}), "\\Re"},
        {7, CodeBytes({0x41, 0xFF, 0x42}), "A"},
        {4, CodeBytes({0x21, 0xA7, 0x7F, 0xB3, 0xD9}), "\\!mark\\ Not \\Not \\Norm"},
        {7, CodeBytes({0x21, 0xA7, 0x7F, 0xB3, 0xD9}), "!mark\\Not \\ Not \\Norm "},
        {7, CodeBytes({0x7F, 0xC3, 0xF7, 0x16, 0xF7, 0xE2, 0xF7, 0xFC}), "\\MeadX2\\Recieve 38k\\tExpamd(\\substitute("},
        {7, CodeBytes({0xF7, 0x6C, 0xF7, 0x6D}), "\\Y\x0FType\\Y\x0EType"},
        {5, CodeBytes({0xF9, 0x4B}), "\\@F94B "},
        {7, CodeBytes({0xF9, 0x4B}), "\\DotP "},
        {4, CodeBytes({0x24, 0x5F, 0xF6}), "\\@24\\@5F\\,"},
        {7, CodeBytes({0xE7, 0x41}), "\\@E7A"}, // 0xE7 is an ordinary single byte
        {7, CodeBytes({0x89, 0x99, 0xA8, 0xA9, 0xAB, 0xB9, 0x2B}), "+-^*!/\\@2B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToText(c.codes, c.generation), c.text);
    }
}

// In generation 4 both "\@7F" and "\@7FAF" are spellings; the longer gives 7F AF, the shorter
// would leave 7F 41 46. The digits are not calculated with: "\@7F1F" reads as 7F 1B because the
// table spells that code so.
TEST_F(AsciiCode, ParsingTakesTheLongestSpellingAndDropsStrayCharacters)
{
    EXPECT_EQ(ToCodes("\\sinh X", 7), CodeBytes({0xA1, 0x58}));
    EXPECT_EQ(ToCodes("\\sin X", 7), CodeBytes({0x81, 0x58}));
    EXPECT_EQ(ToCodes("\\@7F1F", 7), CodeBytes({0x7F, 0x1B}));
    EXPECT_EQ(ToCodes("\\@7FAF", 4), CodeBytes({0x7F, 0xAF}));
    EXPECT_EQ(ToCodes("\\@F9 ", 4), CodeBytes({0xF9, 0x20}));
    EXPECT_EQ(ToCodes("+-^*!/", 7), CodeBytes({0x89, 0x99, 0xA8, 0xA9, 0xAB, 0xB9}));
    EXPECT_EQ(ToCodes("A\r\nB", 7), CodeBytes({0x41, 0x0D, 0x42}));
    // Characters that begin no spelling are dropped, and nothing else.
    EXPECT_EQ(ToCodes("A$B%C&D_E", 4), "ABCDE");
    EXPECT_EQ(ToCodes("A$B", 7), "A$B");
    // The literal is split because C is also a hexadecimal digit and would otherwise become part
    // of the \x01 escape.
    EXPECT_EQ(ToCodes("A\\B\x01" "C\n", 7), "ABC");
    // Hexadecimal forms only as the table spells them: upper case, four digits.
    EXPECT_EQ(ToCodes("\\@7faf", 7), "@7faf");
}

TEST_F(AsciiCode, EofIsAnEndMarkOnlyAsTheSecondByteOfACode)
{
    // Plain letters E, O, F survive a round trip.
    const std::string letters = CodeBytes({0x41, 0x45, 0x4F, 0x46, 0x42});
    for (short generation : {4, 5, 7}) {
        SCOPED_TRACE(generation);
        EXPECT_EQ(ToText(letters, generation), "AEOFB");
        EXPECT_EQ(ToCodes("AEOFB", generation), letters);
        EXPECT_EQ(ToCodes("EOF", generation), "EOF");
    }
    // Right after the spelling of a lead byte, "EOF" is the byte 0xFF.
    EXPECT_EQ(ToText(CodeBytes({0xF9, 0xFF}), 4), "\\@F9EOF");
    EXPECT_EQ(ToCodes("\\@F9EOF", 4), CodeBytes({0xF9, 0xFF}));
    EXPECT_EQ(ToCodes("\\@F7EOF", 7), CodeBytes({0xF7, 0xFF}));
    // ... but not after a lead byte that is itself the second byte of a code.
    const std::string pair = CodeBytes({0xF9, 0x7F, 0x45, 0x4F, 0x46});
    // F9 has already taken 7F as its second byte, so the letters stay 45 4F 46. Looking only at
    // the byte before them would mistake 7F for a lead byte and give FF.
    EXPECT_EQ(ToText(pair, 4), "\\@F9\\@7FEOF");
    EXPECT_EQ(ToCodes("\\@F9\\@7FEOF", 4), pair);
    EXPECT_EQ(ToCodes("\\@7FFF", 7), CodeBytes({0x7F, 0xFF}));
}

// Each byte gets its class 0 spelling, so E5 01 becomes "\@E5" and "\femto"; read back one after
// the other, they form the same pair again.
TEST_F(AsciiCode, CodesWithoutARowAreWrittenAsTwoSingleBytes)
{
    // Generation 5 has no rows for 0xE5 and 0xE6, generation 4 none for 0xF9, 0xE5 and 0xE6.
    struct Case {
        short generation;
        std::string codes;
        std::string text;
    };
    const Case cases[] = {
        {5, CodeBytes({0xE5, 0x01}), "\\@E5\\femto"},
        {5, CodeBytes({0xE6, 0xC0}), "\\@E6\\Ans"},
        {4, CodeBytes({0xF9, 0x01}), "\\@F9\\femto"},
        {4, CodeBytes({0xE5, 0x01}), "\\@E5\\femto"},
        {4, CodeBytes({0xE6, 0x7F}), "\\@E6\\@7F"},
        {4, CodeBytes({0xF9, 0x00}), "\\@F9\\@00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToText(c.codes, c.generation), c.text);
        EXPECT_EQ(ToCodes(c.text, c.generation), c.codes);
    }
}

// The run includes 00 and FF, which must not end the text after a lead byte, even one without a
// row: F9 FF in generation 4 gives "\@F9EOF".
TEST_F(AsciiCode, CodesWithoutARowRoundTripForEverySecondByte)
{
    struct Case {
        short generation;
        int lead;
    };
    for (const Case c : {Case{4, 0xF9}, Case{4, 0xE5}, Case{4, 0xE6}, Case{5, 0xE5}, Case{5, 0xE6}}) {
        const KesSpellingTable table = KesAsciiSpellingTable(c.generation);
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(::testing::Message() << "generation " << c.generation << " lead " << c.lead << " code " << b);
            const std::string codes = CodeBytes({c.lead, b});
            const std::string text = ToText(codes, c.generation);
            EXPECT_EQ(text, std::string(table.Text(0, BYTE(c.lead))) + table.Text(0, BYTE(b)));
            EXPECT_EQ(ToCodes(text, c.generation), codes);
        }
    }
}

TEST_F(AsciiCode, LeadByteAtTheEndTakesZeroAsItsSecondByte)
{
    EXPECT_EQ(ToText(CodeBytes({0x41, 0xF9}), 7), "A\\@F900");
    EXPECT_EQ(ToText(CodeBytes({0x41, 0x7F}), 7), "A\\Xmin");
    EXPECT_EQ(ToText(CodeBytes({0x41, 0xF9}), 4), "A\\@F9\\@00");
}

// The two directions answer differently: writing gives an empty text, while reading hands the
// input back unchanged.
TEST_F(AsciiCode, UnknownGenerationWritesNothingAndParsesNothing)
{
    EXPECT_EQ(ToText("ABC", 3), "");
    EXPECT_EQ(ToCodes("\\sin X", 3), "\\sin X");
}

// Missing tables raise no error: the spellings simply stay, and conversion works again once the
// tables are made anew.
TEST_F(AsciiCode, WithoutReverseTablesTheTextStays)
{
    DestroyAsciiToBinTable();
    EXPECT_EQ(ToCodes("\\sin X", 7), "\\sin X");
    DestroyAsciiToBinTable(); // a second call does nothing
    MakeAsciiToBinTable();
    EXPECT_EQ(ToCodes("\\sin X", 7), CodeBytes({0x81, 0x58}));
}

// The length is passed with the bytes, so the 00 in the middle counts. Generation 7 would stop
// there and give "A", hence generation 5. Converting the copy leaves the source at three bytes.
TEST_F(AsciiCode, ValueObjectKeepsZeroBytesAndCopies)
{
    const unsigned char bytes[] = {0x41, 0x00, 0x42};
    CKesAsciiCode code(bytes, 3);
    EXPECT_EQ(code.GetLength(), 3);
    CKesAsciiCode copy(code);
    copy.BinToAscii(5);
    EXPECT_EQ(copy.GetStrData(), CString("A\\@00B"));
    EXPECT_EQ(code.GetLength(), 3);
    code = "xyz";
    EXPECT_STREQ(static_cast<const char*>(code), "xyz");
    code.Empty();
    EXPECT_TRUE(code.IsEmpty());
}

}  // namespace ascii_code_test
