/*
 * Numerical derivatives at one point of a graph, taken from the function values a small step to
 * either side. A slope call derives the step from the variable's exponent, evaluates at v + h and
 * v - h, divides the differences into the record, and then stores the letters from the record's
 * pointers whether or not that worked. Failures travel as error values inside the cells, next to
 * the returned number. The pack and unpack pair moves a record to and from a fixed byte image,
 * which holds no pointers, so unpacking points the record at cells the caller owns.
 */
#include "calcsys/graph/GraphSlopes.h"

#include "calcsys/graph/GraphEval.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"

#include <cstring>
#include <initializer_list>

namespace graph_slopes {
namespace {
// Places between the leading digit and the step: 250 has exponent 2, so h is 1E-6 and the two
// evaluations run at 250.000001 and 249.999999.
constexpr int kStepDigits = 8;
// Bound for the step's exponent, not the variable's: exponent -91 still gives a step of 1E-99,
// while -92 is refused.
constexpr int kLowestExponent = -99;

// The result an error number gives: Ma ERROR and errors 17 and 29 leave
// only the error values behind.
int Outcome(int error)
{
    // A 0 from here does not mean that the slopes are numbers. Whoever needs to know has to look
    // at the cells.
    return error == kErrMath || error == kErrNonReal || error == kErrTimeOut ? 0 : error;
}

using real_cell::Clean;

oneside_bcd Difference(const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd out{};
    DecSubtract(&a, &b, &out);
    return out;
}

// num / den cleaned; a zero denominator is Ma ERROR.
oneside_bcd Quotient(const oneside_bcd& num, const oneside_bcd& den)
{
    oneside_bcd out{};
    // An error operand becomes the result, the numerator's first, so its own number survives
    // instead of turning into Ma ERROR.
    if (ValueErrorCode(&num) != 0)
        return num;
    if (ValueErrorCode(&den) != 0)
        return den;
    oneside_bcd zero{};
    RealZero(&zero);
    if (RealIsEqual(&den, &zero) != 0) {
        MakeErrorValue(kErrMath, &out);
        return out;
    }
    DecDivide(&num, &den, &out);
    return Clean(out);
}

void SetLetter(unsigned letter, const oneside_bcd* value)
{
    // A record may leave a pointer null; the letter then keeps its old value.
    if (value != nullptr)
        StoreLetter(letter, value);
}

// The error number of the first error value among the cells, else 0.
int FirstError(std::initializer_list<const oneside_bcd*> cells)
{
    // The order of the list decides which number is reported when several cells hold errors.
    for (const oneside_bcd* c : cells)
        if (c != nullptr && ValueErrorCode(c) != 0)
            return static_cast<int>(ValueErrorCode(c));
    return 0;
}

// Every result cell an error value with the number.
int Fail(GraphPointRecord* r, int error)
{
    // All three cells are written whatever the graph type, so no value from an earlier point stays
    // behind a failure.
    MakeErrorValue(static_cast<unsigned>(error), &r->slope);
    MakeErrorValue(static_cast<unsigned>(error), &r->second);
    MakeErrorValue(static_cast<unsigned>(error), &r->third);
    return Outcome(error);
}

// v + h and v - h with the step, h twice; 0 or the step's error.
struct Steps {
    oneside_bcd plus;
    oneside_bcd minus;
    oneside_bcd twice;
};

// v is passed on as writable: a fraction in the record's own cell becomes a decimal here, and the
// letters stored later receive that decimal.
int MakeSteps(oneside_bcd* v, Steps* s)
{
    oneside_bcd h{};
    if (const int error = DerivativeStep(v, &h); error != 0)
        return error;
    DecAdd(v, &h, &s->plus);
    DecSubtract(v, &h, &s->minus);
    DecAdd(&h, &h, &s->twice);
    return 0;
}

int SlopeOfYOrX(GraphPointRecord* r, GraphContext* ctx, int index, int element)
{
    // On an X= graph the function maps y to x, so the step is taken on y and the evaluated
    // differences are dX.
    const bool xFamily = (r->type & kGraphXFamily) != 0;
    if (const int error = FirstError({r->x, r->y}); error != 0)
        return Fail(r, error);
    Steps s{};
    if (const int error = MakeSteps(xFamily ? r->y : r->x, &s); error != 0)
        return Fail(r, error);
    oneside_bcd fp{};
    oneside_bcd fm{};
    // An evaluation can fail by its return value or by an error value in the cell. Both are
    // checked before the subtraction.
    int error = EvalGraphFunction(&s.plus, &fp, ctx, index, element);
    if (error == 0)
        error = EvalGraphFunction(&s.minus, &fm, ctx, index, element);
    if (error == 0)
        error = FirstError({&fp, &fm});
    if (error != 0)
        return Fail(r, error);
    const oneside_bcd d = Difference(fp, fm);
    // The quotient is turned over for X= graphs. For X = Y² at y = 3, d is 12h and the doubled
    // step 2h, so dY/dX is 1/6. Only the slope cell is written on success.
    r->slope = xFamily ? Quotient(s.twice, d) : Quotient(d, s.twice);
    return 0;
}

// X, Y and r of a curve at t + h and t - h.
struct CurvePair {
    // Index 0 holds the value at t + h and index 1 the one at t - h, so [0] minus [1] matches the
    // positive doubled step.
    oneside_bcd x[2];
    oneside_bcd y[2];
    oneside_bcd r[2];
};

int EvalPair(GraphPointRecord* r, GraphContext* ctx, int index, int element, Steps* s, CurvePair* p)
{
    if (const int error = FirstError({r->x, r->y, r->parameter}); error != 0)
        return error;
    if (const int error = MakeSteps(r->parameter, s); error != 0)
        return error;
    int error = EvalCurvePoint(&s->plus, &p->x[0], &p->y[0], &p->r[0], ctx, index, element);
    if (error == 0)
        error = EvalCurvePoint(&s->minus, &p->x[1], &p->y[1], &p->r[1], ctx, index, element);
    // The r cells are left out, since parametric graphs do not use them; PolarPointSlopes checks
    // them itself.
    if (error == 0)
        error = FirstError({&p->x[0], &p->y[0], &p->x[1], &p->y[1]});
    return error;
}

} // namespace
} // namespace graph_slopes

