// The spreadsheet store: sheet and current-sheet handling, values, texts and
// their slots, rows and columns, lists put into a sheet, the exact item bytes
// of a small sheet, and sheets whose tables do not fit their item.
#include "McsMemoryTest.h"
#include "tests/support/MainMemoryFill.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace sheet_store_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes a copy of the item's raw bytes, so a snapshot stays valid for comparison after the store
// rewrites or moves the item. A missing item gives an empty vector.
Bytes Item(const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName("@SSHEET", name, &size, &data) != MCS_OK)
        return {};
    return Bytes(data, data + size);
}

// A real integer value with a zero imaginary part. The cast limits k to the range of a 16-bit
// integer.
complex_bcd Num(int k)
{
    complex_bcd v{};
    IntToValue(std::int16_t(k), &v.re);
    RealZero(&v.im);
    return v;
}

// Reads a little-endian 32-bit word: the bytes 140, 0, 0, 0 give 140. The top byte is widened to
// unsigned before the shift so that a set high bit does not land in the sign of an int.
std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24);
}

// The name sits in a writable array because store calls take a char* and some write a name back
// into it. Nine bytes hold eight characters and the terminator. The tests don't create S1
// themselves: the first write to it does.
class SheetStoreTest : public McsMemoryTest {
protected:
    char name_[9] = "S1";
    const TokByte* T(const char* s) { return reinterpret_cast<const TokByte*>(s); }
};

TEST_F(SheetStoreTest, CreateUsesTheDefaultNameForBadNames)
{
    // One name is empty and the other has nine characters, one more than fits. The buffer is
    // larger than a sheet name needs so that the long one can be copied in.
    for (const char* bad : {"", "NINECHARS"}) {
        char name[16];
        std::strcpy(name, bad);
        EXPECT_EQ(SheetCreate(name), 1) << bad;
        EXPECT_STREQ(name, "SHEET");
    }
    // A sheet without values or texts is just its 16-byte header; later tests use this size to see
    // that records and tables are gone.
    EXPECT_EQ(Item("SHEET").size(), 16u);
    EXPECT_EQ(SheetCheck("SHEET"), 0);
    EXPECT_EQ(SheetCheck("NONE"), 1);
    // A four-byte item is too short for a sheet header. SheetCheck tells it apart from a missing
    // item: 0 is a sheet, 1 is none, 2 is something else under that name.
    ASSERT_EQ(McsCreateByName("@SSHEET", "OTHER", 4, "\x02\0\0\0"), MCS_OK);
    EXPECT_EQ(SheetCheck("OTHER"), 2);
    EXPECT_EQ(SheetSetCurrentName("OTHER"), 2);
    EXPECT_EQ(SheetSetCurrentName("@X"), 0);
}

TEST_F(SheetStoreTest, OpeningAMissingSheetCreatesItAndMakesItCurrent)
{
    // An empty name asks for the current sheet. The buffer is also output: the name that was
    // opened is written back.
    char name[9] = "";
    ASSERT_NE(SheetOpen(name), nullptr); // no current sheet: "SHEET"
    EXPECT_STREQ(name, "SHEET");
    char current[9];
    SheetGetCurrentName(current);
    EXPECT_STREQ(current, "SHEET");
    char other[9] = "MINE";
    ASSERT_NE(SheetOpen(other), nullptr);
    SheetGetCurrentName(current);
    EXPECT_STREQ(current, "MINE");
    // Deleting the current sheet makes the remaining one current; once the last is deleted the
    // current name is empty.
    SheetDelete("MINE");
    SheetGetCurrentName(current);
    EXPECT_STREQ(current, "SHEET");
    SheetDelete("SHEET");
    SheetGetCurrentName(current);
    EXPECT_STREQ(current, "");
}

TEST_F(SheetStoreTest, ExactBytesOfASmallSheet)
{
    complex_bcd v = Num(7);
    ASSERT_EQ(SheetSetValue(name_, 2, 10, &v), 0);          // B10
    ASSERT_EQ(SheetSetFormula(name_, 1, 2, T("A+1")), 0);   // A2
    ASSERT_EQ(SheetSetString(name_, 1, 2, T("XYZW")), 0);
    // Bytes 2 and 6 count the value and text table entries, and byte 8 starts the size of the
    // value region. The value record takes 140 bytes: a 128-byte bitmap plus one 12-byte value.
    // The text record takes 24: 4 for the slot count, 8 for two slots, 4 and 8 for the padded
    // texts.
    Bytes want = {1, 0, 2, 0, 0, 0, 1, 0, 140, 0, 0, 0, 0, 0, 0, 0, // header
                  0, 0, 0, 0, 140, 0, 0, 0,                         // value table: A none, B 140
                  24, 0, 0, 0};                                     // text table: A 24
    Bytes bitmap(128, 0);
    // Bits count from row 1 at the top of byte 0. Row 10 has index 9, so it is in byte 9 / 8 = 1,
    // at 0x80 >> 1 = 0x40.
    bitmap[1] = 0x40; // row 10: byte 1, bit 6
    want.insert(want.end(), bitmap.begin(), bitmap.end());
    want.insert(want.end(), v.re.b, v.re.b + 12);
    // A slot word holds the text offset in its low 16 bits, the state in the third byte and the
    // flags in the fourth; offset 0xFFFF marks an unused row. A cell's string follows its formula
    // directly, so one offset serves both. "XYZW" needs five bytes with its terminator and is
    // therefore padded to eight.
    const Bytes text = {2, 0, 0, 0,                      // two slots
                        0xFF, 0xFF, 0, 0,                // row 1 empty
                        0, 0, 0, kSheetFormula | kSheetString,
                        'A', '+', '1', 0,                // formula, padded to 4
                        'X', 'Y', 'Z', 'W', 0, 0, 0, 0}; // string, padded to 8
    want.insert(want.end(), text.begin(), text.end());
    EXPECT_EQ(Item("S1"), want);
}

TEST_F(SheetStoreTest, ValueRecordsComeAndGo)
{
    complex_bcd v = Num(3);
    ASSERT_EQ(SheetSetValue(name_, 3, 1, &v), 0);
    Bytes b = Item("S1");
    // A value in column C makes a table of three 4-byte entries, A and B being empty: 16 + 12 +
    // 140 = 168 bytes.
    EXPECT_EQ(b.size(), 16u + 12u + 140u);
    ASSERT_EQ(SheetSetValue(name_, 3, 1, &v), 0); // overwriting keeps the size
    EXPECT_EQ(Item("S1").size(), b.size());
    complex_bcd got{};
    EXPECT_EQ(SheetGetValue(name_, 3, 1, &got, 0), 1);
    EXPECT_EQ(std::memcmp(&got.re, &v.re, sizeof got.re), 0);
    EXPECT_EQ(SheetGetValue(name_, 3, 2, &got, 0), 0);
    EXPECT_EQ(SheetGetValue(name_, 3, 1, &got, 1), 0); // only region 0 is read
    EXPECT_EQ(SheetClearValues(name_, 3, 1, 1), 1);
    EXPECT_EQ(Item("S1").size(), 16u); // record gone, table trimmed
    // Column 27 and row 1000 are the first ones past the sheet; both are refused with 21.
    EXPECT_EQ(SheetSetValue(name_, 27, 1, &v), 21);
    EXPECT_EQ(SheetSetValue(name_, 1, 1000, &v), 21);
}

