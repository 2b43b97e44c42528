// The solver runs one start after another; each start is a small state
// machine over the phases of the method (first evaluation, recovery, Newton
// step with damping), and ends either in an outcome or in "next start".
#include "calcsys/eval/methods/EquationSolver.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/eval/methods/MethodEval.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstring>
#include <initializer_list>

namespace equation_solver {

using method_cell::Error;
using method_cell::Int;
using method_cell::Text;
using method_cell::Whole;

namespace {

constexpr int kNewtonLimit = 40;
constexpr int kRecoveryLimit = 9;
constexpr int kDampingLimit = 50;
// The inner limits are compared with == right after ++ and before the work, so a count that begins
// at 0 allows 8 midpoints and 29 damping pulls. kLastTry works the same way: 11 gives ten further
// starts.
constexpr std::uint8_t kInnerRecoveryLimit = 9;
constexpr std::uint8_t kInnerDampingLimit = 30;
constexpr int kLastTry = 11;
constexpr int kSyntaxEnd = 0; // the text's terminator
constexpr std::uint8_t kTokEquals = '=';
constexpr std::uint8_t kTokComma = ',';

// The constants of the steps, read once.
struct Constants {
    MethodReal step = Text("1E-7");
    MethodReal smallestStep = Text("1E-93");
    MethodReal zeroScale = Text("1E-15");
    MethodReal converged = Text("1E-13");
    MethodReal damping = Text("0.666666666666666");
    MethodReal unusedBound = Text("9E99");
    MethodReal two = Int(2);
    MethodReal zero = Int(0);
    MethodReal starts[8] = {Int(0), Int(0), Text("1E-5"), Text("-1E-5"), Text("1E-50"), Text("-1E-50"),
                             Text("1E7"), Text("-1E7")};
};

const Constants& K()
{
    static const Constants k;
    return k;
}

bool IsSingle(const TokenCell& t, std::uint8_t token) { return !TokIsLeadByte(t.lead) && t.lead == token; }

// Setup byte 59 with relations ending the expression, put back on leaving.
class RelationsEnd {
public:
    // The flag is added to the bits the byte already has and the destructor writes the whole old
    // byte back, so a scope nested in another leaves the outer one's flag set.
    RelationsEnd() : saved_(SetupGetByte(SETUP_EVAL_STATE))
    {
        SetupSetByte(SETUP_EVAL_STATE, static_cast<std::uint8_t>(saved_ | kEvalRelationEnds));
    }
    ~RelationsEnd() { SetupSetByte(SETUP_EVAL_STATE, saved_); }
    RelationsEnd(const RelationsEnd&) = delete;
    RelationsEnd& operator=(const RelationsEnd&) = delete;

private:
    std::uint8_t saved_;
};

void ClearSides(complex_bcd* leftOut, complex_bcd* rightOut)
{
    std::memset(leftOut, 0, sizeof *leftOut);
    std::memset(rightOut, 0, sizeof *rightOut);
}

enum class Outcome { kNextStart, kDone };
// kFirst leads to kCheck, or to kRecover when an evaluation fails. kRecover resets the inner count
// and passes on to kRecoverInner, which damping enters directly to keep its own count. kCheck
// either finishes on a zero residual or goes to kNewton, and a step names the phase that follows
// it.
enum class Phase { kFirst, kRecover, kRecoverInner, kCheck, kNewton };

class Solver {
public:
    Solver(SolveState& s, const SolveContext& c, complex_bcd* result, complex_bcd* leftOut, complex_bcd* rightOut,
           int mode, const MethodReal& upper, const MethodReal& lower)
        : s_(s), c_(c), result_(result), leftOut_(leftOut), rightOut_(rightOut), mode_(mode), upper_(upper),
          lower_(lower)
    {
    }

