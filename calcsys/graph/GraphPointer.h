// The graph pointer and the coordinate read-outs that every interactive graph
// screen shows: a 7 by 7 pointer drawn over the screen with the pixels under
// it kept for the erase, the selection and point marks, and the small-font
// read-out lines 7 and 8 above the function-key bar.
//
// The pointer, the marks and the read-outs draw into the screen buffer, never
// into the graph planes, so a redraw of the planes removes them.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphSlopes.h"

#include <cstdint>

// The pointer's position, its PixelStatus (non-zero: off the screen, so
// nothing is drawn or erased) and the background of its seven rows (bit 6 is
// column x - 3, bit 0 column x + 3).
struct GraphPointer {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t status;
    std::uint8_t background[7];
};

// The pointer shape over the background; the position becomes the graph
// cursor.
void DrawGraphPointer(GraphPointer* pointer);
// The hollow square with a filled centre that marks a graph to choose.
void DrawSelectionMark(GraphPointer* pointer);
// Writes the kept background back and marks the graph cursor hidden.
void EraseGraphPointer(GraphPointer* pointer);
// Kind 1 a plus with its surroundings cleared, kind 0 a small filled
// diamond; any other kind draws nothing. Not erased by the pointer.
void DrawPointMark(int x, int y, int kind);

// The read-outs: small-font texts of 16 cells; an error value shows "ERROR".
void ShowCoordinates(const GraphPointRecord* record);
void ShowXYReadout(const oneside_bcd* x, const oneside_bcd* y);
// ShowCoordinates, then with the derivative flag the equation of the drawn
// tangent or normal from the work rectangle (slope in x1, intercept in x2).
void ShowTangentReadout(const GraphPointRecord* record, const GraphContext* ctx);
// Fills the record's cells from row `row` of the table matrix for entry
// index and sets the letters T, r and theta: 0, or the table's error.
int TableRowReadout(GraphPointRecord* record, GraphContext* ctx, int index, int row);

// Appends blanks until the text has n characters (a two-byte character
// counts once); a longer text is left as it is. The buffer must hold them.
void PadTextToWidth(char* text, int n);
void TrimLeadingBlanks(char* text);
// head, then the value in the 13-column (wide) or 6-column format with its
// leading blanks dropped; "ERROR" for an error value or none.
void ComposeReadout(char* out, const char* head, const oneside_bcd* value, bool wide);
