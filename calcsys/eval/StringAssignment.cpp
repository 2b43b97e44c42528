// String assignment: which item, type word and selection flags a target
// token leads to, and the stores of formulas, function memories, parametric
// halves and list sub-names.
#include "calcsys/eval/StringAssignment.h"

#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/GraphFuncList.h"

#include <cstring>

namespace string_assignment {
namespace {

constexpr unsigned kTokF1 = 0x14;
constexpr unsigned kTokF6 = 0x19;
constexpr unsigned kTokFMem = 0xF91B;
constexpr unsigned kTokList = 0x7F51;
constexpr unsigned kTokList1 = 0x7F6A;
// Y, r, Xt, Yt and X must stay consecutive, because Assign7F and IsFormulaTarget test them as one
// range.
constexpr unsigned kTokGraphY = 0x7FF0;
constexpr unsigned kTokGraphR = 0x7FF1;
constexpr unsigned kTokGraphXt = 0x7FF2;
constexpr unsigned kTokGraphYt = 0x7FF3;
constexpr unsigned kTokGraphX = 0x7FF4;
constexpr TokByte kParamSeparator = 0xF6;
constexpr int kKeptGraphRedraw = 11;

// Selection flags of a graph function: graph, table, dynamic graph and
// recursion, statistics and spreadsheet, and the further selection bit.
enum : int {
    kSelectGraph = 0x80,
    kSelectTable = 0x20,
    kSelectDynamic = 0x10,
    kSelectStat = 0x08,
    kSelectFurther = 0x04,
};
constexpr int kYFlags = kSelectGraph | kSelectTable | kSelectDynamic | kSelectStat | kSelectFurther;  // 0xBC
constexpr int kCurveFlags = kSelectGraph | kSelectTable | kSelectDynamic | kSelectFurther;  // 0xB4
constexpr int kPlainFlags = kSelectGraph | kSelectFurther;  // 0x84
// The plain flags 0x84 and these 0x38 together make 0xBC, so a store sets or clears each of the
// five selection bits and none survives from an earlier type. The curve flags 0xB4 with
// kSelectStat 0x08 do the same.
constexpr int kPlainCleared = kSelectTable | kSelectDynamic | kSelectStat;  // 0x38

// A parametric function's X and Y parts take at most this many bytes together.
constexpr int kParametricLimit = 253;
// Holds the longest joined text: 253 bytes for both parts, 1 separator and 1 terminating zero make
// 255.
constexpr int kTextRoom = 256;

// Recursion formulas: an, an+1, an+2 are formula 1 and so on.
struct RecurTarget {
    unsigned first;
    int formula;
};
constexpr RecurTarget kRecurTargets[] = {{0x7FA0, 1}, {0x7FA7, 2}, {0xF912, 3}};

// Each formula owns three consecutive codes from its first one: 0x7FA8 lies in 0x7FA7-0x7FA9 and
// gives formula 2. 0 means that the code is no recursion target.
int RecurFormulaOf(unsigned code)
{
    for (const RecurTarget& t : kRecurTargets)
        if (code >= t.first && code <= t.first + 2) return t.formula;
    return 0;
}

// The Y= type word of the Func Type setup: the inequality types for 4-7.
unsigned YTypeWord()
{
    switch (SetupGet(SETUP_FUNC_TYPE)) {
    case 4: return kFuncTypeYGreater;
    case 5: return kFuncTypeYLess;
    case 6: return kFuncTypeYGreaterEqual;
    case 7: return kFuncTypeYLessEqual;
    default: return kFuncTypeY;
    }
}

int Length(const TokByte* text) { return TokByteLength(text); }

// Sets a parametric function's text, type word and flags; 0 or 4.
int SetParametric(int function, const TokByte* text)
{
    // The text goes first because it is the step that can fail; type and flags are then still
    // unchanged. Any failure becomes a memory error.
    if (GraphFuncSetText(function, text) != 0) return kErrMemory;
    GraphFuncSetType(function, static_cast<int>(kFuncTypeParam));
    GraphFuncSetFlags(function, 1, kCurveFlags);
    GraphFuncSetFlags(function, 0, kSelectStat);
    return 0;
}

// The X part (its first xLength bytes), the separator and the Y part into
// out (room for kTextRoom bytes).
void JoinHalves(TokByte* out, const TokByte* x, int xLength, const TokByte* y)
{
    if (xLength > 0) std::memcpy(out, x, static_cast<std::size_t>(xLength));
    out[xLength] = kParamSeparator;
    // Copies the terminating zero as well. The caller must have checked the total length, and out
    // must not overlap x or y, which is why StoreParametricHalf joins into a second buffer.
    std::strcpy(reinterpret_cast<char*>(out + xLength + 1), reinterpret_cast<const char*>(y));
}

// List n's sub-name: "List" n or "List1".."List6", then an optional [0].
int AssignSubName(const TokByte** readPos, TokenCell* cell, complex_bcd* value, const TokByte* string)
{
    const unsigned code = TokenCellCode(cell);
    int n = 0;
    if (code == kTokList) {
        n = ReadListNumber(readPos, cell, 1);
        // Refuses List Ans, which reads as 0, along with invalid numbers, which read as -1.
        if (n < 1) return SetErrorValue(kErrArgument, value);
    } else {
        n = static_cast<int>(code - kTokList1) + 1;
        NextToken(cell, readPos);
    }
    // Each of the three tokens is optional by itself, so an unclosed [0 is accepted too. Whatever
    // remains must be a statement end, and this is checked before the store, so a syntax error
    // leaves the old sub-name in place.
    if (TokenCellCode(cell) == '[') NextToken(cell, readPos);
    if (TokenCellCode(cell) == '0') NextToken(cell, readPos);
    if (TokenCellCode(cell) == ']') NextToken(cell, readPos);
    if (!IsStatementEnd(cell)) return SetErrorValue(kErrSyntax, value);
    return ListSetSubName(0, n, string) == 0 ? 1 : SetErrorValue(kErrMemory, value);
}

// Y, r, X, Xt, Yt with their function number.
int AssignGraphFunction(const TokByte** readPos, TokenCell* cell, complex_bcd* value, const TokByte* string)
{
    // Saved first, because ParseFunctionNumber moves the cell on and the code is still needed to
    // choose the type or the half.
    const unsigned code = TokenCellCode(cell);
    int function = 0;
    if (!ParseFunctionNumber(readPos, cell, value, &function)) return 0;
    if (code == kTokGraphXt || code == kTokGraphYt) {
        const int rc = StoreParametricHalf(function, code == kTokGraphXt ? 1 : 0, string);
        return rc == 0 ? 1 : SetErrorValue(rc, value);
    }
    // Only Y depends on the Func Type setup; r and X have fixed types. The same type word is
    // stored and then handed to StoreGraphFuncText, which picks the selection flags by it.
    const unsigned type = code == kTokGraphY ? YTypeWord() : code == kTokGraphR ? kFuncTypeR : kFuncTypeX;
    if (GraphFuncSetType(function, static_cast<int>(type)) != 0 || StoreGraphFuncText(function, string, type) != 0)
        return SetErrorValue(kErrMemory, value);
    return 1;
}

int AssignRecurFormula(const TokByte** readPos, TokenCell* cell, complex_bcd* value, const TokByte* string,
                       int formula)
{
    // The target is stepped over only after a successful store. The return code serves directly as
    // the calculator error number.
    if (const int rc = StoreRecurFormula(formula, string); rc != 0) return SetErrorValue(rc, value);
    NextToken(cell, readPos);
    return 1;
}

int AssignFunctionMemory(complex_bcd* value, int n, const TokByte* string)
{
    return FMemStore(n, string) == 0 ? 1 : SetErrorValue(kErrMemory, value);
}

// 0x7F targets: graph functions, recursion formulas; any other stores nothing.
int Assign7F(const TokByte** readPos, TokenCell* cell, complex_bcd* value, const TokByte* string)
{
    const unsigned code = TokenCellCode(cell);
    if (code >= kTokGraphY && code <= kTokGraphX) return AssignGraphFunction(readPos, cell, value, string);
    if (const int formula = RecurFormulaOf(code); formula != 0)
        return AssignRecurFormula(readPos, cell, value, string, formula);
    NextToken(cell, readPos);
    return 1;
}

// 0xF9 targets: function memories 1-20, formula cn; any other stores nothing.
int AssignF9(const TokByte** readPos, TokenCell* cell, complex_bcd* value, const TokByte* string)
{
    const unsigned code = TokenCellCode(cell);
    if (code == kTokFMem) {
        int n = 0;
        if (!ParseFunctionNumber(readPos, cell, value, &n)) return 0;
        return AssignFunctionMemory(value, n, string);
    }
    if (const int formula = RecurFormulaOf(code); formula != 0)
        return AssignRecurFormula(readPos, cell, value, string, formula);
    NextToken(cell, readPos);
    return 1;
}

bool IsFormulaTarget(unsigned code) { return (code >= kTokGraphY && code <= kTokGraphX) || RecurFormulaOf(code) != 0; }

} // namespace
} // namespace string_assignment

int StringAssignCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                        const TokByte* string)
{
    // Read before any store, so the redraw decision at the end rests on the mode in which the
    // statement began.
    const bool graphKept = GrpModeGet() != 0;
    state->outputMode = kRunOutputText;
    NextToken(cell, readPos);
    // Kept for the whole function, since the handlers move the cell past the target before the
    // redraw test.
    const unsigned code = TokenCellCode(cell);
    int result = 0;
    // List tokens must be tested before the 0x7F branch, as their codes have that lead too.
    // Assign7F would step over them and report success without storing a name.
    if (IsListNumberToken(code)) {
        result = string_assignment::AssignSubName(readPos, cell, value, string);
    } else if (code >= string_assignment::kTokF1 && code <= string_assignment::kTokF6) {
        NextToken(cell, readPos);
        // F1 to F6 are consecutive codes and map to function memories 1-6: 0x16 - 0x14 + 1 = 3.
        result = string_assignment::AssignFunctionMemory(value, static_cast<int>(code - string_assignment::kTokF1) + 1, string);
    } else if ((code >> 8) == 0x7F) {
        result = string_assignment::Assign7F(readPos, cell, value, string);
    } else if ((code >> 8) == 0xF9) {
        result = string_assignment::AssignF9(readPos, cell, value, string);
    } else {
        return SetErrorValue(kErrSyntax, value);
    }
    // Only a successful store to a graph function or recursion formula asks for the redraw; list
    // sub-names and function memories leave the graph mode alone.
    if (result == 1 && graphKept && string_assignment::IsFormulaTarget(code)) GrpModeSet(string_assignment::kKeptGraphRedraw);
    return result;
}

