// The screens that the graph, table and dynamic-graph applications and the
// function lists of the statistics and spreadsheet applications share
// around the list of the twenty graph functions: the list title, the line
// editor that enters a function in place, the storing of an edited text
// with the type, style and selection of the current application, the
// deletion question and the Start/End/Step lines of a range.
#pragma once

#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/TokenString.h"

#include <cstdint>

// Copies src into dest and appends the name of the current Func Type.
char* AppendFuncTypeName(char* dest, const char* src);
// The title of a function list: the dual-screen arrangement (or the table's),
// ":" and the Func Type name.
char* DualScreenTitle(char* dest);
// Parametric texts (Xt, 0xF6, Yt). CutAtSeparator keeps the Xt part and
// answers the length of the Yt part + 1; KeepSecondPart keeps the Yt part
// and answers the length of the Xt part with its separator; both answer 1
// and leave a text without the separator alone.
int CutAtSeparator(TokByte* text);
int KeepSecondPart(TokByte* text);

// The line editor on function n (part 0, or 1 for the Yt line of a
// parametric function) started by a key; the list cursor moves down one
// line after a store. 0 stored, -1 QUIT, -2 EXIT, -6 refused first key.
int RunFunctionList(int key, bool isCharacter, const char* title, std::int32_t* top, std::int32_t* topPart,
                    std::int32_t* function, std::int32_t* part);
int EditFunctionLine(int key, bool isCharacter, const char* title, int top, int topPart, int n, int part);
// Stores an edited text (a part of a parametric function is joined with the
// stored other part) with the current application's style and selection:
// 0, or 4 when it cannot be stored.
int StoreGraphFunction(int n, int part, const TokByte* text);
// "Delete Formula?": 0 deleted (F1), -1 QUIT, -2 EXIT or F6.
int ConfirmDeleteFunction(int n);
// Lines 4 to 6: Start, End and Step of the range, the current field
// reversed; line 7 blanked.
void DrawRangeFields(int current, const range* r);
