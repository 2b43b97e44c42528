// The list and matrix commands of programs: the row operations, Fill( and
// the sorts, run as program lines, and the flag and answer-number cells of
// ListMatrixCommand.
#include "ProgramText.h"

#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/eval/ListMatrixCommands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace list_matrix_commands_test {

namespace {

constexpr int kSetupComplexMode = 42;

// Each test begins with the same matrix and two lists of equal length whose elements pair up, 3
// with 30, 1 with 10 and 2 with 20, so that a sort shows whether the second list follows the
// first.
class ListMatrixCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        SetupSetByte(kSetupComplexMode, 1);
        // Mat A = [[1,2][3,4]], List 1 = {3,1,2}, List 2 = {30,10,20}.
        ASSERT_EQ(MatCreate(1, 2, 2), 0);
        // k runs row by row, so k = 2 puts 3 into row 2, column 1.
        for (int k = 0; k < 4; ++k) Set(1, k / 2 + 1, k % 2 + 1, k + 1);
        StoreList(1, {3, 1, 2});
        StoreList(2, {30, 10, 20});
    }
    void TearDown() override
    {
        EXPECT_EQ(HeapSlotsInUse(), 0);
        SetupInitAll();
        // Freed after the count above, so a leftover slot is reported in its own test and not
        // carried into the next one.
        HandleHeapFreeAll();
    }
    static void Set(int n, int r, int c, double re, double im = 0)
    {
        complex_bcd v = Value(re, im);
        ASSERT_EQ(MatSetElement(n, r, c, &v), 0);
    }
    // Builds a value through decimal text; the complex flag is set only for an imaginary part
    // other than 0.
    static complex_bcd Value(double re, double im)
    {
        complex_bcd v{};
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", re);
        TextToValue(text, &v.re);
        if (im != 0) {
            std::snprintf(text, sizeof text, "%.15g", im);
            TextToValue(text, &v.im);
            v.re.b[0] |= kValueComplexFlag;
        }
        return v;
    }
    static void StoreList(int n, const std::vector<double>& values)
    {
        // Removing the old list first lets a test replace it with one of another length. The
        // result is not checked because the list may not exist yet.
        ListDelete(0, n);
        ASSERT_EQ(ListCreate(0, n, static_cast<int>(values.size())), 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const complex_bcd v = Value(values[i], 0);
            ASSERT_EQ(ListSetElement(0, n, static_cast<int>(i) + 1, &v), 0);
        }
    }
    // Reads a 2x2 matrix row by row; other sizes are not covered.
    static std::vector<double> Matrix(int n)
    {
        std::vector<double> out;
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c) {
                complex_bcd v{};
                EXPECT_EQ(MatGetElement(n, r, c, &v), 0);
                out.push_back(AsDouble(v));
            }
        return out;
    }
    // Returns the real parts only, with the flag masked off, so a test of complex elements must
    // read them itself. Number 0 is the answer list.
    static std::vector<double> List(int n)
    {
        std::vector<double> out;
        for (int i = 1; i <= ListGetSize(0, n); ++i) {
            complex_bcd v{};
            EXPECT_EQ(ListGetElement(0, n, i, &v), 0);
            complex_bcd re{};
            re.re = v.re;
            re.re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
            out.push_back(AsDouble(re));
        }
        return out;
    }
};

TEST_F(ListMatrixCommands, RowOperations)
{
    // With rows {1,2} and {3,4}: 7F42 multiplies a row, 7F43 adds a multiple of the first row to
    // the second (3+2*1 = 5, 4+2*2 = 8), 7F44 adds the row itself and 7F45 swaps two rows. Row 0
    // or 256 is error 8, while row 3, which this matrix lacks, is error 9. In the last case the
    // swap has already been done when the trailing comma raises the error, so the matrix stays
    // swapped.
    struct RowCase {
        const char* source;
        unsigned error;
        std::vector<double> matrix;
    } cases[] = {
        {"`#7F42`2,A,1", 0, {2, 4, 3, 4}},
        {"`#7F42`2,`Mat`A,2", 0, {1, 2, 6, 8}},
        {"`#7F43`2,A,1,2", 0, {1, 2, 5, 8}},
        {"`#7F44`A,1,2", 0, {1, 2, 4, 6}},
        {"`#7F45`A,1,2", 0, {3, 4, 1, 2}},
        {"`#7F42`2,A,0", 8, {1, 2, 3, 4}},
        {"`#7F42`2,A,256", 8, {1, 2, 3, 4}},
        {"`#7F42`2,A,3", 9, {1, 2, 3, 4}},
        {"`#7F42`2 A,1", 2, {1, 2, 3, 4}},
        {"`#7F42``i`,A,1", 3, {1, 2, 3, 4}},
        {"`#7F42`2,1,1", 8, {1, 2, 3, 4}},
        {"`#7F42`2,Z,1", 4, {1, 2, 3, 4}},
        {"`#7F44`A,1", 2, {1, 2, 3, 4}},
        {"`#7F45`A,1,2,", 2, {3, 4, 1, 2}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.source);
        // The commands change the stored matrix, so each case starts from fresh cells.
        for (int k = 0; k < 4; ++k) Set(1, k / 2 + 1, k % 2 + 1, k + 1);
        const ProgramOutcome o = RunLine(c.source);
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(Matrix(1), c.matrix);
    }
}

