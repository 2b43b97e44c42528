// The graph and table application: one entry for the graph application
// ("@GRAPH") and the table application ("@TABLE"). The list of the twenty
// graph functions with selection, type, line style, editing, deletion and
// graph memories; in the table application the table range; and from the
// list the graph and table screens.
#pragma once

#include "calcsys/memory/RangeItems.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// The application manager's entry for both rows: never returns.
int GraphTableEntry(int first, std::uint16_t subMode);
// The main loop; start mode 1 draws before the list is first shown.
int GraphTableMain(int startMode);

// The list cursor: function and part on the top line, under the cursor.
struct GraphListCursor {
    std::int32_t top;
    std::int32_t topPart;
    std::int32_t function;
    std::int32_t part;
};
void ResetListCursor(GraphListCursor* cursor);

// 1 when the type of function n was changed to the type word.
int ConvertFunctionType(int n, int type);
// SET UP "Func Type" := index; the graph table and the graph state dropped.
void SetFuncTypeSetting(int index);
// The table range screen: 0 EXE, -1 QUIT, -2 EXIT.
int TableRangeScreen();
// Puts the value (a fraction as its decimal) into field 1 start, 2 end or
// 3 step of the range and writes the range.
void TableRangeStore(int field, range* r, oneside_bcd* value);
// Graph memory store (which 0) or recall (1): the number input's result.
int GraphMemoryPopup(int which);
