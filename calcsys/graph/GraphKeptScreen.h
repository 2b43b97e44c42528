// The kept graph screen: the sequencer of the graph and table application's
// screens, the kept screen shown again, the last graph brought back from
// any application, the drawn graph commands as table entries, pasting a
// function from the clipboard and the read-out of a drawn command.
#pragma once

#include "calcsys/graph/GraphContext.h"

// Runs the screen of the code (31 to 36) and the ones it leads to; *out is
// set to 0. The last screen's result.
int RunGraphTableScreens(int code, int* out);
// The kept graph of graph-screen mode 5, 6 or 7 under the arrangement's
// menus (screen code 35).
int ShowKeptGraphScreen(GraphContext* ctx, int firstKey);
// RedrawLastGraph without the read-out.
int SwitchToGraphScreen(int* keyVar);
// Brings the last graph back; *keyVar holds the pending key on entry and
// the ending key (30002, 30004, 30015, 30029, 30039) on return. 0, or an
// error number.
int RedrawLastGraph(int* keyVar, int withReadout);
// Drawn command k as a table entry (its text, or the statistics density for
// a Y= callback; type, colour and number): false, with the entry empty, for
// a missing command or one whose stored type word is no kind of drawn
// command.
bool LoadDrawnCommand(int k, GraphFunctionEntry* e);
// The drawn graph commands COM1..COM30 as table entries; the count.
int LoadDrawnGraphCommands(GraphFunctionEntry* table);
// Draws the clipboard's function on a single graph and keeps it as a drawn
// command: 0, -6 when refused, -11 after a drawing error.
int PasteClipFunction(GraphContext* ctx);
// The read-out of the kept graph's drawn command, then keys until one ends
// it: that key, or -14 after SET UP or V-Window changed a setting.
int ShowLastReadout(GraphContext* ctx);