    // The starting point travels in s_.x: SolveEquation puts the variable's value there for the
    // first start, NextStartingPoint a new value for a later one. rc_ has a meaning only once Done
    // has set it.
    int Run()
    {
        int tries = 0;
        for (;;) {
            if (Start() == Outcome::kDone) return rc_;
            if (!NextStartingPoint(&tries)) return SolveFailCantSolve(&s_, c_, result_, leftOut_, rightOut_);
        }
    }

private:
    // The right side is not evaluated when the left one fails. The failing side then holds its
    // error value, which the recovery phase inspects.
    bool Sides(const MethodReal& x)
    {
        s_.x = x;
        return SolveEvaluateSide(&s_, 0, c_) && SolveEvaluateSide(&s_, 1, c_);
    }

    // The first evaluation of a start also checks what ends each side.
    enum class First { kOk, kFailed, kSyntax };
    First FirstSides()
    {
        s_.x = s_.X;
        if (!SolveEvaluateSide(&s_, 0, c_)) return First::kFailed;
        const TokenCell& t = *c_.cell;
        const bool leftEnds = IsSingle(t, kTokEquals) || (mode_ == 1 ? IsSingle(t, kTokComma) : IsStatementEnd(&t) != 0);
        if (!leftEnds) return First::kSyntax;
        if (!SolveEvaluateSide(&s_, 1, c_)) return First::kFailed;
        // Without a right side the second evaluation does not touch the token cell, so this test
        // sees the token that ended the left side once more. That is why a lone expression in mode
        // 0 must also reach the terminator.
        const bool rightEnds = mode_ == 1 ? IsSingle(*c_.cell, kTokComma) : c_.cell->lead == kSyntaxEnd;
        return rightEnds ? First::kOk : First::kSyntax;
    }

    Outcome Done(int rc)
    {
        rc_ = rc;
        return Outcome::kDone;
    }

    Outcome Report(const MethodReal& error)
    {
        ClearSides(leftOut_, rightOut_);
        *result_ = Whole(error.Cell());
        return Done(0);
    }

    Outcome Accept(const MethodReal& X, bool unconfirmed)
    {
        // The bounds are applied to a finished root, not to the points on the way, so the
        // iteration may leave them for a while. With bounds 0 and 5, the root -2 of X² = 4 is
        // dropped and the next start gets its turn.
        if (IsGreater(X, upper_) || IsLess(X, lower_)) return Outcome::kNextStart;
        // The zero and rounding trials may have left the sides and the variable at another point,
        // so both sides are evaluated again at X. This also leaves the read position behind the
        // equation.
        if (!Sides(X)) return Done(SolveFailCantSolve(&s_, c_, result_, leftOut_, rightOut_));
        const complex_bcd root = Whole(X.Cell());
        // The evaluation stored a cleaned copy of X; this stores the same cell that goes into the
        // result.
        AlphaSet(c_.variable, &root);
        s_.leftAtRoot = s_.left;
        s_.rightAtRoot = s_.right;
        *result_ = root;
        *leftOut_ = Whole(s_.leftAtRoot.Cell());
        *rightOut_ = Whole(s_.rightAtRoot.Cell());
        return Done(unconfirmed ? 0 : 1);
    }

    // The estimate X, snapped to 0 or rounded where the sides agree exactly
    // there. At the step limits (limitsReached) an X that only came close is
    // reported unconfirmed; a converged one is a root either way.
    Outcome Finish(bool limitsReached)
    {
        if (SolveSnapToZero(&s_, c_) == 0) return Accept(s_.candidate, false);
        const int rounded = SolveTryRoundedRoot(&s_, c_);
        // A failed evaluation at a rounded point ends the whole search, whereas a failed one at 0
        // merely counts as no match in SolveSnapToZero.
        if (rounded == 2) return Done(SolveFailCantSolve(&s_, c_, result_, leftOut_, rightOut_));
        return rounded == 0 ? Accept(s_.candidate, false) : Accept(s_.X, limitsReached);
    }

