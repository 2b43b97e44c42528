// The evaluator core: binding levels, fraction marks, degrees-minutes-seconds,
// engineering symbols, the stack limits, the flags of EvalExprCore and the
// clean-up after every failure.
#include "EvalText.h"

#include "calcsys/eval/EvalReducers.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace eval_core_test {

namespace {

// Runs short token texts through the evaluator and compares the number, error code or result kind
// with the expected one. The fixture starts each test from fresh memory with A=3 and B=4, and
// fails it if a temporary is still in the handle heap at the end, so a test that receives a list
// or matrix has to free it. Texts normally go through Tokens and Evaluate. The tests of level
// flags and stack counts call EvalExprCore through a Stacks object instead, where markers,
// operators and values can be put in place beforehand.
class EvalCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        KeyQueueReset();
        // Letters are set after the reset, which clears them.
        SetLetter('A', 3);
        SetLetter('B', 4);
    }
    void TearDown() override
    {
        EXPECT_EQ(HeapSlotsInUse(), 0) << "a temporary was left in the handle heap";
        BreakDisable();
        KeyQueueReset();
        SetupInitAll();
    }
};

struct ValueCase {
    const char* text;
    double value;
};

TEST_F(EvalCore, BindingLevelsAndAssociation)
{
    // Powers group from the left: 2^3^2 is 8^2 = 64. A product without a sign binds tighter than
    // division, so 6/2(1+2) is 6/6 = 1 and 12/2A is 12/6 = 2, but looser than a power: AB^2 is
    // 3*16 = 48. A missing closing bracket is supplied at the end of the text.
    const ValueCase cases[] = {
        {"2^3^2", 64},   {"2+3*4", 14},    {"-2^2", -4},      {"2^-1", 0.5},  {"6/2(1+2)", 1},
        {"2A", 6},       {"12/2A", 2},     {"2^3A", 24},      {"AB^2", 48},   {"--3", 3},
        {"+-+3", -3},    {"(1+2)^3/9", 3}, {"(1+2", 3},       {"2(3)(4)", 24}, {"8-3-2", 3},
        {"\x97-5+1", 6}, {"1e2", 100},     {"2\x06", 2000},   {"5\x05", 0.005},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        const EvalOutcome o = Evaluate(Tokens(c.text));
        ASSERT_EQ(o.ok, 1) << "error " << ValueErrorCode(&o.value);
        // The added 1 keeps the tolerance usable near zero, where a purely relative one would
        // vanish.
        EXPECT_NEAR(AsDouble(o.value), c.value, 1e-12 * (1 + std::fabs(c.value)));
    }
}

struct ErrorCase {
    const char* text;
    unsigned error;
};

TEST_F(EvalCore, FractionMarksChainIntoMixedNumbers)
{
    // Two marks make a whole part and a fraction: 1 + 2/3 = 5/3, still held as an exact fraction.
    const EvalOutcome mixed = Evaluate(Tokens("1#2#3"));
    ASSERT_EQ(mixed.ok, 1);
    EXPECT_EQ(IsFraction(&mixed.value.re), 1);
    EXPECT_NEAR(AsDouble(mixed.value), 5.0 / 3, 1e-14);
    // A negative whole part negates the whole mixed number: (~1)#2#3 is -(1 + 2/3). In 1#~2#3 the
    // sign takes 2#3 as its operand, giving 1/(-2/3) = -1.5. The mark binds looser than a power,
    // so 1#2^2 is 1/4, and tighter than an unsigned product, so 1#2A is (1/2)*3.
    const ValueCase values[] = {{"0#5", 0}, {"2#0#5", 2}, {"1#2^2", 0.25}, {"~1#2#3", -5.0 / 3},
                                {"(~1)#2#3", -5.0 / 3}, {"1#~2#3", -1.5}, {"1#2A", 1.5}};
    for (const ValueCase& c : values) {
        SCOPED_TRACE(c.text);
        const EvalOutcome o = Evaluate(Tokens(c.text));
        ASSERT_EQ(o.ok, 1) << "error " << ValueErrorCode(&o.value);
        EXPECT_NEAR(AsDouble(o.value), c.value, 1e-14);
    }
    const ErrorCase errors[] = {{"1#2#3#4", kErrSyntax}, {"1#0", kErrMath}, {"1#i", kErrMath},
                                {"{1}#2", kErrSyntax}};
    for (const ErrorCase& c : errors) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        if (text == "1#i") text = "1#\x7F\x50#2";
        const EvalOutcome o = Evaluate(Tokens(text));
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(ValueErrorCode(&o.value), c.error);
    }
}