// Narrower than what StringAssignCommand takes: list tokens give false here, and so do the 0x7F
// and 0xF9 tokens that it steps over without storing.
bool IsStringTarget(const TokenCell* cell)
{
    const unsigned code = TokenCellCode(cell);
    return (code >= string_assignment::kTokF1 && code <= string_assignment::kTokF6) || code == string_assignment::kTokFMem || string_assignment::IsFormulaTarget(code);
}

// An empty text deletes the formula and counts as success. Otherwise the formula is stored and
// then selected, and the result of the selection is returned as the error number.
int StoreRecurFormula(int formula, const TokByte* text)
{
    if (string_assignment::Length(text) == 0) {
        RecurFuncDelete(formula);
        return 0;
    }
    if (RecurFuncSetText(formula, text) != 0) return kErrMemory;
    return RecurFuncSelect(formula, 1);
}

// An empty text deletes the function. Flags change only once the text is stored, so a failed store
// keeps the old selection; the code returned is that of GraphFuncSetText, which
// AssignGraphFunction turns into a memory error.
int StoreGraphFuncText(int function, const TokByte* text, unsigned typeWord)
{
    if (string_assignment::Length(text) == 0) {
        GraphFuncDelete(function);
        return 0;
    }
    if (const int rc = GraphFuncSetText(function, text); rc != 0) return rc;
    if (typeWord == kFuncTypeY) {
        GraphFuncSetFlags(function, 1, string_assignment::kYFlags);
    } else if (typeWord == kFuncTypeR || typeWord == kFuncTypeParam) {
        GraphFuncSetFlags(function, 1, string_assignment::kCurveFlags);
        GraphFuncSetFlags(function, 0, string_assignment::kSelectStat);
    } else {
        // Reached by X= functions and the four inequality types, which stay selected for the graph
        // but not for tables, dynamic graphs or statistics.
        GraphFuncSetFlags(function, 1, string_assignment::kPlainFlags);
        GraphFuncSetFlags(function, 0, string_assignment::kPlainCleared);
    }
    return 0;
}

