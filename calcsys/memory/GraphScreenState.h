// The graph screen's state in "@APLWORK": the screen mode, the ring of the
// last thirty drawn graph commands, the plotted point, six values and the
// tangent record of those commands; and the rule that drops that state
// whenever the functions or tables it was drawn from change.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

constexpr int kGraphCmdSlots = 30;
constexpr int kGraphTableMatrix = 35;
constexpr std::uint32_t kTangentSize = 56;
constexpr int kComObcdCount = 6;

// What the graph state takes from the folders above it (UpwardCalls.h).
//
// The graph's syntax check of an expression, which finds where the first of
// two joined expressions ends (defined in calcsys/graph/GraphSyntax.cpp): 0 or
// an error number, the position behind the expression, the list length.
int CheckExprSyntax(const TokByte** position, int* listLength);
// The shell's selection of the SHIFT menu set of the run-matrix (1) or
// program (14) application when its folder is current; other folders keep
// theirs (defined in calcsys/shell/AppManager.cpp).
void SelectFolderShiftMenus();

// Drops the graph state: selects the SHIFT menu set of the run-matrix (1) or
// program (14) application (SelectFolderShiftMenus), deletes "GRPMODE" and
// clears the drawn commands.
void GraphResetState();
// Deletes the graph table (matrix 35) and drops the graph state.
void GraphTableDelete();
// Deletes matrix n and drops the graph state; the deletion's code.
int MatDeleteResetGraph(int n);
// Drops the graph state while a table screen (mode 5, 6, 8, 9, 10, 13, 14) is kept.
void GraphResetInTableModes();

// "GRPMODE": mode (byte 0) and sub-mode (byte 1); setters create the item
// (the other byte 0) and give 4 when that fails.
int GrpModeSet(int mode);
int GrpModeSetSub(int sub);
int GrpModeCreate();
int GrpModeGet();
int GrpModeGetSub();
void GrpModeDelete();

// Drawn graph commands. Command 0 or 1 is the newest, 2 to count the oldest
// onwards.
int GraphCmdAdd(const TokByte* text, int type, int colour);
// "COM" and the ring slot of command k (buffer of 12 bytes); 1 when there is
// no command k.
int GraphCmdName(int k, char* buffer);
int GraphCmdCount();
// 0 with the formula's location, -1 when missing.
int GraphCmdGetText(int k, const TokByte** text);
std::uint32_t GraphCmdGetTextSize(int k);
int GraphCmdGetColor(int k);
int GraphCmdGetType(int k);
// Overwrites the newest formula in place; 4 unless the text with its
// terminator, padded to 4, fills the stored formula area exactly.
int GraphCmdReplaceLast(const TokByte* text);
void GraphCmdClearAll();

// "PLOT": current and previous point of 8 bytes and a state (1 or 2).
int PlotPush(const std::uint8_t point[8]);
int PlotUndo();
// Current then previous point; the state, 0 when missing.
int PlotGet(std::uint8_t points[16]);
void PlotDelete();

// "COMOBCD": six values of the drawn commands.
int ComObcdSet(const oneside_bcd* value, int i);
int ComObcdGet(oneside_bcd* value, int i);
void ComObcdDelete();

// "TANGENT": a 56-byte record kept as it is given.
int TangentSet(const std::uint8_t record[56]);
int TangentGet(std::uint8_t record[56]);
void TangentDelete();