TEST_F(SheetStoreTest, ComplexValuesKeepTheirRealPart)
{
    complex_bcd v = Num(4);
    IntToValue(9, &v.im);
    // The complex flag shares byte 0 of the real part. SheetSetValue takes the value by non-const
    // pointer and clears the flag there, so a caller that needs the complex value afterwards has
    // to keep its own copy.
    v.re.b[0] |= kValueComplexFlag;
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
    EXPECT_EQ(v.re.b[0] & kValueComplexFlag, 0); // reduced in the caller's buffer
    oneside_bcd cell{};
    ASSERT_EQ(SheetReadValue(name_, 1, 1, &cell, 0), 1);
    EXPECT_EQ(IsComplexCell(&cell), 0);
}

TEST_F(SheetStoreTest, LineSize)
{
    complex_bcd v = Num(1);
    ASSERT_EQ(SheetSetValue(name_, 1, 5, &v), 0);
    ASSERT_EQ(SheetSetValue(name_, 3, 9, &v), 0);
    // The line size is the last row holding a value, not the number of values: one value in row 5
    // gives 5. A column between used ones and a column past the table both give 0.
    EXPECT_EQ(SheetGetLineSize(name_, 1), 5);
    EXPECT_EQ(SheetGetLineSize(name_, 2), 0);
    EXPECT_EQ(SheetGetLineSize(name_, 3), 9);
    EXPECT_EQ(SheetGetLineSize(name_, 4), 0);
}

