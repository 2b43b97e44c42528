// The answers above the current line of a calculation document, and List Ans
// and Mat Ans through the value layer while a document line is calculated:
// the prepared value's handle reads the line's cells where they lie now,
// counts as main memory, and stops resolving once another value is prepared.
#include "LineDocFixture.h"

#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/eval/ListMatrixCommands.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ValueLayer.h"
#include "tests/calcsys/numbers/ListArrays.h"

namespace line_doc_answers_test {

namespace {

using namespace linedoc;

Bytes Cells(const std::vector<std::string>& texts)
{
    Bytes out;
    for (const std::string& t : texts) {
        const oneside_bcd cell = Num(t.c_str());
        out.insert(out.end(), cell.b, cell.b + 12);
    }
    return out;
}

complex_bcd Number(const char* text) { return Value(text); }

// input, list {1,2,3}, input, 5, input, 2x2 matrix {1,2,3,4}, input, 7, input
std::vector<Line> History()
{
    return {In("a"), Res(RefHead(0x20, 3, 0), Cells({"1", "2", "3"})), In("b"), Res(Number("5")), In("c"),
            Res(RefHead(0x30, 2, 2), Cells({"1", "2", "3", "4"})), In("d"), Res(Number("7")), In("")};
}

class LineDocAnswers : public LineDocTest {
protected:
    void SetUp() override
    {
        LineDocTest::SetUp();
        HandleHeapInit();
    }
    void TearDown() override
    {
        SetupSetByte(SETUP_EVAL_STATE, 0);
        LineDocTest::TearDown();
    }
};

TEST_F(LineDocAnswers, NumericAnswerIsTheLastNumberAbove)
{
    Put("RUN2D1", Document(History()));
    struct Case {
        std::uint32_t current;
        const char* answer;
    } cases[] = {{8, "7"}, {7, "5"}, {4, "5"}, {3, "0"}, {0, "0"}, {99, "7"}};
    for (const Case& c : cases) {
        LineDocState.SetCurrentLine(c.current);
        complex_bcd out = Number("9");
        EXPECT_EQ(DocLastNumericAnswer(&out), 1);
        EXPECT_EQ(Show(out.re), Show(c.answer)) << c.current;
    }
}

TEST_F(LineDocAnswers, ListAndMatrixAnswersAbove)
{
    Put("RUN2D1", Document(History()), 8);
    complex_bcd list{};
    ASSERT_EQ(FindLastListAnswer(&list), 1);
    EXPECT_EQ(list.re.b[0], 0x20);
    EXPECT_EQ(RefCellCount(&list.re), 3);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&list.re)), 1);
    EXPECT_EQ(Elements(list), Expected({"1", "2", "3"}));
    complex_bcd matrix{};
    LineDocState.SetCurrentLine(5); // the matrix is not above its own line
    EXPECT_EQ(FindLastMatrixAnswer(&matrix), 0);
    EXPECT_EQ(Show(matrix.re), "ERR 4");
    LineDocState.SetCurrentLine(6);
    ASSERT_EQ(FindLastMatrixAnswer(&matrix), 1);
    EXPECT_EQ(RefCellColumns(&matrix.re), 2);
    EXPECT_EQ(Elements(matrix), Expected({"1", "2", "3", "4"}));
    // Only the last value prepared resolves.
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&list.re)), 2);
    EXPECT_EQ(HandleHeapBlock(RefCellHandle(&list.re)), nullptr);
    // With the cursor on line 0 there is nothing above.
    LineDocState.SetCurrentLine(0);
    EXPECT_EQ(FindLastListAnswer(&list), 0);
    EXPECT_EQ(Show(list.re), "ERR 4");
}

TEST_F(LineDocAnswers, PreparedCellsAreFoundWhereTheyLieNow)
{
    Put("RUN2D1", Document(History()), 8);
    complex_bcd list{};
    ASSERT_EQ(FindLastListAnswer(&list), 1);
    const McsHandle handle = RefCellHandle(&list.re);
    // New items move main memory; the handle follows its line.
    const Bytes filler(400, 0);
    ASSERT_EQ(McsCreateByName("@RUNMAT", "AAAA", 400, filler.data()), MCS_OK);
    ASSERT_EQ(McsCreateByName("@MIRT", "AAAA", 400, filler.data()), MCS_OK);
    EXPECT_EQ(HandleHeapBlock(handle), LineDocBody(1) + kResultHeadSize);
    EXPECT_EQ(Elements(list), Expected({"1", "2", "3"}));
    // Nothing frees or resizes it.
    const Bytes before = Item("RUN2D1");
    FreeTempValue(&list.re);
    HandleHeapFree(handle);
    EXPECT_EQ(HandleHeapRealloc(handle, 4), kNullHandle);
    EXPECT_EQ(Item("RUN2D1"), before);
    EXPECT_EQ(HandleHeapBlock(handle), LineDocBody(1) + kResultHeadSize);
    // Once its line holds another value, it resolves to nothing.
    const complex_bcd five = Number("5");
    const LineInfo result{LINE_RESULT, 0, 0};
    ASSERT_EQ(LineDocReplace(1, &result, &five), 1);
    EXPECT_EQ(HandleHeapBlock(handle), nullptr);
    EXPECT_EQ(MemoryRegionOf(handle), 2);
}