    // min(X, Xp) + |(L - M) / 2| rounded to three digits, L the larger magnitude.
    MethodReal Midpoint() const
    {
        // With X = 8 and xp_ = 0 the result is 0 + 4 = 4; with X = -8, lo is -8 and the result is
        // -4. xp_ stays put during a recovery, so repeated failures halve the way to it: 8, 4, 2,
        // 1.
        const MethodReal& lo = IsLess(s_.X, xp_) ? s_.X : xp_;
        const bool xLarger = IsGreater(Abs(s_.X), Abs(xp_));
        const MethodReal& L = xLarger ? s_.X : xp_;
        const MethodReal& M = xLarger ? xp_ : s_.X;
        return method_cell::Round(Add(lo, Abs(Div(Sub(L, M), K().two))).Cell(), 4);
    }

    // Math and non-real errors mark a bad point and lead to a midpoint. Another error code stops
    // the search and becomes its result.
    static bool Reportable(const MethodReal& side)
    {
        const unsigned code = ValueErrorCode(&side.Cell());
        return code != 0 && code != kErrMath && code != kErrNonReal;
    }

    bool OppositeSigns(const MethodReal& a, const MethodReal& b) const
    {
        const MethodReal& z = K().zero;
        return (IsLess(a, z) && IsGreater(b, z)) || (IsGreater(a, z) && IsLess(b, z));
    }

    Outcome Start();
    Outcome NewtonStep(const MethodReal& f0, Phase* next);
    Outcome Damping(const MethodReal& f0, Phase* next);
    bool NextStartingPoint(int* tries);

