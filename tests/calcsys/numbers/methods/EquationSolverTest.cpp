// Solve(: roots from both sides of a start, the forms of the equation, the
// refusals, every failure's result and variable, and setup byte 59 after
// every outcome.
#include "MethodTestSupport.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/eval/methods/EquationSolver.h"

#include <cmath>

namespace equation_solver_test {

namespace {

constexpr unsigned kErrCantSolve = 27;
// The bounds Solve( passes when they are omitted.
constexpr const char* kOmittedUpper = "9.99999999999999E99";
constexpr const char* kOmittedLower = "-9.99999999999999E99";

struct SolveOutcome {
    int rc = 0;
    complex_bcd root{}, left{}, right{};
    std::size_t stop = 0;
};

// Solve runs one search for X from a start given as text. Each call builds its own MethodText, so
// no read position or evaluator stack carries over from an earlier search, though X and the
// evaluation counter do. A null bound stands for the omitted one. The tests look at both rc and
// the error code of root, because a search can return 0 and still leave a plain number in root.
class EquationSolverTest : public MethodTest {
protected:
    static SolveOutcome Solve(const char* text, const char* start, int mode = 1, const char* upper = nullptr,
                              const char* lower = nullptr)
    {
        // SolveEquation takes the letter but no start argument, so the start has to be in X before
        // the call.
        const complex_bcd x = Value(start);
        AlphaSet('X', &x);
        MethodText m(text);
        const oneside_bcd up = Num(upper ? upper : kOmittedUpper), lo = Num(lower ? lower : kOmittedLower);
        SolveOutcome o{};
        o.rc = SolveEquation(&up, &lo, &o.root, 'X', &o.left, &o.right, &m.pos, &m.cell, &m.stacks, mode);
        // The stop offset counts token bytes from the start of the text to where the read position
        // stands after the call.
        o.stop = m.Offset();
        return o;
    }
};

TEST_F(EquationSolverTest, SquareRootOfTwoFromEitherSide)
{
    // The start picks the root: 1 leads to +1.41421 and -1 to -1.41421. Both sides come back as 2,
    // the value of each side at the root, and X is left holding the root too.
    const SolveOutcome plus = Solve("X*X=2,", "1");
    ASSERT_EQ(plus.rc, 1);
    EXPECT_CLOSE(plus.root, std::sqrt(2.0));
    EXPECT_CLOSE(Letter('X'), std::sqrt(2.0));
    EXPECT_CLOSE(plus.left, 2);
    EXPECT_CLOSE(plus.right, 2);
    const SolveOutcome minus = Solve("X*X=2,", "-1");
    ASSERT_EQ(minus.rc, 1);
    EXPECT_CLOSE(minus.root, -std::sqrt(2.0));
}

TEST_F(EquationSolverTest, AnExpressionAloneIsEquatedToZero)
{
    // Mode 1 wants a "," after the equation and mode 0 wants the text to end there, so the text
    // changes along with the mode.
    for (int mode : {1, 0}) {
        const SolveOutcome alone = Solve(mode ? "X*X-2," : "X*X-2", "1", mode);
        const SolveOutcome zero = Solve(mode ? "X*X-2=0," : "X*X-2=0", "1", mode);
        ASSERT_EQ(alone.rc, 1);
        ASSERT_EQ(zero.rc, 1);
        // All twelve bytes are compared, not just closeness, so the two forms must arrive at the
        // identical root. The right side reads 0 even when the text has no "=".
        EXPECT_EQ(std::memcmp(alone.root.re.b, zero.root.re.b, 12), 0);
        EXPECT_EQ(AsDouble(alone.right), 0.0);
        EXPECT_EQ(AsDouble(zero.right), 0.0);
    }
}

TEST_F(EquationSolverTest, ARootAtZeroFromATinyStartIsExactlyZero)
{
    // X^4 - 3X is zero at X = 0, and the start is already within 1E-20 of it. EXPECT_CLOSE would
    // accept the start itself, since its margin around 0 is 1E-9, so the stored digit is checked
    // instead.
    const SolveOutcome o = Solve("X*X*X*X-3*X,", "1E-20");
    ASSERT_EQ(o.rc, 1);
    EXPECT_EQ(ValueErrorCode(&o.root), 0u);
    EXPECT_EQ(o.root.re.b[1] & 0x0F, 0) << "not exactly zero";
}

TEST_F(EquationSolverTest, RootsOutsideTheBoundsAreSkipped)
{
    // The roots are 3 and -4. From 5 the nearer one is 3, but it lies above the upper bound 0, so
    // the search must go on to -4. The start itself may lie outside the bounds, as 5 does here.
    const SolveOutcome inside = Solve("(X-3)*(X+4),", "5", 1, "0", "-10");
    ASSERT_EQ(inside.rc, 1);
    EXPECT_CLOSE(inside.root, -4);
    // Both roots, about 1.414 and -1.414, fall outside -1 to 1, which leaves nothing to report.
    const SolveOutcome none = Solve("X*X-2,", "1", 1, "1", "-1");
    EXPECT_EQ(none.rc, 0);
    EXPECT_EQ(ValueErrorCode(&none.root), kErrCantSolve);
}

TEST_F(EquationSolverTest, RefusedArgumentsEvaluateNothing)
{
    // The upper bound comes before the lower one in the argument list, so this is upper 1 below
    // lower 2, an empty range. It is refused before the expression is evaluated, as the zero count
    // shows.
    const SolveOutcome bounds = Solve("X*X-2,", "1", 1, "1", "2");
    EXPECT_EQ(ValueErrorCode(&bounds.root), kErrMath);
    EXPECT_EQ(MethodEvaluationCount(), 0u);
    SetupSetByte(42, 1);
    // The helper always solves for X from a start given as text. This case needs an evaluated
    // value as its start, so it stores one in Y and calls SolveEquation directly.
    const EvalOutcome i = Evaluate(Tokens("1+\x7F\x50"));
    AlphaSet('Y', &i.value);
    MethodText m("Y*Y-2,");
    const oneside_bcd up = Num(kOmittedUpper), lo = Num(kOmittedLower);
    complex_bcd r{}, l{}, rt{};
    EXPECT_EQ(SolveEquation(&up, &lo, &r, 'Y', &l, &rt, &m.pos, &m.cell, &m.stacks, 1), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
}

TEST_F(EquationSolverTest, SyntaxErrorsRestoreTheVariable)
{
    struct Case {
        const char* text;
        int mode;
    } cases[] = {
        {"X*X=2:", 1}, // the right side not followed by ","
        {"X*X-2", 1},  // no "," at all
        {"X*X=2,", 0}, // the right side not ending the text
        {"X*X:2", 0},  // the left side followed by a statement end that does not end the text
        {"X*X)2,", 1},
    };
    // The start 5 is not a root of these equations, so finding 5 in X afterwards shows that no
    // trial value stayed behind. The left side must read 0 as well, so a caller sees no
    // half-finished result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SolveOutcome o = Solve(c.text, "5", c.mode);
        EXPECT_EQ(o.rc, 0);
        EXPECT_EQ(ValueErrorCode(&o.root), kErrSyntax);
        EXPECT_CLOSE(Letter('X'), 5);
        EXPECT_EQ(AsDouble(o.left), 0.0);
    }
}

TEST_F(EquationSolverTest, NoRootIsCantSolveWithTheEntryValueBack)
{
    // X*X+1 is at least 1 for every real X, so no start can succeed. Unlike a break or a reported
    // evaluation error, this outcome puts the entry value 1 back into X.
    for (const char* text : {"X*X+1,", "\x86(~1-X*X),"}) {
        SCOPED_TRACE(text);
        const SolveOutcome o = Solve(text, "1");
        EXPECT_EQ(o.rc, 0);
        EXPECT_EQ(ValueErrorCode(&o.root), kErrCantSolve);
        EXPECT_CLOSE(Letter('X'), 1);
    }
}

TEST_F(EquationSolverTest, AnotherEvaluationErrorIsReportedWithTheLastTrialValue)
{
    // The stray "+)" fails whatever X holds, so the search cannot move on and X still reads 3. The
    // error of the expression is passed on instead of being turned into Can't Solve.
    const SolveOutcome o = Solve("X*X-2+),", "3");
    EXPECT_EQ(o.rc, 0);
    EXPECT_EQ(ValueErrorCode(&o.root), kErrSyntax);
    EXPECT_CLOSE(Letter('X'), 3);
}

TEST_F(EquationSolverTest, LimitsReachedGiveTheUnconfirmedValue)
{
    // The only real root is near -1.3247, and the search from 1 does not confirm it. The result is
    // then rc 0 with a number in root, the same number in X and a left side that is not 0. A
    // caller must therefore not take rc 0 to mean that root holds an error value.
    const SolveOutcome o = Solve("X*X*X-X+1,", "1");
    EXPECT_EQ(o.rc, 0);
    ASSERT_EQ(ValueErrorCode(&o.root), 0u);
    EXPECT_EQ(std::memcmp(Letter('X').re.b, o.root.re.b, 12), 0);
    EXPECT_NE(AsDouble(o.left), 0.0);
}

TEST_F(EquationSolverTest, BreakEndsTheSearch)
{
    // The key is pressed before the search begins, so the solver meets it without any help from
    // the expression.
    const BreakKey pressed;
    const SolveOutcome o = Solve("X*X-2,", "1");
    EXPECT_EQ(o.rc, 0);
    EXPECT_EQ(ValueErrorCode(&o.root), kErrBreak);
}

// Ran# without a seed digit reads the host timer once per evaluation; this
// timer presses the break key on a given read, in the middle of a search.
unsigned gTimerReads = 0;
// Reads are counted from 1, so the initial 0 matches no read and the timer presses nothing until a
// test sets a number here.
unsigned gBreakOnRead = 0;
std::uint32_t TimerPressingBreak()
{
    if (++gTimerReads == gBreakOnRead) PushKeyEvent(1, 1, 0);
    return 1234;
}

TEST_F(EquationSolverTest, BreakDuringTheSearchStopsItAtTheLastTrialValue)
{
    // X^2 + 1 has no root: left alone the search tries all eleven starts.
    constexpr const char* kNoRoot = "X*X+1+0*\xC1,";
    // The 0*Ran# term adds nothing to X*X+1 but makes every evaluation read the timer, which ties
    // the timer's read number to the evaluation number.
    const SolveOutcome whole = Solve(kNoRoot, "1");
    ASSERT_EQ(ValueErrorCode(&whole.root), kErrCantSolve);
    const std::uint64_t wholeSearch = MethodEvaluationCount();

    // The read counter is a global and the evaluation counter still holds the whole search, so
    // both are reset before the second run. Otherwise the key would come at the wrong evaluation
    // and the limits below would not fit.
    gTimerReads = 0;
    gBreakOnRead = 20;
    SetHostTimerSource(TimerPressingBreak);
    SetupSetByte(SETUP_EVAL_STATE, kEvalDocumentLine);
    ResetMethodEvaluationCount();
    const SolveOutcome o = Solve(kNoRoot, "1");
    // The timer source outlives the test, so it is removed as soon as the search returns.
    SetHostTimerSource(nullptr);
    EXPECT_EQ(o.rc, 0);
    EXPECT_EQ(ValueErrorCode(&o.root), kErrBreak);
    // The key arrives during evaluation 20, so at least 20 are counted. At most two more may
    // follow before the search notices it.
    EXPECT_GE(MethodEvaluationCount(), 20u);
    EXPECT_LE(MethodEvaluationCount(), 22u) << "the search goes on after the key";
    EXPECT_LT(MethodEvaluationCount(), wholeSearch);
    EXPECT_NE(AsDouble(Letter('X')), 1.0) << "X holds the last trial value, not its entry value";
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE), kEvalDocumentLine);
}

TEST_F(EquationSolverTest, SetupByte59IsTheSameAfterEveryOutcome)
{
    constexpr std::uint8_t kBefore = kEvalDocumentLine;
    const auto check = [&](const char* text, const char* start, int mode) {
        // The byte is set again before each search, so one outcome that changed it could not hide
        // behind another. The results themselves are dropped here, since other tests check them.
        SetupSetByte(SETUP_EVAL_STATE, kBefore);
        Solve(text, start, mode);
        EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE), kBefore) << text;
    };
    check("X*X=2,", "1", 1);        // a root
    check("X*X+1,", "1", 1);        // Can't Solve
    check("X*X=2:", "1", 1);        // Syntax ERROR
    check("X*X-2+),", "1", 1);      // an evaluation error reported
    check("X*X*X-X+1,", "1", 1);    // the unconfirmed value
    {
        // The inner block limits the pressed key to this last check, as the earlier ones must end
        // in their own way.
        const BreakKey pressed;
        check("X*X-2,", "1", 1);    // Break
    }
}

} // namespace

}  // namespace equation_solver_test
