// The list screen of the twenty graph functions shared by the graph, table,
// dynamic-graph, statistics and spreadsheet applications: drawing, cursor
// movement and the line-style column.
//
// The list state is four numbers owned by the caller: the top function T
// (1..20), top-sub U (1 when the top row shows the Yt line of a parametric
// T), the cursor function F (1..20) and cursor-sub S (0 the Xt line, 1 the
// Yt line of a parametric F). A parametric function takes two rows, every
// other one row; six rows, text lines 2 to 7, are shown.
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>

// Graph function type words.
enum : int {
    GRAPH_TYPE_Y = 264,
    GRAPH_TYPE_R = 1034,
    GRAPH_TYPE_PARAM = 1033,
    GRAPH_TYPE_X = 521,
    GRAPH_TYPE_Y_GREATER = 408,
    GRAPH_TYPE_Y_LESS = 392,
    GRAPH_TYPE_Y_GREATER_EQUAL = 440,
    GRAPH_TYPE_Y_LESS_EQUAL = 424,
};

// The type of graph function n: its own type when it has a text, else the
// default of the Func Type setting.
int GetGraphFuncType(int n);
// The position behind the first 0xF6 token of a parametric text (Xt, 0xF6,
// Yt), or the end of the text.
const TokByte* SkipPastF6(const TokByte* text);

// The list screen: the title on line 1 and six rows from T on.
void DrawGraphFuncList(const char* title, int top, int topSub, int function, int sub);
// Moves the cursor for up (30018) or down (30023), scrolling the list when
// the cursor leaves it; then empties the key queue.
void GraphListCursorMove(std::int32_t* top, std::int32_t* topSub, std::int32_t* function, std::int32_t* sub,
                         int key);
// At the text cursor: "[  ]" up to column min(cursor column + 3, 21),
// reversed on request, with the style's 12 by 8 line picture inside (a style
// not in the table shows the first one).
void DrawGraphStyleBox(int style, int reverse);

// One line style: its code and a 12 by 8 picture of two bytes a row. The
// table ends with code kLineStyleEnd.
struct LineStyleIcon {
    std::uint8_t style;
    std::uint8_t rows[16];
};
constexpr std::uint8_t kLineStyleEnd = 255;
const LineStyleIcon* LineStyleTable();