TEST_F(SheetStoreTest, FormulaAndStringShareACell)
{
    ASSERT_EQ(SheetSetFormula(name_, 1, 1, T("1+2")), 0);
    ASSERT_EQ(SheetSetString(name_, 1, 1, T("ABC")), 0);
    // "1+2" takes 4 padded bytes and "12345" takes 8, so the string stored behind the formula has
    // to move when the formula grows.
    ASSERT_EQ(SheetSetFormula(name_, 1, 1, T("12345")), 0); // keeps the string
    const TokByte* out = nullptr;
    ASSERT_EQ(SheetGetFormula(name_, 1, 1, &out), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(out), "12345");
    ASSERT_EQ(SheetGetString(name_, 1, 1, &out), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(out), "ABC");
    int length = 0;
    // The text pointer may be null when only the length is wanted; the length leaves out the
    // terminator and padding.
    EXPECT_EQ(SheetGetText(name_, 1, 1, nullptr, kSheetString, &length), 1);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(SheetGetFlags(name_, 1, 1), kSheetFormula | kSheetString);
    // A cell without a formula returns 0 and sets the pointer to null, so the text of the previous
    // call is not left in it.
    EXPECT_EQ(SheetGetFormula(name_, 1, 2, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(SheetStoreTest, TextOnRowFiveMakesFiveSlots)
{
    ASSERT_EQ(SheetSetString(name_, 2, 5, T("Q")), 0);
    const Bytes b = Item("S1");
    // Header, value table (none), text table of 2 entries.
    ASSERT_EQ(b[6], 2);
    // No value table exists, so the text record follows the 16-byte header and the two 4-byte text
    // entries for columns A and B, at 24.
    const std::size_t rec = 16 + 8;
    // Slots run from row 1 to the last row with a text, so row 5 needs five. Its word is at rec +
    // 4 + 4 * 4 = rec + 20, with offset 0 because the empty slots before it own no text bytes.
    EXPECT_EQ(U32(b, rec), 5u);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(U32(b, rec + 4 + 4 * std::size_t(s)), 0x0000FFFFu) << s;
    EXPECT_EQ(U32(b, rec + 20), std::uint32_t(kSheetString) << 24);
}

TEST_F(SheetStoreTest, ClearingStringsKeepsFormulas)
{
    for (int r = 1; r <= 3; ++r) {
        // Each row takes 4 bytes for "AB" and 8 for "CDEFG", so the formulas start at 0, 12 and
        // 24. Once the strings are cleared the texts are packed again, and the formulas must be at
        // 0, 4 and 8.
        ASSERT_EQ(SheetSetFormula(name_, 1, r, T("AB")), 0);
        ASSERT_EQ(SheetSetString(name_, 1, r, T("CDEFG")), 0);
    }
    ASSERT_EQ(SheetClearStrings(name_, 1, 1, 3), 1);
    const Bytes b = Item("S1");
    const std::size_t rec = 16 + 4;
    ASSERT_EQ(U32(b, rec), 3u);
    for (std::uint32_t s = 0; s < 3; ++s)
        EXPECT_EQ(U32(b, rec + 4 + 4 * s), (std::uint32_t(kSheetFormula) << 24) | (4 * s)) << s;
    const TokByte* out = nullptr;
    ASSERT_EQ(SheetGetFormula(name_, 1, 3, &out), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(out), "AB");
    // Clearing the formulas too leaves no record.
    ASSERT_EQ(SheetClearFormulas(name_, 1, 1, 3), 1);
    EXPECT_EQ(Item("S1").size(), 16u);
}

TEST_F(SheetStoreTest, StateAndErrorMark)
{
    ASSERT_EQ(SheetSetString(name_, 1, 1, T("S")), 0);
    // The mark belongs to a formula: a cell with just a string refuses it, and so does an empty
    // cell refuse a state.
    EXPECT_EQ(SheetSetErrorMark(name_, 1, 1), 0); // no formula
    ASSERT_EQ(SheetSetFormula(name_, 1, 2, T("F")), 0);
    EXPECT_EQ(SheetSetErrorMark(name_, 1, 2), 1);
    EXPECT_EQ(SheetHasErrorMark(name_, 1, 2), 1);
    EXPECT_EQ(SheetSetState(name_, 1, 2, 0x11), 1);
    EXPECT_EQ(SheetSetState(name_, 1, 3, 0x11), 0);
    // The mask is a bitwise AND over the stored states: 0x11 & 0x10 leaves 0x10.
    SheetMaskStates(name_, 0x10);
    SheetCellInfo info{};
    info.column = 1;
    info.row = 2;
    SheetGetCellInfo(name_, 1, &info);
    EXPECT_EQ(info.state, 0x10);
    EXPECT_EQ(info.flags, kSheetFormula | kSheetErrorMark);
    // "F" and its terminator take two bytes, padded to four. There are two slots because the last
    // text of the column is in row 2.
    EXPECT_EQ(info.formulaSize, 4u);
    EXPECT_EQ(info.slotCount, 2);
    ASSERT_EQ(SheetSetFormula(name_, 1, 2, T("G")), 0); // a new text clears the mark and state
    EXPECT_EQ(SheetHasErrorMark(name_, 1, 2), 0);
    complex_bcd v = Num(1);
    ASSERT_EQ(SheetSetValue(name_, 1, 2, &v), 0);
    // The cell kind joins the text flags with bit 0, which says that the cell has a value.
    EXPECT_EQ(SheetCellKind(name_, 1, 2), kSheetFormula | 1);
}

TEST_F(SheetStoreTest, InsertingRowsUpToTheLimit)
{
    complex_bcd v = Num(5);
    ASSERT_EQ(SheetSetValue(name_, 1, 998, &v), 0);
    const Bytes before = Item("S1");
    // The value in row 998 would move to row 1000, past the last row 999. The insert must be
    // refused before anything is moved, so the item is compared byte for byte.
    EXPECT_EQ(SheetInsertRows(name_, 1, 1, 2), 33);
    EXPECT_EQ(Item("S1"), before);
    ASSERT_EQ(SheetClearValues(name_, 1, 998, 1), 1);
    // From row 997 the same insert just fits: 997 + 2 = 999. The value in row 3 moves to 5 and the
    // string in row 4 to 6, so values and texts have to shift together.
    ASSERT_EQ(SheetSetValue(name_, 1, 997, &v), 0);
    ASSERT_EQ(SheetSetValue(name_, 1, 3, &v), 0);
    ASSERT_EQ(SheetSetString(name_, 1, 4, T("K")), 0);
    ASSERT_EQ(SheetInsertRows(name_, 1, 1, 2), 0);
    EXPECT_EQ(SheetGetLineSize(name_, 1), 999);
    oneside_bcd cell{};
    EXPECT_EQ(SheetReadValue(name_, 1, 5, &cell, 0), 1);
    EXPECT_EQ(std::memcmp(&cell, &v.re, 12), 0); // the values keep their bytes
    const TokByte* out = nullptr;
    EXPECT_EQ(SheetGetString(name_, 1, 6, &out), 1);
    EXPECT_EQ(SheetInsertRows(name_, 27, 1, 1), 23);
}

TEST_F(SheetStoreTest, DeletingRowsMovesTheRestUp)
{
    complex_bcd v = Num(2);
    for (int r : {1, 2, 3, 6})
        ASSERT_EQ(SheetSetValue(name_, 1, r, &v), 0);
    ASSERT_EQ(SheetSetString(name_, 1, 5, T("Z")), 0);
    // Rows 2 and 3 go. The value in row 6 moves to 4 and the string in row 5 to 3, while row 2 now
    // shows the old row 4, which was empty.
    ASSERT_EQ(SheetDeleteRows(name_, 1, 2, 2), 1);
    EXPECT_EQ(SheetGetLineSize(name_, 1), 4);
    oneside_bcd cell{};
    EXPECT_EQ(SheetReadValue(name_, 1, 2, &cell, 0), 0);
    EXPECT_EQ(SheetReadValue(name_, 1, 1, &cell, 0), 1);
    const TokByte* out = nullptr;
    EXPECT_EQ(SheetGetString(name_, 1, 3, &out), 1);
}

TEST_F(SheetStoreTest, InsertingColumnsPastTwentySixChangesNothing)
{
    complex_bcd v = Num(1);
    ASSERT_EQ(SheetSetValue(name_, 20, 1, &v), 0);
    ASSERT_EQ(SheetSetString(name_, 2, 1, T("A")), 0);
    const Bytes before = Item("S1");
    // Column 20 moved by 7 would be column 27, one past Z. Moved by 6 it lands on 26, and the
    // string in column B moves to column 8.
    EXPECT_EQ(SheetInsertColumns(name_, 1, 7), 33); // the value table would hold 27
    EXPECT_EQ(Item("S1"), before);
    ASSERT_EQ(SheetInsertColumns(name_, 1, 6), 0);
    EXPECT_EQ(SheetGetLineSize(name_, 26), 1);
    const TokByte* out = nullptr;
    EXPECT_EQ(SheetGetString(name_, 8, 1, &out), 1);
    EXPECT_EQ(SheetInsertColumns(name_, 0, 1), 23);
}

TEST_F(SheetStoreTest, DeletingAndClearingColumns)
{
    complex_bcd v = Num(1);
    for (int c : {1, 2, 3})
        ASSERT_EQ(SheetSetValue(name_, c, c, &v), 0);
    // Clearing empties column B but leaves C where it is. Deleting A then shifts the rest left:
    // the empty B becomes column 1 and C, with its value in row 3, becomes column 2.
    ASSERT_EQ(SheetClearColumns(name_, 2, 1), 1);
    EXPECT_EQ(SheetGetLineSize(name_, 2), 0);
    EXPECT_EQ(SheetGetLineSize(name_, 3), 3);
    ASSERT_EQ(SheetDeleteColumns(name_, 1, 1), 1);
    EXPECT_EQ(SheetGetLineSize(name_, 1), 0);
    EXPECT_EQ(SheetGetLineSize(name_, 2), 3);
    // Forty columns from B run past Z; the count is cut to what is left. The last value goes with
    // them, and the sheet shrinks to its header.
    ASSERT_EQ(SheetDeleteColumns(name_, 2, 40), 1); // cut at Z
    EXPECT_EQ(Item("S1").size(), 16u);
}

// Counts as large as an int holds: the row and column ranges are cut or
// refused without any sum overflowing.
TEST_F(SheetStoreTest, HugeCountsAreCutOrRefused)
{
    // The largest 32-bit int: adding a start row or column to it would overflow, so a range check
    // must not form that sum.
    constexpr int kHuge = 2147483647;
    complex_bcd v = Num(1);
    for (int r : {1, 5})
        ASSERT_EQ(SheetSetValue(name_, 1, r, &v), 0);
    ASSERT_EQ(SheetSetString(name_, 1, 3, T("A")), 0);
    // Column D gives the column deletion below something to remove, while column A shows that
    // columns before the start are kept.
    ASSERT_EQ(SheetSetValue(name_, 4, 1, &v), 0);
    const Bytes before = Item("S1");
    EXPECT_EQ(SheetInsertRows(name_, 1, 1, kHuge), 33);
    EXPECT_EQ(SheetClearValues(name_, 1, 2, kHuge), 1); // past row 999: nothing cleared
    EXPECT_EQ(Item("S1"), before);
    ASSERT_EQ(SheetDeleteRows(name_, 1, 2, kHuge), 1);
    EXPECT_EQ(SheetGetLineSize(name_, 1), 5); // values stay, the texts go
    const TokByte* out = nullptr;
    EXPECT_EQ(SheetGetString(name_, 1, 3, &out), 0);
    ASSERT_EQ(SheetDeleteColumns(name_, 2, kHuge), 1); // cut at Z
    EXPECT_EQ(SheetGetLineSize(name_, 1), 5);
    EXPECT_EQ(SheetGetLineSize(name_, 4), 0);
    ASSERT_EQ(SheetClearColumns(name_, 1, kHuge), 1);
    EXPECT_EQ(Item("S1").size(), 16u);
}

TEST_F(SheetStoreTest, FindingFormulas)
{
    // The search runs down one column and then on to the next. A formula in the last row of B
    // followed by one in C1 tests the step between columns.
    ASSERT_EQ(SheetSetFormula(name_, 2, 999, T("B")), 0);
    ASSERT_EQ(SheetSetFormula(name_, 3, 1, T("C")), 0);
    ASSERT_EQ(SheetSetFormula(name_, 3, 4, T("D")), 0);
    // A formula is found when its state has no bits outside the mask. State 0x01 is therefore
    // passed over with mask 0 and found with mask 0x01; state 0 passes with either.
    ASSERT_EQ(SheetSetState(name_, 3, 4, 0x01), 1);
    int c = 0, r = 0;
    const TokByte* text = nullptr;
    ASSERT_EQ(SheetFindFirstFormula(name_, &c, &r, &text, 0), 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 999);
    ASSERT_EQ(SheetFindNextFormula(name_, &c, &r, &text, 0), 1); // continues at C1
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(SheetFindNextFormula(name_, &c, &r, &text, 0), 0); // C4's state is outside the mask
    EXPECT_EQ(text, nullptr);
    // The position is set again so that this search starts at C1 whatever the failed one left in
    // it.
    c = 3;
    r = 1;
    ASSERT_EQ(SheetFindNextFormula(name_, &c, &r, &text, 0x01), 1);
    EXPECT_EQ(r, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "D");

    // The search goes on only after a cell of the sheet; from anywhere else it finds nothing.
    const struct {
        int column, row;
    } outside[] = {{0, 1}, {0, 0}, {-5, 3}, {1, -1}, {27, 1}, {1, 1000}};
    for (const auto& cell : outside) {
        c = cell.column;
        r = cell.row;
        // A non-null pointer beforehand shows that a refused search sets it to null itself, while
        // the column and row stay as the caller gave them.
        text = reinterpret_cast<const TokByte*>("x");
        EXPECT_EQ(SheetFindNextFormula(name_, &c, &r, &text, 0xFF), 0) << cell.column << "," << cell.row;
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(c, cell.column);
        EXPECT_EQ(r, cell.row);
    }
}

TEST_F(SheetStoreTest, EmptyTextsAreKeptAsEmptyTexts)
{
    ASSERT_EQ(SheetSetFormula(name_, 1, 1, T("")), 0);
    ASSERT_EQ(SheetSetString(name_, 1, 2, T("")), 0);
    ASSERT_EQ(SheetSetFormula(name_, 1, 3, T("A")), 0);
    // Starting from -1 shows that the length 0 is really written. An empty text still has a slot
    // and a terminator, so it differs from a cell without text.
    int length = -1;
    ASSERT_EQ(SheetGetText(name_, 1, 1, nullptr, kSheetFormula, &length), 1);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(SheetGetText(name_, 1, 2, nullptr, kSheetString, &length), 1);
    EXPECT_EQ(length, 0);
    const TokByte* out = nullptr;
    ASSERT_EQ(SheetGetFormula(name_, 1, 1, &out), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(out), "");
    // The formula in row 3 lies behind the two empty texts, so it reads correctly only if their
    // bytes are counted in its offset.
    ASSERT_EQ(SheetGetFormula(name_, 1, 3, &out), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(out), "A");
    const Bytes item = Item("S1");
    EXPECT_TRUE(SheetItemIsSound(item.data(), std::uint32_t(item.size())));
}

TEST_F(SheetStoreTest, LongTextsAreCutWithATerminator)
{
    std::string longText(300, '7');
    ASSERT_EQ(SheetSetFormula(name_, 1, 1, T(longText.c_str())), 0);
    ASSERT_EQ(SheetSetString(name_, 1, 1, T(longText.c_str())), 0);
    const TokByte* out = nullptr;
    ASSERT_EQ(SheetGetFormula(name_, 1, 1, &out), 1);
    // SheetGetFormula gives at most 254 characters, SheetGetString 255. SheetFindFirstFormula
    // gives 255 of the same formula, so the shorter limit applies on reading and not to what is
    // stored.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(out)), 254u);
    ASSERT_EQ(SheetGetString(name_, 1, 1, &out), 1);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(out)), 255u);
    int c = 0, r = 0;
    ASSERT_EQ(SheetFindFirstFormula(name_, &c, &r, &out, 0), 1);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(out)), 255u);
    // A two-byte token is never split at the cut.
    std::string tokens(253, '1');
    // 253 digits and a two-byte token make 255 bytes, which a string can hold. The formula limit
    // of 254 would fall inside the token, so the whole token is dropped and 253 remain.
    tokens += "\x7F\x40";
    ASSERT_EQ(SheetSetString(name_, 1, 2, T(tokens.c_str())), 0);
    ASSERT_EQ(SheetGetString(name_, 1, 2, &out), 1);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(out)), 255u);
    ASSERT_EQ(SheetSetFormula(name_, 1, 2, T(tokens.c_str())), 0);
    ASSERT_EQ(SheetGetFormula(name_, 1, 2, &out), 1);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(out)), 253u);
}

