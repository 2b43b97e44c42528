// Recursion formulas, the recursion type and its transit in the formulas'
// flags, and the recursion table's columns.
#include "McsMemoryTest.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace recursion_items_test {

namespace {

// Only a change of pointer type: the text is not copied and keeps its closing zero.
const TokByte* T(const char* s) { return reinterpret_cast<const TokByte*>(s); }

// Only the real part is converted; the rest of the value stays zero.
complex_bcd C(int n)
{
    complex_bcd v{};
    IntToValue(std::int16_t(n), &v.re);
    return v;
}

// The table cell's value as an integer, or -1 when it is not the value n of
// any small n.
int Cell(int row, int column)
{
    complex_bcd v{};
    // Rows and columns count from 0 here and from 1 in the matrix calls, so cell (0, 0) is element
    // (1, 1). -2 marks a cell that cannot be read, apart from -1 for an unexpected value.
    if (MatGetElement(kRecurTableMatrix, row + 1, column + 1, &v) != 0)
        return -2;
    // Tries 0 to 99 and compares the bytes of the real part; the imaginary part is not looked at.
    for (int n = 0; n < 100; ++n) {
        const complex_bcd c = C(n);
        if (std::memcmp(&v.re, &c.re, sizeof v.re) == 0)
            return n;
    }
    return -1;
}

// Returns byte 2 of the formula's item, or -1 when there is no such item, which no byte value can
// equal.
int Flags(const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    return McsPointerByKind(MCS_KIND_GRAPH_FUNC, name, &size, &data) == MCS_OK ? data[2] : -1;
}

class RecursionItemsTest : public McsMemoryTest {};

TEST_F(RecursionItemsTest, NewFormulasAreSelectedRecursionFormulas)
{
    // The table is made first, so that storing a formula has one to delete; the size query below
    // then has to fail.
    ASSERT_EQ(RecurTableCreate(3, 2), 0);
    ASSERT_EQ(RecurFuncSetText(2, T("AN+1:X")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(RecurFuncGetText(2)), "AN+1:X");
    // Formula numbers map to item names: 1 is "AN", 2 is "BN", 3 is "CN".
    EXPECT_EQ(FuncItemGetType(MCS_KIND_GRAPH_FUNC, "BN"), int(kRecurFuncType));
    EXPECT_EQ(RecurFuncIsSelected(2), 1);
    EXPECT_EQ(RecurFuncGetColor(2), kFuncDefaultColour);
    int rows = 0, columns = 0;
    EXPECT_NE(MatGetSize(kRecurTableMatrix, &rows, &columns), 0);
    // An empty text changes nothing; an existing formula keeps its header.
    EXPECT_EQ(RecurFuncSetText(2, T("")), 0);
    ASSERT_EQ(RecurFuncSelect(2, 0), 0);
    // Replacing the text keeps the header, so the formula stays deselected.
    ASSERT_EQ(RecurFuncSetText(2, T("3")), 0);
    EXPECT_EQ(RecurFuncIsSelected(2), 0);
    // One character and its terminator take 2 bytes, yet the size is 4: it covers more than the
    // text itself.
    EXPECT_EQ(RecurFuncGetTextSize(2), 4u);
    // Unlike `RecurFuncSetText`, `RecurFuncStore` writes a new header, so the formula is selected
    // again. Its arguments are also in the other order, text first.
    ASSERT_EQ(RecurFuncStore(T("4"), 2), 0);
    EXPECT_EQ(RecurFuncIsSelected(2), 1);

    // Formula 3 does not exist yet; setting its colour creates it.
    ASSERT_EQ(RecurFuncSetColor(3, 5), 0);
    EXPECT_EQ(FuncItemGetType(MCS_KIND_GRAPH_FUNC, "CN"), int(kRecurFuncType));
    EXPECT_EQ(RecurFuncGetColor(3), 5);
    EXPECT_EQ(RecurFuncDelete(3), MCS_OK);
    EXPECT_EQ(RecurFuncGetText(3), nullptr);
    EXPECT_EQ(RecurFuncGetText(4), nullptr);
}

TEST_F(RecursionItemsTest, KeepTableSelectionKeepsTheTable)
{
    // The formula has to come before the table, because storing its text would delete the table.
    ASSERT_EQ(RecurFuncSetText(1, T("2AN")), 0);
    ASSERT_EQ(RecurTableCreate(2, 2), 0);
    ASSERT_EQ(RecurFuncSelectKeepTable(1, 0), 0);
    EXPECT_EQ(RecurFuncIsSelected(1), 0);
    int rows = 0, columns = 0;
    EXPECT_EQ(MatGetSize(kRecurTableMatrix, &rows, &columns), 0);
    // The plain selection call, by contrast, deletes the table.
    ASSERT_EQ(RecurFuncSelect(1, 1), 0);
    EXPECT_NE(MatGetSize(kRecurTableMatrix, &rows, &columns), 0);
}

TEST_F(RecursionItemsTest, TypeChoice)
{
    struct Case {
        int current;
        int choice;
        int type;
    };
    // Choice 1 gives type 0, choice 2 gives 1 or 2, and choice 3 gives 3 or 4. The higher type of
    // a pair results when the current type is 2 or 4: from 4, choice 2 gives 2, while from 3 it
    // gives 1.
    const Case cases[] = {
        {0, 1, 0}, {4, 1, 0}, {0, 2, 1}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 2},
        {0, 3, 3}, {1, 3, 3}, {2, 3, 4}, {3, 3, 3}, {4, 3, 4},
    };
    for (const Case c : cases) {
        SetupSetByte(SETUP_RECUR_TYPE, std::uint8_t(c.current));
        // Made anew for each case, since the choice deletes the table even where the type stays
        // the same, as in {2, 2, 2}.
        ASSERT_EQ(MatCreate(kRecurTableMatrix, 1, 1), 0);
        EXPECT_EQ(RecurSetType(c.choice), 0);
        EXPECT_EQ(SetupGet(SETUP_RECUR_TYPE), c.type) << c.current << " " << c.choice;
        int rows = 0, columns = 0;
        EXPECT_NE(MatGetSize(kRecurTableMatrix, &rows, &columns), 0);
    }
}

TEST_F(RecursionItemsTest, TypeTravelsInTheFormulaFlags)
{
    ASSERT_EQ(RecurFuncSetText(1, T("AN")), 0);
    ASSERT_EQ(RecurFuncSetText(3, T("CN")), 0);
    struct Case {
        int type;
        int code;
    };
    // The code is the type plus 1, so type 2 turns flags 0x10 into 0x13. Type 7 is out of range
    // and travels as code 2, which comes back as type 1.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 5}, Case{7, 2}}) {
        SetupSetByte(SETUP_RECUR_TYPE, std::uint8_t(c.type));
        RecurTypeToItems();
        EXPECT_EQ(Flags("AN"), 0x10 | c.code) << c.type;
        EXPECT_EQ(Flags("CN"), 0x10 | c.code) << c.type;
        // A missing formula is passed over, not created.
        EXPECT_EQ(Flags("BN"), -1);
        // Zeroed so that the type read back can only come from the flags. Reading it also takes
        // the code out again, leaving 0x10.
        SetupSetByte(SETUP_RECUR_TYPE, 0);
        RecurTypeFromItems();
        EXPECT_EQ(SetupGet(SETUP_RECUR_TYPE), c.code - 1) << c.type;
        EXPECT_EQ(Flags("AN"), 0x10);
        EXPECT_EQ(Flags("CN"), 0x10);
    }
    // "AN" decides when the formulas disagree; a code outside 1 to 5 is ignored.
    FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, "AN", 1, 3);
    FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, "CN", 1, 5);
    // 4 is also what the code 5 in "CN" stands for, so the result 2 can only come from the code 3
    // in "AN".
    SetupSetByte(SETUP_RECUR_TYPE, 4);
    RecurTypeFromItems();
    EXPECT_EQ(SetupGet(SETUP_RECUR_TYPE), 2);
    // Code 7 leaves the type at 2 but is still cleared from the flags.
    FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, "AN", 1, 7);
    RecurTypeFromItems();
    EXPECT_EQ(SetupGet(SETUP_RECUR_TYPE), 2);
    EXPECT_EQ(Flags("AN"), 0x10);
}

