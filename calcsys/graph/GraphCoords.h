// Conversions between window values and pixel positions of the graph planes,
// with their rounding and their out-of-screen report (PixelStatus bits of
// GraphTypes.h), the snap of rounding residue to zero and the polar form.
//
// Columns run 0..127 from the left and rows 0..63 from the top. A full-screen
// graph puts Xmin on column 1, Xmax on column 127, Ymin on row 63 and Ymax on
// row 1; a half screen (arrangement bit 0x80) ends at column 63. All
// arithmetic is decimal, on value cells.
#pragma once

#include "calcsys/graph/GraphContext.h"

// The window x value of a column; the last column gives Xmax exactly.
void PixelToWindowX(oneside_bcd* out, int column, const GraphWindow* w, int arrangement);
// The window y value of a row.
void PixelToWindowY(oneside_bcd* out, int row, const GraphWindow* w);
// PixelStatus of x; the column is written unless the quotient is an error
// value or 1000 or more columns away.
unsigned WindowToPixelX(const oneside_bcd* x, int* column, const GraphWindow* w, int arrangement);
unsigned WindowToPixelY(const oneside_bcd* y, int* row, const GraphWindow* w);
// The same with the wider limits -127..255 (-63..127 on a half screen) and
// rows -63..127, for lines drawn towards a point off the screen.
unsigned WindowToPixelXWide(const oneside_bcd* x, int* column, const GraphWindow* w, int arrangement);
unsigned WindowToPixelYWide(const oneside_bcd* y, int* row, const GraphWindow* w);
// floor(value + 1/2) by the decimal digits: 0 with the integer in out, or the
// sign (+1 or -1) with out unwritten when the magnitude is 1000 or more.
int RoundToPixel(const oneside_bcd* value, int* out);
// Sets value to 0 when its exponent lies more than 8 below the dot's.
void SnapNearZero(oneside_bcd* value, const oneside_bcd* dot);
// The last pixel column of the graph area: 63 on a half screen, else 127.
int LastGraphColumn(int arrangement);
// The columns a graph is drawn over, in drawing order: 1 to the last column,
// or in a strip 118 to 127 (right) or 10 down to 1 (left).
struct GraphColumnSpan {
    int first;
    int last;
};
GraphColumnSpan GraphDrawnColumns(int arrangement);
// edge + steps x dot, cleaned of noise after the product and after the sum,
// then snapped to 0 against snap: the one way every pixel, plot step and
// table row is counted out from its start. Step 0 is the edge as it is.
void GraphStepValue(oneside_bcd* out, const oneside_bcd* edge, int steps, const oneside_bcd* dot,
                    const oneside_bcd* snap);
// x = r cos(theta), y = r sin(theta) in the angle unit, each step cleaned.
void PolarToRectangular(const oneside_bcd* r, const oneside_bcd* theta, oneside_bcd* x, oneside_bcd* y, int unit);
// Fraction-aware division with the quotient's rounding residue removed.
oneside_bcd* RealDivideClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out);