    SolveState& s_;
    const SolveContext& c_;
    complex_bcd* result_;
    complex_bcd* leftOut_;
    complex_bcd* rightOut_;
    int mode_;
    // The bounds are held by value because SolveEquation passes cells: the MethodReal temporaries
    // made from them are gone once the constructor call is over.
    const MethodReal upper_;
    const MethodReal lower_;
    int rc_ = 0;
    // The point before the latest Newton step, toward which recovery and damping both pull X. It
    // is zero until a start makes its first step, so an early recovery heads for 0.
    MethodReal xp_;
    int recoveries_ = 0;
    // Undamped steps of the current start; NextStartingPoint resets it, not Start.
    int steps_ = 0;
    // Counts over the whole search: a new start does not reset it.
    int dampingSuccesses_ = 0;
    // The recovery loop leaves on equality, so a count of 9 or more brought along from damping
    // ends through this type's wrap from 255 to 0. From 12, the 253rd increment gives 9.
    std::uint8_t inner_ = 0;
    bool continues_ = false; // the phase machine goes on after a step
};

Outcome Solver::Start()
{
    recoveries_ = 0;
    xp_ = MethodReal();
    s_.X = s_.x;
    Phase phase = Phase::kFirst;
    for (;;) {
        switch (phase) {
        case Phase::kFirst: {
            const First f = FirstSides();
            if (f == First::kSyntax) return Done(SolveFailSyntax(&s_, c_, result_, leftOut_, rightOut_));
            phase = f == First::kOk ? Phase::kCheck : Phase::kRecover;
            break;
        }
        case Phase::kRecover:
            if (recoveries_ >= kRecoveryLimit) return Outcome::kNextStart;
            inner_ = 0;
            phase = Phase::kRecoverInner;
            break;
        case Phase::kRecoverInner:
            // After a failed evaluation the sides tell which error it was. After a zero derivative
            // they hold ordinary values, and the midpoint is tried at once.
            if (Reportable(s_.left)) return Report(s_.left);
            if (Reportable(s_.right)) return Report(s_.right);
            if (++inner_ == kInnerRecoveryLimit) return Outcome::kNextStart;
            s_.X = Midpoint();
            if (Sides(s_.X)) {
                ++recoveries_;
                phase = Phase::kCheck;
            }
            break;
        case Phase::kCheck:
            // The sides must belong to X here, so a phase that leads to this one has to end with a
            // successful evaluation at X.
            s_.fX = Sub(s_.left, s_.right);
            if (s_.fX.IsZero()) return Finish(false);
            phase = Phase::kNewton;
            break;
        case Phase::kNewton: {
            const MethodReal f0 = s_.fX;
            const Outcome o = NewtonStep(f0, &phase);
            // While continues_ is true, the kNextStart returned is only a filler and phase already
            // names what runs next.
            if (!continues_) return o;
            break;
        }
        }
    }
}

// One Newton step with its checks; continues_ says whether *next is to run.
Outcome Solver::NewtonStep(const MethodReal& f0, Phase* next)
{
    continues_ = true;
    const MethodReal X0 = s_.X;
    // The step is judged relative to X. At X = 0 the divisor is 1E-15 instead, so only a step
    // below 1E-28 counts as converged there.
    const MethodReal scale = s_.X.IsZero() ? K().zeroScale : s_.X;
    // A zero derivative has to be caught here, since the step divides by it.
    if (!SolveDerivative(&s_, c_) || s_.derivative.IsZero()) {
        *next = Phase::kRecover;
        return Outcome::kNextStart;
    }
    s_.previousDerivative = s_.derivative;
    xp_ = s_.X;
    // For X² = 2 from X = 1, f0 is -1 and the derivative 2, so X becomes 1.5. The residual there
    // is 0.25, smaller than 1, and the step is kept.
    s_.X = Sub(s_.X, Div(f0, s_.derivative));
    if (!Sides(s_.X)) {
        *next = Phase::kRecover;
        return Outcome::kNextStart;
    }
    s_.fX = Sub(s_.left, s_.right);
    continues_ = false;
    // Convergence is tested before the residuals are compared, so a tiny step next to the root is
    // not sent into damping because rounding kept the residual from shrinking.
    if (s_.fX.IsZero() || IsLess(Div(Abs(Sub(s_.X, X0)), Abs(scale)), K().converged)) return Finish(false);
    if (!IsLess(Abs(s_.fX), Abs(f0))) {
        continues_ = true;
        return Damping(f0, next);
    }
    if (BreakPressed()) return Report(Error(kErrBreak));
    // A start that needed a recovery is given up at the limit; one that did not offers its last X
    // as unconfirmed.
    if (++steps_ == kNewtonLimit) return recoveries_ > 0 ? Outcome::kNextStart : Finish(true);
    continues_ = true;
    *next = Phase::kCheck;
    return Outcome::kNextStart;
}

Outcome Solver::Damping(const MethodReal& f0, Phase* next)
{
    continues_ = false;
    // This leaves the sides at X - h, so they no longer describe X; the loop below evaluates them
    // anew before it compares.
    if (!SolveDerivative(&s_, c_)) {
        continues_ = true;
        *next = Phase::kRecover;
        return Outcome::kNextStart;
    }
    // A slope that changed sign means the step went across a turn of the curve. For X² + 1 = 0
    // from 0.5, the step lands on -0.75, the residual grows from 1.25 to 1.5625, the slopes are 1
    // and -1.5, and this start is given up.
    if (OppositeSigns(s_.previousDerivative, s_.derivative)) return Outcome::kNextStart;
    // Damped steps do not raise steps_, so this count is what bounds a search that keeps needing
    // them.
    if (dampingSuccesses_ >= kDampingLimit) return Finish(true);
    inner_ = 0;
    if (BreakPressed()) return Report(Error(kErrBreak));
    for (;;) {
        if (++inner_ == kInnerDampingLimit) return Outcome::kNextStart;
        // A pull leaves about a third of the distance to xp_: from X = 3 with xp_ = 0 come 1 and
        // then 0.333.
        s_.X = Add(s_.X, Mul(Sub(xp_, s_.X), K().damping));
        continues_ = true;
        if (!Sides(s_.X)) {
            *next = Phase::kRecoverInner; // the inner counter as the damping left it
            return Outcome::kNextStart;
        }
        if (IsLess(Abs(Sub(s_.left, s_.right)), Abs(f0))) {
            ++dampingSuccesses_;
            *next = Phase::kCheck;
            return Outcome::kNextStart;
        }
        continues_ = false;
        if (BreakPressed()) return Report(Error(kErrBreak));
    }
}

// Tries 1 to 7 take the fixed values from starts[1] on, 8 the upper bound, 9 the lower one and 10
// their middle. The counter belongs to Run, and a skipped bound uses up its try.
bool Solver::NextStartingPoint(int* tries)
{
    for (;;) {
        if (++*tries == kLastTry) return false;
        MethodReal p;
        if (*tries < 8) {
            p = K().starts[*tries];
        } else if (*tries == 8) {
            p = upper_;
        } else if (*tries == 9) {
            p = lower_;
        } else {
            // Halving first keeps large bounds from being summed at full size: 9E99 and 8E99 give
            // 4.5E99 + 4E99 = 8.5E99.
            p = Add(Div(upper_, K().two), Div(lower_, K().two));
        }
        if (*tries >= 8 && !IsLess(Abs(p), K().unusedBound)) continue;
        s_.x = p;
        steps_ = 0;
        return true;
    }
}

// Before the search: finds what ends the left side and where the right
// side starts. 0 for a wrong form.
int FindSides(SolveState* s, const SolveContext& c, int mode)
{
    // The cell holds a token and the read position points behind it, so the two must be saved and
    // put back as a pair.
    s->leftPosition = *c.readPos;
    s->leftToken = *c.cell;
    {
        const RelationsEnd relations;
        while (!IsExprEndToken(c.cell)) NextToken(c.cell, c.readPos);
    }
    const TokenCell end = *c.cell;
    // Equal positions mean that there is no right side; SolveEvaluateSide then takes it as zero.
    s->rightPosition = s->leftPosition;
    s->rightToken = s->leftToken;
    if (IsSingle(end, kTokEquals)) {
        NextToken(c.cell, c.readPos);
        s->rightPosition = *c.readPos;
        s->rightToken = *c.cell;
    } else if (mode == 1 ? !IsSingle(end, kTokComma) : end.lead != kSyntaxEnd) {
        return 0;
    }
    *c.readPos = s->leftPosition;
    *c.cell = s->leftToken;
    return 1;
}

int Refuse(complex_bcd* result)
{
    return method_cell::Fail(kErrMath, result);
}

} // namespace
} // namespace equation_solver

