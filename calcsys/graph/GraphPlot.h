// The plotting primitives: set, clear and connect pixels of the two graph
// planes of a GraphContext in a pen style, and the few lines drawn straight
// into the screen buffer. Nothing else writes the planes pixel by pixel.
//
// The drawable area is columns 1..127 (1..63 on a half screen) and rows
// 1..63. The arrangement flags are mode byte 2 of the context, passed by
// value: half screen, right half (columns shifted by 64), no copy to the
// screen, edge strip only (columns 1..11, or 117..127 for the right strip).
#pragma once

#include "calcsys/graph/GraphContext.h"

// One pixel, clipped; the plane mode is kPlane* of GraphTypes.h. Unless the
// flags carry kArrNoScreen the pixel is copied to the screen as the OR of
// both planes.
void PlotPixel(int x, int y, std::uint8_t* planes, int planeMode, int flags);
// One point in a pen style; adds 1 to the style counter and returns it.
std::int32_t PlotStyledPoint(int x, int y, std::uint8_t* planes, int style, int flags);
// The points of the line after (x1, y1) up to (x2, y2); style 1 draws nothing.
void PlotLine(int x1, int y1, int x2, int y2, std::uint8_t* planes, int style, int flags);
// The point (x1, y1), then PlotLine: a line from a point to itself is one point.
void PlotGraphLine(int x1, int y1, int x2, int y2, std::uint8_t* planes, int style, int flags);
// The outline, or with fill a column line for every column between x1 and x2.
void PlotBox(int x1, int y1, int x2, int y2, std::uint8_t* planes, int style, int fill, int flags);
// Kind 0 a pixel, 1 the hollow 3 by 3 square, 2 the diagonal cross.
void PlotMark(int x, int y, int kind, std::uint8_t* planes, int planeMode, int flags);
// Connects record k of the plot state with record 0 for a graph stepped by
// columns (Segment) or by rows (SegmentX), in the entry's style; a jump over
// a screen edge becomes a straight line along the inside point's column (row).
void PlotGraphSegment(GraphContext* ctx, int index, int k);
void PlotGraphSegmentX(GraphContext* ctx, int index, int k);

// Lines drawn straight into the screen buffer (not the planes).
void DrawScreenLine(int x1, int y1, int x2, int y2);
void DrawScreenVLine(int x);
void DrawScreenHLine(int y, int flags);
void DrawScreenBox(int x1, int y1, int x2, int y2);
