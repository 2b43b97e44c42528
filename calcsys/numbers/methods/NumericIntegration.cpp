/*
 * Integrates a function by walking a tree of interval pieces without a stack or recursion. Run
 * evaluates the current piece with Piece, then either descends to its left half through Halve or
 * adds it to the totals with AcceptPiece and lets MoveOn find the next one. The position is held
 * in depth_, n_, k_, p_, q_ and t_, which have to change together at every move. Errors inside the
 * walk are thrown as Stop and become an error result in IntegrateGaussKronrod. The integral of ln
 * X is computed separately from its antiderivative.
 */
#include "calcsys/numbers/methods/NumericIntegration.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/methods/MethodFunction.h"
#include "calcsys/numbers/methods/MethodReal.h"

#include <cstring>

// Kept as decimal texts so that the cells receive these digits without a detour through binary
// floating point. The order is shared with the weights below and with the index tables of the
// rule.
const char* const kKronrodNodeTexts[kKronrodNodes] = {
    "0.991455371120813", "0.949107912342759", "0.864864423359769", "0.741531185599394",
    "0.586087235467691", "0.405845151377397", "0.207784955007898", "0",
};
// Counting the first seven twice, for the nodes on both sides, and the centre once, the weights
// add up to 2, the length of -1 to 1. That is why Piece multiplies its sums by the half width.
const char* const kKronrodWeightTexts[kKronrodNodes] = {
    "0.0229353220105292", "0.0630920926299786", "0.104790010322250", "0.140653259715526",
    "0.169004726639268",  "0.190350578064785",  "0.204432940075299", "0.209482141084728",
};
const char* const kGaussWeightTexts[kGaussWeights] = {
    "0.129484966168870", "0.279705391489277", "0.381830050505119", "0.417959183673469",
};

namespace numeric_integration {

using method_cell::Error;
using method_cell::Int;
using method_cell::Text;
using method_cell::Whole;

namespace {

// n_ reaches 2^47 = 140737488355328 at most, which has 15 digits, so the node numbers stay exact
// in the decimal format.
constexpr int kMaxDepth = 47;
constexpr int kCentre = 7;
constexpr int kGaussCentre = 3;
constexpr int kGaussNodeOf[3] = {1, 3, 5};   // the Gauss nodes among the Kronrod nodes
constexpr int kKronrodOnly[4] = {0, 2, 4, 6};

// The rule and the constants of the steps, read once.
struct Rule {
    MethodReal node[kKronrodNodes];
    MethodReal kronrod[kKronrodNodes];
    MethodReal gauss[kGaussWeights];
    oneside_bcd defaultTolerance = Text("1E-5");
    MethodReal firstEstimate = Text("9.99999999999999E99");
    MethodReal zero = Int(0);
    MethodReal one = Int(1);
    MethodReal two = Int(2);

    Rule()
    {
        for (int i = 0; i < kKronrodNodes; ++i) {
            node[i] = Text(kKronrodNodeTexts[i]);
            kronrod[i] = Text(kKronrodWeightTexts[i]);
        }
        for (int i = 0; i < kGaussWeights; ++i) gauss[i] = Text(kGaussWeightTexts[i]);
    }
};

const Rule& R()
{
    static const Rule rule;
    return rule;
}

// An arithmetic error anywhere ends the integration with Ma ERROR; the
// integrand's own error ends it with that error.
struct Stop {
    oneside_bcd error;
};

// Returns its own argument, so the result of a call on a temporary must be used or copied within
// the same expression.
const MethodReal& Checked(const MethodReal& v)
{
    if (v.IsError()) throw Stop{Error(kErrMath)};
    return v;
}

// An error estimate of one nonzero digit up to 4 counts as none.
bool NegligibleEstimate(const oneside_bcd& e)
{
    // Only the digits count, not the exponent: 4E-15 is dropped, while 5E-15 and 1.2E-14 are kept.
    for (int i = 2; i <= 8; ++i)
        if (e.b[i] != 0) return false;
    return (e.b[1] & 0x0F) <= 4;
}

// h is half the width of the piece, K its Kronrod integral already multiplied by h, and E the
// distance between the Kronrod and Gauss results.
struct PieceResult {
    MethodReal h, K, E;
};

// (q - p) / 2 and (p + q) / 2.
MethodReal HalfDifferenceOf(const MethodReal& p, const MethodReal& q) { return Div(Sub(q, p), R().two); }
MethodReal HalfSumOf(const MethodReal& p, const MethodReal& q) { return Div(Add(p, q), R().two); }

class Integrator {
public:
    Integrator(const oneside_bcd& a, const oneside_bcd& b, const oneside_bcd& tolerance, const MethodFunction& function,
               int growthLimit)
        : a_(a), w_(Sub(b, a_)), tol_(tolerance), function_(function), growthLimit_(growthLimit)
    {
    }