TEST_F(EvalCore, DegreesMinutesSeconds)
{
    // Minutes count 1/60 and seconds 1/3600: 1@0@36@ is 1 + 36/3600 = 1.01.
    const ValueCase values[] = {{"1@30@0@", 1.5}, {"1@30@", 1.5}, {"1@", 1}, {"2@30@+1", 3.5}, {"1@0@36@", 1.01}};
    for (const ValueCase& c : values) {
        SCOPED_TRACE(c.text);
        const EvalOutcome o = Evaluate(Tokens(c.text));
        ASSERT_EQ(o.ok, 1) << "error " << ValueErrorCode(&o.value);
        EXPECT_NEAR(AsDouble(o.value), c.value, 1e-13);
    }
    // Refused are a fourth mark, a last part without its own mark, and a mark after a list.
    for (const char* text : {"1@30@15@@", "1@30", "{1}@"}) {
        SCOPED_TRACE(text);
        const EvalOutcome o = Evaluate(Tokens(text));
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(ValueErrorCode(&o.value), kErrSyntax);
    }
}

TEST_F(EvalCore, EngineeringSymbolsAtTheExponentLimits)
{
    // The exponent may not pass 99: 97 + 3 = 100 is an error, while 96 + 3 = 99 still fits.
    // Underflow is no error and gives zero.
    const EvalOutcome over = Evaluate(Tokens("1e97\x06")); // k: 1E100
    EXPECT_EQ(ValueErrorCode(&over.value), kErrMath);
    const EvalOutcome top = Evaluate(Tokens("1e96\x06"));
    ASSERT_EQ(top.ok, 1);
    EXPECT_NEAR(AsDouble(top.value) / 1e99, 1, 1e-12);
    const EvalOutcome under = Evaluate(Tokens("1e-97\x05")); // m: 1E-100 is zero
    ASSERT_EQ(under.ok, 1);
    EXPECT_EQ(AsDouble(under.value), 0);
    const EvalOutcome negative = Evaluate(Tokens("~2\x0B")); // E: -2E18
    ASSERT_EQ(negative.ok, 1);
    EXPECT_NEAR(AsDouble(negative.value), -2e18, 1e3);
    const EvalOutcome list = Evaluate(Tokens("{1,2}\x01")); // f on every element
    ASSERT_EQ(list.ok, 1);
    EXPECT_EQ(ValueKind(&list.value), 2);
    // The result list belongs to the caller; without this call TearDown would find its heap slot
    // in use.
    FreeTempValue(&list.value.re);
}

// A stored cell of no sign code (a letter read from a file may hold any
// bytes) is not shifted: the exponent digits and sign code are one BCD number
// to the shift, and 4 with a carry would come out as a matrix reference.
TEST_F(EvalCore, EngineeringSymbolsShiftOnlyCellsOfASignCode)
{
    complex_bcd cell{};
    // Sign code 4 and exponent 11 read together as 411. Shifting by -12 would give 399, whose
    // leading 3 is the code of a matrix.
    const std::uint8_t bytes[12] = {0x41, 0x12, 0x89, 0x30, 0x00, 0x6D, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x00};
    std::memcpy(cell.re.b, bytes, sizeof bytes);
    AlphaSet('C', &cell);
    for (const char* text : {"C\x02", "{C}\x02"}) { // p: 1E-12
        SCOPED_TRACE(text);
        const EvalOutcome o = Evaluate(Tokens(text));
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(ValueErrorCode(&o.value), kErrMath);
    }
}

