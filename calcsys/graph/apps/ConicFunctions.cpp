// The callbacks of the conic graph and the coefficient check. The callbacks
// read the coefficients at every call, so a drawing always shows the letter
// variables' current values.
#include "calcsys/graph/apps/ConicFunctions.h"

#include "calcsys/graph/ConicCellMath.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"

namespace conic_functions {
namespace {

using Cell = oneside_bcd;

// Supplies the nine conic types to the graph screen as callbacks that compute points from the
// letter variables. ConicBuildFunctionTable picks the callback for a type and fills one entry, or
// two for the hyperbolas; the drawing then calls it for each point. The circles and the ellipse
// take an angle and give X and Y, the others give one coordinate from the other. The angle unit is
// shared through TableAngleUnit, so the table must be built before the parametric callbacks run.
// ConicCoefficientsInvalid is a separate test that neither the builder nor the callbacks make.
constexpr std::uint32_t kTypeXCallback = 0x1200;
constexpr std::uint32_t kTypeYCallback = 0x1100;
constexpr std::uint32_t kTypeParamCallback = 0x1401;
constexpr std::uint8_t kConicStyle = 2;
constexpr std::uint8_t kConicLabel = 12;
constexpr std::uint8_t kConicComponents = 4;

using conic_cell_math::Add;
using conic_cell_math::Div;
using conic_cell_math::Letter;
using conic_cell_math::Mul;
using conic_cell_math::Sqrt;
using conic_cell_math::Square;
using conic_cell_math::Sub;

Cell Trig(bool sine, const Cell& t, int unit)
{
    Cell r{};
    if (sine)
        RealSin(&t, &r, unit);
    else
        RealCos(&t, &r, unit);
    return *RealCleanNoise(&r, &r);
}

// The parametric callbacks have no context: the table hands them the angle
// unit of the context it was built for.
int TableAngleUnit;
int AngleUnit() { return TableAngleUnit; }

// The formulas run without a test between steps; the error code of the final cell is what the
// callback returns. The cell is written even when it holds an error.
int Result(oneside_bcd* out, const Cell& v)
{
    *out = v;
    return ValueErrorCode(&v) != 0 ? static_cast<int>(ValueErrorCode(&v)) : 0;
}

// Types 1 and 2: X from Y.
int XOfY1(const oneside_bcd* y, oneside_bcd* out, GraphContext*, int)
{
    // A parabola with its vertex at (H, K): A = 2, K = 1, H = 3 and Y = 2 give 2 * 1 + 3 = 5.
    return Result(out, Add(Mul(Letter('A'), Square(Sub(*y, Letter('K')))), Letter('H')));
}

int XOfY2(const oneside_bcd* y, oneside_bcd* out, GraphContext*, int)
{
    return Result(out, Add(Add(Mul(Letter('A'), Square(*y)), Mul(Letter('B'), *y)), Letter('C')));
}

// Types 3 and 4: Y from X.
int YOfX3(const oneside_bcd* x, oneside_bcd* out, GraphContext*, int)
{
    return Result(out, Add(Mul(Letter('A'), Square(Sub(*x, Letter('H')))), Letter('K')));
}

int YOfX4(const oneside_bcd* x, oneside_bcd* out, GraphContext*, int)
{
    return Result(out, Add(Add(Mul(Letter('A'), Square(*x)), Mul(Letter('B'), *x)), Letter('C')));
}

// Both coordinates are written before either error is returned, and an error in X goes before one
// in Y.
int Pair(oneside_bcd* x, oneside_bcd* y, const Cell& vx, const Cell& vy)
{
    const int ex = Result(x, vx);
    const int ey = Result(y, vy);
    return ex != 0 ? ex : ey;
}

// Type 5: X = H - R cos T, Y = K - R sin T.
int Circle5(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y)
{
    // Subtracting only changes the starting point: H = 1, K = 2, R = 3 starts at (-2, 2) for T =
    // 0, and a full turn still covers the circle.
    const Cell r = Letter('R');
    return Pair(x, y, Sub(Letter('H'), Mul(r, Trig(false, *t, AngleUnit()))),
                Sub(Letter('K'), Mul(r, Trig(true, *t, AngleUnit()))));
}

// Type 6: X = rho cos T - B/(2A), Y = rho sin T - C/(2A).
int Circle6(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y)
{
    const Cell a = Letter('A');
    const Cell b = Letter('B');
    const Cell c = Letter('C');
    const Cell two = real_cell::Small(2);
    const Cell four = real_cell::Small(4);
    // Comes from completing the squares in AX^2 + AY^2 + BX + CY + D = 0. With A = 1, B = -2, C =
    // -4, D = -4 the root is of 20 / 4 + 4 = 9, so rho is 3 around the centre (1, 2).
    const Cell rho = Sqrt(Sub(Div(Add(Square(b), Square(c)), Mul(four, Square(a))), Div(Letter('D'), a)));
    const Cell twoA = Mul(two, a);
    return Pair(x, y, Sub(Mul(rho, Trig(false, *t, AngleUnit())), Div(b, twoA)),
                Sub(Mul(rho, Trig(true, *t, AngleUnit())), Div(c, twoA)));
}

// Type 7: X = H - A cos T, Y = K - B sin T.
int Ellipse7(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y)
{
    return Pair(x, y, Sub(Letter('H'), Mul(Letter('A'), Trig(false, *t, AngleUnit()))),
                Sub(Letter('K'), Mul(Letter('B'), Trig(true, *t, AngleUnit()))));
}

// Types 8 and 9: centre ± A sqrt((v - shift)^2/B^2 + 1), the plus branch as
// entry 0.
Cell Branch(const Cell& v, unsigned shift, unsigned centre, int index)
{
    // The root is at least 1, so with a positive A the branches stay at least A from the centre
    // and do not meet. A = 3, B = 4, centre 1 and v - shift = 3 give 3 * 1.25 = 3.75, hence 4.75
    // and -2.75.
    const Cell root =
        Mul(Letter('A'), Sqrt(Add(Div(Square(Sub(v, Letter(shift))), Square(Letter('B'))), real_cell::Small(1))));
    return index == 0 ? Add(Letter(centre), root) : Sub(Letter(centre), root);
}

int XOfY8(const oneside_bcd* y, oneside_bcd* out, GraphContext*, int index)
{
    return Result(out, Branch(*y, 'K', 'H', index));
}

int YOfX9(const oneside_bcd* x, oneside_bcd* out, GraphContext*, int index)
{
    return Result(out, Branch(*x, 'H', 'K', index));
}

// a <= b, false for an error value on either side.
bool AtMost(const Cell& a, const Cell& b)
{
    if (ValueErrorCode(&a) != 0 || ValueErrorCode(&b) != 0)
        return false;
    return RealIsLessEqual(&a, &b) == 1;
}

// An error value counts as not positive, so callers that negate the answer treat it as invalid.
bool Positive(const Cell& a)
{
    const Cell zero = real_cell::Small(0);
    return ValueErrorCode(&a) == 0 && RealIsGreater(&a, &zero) == 1;
}

} // namespace
} // namespace conic_functions

