// Window-to-pixel conversions. The quotient (value - edge) / dot is rounded
// by its decimal digits, so a value half-way between two pixels always goes
// to the right-hand (upper) one, whatever the binary nearness would say.
#include "calcsys/graph/GraphCoords.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

namespace {

// Turns window values into pixel columns and rows and back, in decimal arithmetic on value cells.
// Forward, Quotient gives the distance from the window edge in dots, PixelOf rounds it through
// RoundToPixel, and ToColumn or ToRow shifts it to the pixel origin and checks it against the
// limits chosen by the public wrapper. Backward, GraphStepValue counts whole dots out from the
// edge. Nothing is kept between calls: window and arrangement come in with the call.
constexpr int kFarPixels = 3; // exponent of 1000

struct Limits {
    int low;
    int high;
};

const oneside_bcd* DotOf(const GraphWindow* w, int arrangement)
{
    return (arrangement & kArrHalf) ? &w->xdotDual : &w->xdot;
}

// Mantissa digit k (1..15) of a decimal cell.
int Digit(const oneside_bcd* v, int k)
{
    if (k == 1)
        return v->b[1] & 0x0F;
    // From b[2] on a byte holds two digits, the even k in the high half: k = 4 is the high half of
    // b[3], k = 15 the low half of b[8].
    const std::uint8_t byte = v->b[k / 2 + 1];
    return (k % 2 == 0) ? byte >> 4 : byte & 0x0F;
}

bool AnyDigitFrom(const oneside_bcd* v, int k)
{
    for (; k <= 15; ++k)
        if (Digit(v, k) != 0)
            return true;
    return false;
}

// The cleaned quotient (value - edge) / dot; status 0, or the error bit.
oneside_bcd Quotient(const oneside_bcd* value, const oneside_bcd* edge, const oneside_bcd* dot)
{
    oneside_bcd q{};
    DecSubtract(value, edge, &q);
    DecDivide(&q, dot, &q);
    // Cleaning has to come before the rounding, which goes by single digits: a residue such as
    // 12.4999999999999 would give 12 where 12.5 gives 13.
    RealCleanNoise(&q, &q);
    return q;
}

// Rounds the quotient; out of reach or beyond the limits gives tooHigh or
// tooLow. The pixel number is written unless the quotient is far away.
unsigned PixelOf(const oneside_bcd& q, int* n, unsigned errorBit, unsigned tooHigh, unsigned tooLow)
{
    if (ValueErrorCode(&q) != 0)
        return errorBit;
    int k = 0;
    const int sign = RoundToPixel(&q, &k);
    if (sign != 0)
        return sign > 0 ? tooHigh : tooLow;
    *n = k;
    return 0;
}

// Adding 1 puts Xmin (quotient 0) on column 1. A column past the limits is still written along
// with its status: quotient 130 gives 131 and kPixRight under the normal limits.
unsigned ToColumn(const oneside_bcd* x, int* column, const GraphWindow* w, int arrangement, Limits limits)
{
    const oneside_bcd q = Quotient(x, &w->xmin, DotOf(w, arrangement));
    int n = 0;
    const unsigned status = PixelOf(q, &n, kPixXError, kPixRight, kPixLeft);
    if (status != 0)
        return status;
    *column = n + 1;
    if (*column > limits.high)
        return kPixRight;
    return *column < limits.low ? kPixLeft : 0;
}

// Rows grow downwards while y grows upwards, so the quotient is taken from 63: 0 gives row 63, 62
// gives row 1, and 70 gives row -7 with kPixAbove.
unsigned ToRow(const oneside_bcd* y, int* row, const GraphWindow* w, Limits limits)
{
    const oneside_bcd q = Quotient(y, &w->ymin, &w->ydot);
    int n = 0;
    const unsigned status = PixelOf(q, &n, kPixYError, kPixAbove, kPixBelow);
    if (status != 0)
        return status;
    *row = 63 - n;
    if (*row < limits.low)
        return kPixAbove;
    return *row > limits.high ? kPixBelow : 0;
}


} // namespace

void PixelToWindowX(oneside_bcd* out, int column, const GraphWindow* w, int arrangement)
{
    const int c = column - 1;
    const int last = (arrangement & kArrHalf) ? 62 : 126;
    // Taken from the window cell itself, since Xmin plus 126 (or 62) dots can miss Xmax in the
    // last digits when the dot width was rounded.
    if (c == last) {
        CopyCell(&w->xmax, out);
        return;
    }
    GraphStepValue(out, &w->xmin, c, DotOf(w, arrangement), &w->xdot);
}

void PixelToWindowY(oneside_bcd* out, int row, const GraphWindow* w)
{
    GraphStepValue(out, &w->ymin, 63 - row, &w->ydot, &w->ydot);
}

int LastGraphColumn(int arrangement)
{
    return (arrangement & kArrHalf) ? 63 : 127;
}