TEST_F(EvalCore, IncompleteTextsAreSyntaxErrors)
{
    // A number straight after a letter is no product: A2 fails although 2A is valid.
    for (const char* text : {"2+", "2*)", "*2", "2 3", "~", "()", "A2"}) {
        SCOPED_TRACE(text);
        const EvalOutcome o = Evaluate(Tokens(text));
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(ValueErrorCode(&o.value), kErrSyntax);
    }
}

// Builds text in which each level leaves one operand waiting behind an open bracket: Nested("1",
// 2) is 1+(1+(1. The last operand is not waiting.
std::string Nested(const std::string& operand, int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i) text += operand + "+(";
    return text + operand;
}

TEST_F(EvalCore, StackErrorAtTheEleventhWaitingOperand)
{
    EXPECT_EQ(Evaluate(Tokens(Nested("1", 10))).ok, 1);
    const EvalOutcome full = Evaluate(Tokens(Nested("1", 11)));
    EXPECT_EQ(ValueErrorCode(&full.value), kErrStack);
    const std::string i = "\x7F\x50";
    // Five waiting complex operands fit and six do not, which matches ten places with two taken by
    // each complex value.
    EXPECT_EQ(Evaluate(Tokens(Nested(i, 5))).ok, 1);
    const EvalOutcome complexFull = Evaluate(Tokens(Nested(i, 6)));
    EXPECT_EQ(ValueErrorCode(&complexFull.value), kErrStack);
}

TEST_F(EvalCore, ResultKindFlags)
{
    const std::string i = "\x7F\x50";
    // Bit 0x100 admits a number, 0x200 a list and 0x400 a matrix; complex content needs 0x800 as
    // well. So {1,i} fails with 0x200 and passes with 0xA00. A kind that is not admitted gives a
    // math error.
    struct FlagCase {
        std::string text;
        std::uint32_t flags;
        bool ok;
    } cases[] = {
        {"{1,2}", 0x104, false}, {"{1,2}", 0x304, true}, {"2", 0x200, false},     {"2", 0x100, true},
        {i, 0x100, false},       {i, 0x900, true},       {"[[1]]", 0x300, false}, {"[[1]]", 0x400, true},
        {"{1," + i + "}", 0x200, false}, {"{1," + i + "}", 0xA00, true},
        {"[[1]]", 0x0F00, true}, {"{1}", 0x0F04, true},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.flags));
        EvalOutcome o = Evaluate(Tokens(c.text), c.flags);
        EXPECT_EQ(o.ok, c.ok ? 1 : 0);
        if (!c.ok) {
            EXPECT_EQ(ValueErrorCode(&o.value), kErrMath);
        }
        // Runs for numbers and errors too, so FreeTempValue has to accept values that hold no heap
        // slot.
        FreeTempValue(&o.value.re);
    }
    const EvalOutcome exact = Evaluate(Tokens("1#3"), 0x100);
    EXPECT_EQ(IsFraction(&exact.value.re), 1);
    // Bit 0x8000 turns the fraction 1/3 into its decimal; without it the fraction is kept.
    const EvalOutcome decimal = Evaluate(Tokens("1#3"), 0x8100);
    EXPECT_EQ(IsFraction(&decimal.value.re), 0);
    EXPECT_NEAR(AsDouble(decimal.value), 1.0 / 3, 1e-14);
}

// The stacks of one outermost evaluation, for calling EvalExprCore directly.
struct Stacks {
    ValueStack values{};
    OperatorStack operators{};
    CallStack calls{};
    // Points at the three members of this same object, so a copied Stacks would still work on the
    // stacks of the original.
    EvalStacks all{&values, &operators, &calls};

    void Push(std::uint8_t token)
    {
        const TokenCell cell{token, token};
        ASSERT_EQ(PushOperator(&cell, &operators), 1);
    }
    // Reads the first token before the call, because EvalExprCore is entered with the current
    // token in the cell and the position behind it.
    int Core(const EvalText& text, std::uint32_t flags, complex_bcd* result)
    {
        const TokByte* pos = text.data();
        TokenCell cell{'0', 0};
        NextToken(&cell, &pos);
        return EvalExprCore(&pos, &cell, result, &all, flags);
    }
};

