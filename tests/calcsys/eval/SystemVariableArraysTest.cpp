// The list and matrix system variables: the internal matrices copied into
// temporaries (the table results without their failed rows) and the modes of
// the last one-variable statistics as a list.
#include "SystemVariableTestSupport.h"

#include <vector>

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/SystemVariableOperands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"

namespace system_variable_arrays_test {

namespace {

using namespace sysvar;

// File number of the list that ModeListOperand reads; the test must store its modes there.
constexpr int kStatFile = 254;
constexpr int kModeList = 1; // STATV1

// The cells of a temporary array as texts (real cells, then imaginary ones).
std::vector<std::string> Cells(const complex_bcd& ref, int cells)
{
    std::vector<std::string> out;
    // Reads the block behind the reference, so it must run before FreeTempValue. The caller gives
    // the cell count, which for a complex array is twice the number of elements.
    const std::uint8_t* data = HandleHeapBlock(RefCellHandle(&ref.re));
    for (int k = 0; k < cells; ++k) {
        oneside_bcd cell{};
        // Each cell takes 12 bytes, so cell k begins at byte 12 * k.
        std::memcpy(cell.b, data + 12 * k, 12);
        out.push_back(Show(cell));
    }
    return out;
}

// Expected texts pass through Show as well, so both sides of a comparison have the same format.
std::vector<std::string> Shown(std::initializer_list<const char*> texts)
{
    std::vector<std::string> out;
    for (const char* t : texts) out.push_back(Show(t));
    return out;
}

complex_bcd Value(const char* re, const char* im = nullptr)
{
    complex_bcd v{};
    v.re = Num(re);
    if (im != nullptr) {
        v.im = Num(im);
        // The complex flag sits in the first byte of the real cell and is set only when an
        // imaginary part is given.
        v.re.b[0] |= kValueComplexFlag;
    }
    return v;
}

complex_bcd ErrorElement(unsigned code)
{
    complex_bcd v{};
    v.re = ErrorCell(code);
    return v;
}

// Matrix n of the rows, each element a number text or "E" for an error value.
void StoreMatrix(int n, std::initializer_list<std::initializer_list<const char*>> rows)
{
    // The first row sets the width, so there must be at least one row, and all rows need the same
    // length.
    const int columns = int(rows.begin()->size());
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(MatCreate(n, int(rows.size()), columns), MCS_OK);
    int r = 1;
    for (const auto& row : rows) {
        int c = 1;
        for (const char* e : row) {
            const complex_bcd v = std::string(e) == "E" ? ErrorElement(kErrMath) : Value(e);
            ASSERT_EQ(MatSetElement(n, r, c++, &v), MCS_OK);
        }
        ++r;
    }
}

// Shares the memory fixture and calls the matrix handler by token. On success the result refers to
// a temporary that the test must free.
class SystemArrays : public McsMemoryTest {
protected:
    static int Call(unsigned token, complex_bcd* result)
    {
        const TokenCell cell = Tok(token);
        return SystemMatrixOperand(result, &cell);
    }
};

// Pairs a token with the number of the internal matrix it reads.
struct MatrixToken {
    unsigned token;
    int number;
};

TEST_F(SystemArrays, EquationMatricesAreCopiedWholeIntoTemporaries)
{
    // The numbers do not follow the token order, so each pair has to be listed.
    const MatrixToken cases[] = {{0x7F60, 32}, {0x7F61, 30}, {0x7F62, 33}, {0x7F63, 31}};
    for (const MatrixToken& m : cases) {
        SCOPED_TRACE(m.number);
        StoreMatrix(m.number, {{"1", "E"}, {"3", "4"}, {"5", "6"}}); // error values are kept here
        complex_bcd result = ScratchValue();
        ASSERT_EQ(Call(m.token, &result), 1);
        // First byte of a real matrix reference; a complex one has 0xB0, which is 0x30 with 0x80
        // added.
        EXPECT_EQ(result.re.b[0], 0x30);
        EXPECT_EQ(RefCellCount(&result.re), 3);
        EXPECT_EQ(RefCellColumns(&result.re), 2);
        EXPECT_EQ(MemoryRegionOf(RefCellHandle(&result.re)), 0); // a handle-heap temporary
        // The cells come row by row, so the error value of row 1, column 2 is the second one.
        EXPECT_EQ(Cells(result, 6), (std::vector<std::string>{Show("1"), "ERR 3", Show("3"), Show("4"), Show("5"),
                                                               Show("6")}));
        // Changes the stored matrix while the temporary is alive: a result that shared its memory
        // would now show 9.
        const complex_bcd changed = Value("9");
        ASSERT_EQ(MatSetElement(m.number, 1, 1, &changed), MCS_OK);
        EXPECT_EQ(Cells(result, 1), Shown({"1"})); // a copy, not the stored matrix
        FreeTempValue(&result.re);
        EXPECT_EQ(HandleHeapBlock(RefCellHandle(&result.re)), nullptr);
    }
}

TEST_F(SystemArrays, TableResultsLeaveOutRowsHoldingAnErrorValue)
{
    for (const MatrixToken& m : {MatrixToken{0x7F90, 35}, MatrixToken{0x7F94, 36}}) {
        SCOPED_TRACE(m.number);
        // One error value in either column drops the whole row. Rows 2 and 4 go, so 1, 10, 3, 30
        // remain, closed up to two rows.
        StoreMatrix(m.number, {{"1", "10"}, {"2", "E"}, {"3", "30"}, {"E", "40"}});
        complex_bcd result = ScratchValue();
        ASSERT_EQ(Call(m.token, &result), 1);
        EXPECT_EQ(RefCellCount(&result.re), 2);
        EXPECT_EQ(RefCellColumns(&result.re), 2);
        EXPECT_EQ(Cells(result, 4), Shown({"1", "10", "3", "30"}));
        FreeTempValue(&result.re);
    }
}

TEST_F(SystemArrays, ATableResultWithEveryRowFailedIsDimensionError)
{
    // Each row fails in a different column, so none is kept. The outcome is an error and not a
    // matrix of zero rows.
    StoreMatrix(35, {{"1", "E"}, {"E", "2"}});
    complex_bcd result = ScratchValue();
    EXPECT_EQ(OutcomeOf(Call(0x7F90, &result), result), Error(kErrDimension));
}

TEST_F(SystemArrays, AComplexTableResultKeepsTheImaginaryCellsOfItsKeptRows)
{
    StoreMatrix(36, {{"1", "E"}, {"2", "20"}, {"3", "30"}});
    const complex_bcd complexElement = Value("20", "7");
    // Makes one element complex, which gives the whole result imaginary cells. It lies in a row
    // that is kept, but one that moves from row 2 to row 1.
    ASSERT_EQ(MatSetElement(36, 2, 2, &complexElement), MCS_OK);
    complex_bcd result = ScratchValue();
    ASSERT_EQ(Call(0x7F94, &result), 1);
    EXPECT_EQ(result.re.b[0], 0xB0);
    ASSERT_EQ(RefCellCount(&result.re), 2);
    // Two rows of two give four real cells, 0 to 3, and then four imaginary ones, 4 to 7. Row 1,
    // column 2 is real cell 1, so its imaginary part is cell 4 + 1 = 5.
    std::vector<std::string> cells = Cells(result, 8);
    EXPECT_EQ(cells[3], Show("30"));
    EXPECT_EQ(cells[5], Show("7"));  // row 1 (stored row 2), column 2
    EXPECT_EQ(cells[7], Show("0"));  // row 2 is real
    FreeTempValue(&result.re);
}

TEST_F(SystemArrays, AMissingSystemMatrixIsMemoryError)
{
    // Nothing has been stored, so this separates a missing matrix, a memory error, from one whose
    // rows all failed, a dimension error.
    for (unsigned token : {0x7F60u, 0x7F61u, 0x7F62u, 0x7F63u, 0x7F90u, 0x7F94u}) {
        complex_bcd result = ScratchValue();
        EXPECT_EQ(OutcomeOf(Call(token, &result), result), Error(kErrMemory)) << std::hex << token;
    }
}

// ---- Mod: the modes of the last one-variable statistics

TEST_F(SystemArrays, ModeListIsARealListOfTheStoredModes)
{
    ASSERT_EQ(ListCreate(kStatFile, kModeList, 3), MCS_OK);
    // The middle mode is complex on purpose: the result must still be marked as a real list, with
    // 3 as its second element.
    const complex_bcd elements[] = {Value("2"), Value("3", "4"), Value("7")};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ListSetElement(kStatFile, kModeList, i + 1, &elements[i]), MCS_OK);
    complex_bcd result = ScratchValue();
    ASSERT_EQ(ModeListOperand(&result), 1);
    EXPECT_EQ(result.re.b[0], 0x20);
    EXPECT_EQ(RefCellCount(&result.re), 3);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&result.re)), 0);
    EXPECT_EQ(Cells(result, 3), Shown({"2", "3", "7"})); // the real part, without the complex flag
    FreeTempValue(&result.re);
}

TEST_F(SystemArrays, ModeListWithoutStoredModesIsMemoryError)
{
    // With no mode list stored, the operand reports the error and does not hand out an empty list.
    complex_bcd result = ScratchValue();
    EXPECT_EQ(OutcomeOf(ModeListOperand(&result), result), Error(kErrMemory));
}

} // namespace

}  // namespace system_variable_arrays_test
