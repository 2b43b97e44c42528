// Evaluation of graph texts: one expression of a graph text, the range or
// substitution values written behind it, and one entry of a function table
// at one value of its variable. Each evaluation leaves the point it computed
// in the letters X and Y (and r for polar graphs), which trace and G-Solve
// read afterwards.
//
// Every function returns 0 or a calculator error number and writes an error
// value with that number into its outputs when it fails. Ma ERROR, Non-Real
// ERROR and error 29 of a body are absorbed: result 0 with the error value
// in the output, so the point is left out of the graph.
#pragma once

#include <cstdint>

#include "calcsys/memory/TokenStream.h"
#include "calcsys/graph/GraphContext.h"

// Kinds and purposes of EvalGraphExpression's mode (kind | purpose << 8).
enum : int {
    kExprBody = 0,
    kExprBodyElement = 1,   // list-element form: a list picks GraphListElementIndex
    kExprRange = 2,         // a range bound or substitution value
    kPurposeY = 0 << 8,     // the Y= family, evaluated for X
    kPurposeX = 1 << 8,     // the X= family, evaluated for Y
    kPurposePolar = 2 << 8,
    kPurposeParam = 3 << 8, // may stop at the pair separator 0xF6
    kPurposeParamY = 4 << 8,
};

// Sets graph-variable bits in setup byte 74 for the evaluations of its
// lifetime and clears bits 0-4 when it ends, also when a task switch or the
// end of a session unwinds through the evaluation: otherwise the letters
// would stay graph variables for every later evaluation.
class GraphVariableBitsScope {
public:
    explicit GraphVariableBitsScope(std::uint8_t bits);
    ~GraphVariableBitsScope();
    GraphVariableBitsScope(const GraphVariableBitsScope&) = delete;
    GraphVariableBitsScope& operator=(const GraphVariableBitsScope&) = delete;
};

// Evaluates from the read position. Setup byte 74 carries the purpose's
// variable bit for the evaluation; its bits 0-4 are clear afterwards on
// every path.
int EvalGraphExpression(const TokByte** position, oneside_bcd* out, int mode);
// The start (which 0) or end (1) of the range written behind entry index;
// an empty bound is -9.99999999999999E+99 or +9.99999999999999E+99.
void GetGraphFunctionRange(int which, const GraphFunctionEntry* table, int index, oneside_bcd* out);
// The value of an empty range bound: -9.99999999999999E+99 for an empty
// start (which 0), +9.99999999999999E+99 for an empty end.
void EmptyRangeBound(int which, oneside_bcd* out);
// One range bound or substitution value; a list, matrix or complex result
// becomes Syntax or Ma ERROR in out with result 0, for the caller to test.
int EvalRangeValue(const TokByte** position, TokenCell* stop, oneside_bcd* out);
// The element (1-based) of a list reference, the temporary list freed; any
// other value copied.
void PickListElement(const oneside_bcd* value, oneside_bcd* out, int element);

// A Y= or X= entry at v (for the X= family v is y and the result x).
int EvalGraphFunction(const oneside_bcd* v, oneside_bcd* out, GraphContext* ctx, int index, int element);
// The same for the following points: no break arming, no new substitution.
int EvalGraphFunctionNext(const oneside_bcd* v, oneside_bcd* out, GraphContext* ctx, int index, int element);
// A parametric or polar entry at t; r is written for polar entries.
int EvalCurvePoint(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y, oneside_bcd* r, GraphContext* ctx,
                   int index, int element);
int EvalCurvePointNext(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y, oneside_bcd* r, GraphContext* ctx,
                       int index, int element);
int EvalPolarRadius(const oneside_bcd* theta, oneside_bcd* r, GraphContext* ctx, int index, int element);
// 0 when t lies in the entry's T range, 0x3000 when not; the Draw form keeps
// half a pitch of tolerance at an own range and gives a one-point range one point.
unsigned TRangeTest(const oneside_bcd* t, GraphContext* ctx, int index);
unsigned TRangeTestDraw(const oneside_bcd* t, GraphContext* ctx, int index);
// Where the point of entry index lies in a row of the table matrix: the
// column of x (or T, or theta) and of y (or r) by the entry's kind and the
// Derivative setting; the derivative columns follow the y column.
enum : int { kTableRowY, kTableRowPolar, kTableRowParam, kTableRowRecursion };
struct TableRowLayout {
    int xColumn;
    int yColumn;
    int kind;
};
TableRowLayout TableRowColumns(const GraphContext* ctx, int index);
// The point of a table-drawn entry from the table matrix (mode byte 4).
int TablePointValue(int row, oneside_bcd* x, oneside_bcd* y, GraphContext* ctx, int index);
// 0 to evaluate the column, 4096 to skip it (the entry's own range).
unsigned RangeClipColumn(int column, GraphContext* ctx, int index);

// The letters the evaluation writes.
enum : unsigned {
    kLetterT = 'T',
    kLetterX = 'X',
    kLetterY = 'Y',
    kLetterR = 0xCD,
    kLetterTheta = 0xCE,
};
void StoreLetter(unsigned letter, const oneside_bcd* value);
