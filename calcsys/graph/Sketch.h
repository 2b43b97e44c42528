// Sketches drawn over the graphs: tangent and normal lines, the inverse of a
// graph, circles and text into the planes, the point record of a traced
// point, the SKETCH commands and the free pointer that chooses their points.
//
// The work rectangle of the context carries their points: x1 (work[0]) and
// y1 (work[2]) the first chosen point, x2 (work[1]) and y2 (work[3]) the
// second; after a tangent or normal x1 and x2 hold its slope and intercept.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphSlopes.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/shell/KeyCodes.h"

// SKETCH command codes.
enum : int {
    kSketchResumePlot = KEY_CTRL_SKETCH_RESUME,
};
// States of the pointer loop while a second point is awaited.
enum : int {
    kPointerBoxSecond = 300,
    kPointerLineSecond = 301,
    kPointerCircleSecond = 355,
};

// The sketch commands of the graph screen (results as the graph screens').
int SketchCommand(int code, GraphContext* ctx);
// The free pointer: 0 when a zoom choice is stored in the work rectangle,
// -12 after EXE in command 362, other screen results otherwise.
int GraphPointerLoop(int code, GraphContext* ctx);
// The rubber-band figure of a state straight into the screen buffer.
void DrawPointerPreview(int state, int x, int y, int x0, int y0, const GraphContext* ctx);

// The tangent (*code 30221) or normal (30222) through (x, y) with the
// record's slope; *code becomes 356 or 357. 0, 3 for a slope or intercept
// that is no number, or the drawing's error (the kept graph dropped).
int DrawTangentOrNormal(int* code, oneside_bcd* x, oneside_bcd* y, GraphPointRecord* record, GraphContext* ctx);
// m x + b with m and b the two cells of the entry's second word.
int TangentLineCallback(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);
// The chosen Y= graph drawn with X and Y exchanged: 0 or an error.
int DrawInverseGraph(GraphContext* ctx, const GSolveSelection* selection);
// The circle about (x1, y1) through (x2, y2), or of radius x2: 0 or an error.
int DrawCircle(GraphContext* ctx, int radiusGiven);
// r cos T + x1, r sin T + y1 of the circle being drawn (T in radians).
int CircleCallback(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y);
// The text (or the name of tokenCode when text is null) in the small font at
// (x, y), on the screen and into both planes; the column after it.
int DrawTextOnGraph(const TokByte* text, unsigned tokenCode, int x, int y, std::uint8_t* planes, int modeByte2);

// The point record with its derivatives for entry index (list element).
int EvalPointRecord(GraphPointRecord* record, GraphContext* ctx, int index, int element);
// The same for a table-drawn entry, through the graph function it came from.
int EvalTableGraphPointRecord(GraphPointRecord* record, GraphContext* ctx, int index);
