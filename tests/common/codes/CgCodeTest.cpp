/*
 * Converts token bytes to display-font text and back for generations 4, 5 and 7, and checks the
 * spelling tables behind both directions. ToDisplay and ToCodes send their input through
 * ConvertCodes with one CKesCgCode method each, while the table tests read KesCgSpellingTable
 * directly. Turning text into codes depends on a shared reverse table, which the fixture builds
 * before each test and destroys afterwards. One test destroys and rebuilds it midway to show what
 * a conversion does while it is absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "common/codes/CodeTables.h"
#include "tests/support/TokenCodes.h"

namespace cg_code_test {

namespace {

std::string ToDisplay(const std::string& codes, short generation)
{
    return ConvertCodes(codes, &CKesCgCode::BinToCg, generation);
}

std::string ToCodes(const std::string& text, short generation)
{
    return ConvertCodes(text, &CKesCgCode::CgToBin, generation);
}

// The display rule: the escaped-ASCII spelling of the same generation without its leading
// backslash; generation 7's spelling where the generation has no escaped-ASCII row.
std::string RuleSpelling(short generation, int cls, int code)
{
    KesSpellingTable ascii = KesAsciiSpellingTable(generation);
    // Generation 7 has to hold a row for each class asked for, because the row count is not
    // checked again after the switch.
    if (cls >= ascii.rowCount)
        ascii = KesAsciiSpellingTable(7);
    std::string s = ascii.Text(cls, BYTE(code));
    return s[0] == '\\' ? s.substr(1) : s;
}

} // namespace

class CgCode : public ::testing::Test {
protected:
    void SetUp() override { MakeCgToBinTable(); }
    void TearDown() override { DestroyCgToBinTable(); }
};

TEST_F(CgCode, TablesHaveTheDeclaredSizesAndExceptionCounts)
{
    struct Case {
        short generation;
        int longest;
        int exceptions[6]; // entries per class that differ from the display rule
    };
    const Case cases[] = {
        {7, 16, {89, 87, 26, 14, 0, 0}},
        {4, 13, {98, 87, 33, 79, 1, 1}},
        {5, 13, {90, 87, 23, 14, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generation);
        const KesSpellingTable table = KesCgSpellingTable(c.generation);
        ASSERT_EQ(table.rowCount, 6);
        for (int cls = 0; cls < 6; ++cls) {
            int differ = 0;
            for (int b = 0; b < 256; ++b) {
                EXPECT_GT(std::string(table.Text(cls, BYTE(b))).size(), 0u);
                differ += RuleSpelling(c.generation, cls, b) != table.Text(cls, BYTE(b));
            }
            EXPECT_EQ(differ, c.exceptions[cls]) << "class " << cls;
        }
        const auto reverse = CKesReverseTable::Build(table);
        ASSERT_TRUE(reverse);
        // 6 classes of 256 codes make 1536. Generation 7 reaches it too although two of its codes
        // share "Not ", so the count is of codes and not of distinct texts.
        EXPECT_EQ(reverse->GetCount(), 1536);
        EXPECT_EQ(reverse->GetMaxLength(), c.longest);
    }
}

// cg_tables.txt holds every entry of the three generations' display-font tables, one a line:
// the generation, the class, the code (hex) and the text's bytes (hex).
TEST_F(CgCode, EveryEntryMatchesTheCommittedCopy)
{
    std::ifstream file(KES_SOURCE_DIR "/tests/common/codes/cg_tables.txt");
    ASSERT_TRUE(file.is_open());
    int lines = 0;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        int generation = 0, cls = 0;
        std::string code, bytes;
        // Generation and class are read as decimal numbers, while code stays a string for the
        // hexadecimal conversion below. A blank line or a missing field stops the test here.
        ASSERT_TRUE(in >> generation >> cls >> code >> bytes) << line;
        std::string expected;
        // Two hex digits make one byte: 73696E20 becomes "sin ".
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            expected += char(std::stoi(bytes.substr(i, 2), nullptr, 16));
        const KesSpellingTable table = KesCgSpellingTable(short(generation));
        ASSERT_EQ(table.rowCount, 6) << line;
        EXPECT_EQ(table.Text(cls, BYTE(std::stoi(code, nullptr, 16))), expected) << line;
        ++lines;
    }
    // The total of 4608 lines catches a copy that was cut short, which the per-line checks would
    // pass.
    EXPECT_EQ(lines, 3 * 6 * 256);
}

TEST_F(CgCode, EveryCodeOfEveryTableRoundTrips)
{
    for (short generation : {4, 5, 7}) {
        for (int cls = 0; cls < 6; ++cls) {
            for (int b = 0; b < 256; ++b) {
                SCOPED_TRACE(::testing::Message() << "generation " << generation << " class " << cls << " code " << b);
                const std::string codes = EntryCodes(cls, b);
                const std::string text = ToDisplay(codes, generation);
                // As whole tokens these bytes end the codes, so nothing is written and there is no
                // text to convert back.
                if (cls == 0 && (b == 0xFF || (b == 0x00 && generation == 7))) {
                    EXPECT_EQ(text, "");
                    continue;
                }
                // A lead byte with nothing after it is written as if a zero byte followed, so the
                // text comes back as two bytes: 7F returns as 7F 00.
                if (cls == 0 && KesTokenClassOfLead(BYTE(b)) != 0) {
                    EXPECT_EQ(ToCodes(text, generation), codes + '\0');
                    continue;
                }
                std::string expected = codes;
                if (generation == 7 && cls == 1 && b == 0xB3)
                    expected = CodeBytes({0xA7}); // shares "Not " with 0xA7
                EXPECT_EQ(ToCodes(text, generation), expected);
            }
        }
    }
}

TEST_F(CgCode, QuotedExamples)
{
    EXPECT_EQ(ToDisplay(CodeBytes({0x41, 0x0D, 0x42}), 7), CodeBytes({'A', 0xD9, '\r', '\n', 'B'}));
    EXPECT_EQ(ToCodes(CodeBytes({'A', 0xD9, '\r', '\n', 'B'}), 7), CodeBytes({0x41, 0x0D, 0x42}));
    EXPECT_EQ(ToDisplay(CodeBytes({0x0C}), 7), CodeBytes({0xD8, '\r', '\n'}));
    EXPECT_EQ(ToDisplay(CodeBytes({0x81}), 7), "sin ");
    EXPECT_EQ(ToDisplay(CodeBytes({0x91}), 7), CodeBytes({'s', 'i', 'n', 0xCE, ' '}));
    EXPECT_EQ(ToDisplay(CodeBytes({0x91}), 4), CodeBytes({'s', 'i', 'n', 0xFC, ' '}));
    EXPECT_EQ(ToDisplay(CodeBytes({0x7F, 0x1B}), 7), "@7F1B");
    EXPECT_EQ(ToDisplay(CodeBytes({0xE5, 0x01}), 4), "#E501");
    EXPECT_EQ(ToDisplay(CodeBytes({0xE5, 0xA1}), 5), "#E5A1 ");
    EXPECT_EQ(ToDisplay(CodeBytes({0xF7, 0xFC, 0xF7, 0xE2}), 7), "substiture(tExpand(");
    // A zero byte ends the codes in generation 7, but in generation 4 it is an ordinary token
    // spelled @00.
    EXPECT_EQ(ToDisplay(CodeBytes({0x41, 0x00, 0x42}), 7), "A");
    EXPECT_EQ(ToDisplay(CodeBytes({0x41, 0x00, 0x42}), 4), "A@00B");
    EXPECT_EQ(ToDisplay(CodeBytes({0x41}), 6), "");
}

// The codes 0C and 0D gain a line break only as whole tokens; behind the lead byte 7F or F7 the
// same values are second bytes and gain none. 0E is the neighbouring single byte without one.
TEST_F(CgCode, LineBreakFollowsOnlyTheSingleByteMarks)
{
    for (short generation : {4, 5, 7}) {
        const KesSpellingTable table = KesCgSpellingTable(generation);
        struct Case {
            std::string codes;
            std::string text;
        };
        const Case cases[] = {
            {CodeBytes({0x0C}), std::string(table.Text(0, 0x0C)) + "\r\n"},
            {CodeBytes({0x0D}), std::string(table.Text(0, 0x0D)) + "\r\n"},
            {CodeBytes({0x7F, 0x0C}), table.Text(1, 0x0C)},
            {CodeBytes({0x7F, 0x0D}), table.Text(1, 0x0D)},
            {CodeBytes({0xF7, 0x0D}), table.Text(2, 0x0D)},
            {CodeBytes({0x0E}), table.Text(0, 0x0E)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "generation " << generation << " " << c.text);
            EXPECT_EQ(ToDisplay(c.codes, generation), c.text);
            EXPECT_EQ(ToCodes(c.text, generation), c.codes);
        }
    }
}

TEST_F(CgCode, SharedSpellingGoesToTheSingleByte)
{
    EXPECT_EQ(ToDisplay(CodeBytes({0x7F, 0xB3}), 7), "Not ");
    EXPECT_EQ(ToDisplay(CodeBytes({0xA7}), 7), "Not ");
    // The way back cannot tell the two apart, so 7F B3 returns as the single byte A7.
    EXPECT_EQ(ToCodes("Not ", 7), CodeBytes({0xA7}));
}

TEST_F(CgCode, EofLettersStayLetters)
{
    EXPECT_EQ(ToCodes("EOF", 7), "EOF");
    // EOF spells FF, which is accepted only as the second byte of a token: @F9 supplies the lead
    // byte, and without one the letters are kept as letters.
    EXPECT_EQ(ToCodes("@F9EOF", 7), CodeBytes({0xF9, 0xFF}));
}

TEST_F(CgCode, WithoutReverseTablesTheTextStays)
{
    DestroyCgToBinTable();
    EXPECT_EQ(ToCodes("sin ", 7), "sin ");
    MakeCgToBinTable();
    EXPECT_EQ(ToCodes("sin ", 7), CodeBytes({0x81}));
}

}  // namespace cg_code_test
