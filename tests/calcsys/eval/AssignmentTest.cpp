// The assignment arrow on token texts: letters and letter ranges, list and
// matrix elements, whole lists and matrices, Dim, the answer storage, and a
// matrix answer that does not fit in a nearly full main memory.
#include "AssignText.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/eval/OperationDispatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace assignment_test {

namespace {

using namespace std::string_literals;

// The code is used as a letter with SetLetter and AlphaGet. The same code written as a target, as
// in `5>\xC0`, is expected to fail with a syntax error.
constexpr unsigned kAns = 0xC0;

// The outcome of one assignment statement.
struct Assigned {
    // 1 means stored. In the tables below, 0 goes with a target or subscript that cannot be used,
    // and -1 with a value that does not suit its target.
    int result = 0;
    // Holds the value before the arrow first. After AssignCommand it carries either the error code
    // or the stored value or reference, so the tests read both from here.
    complex_bcd value{};
    unsigned token = 0;  // the token the cell ends on
    // AssignCommand writes the number of the target list or matrix here, for example 3 after a
    // store to list 3.
    std::uint32_t answer = 0;
    int outputMode = 0;
};

// Evaluates the expression before the arrow, then assigns it.
Assigned Assign(const std::string& text)
{
    // The tokens stay in a named local because pos points into their buffer until AssignCommand
    // has returned.
    const EvalText tokens = Statement(text);
    const TokByte* pos = tokens.data();
    TokenCell cell{};
    Assigned a{};
    // The expression must succeed and stop with the arrow's token, 0x0E, in the cell. Only then
    // does pos stand at the target that AssignCommand goes on to read.
    if (EvalExpression(&pos, &cell, &a.value, 1) != 1 || cell.lead != 0x0E) {
        // ASSERT macros need a function that returns void, so the failure is recorded by hand and
        // the caller goes on with result 0.
        ADD_FAILURE() << "no value before the arrow in " << text;
        return a;
    }
    ProgramRunState state = RunStateFor(tokens);
    // Takes over pos and cell exactly as the evaluation left them, so nothing may read another
    // token in between.
    a.result = AssignCommand(&pos, &cell, &a.value, &state, &a.answer);
    a.token = TokenCellCode(&cell);
    a.outputMode = state.outputMode;
    return a;
}

// Reads the elements by their 1-based index. A size of zero or less gives an empty vector, which
// is what the table of list elements expects for the deleted list 9.
std::vector<double> ListContents(int n)
{
    std::vector<double> out;
    const int count = ListGetSize(0, n);
    for (int i = 1; i <= count; ++i) {
        complex_bcd v{};
        ListGetElement(0, n, i, &v);
        out.push_back(AsDouble(v));
    }
    return out;
}

// Returns the cells row by row, so cell (2,3) of a 2 x 3 matrix is the sixth entry. A matrix that
// cannot be read gives an empty vector.
std::vector<double> MatrixContents(int n, int* rows, int* columns)
{
    std::vector<double> out;
    *rows = *columns = 0;
    // MatGetSize returns 0 on success, unlike the value functions here that return 1.
    if (MatGetSize(n, rows, columns) != 0) return out;
    for (int r = 1; r <= *rows; ++r)
        for (int c = 1; c <= *columns; ++c) {
            complex_bcd v{};
            MatGetElement(n, r, c, &v);
            out.push_back(AsDouble(v));
        }
    return out;
}

// Replaces whatever the list held, so a loop can call it before each case. A failed ASSERT leaves
// only this helper and the calling test runs on.
void StoreList(int n, const std::vector<int>& values)
{
    ASSERT_EQ(ListCreateReplace(0, n, int(values.size())), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        LongToValue(values[i], &v.re);
        // Vector positions start at 0 and list elements at 1, hence the added 1.
        ASSERT_EQ(ListSetElement(0, n, int(i) + 1, &v), 0);
    }
}

// Fills the cells with consecutive numbers from first, row by row: sizes 2 and 3 with first 1 give
// 1 2 3 in the top row and 4 5 6 below.
void StoreMatrix(int n, int rows, int columns, int first)
{
    ASSERT_EQ(MatCreateReplace(n, rows, columns), 0);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            complex_bcd v{};
            LongToValue(first++, &v.re);
            ASSERT_EQ(MatSetElement(n, r, c, &v), 0);
        }
}

