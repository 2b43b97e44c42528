// Cell and range texts: the parser over valid and invalid texts in its three
// modes, and the texts of cells and ranges with unset fields.
#include "calcsys/stat/apps/CellRangeText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace cell_range_text_test {

// One text with the mode it is parsed in, the expected return value (1 accepted, 0 refused) and
// the expected column and row of both cells. In the table mode 1 takes a single cell, mode 2 a
// range, and mode 3 a range or the text "1"; mode 4 is refused.
struct ParseCase {
    int mode;
    const char* text;
    int valid;
    int c1, r1, c2, r2;
};

// Shown by its fields: the bytes of the case would show the padding after mode.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.mode << " \"" << c.text << "\" " << c.valid << " " << c.c1 << "," << c.r1 << " " << c.c2 << "," << c.r2;
}

class ParseText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseText, ReadsCellsOrRefuses)
{
    const ParseCase& c = GetParam();
    // The start value is -1 and not 0, because "1" in mode 3 is accepted and writes zeros into
    // both cells; with 0 that could not be told from an untouched cell.
    CellRef first{-1, -1};
    CellRef last{-1, -1};
    EXPECT_EQ(ParseCellRangeText(c.mode, &first, &last, c.text), c.valid) << c.text;
    EXPECT_EQ(first.column, c.c1) << c.text;
    EXPECT_EQ(first.row, c.r1) << c.text;
    EXPECT_EQ(last.column, c.c2) << c.text;
    // In mode 1 the second cell keeps its -1 even when the text is accepted.
    EXPECT_EQ(last.row, c.r2) << c.text;
}

// -1 marks a cell the parser must leave untouched.
INSTANTIATE_TEST_SUITE_P(Texts, ParseText, ::testing::Values(
    ParseCase{2, "A1:B5", 1, 1, 1, 2, 5},
    ParseCase{3, "A1:B5", 1, 1, 1, 2, 5},
    ParseCase{1, "A1:B5", 0, -1, -1, -1, -1},
    ParseCase{1, "A1", 1, 1, 1, -1, -1},
    ParseCase{1, "Z999", 1, 26, 999, -1, -1},
    ParseCase{2, "A1", 0, -1, -1, -1, -1},
    ParseCase{3, "A1", 0, -1, -1, -1, -1},
    ParseCase{2, "A0:A5", 0, -1, -1, -1, -1},
    ParseCase{2, "A1:A1000", 0, -1, -1, -1, -1},
    ParseCase{2, "Z999:Z999", 1, 26, 999, 26, 999},
    ParseCase{3, "1", 1, 0, 0, 0, 0},
    ParseCase{2, "1", 0, -1, -1, -1, -1},
    ParseCase{1, "1", 0, -1, -1, -1, -1},
    ParseCase{3, "2", 0, -1, -1, -1, -1},
    ParseCase{3, "A001:B0002", 0, -1, -1, -1, -1}, // ten characters
    ParseCase{2, "A01:B002", 1, 1, 1, 2, 2},
    ParseCase{2, "A1B:B5", 0, -1, -1, -1, -1},     // a letter after the row
    ParseCase{1, "A1B", 0, -1, -1, -1, -1},
    ParseCase{2, "A1:B5C", 0, -1, -1, -1, -1},
    ParseCase{2, "A:B5", 0, -1, -1, -1, -1},
    ParseCase{2, "A1:5", 0, -1, -1, -1, -1},
    ParseCase{2, "A1:", 0, -1, -1, -1, -1},
    ParseCase{2, "a1:b5", 0, -1, -1, -1, -1},
    ParseCase{2, "", 0, -1, -1, -1, -1},
    ParseCase{2, "A1::B5", 0, -1, -1, -1, -1},
    ParseCase{4, "A1:B5", 0, -1, -1, -1, -1}));

TEST(CellTexts, CellShowsLetterAndRowOrNothing)
{
    char text[8] = "x";
    CellRef cell{3, 42};
    EXPECT_EQ(CellRefToText(&cell, text), 1);
    EXPECT_STREQ(text, "C42");
    cell = CellRef{26, 999};
    EXPECT_EQ(CellRefToText(&cell, text), 1);
    EXPECT_STREQ(text, "Z999");
    // One step outside each limit: columns run from 1 to 26 and rows from 1 to 999.
    for (const CellRef unset : {CellRef{0, 5}, CellRef{2, 0}, CellRef{27, 1}, CellRef{1, 1000}}) {
        // The text is filled again before each call, so an empty result shows that the function
        // cleared it.
        std::strcpy(text, "x");
        EXPECT_EQ(CellRefToText(&unset, text), 0);
        EXPECT_STREQ(text, "");
    }
}

TEST(CellTexts, RangeJoinsCellsOrShowsOne)
{
    char text[16];
    const CellRef a{1, 1};
    const CellRef b{2, 5};
    // The return value runs the other way from CellRefToText: 0 means a range was written, 1 means
    // the text "1" took its place.
    EXPECT_EQ(CellRangeToText(&a, &b, text), 0);
    EXPECT_STREQ(text, "A1:B5");
    // One unset field in either cell is enough for "1", the same text that mode 3 of the parser
    // reads back as two zero cells.
    const CellRef zeros[] = {{0, 1}, {1, 0}};
    for (const CellRef& z : zeros) {
        EXPECT_EQ(CellRangeToText(&z, &b, text), 1);
        EXPECT_STREQ(text, "1");
        EXPECT_EQ(CellRangeToText(&a, &z, text), 1);
        EXPECT_STREQ(text, "1");
    }
}

TEST(CellTexts, ValidRangeReadsBackTheSame)
{
    // "Z999:A1" shows that the ends are not put in order. Texts with leading zeros cannot be used
    // here: "A01" is read as row 1 and written as "A1".
    for (const char* t : {"A1:B5", "Z999:A1", "M10:M100"}) {
        CellRef first{};
        CellRef last{};
        ASSERT_EQ(ParseCellRangeText(2, &first, &last, t), 1) << t;
        char text[16];
        EXPECT_EQ(CellRangeToText(&first, &last, text), 0);
        EXPECT_STREQ(text, t);
    }
}

} // namespace cell_range_text_test