bool ConicCoefficientsInvalid(int type)
{
    using namespace conic_functions;
    const Cell zero = real_cell::Small(0);
    const Cell a = Letter('A');
    switch (type) {
    case 1:
    case 2:
    case 3:
    // With A = 0 the square term vanishes and the parabola becomes a straight line. The other
    // letters are not tested.
    case 4: return ValueErrorCode(&a) != 0 || RealIsEqual(&a, &zero) == 1;
    case 5: return !Positive(Letter('R'));
    case 6: {
        if (!Positive(a))
            return true;
        const Cell b = Letter('B');
        const Cell c = Letter('C');
        const Cell sum = Add(Square(b), Square(c));
        const Cell fourAD = Mul(Mul(real_cell::Small(4), a), Letter('D'));
        // Has to precede AtMost, which answers false for an error value; here false would mean
        // valid coefficients.
        if (ValueErrorCode(&sum) != 0 || ValueErrorCode(&fourAD) != 0)
            return true;
        // The condition rho^2 > 0 multiplied by 4A^2, which avoids the divisions. For A = 1, B =
        // -2, C = -4 the sum is 20: D = -4 gives -16 and is valid, D = 5 gives 20, a radius of 0,
        // and is invalid.
        return AtMost(sum, fourAD);
    }
    case 7:
    case 8:
    case 9: return !Positive(a) || !Positive(Letter('B'));
    default: return true;
    }
}

// The table needs room for the entries plus an empty one, three for types 8 and 9. A type outside
// 1 to 9 returns 0 and leaves the table and the angle unit alone.
int ConicBuildFunctionTable(int type, GraphFunctionEntry* table, int angleUnit)
{
    using namespace conic_functions;
    if (type < 1 || type > 9)
        return 0;
    // One variable serves all tables, so building another with a different unit also changes the
    // callbacks of the earlier one.
    TableAngleUnit = angleUnit;
    // Both hyperbola entries get the same callback, which tells the branches apart by its index
    // argument.
    const int count = type >= 8 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        GraphFunctionEntry& e = table[i];
        e = GraphFunctionEntry{};
        e.number = static_cast<std::uint32_t>(type);
        e.style = kConicStyle;
        e.label = kConicLabel;
        e.components = kConicComponents;
        switch (type) {
        case 1: e.type = kTypeXCallback; e.function = XOfY1; break;
        case 2: e.type = kTypeXCallback; e.function = XOfY2; break;
        case 3: e.type = kTypeYCallback; e.function = YOfX3; break;
        case 4: e.type = kTypeYCallback; e.function = YOfX4; break;
        case 5: e.type = kTypeParamCallback; e.parametric = Circle5; break;
        case 6: e.type = kTypeParamCallback; e.parametric = Circle6; break;
        case 7: e.type = kTypeParamCallback; e.parametric = Ellipse7; break;
        case 8: e.type = kTypeXCallback; e.function = XOfY8; break;
        default: e.type = kTypeYCallback; e.function = YOfX9; break;
        }
    }
    // The cleared entry after the last one marks the end of the table.
    table[count] = GraphFunctionEntry{};
    return count;
}