// A temporary real matrix value whose elements are all the given number.
complex_bcd TempMatrix(int rows, int columns, int element)
{
    // One cell per element is enough because only the real part is stored. A 15 x 15 matrix takes
    // 225 cells.
    const std::uint32_t bytes = std::uint32_t(rows * columns) * kCellSize;
    const McsHandle handle = HandleHeapAlloc(bytes);
    complex_bcd cell{};
    LongToValue(element, &cell.re);
    for (int i = 0; i < rows * columns; ++i)
        std::memcpy(HandleHeapBlock(handle) + std::size_t(i) * kCellSize, cell.re.b, kCellSize);
    complex_bcd value{};
    MakeMatrixRef(&value, handle, rows, columns, 1);
    return value;
}

// Each test starts with 9 in Ans and must end with no handle heap slot in use, including the tests
// whose assignments are refused.
class Assignment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAssignmentFixture();
        // The value 9 is a marker: tests that must not touch Ans compare against it afterwards.
        SetLetter(kAns, 9);
    }
    // A successful store must therefore leave the value as a plain number or a reference to the
    // stored item, and a refused one must release its temporary itself.
    void TearDown() override { EXPECT_EQ(HeapSlotsInUse(), 0) << "a temporary was left in the handle heap"; }
};

// The backquote joins the ends of a letter range. A range may start and end on the same letter but
// may not run backwards, and the letters \xCD and \xCE are accepted alone but not as an end of a
// range.
TEST_F(Assignment, LettersAndLetterRanges)
{
    struct Case {
        const char* text;
        int result;
        unsigned error;
        const char* changed;  // the letters that now hold 5
    } cases[] = {
        {"5>A", 1, 0, "A"},
        {"5>P`R", 1, 0, "PQR"},
        {"5>A`A", 1, 0, "A"},
        {"5>A`Z", 1, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"5>\xCD", 1, 0, "\xCD"},
        {"5>\xCE", 1, 0, "\xCE"},
        {"5>R`P", 0, kErrSyntax, ""},
        {"5>\xCD`P", 0, kErrSyntax, ""},
        {"5>A`\xCE", 0, kErrSyntax, ""},
        {"5>A`1", 0, kErrSyntax, ""},
        {"5>1", 0, kErrSyntax, ""},
        {"5>\xC0", 0, kErrSyntax, ""},
        {"5>", 0, kErrSyntax, ""},
        {"{1,2}>A", -1, kErrSyntax, ""},
        {"[[1]]>A`C", -1, kErrSyntax, ""},
    };
    // Each pass checks these 28 letters, not just the target, so a range that writes too far is
    // noticed: after a store to P`R, both O and S must still be 0.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xCD\xCE";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // This clear has to leave Ans alone, since the end of each pass still expects the 9 from
        // SetUp.
        AlphaClearAll();
        const Assigned a = Assign(c.text);
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(ValueErrorCode(&a.value), c.error);
        if (c.result == 1) {
            // Token 0 is the end of the text: the whole target has been consumed.
            EXPECT_EQ(a.token, 0u);
        }
        for (char letter : letters) {
            complex_bcd v{};
            AlphaGet(static_cast<unsigned char>(letter), &v);
            const bool changed = std::string(c.changed).find(letter) != std::string::npos;
            EXPECT_EQ(AsDouble(v), changed ? 5 : 0) << letter;
        }
        complex_bcd ans{};
        EXPECT_EQ(AsDouble(*AlphaGet(kAns, &ans)), 9) << "a number assignment changed Ans";
    }
}

