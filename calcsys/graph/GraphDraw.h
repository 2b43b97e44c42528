// The drawing driver: checks every text of a context's function table, then
// draws the entries one after the other or, with Simul Graph, all together
// point by point, each kind with its own stepping loop (columns for Y=, rows
// for X=, the parameter for parametric and polar graphs, rows of the table
// matrix). In extents mode (arrangement bit kArrExtents) the same loops
// collect the range of the values in the context's work rectangle instead.
//
// Every function returns 0 or a calculator error number; an error ends the
// drawing at once and what was drawn stays in the planes.
#pragma once

#include "calcsys/graph/GraphContext.h"

int DrawGraphs(GraphContext* ctx);

// The parameter steps of a curve: start + i * step for i = 0..n (cleaned,
// snapped to 0 against the pitch), then the end once when step n fell short
// of it. Init answers Range ERROR for n outside -32768..32767.
constexpr int kCurveMaxSteps = 32767;
struct CurveSteps {
    oneside_bcd start;
    oneside_bcd end;
    oneside_bcd step;
    oneside_bcd pitch;
    int n = 0;
    bool rising = true;
    bool endReached = false;

    int Init();
    bool At(int i, oneside_bcd* t);
};
int DrawGraphsOneByOne(GraphContext* ctx);
int DrawGraphsSimultaneous(GraphContext* ctx);

// The per-kind loops for one graph (entry index, list element or value).
int PlotRectGraph(GraphContext* ctx, int index, int element);
int PlotRectGraphX(GraphContext* ctx, int index, int element);
int PlotCurveGraph(GraphContext* ctx, int index, int element);
int PlotTableGraph(GraphContext* ctx, int index);

// Widens the work rectangle by the point; status bit 0x2000 skips x and
// 0x1000 skips y, and so does a value beyond +-1E98.
void CollectExtents(const oneside_bcd* x, const oneside_bcd* y, unsigned status, GraphContext* ctx);

// Shading (GraphShade.cpp): the inequality counter, the shading of one
// column of an inequality or an area entry, and an area's starting state.
void NextInequality(GraphContext* ctx, int index);
void ShadeInequalityColumn(int column, int row, unsigned status, int index, GraphContext* ctx);
void ShadeAreaColumn(int column, int row, unsigned status, GraphContext* ctx, int index);
void InitAreaState(GraphContext* ctx, int index);

// Function labels (GraphLabels.cpp) on text line 1, or line 2 for G-Solve.
void ShowGraphFuncLabel(GraphContext* ctx, int index);
void ShowGraphFuncLabelLine2(GraphContext* ctx, int index);
void FormatGraphFuncLabel(GraphContext* ctx, int index, int line);
// Kind 12 labels: a 128 by 16 title picture by the entry's number. The
// application that owns the pictures registers their lookup; without one, or
// for a number it does not know (null), nothing is drawn.
using GraphTitlePicture = const std::uint8_t* (*)(std::uint32_t number);
void SetGraphTitlePictures(GraphTitlePicture lookup);
// Kind 13 labels: a plain calculator text chosen by the entry's count field,
// looked up the same way (the count field cannot hold an address).
using GraphLabelText = const char* (*)(std::uint32_t count);
void SetGraphLabelTexts(GraphLabelText lookup);

// The check of a whole table (GraphTableCheck.cpp): counts the graphs, sets
// the type bits kGraphListValued, kGraphOwnRange, kGraphSubstitution and
// the entries' count and range fields, widens the working T range.
int CheckAllGraphSyntax(GraphContext* ctx, int* count);
// What may follow the expression of entry index, the scan having stopped at
// position behind the character ender (0 at the end of the text).
int CheckGraphSuffix(GraphContext* ctx, int index, const TokByte* position, TokByte ender, int* count);
