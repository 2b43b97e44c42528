// Normal probabilities and regression estimates.
#include "calcsys/numbers/NormalProbabilities.h"

#include <cstdint>

#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/StatCalcKind.h"
#include "calcsys/numbers/StatResultReader.h"

namespace {

using Cell = oneside_bcd;

// The constants of the tail formula, exactly as the formula lists them (c is
// 1/√(2π) with its fifteenth digit truncated).
constexpr const char* kTailP = "0.2316419";
// Coefficients of u to u^5, lowest power first. TailOfMagnitude starts at index 4 and walks down,
// so the order matters.
constexpr const char* kTailB[] = {"0.319381530", "-0.356563782", "1.781477937", "-1.821255978", "1.330274429"};
constexpr const char* kTailC = "0.398942280401432";
// From this magnitude on, NormalUpperTail skips the formula and gives the exact limit with answer
// 0.
constexpr const char* kTailLimit = "1000";
constexpr int kProbabilityDigits = 6; // RealRoundDigits keeps n - 1 = five digits

// Result-variable tokens read from the store.
constexpr std::uint8_t kTokenMeanX = 0xC2;
constexpr std::uint8_t kTokenSdX = 0xC4;
constexpr std::uint8_t kTokenA = 0xC8;
constexpr std::uint8_t kTokenB = 0xC9;

// The cell is zeroed first because TextToValue writes only bytes 0 to 8.
Cell Constant(const char* text)
{
    Cell c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

using real_cell::Small;
using real_cell::Of;

// c × e^(-x²/2) × the polynomial in u = 1 / (1 + p x), for x >= 0.
Cell TailOfMagnitude(const Cell& x)
{
    const Cell one = Small(1);
    // With x >= 0 the divisor is at least 1, so u stays in (0, 1]; a negative x could bring the
    // divisor to 0. For x = 1, u = 1 / 1.2316419, about 0.81192.
    const Cell u = Of(RealDivide, one, Of(RealAdd, one, Of(RealMultiply, Constant(kTailP), x)));
    Cell s = Constant(kTailB[4]);
    // Horner's scheme: the loop leaves b1 + b2 u + ... + b5 u^4. The polynomial has no constant
    // term, so one more multiplication by u follows.
    for (int k = 3; k >= 0; --k) s = Of(RealAdd, Of(RealMultiply, s, u), Constant(kTailB[k]));
    s = Of(RealMultiply, s, u);
    Cell half;
    RealHalf(&half);
    const Cell e = Of(RealExp, Of(RealNegate, Of(RealMultiply, Of(RealMultiply, x, x), half)));
    return Of(RealMultiply, Of(RealMultiply, Constant(kTailC), e), s);
}

// Rounds a probability to five digits; the answer is passed through.
int Finish(oneside_bcd* v, int answer)
{
    RealRoundDigits(v, v, kProbabilityDigits);
    return answer;
}

// Whatever error the cell carries becomes Ma ERROR, and true tells the caller to stop with answer
// 0.
bool PassMathError(oneside_bcd* v)
{
    if (ValueErrorCode(v) == 0) return false;
    MakeErrorValue(kErrMath, v);
    return true;
}

// Answers 0 when the computation left an error in the cell, so a failed step needs no check of its
// own.
int Answer(const oneside_bcd* v) { return ValueErrorCode(v) == 0 ? 1 : 0; }

// A result variable read through the installed reader; false when unavailable.
bool StatVariable(std::uint8_t token, Cell* value)
{
    return ReadStatResultVariable(token, value) == 1;
}

int MemoryError(oneside_bcd* v)
{
    MakeErrorValue(kErrMemory, v);
    return 0;
}

} // namespace

// Works on |v| and mirrors the result for a negative v. For v = -1 the tail of 1 is about 0.15866,
// so the result is 1 - 0.15866 = 0.84134.
int NormalUpperTail(oneside_bcd* v)
{
    const Cell zero = Small(0);
    if (PassMathError(v)) return 0;
    // Zero gets exactly one half; the polynomial would only come close to it.
    if (RealIsEqual(v, &zero) == 1) {
        RealHalf(v);
        return 1;
    }
    const bool negative = RealIsLess(v, &zero) == 1;
    const Cell x = Of(RealAbs, *v);
    const Cell limit = Constant(kTailLimit);
    Cell q = zero;
    int answer = 0;
    // At |v| >= 1000, q stays 0 and answer stays 0. The mirroring below still runs, so -1000 gives
    // 1, also with answer 0.
    if (RealIsGreaterEqual(&x, &limit) != 1) {
        q = TailOfMagnitude(x);
        answer = Answer(&q);
    }
    if (negative) q = Of(RealSubtract, Small(1), q);
    *v = q;
    return answer;
}

// P(-v) equals the upper tail of v, so a negative argument takes the tail directly and keeps the
// digits of a tiny result. Otherwise P is 1 minus the tail: P(1) = 1 - 0.158655 = 0.84134 after
// rounding.
int RealNormalP(oneside_bcd* v)
{
    if (PassMathError(v)) return 0;
    const Cell zero = Small(0);
    if (RealIsLess(v, &zero) == 1) {
        RealAbs(v, v);
        // The argument is evaluated before Finish starts, so the tail is already in v when it is
        // rounded.
        return Finish(v, NormalUpperTail(v));
    }
    const int answer = NormalUpperTail(v);
    const Cell one = Small(1);
    RealSubtract(&one, v, v);
    return Finish(v, answer);
}

// The area between 0 and |v| is one half minus the upper tail, the same for both signs: Q(1) and
// Q(-1) both give 0.34134. Rounding comes last, after the subtraction.
int RealNormalQ(oneside_bcd* v)
{
    if (PassMathError(v)) return 0;
    RealAbs(v, v);
    const int answer = NormalUpperTail(v);
    Cell half;
    RealHalf(&half);
    RealSubtract(&half, v, v);
    return Finish(v, answer);
}

int RealNormalR(oneside_bcd* v)
{
    if (PassMathError(v)) return 0;
    return Finish(v, NormalUpperTail(v));
}

int RealNormalT(oneside_bcd* v)
{
    int kind = 0;
    Cell mean{}, sd{};
    // Both checks run before v is changed, since the mean and deviation belong only to
    // one-variable results.
    if (ReadStatResultInfo(&kind) == 0 || kind != kStatOneVariable) return MemoryError(v);
    if (!StatVariable(kTokenMeanX, &mean) || !StatVariable(kTokenSdX, &sd)) return MemoryError(v);
    // With mean 60 and deviation 5, v = 70 becomes 10 and then 2. A failing division leaves its
    // error in v, and Answer turns that into 0.
    RealSubtract(v, &mean, v);
    RealDivide(v, &sd, v);
    return Answer(v);
}

namespace {

// The regression of the store and its coefficients a and b; false (Memory
// ERROR written) when no estimate model is stored.
bool Regression(oneside_bcd* v, int* kind, Cell* a, Cell* b)
{
    *kind = 0;
    if (ReadStatResultInfo(kind) == 0) return false;
    // The range test relies on the logarithmic, exponential and power kinds being consecutive. It
    // also lets both estimate functions treat their default case as the power model.
    const bool model = *kind == kStatLinear || (*kind >= kStatLogarithmic && *kind <= kStatPower);
    if (!model || !StatVariable(kTokenA, a) || !StatVariable(kTokenB, b)) {
        MakeErrorValue(kErrMemory, v);
        return false;
    }
    return true;
}

// Converts an exact fraction to a decimal, so estimates are stored in decimal form.
int FinishEstimate(const Cell& r, oneside_bcd* v)
{
    FractionToDecimal(&r, v);
    return Answer(v);
}

} // namespace

// Solves the stored model for x. The role of a differs: it is the slope in the linear model y = ax
// + b, but the constant term in y = a + b ln x. Linear with a = 2, b = 1 and y = 7 gives (7 - 1) /
// 2 = 3.
int RealEstimateX(oneside_bcd* v)
{
    int kind;
    Cell a{}, b{};
    if (!Regression(v, &kind, &a, &b)) return MemoryError(v);
    const Cell y = *v;
    switch (kind) {
    case kStatLinear: return FinishEstimate(Of(RealDivide, Of(RealSubtract, y, b), a), v);
    case kStatLogarithmic: return FinishEstimate(Of(RealExp, Of(RealDivide, Of(RealSubtract, y, a), b)), v);
    case kStatExponential: return FinishEstimate(Of(RealDivide, Of(RealLn, Of(RealDivide, y, a)), b), v);
    // Power model y = a x^b: with a = 2, b = 3 and y = 16 this is 8^(1/3) = 2.
    default: return FinishEstimate(Of(RealPower, Of(RealDivide, y, a), Of(RealDivide, Small(1), b)), v);
    }
}

// Evaluates the same four models forwards, so the formulas here and in RealEstimateX must stay
// inverse to each other. The power model with a = 2, b = 3 and x = 2 gives 16.
int RealEstimateY(oneside_bcd* v)
{
    int kind;
    Cell a{}, b{};
    if (!Regression(v, &kind, &a, &b)) return MemoryError(v);
    const Cell x = *v;
    switch (kind) {
    case kStatLinear: return FinishEstimate(Of(RealAdd, Of(RealMultiply, a, x), b), v);
    case kStatLogarithmic: return FinishEstimate(Of(RealAdd, a, Of(RealMultiply, b, Of(RealLn, x))), v);
    case kStatExponential: return FinishEstimate(Of(RealMultiply, a, Of(RealExp, Of(RealMultiply, b, x))), v);
    default: return FinishEstimate(Of(RealMultiply, a, Of(RealPower, x, b)), v);
    }
}