    // To be asked before Run: the constructor forms the width without checking it.
    bool WidthIsError() const { return w_.IsError(); }
    oneside_bcd Run(const oneside_bcd& b);

private:
    MethodReal F(const MethodReal& x)
    {
        oneside_bcd y{};
        if (!function_.At(kVariableX, Checked(x).Cell(), &y)) throw Stop{y};
        return y;
    }

    // a + w (k - N) / N. k and N are whole numbers of up to 15 digits, so
    // k - N is exact; the cancelling subtraction would count a difference
    // beyond 13 digits as 0 and give the pieces at the lower limit zero width
    // from depth 44 on, before the deepest level could accept them.
    MethodReal PiecePoint(const MethodReal& k) const
    {
        // With a = 0, w = 8 and n = 4, piece 5 starts at 8 x (5 - 4) / 4 = 2.
        return Checked(Add(a_, Div(Mul(w_, SubPlain(k, n_)), n_)));
    }

    PieceResult Piece(const MethodReal& p, const MethodReal& q);
    void GaussPair(const MethodReal& p, const MethodReal& q, const MethodReal& c, const MethodReal& h, int node,
                   MethodReal* first, MethodReal* second) const;
    bool Halve(const PieceResult& r);
    void AcceptPiece(const PieceResult& r);
    bool MoveOn();

