// Function memories and graph functions come from memory images: a stored
// text is evaluated only when its terminator lies inside its item, so that
// the reader never runs past the item's end.
#include "calcsys/eval/FunctionMemoryCalls.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/graph/GraphStatementArgs.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/GraphFuncList.h"

#include <cstddef>

namespace function_memory_calls {
namespace {

constexpr std::uint8_t kTokF1 = 0x14;
constexpr std::uint8_t kTokF6 = 0x19;
constexpr unsigned kTokFn = 0xF91B;
constexpr unsigned kTokGraphY = 0x7FF0;
constexpr unsigned kTokGraphR = 0x7FF1;
constexpr unsigned kTokGraphXt = 0x7FF2;
constexpr unsigned kTokGraphYt = 0x7FF3;
constexpr unsigned kTokGraphX = 0x7FF4;
constexpr std::uint8_t kTokOpen = '(';
constexpr std::uint8_t kTokClose = ')';
constexpr std::uint8_t kTokEquals = '=';
constexpr std::uint8_t kTokSeparator = 0xF6;
constexpr unsigned kTokR = 0xCD;
constexpr unsigned kTokTheta = 0xCE;
constexpr std::uint32_t kArgumentFlags = 0x2900; // real or complex scalar, argument level
constexpr std::uint32_t kCalledTextFlags = 0x908; // real or complex scalar, new level

// The variable a call without "(v=...)" sets.
unsigned DefaultVariable(unsigned code)
{
    switch (code) {
    case kTokGraphR: return kTokTheta;
    case kTokGraphXt:
    case kTokGraphYt: return 'T';
    case kTokGraphX: return 'Y';
    default: return 'X';
    }
}

bool TypeSuits(unsigned code, int type)
{
    switch (code) {
    case kTokGraphY:
        return type == GRAPH_TYPE_Y || type == GRAPH_TYPE_Y_LESS || type == GRAPH_TYPE_Y_GREATER ||
               type == GRAPH_TYPE_Y_LESS_EQUAL || type == GRAPH_TYPE_Y_GREATER_EQUAL;
    case kTokGraphR: return type == GRAPH_TYPE_R;
    case kTokGraphXt:
    case kTokGraphYt: return type == GRAPH_TYPE_PARAM;
    default: return type == GRAPH_TYPE_X;
    }
}

bool IsKnownType(int type)
{
    switch (type) {
    case GRAPH_TYPE_Y: case GRAPH_TYPE_Y_LESS: case GRAPH_TYPE_Y_GREATER: case GRAPH_TYPE_Y_LESS_EQUAL:
    case GRAPH_TYPE_Y_GREATER_EQUAL: case GRAPH_TYPE_R: case GRAPH_TYPE_PARAM: case GRAPH_TYPE_X:
        return true;
    default:
        return false;
    }
}

// The text when its terminator lies inside the room, else null.
const TokByte* Terminated(const TokByte* text, std::uint32_t room)
{
    if (text == nullptr) return nullptr;
    const std::uint32_t length = ItemTextLength(text, room);
    return length < room && text[length] == 0 ? text : nullptr;
}

const TokByte* FunctionMemoryText(int n)
{
    char name[9];
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(MCS_KIND_FMEM, FMemItemName(n, name), &size, &data) != MCS_OK) return nullptr;
    return Terminated(data, size);
}

// The stored text of a graph-function reference, or an error written into
// the result and null.
const TokByte* GraphFunctionText(unsigned code, int n, complex_bcd* result)
{
    const int type = GraphFuncGetType(n);
    const TokByte* text = Terminated(GraphFuncGetText(n), GraphFuncGetTextSize(n));
    if (text == nullptr || type == 0) {
        EvalErrMemory(result);
        return nullptr;
    }
    if (!TypeSuits(code, type)) {
        if (IsKnownType(type)) EvalErrSyntax(result);
        else EvalErrSystem(result);
        return nullptr;
    }
    if (code == kTokGraphYt) text = SkipPastF6(text);
    if (*text == 0 || *text == kTokSeparator) {
        EvalErrMemory(result);
        return nullptr;
    }
    return text;
}

// The function number: in the token for f1-f6, else one or two digits.
int FunctionNumber(unsigned code, const TokByte** readPos, TokenCell* cell, complex_bcd* result, int* n)
{
    if (code >= kTokF1 && code <= kTokF6) {
        *n = static_cast<int>(code - kTokF1) + 1;
        NextToken(cell, readPos);
        return 1;
    }
    if (ParseGraphFuncNumber(readPos, cell, n) != 0) return EvalErrArgument(result);
    return 1;
}

// The length of the token now in the cell, to step back in front of it.
std::ptrdiff_t CellTokenLength(const TokenCell* cell)
{
    if (cell->lead == 0) return 0;
    return TokIsLeadByte(cell->lead) ? 2 : 1;
}

// After '(' in the cell: "v=" names the variable (a letter, r or θ only);
// the cell ends on the argument's first token.
int ArgumentVariable(const TokByte** readPos, TokenCell* cell, complex_bcd* result, unsigned* variable)
{
    NextToken(cell, readPos);
    const TokByte* afterFirst = *readPos;
    TokenCell first = *cell;
    TokenCell next = *cell;
    const TokByte* p = afterFirst;
    NextToken(&next, &p);
    if (next.lead != kTokEquals) return 1;
    const bool letter = IsLetterToken(&first) || first.lead == kTokR || first.lead == kTokTheta;
    if (!letter || TokIsLeadByte(first.lead)) return EvalErrSyntax(result);
    *variable = first.lead;
    *readPos = p;
    NextToken(cell, readPos);
    return 1;
}

struct KeptVariable {
    unsigned letter = 0;
    complex_bcd value{};
    void Restore() const
    {
        if (letter != 0) AlphaSet(letter, &value);
    }
};

// Evaluates the called text and returns to behind the call.
int EvaluateCalled(const TokByte* text, complex_bcd* result, const TokByte** readPos, TokenCell* cell,
                   EvalStacks* stacks, const KeptVariable& kept)
{
    *readPos = text;
    cell->lead = '0';
    NextToken(cell, readPos);
    const int ok = EvalExprCore(readPos, cell, result, stacks, kCalledTextFlags);
    kept.Restore();
    if (!ok) return 0;
    if (cell->lead != 0 && cell->lead != kTokSeparator) return EvalErrSyntax(result);
    cell->lead = '0';
    PopCall(stacks->calls, readPos);
    NextToken(cell, readPos);
    return 1;
}

} // namespace
} // namespace function_memory_calls

