// The operand handlers: number literals, base-n literals, letters and the
// graph variables, spreadsheet references, constants, list and matrix
// literals, and stored lists and matrices with their indices.
#include "EvalText.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/eval/GraphListElement.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"

#include <gtest/gtest.h>

namespace eval_operands_test {

namespace {

// Feeds single operands of each kind to the evaluator and checks the value or the error code.
// Tables of NumberCase go through Evaluate into Check, while list and matrix results are unpacked
// by Elements and then freed, since the fixture fails a test that leaves a heap slot in use.
// Several operands read differently according to shared state: the Mode byte, the graph byte at
// this setup index, the current folder and GraphListElementIndex. Tests set that state before
// evaluating, and the fixture restores it.
constexpr int kSetupGraph = 74;

class EvalOperands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        // ResetEvaluatorState touches neither the folder nor the element index, so both are set
        // here and again in TearDown.
        SetCurrentFolder("main");
        GraphListElementIndex = 1;
        SetLetter('A', 7);
        SetLetter('X', 2);
        SetLetter('Y', 3);
        SetLetter('T', 4);
    }
    void TearDown() override
    {
        EXPECT_EQ(HeapSlotsInUse(), 0) << "a temporary was left in the handle heap";
        SetCurrentFolder("main");
        GraphListElementIndex = 1;
        SetupInitAll();
    }
    // List 1 = {10, 20, 30}, Mat A = [[1,2,3][4,5,6]].
    static void StoreArrays()
    {
        // Stored arrays live outside the handle heap, so they do not disturb the leak check.
        ASSERT_EQ(ListCreate(0, 1, 3), 0);
        for (int i = 1; i <= 3; ++i) {
            complex_bcd v{};
            LongToValue(10 * i, &v.re);
            ASSERT_EQ(ListSetElement(0, 1, i, &v), 0);
        }
        ASSERT_EQ(MatCreate(1, 2, 3), 0);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) {
                complex_bcd v{};
                // Numbers the cells row by row: row 2, column 3 gives 3*1 + 3 = 6, so a swapped
                // index shows up as a wrong value.
                LongToValue(3 * (r - 1) + c, &v.re);
                ASSERT_EQ(MatSetElement(1, r, c, &v), 0);
            }
    }
};

struct NumberCase {
    const char* text;
    double value;  // when error is 0
    unsigned error;
};

// A nonzero error means the evaluation must fail with that code, and the value is ignored. The
// ASSERT leaves only this function, so the caller's loop goes on to its next case.
void Check(const NumberCase& c, const EvalOutcome& o)
{
    if (c.error != 0) {
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(ValueErrorCode(&o.value), c.error);
        return;
    }
    ASSERT_EQ(o.ok, 1) << "error " << ValueErrorCode(&o.value);
    EXPECT_NEAR(AsDouble(o.value), c.value, 1e-12 * (1 + std::fabs(c.value)));
}