TEST_F(SheetStoreTest, PuttingAListAlongARow)
{
    ASSERT_EQ(ListCreate(1, 1, 5), MCS_OK);
    for (int i = 1; i <= 5; ++i) {
        complex_bcd v = Num(10 * i);
        ASSERT_EQ(ListSetElement(1, 1, i, &v), MCS_OK);
    }
    // H1 lies directly behind the five cells C1 to G1 that the list fills, so it shows whether one
    // cell too many is written.
    complex_bcd keep = Num(99);
    ASSERT_EQ(SheetSetValue(name_, 8, 1, &keep), 0);
    ASSERT_EQ(SheetSetString(name_, 4, 1, T("old")), 0);
    ASSERT_EQ(SheetSetFormula(name_, 2, 1, T("B")), 0);
    // SheetPutList takes no direction argument; with setup byte 80 at 1 the list is laid along row
    // 1.
    SetupSetByte(80, 1);
    ASSERT_EQ(SheetPutList(name_, 1, 1, 3, 1), 0);
    EXPECT_EQ(ListGetSize(1, 1), 0); // the list is gone
    for (int c = 3; c <= 7; ++c) {
        complex_bcd got{};
        // Column c receives element c - 2: C1 holds 10 and G1 holds 50.
        const complex_bcd want = Num(10 * (c - 2));
        ASSERT_EQ(SheetGetValue(name_, c, 1, &got, 0), 1) << c;
        EXPECT_EQ(std::memcmp(&got.re, &want.re, sizeof got.re), 0) << c;
    }
    const TokByte* out = nullptr;
    EXPECT_EQ(SheetGetString(name_, 4, 1, &out), 0);  // cleared
    EXPECT_EQ(SheetGetFormula(name_, 2, 1, &out), 1); // outside: kept
    complex_bcd got{};
    EXPECT_EQ(SheetGetValue(name_, 8, 1, &got, 0), 1);
    EXPECT_EQ(SheetPutList(name_, 1, 1, 27, 1), 21);
}

