// The token tables of the set-up commands: one-byte tokens, 0xF9 and 0xF7
// tokens (0x7F tokens are comments). Most commands write one setup item and
// read the token after themselves; the rest are the routines below and in
// SetupWindowStat.cpp.
#include "calcsys/eval/SetupCommands.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/ControlFlow.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/graph/GraphStatementArgs.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/GraphFuncList.h"

#include <cstring>

namespace setup_commands {
namespace {

// Setup items written here.
enum : int {
    kItemDerivative = 26,
    kItemCoordinates = 27,
    kItemGrid = 28,
    kItemAxes = 29,
    kItemLabel = 30,
    kItemStatWindow = 32,
    kItemFunctionDisplay = 33,
    kItemSimultaneous = 35,
    kItemSigmaDisplay = 37,
    kItemComplexMode = 42,
    // Unlike the items written whole with SetupSet, this one is a packed byte and goes through
    // SetupGetByte and SetupSetByte, so that one part can change while another is kept.
    kItemDisplay = 43,
    kItemBackground = 44,
    kItemResidual = 45,
    kItemTableVariable = 47,
    kItemLocus = 84,
    kItemDrawSpeed = 85,
    kItemSketchLine = 86,
    kItemFraction = 87,
};

// Layout of the display byte: the top bit is the Eng switch, the 0x70 bits are the style and the
// low four bits hold the digit count of Fix and Sci. Fix with 3 digits and Eng on is 0x20 + 3 +
// 0x80 = 0xA3.
constexpr std::uint8_t kEngBit = 0x80;
constexpr std::uint8_t kStyleMask = 0x70;
constexpr std::uint8_t kNorm1 = 0x00;
constexpr std::uint8_t kNorm2 = 0x10;
constexpr std::uint8_t kFix = 0x20;
constexpr std::uint8_t kSci = 0x30;
// Written over a non-zero graph-screen mode after a change to what the graph shows. A mode of 0
// means nothing is kept, and it must stay 0.
constexpr int kKeptModeAfterChange = 11;
constexpr int kRecursionTableMatrix = 36;
constexpr int kGraphFunctions = 20;
constexpr int kRecursionFormulas = 3;

// Clears the whole cell before the error goes in, so no part of an earlier operand remains beside
// it. The constant 0 lets a handler end with a single return statement.
int Fail(unsigned code, complex_bcd* value)
{
    std::memset(value, 0, sizeof *value);
    MakeErrorResult(code, value);
    return 0;
}

// Joins two opposite conventions: the memory routines answer 0 for success, the commands answer 1.
// Code 0 returns 1 and leaves the value cell alone; any other code becomes the error number and
// returns 0.
int Code(int code, complex_bcd* value) { return code == 0 ? 1 : Fail(static_cast<unsigned>(code), value); }

// Writes the item and reads the token after the command.
int SetItem(int item, int v, const TokByte** readPos, TokenCell* cell, int invalidate = -1)
{
    SetupSet(item, v);
    // Both 0 and 1 are real arguments of InvalidateGraphScreen, so -1 is the default that means no
    // call.
    if (invalidate >= 0) InvalidateGraphScreen(invalidate);
    NextToken(cell, readPos);
    return 1;
}

// After a change of the table variable or of a table's columns: the stored
// table goes, the table screens' graph state is dropped, and a graph screen
// kept before that is marked as changed.
void TableFollowUp(int matrix)
{
    // Has to be read before the reset, because the test below compares the mode on both sides of
    // it. A mode that goes from non-zero to 0 becomes 11; one that was already 0, or that survives
    // the reset, is not touched.
    const int keptBefore = GrpModeGet();
    MatDelete(matrix);
    GraphResetInTableModes();
    if (keptBefore != 0 && GrpModeGet() == 0) GrpModeSet(kKeptModeAfterChange);
}

// The recursion formula 1-3 a token an, bn or cn names; 0 for any other.
int RecursionFormulaOf(unsigned code)
{
    // Each formula owns three consecutive codes, so 0x7FA8 lies in the second run and gives 2.
    // Formulas count from 1, which leaves 0 free to mean no match.
    if (code >= 0x7FA0 && code <= 0x7FA2) return 1;
    if (code >= 0x7FA7 && code <= 0x7FA9) return 2;
    if (code >= 0xF912 && code <= 0xF914) return 3;
    return 0;
}

// Looks at the raw byte at the read position before NextToken has consumed it. The selection
// commands use this to tell a bare command from one with an argument without moving the cell.
bool EndsStatementAt(const TokByte* p) { return *p == ':' || *p == 0x0D || *p == 0x0C || *p == 0; }

// Accepts a recursion formula token or a graph function number after the pen token. Both ways
// check for the statement end before the colour is written, so trailing text leaves the stored
// colour as it was.
int PenStyle(int pen, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    NextToken(cell, readPos);
    if (const int formula = RecursionFormulaOf(TokenCellCode(cell))) {
        NextToken(cell, readPos);
        if (!IsStatementEnd(cell)) return Fail(kErrSyntax, value);
        // A formula without text has nothing to colour; it is passed over and the command still
        // succeeds.
        if (RecurFuncGetTextSize(formula) > 0) RecurFuncSetColor(formula, pen);
        return 1;
    }
    int n = 0;
    // This parser answers 0 for success, the reverse of the EvalIntArgument and Parse calls
    // elsewhere in these commands.
    if (ParseGraphFuncNumber(readPos, cell, &n) != 0) return Fail(kErrArgument, value);
    if (!IsStatementEnd(cell)) return Fail(kErrSyntax, value);
    // Type 0 is treated like an empty formula above: no colour is set and no error is raised.
    if (GraphFuncGetType(n) != 0) {
        const int kept = GrpModeGet();
        GraphFuncSetColor(n, pen);
        if (kept != 0) GrpModeSet(kKeptModeAfterChange);
    }
    return 1;
}

int GraphSelection(int mask, int on, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // Without an argument the command applies to all 20 functions. This branch has to read the
    // next token itself, while the other relies on EvalIntArgument to move the cell.
    if (EndsStatementAt(*readPos)) {
        for (int n = 1; n <= kGraphFunctions; ++n) SetGraphFuncSelection(n, on, mask);
        NextToken(cell, readPos);
        return 1;
    }
    int n = 0;
    if (!EvalIntArgument(readPos, cell, value, &n, kGraphFunctions)) return 0;
    SetGraphFuncSelection(n, on, mask);
    return 1;
}

int RecursionSelection(int on, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // Same two forms as GraphSelection, but the argument is one formula token and not an evaluated
    // number, so it needs its own NextToken before and after.
    if (EndsStatementAt(*readPos)) {
        for (int i = 1; i <= kRecursionFormulas; ++i)
            if (RecurFuncSelectKeepTable(i, on) != 0) return Fail(kErrMemory, value);
        NextToken(cell, readPos);
        return 1;
    }
    NextToken(cell, readPos);
    const int formula = RecursionFormulaOf(TokenCellCode(cell));
    if (formula == 0) return Fail(kErrSyntax, value);
    if (RecurFuncSelectKeepTable(formula, on) != 0) return Fail(kErrMemory, value);
    NextToken(cell, readPos);
    return 1;
}

// With 1 or 2 after it the command selects that style, and without an argument it switches between
// the two. The Eng bit is carried over in both cases and the digit count drops to 0.
int Norm(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    const std::uint8_t display = SetupGetByte(kItemDisplay);
    const std::uint8_t eng = display & kEngBit;
    NextToken(cell, readPos);
    if (IsStatementEnd(cell)) {
        // Only Norm 1 moves on to Norm 2; Norm 2, Fix and Sci all go to Norm 1. So 0x80 becomes
        // 0x90, and 0xA3 (Fix 3 with Eng) becomes 0x80.
        const std::uint8_t style = (display & kStyleMask) == kNorm1 ? kNorm2 : kNorm1;
        SetupSetByte(kItemDisplay, static_cast<std::uint8_t>(style | eng));
        return 1;
    }
    if (cell->lead != '1' && cell->lead != '2') return Fail(kErrArgument, value);
    SetupSetByte(kItemDisplay, static_cast<std::uint8_t>((cell->lead == '1' ? kNorm1 : kNorm2) | eng));
    NextToken(cell, readPos);
    return 1;
}

int FixOrSci(std::uint8_t style, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    const std::uint8_t eng = SetupGetByte(kItemDisplay) & kEngBit;
    NextToken(cell, readPos);
    if (!IsDigitToken(cell)) return Fail(kErrArgument, value);
    // One digit is at most 9 and fits the low four bits, so the sum cannot carry into the style:
    // Sci 9 with Eng is 0x30 + 9 + 0x80 = 0xB9. A second digit is not consumed; it stays in the
    // cell as the token after the command.
    SetupSetByte(kItemDisplay, static_cast<std::uint8_t>(style + (cell->lead - '0') + eng));
    NextToken(cell, readPos);
    return 1;
}

int OneByteCommand(std::uint8_t token, const TokByte** readPos, TokenCell* cell, complex_bcd* value,
                   ProgramRunState* state)
{
    switch (token) {
    case 0xD4: case 0xD5: case 0xD6: case 0xD7: {
        // The base tokens are refused while the mode is 0; they can change one base to another but
        // not enter base mode. The token's offset picks the value, so 0xD6 has index 2 and stores
        // 1.
        if (SetupGet(SETUP_MODE) == 0) return Fail(kErrSyntax, value);
        static constexpr int kBases[] = {9, 15, 1, 7};
        return SetItem(SETUP_MODE, kBases[token - 0xD4], readPos, cell);
    }
    case 0xD9: return Norm(readPos, cell, value);
    case 0xDA: case 0xDB: case 0xDC: return SetItem(SETUP_ANGLE, token - 0xDA, readPos, cell, 1);
    case 0xDD:
        // Flips the Eng bit and keeps style and digits: 0x23 becomes 0xA3, and a second use brings
        // 0x23 back.
        SetupSetByte(kItemDisplay, static_cast<std::uint8_t>(SetupGetByte(kItemDisplay) ^ kEngBit));
        NextToken(cell, readPos);
        return 1;
    case 0xE3: return FixOrSci(kFix, readPos, cell, value);
    case 0xE4: return FixOrSci(kSci, readPos, cell, value);
    case 0xEA: return FactorCommand(readPos, cell, value, state);
    case 0xEB: return ViewWindowCommand(readPos, cell, value, state);
    // A token without an entry here is stepped over and counts as success; what follows is judged
    // by the caller.
    default: NextToken(cell, readPos); return 1;
    }
}

int PrefixF9Command(std::uint8_t second, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    switch (second) {
    case 0x08: case 0x09: case 0x0A: return SetItem(kItemComplexMode, second - 0x08, readPos, cell, 1);
    case 0x0B: case 0x0C: {
        const std::uint8_t display = SetupGetByte(kItemDisplay);
        // Two tokens set or clear the Eng bit outright, so repeating one changes nothing, unlike
        // the flip of token 0xDD.
        SetupSetByte(kItemDisplay,
                     static_cast<std::uint8_t>(second == 0x0B ? display | kEngBit : display & ~kEngBit));
        NextToken(cell, readPos);
        return 1;
    }
    case 0x10: case 0x11: {
        // The types form the pairs 1 and 2, 3 and 4. Token 0x10 moves to the odd member and 0x11
        // to the even one, so type 4 becomes 3 with 0x10 and stays 4 with 0x11. A type outside the
        // pairs is written back unchanged.
        int type = SetupGet(SETUP_RECUR_TYPE);
        if (second == 0x10) type = type == 4 ? 3 : type == 2 ? 1 : type;
        else type = type == 3 ? 4 : type == 1 ? 2 : type;
        return SetItem(SETUP_RECUR_TYPE, type, readPos, cell);
    }
    case 0x1C: {
        int n = 0;
        // Writes the same item as the 0xF7 tokens 0xB8 to 0xBD, which carry the numbers 1 to 6 in
        // the token itself.
        if (!EvalIntArgument(readPos, cell, value, &n, 6)) return 0;
        SetupSet(SETUP_LIST_FILE, n);
        InvalidateGraphScreen(1);
        return 1;
    }
    case 0x1D: {
        int n = 0;
        // The item is written only after the number has parsed, and the stored table is dropped
        // after that, so a bad argument costs neither.
        if (!ParseSmallNumber(readPos, cell, value, &n, 26)) return 0;
        SetupSet(kItemTableVariable, n);
        TableFollowUp(kGraphTableMatrix);
        return 1;
    }
    default: NextToken(cell, readPos); return 1;
    }
}

// The 0xF7 tokens that are arguments of other commands.
bool IsArgumentToken(std::uint8_t second)
{
    // Several of these are read by StatGraphRecordCommand: 0x4D to 0x4F as marks, 0x32, 0x33, 0x35
    // and codes from 0x50 up as graph types, 0xCC and 0xDC as the draw switch. At the start of a
    // statement they are syntax errors.
    return (second >= 0x30 && second <= 0x33) || second == 0x35 || (second >= 0x4D && second <= 0x5E) ||
           second == 0x72 || second == 0xCC || second == 0xDC;
}

int VWinMemory(bool store, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    ViewWindow w{};
    // Loaded in both directions: storing needs the current window, and a recall overwrites this
    // copy.
    if (!VWinGetOrInit(value, &w)) return 0;
    int n = 0;
    if (!EvalIntArgument(readPos, cell, value, &n, 6)) return 0;
    if (store) return Code(VMemStore(n, &w), value);
    // The order matters: VWinSet runs only if the recall succeeded, so an unreadable memory does
    // not replace the current window. Storing returned earlier because it changes nothing on the
    // graph.
    if (!Code(VMemRecall(n, &w), value) || !Code(VWinSet(&w), value)) return 0;
    InvalidateGraphScreen(0);
    return 1;
}

// Refuses the argument tokens first, then handles runs of tokens whose offset is the value, and
// leaves the rest to the switch. The cell still holds the command when a handler is called, and
// the statistics handlers read their code from it again.
int PrefixF7Command(std::uint8_t second, const TokByte** readPos, TokenCell* cell, complex_bcd* value,
                    ProgramRunState* state)
{
    if (IsArgumentToken(second)) return Fail(kErrSyntax, value);
    if (second >= 0x1C && second <= 0x1F) return SetItem(kItemSketchLine, second - 0x1C, readPos, cell);
    if (second >= 0x42 && second <= 0x49) return StatCalcStatement(readPos, cell, value, state);
    if (second >= 0x4A && second <= 0x4C) return StatGraphRecordCommand(readPos, cell, value, state);
    if (second >= 0xB2 && second <= 0xB7) {
        // The offset plus 1 gives the list number, so 0xB5 stores 4. The value 0 is kept for token
        // 0x88.
        SetupSet(kItemTableVariable, second - 0xB2 + 1);
        TableFollowUp(kGraphTableMatrix);
        NextToken(cell, readPos);
        return 1;
    }
    if (second >= 0xB8 && second <= 0xBD) return SetItem(SETUP_LIST_FILE, second - 0xB8 + 1, readPos, cell, 1);
    switch (second) {
    case 0x2B: return PenStyle(2, readPos, cell, value);
    case 0x2C: return PenStyle(3, readPos, cell, value);
    case 0x2D: return PenStyle(5, readPos, cell, value);
    case 0x3F: return PenStyle(8, readPos, cell, value);
    case 0x34: case 0x36: case 0x40: case 0x41: return StatCalcStatement(readPos, cell, value, state);
    case 0x60: case 0x61: return SetItem(kItemStatWindow, second - 0x60, readPos, cell);
    // The function types come from three groups of tokens: 0x63 to 0x65 give 0 to 2, 0x67 gives 3
    // and 0x6A to 0x6D give 4 to 7.
    case 0x63: case 0x64: case 0x65: return SetItem(SETUP_FUNC_TYPE, second - 0x63, readPos, cell);
    case 0x67: return SetItem(SETUP_FUNC_TYPE, 3, readPos, cell);
    case 0x6A: case 0x6B: case 0x6C: case 0x6D: return SetItem(SETUP_FUNC_TYPE, second - 0x6A + 4, readPos, cell);
    case 0x70: case 0x71: return SetItem(25, second - 0x70, readPos, cell);
    case 0x76: return SetItem(kItemResidual, 0, readPos, cell);
    // Parsed numbers and the 0 of token 0x76 share one item, so 0 there means no list.
    case 0x77: {
        int n = 0;
        if (!ParseSmallNumber(readPos, cell, value, &n, 26)) return 0;
        SetupSet(kItemResidual, n);
        return 1;
    }
    case 0x78: return SetItem(kItemBackground, 0, readPos, cell);
    case 0x79: {
        int n = 0;
        if (!ParseFunctionNumber(readPos, cell, value, &n)) return 0;
        SetupSet(kItemBackground, n);
        return 1;
    }
    case 0x7A: return SetItem(kItemGrid, 1, readPos, cell, 1);
    case 0x7D: return SetItem(kItemGrid, 0, readPos, cell, 1);
    case 0x80: return DynaVarCommand(readPos, cell, value, state);
    case 0x88:
        SetupSet(kItemTableVariable, 0);
        TableFollowUp(kGraphTableMatrix);
        NextToken(cell, readPos);
        return 1;
    case 0x90: case 0x91: case 0x92: {
        // The type is set before the selections are cleared, so a refused type keeps them. After a
        // successful change no formula is selected.
        if (!Code(RecurSetType(second - 0x90 + 1), value)) return 0;
        for (int i = 1; i <= kRecursionFormulas; ++i)
            if (RecurFuncSelect(i, 0) != 0) return Fail(kErrMemory, value);
        NextToken(cell, readPos);
        return 1;
    }
    case 0x95: case 0x96: {
        int n = 0;
        if (!ParseFunctionNumber(readPos, cell, value, &n)) return 0;
        return Code(second == 0x95 ? GMemStore(n) : GMemRecall(n), value);
    }
    case 0x97: return VWinMemory(true, readPos, cell, value);
    case 0x98: return VWinMemory(false, readPos, cell, value);
    case 0xBE: case 0xBF: return SetItem(kItemDrawSpeed, second - 0xBE, readPos, cell);
    // In the paired switches down to 0xD7 the 0xC. token stores 0 and the 0xD. token stores 1.
    case 0xC0: case 0xD0: return SetItem(kItemFunctionDisplay, second == 0xD0, readPos, cell);
    case 0xC1: case 0xD1: return SetItem(kItemSimultaneous, second == 0xD1, readPos, cell);
    case 0xC2: case 0xD2: return SetItem(kItemAxes, second == 0xD2, readPos, cell, 1);
    case 0xC3: case 0xD3: return SetItem(kItemCoordinates, second == 0xD3, readPos, cell);
    case 0xC4: case 0xD4: return SetItem(kItemLabel, second == 0xD4, readPos, cell);
    case 0xC5: case 0xD5:
        SetupSet(kItemDerivative, second == 0xD5);
        // The switch changes the columns of the table, so the stored one no longer fits and is
        // deleted.
        TableFollowUp(kGraphTableMatrix);
        NextToken(cell, readPos);
        return 1;
    case 0xC6: case 0xD6: return SetItem(kItemLocus, second == 0xD6, readPos, cell);
    case 0xC7: case 0xD7:
        SetupSet(kItemSigmaDisplay, second == 0xD7);
        TableFollowUp(kRecursionTableMatrix);
        NextToken(cell, readPos);
        return 1;
    // The sense turns round from here: the lower token of each pair selects and the higher one
    // deselects. The mask names the flag that is changed.
    case 0xC8: case 0xD8: return GraphSelection(0x80, second == 0xC8, readPos, cell, value);
    case 0xC9: case 0xD9: return GraphSelection(0x20, second == 0xC9, readPos, cell, value);
    case 0xCA: case 0xDA: return GraphSelection(0x10, second == 0xCA, readPos, cell, value);
    case 0xCB: case 0xDB: return RecursionSelection(second == 0xCB, readPos, cell, value);
    case 0xCD: case 0xCE: return SetItem(kItemFraction, second == 0xCD, readPos, cell);
    default: NextToken(cell, readPos); return 1;
    }
}

} // namespace
} // namespace setup_commands

int SetupCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    using namespace setup_commands;
    // Gives the cell a plain digit before the first read, so that NextToken does not start from a
    // lead left by an earlier token.
    cell->lead = '0';
    NextToken(cell, readPos);
    // The lead byte chooses the table: 0xF9 and 0xF7 hand on the second byte, and a lead without
    // an entry here is itself the command.
    switch (cell->lead) {
    case 0x7F:
        if (cell->second >= 0x31 && cell->second <= 0x39) {
            SkipComment(readPos, cell);
            return 1;
        }
        // This one token is refused; the other 0x7F tokens outside the comment range are stepped
        // over as success.
        if (cell->second == 0xB8) return Fail(kErrSyntax, value);
        NextToken(cell, readPos);
        return 1;
    case 0xF9: return PrefixF9Command(cell->second, readPos, cell, value);
    case 0xF7: return PrefixF7Command(cell->second, readPos, cell, value, state);
    default: return OneByteCommand(cell->lead, readPos, cell, value, state);
    }
}

void SetGraphFuncSelection(int n, int on, int mask)
{
    // A function of another type is left alone without an error, which lets the form without an
    // argument run over all functions whatever their types.
    if (mask == 0x10) {
        const int type = GraphFuncGetType(n);
        if (type != GRAPH_TYPE_Y && type != GRAPH_TYPE_R && type != GRAPH_TYPE_PARAM) return;
    }
    SetGraphFuncFlags(n, on, mask);
}

void SetGraphFuncFlags(int n, int on, int mask)
{
    // Taken before the flags change, so that the decision rests on the mode the graph had until
    // then.
    const int kept = GrpModeGet();
    GraphFuncSetFlags(n, on, mask);
    if (kept != 0) GrpModeSet(setup_commands::kKeptModeAfterChange);
}