TEST_F(EvalOperands, DecimalNumbers)
{
    // A missing mantissa counts as 1 (e3 is 1000), and signs in the exponent combine, so 1e--2 is
    // 100. A third exponent digit is a syntax error, whereas 99e99 is well formed but too large at
    // 9.9E100, a math error. 0.1e-99 is too small and becomes 0.
    const NumberCase cases[] = {
        {"0.0050", 5e-3, 0}, {"1e2", 100, 0},          {"e3", 1000, 0},      {"1e--2", 100, 0},
        {"99e99", 0, kErrMath}, {"0.1e-99", 0, 0},     {"1e100", 0, kErrSyntax}, {"1.2.3", 0, kErrSyntax},
        {"000", 0, 0},       {"1e+-+5", 1e-5, 0},      {"9.9e99", 9.9e99, 0}, {"1e", 0, kErrSyntax},
        {".5", 0.5, 0},      {"0e50", 0, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Check(c, Evaluate(Tokens(c.text)));
    }
}

TEST_F(EvalOperands, TwentyDigitIntegerKeepsFifteenDigits)
{
    const EvalOutcome o = Evaluate(Tokens("12345678901234567890"));
    ASSERT_EQ(o.ok, 1);
    // Twenty digits give exponent 19 even though only fifteen are kept.
    EXPECT_EQ(RealExponent(&o.value.re), 19);
    EXPECT_EQ(o.value.re.b[1] & 0x0F, 1);
    // The digit after the kept ones is 6, so rounding would have left 0x46 here.
    EXPECT_EQ(o.value.re.b[8], 0x45); // digits 14 and 15: 4 and 5, the rest dropped
}

TEST_F(EvalOperands, BaseNLiterals)
{
    // Binary has 16 bits and hexadecimal 32, both in two's complement, so all ones read as -1 and
    // one digit more is a math error. A digit foreign to the base is a syntax error. In Mode 0 a
    // prefix byte sets the base of one literal: 0xB4 before 101 gives 4 + 1 = 5, and 0x84 before
    // 0x1A and 0 gives 10*16 = 160.
    struct BaseCase {
        int mode;
        const char* text;
        double value;
        unsigned error;
    } cases[] = {
        {1, "1111111111111111", -1, 0},       {1, "11111111111111111", 0, kErrMath},
        {1, "102", 0, kErrSyntax},            {9, "2147483647", 2147483647.0, 0},
        {9, "2147483648", 0, kErrMath},       {0, "\xA4" "8", 0, kErrMath},
        {0, "\xB4" "2", 0, kErrSyntax},       {0, "\xB4" "101", 5, 0},
        {0, "\x84\x1A" "0", 160, 0},          {15, "\x1F\x1F", 255, 0},
        {7, "777", 511, 0},                   {7, "78", 0, kErrSyntax},
        {15, "\x1F\x1F\x1F\x1F\x1F\x1F\x1F\x1F", -1, 0}, {15, "1\x1F\x1F\x1F\x1F\x1F\x1F\x1F\x1F", 0, kErrMath},
    };
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in Mode " + std::to_string(c.mode));
        SetupSetByte(SETUP_MODE, static_cast<std::uint8_t>(c.mode));
        Check({c.text, c.value, c.error}, Evaluate(Tokens(c.text)));
    }
}

TEST_F(EvalOperands, GraphVariableBits)
{
    // A set bit admits its own variable and refuses the other graph variables tried: 0x01 allows X
    // but not Y or T, 0x08 allows T but not X. With no bits set Y reads as an ordinary letter, and
    // A is never affected.
    struct GraphCase {
        std::uint8_t bits;
        const char* text;
        double value;
        unsigned error;
    } cases[] = {
        {0x01, "Y", 0, kErrSyntax}, {0x01, "X", 2, 0},          {0x01, "T", 0, kErrSyntax},
        {0x08, "T", 4, 0},          {0x08, "X", 0, kErrSyntax}, {0x04, "\xCE", 0, 0},
        {0x01, "\xCE", 0, kErrSyntax}, {0x04, "\xCD", 0, kErrSyntax}, {0x00, "Y", 3, 0},
        {0x00, "\xCD", 0, 0},       {0x01, "A", 7, 0},
    };
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with bits " + std::to_string(c.bits));
        SetupSetByte(kSetupGraph, c.bits);
        Check({c.text, c.value, c.error}, Evaluate(Tokens(c.text)));
    }
}

