// What the graph screen puts on the display around its planes: the planes by
// dual-screen arrangement, the box-zoom frame, the cleared text beside and
// under a half-width graph, and the axis letters; and the pixel test of the
// kept graph screen.
#pragma once

#include "calcsys/graph/GraphContext.h"

#include <cstdint>

// The dual-screen arrangement of mode byte 0: 0 single, 1 Graph+Graph, 2
// Graph to Table, 3 Table+Graph.
int GraphArrangement(const GraphContext* ctx);

// The planes for the arrangement, the axis letters when Label is on, then
// the display refresh hook.
void RefreshGraphScreen(const GraphContext* ctx);
// The same, with the table beside a half-width graph redrawn first.
void RefreshGraphScreenWithTable(GraphContext* ctx);
// Clears the text beside and under a half-width graph and shows its half.
void ShowHalfGraphClearText(const GraphContext* ctx);
// 16 small-font blanks from small column 17 of small line 1..8.
void ClearRightMiniText(int line);
void DrawAxisLetters(int arrangement);
// The frame of the last box zoom of Graph+Graph (BOXZOOM) on the screen, when kept.
void DrawBoxZoomFrame();

// 1 when bit 0x80 >> (x mod 8) of byte y * 16 + x / 8 is set in either plane
// of the two 1,024-byte planes, else 0.
int TestPlanePixel(const std::uint8_t* planes, int x, int y);
// The pixel of the kept graph screen: -1 when the graph-screen mode is 0 or
// there is no SCREEN item, else TestPlanePixel on SCREEN.
int TestGraphScreenPixel(int x, int y);