TEST_F(SheetStoreTest, SheetsThatDoNotFitTheirItemAreRefused)
{
    complex_bcd v = Num(1);
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
    ASSERT_EQ(SheetSetString(name_, 1, 1, T("ABC")), 0);
    const Bytes good = Item("S1");
    ASSERT_TRUE(SheetItemIsSound(good.data(), std::uint32_t(good.size())));
    struct Change {
        const char* what;
        std::size_t at;
        std::uint8_t byte;
    };
    // The good item has its value entry at 16, text entry at 20, value record at 24 and text
    // record at 24 + 140 = 164. Each change breaks one agreement: 0x90 is 144 where the record
    // takes 140, the extra bitmap bit claims a second value with one stored, 64 slots exceed the
    // record, and offset 8 lies past the four text bytes.
    const Change changes[] = {
        {"value table of 27", 2, 27},     {"negative table", 3, 0x80},      {"region size", 8, 0xFF},
        {"value entry", 16, 0x90},        {"text entry", 20, 0xFF},         {"bitmap bit", 24 + 2, 0x01},
        {"slot count", 24 + 140, 0x40},   {"slot offset", 24 + 144, 0x08},
    };
    for (const auto& c : changes) {
        Bytes bad = good;
        bad[c.at] = c.byte;
        EXPECT_FALSE(SheetItemIsSound(bad.data(), std::uint32_t(bad.size()))) << c.what;
        ASSERT_EQ(McsCreateByName("@SSHEET", "BAD", std::uint32_t(bad.size()), bad.data()), MCS_OK);
        char name[9] = "BAD";
        // SheetCheck gives 1 here as it does for a missing sheet, yet the write is refused with 64
        // instead of creating a new one. A result of 1 therefore doesn't mean that the name is
        // free.
        EXPECT_EQ(SheetCheck("BAD"), 1) << c.what;
        EXPECT_EQ(SheetSetValue(name, 2, 2, &v), 64) << c.what;
        EXPECT_EQ(SheetGetLineSize(name, 1), 0) << c.what;
        // Neither the refused write nor the read may alter the item, so its bytes stay as they
        // were.
        EXPECT_EQ(Item("BAD"), bad) << c.what;
        McsDeleteByName("@SSHEET", "BAD");
    }
    // A text without its terminator inside the record.
    Bytes bad = good;
    // The last four bytes are "ABC" and its terminator; with all of them overwritten the text
    // would run out of the record.
    std::memset(bad.data() + bad.size() - 4, 'x', 4);
    EXPECT_FALSE(SheetItemIsSound(bad.data(), std::uint32_t(bad.size())));
    // Fifteen bytes are less than the header, so the size must be checked before any header field
    // is read.
    EXPECT_FALSE(SheetItemIsSound(good.data(), 15));
}

// A value cell of the item that holds no value (a file or another program may
// leave any bytes: a sign code that is none, a matrix reference, an error of
// no error number, an error cell with bytes past its number) reads as Math
// ERROR wherever it is read; a whole write of the sheet writes it so, the
// store never writes such a cell, and the item's bytes mended on their own are
// the bytes that write gives.
TEST_F(SheetStoreTest, CellsThatHoldNoValueReadAsMathError)
{
    complex_bcd v = Num(5);
    for (int row = 1; row <= 5; ++row)
        ASSERT_EQ(SheetSetValue(name_, 1, row, &v), 0);
    Bytes bad = Item("S1");
    const std::size_t first = 16 + 4 + 128; // header, value table, bitmap
    const std::uint8_t cells[4][12] = {
        {0x41, 0x12, 0x89, 0x30, 0x00, 0x6D, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x00},
        {0x30, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x00},
        {0xF0, 0x99},
        {0xF0, 0x03, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA},
    };
    for (int k = 0; k < 4; ++k)
        std::memcpy(bad.data() + first + 12 * (k + 1), cells[k], 12);
    // Soundness covers the layout: table counts, sizes, offsets and terminators. Bytes inside a
    // value cell don't make a sheet unsound; they are dealt with when the cell is read.
    ASSERT_TRUE(SheetItemIsSound(bad.data(), std::uint32_t(bad.size())));
    // The item is replaced through the item interface, so the reads below have to decode these
    // bytes and not the values written earlier.
    McsDeleteByName("@SSHEET", "S1");
    ASSERT_EQ(McsCreateByName("@SSHEET", "S1", std::uint32_t(bad.size()), bad.data()), MCS_OK);

    complex_bcd mathError{};
    MakeErrorResult(kErrMath, &mathError);
    SheetWindow window{};
    SheetGetWindow(name_, 1, 1, &window);
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        // Row 1 was left alone and must still read as 5; rows 2 to 5 were overwritten with the
        // four cells above.
        const complex_bcd& want = row == 1 ? v : mathError;
        complex_bcd got{};
        ASSERT_EQ(SheetGetValue(name_, 1, row, &got, 0), 1);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
        oneside_bcd cell{};
        ASSERT_EQ(SheetReadValue(name_, 1, row, &cell, 0), 1);
        EXPECT_EQ(std::memcmp(&cell, &want.re, sizeof cell), 0);
        // The window starts at A1 and is stored column by column, so its first five cells are A1
        // to A5.
        EXPECT_EQ(std::memcmp(&window.cells[row - 1].value, &want.re, sizeof cell), 0);
    }

    Bytes mended = bad;
    EXPECT_EQ(SheetItemMendValues(mended.data(), std::uint32_t(mended.size())), 4);
    complex_bcd w = Num(6);
    // A value in B adds a table entry, which changes the layout and so forces a whole write.
    // Column A's record moves from 16 + 4 = 20 to 16 + 8 = 24, which is why the comparison uses
    // different starts.
    ASSERT_EQ(SheetSetValue(name_, 2, 1, &w), 0); // a new column: the sheet written whole
    const Bytes written = Item("S1");
    ASSERT_GE(written.size(), mended.size());
    EXPECT_TRUE(std::equal(mended.begin() + 20, mended.end(), written.begin() + 24)) << "column A as mended";
    // Mending again finds nothing to change: the Math ERROR cells it wrote are valid values.
    EXPECT_EQ(SheetItemMendValues(mended.data(), std::uint32_t(mended.size())), 0);

    complex_bcd noValue{};
    std::memcpy(noValue.re.b, cells[0], 12);
    ASSERT_EQ(SheetSetValue(name_, 1, 5, &noValue), 0);
    oneside_bcd stored{};
    ASSERT_EQ(SheetReadValue(name_, 1, 5, &stored, 0), 1);
    EXPECT_EQ(std::memcmp(&stored, &mathError.re, sizeof stored), 0);
    // A line of values (a list put into the sheet) is written the same way.
    const complex_bcd line[2] = {noValue, w};
    ASSERT_EQ(SheetSetLineValues(name_, 3, 1, 0, 2, line, 2), 0);
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        const oneside_bcd& want = row == 1 ? mathError.re : w.re;
        ASSERT_EQ(SheetReadValue(name_, 3, row, &stored, 0), 1);
        EXPECT_EQ(std::memcmp(&stored, &want, sizeof stored), 0);
    }
}