TEST_F(EvalOperands, SpreadsheetReferencesOnlyInTheSpreadsheet)
{
    // The cells' values come from the spreadsheet: cell A1 of an empty sheet
    // reads as 0, a letter as its value.
    SetCurrentFolder("@SSHEET");
    // A letter with no row after it stays a variable, so A is 7 and 2A is 14. A dollar sign
    // commits the text to a reference, so $A without a row is an error. A range is no single value
    // and is refused.
    const NumberCase cases[] = {
        {"A1", 0, 0},  {"A$1", 0, 0}, {"$A$1", 0, 0}, {"$A1", 0, 0},
        {"A", 7, 0},            {"A0", 0, kErrSyntax},  {"A1:B2", 0, kErrSyntax}, {"A1000", 0, kErrSyntax},
        {"$A", 0, kErrSyntax},  {"A$B", 0, kErrSyntax}, {"2A", 14, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Check(c, Evaluate(Tokens(c.text)));
    }
    // The same texts fail outside the spreadsheet, so the folder alone decides whether they are
    // references.
    SetCurrentFolder("main");
    Check({"$A1", 0, kErrSyntax}, Evaluate(Tokens("$A1")));
    Check({"A1", 0, kErrSyntax}, Evaluate(Tokens("A1")));
}

TEST_F(EvalOperands, Constants)
{
    const EvalOutcome pi = Evaluate(Tokens("\xD0"));
    EXPECT_NEAR(AsDouble(pi.value), 3.14159265358979, 1e-14);
    const EvalOutcome i = Evaluate(Tokens("\x7F\x50"));
    ASSERT_EQ(i.ok, 1);
    EXPECT_EQ(ValueIsComplex(&i.value), 1);
    // AsDouble looks only at the real cell, so the imaginary cell is moved there to be read.
    EXPECT_EQ(AsDouble(complex_bcd{i.value.im, {}}), 1);
    SetLetter(0xC0, 42);
    EXPECT_NEAR(AsDouble(Evaluate(Tokens("\xC0")).value), 42, 1e-12);
    // The 42 just stored under 0xC0 must not show through in this state.
    SetupSetByte(SETUP_EVAL_STATE, kEvalDocumentLine); // the document's last answer (none: 0)
    EXPECT_EQ(AsDouble(Evaluate(Tokens("\xC0")).value), 0);
}

// Copies the real parts into a vector, a matrix row by row. The reference is only read; freeing it
// stays with the caller.
std::vector<double> Elements(const complex_bcd& ref)
{
    std::vector<double> out;
    // For a matrix RefCellCount is the number of rows, so it is multiplied by the columns; for a
    // list it is already the length.
    const int n = RefCellCount(&ref.re) * (ValueKind(&ref) == 3 ? RefCellColumns(&ref.re) : 1);
    for (int k = 1; k <= n; ++k) {
        complex_bcd e{};
        // Elements count from 1. With three columns, k = 4 becomes row 3/3 + 1 = 2 and column 3%3
        // + 1 = 1.
        if (ValueKind(&ref) == 2)
            ListElementAt(k, &ref, &e);
        else
            MatrixElementAt((k - 1) / RefCellColumns(&ref.re) + 1, (k - 1) % RefCellColumns(&ref.re) + 1, &ref, &e);
        out.push_back(AsDouble(e));
    }
    return out;
}

TEST_F(EvalOperands, ListLiterals)
{
    EvalOutcome list = Evaluate(Tokens("{1,2,3}"));
    ASSERT_EQ(list.ok, 1);
    EXPECT_EQ(list.value.re.b[0], 0x20);
    EXPECT_EQ(Elements(list.value), (std::vector<double>{1, 2, 3}));
    FreeTempValue(&list.value.re);

    // The end of the text closes an open list, just as it closes a bracket.
    EvalOutcome open = Evaluate(Tokens("{1,2"));
    ASSERT_EQ(open.ok, 1);
    EXPECT_EQ(Elements(open.value), (std::vector<double>{1, 2}));
    FreeTempValue(&open.value.re);

    EvalOutcome complex = Evaluate(Tokens("{1,\x7F\x50}"));
    ASSERT_EQ(complex.ok, 1);
    // The list code 2 with the top bit set, which marks complex elements.
    EXPECT_EQ(complex.value.re.b[0], 0xA0);
    // All real cells come first and the imaginary ones follow, 12 bytes each. With two elements
    // cell 2 is the imaginary part of 1, and cell 3 that of i.
    const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&complex.value.re));
    EXPECT_EQ(CellToDouble(*reinterpret_cast<const oneside_bcd*>(cells + 2 * 12)), 0); // first imaginary cell
    EXPECT_EQ(CellToDouble(*reinterpret_cast<const oneside_bcd*>(cells + 3 * 12)), 1);
    FreeTempValue(&complex.value.re);

    // One element plus 999 more makes 1000, which is refused as a dimension error.
    std::string thousand = "{1";
    for (int i = 1; i < 1000; ++i) thousand += ",1";
    // An inner list is well-formed text but no number, hence a math error; a matrix operand, an
    // empty element or the wrong closing bracket is a syntax error.
    const NumberCase errors[] = {{"{1,\x7F\x40" "A}", 0, kErrSyntax}, {"{1,2)", 0, kErrSyntax},
                                 {"{1,,2}", 0, kErrSyntax}, {"{1,{2}}", 0, kErrMath}};
    for (const NumberCase& c : errors) {
        SCOPED_TRACE(c.text);
        Check(c, Evaluate(Tokens(c.text)));
    }
    Check({"", 0, kErrDimension}, Evaluate(Tokens(thousand + "}")));
}