TEST_F(Assignment, TheCellEndsOnTheSeparatorAfterTheTarget)
{
    // The separator is already in the cell when the assignment returns, so the code that runs
    // statements can look at it without reading another token.
    EXPECT_EQ(Assign("5>P`R:").token, unsigned(':'));
    EXPECT_EQ(Assign("5>A\x0D").token, 0x0Du);
}

// An index may be at most one more than the list's size. With three elements, index 4 appends and
// 5 is a dimension error; for the missing list 9, index 1 creates the list and 2 fails. Indexes 0
// and 1000 are argument errors instead. The closing bracket may be left out at the end of the
// text.
TEST_F(Assignment, ListElements)
{
    struct Case {
        // The literals are split after \x51 because a hex escape takes in each hex digit that
        // follows it: unsplit, \x51 and the digit 1 would be read as one escape.
        const char* text;
        int result;
        unsigned error;
        int list;
        std::vector<double> contents;
    } cases[] = {
        {"7>\x7F\x51" "1[4]", 1, 0, 1, {1, 2, 3, 7}},
        {"7>\x7F\x51" "1[2]", 1, 0, 1, {1, 7, 3}},
        {"7>\x7F\x6A[2", 1, 0, 1, {1, 7, 3}},
        {"7>\x7F\x51" "1[5]", 0, kErrDimension, 1, {1, 2, 3}},
        {"7>\x7F\x51" "9[1]", 1, 0, 9, {7}},
        {"7>\x7F\x51" "9[2]", 0, kErrDimension, 9, {}},
        {"7>\x7F\x51" "1[0]", 0, kErrArgument, 1, {1, 2, 3}},
        {"7>\x7F\x51" "1[1000]", 0, kErrArgument, 1, {1, 2, 3}},
        {"7>\x7F\x51" "1[1,", 0, kErrSyntax, 1, {1, 2, 3}},
        {"7>\x7F\x51" "1(1)", 0, kErrSyntax, 1, {1, 2, 3}},
        {"{7}>\x7F\x51" "1[1]", -1, kErrArgument, 1, {1, 2, 3}},
        {"[[7]]>\x7F\x51" "1[1]", -1, kErrArgument, 1, {1, 2, 3}},
        {"7>\x7F\x51\xC0[1]", 0, kErrSyntax, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // List 1 is rebuilt and list 9 removed before each case, because successful cases change
        // them.
        StoreList(1, {1, 2, 3});
        ListDelete(0, 9);
        const Assigned a = Assign(c.text);
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(ValueErrorCode(&a.value), c.error);
        EXPECT_EQ(ListContents(c.list), c.contents);
        // A refused assignment has an error in the cell instead of the element's value, so the
        // remaining checks apply to stored elements only.
        if (c.result != 1) continue;
        EXPECT_EQ(AsDouble(a.value), 7) << "the element's value is back in the cell";
        EXPECT_EQ(a.answer, std::uint32_t(c.list));
        EXPECT_EQ(a.token, 0u);
    }
}

// A list item with no elements (one kept for its sub-name) takes index 1 as a
// missing list does, and keeps its sub-name.
TEST_F(Assignment, ElementOfAnEmptyList)
{
    const TokByte name[] = {'D', 'A', 'T', 'A', 0};
    // The two indexes lie on either side of the limit: with size 0, only index 1 is one past the
    // end.
    for (const int index : {1, 2}) {
        SCOPED_TRACE(index);
        ListDelete(0, 4);
        ASSERT_EQ(ListCreate(0, 4, 0), 0);
        ASSERT_EQ(ListSetSubName(0, 4, name), 0);
        // Makes sure that setting the name did not add an element, since the case depends on an
        // existing item of size 0.
        ASSERT_EQ(ListGetSize(0, 4), 0);
        const Assigned a = Assign("7>\x7F\x51" "4[" + std::to_string(index) + "]");
        // The buffer starts as zeros, so it is a terminated string even if no name is written, and
        // the comparison then fails cleanly.
        TokByte subName[9] = {};
        ListGetSubName(0, 4, subName);
        EXPECT_STREQ(reinterpret_cast<const char*>(subName), "DATA");
        if (index == 1) {
            EXPECT_EQ(a.result, 1);
            EXPECT_EQ(ListContents(4), std::vector<double>{7});
        } else {
            EXPECT_EQ(a.result, 0);
            EXPECT_EQ(ValueErrorCode(&a.value), kErrDimension);
            EXPECT_EQ(ListGetSize(0, 4), 0);
        }
    }
}

TEST_F(Assignment, WholeListKeepsItsSubNameAndIsNotTheAnswer)
{
    // One element is stored first and two are assigned, so the item has to be replaced with
    // another size while its sub-name survives.
    StoreList(3, {9});
    const TokByte name[] = {'A', 'B', 0};
    ASSERT_EQ(ListSetSubName(0, 3, name), 0);
    const Assigned a = Assign("{4,5}>\x7F\x51" "3");
    ASSERT_EQ(a.result, 1);
    EXPECT_EQ(ListContents(3), (std::vector<double>{4, 5}));
    TokByte subName[9] = {};
    ListGetSubName(0, 3, subName);
    EXPECT_STREQ(reinterpret_cast<const char*>(subName), "AB");
    EXPECT_EQ(a.answer, 3u);
    EXPECT_EQ(a.outputMode, kRunOutputText);
    // List number 0 is where StoreAnswer puts a list answer; a list assignment must not fill it.
    EXPECT_EQ(ListGetSize(0, 0), 0) << "the list answer was written";

    // A plain number cannot replace a whole list. The refusal must come before the list is
    // changed, so its two elements are still there.
    const Assigned number = Assign("5>\x7F\x6C:");
    EXPECT_EQ(number.result, -1);
    EXPECT_EQ(ValueErrorCode(&number.value), kErrSyntax);
    EXPECT_EQ(ListGetSize(0, 3), 2);
}

// A stored list or matrix assigned to another one, or to itself, whichever
// comes first in main memory.
TEST_F(Assignment, StoredListsAndMatricesAsValues)
{
    struct Case {
        const char* text;
        int list1Or;  // the list or matrix number read back
        std::vector<double> contents;
    } lists[] = {
        {"\x7F\x51" "1>\x7F\x51" "2", 2, {1, 2, 3}},
        {"\x7F\x51" "2>\x7F\x51" "1", 1, {4, 5}},
        {"\x7F\x51" "1>\x7F\x51" "1", 1, {1, 2, 3}},
        {"\x7F\x51" "2>\x7F\x51" "5", 5, {4, 5}},
    };
    for (const Case& c : lists) {
        SCOPED_TRACE(c.text);
        // The two lists differ in length, so assigning one to the other changes the target's size.
        // The source must still be read correctly, also when it is the target itself.
        StoreList(1, {1, 2, 3});
        StoreList(2, {4, 5});
        const Assigned a = Assign(c.text);
        EXPECT_EQ(a.result, 1);
        EXPECT_EQ(ListContents(c.list1Or), c.contents);
    }
    const Case matrices[] = {
        {"\x7F\x40" "A>\x7F\x40" "B", 2, {1, 2, 3, 4}},
        {"\x7F\x40" "B>\x7F\x40" "A", 1, {9}},
        {"\x7F\x40" "A>\x7F\x40" "A", 1, {1, 2, 3, 4}},
    };
    for (const Case& c : matrices) {
        SCOPED_TRACE(c.text);
        // Matrix A has four cells and matrix B one, so the copies cover both a growing and a
        // shrinking target.
        StoreMatrix(1, 2, 2, 1);
        StoreMatrix(2, 1, 1, 9);
        const Assigned a = Assign(c.text);
        EXPECT_EQ(a.result, 1);
        int rows = 0, columns = 0;
        EXPECT_EQ(MatrixContents(c.list1Or, &rows, &columns), c.contents);
    }
}

// A matrix takes its size from a list of exactly two whole numbers, rows then columns, and a list
// takes its size from a plain number. Out-of-range sizes are argument errors; a value of the wrong
// kind is a syntax error.
TEST_F(Assignment, DimensionsOfListsAndMatrices)
{
    struct Case {
        // This has to be a std::string, because one case contains a zero byte that would cut a
        // plain character pointer short.
        std::string text;
        int result;
        unsigned error;
    } cases[] = {
        {"{2,3}>\x7F\x46\x7F\x40" "A", 1, 0},
        {"{2,3,4}>\x7F\x46\x7F\x40" "A", -1, kErrArgument},
        {"{0,3}>\x7F\x46\x7F\x40" "A", -1, kErrArgument},
        {"{2,256}>\x7F\x46\x7F\x40" "A", -1, kErrArgument},
        {"{2,1.5}>\x7F\x46\x7F\x40" "A", -1, kErrArgument},
        {"5>\x7F\x46\x7F\x40" "A", -1, kErrSyntax},
        {"{2,3}>\x7F\x46\x7F\x40" "1", 0, kErrSyntax},
        {"5>\x7F\x46\x7F\x51" "2", 1, 0},
        {"0>\x7F\x46\x7F\x51" "2", -1, kErrArgument},
        {"1000>\x7F\x46\x7F\x51" "2", -1, kErrArgument},
        {"{5}>\x7F\x46\x7F\x6B", -1, kErrSyntax},
        {"5>\x7F\x46\x7F\x51" "27", 0, kErrSyntax},
        {"5>\x7F\x46" "A", 0, kErrSyntax},
        {"5>\x7F\x46\x7F\x00"s, 0, kErrSyntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StoreMatrix(1, 1, 1, 7);
        StoreList(2, {4});
        const Assigned a = Assign(c.text);
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(ValueErrorCode(&a.value), c.error);
        // Refused statements must leave both items as they were. The contents after a successful
        // one are checked below the loop.
        if (c.result != 1) {
            int rows = 0, columns = 0;
            EXPECT_EQ(MatrixContents(1, &rows, &columns), std::vector<double>{7});
            EXPECT_EQ(ListContents(2), std::vector<double>{4});
        }
    }

    // The last pass of the loop left matrix A as a single 7, so the six zeros and the 2 x 3 size
    // can only come from this statement.
    const Assigned matrix = Assign("{2,3}>\x7F\x46\x7F\x40" "A");
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixContents(1, &rows, &columns), std::vector<double>(6, 0));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(ValueKind(&matrix.value), 3);
    EXPECT_EQ(matrix.value.re.b[1], 1) << "the matrix number in byte 1";
    EXPECT_EQ(RefCellCount(&matrix.value.re), 2);
    EXPECT_EQ(matrix.outputMode, kRunOutputMatrix);

    const Assigned list = Assign("5>\x7F\x46\x7F\x51" "2");
    EXPECT_EQ(ListContents(2), std::vector<double>(5, 0));
    EXPECT_EQ(list.outputMode, kRunOutputText);
}

// Unlike a list, a matrix does not grow through an element store: row 3 of a 2 x 3 matrix is a
// dimension error. Assigning a whole matrix does replace the size, so [[5,6]] leaves just two
// cells.
TEST_F(Assignment, MatrixElementsAndWholeMatrices)
{
    struct Case {
        const char* text;
        int result;
        unsigned error;
        std::vector<double> matrixA;
    } cases[] = {
        {"9>\x7F\x40" "A[2,3]", 1, 0, {1, 2, 3, 4, 5, 9}},
        {"9>\x7F\x40" "A[1,1", 1, 0, {9, 2, 3, 4, 5, 6}},
        {"9>\x7F\x40" "A[3,1]", 0, kErrDimension, {1, 2, 3, 4, 5, 6}},
        {"9>\x7F\x40" "A[0,1]", 0, kErrArgument, {1, 2, 3, 4, 5, 6}},
        {"9>\x7F\x40" "A[1]", 0, kErrSyntax, {1, 2, 3, 4, 5, 6}},
        {"{1}>\x7F\x40" "A[1,1]", -1, kErrArgument, {1, 2, 3, 4, 5, 6}},
        {"\x7F\x50>\x7F\x40" "A[1,1]", -1, kErrMath, {1, 2, 3, 4, 5, 6}},
        {"5>\x7F\x40" "A", -1, kErrSyntax, {1, 2, 3, 4, 5, 6}},
        {"{5}>\x7F\x40" "A:", -1, kErrSyntax, {1, 2, 3, 4, 5, 6}},
        {"5>\x7F\x40" "1", 0, kErrSyntax, {1, 2, 3, 4, 5, 6}},
        {"5>\x7F\x40\xC0", 0, kErrSyntax, {1, 2, 3, 4, 5, 6}},
        {"[[5]]>\x7F\x40" "A,", 0, kErrSyntax, {1, 2, 3, 4, 5, 6}},
        {"[[5,6]]>\x7F\x40" "A", 1, 0, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Restores the 2 x 3 matrix before each case, so a refused store must show 1 to 6
        // unchanged.
        StoreMatrix(1, 2, 3, 1);
        const Assigned a = Assign(c.text);
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(ValueErrorCode(&a.value), c.error);
        int rows = 0, columns = 0;
        EXPECT_EQ(MatrixContents(1, &rows, &columns), c.matrixA);
        if (c.result == 1) {
            EXPECT_EQ(a.answer, 1u);
        }
    }

    const Assigned whole = Assign("[[1,2][3,4]]>\x7F\x40" "B");
    ASSERT_EQ(whole.result, 1);
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixContents(2, &rows, &columns), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(whole.answer, 2u);
    EXPECT_EQ(whole.outputMode, kRunOutputMatrix);
    // The value now refers to the stored matrix by its number, 2, in byte 1, and no longer to the
    // temporary. TearDown relies on this change.
    EXPECT_EQ(ValueKind(&whole.value), 3);
    EXPECT_EQ(whole.value.re.b[1], 2);
    complex_bcd ans{};
    EXPECT_EQ(AsDouble(*AlphaGet(kAns, &ans)), 9);
}

TEST_F(Assignment, AnswersByKind)
{
    // Selects the destination for lists and matrices: 0 is the answer item, another number the
    // list or matrix of that number. A plain number goes to the letter Ans.
    std::uint32_t answer = 0;
    complex_bcd number{};
    LongToValue(4, &number.re);
    ASSERT_EQ(StoreAnswer(&number, &answer), 1);
    complex_bcd ans{};
    EXPECT_EQ(AsDouble(*AlphaGet(kAns, &ans)), 4);

    complex_bcd list = Evaluate(Tokens("{6,7}")).value;
    ASSERT_EQ(StoreAnswer(&list, &answer), 1);
    EXPECT_EQ(ListContents(0), (std::vector<double>{6, 7}));
    // The cell now names the stored list, so that releasing it frees nothing.
    EXPECT_EQ(ValueKind(&list), 2);
    // Region 1 shows that the handle now belongs to main memory, not to the handle heap that
    // temporaries use.
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&list.re)), 1);
    FreeTempValue(&list.re);
    EXPECT_EQ(ListContents(0), (std::vector<double>{6, 7}));

    // With 4 as destination the list goes to list 4, and the answer list must keep the 6 and 7
    // stored before.
    answer = 4;
    complex_bcd other = Evaluate(Tokens("{8}")).value;
    ASSERT_EQ(StoreAnswer(&other, &answer), 1);
    EXPECT_EQ(ListContents(4), std::vector<double>{8});
    EXPECT_EQ(ListContents(0), (std::vector<double>{6, 7}));

    // Set back to 0, because the 4 would send the matrix to matrix number 4 instead of the answer
    // matrix.
    answer = 0;
    complex_bcd matrix = Evaluate(Tokens("[[1,2]]")).value;
    ASSERT_EQ(StoreAnswer(&matrix, &answer), 1);
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixContents(0, &rows, &columns), (std::vector<double>{1, 2}));
    EXPECT_EQ(ValueKind(&matrix), 3);
    EXPECT_EQ(matrix.re.b[1], 0);
    EXPECT_EQ(AsDouble(*AlphaGet(kAns, &ans)), 4) << "a list or matrix answer changed the letter Ans";
}