TEST_F(ListMatrixCommands, FillOfListsAndMatrices)
{
    // A real value into a complex list makes it real.
    complex_bcd z = Value(1, 1);
    ASSERT_EQ(ListSetElement(0, 1, 2, &z), 0);
    // One complex element is enough for the list to stop counting as real.
    ASSERT_EQ(ListIsReal(0, 1), 0);
    EXPECT_EQ(RunLine("`#7F47`0,`List`1)").error, 0u);
    EXPECT_EQ(ListIsReal(0, 1), 1);
    EXPECT_EQ(List(1), (std::vector<double>{0, 0, 0}));

    // A complex value into a real list makes every element complex.
    EXPECT_EQ(RunLine("`#7F47`1+2`i`,2").error, 0u);
    ASSERT_EQ(ListIsReal(0, 2), 0);
    for (int i = 1; i <= 3; ++i) {
        complex_bcd v{};
        ASSERT_EQ(ListGetElement(0, 2, i, &v), 0);
        complex_bcd im{};
        // The imaginary cell is moved to the real place because AsDouble reads a plain real value
        // from there.
        im.re = v.im;
        EXPECT_EQ(AsDouble(im), 2);
    }
    // The complex fill of a matrix is refused with the read position back on
    // the Mat token (offset 8: Fill( 0-1, "1+2" 2-4, i 5-6, ',' 7).
    const ProgramOutcome complexFill = RunLine("`#7F47`1+2`i`,`Mat`A");
    EXPECT_EQ(complexFill.error, 3u);
    EXPECT_EQ(complexFill.stop, 8);
    // The refusal comes before any cell is written.
    EXPECT_EQ(Matrix(1), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(RunLine("`#7F47`5,`Mat`A)").error, 0u);
    EXPECT_EQ(Matrix(1), (std::vector<double>{5, 5, 5, 5}));

    // One cell becomes 1+i; a real fill is still accepted and replaces it.
    Set(1, 1, 1, 1, 1);
    EXPECT_EQ(RunLine("`#7F47`7,`Mat`A").error, 0u);
    EXPECT_EQ(Matrix(1), (std::vector<double>{7, 7, 7, 7}));
    // A matrix or list that does not exist is error 9, a token that cannot name a matrix is error
    // 8, and a missing comma or anything behind the ')' is error 2.
    EXPECT_EQ(RunLine("`#7F47`7,`Mat`B").error, 9u);
    EXPECT_EQ(RunLine("`#7F47`7,`Mat``r`").error, 8u);
    EXPECT_EQ(RunLine("`#7F47`7,`List`9").error, 9u);
    EXPECT_EQ(RunLine("`#7F47`7 `List`1").error, 2u);
    EXPECT_EQ(RunLine("`#7F47`7,`List`1)2").error, 2u);
}

TEST_F(ListMatrixCommands, Sorts)
{
    EXPECT_EQ(RunLine("`#F7B0``List`1,`List`2)").error, 0u);
    EXPECT_EQ(List(1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(List(2), (std::vector<double>{10, 20, 30}));
    // F7B1 sorts downwards, and the second list again follows the first. The short token of List 1
    // serves as well as the List token with a number.
    EXPECT_EQ(RunLine("`#F7B1``List1`,`List`2").error, 0u);
    EXPECT_EQ(List(1), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(List(2), (std::vector<double>{30, 20, 10}));

    // Naming one list twice is refused, as are lists of different lengths: List 3 has four
    // elements against three.
    EXPECT_EQ(RunLine("`#F7B0``List`1,`List`1)").error, 9u);
    StoreList(3, {1, 2, 3, 4});
    EXPECT_EQ(RunLine("`#F7B1``List`1,`List`3)").error, 9u);
    EXPECT_EQ(RunLine("`#F7B1``List`9)").error, 9u);
    EXPECT_EQ(RunLine("`#F7B0``List`1)2").error, 2u);
    // All the lists get the same length, so only their count can be the cause: six are accepted
    // and a seventh is a syntax error.
    for (int n = 3; n <= 7; ++n) StoreList(n, {1, 2, 3});
    EXPECT_EQ(RunLine("`#F7B0``List`1,`List`2,`List`3,`List`4,`List`5,`List`6").error, 0u);
    EXPECT_EQ(RunLine("`#F7B0``List`1,`List`2,`List`3,`List`4,`List`5,`List`6,`List`7").error, 2u);
}

TEST_F(ListMatrixCommands, FlagAndAnswerNumberCells)
{
    // The answer is the number of the matrix or list worked on. A sort reports its first list, so
    // List 2 followed by List 1 gives 2.
    struct CellCase {
        const char* source;
        int flag;
        std::uint32_t answer;
    } cases[] = {
        {"`#7F42`2,B,1", kWorkedOnMatrix, 2},    {"`#7F45``Mat`A,1,2", kWorkedOnMatrix, 1},
        {"`#7F47`1,`Mat`A", kWorkedOnMatrix, 1}, {"`#7F47`1,`List`2", kWorkedOnList, 2},
        {"`#F7B0``List`2,`List`1", kWorkedOnList, 2},
    };
    // The first case works on Mat B, which the fixture does not make.
    ASSERT_EQ(MatCreate(2, 2, 2), 0);
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.source);
        const ProgramBytes text = ProgramSource(c.source);
        const TokByte* pos = text.data();
        TokenCell cell{'0', '0'};
        // The command expects the cell to hold its own token already, with pos behind it.
        NextToken(&cell, &pos);
        complex_bcd value{};
        // Both outputs start with values that no case expects, so a command that leaves them
        // unwritten fails the test.
        int flag = -1;
        std::uint32_t answer = 99;
        EXPECT_EQ(ListMatrixCommand(&pos, &cell, &value, &flag, &answer), 1) << ValueErrorCode(&value);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(ListMatrixCommands, MatAnsInADocumentLineNeedsAMatrixAbove)
{
    // This state marks a document line, where the Ans operand needs an answer matrix; none exists
    // here, so the command ends with error 4.
    SetupSetByte(SETUP_EVAL_STATE, kEvalDocumentLine);
    const ProgramBytes text = ProgramSource("`#7F45``Ans`,1,2");
    const TokByte* pos = text.data();
    TokenCell cell{'0', '0'};
    NextToken(&cell, &pos);
    complex_bcd value{};
    int flag = 0;
    std::uint32_t answer = 0;
    EXPECT_EQ(ListMatrixCommand(&pos, &cell, &value, &flag, &answer), 0);
    EXPECT_EQ(ValueErrorCode(&value), 4u);
    SetupSetByte(SETUP_EVAL_STATE, 0);
}

TEST_F(ListMatrixCommands, DocStoreAnswerCopiesStoredCellsAndTakesTemporariesOver)
{
    // A list held elsewhere (here List 2 in main memory) is copied: it keeps its cells.
    complex_bcd stored{};
    ASSERT_EQ(ListRefByNumber(2, &stored), 1);
    EXPECT_EQ(DocStoreAnswer(&stored), 1);
    EXPECT_EQ(List(0), (std::vector<double>{30, 10, 20}));
    EXPECT_EQ(List(2), (std::vector<double>{30, 10, 20}));

    // A temporary is taken over: nothing is left in the handle heap.
    complex_bcd copy{};
    ASSERT_EQ(ListRefByNumber(1, &stored), 1);
    // The copy lies in the handle heap and is this test's to hand over. No release follows,
    // because DocStoreAnswer becomes its owner.
    ASSERT_EQ(CopyArrayToTemp(&stored, &copy), 1);
    EXPECT_EQ(DocStoreAnswer(&copy), 1);
    EXPECT_EQ(List(0), (std::vector<double>{3, 1, 2}));
    EXPECT_EQ(HeapSlotsInUse(), 0);

    // A number goes to Ans.
    complex_bcd seven = Value(7, 0);
    EXPECT_EQ(DocStoreAnswer(&seven), 1);
    // 0xC0 is the letter code under which Ans is read.
    EXPECT_EQ(LetterValue(0xC0), 7);
}

} // namespace
} // namespace list_matrix_commands_test