TEST_F(RecursionItemsTest, SequenceColumns)
{
    struct Case {
        int sequence; // 1 a, 2 b, 3 c
        // One bit for each sequence shown: 0x10 for a, 0x20 for b, 0x40 for c.
        int mask;
        int sums;
        int termColumn; // -1: nothing written
        int sumColumn;
    };
    // Column 0 holds n. Each shown sequence takes one column, or two when `sums` is 1, and those
    // left out of the mask take none. With mask 0x50 and sums, a has columns 1 and 2, so c goes to
    // 3 and 4. Nothing is written for a sequence outside the mask, or when `sums` is 2.
    const Case cases[] = {
        {2, 0x70, 1, 3, 4}, {2, 0x20, 0, 1, -1}, {1, 0x70, 0, 1, -1}, {1, 0x70, 1, 1, 2},
        {3, 0x70, 0, 3, -1}, {3, 0x50, 1, 3, 4}, {3, 0x70, 1, 5, 6}, {2, 0x50, 0, -1, -1},
        {1, 0x10, 2, -1, -1},
    };
    for (const Case c : cases) {
        ASSERT_EQ(RecurTableCreate(2, 7), 0);
        // Row 1 is filled with zeros first, so a cell that was wrongly written stands out against
        // the expected 0.
        for (int col = 0; col < 7; ++col)
            {
                const complex_bcd zero = C(0);
                RecurTablePut(&zero, 1, col, 7);
            }
        const complex_bcd term = C(11);
        const complex_bcd sum = C(22);
        using Put = int (*)(int, const complex_bcd*, const complex_bcd*, int, int, int);
        // Indexed by sequence - 1; the three functions share one signature, so one loop serves
        // them all.
        const Put puts[] = {RecurTablePutOne, RecurTablePutTwo, RecurTablePutThree};
        EXPECT_EQ(puts[c.sequence - 1](1, &term, &sum, c.sums, c.mask, 7), 0);
        for (int col = 1; col < 7; ++col) {
            const int want = col == c.termColumn ? 11 : col == c.sumColumn ? 22 : 0;
            EXPECT_EQ(Cell(1, col), want) << "sequence " << c.sequence << " mask " << c.mask << " col " << col;
        }
    }
    const complex_bcd n = C(9);
    EXPECT_EQ(RecurTablePutN(0, &n, 7), 0);
    EXPECT_EQ(Cell(0, 0), 9);
    // Cells outside the table and a missing table are left alone.
    EXPECT_EQ(RecurTablePut(&n, 2, 0, 7), 0);
    // The column count passed, 100, would admit column 50, but the matrix has only 7 columns. The
    // call still returns 0, as it does for a row past the end and for a missing table.
    EXPECT_EQ(RecurTablePut(&n, 1, 50, 100), 0);
    RecurTableDelete();
    EXPECT_EQ(RecurTablePut(&n, 0, 0, 7), 0);
}

} // namespace

}  // namespace recursion_items_test