GraphColumnSpan GraphDrawnColumns(int arrangement)
{
    if (arrangement & kArrStrip)
        return (arrangement & kArrRightStrip) ? GraphColumnSpan{118, 127} : GraphColumnSpan{10, 1};
    return {1, LastGraphColumn(arrangement)};
}

void GraphStepValue(oneside_bcd* out, const oneside_bcd* edge, int steps, const oneside_bcd* dot,
                    const oneside_bcd* snap)
{
    // The start itself is no sum: it stays as typed (a table start or a Tmin of
    // 100000000000.001 is not 1E11, one of 1E-20 beside a step of 1 is not 0).
    if (steps == 0) {
        *out = *edge;
        return;
    }
    oneside_bcd n{};
    // The cast limits steps to -32768..32767.
    IntToValue(static_cast<std::int16_t>(steps), &n);
    DecMultiply(&n, dot, &n);
    RealCleanNoise(&n, &n);
    DecAdd(edge, &n, out);
    RealCleanNoise(out, out);
    SnapNearZero(out, snap);
}

unsigned WindowToPixelX(const oneside_bcd* x, int* column, const GraphWindow* w, int arrangement)
{
    return ToColumn(x, column, w, arrangement, {1, LastGraphColumn(arrangement)});
}

unsigned WindowToPixelY(const oneside_bcd* y, int* row, const GraphWindow* w)
{
    return ToRow(y, row, w, {1, 63});
}

unsigned WindowToPixelXWide(const oneside_bcd* x, int* column, const GraphWindow* w, int arrangement)
{
    const Limits limits = (arrangement & kArrHalf) ? Limits{-63, 127} : Limits{-127, 255};
    return ToColumn(x, column, w, arrangement, limits);
}

unsigned WindowToPixelYWide(const oneside_bcd* y, int* row, const GraphWindow* w)
{
    return ToRow(y, row, w, {-63, 127});
}

int RoundToPixel(const oneside_bcd* value, int* out)
{
    if (value->b[0] == 0 && value->b[1] == 0) {
        *out = 0;
        return 0;
    }
    // The upper half of b[0] carries both signs: 5 and 6 mark a negative value, 0 and 5 a negative
    // exponent, which is stored plus 100. Code 0 with digits 99 is therefore exponent -1.
    const int code = value->b[0] >> 4;
    const bool negative = code == 5 || code == 6;
    const int digits = (value->b[0] & 0x0F) * 10 + (value->b[1] >> 4);
    const int exponent = (code == 0 || code == 5) ? digits - 100 : digits;
    // The test looks at the exponent before rounding, so 999.5 still passes and yields 1000.
    if (exponent >= kFarPixels)
        return negative ? -1 : 1;
    int n = 0;
    if (exponent >= 0) {
        for (int k = 1; k <= exponent + 1; ++k)
            n = n * 10 + Digit(value, k);
        const int next = Digit(value, exponent + 2);
        if (!negative) {
            n += next >= 5 ? 1 : 0;
        } else {
            n = -n;
            // Halves go up, so a negative value moves away from zero when its fraction exceeds one
            // half: -12.5 stays -12, -12.51 becomes -13.
            if (next > 5 || (next == 5 && AnyDigitFrom(value, exponent + 3)))
                n -= 1;
        }
    } else if (exponent == -1) {
        // Here the first digit is the tenths: 0.5 gives 1, -0.5 gives 0 and -0.51 gives -1.
        // Smaller exponents leave n at 0.
        const int first = Digit(value, 1);
        if (!negative)
            n = first >= 5 ? 1 : 0;
        else
            n = (first > 5 || (first == 5 && AnyDigitFrom(value, 2))) ? -1 : 0;
    }
    *out = n;
    return 0;
}

void SnapNearZero(oneside_bcd* value, const oneside_bcd* dot)
{
    // With a dot of 0.1 (exponent -1) the bound is -9: 3E-10 becomes 0, 3E-9 stays.
    if (RealExponent(value) < RealExponent(dot) - 8)
        RealZero(value);
}

// Cosine and sine are both taken before x is written, so x may share the cell of theta, but not
// that of r, which is read again for y.
void PolarToRectangular(const oneside_bcd* r, const oneside_bcd* theta, oneside_bcd* x, oneside_bcd* y, int unit)
{
    oneside_bcd c{};
    oneside_bcd s{};
    RealCos(theta, &c, unit);
    RealCleanNoise(&c, &c);
    RealSin(theta, &s, unit);
    RealCleanNoise(&s, &s);
    RealMultiply(r, &c, x);
    RealCleanNoise(x, x);
    RealMultiply(r, &s, y);
    RealCleanNoise(y, y);
}

oneside_bcd* RealDivideClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out)
{
    RealDivide(a, b, out);
    return RealCleanNoise(out, out);
}
