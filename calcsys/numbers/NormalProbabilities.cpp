// Normal probabilities and regression estimates.
#include "calcsys/numbers/NormalProbabilities.h"

#include "calcsys/eval/StatResultVar.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/StatResultStore.h"

namespace {

using Cell = oneside_bcd;

// The constants of the tail formula, exactly as the formula lists them (c is
// 1/√(2π) with its fifteenth digit truncated).
constexpr const char* kTailP = "0.2316419";
constexpr const char* kTailB[] = {"0.319381530", "-0.356563782", "1.781477937", "-1.821255978", "1.330274429"};
constexpr const char* kTailC = "0.398942280401432";
constexpr const char* kTailLimit = "1000";
constexpr int kProbabilityDigits = 6; // RealRoundDigits keeps n - 1 = five digits

// Result-variable tokens read from the store.
constexpr std::uint8_t kTokenMeanX = 0xC2;
constexpr std::uint8_t kTokenSdX = 0xC4;
constexpr std::uint8_t kTokenA = 0xC8;
constexpr std::uint8_t kTokenB = 0xC9;

Cell Constant(const char* text)
{
    Cell c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

Cell Small(std::int16_t n)
{
    Cell c;
    RealZero(&c);
    return *IntToValue(n, &c);
}

using RealBinary = oneside_bcd* (*)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*);
using RealUnary = oneside_bcd* (*)(const oneside_bcd*, oneside_bcd*);

Cell Op(RealBinary f, const Cell& a, const Cell& b)
{
    Cell r;
    RealZero(&r);
    return *f(&a, &b, &r);
}

Cell Op(RealUnary f, const Cell& a)
{
    Cell r;
    RealZero(&r);
    return *f(&a, &r);
}

// c × e^(-x²/2) × the polynomial in u = 1 / (1 + p x), for x >= 0.
Cell TailOfMagnitude(const Cell& x)
{
    const Cell one = Small(1);
    const Cell u = Op(RealDivide, one, Op(RealAdd, one, Op(RealMultiply, Constant(kTailP), x)));
    Cell s = Constant(kTailB[4]);
    for (int k = 3; k >= 0; --k) s = Op(RealAdd, Op(RealMultiply, s, u), Constant(kTailB[k]));
    s = Op(RealMultiply, s, u);
    Cell half;
    RealHalf(&half);
    const Cell e = Op(RealExp, Op(RealNegate, Op(RealMultiply, Op(RealMultiply, x, x), half)));
    return Op(RealMultiply, Op(RealMultiply, Constant(kTailC), e), s);
}

// Rounds a probability to five digits; the answer is passed through.
int Finish(oneside_bcd* v, int answer)
{
    RealRoundDigits(v, v, kProbabilityDigits);
    return answer;
}

bool PassMathError(oneside_bcd* v)
{
    if (ValueErrorCode(v) == 0) return false;
    MakeErrorValue(kErrMath, v);
    return true;
}

int Answer(const oneside_bcd* v) { return ValueErrorCode(v) == 0 ? 1 : 0; }

// A result variable read through the operand handler; false when unavailable.
bool StatVariable(std::uint8_t token, Cell* value)
{
    const TokenCell cell{token, 0};
    complex_bcd v;
    const int ok = GetStatResultVar(&v, &cell);
    *value = v.re;
    return ok == 1;
}

int MemoryError(oneside_bcd* v)
{
    MakeErrorValue(kErrMemory, v);
    return 0;
}

} // namespace

int NormalUpperTail(oneside_bcd* v)
{
    const Cell zero = Small(0);
    if (PassMathError(v)) return 0;
    if (RealIsEqual(v, &zero) == 1) {
        RealHalf(v);
        return 1;
    }
    const bool negative = RealIsLess(v, &zero) == 1;
    const Cell x = Op(RealAbs, *v);
    const Cell limit = Constant(kTailLimit);
    Cell q = zero;
    int answer = 0;
    if (RealIsGreaterEqual(&x, &limit) != 1) {
        q = TailOfMagnitude(x);
        answer = Answer(&q);
    }
    if (negative) q = Op(RealSubtract, Small(1), q);
    *v = q;
    return answer;
}

int RealNormalP(oneside_bcd* v)
{
    if (PassMathError(v)) return 0;
    const Cell zero = Small(0);
    if (RealIsLess(v, &zero) == 1) {
        RealAbs(v, v);
        return Finish(v, NormalUpperTail(v));
    }
    const int answer = NormalUpperTail(v);
    const Cell one = Small(1);
    RealSubtract(&one, v, v);
    return Finish(v, answer);
}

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
    Cell mean, sd;
    if (GetStatResultInfo(&kind) == 0 || kind != kStatOneVariable) return MemoryError(v);
    if (!StatVariable(kTokenMeanX, &mean) || !StatVariable(kTokenSdX, &sd)) return MemoryError(v);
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
    if (GetStatResultInfo(kind) == 0) return false;
    const bool model = *kind == kStatLinear || (*kind >= kStatLogarithmic && *kind <= kStatPower);
    if (!model || !StatVariable(kTokenA, a) || !StatVariable(kTokenB, b)) {
        MakeErrorValue(kErrMemory, v);
        return false;
    }
    return true;
}

int FinishEstimate(const Cell& r, oneside_bcd* v)
{
    FractionToDecimal(&r, v);
    return Answer(v);
}

} // namespace

int RealEstimateX(oneside_bcd* v)
{
    int kind;
    Cell a, b;
    if (!Regression(v, &kind, &a, &b)) return MemoryError(v);
    const Cell y = *v;
    switch (kind) {
    case kStatLinear: return FinishEstimate(Op(RealDivide, Op(RealSubtract, y, b), a), v);
    case kStatLogarithmic: return FinishEstimate(Op(RealExp, Op(RealDivide, Op(RealSubtract, y, a), b)), v);
    case kStatExponential: return FinishEstimate(Op(RealDivide, Op(RealLn, Op(RealDivide, y, a)), b), v);
    default: return FinishEstimate(Op(RealPower, Op(RealDivide, y, a), Op(RealDivide, Small(1), b)), v);
    }
}

int RealEstimateY(oneside_bcd* v)
{
    int kind;
    Cell a, b;
    if (!Regression(v, &kind, &a, &b)) return MemoryError(v);
    const Cell x = *v;
    switch (kind) {
    case kStatLinear: return FinishEstimate(Op(RealAdd, Op(RealMultiply, a, x), b), v);
    case kStatLogarithmic: return FinishEstimate(Op(RealAdd, a, Op(RealMultiply, b, Op(RealLn, x))), v);
    case kStatExponential: return FinishEstimate(Op(RealMultiply, a, Op(RealExp, Op(RealMultiply, b, x))), v);
    default: return FinishEstimate(Op(RealMultiply, a, Op(RealPower, x, b)), v);
    }
}
