// What the trace and graph-choice loops share around each key: the framed
// key read, the keys every loop treats alike, the point read-out and the
// function label.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphPointer.h"

#include <cstdint>

// Reads one key with the function-key bar kept and the pointer (or the
// selection mark) shown meanwhile: 0, or -6 when the list-store menu is on
// top afterwards.
int TraceReadKey(GraphContext* ctx, GraphPointer* pointer, bool selectionMark, std::int32_t* key, bool* character);

// A key as every loop treats it: the loop's own (cursor keys, EXE, typed
// characters), one to ignore, or a result to return.
struct TraceKeyStep {
    enum Kind { Own, Ignore, Return } kind;
    int value;
};
TraceKeyStep TraceFrameKey(GraphContext* ctx, std::int32_t key, bool character, int code, bool selection, int index);

// The point's read-out when Coord is on: the record of the entry's kind
// filled with the loop's cells, the derivatives computed when Derivative is
// on and the code is neither 302 nor 361. 0, or the evaluation's error.
struct TracePointCells {
    oneside_bcd x;
    oneside_bcd y;
    oneside_bcd t;
    oneside_bcd r;
    GraphPointRecord record;
};
int ShowTracePoint(GraphContext* ctx, int code, int index, int element, TracePointCells* cells);
// The record of the entry's kind over the loop's cells, the derivative shown
// as asked; what the tangent and normal evaluate whatever Coord is.
void FillTracePointRecord(const GraphContext* ctx, int index, bool derivative, TracePointCells* cells);
// The function label when Graph Func is on.
void ShowTraceLabel(GraphContext* ctx, int index);
// The pointer over (x, y): its pixel position and status.
void PlaceTracePointer(GraphContext* ctx, const oneside_bcd* x, const oneside_bcd* y, GraphPointer* pointer);
