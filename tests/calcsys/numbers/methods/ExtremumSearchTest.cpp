// FMin( and FMax(: the extremum found, ties, the evaluation counts of the
// passes, and what ends a search early.
#include "MethodTestSupport.h"

#include "calcsys/eval/methods/MethodCommands.h"

namespace extremum_search_test {

namespace {

struct Extremum {
    int rc = 0;
    complex_bcd x{}, y{};
};

class ExtremumSearchTest : public MethodTest {
protected:
    // The limits reach FindExtremum as cells, while the text after the first "," only completes
    // the command's form. The two need not agree: one test below passes -9E99 and 9E99 with a text
    // that says 0,1.
    static Extremum Find(const char* text, const char* a, const char* b, int n, int maximum)
    {
        MethodText m(text);
        const oneside_bcd lo = Num(a), hi = Num(b);
        Extremum e{};
        e.rc = FindExtremum(&lo, &hi, n, &e.x, &e.y, &m.pos, &m.cell, &m.stacks, maximum);
        return e;
    }
};

TEST_F(ExtremumSearchTest, MinimumOfAParabola)
{
    const Extremum e = Find("(X-1)*(X-1),0,3)", "0", "3", 4, 0);
    ASSERT_EQ(e.rc, 1);
    EXPECT_CLOSE(e.x, 1);
    EXPECT_EQ(AsDouble(e.y), 0.0);
}

TEST_F(ExtremumSearchTest, TiesMoveTheBestPointToTheLastOne)
{
    // Every point gives 7, so each new one ties with the best so far. Since a tie moves the best
    // point, x ends at the upper limit 1 and not at 0.
    const Extremum e = Find("7,0,1)", "0", "1", 4, 1);
    ASSERT_EQ(e.rc, 1);
    EXPECT_CLOSE(e.x, 1);
    EXPECT_CLOSE(e.y, 7);
}

TEST_F(ExtremumSearchTest, PassesAndTheirEvaluationCounts)
{
    // [0, 1]: a, then 0, 0.01, ..., 1.00 and 1.01 clamped to 1; every further
    // pass 11 points, the best point being a.
    struct Case {
        // With n passes the totals are 103 for 1, 114 for 2 and 191 for 9. X*X has its minimum at
        // the limit 0, so each further pass covers one side only.
        int n;
        std::uint64_t evaluations;
    } cases[] = {{1, 1 + 102}, {2, 1 + 102 + 11}, {9, 1 + 102 + 8 * 11}};
    for (const Case& c : cases) {
        ResetMethodEvaluationCount();
        const Extremum e = Find("X*X,0,1)", "0", "1", c.n, 0);
        ASSERT_EQ(e.rc, 1);
        EXPECT_EQ(MethodEvaluationCount(), c.evaluations) << c.n;
    }
    ResetMethodEvaluationCount();
    ASSERT_EQ(Find("(X-0.5)*(X-0.5),0,1)", "0", "1", 3, 0).rc, 1);
    // The best point 0.5 has neighbours on both sides, so each of the two further passes takes 21
    // points: 103 + 42 = 145.
    EXPECT_EQ(MethodEvaluationCount(), 1u + 102 + 2 * 21) << "21 points around an inner best point";
}

TEST_F(ExtremumSearchTest, AnErrorAtAGridPointEndsTheSearch)
{
    // The first pass steps by 0.01 and lands exactly on 0.5, where the division fails. X keeps
    // that point, and both results carry the error.
    const Extremum e = Find("1/(X-0.5),0,1)", "0", "1", 4, 0);
    EXPECT_EQ(e.rc, 0);
    EXPECT_EQ(ValueErrorCode(&e.x), kErrMath);
    EXPECT_EQ(ValueErrorCode(&e.y), kErrMath);
    EXPECT_CLOSE(Letter('X'), 0.5);
}

TEST_F(ExtremumSearchTest, AnIntervalBeyondTheNumberRangeIsRefusedUnevaluated)
{
    // The width 9E99 + 9E99 = 1.8E100 does not fit the number range, so no step can be formed.
    const Extremum e = Find("X,0,1)", "-9E99", "9E99", 4, 0);
    EXPECT_EQ(e.rc, 0);
    EXPECT_EQ(ValueErrorCode(&e.x), kErrMath);
    EXPECT_EQ(ValueErrorCode(&e.y), kErrMath);
    EXPECT_EQ(MethodEvaluationCount(), 0u);
}

TEST_F(ExtremumSearchTest, BreakEndsTheSearch)
{
    const BreakKey pressed;
    const Extremum e = Find("X,0,1)", "0", "1", 4, 1);
    EXPECT_EQ(e.rc, 0);
    EXPECT_EQ(ValueErrorCode(&e.x), kErrBreak);
}

} // namespace

}  // namespace extremum_search_test