TEST_F(EvalOperands, ListLiteralInListElementMode)
{
    SetupSetByte(kSetupGraph, kListElementMode);
    // The index counts from 1, so the literal stands for its second element and the sum is 5 + 1 =
    // 6, a plain number with nothing to free. Index 4 lies past the three elements.
    GraphListElementIndex = 2;
    const EvalOutcome o = Evaluate(Tokens("{4,5,6}+1"));
    ASSERT_EQ(o.ok, 1) << ValueErrorCode(&o.value);
    EXPECT_NEAR(AsDouble(o.value), 6, 1e-12);
    GraphListElementIndex = 4;
    Check({"", 0, kErrDimension}, Evaluate(Tokens("{4,5,6}")));
}

TEST_F(EvalOperands, MatrixLiterals)
{
    EvalOutcome m = Evaluate(Tokens("[[1,2][3,4]]"));
    ASSERT_EQ(m.ok, 1) << ValueErrorCode(&m.value);
    EXPECT_EQ(m.value.re.b[0], 0x30);
    EXPECT_EQ(RefCellCount(&m.value.re), 2);
    EXPECT_EQ(RefCellColumns(&m.value.re), 2);
    EXPECT_EQ(Elements(m.value), (std::vector<double>{1, 2, 3, 4}));
    FreeTempValue(&m.value.re);
    // Rows of unequal length are a dimension error and a complex element a math error. A single
    // bracket level, a number between rows or a list as an element is a syntax error.
    const NumberCase errors[] = {{"[[1,2][3]]", 0, kErrDimension}, {"[[\x7F\x50]]", 0, kErrMath},
                                 {"[1,2]", 0, kErrSyntax}, {"[[1][2]3]", 0, kErrSyntax},
                                 {"[[1,\x7F\x51" "1]]", 0, kErrSyntax}};
    for (const NumberCase& c : errors) {
        SCOPED_TRACE(c.text);
        Check(c, Evaluate(Tokens(c.text)));
    }
}

// The first scan of a literal counts commas up to the first closing bracket,
// so a nested literal inside an element (here under Dim or Sum, which make a
// number of it) ends the count early. The elements read after it exceed the
// buffer sized by the scan: each is refused before it is written.
TEST_F(EvalOperands, ElementsPastTheScannedCountAreRefusedBeforeTheyAreWritten)
{
    const NumberCase cases[] = {
        {"{\x7F\x46{1},5,6}", 0, kErrSyntax},                 // Dim {1} ends the scan after one element
        {"{\x7F\x4C{1},2}", 0, kErrSyntax},                   // Sum {1}
        {"[[\x7F\x4C\x7F\x46[[1]],3]]", 0, kErrSyntax},       // Sum Dim [[1]] ends the row after one element
        {"[[\x7F\x4C\x7F\x46[[1]]][3]]", 0, kErrSyntax},      // a row past the scanned rows
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Check(c, Evaluate(Tokens(c.text)));
    }
    // The same nesting where the scan's count happens to fit reads whole.
    EvalOutcome fits = Evaluate(Tokens("{\x7F\x46{1,2},5}"));
    // The scan sees one comma before the first closing brace and counts two elements. Dim {1,2} is
    // 2 and then 5 follows, so exactly two are written.
    ASSERT_EQ(fits.ok, 1) << ValueErrorCode(&fits.value);
    EXPECT_EQ(Elements(fits.value), (std::vector<double>{2, 5}));
    FreeTempValue(&fits.value.re);
}

