// Spreadsheet ranges copied into lists on a small sheet: ranges in a column
// and in a row, ranges in neither, the two copy modes over empty, text,
// formula, error and marked cells, and the ranges of a sheet calculation and
// of the sheet graphs.
#include "../memory/McsMemoryTest.h"

#include "../numbers/RealCells.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/stat/SheetRanges.h"

#include <string>
#include <vector>

namespace sheet_ranges_test {

namespace {

// Column comes before row, both counted from 1, so Range(1, 5, 1, 1) is A5 to A1. The corners are
// kept as given; the reversed ones are what the ordering tests need.
CellRange Range(int c1, int r1, int c2, int r2)
{
    return CellRange{{std::int16_t(c1), std::int16_t(r1)}, {std::int16_t(c2), std::int16_t(r2)}};
}

const TokByte* T(const char* s) { return reinterpret_cast<const TokByte*>(s); }

class SheetRanges : public McsMemoryTest {
protected:
    // The base set-up comes first because the sheet calls work on the memory it prepares. The name
    // read into sheet_ is what every later cell access passes.
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        SheetUseDefault();
        SheetGetCurrentName(sheet_);
        ASSERT_STREQ(sheet_, "SHEET");
    }

    // Also used on a cell that already has a formula: the formula stays and the number becomes its
    // value. A failed assertion leaves only this helper, and the test itself runs on.
    void Put(int column, int row, const char* text)
    {
        complex_bcd v{};
        v.re = Num(text);
        ASSERT_EQ(SheetSetValue(sheet_, column, row, &v), 0) << text;
    }

    // The code is packed into the real part of an ordinary value. Reading it back first makes sure
    // that a later refusal comes from the copy and not from a cell that lost its error.
    void PutError(int column, int row, unsigned code)
    {
        complex_bcd v{};
        MakeErrorValue(code, &v.re);
        ASSERT_EQ(SheetSetValue(sheet_, column, row, &v), 0);
        complex_bcd back{};
        ASSERT_EQ(SheetGetValue(sheet_, column, row, &back, 0), 1);
        ASSERT_EQ(ValueErrorCode(&back), code) << "an error value reads back as one";
    }

    // The list's elements by Show; empty when it is missing.
    static std::vector<std::string> List(int number)
    {
        std::vector<std::string> out;
        // A missing list and one without elements both give an empty vector, so an empty result in
        // these tests covers either state.
        const int n = ListGetSize(0, number);
        for (int i = 1; i <= n; ++i) {
            complex_bcd v{};
            ListGetElement(0, number, i, &v);
            out.push_back(Show(v.re));
        }
        return out;
    }

    // Expected values go through Show as well, so both sides of a comparison are in the same text
    // form.
    static std::vector<std::string> Shown(std::initializer_list<const char*> texts)
    {
        std::vector<std::string> out;
        for (const char* t : texts) out.push_back(Show(t));
        return out;
    }