    const MethodReal a_;
    const MethodReal w_;
    const MethodReal tol_;
    // Held by reference, so the function has to outlive the integrator.
    const MethodFunction& function_;
    const int growthLimit_;
    int depth_ = 0;
    int growth_ = 0;
    // Node 1 at depth 0 is the whole interval.
    MethodReal n_ = R().one, k_ = R().one;
    MethodReal p_, q_, t_;
    MethodReal positive_ = R().zero, negative_ = R().zero, errors_ = R().zero;
    MethodReal previous_ = R().firstEstimate;
};

// The Gauss points near an end at 0 are computed from that end, which keeps
// their digits.
void Integrator::GaussPair(const MethodReal& p, const MethodReal& q, const MethodReal& c, const MethodReal& h,
                           int node, MethodReal* first, MethodReal* second) const
{
    const MethodReal& x = R().node[node];
    // With p = 0 the centre equals h, so c - hx is the same as h (1 - x) but avoids subtracting
    // two nearly equal numbers. With q = 0 the centre equals -h, and the same rewriting is done
    // with c.
    if (p.IsZero()) {
        *first = Mul(h, Sub(R().one, x));
        *second = Mul(h, Add(R().one, x));
    } else if (q.IsZero()) {
        *first = Mul(c, Add(R().one, x));
        *second = Mul(c, Sub(R().one, x));
    } else {
        const MethodReal hx = Mul(h, x);
        *first = Sub(c, hx);
        *second = Add(c, hx);
    }
}

PieceResult Integrator::Piece(const MethodReal& p, const MethodReal& q)
{
    const Rule& r = R();
    PieceResult out;
    out.h = HalfDifferenceOf(p, q);
    const MethodReal c = HalfSumOf(p, q);
    // A half width of 0 means that the ends can no longer be told apart, and the piece ends the
    // integration.
    if (out.h.IsError() || c.IsError() || out.h.IsZero()) throw Stop{Error(kErrMath)};
    // The rules share their points: one centre, three Gauss pairs and four further pairs make 15
    // evaluations, and the Gauss result costs none of its own.
    const MethodReal fc = F(c);
    MethodReal G = Checked(Mul(fc, r.gauss[kGaussCentre]));
    MethodReal K = Checked(Mul(fc, r.kronrod[kCentre]));
    for (int g = 0; g < 3; ++g) {
        const int node = kGaussNodeOf[g];
        MethodReal first, second;
        GaussPair(p, q, c, out.h, node, &first, &second);
        // Evaluated in its own statement because C++ leaves the order of two calls within one
        // argument list open. This fixes which error is met first.
        const MethodReal fFirst = F(first);
        const MethodReal s = Checked(Add(fFirst, F(second)));
        K = Checked(Add(K, Checked(Mul(s, r.kronrod[node]))));
        G = Checked(Add(G, Checked(Mul(s, r.gauss[g]))));
    }
    for (int node : kKronrodOnly) {
        const MethodReal hx = Mul(out.h, r.node[node]);
        const MethodReal fFirst = F(Sub(c, hx));
        const MethodReal s = Checked(Add(fFirst, F(Add(c, hx))));
        K = Checked(Add(K, Checked(Mul(s, r.kronrod[node]))));
    }
    out.K = Checked(Mul(out.h, K));
    G = Checked(Mul(out.h, G));
    out.E = Checked(Abs(Sub(out.K, G)));
    if (NegligibleEstimate(out.E.Cell())) out.E = r.zero;
    return out;
}

// Halving, or giving up at the deepest level: true when the left half is
// next, false when the piece is to be accepted as it is.
bool Integrator::Halve(const PieceResult& r)
{
    ++depth_;
    // n_ is doubled before the depth test, so giving up has to restore both it and depth_.
    n_ = Mul(n_, R().two);
    if (depth_ == kMaxDepth) {
        const MethodReal total = Add(positive_, negative_);
        // At the deepest level the piece is accepted only if adding it moves the running total by
        // no more than the whole tolerance; otherwise the integration times out.
        if (IsGreater(Abs(Sub(Add(total, r.K), total)), tol_)) throw Stop{Error(kErrTimeOut)};
        --depth_;
        n_ = Div(n_, R().two);
        return false;
    }
    k_ = Mul(k_, R().two);
    // r.h is half of this piece and so the full width of the child, which gives the child its
    // share of the tolerance. At the root h / w is 1/2.
    t_ = Checked(Mul(Div(r.h, w_), tol_));
    // p_ stays, since the left half starts where its parent does. For 0 to 8 the root's left half
    // is k = 2, n = 2 and ends at 8 x (3 - 2) / 2 = 4.
    q_ = PiecePoint(Add(k_, R().one));
    return true;
}

void Integrator::AcceptPiece(const PieceResult& r)
{
    MethodReal& sum = IsGreaterEqual(r.K, R().zero) ? positive_ : negative_;
    sum = Checked(Add(sum, r.K));
    errors_ = Checked(Add(errors_, r.E));
    // The pieces can each meet their share and the sum of the estimates still exceed the
    // tolerance, for instance after pieces accepted at the deepest level.
    if (IsGreater(errors_, tol_)) throw Stop{Error(kErrMath)};
}

// Moving on: up through right halves, then over to the next right half; false
// when the whole tree is done.
bool Integrator::MoveOn()
{
    const Rule& r = R();
    // From k = 5 the climb goes to 2, which is a left half, and then over to 3. Node 1 has no
    // parent and ends the walk.
    while (!IsEqual(k_, r.one)) {
        const MethodReal half = Div(k_, r.two);
        if (IsIntegerValue(&half.Cell()) != 1) { // a right half: up to its parent
            --depth_;
            n_ = Div(n_, r.two);
            k_ = Div(Sub(k_, r.one), r.two);
            t_ = Mul(t_, r.two);
            // Only the start is computed again, because a right half ends where its parent ends
            // and q_ is already correct.
            p_ = PiecePoint(k_);
            continue;
        }
        // A left half: over to its right sibling, which starts where it ended.
        k_ = Add(k_, r.one);
        p_ = q_;
        q_ = PiecePoint(Add(k_, r.one));
        // The sibling must not be measured against the half before it, so only a left half can
        // count as a growth over its parent.
        previous_ = r.firstEstimate;
        return true;
    }
    return false;
}

oneside_bcd Integrator::Run(const oneside_bcd& b)
{
    p_ = a_;
    q_ = b;
    t_ = tol_;
    for (;;) {
        const PieceResult r = Piece(p_, q_);
        // The count rises only when the estimate exceeds the previous one, and it runs over the
        // whole integration, not per branch.
        if (IsGreater(r.E, previous_) && ++growth_ == growthLimit_) throw Stop{Error(kErrMath)};
        previous_ = r.E;
        // Halve changes the position, so it is called only for a piece over its share. When it
        // returns false the same piece is accepted below.
        if (IsGreater(r.E, t_) && Halve(r)) continue;
        AcceptPiece(r);
        if (!MoveOn()) return method_cell::Round(method_cell::Clean(Add(positive_, negative_).Cell()), 11);
    }
}

} // namespace
} // namespace numeric_integration