TEST_F(LineDocAnswers, ListAnsAndMatAnsThroughTheValueLayer)
{
    Put("RUN2D1", Document(History()), 8);
    SetupSetByte(SETUP_EVAL_STATE, kEvalDocumentLine);
    const complex_bcd one = Number("1");
    complex_bcd list{}, sum{};
    ASSERT_EQ(ListRefByNumber(0, &list), 1);
    ValueAdd(&list, &one, &sum, 1);
    ASSERT_EQ(ValueKind(&sum.re), 2);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&sum.re)), 0); // a new array, the document's kept
    EXPECT_EQ(Elements(sum), Expected({"2", "3", "4"}));
    FreeTempValue(&sum.re);
    // The operand may be the result cell: its array is never reused.
    ValueAdd(&list, &one, &list, 1);
    ASSERT_EQ(ValueKind(&list.re), 2);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&list.re)), 0);
    EXPECT_EQ(Elements(list), Expected({"2", "3", "4"}));
    FreeTempValue(&list.re);
    complex_bcd product{};
    ASSERT_EQ(ListRefByNumber(0, &list), 1);
    complex_bcd matrix{};
    ASSERT_EQ(MatrixRefByToken(0xC0, &matrix), 1);
    ValueAdd(&matrix, &matrix, &product, 1);
    ASSERT_EQ(ValueKind(&product.re), 3);
    EXPECT_EQ(Elements(product), Expected({"2", "4", "6", "8"}));
    FreeTempValue(&product.re);
    // The list prepared before the matrix no longer reads.
    ValueAdd(&list, &one, &sum, 1);
    EXPECT_EQ(ValueKind(&sum.re), -1);
    // A list result whose cells do not fit its line is passed over.
    std::vector<Line> lines = History();
    lines[5] = Res(RefHead(0x20, 5, 0), Cells({"8", "9"}));
    Put("RUN2D1", Document(lines), 8);
    EXPECT_EQ(LineDocResultValue(5), nullptr);
    ASSERT_EQ(ListRefByNumber(0, &list), 1);
    EXPECT_EQ(Elements(list), Expected({"1", "2", "3"}));
    // Outside a document line List Ans is list 0 of main memory.
    SetupSetByte(SETUP_EVAL_STATE, 0);
    EXPECT_EQ(ListRefByNumber(0, &list), 0);
    EXPECT_EQ(UsedHeapSlots(), 0);
}

// A row operation on Mat Ans inside a document line works on a copy of the
// last matrix result above the line, stored as Mat Ans first; the line keeps
// its cells.
TEST_F(LineDocAnswers, RowOperationOnMatAnsStoresTheMatrixAboveFirst)
{
    Put("RUN2D1", Document(History()), 8);
    SetupSetByte(SETUP_EVAL_STATE, kEvalDocumentLine);
    const TokByte text[] = {0x7F, 0x45, 0xC0, ',', '1', ',', '2', 0}; // Swap Ans,1,2
    const TokByte* pos = text;
    TokenCell cell{'0', '0'};
    NextToken(&cell, &pos);
    complex_bcd value{};
    int flag = -1;
    std::uint32_t answer = 99;
    ASSERT_EQ(ListMatrixCommand(&pos, &cell, &value, &flag, &answer), 1) << ValueErrorCode(&value);
    EXPECT_EQ(flag, kWorkedOnMatrix);
    EXPECT_EQ(answer, 0u);
    complex_bcd line{};
    ASSERT_EQ(FindLastMatrixAnswer(&line), 1);
    EXPECT_EQ(Elements(line), Expected({"1", "2", "3", "4"})) << "the document line's matrix was changed";
    SetupSetByte(SETUP_EVAL_STATE, 0);
    std::vector<std::string> got;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            complex_bcd v{};
            ASSERT_EQ(MatGetElement(0, r, c, &v), 0);
            got.push_back(Show(v.re));
        }
    EXPECT_EQ(got, Expected({"3", "4", "1", "2"}));
    EXPECT_EQ(UsedHeapSlots(), 0);
}

} // namespace

}  // namespace line_doc_answers_test
