// The finance graphs: the cash-flow diagrams of the compound-interest,
// cash-flow and simple-interest families (vertical bars for money in and out
// along a time axis), the amortization graph (the payment level and the
// interest part of each payment), their view windows, the graph screen's key
// loop and the traces with their read-outs.
//
// Each graph sets the main view window "VWIN" to fit its values and leaves
// it so, sets SET UP's Dual Screen to 3 and, except amortization, Axes to 1.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

struct FinanceScreenState;
struct GraphContext;

// The graph screens opened by F6 (GRPH) of a result screen: 0, or an error
// code that the result screen shows with FinanceErrorExit. The state's key is
// left EXIT or QUIT. The amortization graph shows its walk's errors itself
// and then gives 0. The simple-interest graph keeps SI and SFV in the
// state's two graph values.
int CompoundGraph(FinanceScreenState* state);
int CashFlowGraph(FinanceScreenState* state);
int AmortGraph(FinanceScreenState* state);
int SimpleInterestGraph(FinanceScreenState* state);

// Writes "VWIN" (made from the INIT preset when missing) with the ranges,
// both scales 0 and the dot widths of a full and a half screen: 0, Memory
// ERROR (4) when the item cannot be made, Range ERROR (28) for a zero Y
// range or a window the graph screen refuses.
int SetFinanceWindow(const oneside_bcd* xmin, const oneside_bcd* xmax, const oneside_bcd* ymin,
                     const oneside_bcd* ymax);
// The context's mode bytes from SET UP (single screen, no derivative, label
// or simultaneous drawing), the view window, the cleared planes with their
// background, shown: 0 or an error code.
int PrepareFinanceGraph(GraphContext* ctx);

// The drawings alone, on a "fina_mem" image into a context: the window, the
// preparation, the zero line and the bars (no axis labels, no keys read but
// AC). 0 or an error code; *bars counts the bars drawn.
int DrawCompoundGraph(const std::uint8_t* image, GraphContext* ctx, int* bars);
int DrawCashFlowGraph(const std::uint8_t* image, GraphContext* ctx, int* bars);
int DrawSimpleInterestGraph(const std::uint8_t* image, GraphContext* ctx, oneside_bcd* si, oneside_bcd* sfv,
                            int* bars);
// The amortization graph: an error code found before drawing, else 0 with
// *walkError the amortization walk's error (0 when it ended well).
int DrawAmortGraph(const std::uint8_t* image, GraphContext* ctx, int* walkError);

// "CASH" and "TIME" on the graph when SET UP's Label is on.
void DrawFinanceAxisLabels(GraphContext* ctx);

// The trace point (1..count) after the left (30020) or right (30021) key,
// wrapping from the first to the last and back; other keys keep it.
int StepTracePoint(int point, int count, int key);
// A read-out: the six-character label and the value in six columns (its
// leading blanks dropped, "ERROR" for an error value), padded to 16 and
// printed in the small font at small column 1 or 17 of the line.
void PrintTraceReadout(int column, int line, const char* label, const oneside_bcd* value);