int FunctionMemoryCall(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace function_memory_calls;
    const unsigned code = TokenCellCode(cell);
    int n = 0;
    if (!FunctionNumber(code, readPos, cell, result, &n)) return 0;

    KeptVariable kept{};
    const TokByte* returnTo = *readPos - CellTokenLength(cell);
    if (cell->lead == kTokOpen) {
        unsigned variable = DefaultVariable(code);
        if (!ArgumentVariable(readPos, cell, result, &variable)) return 0;
        complex_bcd argument{};
        if (!EvalExprCore(readPos, cell, &argument, stacks, kArgumentFlags)) {
            *result = argument;
            return 0;
        }
        if (cell->lead != kTokClose) return EvalErrSyntax(result);
        kept.letter = variable;
        AlphaGet(variable, &kept.value);
        AlphaSet(variable, &argument);
        returnTo = *readPos;
    }
    if (!PushCall(returnTo, stacks->calls)) {
        kept.Restore();
        return EvalErrStack(result);
    }

    const TokByte* text = nullptr;
    if (code == kTokFn || (code >= kTokF1 && code <= kTokF6)) {
        text = FunctionMemoryText(n);
        if (text == nullptr) EvalErrMemory(result);
    } else {
        text = GraphFunctionText(code, n, result);
    }
    if (text == nullptr) {
        kept.Restore();
        const TokByte* back = nullptr;
        PopCall(stacks->calls, &back);
        return 0;
    }
    return EvaluateCalled(text, result, readPos, cell, stacks, kept);
}
