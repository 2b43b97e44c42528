// Slopes at a graph point by a symmetric difference, and the point record
// that carries them to the read-outs.
//
// The step is h = 1E(e - 8) for the decimal exponent e of the differentiated
// variable. Every difference and quotient is the plain decimal operation
// followed by the noise cleaning. An error value in the point or from an
// evaluation makes the results error values; the result is its number,
// except Ma ERROR (3) and errors 17 and 29, which answer 0 and leave the
// error values for the read-out to show as "ERROR". Afterwards the letters
// are set from the record on every path.
#pragma once

#include "calcsys/graph/GraphContext.h"

#include <cstdint>

struct GraphPointRecord {
    oneside_bcd slope;   // dY/dX
    oneside_bcd second;  // dX/dT (parametric) or dr/dtheta (polar)
    oneside_bcd third;   // dY/dT (parametric)
    std::uint16_t type;  // the graph's GraphTypeWord (low 16 bits)
    std::uint8_t components;
    std::uint8_t showDerivative;
    oneside_bcd* x;
    oneside_bcd* y;
    oneside_bcd* parameter; // T or theta
    oneside_bcd* value;     // r, or the function value
};

// h for the variable; x is first turned into its decimal form in place.
// 0, or 3 with Ma ERROR in h when h would lie below 1E-99.
int DerivativeStep(oneside_bcd* x, oneside_bcd* h);

// Y= and X= graphs (dY/dX; for X= graphs the variable is y).
int GraphPointSlope(GraphPointRecord* record, GraphContext* ctx, int index, int element);
// dr/dtheta and dY/dX of a polar graph at the record's parameter.
int PolarPointSlopes(GraphPointRecord* record, GraphContext* ctx, int index, int element);
// dX/dT, dY/dT and dY/dX of a parametric graph at the record's parameter.
int ParametricPointSlopes(GraphPointRecord* record, GraphContext* ctx, int index, int element);

// The kept TANGENT item: the three values, the type word (big-endian), the
// component count and the flag as the first 40 bytes, then 16 zero bytes
// where no address is kept.
constexpr int kTangentRecordBytes = 56;
void TangentRecordPack(const GraphPointRecord* record, std::uint8_t out[kTangentRecordBytes]);
// The record from the 56 bytes, its four pointers at cells[0..3] (X, Y, T or
// theta, r), which are filled from COMOBCD values 0 to 3 (error values where
// missing).
void TangentRecordUnpack(const std::uint8_t in[kTangentRecordBytes], GraphPointRecord* record, oneside_bcd cells[4]);