TEST_F(EvalCore, LevelFlags)
{
    Stacks s;
    complex_bcd r{};
    // Bit 0x04 alone is harmless, as 0x304 in ResultKindFlags shows; it is refused here because a
    // calculus marker is already waiting.
    s.Push(kCalculusLevelMarker);
    EXPECT_EQ(s.Core(Tokens("1"), 0x104, &r), 0); // a calculus level inside a calculus level
    EXPECT_EQ(ValueErrorCode(&r), kErrSyntax);
    EXPECT_EQ(s.operators.count, 1);

    Stacks args;
    // The markers stand for argument levels already open, so the call itself opens the next one.
    for (int i = 0; i < 4; ++i) args.Push(kArgumentLevelMarker);
    EXPECT_EQ(args.Core(Tokens("1)"), 0x2100, &r), 1); // a fifth argument level is allowed
    EXPECT_EQ(args.operators.count, 4);
    args.Push(kArgumentLevelMarker);
    EXPECT_EQ(args.Core(Tokens("1)"), 0x2100, &r), 0); // a sixth is not
    EXPECT_EQ(ValueErrorCode(&r), kErrStack);

    Stacks matrix;
    // Bit 0x400 would admit a matrix result, so the refusal comes from the 0x70 bits, and as a
    // syntax error rather than a math error.
    EXPECT_EQ(matrix.Core(Tokens("[[1]]"), 0x0470, &r), 0); // '[' refused in operand position
    EXPECT_EQ(ValueErrorCode(&r), kErrSyntax);
    // The literal is split because a hex escape takes every hex digit that follows: \x40A would be
    // one escape.
    EXPECT_EQ(matrix.Core(Tokens("2\x7F\x40" "A"), 0x0170, &r), 0); // Mat too
    EXPECT_EQ(ValueErrorCode(&r), kErrSyntax);
}

TEST_F(EvalCore, NestedLevelLeavesTheStacksAsFound)
{
    Stacks s;
    complex_bcd r{};
    s.Push('+');
    const complex_bcd one = Evaluate(Tokens("1")).value;
    ASSERT_EQ(ValueStackPush(&one, &s.values), 1);
    // The level stops at the comma with 2*7 = 14. The waiting operator and the 1 belong to the
    // caller and must not be used up.
    ASSERT_EQ(s.Core(Tokens("2*(3+4),5"), 0x101, &r), 1);
    EXPECT_NEAR(AsDouble(r), 14, 1e-12);
    EXPECT_EQ(s.operators.count, 1);
    EXPECT_EQ(s.values.count, 1);
    // The division fails while 2 and its operators are waiting; the clean-up must drop those and
    // stop at the caller's entries.
    ASSERT_EQ(s.Core(Tokens("2*(3/0),5"), 0x101, &r), 0);
    EXPECT_EQ(s.operators.count, 1);
    EXPECT_EQ(s.values.count, 1);
}

TEST_F(EvalCore, EmptyValueStackBeforeABinaryOperatorIsSystemError)
{
    Stacks s;
    complex_bcd r{};
    // The text *2 is already refused as a syntax error, so this state is reached by placing the
    // operator on the stack directly.
    s.Push(0x89); // '+' without its left operand
    EXPECT_EQ(s.Core(Tokens("1"), 0x100, &r), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrSystem);
}

TEST_F(EvalCore, BreakAtTheStart)
{
    BreakEnable();
    ASSERT_EQ(PostKeyEvent(1, 1, 0, 0), 1);
    const EvalOutcome o = Evaluate(Tokens("1+1"));
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(ValueErrorCode(&o.value), kErrBreak);
}