    char sheet_[12] = {};
};

TEST_F(SheetRanges, AColumnGivenBottomToTopIsCopiedTopToBottom)
{
    for (int row = 1; row <= 5; ++row) Put(1, row, std::to_string(row * 10).c_str());
    CellRange range = Range(1, 5, 1, 1);
    ASSERT_EQ(CopyCellRangeToList(&range, 0, 27, kCopyForStatistics), 0);
    EXPECT_EQ(List(27), Shown({"10", "20", "30", "40", "50"}));
    // The copy puts the corners in order in the caller's own range, here A5 to A1 into A1 to A5,
    // and that is why the list starts with 10.
    EXPECT_EQ(range.first.row, 1);
    EXPECT_EQ(range.last.row, 5);
}

TEST_F(SheetRanges, ARowIsCopiedLeftToRight)
{
    for (int column = 1; column <= 5; ++column) Put(column, 1, std::to_string(column).c_str());
    CellRange range = Range(5, 1, 1, 1);
    ASSERT_EQ(CopyCellRangeToList(&range, 0, 28, kCopyForStatistics), 0);
    EXPECT_EQ(List(28), Shown({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(range.first.column, 1);
    EXPECT_EQ(range.last.column, 5);
}

TEST_F(SheetRanges, ARangeOfSeveralRowsAndColumnsIsRefusedAndLeavesNoList)
{
    Put(1, 1, "1");
    // The list starts with two elements, so an empty read afterwards shows that the refused copy
    // removed it.
    ASSERT_EQ(ListCreate(0, 29, 2), MCS_OK);
    CellRange range = Range(1, 1, 2, 5);
    EXPECT_EQ(CopyCellRangeToList(&range, 0, 29, kCopyForStatistics), 33);
    EXPECT_TRUE(List(29).empty());
}

struct ModeCase {
    const char* what;
    int mode;
    int want;
    std::vector<const char*> list; // when want is 0
};

TEST_F(SheetRanges, CopyModesDecideEachKindOfCell)
{
    // A1 value, A2 formula with its value, A3 formula without one, A4 empty,
    // A5 text, A6 value; B1 an error value, B2 a formula with its value and
    // the error mark.
    Put(1, 1, "1");
    ASSERT_EQ(SheetSetFormula(sheet_, 1, 2, T("A1+1")), 0);
    // The value must follow the formula: A2 then counts as a formula cell with a result, which
    // statistics accept and the sort refuses. A3 gets no value and adds no element, so A1 to A3
    // gives 1, 2.
    Put(1, 2, "2");
    ASSERT_EQ(SheetSetFormula(sheet_, 1, 3, T("A9")), 0);
    ASSERT_EQ(SheetSetString(sheet_, 1, 5, T("NOTE")), 0);
    Put(1, 6, "6");
    PutError(2, 1, 3);
    ASSERT_EQ(SheetSetFormula(sheet_, 2, 2, T("A6+1")), 0);
    Put(2, 2, "7");
    // B2 has a formula and the valid value 7, both acceptable to statistics, so the refusal with 2
    // can come only from the mark.
    SheetSetErrorMark(sheet_, 2, 2);
    ASSERT_NE(SheetHasErrorMark(sheet_, 2, 2), 0);
    // The mode decides what a cell does to the list: add its value, add a zero, add nothing or end
    // the copy. A4 to A6 (empty, text, 6) gives 0, 0, 6 under 0x0202, while statistics end with 2
    // at the empty cell. A1 to B1 ends with 3, the code stored in B1, but gives 1, 0 under 0x2000
    // and 1 under 0x3000.
    const struct {
        const char* what;
        CellRange range;
        int mode;
        int want;
        std::vector<std::string> list;
    } cases[] = {
        {"statistics: formula cells taken", Range(1, 1, 1, 3), kCopyForStatistics, 0, Shown({"1", "2"})},
        {"statistics: an empty cell refused", Range(1, 1, 1, 4), kCopyForStatistics, 2, {}},
        {"statistics: a text cell refused", Range(1, 5, 1, 6), kCopyForStatistics, 2, {}},
        {"statistics: an error value ends with its code", Range(2, 1, 1, 1), kCopyForStatistics, 3, {}},
        {"statistics: an error mark refused", Range(2, 2, 2, 2), kCopyForStatistics, 2, {}},
        {"sort: empty cells skipped", Range(1, 4, 1, 4), kCopyForSort, 0, {}},
        {"sort: a value cell", Range(1, 1, 1, 1), kCopyForSort, 0, Shown({"1"})},
        {"sort: formula cells refused", Range(1, 1, 1, 2), kCopyForSort, 2, {}},
        {"sort: text refused", Range(1, 5, 1, 5), kCopyForSort, 2, {}},
        {"zeros for text and empty cells", Range(1, 4, 1, 6), 0x0202, 0, Shown({"0", "0", "6"})},
        {"error value as zero", Range(1, 1, 2, 1), 0x2000, 0, Shown({"1", "0"})},
        {"error value skipped", Range(1, 1, 2, 1), 0x3000, 0, Shown({"1"})},
    };
    for (const auto& c : cases) {
        // Three elements are put in place before each case, so an expected empty list also proves
        // that the copy cleared the old one.
        ASSERT_EQ(ListCreateReplace(0, 30, 3), MCS_OK);
        // A working copy, since the call reorders the range it is given and the cases are const.
        CellRange range = c.range;
        EXPECT_EQ(CopyCellRangeToList(&range, 0, 30, c.mode), c.want) << c.what;
        EXPECT_EQ(List(30), c.list) << c.what;
    }
    // Empty cells skipped by the sort's mode, with values around them.
    Put(3, 1, "5");
    // C2, C3, C5 and C6 stay empty. They add neither elements nor gaps, so six cells become a list
    // of two.
    Put(3, 4, "8");
    CellRange range = Range(3, 1, 3, 6);
    ASSERT_EQ(CopyCellRangeToList(&range, 0, 30, kCopyForSort), 0);
    EXPECT_EQ(List(30), Shown({"5", "8"}));
}

TEST_F(SheetRanges, OneVariableCalculationWithAndWithoutFrequencies)
{
    for (int row = 1; row <= 3; ++row) {
        Put(1, row, std::to_string(row).c_str());
        Put(2, row, "2");
    }
    // Zeroed settings leave the frequency range at 0, which counts as unset: the output then names
    // list 0 and no list 28 is made.
    SheetStatCalcSettings sheet{};
    sheet.kind = 20;
    sheet.oneVarX = Range(1, 3, 1, 1);
    StatCalcSettings out{};
    // The last argument is 1 for the one-variable ranges and 0 for the two-variable ones.
    // One-variable x goes to list 27 and its frequencies to 28.
    ASSERT_EQ(SheetCalcToLists(&out, &sheet, 1), 0);
    EXPECT_EQ(out.kind, 20);
    EXPECT_EQ(out.oneVarX, 27);
    EXPECT_EQ(out.oneVarFreq, 0);
    EXPECT_EQ(List(27), Shown({"1", "2", "3"}));
    EXPECT_TRUE(List(28).empty());
    EXPECT_EQ(sheet.oneVarX.first.row, 1) << "the caller's range is put in order";

    sheet.oneVarFreq = Range(2, 1, 2, 3);
    ASSERT_EQ(SheetCalcToLists(&out, &sheet, 1), 0);
    EXPECT_EQ(out.oneVarFreq, 28);
    EXPECT_EQ(List(28), Shown({"2", "2", "2"}));

    // B4 is empty, so the frequency copy fails with 2. The number 28 from the run before must be
    // back to 0 and its list gone.
    sheet.oneVarFreq = Range(2, 1, 2, 4);
    EXPECT_EQ(SheetCalcToLists(&out, &sheet, 1), 2);
    EXPECT_EQ(out.oneVarFreq, 0);
    EXPECT_TRUE(List(28).empty());

    // Only A1 to A3 are filled, so x fails at A4 and the list 27 of the earlier runs is removed.
    sheet.oneVarX = Range(1, 1, 1, 9);
    EXPECT_EQ(SheetCalcToLists(&out, &sheet, 1), 2) << "a failed x range ends the copy";
    EXPECT_TRUE(List(27).empty());
}

TEST_F(SheetRanges, TwoVariableCalculationUsesNoFrequencyListWhenUnsetOrForKinds17And18)
{
    for (int row = 1; row <= 4; ++row) {
        Put(1, row, std::to_string(row).c_str());
        Put(2, row, std::to_string(row * row).c_str());
        Put(3, row, "1");
    }
    SheetStatCalcSettings sheet{};
    sheet.kind = 9;
    sheet.twoVarX = Range(1, 1, 1, 4);
    sheet.twoVarY = Range(2, 1, 2, 4);
    StatCalcSettings out{};
    // Two-variable data go to lists 29, 30 and 31 for x, y and frequencies, apart from the 27 and
    // 28 of one-variable data.
    ASSERT_EQ(SheetCalcToLists(&out, &sheet, 0), 0);
    EXPECT_EQ(out.twoVarX, 29);
    EXPECT_EQ(out.twoVarY, 30);
    EXPECT_EQ(out.twoVarFreq, 0);
    EXPECT_EQ(List(30), Shown({"1", "4", "9", "16"}));
    EXPECT_TRUE(List(31).empty());

    sheet.twoVarFreq = Range(3, 1, 3, 4);
    ASSERT_EQ(SheetCalcToLists(&out, &sheet, 0), 0);
    EXPECT_EQ(out.twoVarFreq, 31);
    EXPECT_EQ(List(31).size(), 4u);

    for (int kind : {17, 18}) {
        // The previous run left list 31 behind. With it deleted and the frequency range still set,
        // an empty list shows that the kind alone suppresses the copy.
        ListDelete(0, 31);
        sheet.kind = std::uint16_t(kind);
        ASSERT_EQ(SheetCalcToLists(&out, &sheet, 0), 0) << kind;
        EXPECT_EQ(out.twoVarFreq, 0) << kind;
        EXPECT_TRUE(List(31).empty()) << kind;
    }

    sheet.kind = 9;
    // B1 to C4 spans two columns, so the refusal code 33 of the range copy comes through
    // unchanged.
    sheet.twoVarY = Range(2, 1, 3, 4);
    EXPECT_EQ(SheetCalcToLists(&out, &sheet, 0), 33);
}

TEST_F(SheetRanges, SheetGraphsBecomeListGraphs)
{
    for (int row = 1; row <= 3; ++row) {
        Put(1, row, std::to_string(row).c_str());
        Put(2, row, "3");
    }
    SheetStatGraphRecord sheet[kStatGraphRecords] = {};
    // Graph 1: a histogram (one list) whose y range is unset.
    sheet[1] = SheetStatGraphRecord{1, 4, Range(1, 1, 1, 3), Range(0, 0, 0, 0), Range(0, 0, 0, 0), 1, 0x55};
    // Graph 2: a scatter of A against B with frequencies in B, drawn off.
    sheet[2] = SheetStatGraphRecord{0, 1, Range(1, 1, 1, 3), Range(2, 1, 2, 3), Range(2, 1, 2, 3), 2, 0};
    // The type is set to 7 so that the 0 expected in the output shows it was left out.
    sheet[4].draw = 1;
    sheet[4].graphType = 7;
    StatGraphRecord out[kStatGraphRecords] = {};
    ASSERT_EQ(SheetGraphToStatGraph(out, sheet), 0);
    EXPECT_EQ(out[1].draw, 1);
    EXPECT_EQ(out[1].graphType, 4);
    EXPECT_EQ(out[1].xList, 35);
    EXPECT_EQ(out[1].yList, 36);
    EXPECT_EQ(out[1].freqList, 0);
    EXPECT_EQ(out[1].markType, 1);
    EXPECT_EQ(out[1].reserved, 0x55);
    EXPECT_EQ(List(35), Shown({"1", "2", "3"}));
    EXPECT_TRUE(List(36).empty());
    EXPECT_EQ(out[2].xList, 38);
    // Graph 2 is off but still gets its numbers, x in 38 and frequencies two further on in 40.
    // Only the copying of cells depends on the draw flag.
    EXPECT_EQ(out[2].freqList, 40);
    EXPECT_TRUE(List(38).empty()) << "a graph that is off is not copied";
    EXPECT_EQ(out[4].draw, 1);
    EXPECT_EQ(out[4].graphType, 0) << "record 4 takes only the draw flag";

    // A two-list graph whose y range fails ends the copy.
    sheet[2].draw = 1;
    // B4 and B5 are empty, so y fails with 2 as in the statistics mode. The graph has to be on
    // first, as its ranges are not copied otherwise.
    sheet[2].y = Range(2, 1, 2, 5);
    EXPECT_EQ(SheetGraphToStatGraph(out, sheet), 2);
}

} // namespace

} // namespace sheet_ranges_test