// Every operation on a sheet whose decoded form the store kept, and the same
// operations with the kept form thrown away before each (a read of another
// sheet), leave the same item bytes: the values and states written in place
// are the bytes a whole write gives.
TEST_F(SheetStoreTest, WritesInPlaceGiveTheBytesOfWholeWrites)
{
    char other[9] = "S2";
    std::vector<Bytes> results;
    // The first pass lets the store work from its kept form; the second drops that form after each
    // step. Both start with the sheet deleted, so their results can be compared directly.
    for (bool forget : {false, true}) {
        McsDeleteByName("@SSHEET", name_);
        const auto step = [&] {
            if (forget) {
                oneside_bcd cell{};
                SheetReadValue(other, 1, 1, &cell, 0);
            }
        };
        for (int row = 1; row <= 12; ++row) {
            complex_bcd v = Num(row);
            // The column cycles with the row: row 1 goes to B, row 2 to C, row 3 to A. The values
            // are thus spread over three records, with formulas beside them in B.
            ASSERT_EQ(SheetSetValue(name_, 1 + row % 3, row, &v), 0);
            step();
            ASSERT_EQ(SheetSetFormula(name_, 2, row, T("=A1")), 0);
            step();
        }
        for (int row = 12; row >= 1; row -= 2) {
            complex_bcd v = Num(100 + row);
            // These cells already hold values from the first loop, so the sizes stay the same and
            // the write can go in place.
            ASSERT_EQ(SheetSetValue(name_, 1 + row % 3, row, &v), 0);
            step();
            ASSERT_EQ(SheetSetState(name_, 2, row, 0x10 | (row & 1)), 1);
            step();
        }
        SheetMaskStates(name_, 0x10);
        step();
        results.push_back(Item(name_));
        oneside_bcd cell{};
        // Row 12 was written to column 1 + 12 % 3 = 1, with 100 + 12 = 112. This rules out two
        // passes that agree on a wrong result.
        ASSERT_EQ(SheetReadValue(name_, 1, 12, &cell, 0), 1);
        complex_bcd expected = Num(112);
        EXPECT_EQ(std::memcmp(&cell, &expected.re, 12), 0);
    }
    EXPECT_EQ(results[0], results[1]);
}

// A sheet item changed by anyone but the store (here straight through main
// memory) is read as it is now, not as the store last decoded it.
TEST_F(SheetStoreTest, AnItemChangedBehindTheStoreIsReadAfresh)
{
    complex_bcd v = Num(5);
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
    oneside_bcd cell{};
    // This read makes sure the store has a decoded form of the sheet before its item is changed
    // from outside.
    ASSERT_EQ(SheetReadValue(name_, 1, 1, &cell, 0), 1);
    Bytes item = Item(name_);
    // The value's first digits: 5 becomes 7 in the item's value record.
    const std::size_t at = item.size() - 12;
    complex_bcd seven = Num(7);
    std::memcpy(item.data() + at, seven.re.b, 12);
    // The write ends exactly at the end of the item, which is reported as MCS_WRITE_TO_END; here
    // that is the expected success result, not an error.
    ASSERT_EQ(McsWriteByName("@SSHEET", name_, 12, item.data() + at, static_cast<std::uint32_t>(at)), MCS_WRITE_TO_END);
    ASSERT_EQ(SheetReadValue(name_, 1, 1, &cell, 0), 1);
    EXPECT_EQ(std::memcmp(&cell, &seven.re, 12), 0);
}

// A sound item in another form than the store's own (bytes after its
// regions, a stray state in an unused slot word) is written whole by every
// change, as a sheet the store did not keep: the in-place writes give the
// same bytes as the same change made to the store's own form.
TEST_F(SheetStoreTest, ChangesToAnItemInAnotherFormWriteItWhole)
{
    complex_bcd v = Num(1);
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
    ASSERT_EQ(SheetSetFormula(name_, 2, 3, T("=A1")), 0);
    const Bytes own = Item(name_);
    // Column 2's slot words: the value record (128 + 12), then column 1's
    // empty text record, then column 2's count and its rows 1-3.
    const std::size_t tables = 16 + 4 * (1 + 2);
    const std::size_t row1Word = tables + 140 + 4;
    ASSERT_EQ(U32(own, row1Word) & 0xFFFFu, 0xFFFFu) << "row 1 of column 2 is unused";
    Bytes trailing = own;
    trailing.insert(trailing.end(), {1, 2, 3, 4});
    Bytes strayState = own;
    // The third byte of a slot word is the state. The offset stays 0xFFFF, so the slot is still
    // unused and the item still sound.
    strayState[row1Word + 2] = 0x10;
    const std::pair<const char*, Bytes> forms[] = {{"trailing bytes", trailing}, {"stray slot state", strayState}};
    struct Change {
        const char* what;
        void (*apply)(char* name);
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The mask case
    // changes no state, yet the item must still come out in the store's own form.
    const Change changes[] = {
        {"state", [](char* name) { SheetSetState(name, 2, 3, 0x10); }},
        {"value in its place", [](char* name) { complex_bcd nine = Num(9); SheetSetValue(name, 1, 1, &nine); }},
        {"mask of unchanged states", [](char* name) { SheetMaskStates(name, 0); }},
    };
    for (const auto& [form, bytes] : forms) {
        ASSERT_TRUE(SheetItemIsSound(bytes.data(), std::uint32_t(bytes.size()))) << form;
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(form) + ", " + change.what);
            // Both items are made anew for each change, so one change can't hide the odd bytes
            // from the next.
            McsDeleteByName("@SSHEET", "ODD");
            McsDeleteByName("@SSHEET", "OWN");
            ASSERT_EQ(McsCreateByName("@SSHEET", "ODD", std::uint32_t(bytes.size()), bytes.data()), MCS_OK);
            ASSERT_EQ(McsCreateByName("@SSHEET", "OWN", std::uint32_t(own.size()), own.data()), MCS_OK);
            char odd[9] = "ODD", ownName[9] = "OWN";
            oneside_bcd cell{};
            SheetReadValue(odd, 1, 1, &cell, 0); // read first, as the engine does
            change.apply(odd);
            // The same change to an item in the store's own form gives the bytes to expect.
            change.apply(ownName);
            EXPECT_EQ(Item("ODD"), Item("OWN"));
        }
    }
}