TEST_F(EvalCore, EveryFailureFreesTheWaitingTemporaries)
{
    // List 1 has to exist, or the cases that read it would stop with a dimension error before
    // reaching their own failure. Stored lists are not counted as handle heap slots.
    ASSERT_EQ(ListCreate(0, 1, 2), 0);
    // Each text fails while at least one list is waiting. In the last one the copy of List 1 lies
    // at the bottom and ten numbers follow, so the eleventh waiting operand overflows the stack.
    const ErrorCase cases[] = {
        {"{1,2}+(1/0)", kErrMath},
        {"{1,2}*({3,4}+(2+", kErrSyntax},
        {"{1,2}+\x7F\x30", kErrSyntax},          // a row without handler
        {"{1,2}+\x7F\x21", kErrSyntax},          // a prefix function with nothing after it
        {"{1,2}+\x7F\x51" "9", kErrDimension},   // a missing list
        {"{1,2}+\x7F\x6A*\x7F\x40" "Z", kErrDimension},
        {"{1,2}+{3,4}\x7F\x21", kErrSyntax},
        {"{1,2}+[[1,2]]", kErrMath},
        {"\x7F\x6A+(1+(2+(3+(4+(5+(6+(7+(8+(9+(1+(1", kErrStack},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const EvalOutcome o = Evaluate(Tokens(c.text));
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(ValueErrorCode(&o.value), c.error);
        // Checked per case so that a leak is reported with the text that caused it; TearDown would
        // only see the total.
        EXPECT_EQ(HeapSlotsInUse(), 0);
    }
}

TEST_F(EvalCore, PrecedenceTableCoversEveryByte)
{
    // A lower number binds tighter: the power mark 0xA8 has 0 and the fraction mark 0xBB has 1,
    // hence 1#2^2 = 1/4.
    EXPECT_EQ(OperatorPrecedenceTable[0xA8], 0);
    EXPECT_EQ(OperatorPrecedenceTable[0xBB], 1);
    EXPECT_EQ(OperatorPrecedenceTable[0xF8], 2);
    EXPECT_EQ(OperatorPrecedenceTable['A'], 3);
    EXPECT_EQ(OperatorPrecedenceTable[0xDE], 3);
    EXPECT_EQ(OperatorPrecedenceTable[0xFA], 4);
    EXPECT_EQ(OperatorPrecedenceTable['='], 8);
    EXPECT_EQ(OperatorPrecedenceTable[0xFE], 15);
    EXPECT_EQ(OperatorPrecedenceTable[0xC0], 255);
    // The table is indexed by one byte and cannot tell tokens with the lead byte 0x7F apart;
    // OperatorPrecedence also looks at the second byte.
    const TokenCell angle{0x7F, 0x54}, orToken{0x7F, 0xB1}, det{0x7F, 0x21}, solve{0x7F, 0x28};
    EXPECT_EQ(OperatorPrecedence(&angle), 5);
    EXPECT_EQ(OperatorPrecedence(&orToken), 10);
    EXPECT_EQ(OperatorPrecedence(&det), 3);
    EXPECT_EQ(OperatorPrecedence(&solve), 15);
}

TEST_F(EvalCore, Bcd4Words)
{
    // The four digits are sign code, two exponent digits and the first mantissa digit, so 0x0010
    // is one exponent step. 1991 + 10 = 2001 would change the code to 2, that of a list.
    std::uint8_t w[2] = {0x19, 0x91}; // exponent 99
    EXPECT_EQ(Bcd4Add(w, 0x0010), 0);  // 100: too large
    // Negative exponents are stored plus 100, so -99 is 01, and one step less has no room.
    std::uint8_t low[2] = {0x00, 0x11}; // exponent -99
    EXPECT_EQ(Bcd4Subtract(low, 0x0010), 0);
    // 0995 + 10 = 1005: the carry turns code 0 into 1, taking the exponent from -1 to 0 while the
    // mantissa digit 5 stays. Then 1005 - 20 = 0985, exponent -2.
    std::uint8_t mid[2] = {0x09, 0x95}; // exponent -1
    EXPECT_EQ(Bcd4Add(mid, 0x0010), 1);
    EXPECT_EQ(mid[0], 0x10);
    EXPECT_EQ(mid[1], 0x05);
    EXPECT_EQ(Bcd4Subtract(mid, 0x0020), 1);
    EXPECT_EQ(mid[0], 0x09);
    EXPECT_EQ(mid[1], 0x85);
}

} // namespace

}  // namespace eval_core_test
