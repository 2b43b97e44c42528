// Seq( over the evaluator: the elements, the limits, the failures that free
// the list, Break, and where the variable and the read position are left.
#include "MethodTestSupport.h"

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/eval/methods/SeqCommand.h"

namespace seq_command_test {

namespace {

class SeqCommandTest : public MethodTest {
protected:
    int Run(const char* text, const char* start, const char* end, const char* step, complex_bcd* r)
    {
        text_ = std::make_unique<MethodText>(text);
        const complex_bcd s = Value(start), e = Value(end), d = Value(step);
        return SeqCommand(r, &s, &e, &d, &text_->pos, &text_->cell, &text_->stacks, 'X');
    }
    std::unique_ptr<MethodText> text_;
};

TEST_F(SeqCommandTest, OneToTenStepFourGivesThreeElementsAndLeavesXOnTheLast)
{
    complex_bcd r{};
    ASSERT_EQ(Run("X*X,X,1,10,4)", "1", "10", "4", &r), 1);
    ASSERT_EQ(RefCellCount(&r.re), 3);
    EXPECT_EQ(r.re.b[0], 0x20);
    const oneside_bcd* cells = reinterpret_cast<const oneside_bcd*>(ArrayCells(RefCellHandle(&r.re)));
    EXPECT_CLOSE(method_cell::Whole(cells[0]), 1);
    EXPECT_CLOSE(method_cell::Whole(cells[1]), 25);
    EXPECT_CLOSE(method_cell::Whole(cells[2]), 81);
    EXPECT_CLOSE(Letter('X'), 9);
    EXPECT_EQ(text_->cell.lead, ','); // behind the expression, as after its last evaluation
    EXPECT_EQ(MethodEvaluationCount(), 3u);
    FreeTempValue(&r.re);
}

TEST_F(SeqCommandTest, RefusalsComeBeforeAnyEvaluation)
{
    struct Case {
        const char* start;
        const char* end;
        const char* step;
        unsigned error;
    } cases[] = {
        {"1", "1000", "1", kErrDimension},    // 1000 elements
        {"1", "10", "-1", kErrMath},          // a step of the wrong sign
        {"1", "10", "0", kErrMath},
        {"-9E99", "9E99", "1E-99", kErrMath}, // the count itself beyond the number range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        ResetMethodEvaluationCount();
        complex_bcd r{};
        EXPECT_EQ(Run("X,X,1,2)", c.start, c.end, c.step, &r), 0);
        EXPECT_EQ(ValueErrorCode(&r), c.error);
        EXPECT_EQ(MethodEvaluationCount(), 0u);
    }
}

TEST_F(SeqCommandTest, AFailingElementFreesTheList)
{
    complex_bcd r{};
    EXPECT_EQ(Run("1/(X-3),X,1,5,1)", "1", "5", "1", &r), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    EXPECT_CLOSE(Letter('X'), 3);
    // the fixture's TearDown finds no block left in the heap
}

// The elements are evaluated with flags 0x104, which allow real values only:
// the evaluator's own result check refuses the complex value with Ma ERROR
// before the list could report Complex Number In List. The same element
// evaluated for any kind of result is a complex value, so the refusal comes
// from that check and not from the expression.
TEST_F(SeqCommandTest, AComplexElementIsRefused)
{
    SetupSetByte(42, 1); // complex mode a+bi
    const EvalOutcome element = Evaluate(Tokens("1*\x7F\x50"));
    ASSERT_EQ(element.ok, 1);
    EXPECT_EQ(ValueIsComplex(&element.value), 1);
    ResetMethodEvaluationCount();
    complex_bcd r{};
    EXPECT_EQ(Run("X*\x7F\x50,X,1,3,1)", "1", "3", "1", &r), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    EXPECT_EQ(MethodEvaluationCount(), 1u); // the first element already
}

TEST_F(SeqCommandTest, BreakEndsTheListWithBreak)
{
    const BreakKey pressed;
    complex_bcd r;
    EXPECT_EQ(Run("X,X,1,50,1)", "1", "50", "1", &r), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrBreak);
}

} // namespace

}  // namespace seq_command_test
