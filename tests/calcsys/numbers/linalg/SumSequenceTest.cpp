// Σ(: sums over integer ranges with and without a step, the variable left on
// the last term, and the refused ranges.
#include "../methods/MethodTestSupport.h"

#include "calcsys/eval/methods/SumSequence.h"

namespace sum_sequence_test {

namespace {

// Each test passes the range to SumSequence as three cells and the summand as text; the range is
// repeated in the text as in a typed call.
class SumSequenceTest : public MethodTest {};

TEST_F(SumSequenceTest, SumsAndTheLastTerm)
{
    struct Case {
        const char* text;
        const char* start;
        const char* end;
        const char* step;
        double sum;
        double lastX;
        // One evaluation of the summand is expected per term. For 1 to 9 with step 3 the terms are
        // X = 1, 4 and 7: the sum of 1 is 3, and X is left at 7, not at the end value 9.
        std::uint64_t terms;
    } cases[] = {
        {"X,X,1,10)", "1", "10", "1", 55, 10, 10},     {"X*X,X,1,3)", "1", "3", "1", 14, 3, 3},
        {"1,X,1,10,3)", "1", "10", "3", 4, 10, 4},     {"1,X,1,9,3)", "1", "9", "3", 3, 7, 3},
        {"X,X,1,2,0.5)", "1", "2", "0.5", 4.5, 2, 3},  {"X*X,X,5,5)", "5", "5", "1", 25, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The count runs on between calls, so it is cleared for each case.
        ResetMethodEvaluationCount();
        MethodText m(c.text);
        const oneside_bcd s = Num(c.start), e = Num(c.end), d = Num(c.step);
        complex_bcd r{};
        ASSERT_EQ(SumSequence(&s, &e, &d, &r, &m.pos, &m.cell, &m.stacks, 'X'), 1);
        EXPECT_CLOSE(r, c.sum);
        EXPECT_CLOSE(Letter('X'), c.lastX);
        EXPECT_EQ(MethodEvaluationCount(), c.terms);
        EXPECT_EQ(m.Offset(), 1u) << "the read position is back on the summand";
    }
}

TEST_F(SumSequenceTest, RefusedRanges)
{
    // A negative step is an argument error, but a step of 0 is a math error. The last case would
    // need about 1E20 terms.
    struct Case {
        const char* start;
        const char* end;
        const char* step;
        unsigned error;
    } cases[] = {
        {"1.5", "3", "1", kErrMath}, {"1", "3.5", "1", kErrMath},    {"1", "3", "-1", kErrArgument},
        {"1", "3", "0", kErrMath},   {"3", "1", "1", kErrMath},      {"1", "1E15", "1E-5", kErrMath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        MethodText m("X,X)");
        const oneside_bcd s = Num(c.start), e = Num(c.end), d = Num(c.step);
        complex_bcd r{};
        EXPECT_EQ(SumSequence(&s, &e, &d, &r, &m.pos, &m.cell, &m.stacks, 'X'), 0);
        EXPECT_EQ(ValueErrorCode(&r), c.error);
    }
    // The count covers all the cases above together: a range is refused before the summand is
    // evaluated even once.
    EXPECT_EQ(MethodEvaluationCount(), 0u);
}

TEST_F(SumSequenceTest, TheSummandsErrorIsTheResult)
{
    // The second term divides by X-2 = 0, so the sum stops there and X keeps 2 instead of going on
    // to 3.
    MethodText m("1/(X-2),X,1,3)");
    const oneside_bcd s = Num("1"), e = Num("3"), d = Num("1");
    complex_bcd r{};
    EXPECT_EQ(SumSequence(&s, &e, &d, &r, &m.pos, &m.cell, &m.stacks, 'X'), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    EXPECT_CLOSE(Letter('X'), 2);
}

TEST_F(SumSequenceTest, BreakEndsTheSumWithBreak)
{
    // The key object must be made before the sum starts and lives until the test ends.
    const BreakKey pressed;
    MethodText m("X,X,1,50)");
    const oneside_bcd s = Num("1"), e = Num("50"), d = Num("1");
    complex_bcd r{};
    EXPECT_EQ(SumSequence(&s, &e, &d, &r, &m.pos, &m.cell, &m.stacks, 'X'), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrBreak);
}

} // namespace

}  // namespace sum_sequence_test