// The answer must be a second item with the same cells. Moving the stored matrix would leave
// matrix A missing, so both are read back.
TEST_F(Assignment, StoredMatrixAsAnswerIsCopied)
{
    StoreMatrix(1, 2, 2, 1);
    complex_bcd reference{};
    ASSERT_EQ(MatrixRefByNumber(1, &reference), 1);
    std::uint32_t answer = 0;
    ASSERT_EQ(StoreMatrixAnswer(&reference, &answer), 1);
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixContents(0, &rows, &columns), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(MatrixContents(1, &rows, &columns), (std::vector<double>{1, 2, 3, 4}));
}


// Main memory with a filler item that leaves about 600 bytes free.
std::uint32_t FillMainMemory()
{
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    // Rounds down to a multiple of 4: 5,003 free bytes give 4,403 and then 4,400. With 600 or
    // fewer free bytes the size is 0, which also keeps the unsigned subtraction from wrapping.
    std::uint32_t size = free > 600 ? (free - 600) / 4 * 4 : 0;
    // Sized for the first attempt. The retries ask for fewer bytes and can use the same buffer.
    std::vector<std::uint8_t> zeros(size, 0);
    while (size > 0 && McsCreateByName("@STAT", "FILL", size, zeros.data()) != MCS_OK) size -= 64;
    // Measured again because the item's directory entry and the retries in steps of 64 make the
    // remainder differ from 600. Callers check the returned figure.
    McsMemoryInfo(&total, &used, &free);
    return free;
}

