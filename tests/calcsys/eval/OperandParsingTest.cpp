// The operand routines of the statement handlers on token texts: real and
// integer arguments, small numbers, list numbers, brackets and commas, and
// the window and dynamic-graph records made with their defaults.
#include "AssignText.h"

#include "calcsys/eval/OperandParsing.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealOps.h"

#include <gtest/gtest.h>

namespace operand_parsing_test {

namespace {

class OperandParsing : public ::testing::Test {
protected:
    void SetUp() override { ResetAssignmentFixture(); }
    // Refused operands count too: a routine that rejects a list has to free its temporary.
    void TearDown() override { EXPECT_EQ(HeapSlotsInUse(), 0) << "a temporary was left in the handle heap"; }
};

// A routine's answer, the value cell and the token the cell ends on.
struct Parsed {
    // The answer tells success from refusal; out stays 0 for routines that have no integer result.
    int answer = 0;
    int out = 0;
    complex_bcd value{};
    unsigned token = 0;
};

// Runs a routine with the cell on the first token of the text (a leading
// ',' stands for the token before an argument).
template <typename Fn>
Parsed Parse(const std::string& text, Fn routine)
{
    // The tokens live only as long as this call, so the position is not handed back, just the code
    // of the token the routine stopped on.
    const EvalText tokens = Statement(text);
    const TokByte* pos = nullptr;
    TokenCell cell = FirstToken(tokens, &pos);
    Parsed p{};
    // Each routine gets the same four cells, and a lambda ignores those its routine does not use.
    p.answer = routine(&pos, &cell, &p.value, &p.out);
    p.token = TokenCellCode(&cell);
    return p;
}

TEST_F(OperandParsing, RealExpressionByMode)
{
    // Mode 1 accepts a complex result; mode 2 refuses it as a syntax error, and modes 0 and 3 as a
    // math error. Modes 0 and 1 keep a fraction such as 1#3, while 2 and 3 turn it into a decimal.
    // Lists and matrices are syntax errors in the modes tried.
    struct Case {
        const char* text;
        int mode;
        unsigned error;  // 0: accepted
        bool complex;
        bool fraction;
    } cases[] = {
        {",1+2\x7F\x50", 1, 0, true, false},
        {",1+2\x7F\x50", 2, kErrSyntax, false, false},
        {",1+2\x7F\x50", 3, kErrMath, false, false},
        {",1+2\x7F\x50", 0, kErrMath, false, false},
        {",1#3", 1, 0, false, true},
        {",1#3", 2, 0, false, false},
        {",1#3", 3, 0, false, false},
        {",1#3", 0, 0, false, true},
        {",{1,2}", 1, kErrSyntax, false, false},
        {",[[1]]", 0, kErrSyntax, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
        const Parsed p = Parse(c.text, [&](const TokByte** pos, TokenCell* cell, complex_bcd* v, int*) {
            return EvalRealExpression(pos, cell, v, c.mode);
        });
        EXPECT_EQ(p.answer, c.error == 0 ? 1 : 0);
        EXPECT_EQ(ValueErrorCode(&p.value), c.error);
        // After a refusal the value cell holds the error, so its type has no meaning.
        if (c.error != 0) continue;
        EXPECT_EQ(ValueIsComplex(&p.value) == 1, c.complex);
        EXPECT_EQ(IsFraction(&p.value.re) == 1, c.fraction);
        EXPECT_EQ(p.token, 0u);
    }
}

TEST_F(OperandParsing, IntegerArgumentsInRange)
{
    // Accepted are whole numbers from 1 to the maximum, and a fraction counts if it is whole: 4#2
    // is 2. Independently of the maximum, 10000 is refused, even with 20000 allowed. All refusals
    // here give the argument error, even the incomplete 1+.
    struct Case {
        const char* text;
        int maximum;
        int out;         // 0: Argument ERROR
        unsigned token;  // where the cell ends
    } cases[] = {
        {"[3,", 255, 3, ','},          {"[255]", 255, 255, ']'},      {"[256]", 255, 0, 0},
        {"[0]", 255, 0, 0},            {"[2.5]", 255, 0, 0},          {"[~1]", 255, 0, 0},
        {"[\x7F\x50]", 255, 0, 0},     {"[{1}]", 255, 0, 0},          {"[4#2]", 20, 2, ']'},
        {"[9999]", 10000, 9999, ']'},  {"[10000]", 20000, 0, 0},      {"[1+]", 20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(c.text, [&](const TokByte** pos, TokenCell* cell, complex_bcd* v, int* out) {
            return EvalIntArgument(pos, cell, v, out, c.maximum);
        });
        if (c.out == 0) {
            EXPECT_EQ(p.answer, 0);
            EXPECT_EQ(ValueErrorCode(&p.value), kErrArgument);
            continue;
        }
        EXPECT_EQ(p.answer, 1);
        EXPECT_EQ(p.out, c.out);
        EXPECT_EQ(p.token, c.token);
    }
}

TEST_F(OperandParsing, BreakDuringAnIntegerArgumentStaysABreak)
{
    // The break key is queued before the evaluation begins. Other failures turn into an argument
    // error, but a break must keep its own code so that the program really stops.
    BreakEnable();
    ASSERT_EQ(PostKeyEvent(1, 1, 0, 0), 1);  // AC
    const Parsed p = Parse("[2]", [](const TokByte** pos, TokenCell* cell, complex_bcd* v, int* out) {
        return EvalIntArgument(pos, cell, v, out, 9);
    });
    // Emptied before the checks, so the key cannot reach a later evaluation.
    KeyQueueReset();
    EXPECT_EQ(p.answer, 0);
    EXPECT_EQ(ValueErrorCode(&p.value), kErrBreak);
}

TEST_F(OperandParsing, ValueToSmallIntWritesNothingOnRefusal)
{
    complex_bcd v{};
    LongToValue(12, &v.re);
    // 77 is a marker: 12 fits a maximum of 12 and is written, but with a maximum of 11 the marker
    // stays.
    std::uint16_t out = 77;
    EXPECT_EQ(ValueToSmallInt(&v, &out, 12), 1);
    EXPECT_EQ(out, 12);
    out = 77;
    EXPECT_EQ(ValueToSmallInt(&v, &out, 11), 0);
    EXPECT_EQ(out, 77);
    // The refusal also leaves the value without an error code, so reporting one is up to the
    // caller.
    EXPECT_EQ(ValueErrorCode(&v), 0u);
}

TEST_F(OperandParsing, RealOperandsAndVariableTokens)
{
    // A fraction is turned into its decimal value, here 1/4 into 0.25.
    complex_bcd fraction = Evaluate(Tokens("1#4")).value;
    EXPECT_EQ(ToRealOperand(&fraction, 1), 1);
    EXPECT_EQ(IsFraction(&fraction.re), 0);
    EXPECT_DOUBLE_EQ(AsDouble(fraction), 0.25);
    complex_bcd complex = Evaluate(Tokens("\x7F\x50")).value;
    EXPECT_EQ(ToRealOperand(&complex, 1), 0);
    EXPECT_EQ(ValueErrorCode(&complex), kErrMath);
    // Evaluated anew because the refusal above has replaced the value with an error. The last
    // argument selects which error a complex value gives: 1 math, 0 syntax.
    complex = Evaluate(Tokens("\x7F\x50")).value;
    EXPECT_EQ(ToRealOperand(&complex, 0), 0);
    EXPECT_EQ(ValueErrorCode(&complex), kErrSyntax);
    // Nothing in this test releases the list, so the heap check in TearDown also covers that the
    // refusal frees it.
    complex_bcd list = Evaluate(Tokens("{1,2}")).value;
    EXPECT_EQ(ToRealOperand(&list, 1), 0);
    EXPECT_EQ(ValueErrorCode(&list), kErrSyntax);

    // The codes CD and CE count as variables only when the last argument is 1; C0, the code of
    // Ans, is refused either way.
    struct Case {
        unsigned token;
        int plain;      // without r and theta
        int withPolar;  // with them
    } cases[] = {{'A', 1, 1}, {'Z', 1, 1}, {0xCD, 0, 1}, {0xCE, 0, 1}, {0xC0, 0, 0}, {'1', 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // A one-byte token has its code in both bytes of the cell.
        const TokenCell cell{static_cast<std::uint8_t>(c.token), static_cast<std::uint8_t>(c.token)};
        complex_bcd v{};
        EXPECT_EQ(CheckVariableToken(&cell, &v, 0), c.plain);
        EXPECT_EQ(ValueErrorCode(&v), c.plain == 1 ? 0u : unsigned(kErrSyntax));
        // Cleared because the first call may have left its error in the value.
        v = complex_bcd{};
        EXPECT_EQ(CheckVariableToken(&cell, &v, 1), c.withPolar);
    }
}

TEST_F(OperandParsing, CommasAndBrackets)
{
    // With 0 as the last argument a missing comma is just answered with 0, so a caller can try
    // something else; with 1 the syntax error is written too.
    const TokenCell comma{',', ','}, close{']', ']'};
    complex_bcd v{};
    EXPECT_EQ(ExpectComma(&comma, &v, 1), 1);
    EXPECT_EQ(ExpectComma(&close, &v, 0), 0);
    EXPECT_EQ(ValueErrorCode(&v), 0u);
    EXPECT_EQ(ExpectComma(&close, &v, 1), 0);
    EXPECT_EQ(ValueErrorCode(&v), kErrSyntax);

    // Mode 1 demands '['. Mode 0 accepts ']' or an end of the statement: ':', 0x0D or the end of
    // the text. Both leave the cell where it is. Mode 2 skips a ')' if there is one, so ")1" and
    // "1" both end on the 1.
    struct Case {
        const char* text;
        int mode;
        int answer;
        unsigned token;
    } cases[] = {
        {"[1", 1, 1, '['}, {"]1", 1, 0, ']'},  {"]1", 0, 1, ']'},   {":1", 0, 1, ':'},  {"\x0D", 0, 1, 0x0D},
        {"", 0, 1, 0},     {",1", 0, 0, ','},  {")1", 2, 1, '1'},   {"1", 2, 1, '1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
        const Parsed p = Parse(c.text, [&](const TokByte** pos, TokenCell* cell, complex_bcd* value, int*) {
            return ExpectBracket(pos, cell, value, c.mode);
        });
        EXPECT_EQ(p.answer, c.answer);
        EXPECT_EQ(ValueErrorCode(&p.value), c.answer == 1 ? 0u : unsigned(kErrSyntax));
        EXPECT_EQ(p.token, c.token);
    }
}

TEST_F(OperandParsing, SmallNumbersAndFunctionNumbers)
{
    // At most two digits are read: Y123 gives 12 and stops on the 3. A leading 0 is refused, so 07
    // does not mean 7.
    struct Case {
        const char* text;  // the token before the number first
        int maximum;
        int out;  // 0: Argument ERROR
        unsigned token;
    } cases[] = {
        {"Y5:", 20, 5, ':'},  {"Y20", 20, 20, 0},   {"Y21", 20, 0, 0},  {"Y0", 20, 0, 0},   {"YA", 20, 0, 0},
        {"Y", 20, 0, 0},      {"Y123", 99, 12, '3'}, {"Y26,", 26, 26, ','}, {"Y07", 20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(c.text, [&](const TokByte** pos, TokenCell* cell, complex_bcd* v, int* out) {
            // A maximum of 20 selects the function-number routine, which has that limit built in;
            // the other cases pass their own.
            return c.maximum == 20 ? ParseFunctionNumber(pos, cell, v, out)
                                   : ParseSmallNumber(pos, cell, v, out, c.maximum);
        });
        EXPECT_EQ(p.answer, c.out != 0 ? 1 : 0);
        if (c.out == 0) {
            EXPECT_EQ(ValueErrorCode(&p.value), kErrArgument);
            continue;
        }
        EXPECT_EQ(p.out, c.out);
        EXPECT_EQ(p.token, c.token);
    }
}

TEST_F(OperandParsing, ListNumbers)
{
    // The short tokens 7F6A to 7F6F stand for List 1 to List 6, while 7F51 is followed by a number
    // from 1 to 26. The loose routine also accepts the bare number, which the strict one refuses.
    struct Case {
        const char* text;
        bool loose;
        int out;  // 0: Syntax ERROR
        unsigned token;
    } cases[] = {
        {"\x7F\x6A,", false, 1, ','},   {"\x7F\x6F", false, 6, 0},     {"\x7F\x51" "26,", false, 26, ','},
        {"\x7F\x51" "27", false, 0, 0}, {"\x7F\x51\xC0", false, 0, 0}, {"\x7F\x51", false, 0, 0},
        {"\x7F\x40" "A", false, 0, 0},  {"3", false, 0, 0},            {"3,", true, 3, ','},
        {"26", true, 26, 0},            {"27", true, 0, 0},            {"0", true, 0, 0},
        {"\x7F\x6B", true, 2, 0},       {"A", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(c.text, [&](const TokByte** pos, TokenCell* cell, complex_bcd* v, int* out) {
            return c.loose ? ParseListNumberLoose(pos, cell, v, out) : ParseListNumber(pos, cell, v, out);
        });
        EXPECT_EQ(p.answer, c.out != 0 ? 1 : 0);
        if (c.out == 0) {
            EXPECT_EQ(ValueErrorCode(&p.value), kErrSyntax);
            continue;
        }
        EXPECT_EQ(p.out, c.out);
        EXPECT_EQ(p.token, c.token);
    }
}

TEST_F(OperandParsing, LetterOrAns)
{
    for (const char* text : {",A", ",Z", ",\xC0"}) {
        // The answer is the code of the letter itself, so 0 is free to mean refusal.
        const Parsed p = Parse(text, [](const TokByte** pos, TokenCell* cell, complex_bcd* v, int*) {
            return ParseLetterOrAns(pos, cell, v);
        });
        // The cast keeps 0xC0 at 192 where char is signed; without it the comparison would be with
        // a negative number.
        EXPECT_EQ(p.answer, static_cast<unsigned char>(text[1])) << text;
        EXPECT_EQ(p.token, static_cast<unsigned char>(text[1]));
    }
    // Refused are a digit, the code CD, a matrix token and an argument that is absent altogether.
    for (const char* text : {",1", ",\xCD", ",\x7F\x40", ","}) {
        const Parsed p = Parse(text, [](const TokByte** pos, TokenCell* cell, complex_bcd* v, int*) {
            return ParseLetterOrAns(pos, cell, v);
        });
        EXPECT_EQ(p.answer, 0) << text;
        EXPECT_EQ(ValueErrorCode(&p.value), kErrArgument) << text;
    }
}

TEST_F(OperandParsing, MissingWindowAndConditionsAreMadeWithTheirDefaults)
{
    // The window is deleted first so that the defaults have to be made; a result other than 0 from
    // VWinGet means that none is stored.
    VWinDelete();
    ViewWindow window{};
    ASSERT_NE(VWinGet(&window), 0);
    complex_bcd v{};
    ASSERT_EQ(VWinGetOrInit(&v, &window), 1);
    EXPECT_DOUBLE_EQ(CellToDouble(window.xmin), -6.3);
    EXPECT_DOUBLE_EQ(CellToDouble(window.ymax), 3.1);
    // Now the window can be read, so the defaults were stored and not just handed back in the
    // caller's record.
    EXPECT_EQ(VWinGet(&window), 0);

    DynaCond cond{};
    // The same sequence for the dynamic-graph record: absent at first, then made with start 1, end
    // 5 and speed 3, and stored.
    ASSERT_NE(DynaReadCond(&cond), 0);
    ASSERT_EQ(LoadDynaCond(&v, &cond), 1);
    EXPECT_DOUBLE_EQ(CellToDouble(cond.start), 1);
    EXPECT_DOUBLE_EQ(CellToDouble(cond.end), 5);
    EXPECT_EQ(cond.speed, 3);
    EXPECT_EQ(DynaReadCond(&cond), 0);
    EXPECT_EQ(ValueErrorCode(&v), 0u);
}

} // namespace

}  // namespace operand_parsing_test