int SolveEvaluateSide(SolveState* s, int side, const SolveContext& c)
{
    MethodReal& out = side == 0 ? s->left : s->right;
    // A step may have produced an error value as x. It becomes a Math error of the side, which
    // recovery treats as a bad point.
    if (s->x.IsError()) {
        out = method_cell::Error(kErrMath);
        return 0;
    }
    if (side == 1 && s->rightPosition == s->leftPosition) {
        s->right = MethodReal();
        return 1;
    }
    // Without this, an error left by an earlier right side could be taken for one at this point
    // when the left side fails.
    if (side == 0) s->right = MethodReal();
    *c.readPos = side == 0 ? s->leftPosition : s->rightPosition;
    *c.cell = side == 0 ? s->leftToken : s->rightToken;
    const complex_bcd point = method_cell::Whole(method_cell::Clean(s->x.Cell()));
    AlphaSet(c.variable, &point);
    complex_bcd value{};
    int ok;
    {
        const equation_solver::RelationsEnd relations;
        ok = ExprReader(c.readPos, c.cell, c.stacks).Evaluate(&value, kMethodEvalFlags);
    }
    out = value.re;
    return ok;
}

int SolveDerivative(SolveState* s, const SolveContext& c)
{
    const equation_solver::Constants& k = equation_solver::K();
    const MethodReal magnitude = Abs(s->X);
    // The step scales with X: at X = 2 it is 2E-7, and the sides are taken at 2.0000002 and
    // 1.9999998. Below 1E-93 the product would fall under 1E-100, so the step is held at 1E-93.
    if (s->X.IsZero())
        s->h = k.step;
    else if (IsLess(magnitude, k.smallestStep))
        s->h = k.smallestStep;
    else
        s->h = Mul(k.step, magnitude);
    s->x = Add(s->X, s->h);
    if (!SolveEvaluateSide(s, 0, c) || !SolveEvaluateSide(s, 1, c)) return 0;
    // The difference at X + h must be kept now, because the next two evaluations overwrite both
    // sides.
    s->difference = Sub(s->left, s->right);
    s->x = Sub(s->X, s->h);
    if (!SolveEvaluateSide(s, 0, c) || !SolveEvaluateSide(s, 1, c)) return 0;
    s->derivative = Div(Sub(s->difference, Sub(s->left, s->right)), Mul(k.two, s->h));
    return s->derivative.IsError() ? 0 : 1;
}