TEST_F(Assignment, MatrixAnswerThatDoesNotFitLeavesTheOldMatrix)
{
    StoreMatrix(1, 10, 10, 1);  // 1,216 bytes
    const std::uint32_t free = FillMainMemory();
    // The bounds make both cases below certain. With at least 300 bytes free, the old 1,216 bytes
    // bring the room to 1,516, enough for the 1,468 of an 11 x 11 matrix. With fewer than 1,000,
    // the room stays below 2,216, too little for 2,716.
    ASSERT_GE(free, 300u);
    ASSERT_LT(free, 1000u);

    // 15 x 15 needs 2,716 bytes: more than the free bytes and the old matrix.
    const int blocksBefore = HandleHeapBlocksInUse();
    complex_bcd large = TempMatrix(15, 15, 3);
    std::uint32_t number = 1;
    // The refusal has to be decided before matrix A is removed. Deleting first and then failing to
    // create would lose both matrices.
    EXPECT_EQ(StoreMatrixAnswer(&large, &number), 0);
    EXPECT_EQ(ValueErrorCode(&large), kErrMemory);
    EXPECT_EQ(HandleHeapBlocksInUse(), blocksBefore) << "the refused answer's block was lost";
    int rows = 0, columns = 0;
    const std::vector<double> old = MatrixContents(1, &rows, &columns);
    // Stops the test here if the matrix is gone, since the next checks index its first and last
    // cells.
    ASSERT_EQ(old.size(), 100u) << "matrix A was lost";
    EXPECT_EQ(old[0], 1);
    EXPECT_EQ(old[99], 100);

    // 11 x 11 fits only with the old matrix's bytes counted.
    complex_bcd fits = TempMatrix(11, 11, 4);
    // Succeeds only if the room check counts the bytes that replacing matrix A gives back: 1,468
    // bytes do not fit in the free bytes alone.
    ASSERT_EQ(StoreMatrixAnswer(&fits, &number), 1);
    EXPECT_EQ(MatrixContents(1, &rows, &columns), std::vector<double>(121, 4));
    EXPECT_EQ(fits.re.b[1], 1);
}