// The state and value writes that go to the item in place are changes of
// main memory like any other: they set its change marks, and an item that is
// protected or in use refuses them (and keeps its bytes) as a whole write does.
TEST_F(SheetStoreTest, WritesInPlaceAreChangesOfMainMemory)
{
    // The marks count as set when all 16 mark bytes in the arena header are 0xFF.
    const auto marksSet = [] {
        for (std::uint32_t i = 0; i < 16; ++i)
            if (*McsArenaAt(kMcsHdrChangeMarks + i) != 0xFF)
                return false;
        return true;
    };
    // Sets the flags directly in the item's entry and looks the entry up on each call, because
    // deleting and creating items can move it. A failed ASSERT leaves just this lambda, not the
    // test.
    const auto setFlags = [](std::uint8_t flags) {
        McsItemEntry* entry = nullptr;
        ASSERT_EQ(McsLookupItem("@SSHEET", "S1", nullptr, &entry, nullptr, nullptr), MCS_CORE_OK);
        entry->flags = flags;
    };
    struct Change {
        const char* what;
        int (*apply)(char* name); // 1 when the store reports success
    };
    // The counter gives a new number on each call. If the same value were written again, unchanged
    // bytes would not show that a protected item had refused it.
    const Change changes[] = {
        {"state", [](char* name) { return SheetSetState(name, 2, 1, 0x10); }},
        {"value in its place", [](char* name) { static int k = 9; complex_bcd next = Num(++k); return SheetSetValue(name, 1, 1, &next) == 0 ? 1 : 0; }},
        {"mask of states", [](char* name) { SheetMaskStates(name, 0); return 1; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        McsDeleteByName("@SSHEET", name_);
        complex_bcd v = Num(1);
        ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
        ASSERT_EQ(SheetSetFormula(name_, 2, 1, T("=A1")), 0);
        ASSERT_EQ(SheetSetState(name_, 2, 1, 1), 1);
        oneside_bcd cell{};
        ASSERT_EQ(SheetReadValue(name_, 1, 1, &cell, 0), 1); // the store keeps the sheet
        McsClearCache();
        EXPECT_EQ(change.apply(name_), 1);
        EXPECT_TRUE(marksSet()) << "a change of main memory without its marks";
        for (std::uint8_t flags : {0x01, 0x02}) {
            // Puts the state back to 1 before each try, so that both the new state and the mask
            // would change a byte if they were let through.
            ASSERT_EQ(SheetSetState(name_, 2, 1, 1), 1);
            // Reading first gives the store a decoded form, so the refused change is tried on the
            // path that writes in place.
            ASSERT_EQ(SheetReadValue(name_, 1, 1, &cell, 0), 1);
            const Bytes before = Item(name_);
            setFlags(flags);
            change.apply(name_);
            EXPECT_EQ(Item(name_), before) << "flags " << int(flags);
            // The flags have to be cleared again, or the state write of the next round would be
            // refused as well.
            setFlags(0);
        }
    }
}

TEST_F(SheetStoreTest, WindowCopiesValuesTextsAndFlagsColumnByColumn)
{
    complex_bcd v = Num(7);
    ASSERT_EQ(SheetSetValue(name_, 2, 3, &v), 0);
    ASSERT_EQ(SheetSetFormula(name_, 3, 3, T("=B3*2")), 0);
    complex_bcd w = Num(14);
    ASSERT_EQ(SheetSetValue(name_, 3, 3, &w), 0);
    ASSERT_EQ(SheetSetString(name_, 5, 7, T("\"ABC")), 0);
    ASSERT_EQ(SheetSetErrorMark(name_, 3, 3), 1);

    SheetWindow window;
    // The fill makes old bytes visible: cells without content have to be cleared by the call
    // itself.
    std::memset(&window, 0xA5, sizeof window);
    SheetGetWindow(name_, 2, 3, &window);
    // A cell's index is its column offset times 5 plus its row offset. From B3, C3 is 1 * 5 + 0 =
    // 5 and E7 is 3 * 5 + 4 = 19.
    const SheetWindowCell& value = window.cells[0];           // B3
    const SheetWindowCell& formula = window.cells[1 * 5 + 0]; // C3
    const SheetWindowCell& string = window.cells[3 * 5 + 4];  // E7
    EXPECT_EQ(value.hasValue, 1);
    EXPECT_EQ(std::memcmp(&value.value, &v.re, sizeof value.value), 0);
    EXPECT_EQ(value.hasFormula + value.hasString + value.flags, 0);
    EXPECT_EQ(formula.hasValue, 1);
    EXPECT_EQ(formula.hasFormula, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(formula.formula), "=B3*2");
    EXPECT_EQ(formula.flags, kSheetFormula | kSheetErrorMark);
    EXPECT_EQ(string.hasString, 1);
    EXPECT_EQ(string.hasValue + string.hasFormula, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(string.string), "\"ABC");
    EXPECT_EQ(string.flags, kSheetString);
    int used = 0;
    for (const SheetWindowCell& cell : window.cells)
        used += cell.hasValue + cell.hasFormula + cell.hasString;
    // B3 adds one for its value, C3 two for value and formula, and E7 one for its string.
    EXPECT_EQ(used, 4) << "the empty cells of the window stay empty";

    // Copies: a later change of the sheet leaves the window as it was.
    ASSERT_EQ(SheetSetFormula(name_, 3, 3, T("=1")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(formula.formula), "=B3*2");
}

TEST_F(SheetStoreTest, WindowIsEmptyForABadStartCellOrAMissingSheet)
{
    complex_bcd v = Num(1);
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
    const SheetWindow empty{};
    SheetWindow window;
    // The start cells lie one step outside each edge of the sheet: columns 0 and 27, rows 0 and
    // 1000.
    for (const auto& [column, row] : {std::pair{0, 1}, std::pair{27, 1}, std::pair{1, 0}, std::pair{1, 1000}}) {
        std::memset(&window, 0xA5, sizeof window);
        SheetGetWindow(name_, column, row, &window);
        // The whole structure is compared with a zeroed one, so a refused window has to be cleared
        // completely, not just its flags.
        EXPECT_EQ(std::memcmp(&window, &empty, sizeof window), 0) << column << "," << row;
    }
    char missing[9] = "NOSUCH";
    std::memset(&window, 0xA5, sizeof window);
    SheetGetWindow(missing, 1, 1, &window);
    EXPECT_EQ(std::memcmp(&window, &empty, sizeof window), 0);
    // This differs from SheetReadLine, which creates a missing sheet.
    EXPECT_EQ(SheetCheck("NOSUCH"), 1) << "reading a window creates no sheet";
}

TEST_F(SheetStoreTest, WindowPastTheLastColumnOrRowKeepsThoseCellsEmpty)
{
    complex_bcd v = Num(3);
    ASSERT_EQ(SheetSetValue(name_, 26, 999, &v), 0);
    SheetWindow window;
    // The window covers four columns and five rows from Y998, so it reaches past both Z and row
    // 999. Z999 has index 1 * 5 + 1 = 6, the one the loop leaves out.
    SheetGetWindow(name_, 25, 998, &window);
    EXPECT_EQ(window.cells[1 * 5 + 1].hasValue, 1); // Z999
    for (int i = 0; i < 20; ++i)
        if (i != 6) {
            EXPECT_EQ(window.cells[i].hasValue, 0) << i;
        }
}

TEST_F(SheetStoreTest, LineReadGivesWhatCellByCellReadsGive)
{
    complex_bcd v = Num(7), w = Num(-2);
    ASSERT_EQ(SheetSetValue(name_, 2, 995, &v), 0);
    ASSERT_EQ(SheetSetFormula(name_, 2, 996, T("=B995")), 0);
    ASSERT_EQ(SheetSetValue(name_, 2, 996, &w), 0);
    ASSERT_EQ(SheetSetErrorMark(name_, 2, 996), 1);
    ASSERT_EQ(SheetSetString(name_, 2, 998, T("\"AB")), 0);
    ASSERT_EQ(SheetSetValue(name_, 2, 999, &v), 0);
    ASSERT_EQ(SheetSetValue(name_, 26, 999, &w), 0);
    struct Case {
        int column, row, alongRow, count;
    };
    // Down the last rows of B and past them, along row 999 past Z, and a
    // column with nothing in it.
    for (const Case& c : {Case{2, 994, 0, 8}, Case{1, 999, 1, 28}, Case{3, 990, 0, 10}}) {
        std::vector<SheetLineCell> cells(std::size_t(c.count));
        std::memset(cells.data(), 0xA5, cells.size() * sizeof(SheetLineCell));
        ASSERT_EQ(SheetReadLine(name_, c.column, c.row, c.alongRow, c.count, cells.data()), 1);
        for (int i = 0; i < c.count; ++i) {
            const int column = c.alongRow ? c.column + i : c.column, row = c.alongRow ? c.row : c.row + i;
            // Starts at zero, so for a cell without a value the comparison below also demands that
            // the line read gives a zeroed value.
            complex_bcd one{};
            const int has = SheetGetValue(name_, column, row, &one, 0);
            EXPECT_EQ(cells[std::size_t(i)].kind, SheetCellKind(name_, column, row)) << column << "," << row;
            EXPECT_EQ(cells[std::size_t(i)].kind & 1, has) << column << "," << row;
            EXPECT_EQ(std::memcmp(&cells[std::size_t(i)].value, &one, sizeof one), 0) << column << "," << row;
        }
    }

    // A run in no column reads as empty.
    SheetLineCell none[2];
    // Column 0 is outside the sheet, yet the call returns 1: the result tells whether the sheet
    // could be read, not whether the run lies in it.
    std::memset(none, 0xA5, sizeof none);
    ASSERT_EQ(SheetReadLine(name_, 0, 1, 0, 2, none), 1);
    EXPECT_EQ(none[0].kind + none[1].kind, 0);

    // A missing sheet is created and read as empty; an item that is no
    // sheet reads as empty.
    SheetLineCell cell{};
    char missing[9] = "NEW";
    EXPECT_EQ(SheetReadLine(missing, 1, 1, 0, 1, &cell), 1);
    EXPECT_EQ(cell.kind, 0);
    EXPECT_EQ(SheetCheck("NEW"), 0);
    ASSERT_EQ(McsCreateByName("@SSHEET", "OTHER", 4, "\x02\0\0\0"), MCS_OK);
    char other[9] = "OTHER";
    std::memset(&cell, 0xA5, sizeof cell);
    // With an item that is no sheet the result is 0, but the output cell is still cleared, so a
    // caller that ignores the result sees an empty cell.
    EXPECT_EQ(SheetReadLine(other, 1, 1, 0, 1, &cell), 0);
    const SheetLineCell empty{};
    EXPECT_EQ(std::memcmp(&cell, &empty, sizeof cell), 0);
}

TEST_F(SheetStoreTest, LineWriteGivesTheBytesOfCellByCellWrites)
{
    struct Case {
        const char* what;
        int column, row, alongRow, count, valueCount;
    };
    // When valueCount is less than count, the remaining cells are cleared. The second case writes
    // A995 and A996 and clears A997 to A999. The fourth writes A2 and clears B2 to D2, which takes
    // the only value of column C.
    const Case cases[] = {
        {"down a new column", 3, 1, 0, 5, 5},
        {"down the last rows, the rest cleared", 1, 995, 0, 5, 2},
        {"along a row into new columns", 20, 4, 1, 7, 4},
        {"a row whose cleared cells empty their columns", 1, 2, 1, 4, 1},
        {"clearing only", 2, 1, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char ours[9] = "LINE", byCell[9] = "CELLS";
        // Both sheets start with the same contents, so a difference at the end can come only from
        // the way the run was written.
        for (char* name : {ours, byCell}) {
            SheetDelete(name);
            ASSERT_EQ(SheetCreate(name), 1);
            // Values the run overwrites or clears, and one beside it.
            for (int k = 1; k <= 3; ++k) {
                complex_bcd v = Num(100 + k);
                ASSERT_EQ(SheetSetValue(name, k, 2, &v), 0);
                ASSERT_EQ(SheetSetValue(name, 1, 995 + k, &v), 0);
                ASSERT_EQ(SheetSetValue(name, 2, k, &v), 0);
            }
            ASSERT_EQ(SheetSetString(name, 2, 2, T("\"S")), 0);
        }
        std::vector<complex_bcd> values;
        for (int i = 0; i < c.valueCount; ++i)
            values.push_back(Num(i * 3 - 4));
        // SheetSetValue takes a non-const pointer and can change the value, so the cell-by-cell
        // writes use their own copy.
        std::vector<complex_bcd> copy = values;
        ASSERT_EQ(SheetSetLineValues(ours, c.column, c.row, c.alongRow, c.count, values.data(), c.valueCount), 0);
        for (int i = 0; i < c.count; ++i) {
            const int column = c.alongRow ? c.column + i : c.column, row = c.alongRow ? c.row : c.row + i;
            if (i < c.valueCount)
                ASSERT_EQ(SheetSetValue(byCell, column, row, &copy[std::size_t(i)]), 0);
            else
                SheetClearValues(byCell, column, row, 1);
        }
        // Equal bytes also mean equal tables: the line write must trim emptied columns just as the
        // single clears do.
        EXPECT_EQ(Item("LINE"), Item("CELLS"));
        EXPECT_TRUE(SheetItemIsSound(Item("LINE").data(), std::uint32_t(Item("LINE").size())));
    }
}

TEST_F(SheetStoreTest, RefusedLineWritesChangeNothing)
{
    complex_bcd v = Num(5);
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
    const Bytes before = Item("S1");
    const complex_bcd values[3] = {Num(1), Num(2), Num(3)};
    // Past row 999 or column Z, and more values than cells.
    EXPECT_EQ(SheetSetLineValues(name_, 1, 998, 0, 3, values, 3), 21);
    // The run would end in column 27 although its one value fits in column 25: the range is judged
    // by the number of cells, not of values.
    EXPECT_EQ(SheetSetLineValues(name_, 25, 1, 1, 3, values, 1), 21);
    EXPECT_EQ(SheetSetLineValues(name_, 0, 1, 0, 1, values, 1), 21);
    EXPECT_EQ(SheetSetLineValues(name_, 1, 1, 0, 2, values, 3), 21);
    EXPECT_EQ(Item("S1"), before);
    // Main memory full: a run that needs a new column record is refused whole.
    ASSERT_GT(FillMainMemory(), 0u);
    // Column B has no value record yet, so the item would have to grow by a table entry and a
    // record.
    EXPECT_EQ(SheetSetLineValues(name_, 2, 1, 0, 3, values, 3), MCS_ERR_NO_ROOM);
    EXPECT_EQ(Item("S1"), before);
    complex_bcd read{};
    // If the store kept the decoded form it had already changed, B1 would read as present although
    // the item never received it.
    EXPECT_EQ(SheetGetValue(name_, 2, 1, &read, 0), 0) << "the store reads the item afresh";
    // Overwriting values needs no room.
    EXPECT_EQ(SheetSetLineValues(name_, 1, 1, 0, 1, values + 2, 1), 0);
    ASSERT_EQ(SheetGetValue(name_, 1, 1, &read, 0), 1);
    EXPECT_EQ(std::memcmp(&read.re, &values[2].re, sizeof read.re), 0);
}

} // namespace

}  // namespace sheet_store_test