int SolveSnapToZero(SolveState* s, const SolveContext& c)
{
    if (!IsLess(Abs(s->X), equation_solver::K().converged)) return 1;
    s->x = MethodReal();
    if (!SolveEvaluateSide(s, 0, c) || !SolveEvaluateSide(s, 1, c)) return 1;
    if (!IsEqual(s->left, s->right)) return 1;
    s->candidate = MethodReal();
    return 0;
}

int SolveTryRoundedRoot(SolveState* s, const SolveContext& c)
{
    // Round's argument is one more than the digits kept. For X² = 4, 1.99999999999998 becomes 2 at
    // five digits and matches; for X² = 2, neither 1.4142 nor 1.414213562 does, and X stays as it
    // is.
    for (int digits : {6, 11}) {
        s->candidate = method_cell::Round(s->X.Cell(), digits);
        if (s->candidate.IsError()) return 1;
        s->x = s->candidate;
        if (!SolveEvaluateSide(s, 0, c) || !SolveEvaluateSide(s, 1, c)) return 2;
        if (IsEqual(s->left, s->right)) return 0;
    }
    return 1;
}

namespace equation_solver {
namespace {

int FailRestoring(unsigned code, SolveState* s, const SolveContext& c, complex_bcd* result, complex_bcd* leftOut,
                  complex_bcd* rightOut)
{
    // The evaluations wrote trial points into the variable, so its entry value goes back before
    // the error is reported.
    const complex_bcd saved = Whole(s->saved);
    AlphaSet(c.variable, &saved);
    ClearSides(leftOut, rightOut);
    return method_cell::Fail(code, result);
}

} // namespace
} // namespace equation_solver

int SolveFailCantSolve(SolveState* s, const SolveContext& c, complex_bcd* result, complex_bcd* leftOut,
                       complex_bcd* rightOut)
{
    return equation_solver::FailRestoring(kErrCantSolve, s, c, result, leftOut, rightOut);
}

int SolveFailSyntax(SolveState* s, const SolveContext& c, complex_bcd* result, complex_bcd* leftOut,
                    complex_bcd* rightOut)
{
    return equation_solver::FailRestoring(kErrSyntax, s, c, result, leftOut, rightOut);
}

int SolveEquation(const oneside_bcd* upper, const oneside_bcd* lower, complex_bcd* result, unsigned variable,
                  complex_bcd* leftOut, complex_bcd* rightOut, const TokByte** readPos, TokenCell* cell,
                  EvalStacks* stacks, int mode)
{
    BreakEnable();
    // A refused call leaves the two sides zero rather than whatever the caller's cells held.
    equation_solver::ClearSides(leftOut, rightOut);
    // These refusals come before the variable is written, so there is nothing to restore. Equal
    // bounds are accepted.
    if (ValueIsComplex(upper) != 0 || ValueIsComplex(lower) != 0) return equation_solver::Refuse(result);
    if (RealIsGreater(lower, upper) != 0) return equation_solver::Refuse(result);
    complex_bcd value{};
    AlphaGet(variable, &value);
    if (ValueIsComplex(&value) != 0) return equation_solver::Refuse(result);

    SolveState s{};
    const SolveContext c{variable, readPos, cell, stacks};
    // Must be set before FindSides, whose failure path already restores the variable from it.
    s.saved = value.re;
    s.x = value.re;
    if (!equation_solver::FindSides(&s, c, mode)) return SolveFailSyntax(&s, c, result, leftOut, rightOut);
    equation_solver::Solver solver(s, c, result, leftOut, rightOut, mode, *upper, *lower);
    return solver.Run();
}