// A stored matrix is copied before the room check: a copy that does not fit
// is given back, and the stored matrix stays.
TEST_F(Assignment, StoredMatrixAnswerThatDoesNotFitLeavesNoBlock)
{
    StoreMatrix(1, 10, 10, 1);
    const std::uint32_t free = FillMainMemory();
    ASSERT_LT(free, 1000u);
    complex_bcd reference{};
    ASSERT_EQ(MatrixRefByNumber(1, &reference), 1);
    const int blocksBefore = HandleHeapBlocksInUse();
    // The destination is the answer matrix, so matrix A stays and its bytes do not count as room.
    // Its copy needs 1,216 bytes and fewer than 1,000 are free.
    std::uint32_t answer = 0;
    EXPECT_EQ(StoreMatrixAnswer(&reference, &answer), 0);
    EXPECT_EQ(ValueErrorCode(&reference), kErrMemory);
    EXPECT_EQ(HandleHeapBlocksInUse(), blocksBefore) << "the copy of matrix A was lost";
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixContents(1, &rows, &columns).size(), 100u);
    McsDeleteByName("@STAT", "FILL");
}

// Main memory with a filler item that leaves exactly the given number of free bytes.
void FillMainMemoryTo(std::uint32_t target)
{
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    // The sizes are unsigned, so the subtraction below would wrap if there were too little free
    // memory.
    ASSERT_GT(free, target + kMcsItemEntrySize);
    // The filler uses up its own directory entry as well as its data, so both are taken off to
    // land exactly on the target.
    const std::uint32_t size = free - target - kMcsItemEntrySize;
    ASSERT_EQ(size % 4, 0u);
    std::vector<std::uint8_t> zeros(size, 0);
    ASSERT_EQ(McsCreateByName("@STAT", "FILL", size, zeros.data()), MCS_OK);
    McsMemoryInfo(&total, &used, &free);
    ASSERT_EQ(free, target);
}