int DerivativeStep(oneside_bcd* x, oneside_bcd* h)
{
    // The conversion comes first because the exponent below is read from the decimal form.
    if (IsFraction(x) != 0) {
        oneside_bcd d{};
        FractionToDecimal(x, &d);
        *x = d;
    }
    const int e = RealExponent(x);
    if (e - graph_slopes::kStepDigits < graph_slopes::kLowestExponent) {
        MakeErrorValue(kErrMath, h);
        return kErrMath;
    }
    oneside_bcd one{};
    RealOne(&one);
    RealScalePow10(&one, h, e - graph_slopes::kStepDigits);
    return 0;
}

int GraphPointSlope(GraphPointRecord* record, GraphContext* ctx, int index, int element)
{
    const int result = graph_slopes::SlopeOfYOrX(record, ctx, index, element);
    graph_slopes::SetLetter(kLetterX, record->x);
    graph_slopes::SetLetter(kLetterY, record->y);
    return result;
}

int PolarPointSlopes(GraphPointRecord* record, GraphContext* ctx, int index, int element)
{
    using namespace graph_slopes;
    Steps s{};
    CurvePair p{};
    int result = EvalPair(record, ctx, index, element, &s, &p);
    // Without this check an error in r alone would reach only dr/dtheta and leave dY/dX looking
    // valid.
    if (result == 0)
        result = FirstError({&p.r[0], &p.r[1]});
    if (result != 0) {
        result = Fail(record, result);
    } else {
        record->second = Quotient(Difference(p.r[0], p.r[1]), s.twice);
        // The step cancels out of dY/dX, so the X and Y differences are divided directly. The
        // third cell is not written for a polar point that succeeds.
        record->slope = Quotient(Difference(p.y[0], p.y[1]), Difference(p.x[0], p.x[1]));
    }
    SetLetter(kLetterX, record->x);
    SetLetter(kLetterY, record->y);
    SetLetter(kLetterTheta, record->parameter);
    SetLetter(kLetterR, record->value);
    return result;
}

int ParametricPointSlopes(GraphPointRecord* record, GraphContext* ctx, int index, int element)
{
    using namespace graph_slopes;
    Steps s{};
    CurvePair p{};
    int result = EvalPair(record, ctx, index, element, &s, &p);
    if (result != 0) {
        result = Fail(record, result);
    } else {
        const oneside_bcd dx = Difference(p.x[0], p.x[1]);
        const oneside_bcd dy = Difference(p.y[0], p.y[1]);
        record->second = Quotient(dx, s.twice);
        record->third = Quotient(dy, s.twice);
        // With h = 1E-8, dx = 6E-8 and dy = 2E-8 the three results are 3, 1 and 1/3. If dx is 0,
        // dX/dT is 0 and only the slope becomes Ma ERROR, while the call still returns 0.
        record->slope = Quotient(dy, dx);
    }
    SetLetter(kLetterT, record->parameter);
    SetLetter(kLetterX, record->x);
    SetLetter(kLetterY, record->y);
    return result;
}

void TangentRecordPack(const GraphPointRecord* record, std::uint8_t out[kTangentRecordBytes])
{
    // Clearing first gives bytes 40 to 55 their zeros, as nothing below writes them.
    std::memset(out, 0, kTangentRecordBytes);
    std::memcpy(out, &record->slope, 12);
    std::memcpy(out + 12, &record->second, 12);
    std::memcpy(out + 24, &record->third, 12);
    // Written byte by byte so that the order does not depend on the processor: type 0x010C is
    // stored as 01 then 0C.
    out[36] = static_cast<std::uint8_t>(record->type >> 8);
    out[37] = static_cast<std::uint8_t>(record->type);
    out[38] = record->components;
    out[39] = record->showDerivative;
}

void TangentRecordUnpack(const std::uint8_t in[kTangentRecordBytes], GraphPointRecord* record, oneside_bcd cells[4])
{
    std::memcpy(&record->slope, in, 12);
    std::memcpy(&record->second, in + 12, 12);
    std::memcpy(&record->third, in + 24, 12);
    record->type = static_cast<std::uint16_t>(in[36] << 8 | in[37]);
    record->components = in[38];
    record->showDerivative = in[39];
    // A value that cannot be read turns into an error value, so a later slope call on this record
    // stops at its first check. The cells have to live as long as the record.
    for (int i = 0; i < 4; ++i)
        if (ComObcdGet(&cells[i], i) != 0)
            MakeErrorValue(kErrMemory, &cells[i]);
    record->x = &cells[0];
    record->y = &cells[1];
    record->parameter = &cells[2];
    record->value = &cells[3];
}