TEST_F(EvalOperands, StoredListsWithIndices)
{
    StoreArrays();
    // An index may be an expression: [1+1] picks 20, doubled to 40. Zero, 1000 and 1.5 can never
    // be an index and give an argument error; 4 could be one but lies past the three elements, a
    // dimension error like a missing list. List numbers 0 and 27 are syntax errors.
    const NumberCase cases[] = {
        {"\x7F\x51" "1[2]", 20, 0},          {"\x7F\x6A[3]", 30, 0},           {"\x7F\x51" "1[1+1]*2", 40, 0},
        {"\x7F\x51" "1[0]", 0, kErrArgument}, {"\x7F\x51" "1[1000]", 0, kErrArgument},
        {"\x7F\x51" "1[4]", 0, kErrDimension}, {"\x7F\x51" "27", 0, kErrSyntax}, {"\x7F\x51" "2", 0, kErrDimension},
        {"\x7F\x51" "1[1.5]", 0, kErrArgument}, {"\x7F\x51" "0", 0, kErrSyntax},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Check(c, Evaluate(Tokens(c.text)));
    }
    EvalOutcome whole = Evaluate(Tokens("\x7F\x6A"));
    ASSERT_EQ(whole.ok, 1);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&whole.value.re)), 0); // a copy in the handle heap
    EXPECT_EQ(Elements(whole.value), (std::vector<double>{10, 20, 30}));
    // Releases only the copy; List 1 is read again below.
    FreeTempValue(&whole.value.re);
    // List Ans is list 0.
    ASSERT_EQ(ListCreate(0, 0, 1), 0);
    EvalOutcome ans = Evaluate(Tokens("\x7F\x51\xC0"));
    ASSERT_EQ(ans.ok, 1) << ValueErrorCode(&ans.value);
    EXPECT_EQ(RefCellCount(&ans.value.re), 1);
    FreeTempValue(&ans.value.re);
    // List-element mode: the element the graph draws.
    SetupSetByte(kSetupGraph, kListElementMode);
    // The name alone now gives element 3, the number 30, instead of a copy of the list.
    GraphListElementIndex = 3;
    Check({"", 30, 0}, Evaluate(Tokens("\x7F\x6A")));
}

TEST_F(EvalOperands, StoredMatricesWithIndices)
{
    StoreArrays();
    // Row 3 is a possible index that Mat A lacks, a dimension error, while 256 is over the index
    // limit, an argument error. Both indices are required, and the name must be a letter.
    const NumberCase cases[] = {
        {"\x7F\x40" "A[2,3]", 6, 0},         {"\x7F\x40" "A[1,2]+1", 3, 0},
        {"\x7F\x40" "A[3,1]", 0, kErrDimension}, {"\x7F\x40" "A[1]", 0, kErrSyntax},
        {"\x7F\x40" "A[256,1]", 0, kErrArgument}, {"\x7F\x40" "B", 0, kErrDimension},
        {"\x7F\x40" "1", 0, kErrSyntax},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Check(c, Evaluate(Tokens(c.text)));
    }
    EvalOutcome whole = Evaluate(Tokens("\x7F\x40" "A"));
    ASSERT_EQ(whole.ok, 1);
    EXPECT_EQ(Elements(whole.value), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    FreeTempValue(&whole.value.re);
}

TEST_F(EvalOperands, IndexAndNumberHelpers)
{
    complex_bcd v{};
    int index = 0;
    // The limit itself is accepted. On refusal the value passed in is overwritten with the error,
    // so a caller that still needs it must keep a copy.
    IntToBcd(255, &v);
    EXPECT_EQ(ValueToIndex(&v, &index, 255), 1);
    EXPECT_EQ(index, 255);
    IntToBcd(256, &v);
    EXPECT_EQ(ValueToIndex(&v, &index, 255), 0);
    EXPECT_EQ(ValueErrorCode(&v), kErrArgument);
    // Refused although the limit passed is 100000, so that limit is not the only bound.
    IntToBcd(10000, &v);
    EXPECT_EQ(ValueToIndex(&v, &index, 100000), 0);
    // The smallest int has no positive counterpart, so it cannot be converted by negating it as an
    // int. It is written as a difference because 2147483648 does not fit an int.
    IntToBcd(-2147483647 - 1, &v);
    EXPECT_NEAR(AsDouble(v), -2147483648.0, 1);
    MakeMinusOne(&v);
    EXPECT_EQ(AsDouble(v), -1);
    IntToBcd(12, &v);
    // A whole number, a fraction and a decimal give three different kinds; 0.5 typed as a decimal
    // is not taken for the fraction 1/2.
    EXPECT_EQ(ClassifyNumberKind(&v), 3);
    const EvalOutcome third = Evaluate(Tokens("1#3"));
    EXPECT_EQ(ClassifyNumberKind(&third.value), 5);
    const EvalOutcome half = Evaluate(Tokens("0.5"));
    EXPECT_EQ(ClassifyNumberKind(&half.value), 0);
}

} // namespace

}  // namespace eval_operands_test