// Replaces one half of a parametric function and keeps the other: the present text is copied out,
// split at the separator, joined with the new half and stored whole. Returns 0 or an error number,
// and the length checks come before any change to the function.
int StoreParametricHalf(int function, int xHalf, const TokByte* text)
{
    TokByte present[string_assignment::kTextRoom + 4] = {};
    GraphFuncCopyText(function, present);
    const TokByte* yPart = SkipPastF6(present);
    const int textLength = string_assignment::Length(text);
    TokByte joined[string_assignment::kTextRoom + 4] = {};
    if (xHalf != 0) {
        const int yLength = string_assignment::Length(yPart);
        // The separator is not counted: 200 and 53 bytes fit exactly, 200 and 54 do not.
        if (textLength + yLength > string_assignment::kParametricLimit) return kErrMemory;
        // The function goes only when both halves are empty. An empty X with a Y part left is
        // stored as a text that begins with the separator.
        if (textLength == 0 && yLength == 0) {
            GraphFuncDelete(function);
            return 0;
        }
        string_assignment::JoinHalves(joined, text, textLength, yPart);
        return string_assignment::SetParametric(function, joined);
    }
    const bool parametric = (static_cast<unsigned>(GraphFuncGetType(function)) & kGraphKindMask) == kGraphKindParam;
    // There is an X half to keep only if the function is parametric and its text does not start
    // with the separator. The text of another function type is no X half, so it is dropped and the
    // new Y part is stored alone.
    if (present[0] != 0 && present[0] != string_assignment::kParamSeparator && parametric) {
        const TokByte* separator = TkStrFindCode(present, string_assignment::kParamSeparator);
        // The separator's offset is the length of the X part: found at index 3, it gives 3 bytes.
        // Without a separator the whole text counts as X.
        const int xLength = separator != nullptr ? static_cast<int>(separator - present) : string_assignment::Length(present);
        if (xLength + textLength > string_assignment::kParametricLimit) return kErrMemory;
        string_assignment::JoinHalves(joined, present, xLength, text);
        return string_assignment::SetParametric(function, joined);
    }
    if (textLength > string_assignment::kParametricLimit) return kErrMemory;
    // Reached only with no X half to keep, so an empty Y part leaves nothing to store. With an X
    // half present, the branch above stores X and the separator even for an empty Y.
    if (textLength == 0) {
        GraphFuncDelete(function);
        return 0;
    }
    // With length 0 nothing is copied from present, and the result is the separator followed by
    // the Y part.
    string_assignment::JoinHalves(joined, present, 0, text);
    return string_assignment::SetParametric(function, joined);
}