// A new matrix item takes its directory entry from the free bytes as well: a
// store that fits the data alone must not leave a header without its cells.
TEST_F(Assignment, NewMatrixAnswerCountsItsDirectoryEntry)
{
    // Header and cells rounded up to a multiple of 4: with a 16-byte header and 12-byte cells, 16
    // + 48 + 3 = 67 becomes 64.
    const std::uint32_t itemBytes = (kMatListHeaderSize + 4 * kCellSize + 3) / 4 * 4;  // a 2 x 2 real matrix
    // The three amounts surround the limit: room for the data alone, 4 bytes short of data plus
    // entry, and exactly enough for both.
    struct Case {
        std::uint32_t free;
        int result;
    } cases[] = {
        {itemBytes, 0},
        {itemBytes + kMcsItemEntrySize - 4, 0},
        {itemBytes + kMcsItemEntrySize, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        // Matrix C must be missing so that the store needs a new directory entry, and the old
        // filler must go before the free bytes are measured again.
        MatDelete(3);
        McsDeleteByName("@STAT", "FILL");
        FillMainMemoryTo(c.free);
        complex_bcd value = TempMatrix(2, 2, 5);
        std::uint32_t number = 3;
        EXPECT_EQ(StoreMatrixAnswer(&value, &number), c.result);
        int rows = 0, columns = 0;
        if (c.result == 1) {
            EXPECT_EQ(MatrixContents(3, &rows, &columns), std::vector<double>(4, 5));
            continue;
        }
        EXPECT_EQ(ValueErrorCode(&value), kErrMemory);
        // A nonzero result means there is no such matrix, so not even a header was created.
        EXPECT_NE(MatGetSize(3, &rows, &columns), 0) << "a matrix C without its cells was left";
        std::uint32_t total = 0, used = 0, free = 0;
        McsMemoryInfo(&total, &used, &free);
        // The refused store must not have used any main memory, neither for an entry nor for data.
        EXPECT_EQ(free, c.free);
    }
    McsDeleteByName("@STAT", "FILL");
}

} // namespace

}  // namespace assignment_test