int LnAntiderivative(const oneside_bcd* x, oneside_bcd* output)
{
    // x ln x tends to 0 at 0, where the logarithm itself has no value, so this case must come
    // before RealLn.
    if (method_cell::IsZero(*x)) {
        RealZero(output);
        return 1;
    }
    if (RealIsLess(x, &numeric_integration::R().zero.Cell()) == 1) {
        *output = method_cell::Error(kErrNonReal);
        return 0;
    }
    oneside_bcd ln{};
    RealLn(x, &ln);
    *output = Mul(*x, Sub(ln, numeric_integration::R().one)).Cell();
    if (method_cell::IsError(*output)) *output = method_cell::Error(kErrMath);
    return method_cell::IsError(*output) ? 0 : 1;
}

int HalfDifference(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* output)
{
    *output = numeric_integration::HalfDifferenceOf(*x, *y).Cell();
    return method_cell::IsError(*output) ? 0 : 1;
}

int HalfSum(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* output)
{
    *output = numeric_integration::HalfSumOf(*x, *y).Cell();
    return method_cell::IsError(*output) ? 0 : 1;
}

int IntegrateLnOfX(const oneside_bcd* a, const oneside_bcd* b, complex_bcd* result)
{
    oneside_bcd fa{}, fb{};
    LnAntiderivative(a, &fa);
    LnAntiderivative(b, &fb);
    *result = method_cell::Whole(method_cell::Clean(method_cell::Sub(fb, fa)));
    // Success is judged from the finished result, not from the two calls above. From 1 to e the
    // values are -1 and 0, and the integral is 1.
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

int IntegrateGaussKronrod(const MethodFunction& function, const oneside_bcd* a, const oneside_bcd* b,
                          const oneside_bcd* tolerance, complex_bcd* result, int growthLimit)
{
    const oneside_bcd tol = method_cell::IsZero(*tolerance) ? numeric_integration::R().defaultTolerance : *tolerance;
    numeric_integration::Integrator integrator(*a, *b, tol, function, growthLimit);
    if (integrator.WidthIsError()) return method_cell::Fail(kErrMath, result);
    // Equal limits give 0 without evaluating the function; in Piece their zero width would be an
    // error. The width test comes first so that an error in it is reported even when the limits
    // have the same bytes.
    if (std::memcmp(a->b, b->b, 9) == 0) {
        *result = method_cell::Whole(numeric_integration::R().zero.Cell());
        return 1;
    }
    // Stop is caught only here, so Run has to be called inside this block.
    try {
        const oneside_bcd value = integrator.Run(*b);
        *result = method_cell::Whole(value);
        return method_cell::IsError(value) ? 0 : 1;
    } catch (const numeric_integration::Stop& stop) {
        *result = method_cell::Whole(stop.error);
        return 0;
    }
}
