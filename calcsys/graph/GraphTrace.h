// Trace: a pointer moved along the drawn graphs with the coordinates of the
// point under it, one loop per graph kind (table graphs row by row, Y= column
// by column, parametric and polar graphs by the T step, X= row by row), and
// the choice of one or two graphs for G-Solve and Inverse.
//
// The loops run inside the graph screen's menu contexts and choose none of
// their own. Each key read is framed the same way: the function-key bar
// saved, the pointer drawn, the key read, the graph texts re-read, the
// pointer erased and the bar put back (TraceFrame.cpp).
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/shell/KeyCodes.h"

#include <cstdint>

// The commands the loops run for.
enum : int {
    kTraceToTable = 303,       // Graph to Table: EXE stores the point in the table
    kTraceLowerBound = 302,    // integral: EXE takes the lower bound
    kTraceUpperBound = 346,    // integral: EXE takes the upper bound
    kTraceResume = KEY_CTRL_TRACE_RESUME, // resume at work x1, without derivatives
    kTraceTangentDrawn = 356,
    kTraceNormalDrawn = 357,
    kSelectIsectSecond = 345,
};
// What code kTraceResume answers when the functions wrap.
enum : int {
    kTraceWrappedUp = 42,
    kTraceWrappedDown = 43,
};

// The first and second graph of a G-Solve command: table index and list
// element of each.
struct GSolveSelection {
    std::uint32_t index1;
    std::uint32_t element1;
    std::uint32_t index2;
    std::uint32_t element2;
};

// The type bits a command's graphs must have one of, and the bits they must not have.
struct GraphTypeMask {
    std::uint32_t include;
    std::uint32_t exclude;
};
GraphTypeMask GSolveTypeMask(int code);
// Whether entry index may be traced or chosen for the code: the masks, one
// of the kind bits, and not a ranged Y= entry marked past its range.
bool IsTraceCandidate(const GraphContext* ctx, int index, int code);

int TraceByType(int code, GraphContext* ctx);
// The loops: 0 when the current function changed to another kind (TraceByType
// dispatches again), else a screen result.
int TraceTableGraph(int code, GraphContext* ctx, int* index, int* element);
int TraceRectangular(int code, GraphContext* ctx, int* index, int* element);
int TraceCurve(int code, GraphContext* ctx, int* index, int* element);
int TraceXEqual(int code, GraphContext* ctx, int* index, int* element);
int SelectGraphFunction(GSolveSelection* selection, int code, GraphContext* ctx);

// 0 with the first candidate (element 1), 1 when there is none.
int FindFirstTraceFunction(int code, int* index, int* element, GraphContext* ctx);
// TraceNextFunction until a candidate; codes 302 and 346 keep the function.
// 1 or -1 when it wrapped, else 0.
int StepTraceFunction(int code, int* index, int* element, int key, GraphContext* ctx);
// One step backwards for the up key, forwards for any other: 1 wrapped
// forwards, -1 wrapped backwards, 0.
int TraceNextFunction(int* index, int* element, int key, GraphContext* ctx);
// The first point of the graph on the screen: 0 found, 1 none, -1 after the
// error box of an evaluation error.
int TracePoint(int* px, int* py, unsigned* status, GraphContext* ctx, int index, int element);
// The value popup of a typed character: 0 with the value, -2 when left,
// -6 refused.
int AskTraceValue(int firstChar, int code, oneside_bcd* value, GraphContext* ctx, int index);
// 0 inside the graph's domain on the window, 0x3000 outside.
unsigned IsOutsideGraphDomain(const oneside_bcd* value, GraphContext* ctx, int index);
// Clamps into the function's own range and sets its column: 0, or -1 when
// the entry is marked past its range.
int ClampToFunctionRange(int* px, oneside_bcd* value, GraphContext* ctx, int index);
// The T range of entry index (own or Tmin..Tmax) and the value clamped into it.
void ClampToTRange(oneside_bcd* value, oneside_bcd* start, oneside_bcd* end, GraphContext* ctx, int index);
// One step of the curve trace for the left or right key from step index k
// and the current T: T becomes start + k' * pitch (cleaned, snapped, clamped
// into the T range); the new step index is returned.
int CurveTraceStep(int key, int k, oneside_bcd* t, GraphContext* ctx, int index);
// Intg((T - start) / pitch + 1/2) for the entry's T range; 0 for an error.
int TStepIndex(const oneside_bcd* t, GraphContext* ctx, int index);

// Graph to Table: a row for the value appended to the table: 0 or -11.
int StoreTracePointInTable(const oneside_bcd* value, GraphContext* ctx);
// Shades the integral between work x1 and x2 under entry index: 0 or -11.
int ShadeIntegralRegion(GraphContext* ctx, int index, int element);
// Scrolls the window by eight dots and draws the uncovered strip; the
// pointer column moves seven inwards. 0 or -11.
int ScrollTraceGraph(int* px, int key, GraphContext* ctx);
bool TraceCanScroll(const GraphContext* ctx, int code);
// Both planes one byte left (right key) or right (left key), edges cleared.
void ShiftGraphPlanes(int key, std::uint8_t* planes);
// The pointer erased when shown, the error box, the kept graph dropped: -2.
int GraphErrorReturn(int error, GraphPointer* pointer);
