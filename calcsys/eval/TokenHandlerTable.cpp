// The 1024 rows are filled once from the handler groups below; every row not
// named keeps the default (no handler, Syntax ERROR).
#include "calcsys/eval/TokenHandlerTable.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/CalculusFunctions.h"
#include "calcsys/eval/FunctionMemoryCalls.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/eval/ListFunctions.h"
#include "calcsys/eval/LiteralOperands.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/eval/OtherFunctions.h"
#include "calcsys/eval/SheetFunctions.h"
#include "calcsys/eval/StatResultVar.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/eval/SystemVariableOperands.h"
#include "calcsys/eval/methods/RandomNumbers.h"

#include <initializer_list>

namespace {

// Maps each token code to the handler that evaluates it in operand position, and calls that
// handler. The rows form four sub-tables of 256: one for one-byte tokens and one for each prefix
// 0x7F, 0xF9 and 0xF7. The Add functions fill them on the first call of Built, and the lookup,
// replacement and table reference then share that one table. An evaluation finds the row with
// TokenHandlerRowOf and passes it to CallTokenHandler, which picks the argument list from the
// row's kind. Kind and handler must therefore change together.
enum SubTable : int { kOneByte = 0, kPrefix7F = 1, kPrefixF9 = 2, kPrefixF7 = 3 };

struct TableBuilder {
    TokenHandlerRows rows;

    // A token code: a one-byte token, or a prefix and its second byte.
    TokenHandlerRow& Row(unsigned code)
    {
        // The high byte picks the sub-table and the low byte the row: 0x7F51 is row 0x51 of the
        // 0x7F sub-table, while '5' (0x35) has high byte 0 and is row 0x35 of the one-byte one.
        // TokenHandlerRowOf repeats this mapping for cells, so a new prefix has to be added in
        // both.
        switch (code >> 8) {
        case 0x7F: return rows[kPrefix7F][code & 0xFF];
        case 0xF9: return rows[kPrefixF9][code & 0xFF];
        case 0xF7: return rows[kPrefixF7][code & 0xFF];
        default: return rows[kOneByte][code & 0xFF];
        }
    }

    // The cast erases the handler's signature, leaving the kind as its only record. The compiler
    // can't catch a kind that doesn't fit the handler; the call would then go through the wrong
    // function type, which is undefined. Setting a code again overwrites its row.
    template <class Handler>
    void Set(unsigned code, TokenCallKind kind, Handler h)
    {
        Row(code).kind = kind;
        Row(code).handler = reinterpret_cast<void (*)()>(h);
    }

    // Both ends are included: 0x7F6A to 0x7F6F fills six rows.
    template <class Handler>
    void Range(unsigned first, unsigned last, TokenCallKind kind, Handler h)
    {
        for (unsigned code = first; code <= last; ++code) Set(code, kind, h);
    }

    template <class Handler>
    void List(std::initializer_list<unsigned> codes, TokenCallKind kind, Handler h)
    {
        for (unsigned code : codes) Set(code, kind, h);
    }
};

void AddOperands(TableBuilder& t)
{
    t.Range('0', '9', kCallRead, &NumberOperand);
    t.List({'.', 0x0F}, kCallRead, &NumberOperand);
    t.Range(0x1A, 0x1F, kCallRead, &NumberOperand);
    t.Set(0xB4, kCallRead, &BinNumberOperand);
    t.Set(0x94, kCallRead, &DecNumberOperand);
    t.Set(0x84, kCallRead, &HexNumberOperand);
    t.Set(0xA4, kCallRead, &OctNumberOperand);
    t.Range('A', 'Z', kCallReadStacks, &LetterOperand);
    // X, Y and T must come after the 'A' to 'Z' range, which has just given them LetterOperand;
    // set earlier, they would be overwritten by it.
    t.Set('X', kCallReadStacks, &XVarOperand);
    t.Set('Y', kCallReadStacks, &YVarOperand);
    t.Set('T', kCallReadStacks, &TVarOperand);
    t.Set(0xCE, kCallResult, &ThetaVarOperand);
    t.Set(0xCD, kCallResult, &RVarOperand);
    t.Set('$', kCallReadStacks, &CellRefOperand);
    t.Set('{', kCallReadStacks, &ListLiteral);
    t.Set('[', kCallReadStacks, &MatrixLiteral);
    t.Set(0x7F51, kCallReadStacks, &ListOperand);
    t.Range(0x7F6A, 0x7F6F, kCallReadStacks, &ListOperand);
    t.Set(0x7F40, kCallReadStacks, &MatOperand);
    t.Set(0xC0, kCallResult, &AnsOperand);
    t.Set(0xD0, kCallResult, &PiOperand);
    t.Set(0x7F50, kCallResult, &ImaginaryUnitOperand);
    t.Set(0xC1, kCallRead, &RandomCommand); // Ran#
}

// The range, window, finance, recursion and system matrix handlers look the token up again in
// tables of their own. A code added here without an entry there ends in System ERROR.
void AddSystemVariables(TableBuilder& t)
{
    t.Set(0x7F8F, kCallResult, &GetkeyOperand);
    t.Set(0x8E, kCallResult, &ModeListOperand);
    t.List({0x8F, 0x9E, 0x9F, 0xAD, 0xAE, 0xAF, 0xBD, 0xBE, 0xBF, 0xCF, 0xDF, 0x7F1D, 0x7F1E, 0x7F1F, 0x7F97,
            0x7F98, 0x7FD6, 0x7FDD},
           kCallToken, &GetStatResultVar);
    t.Range(0xC2, 0xCA, kCallToken, &GetStatResultVar);
    t.Range(0x7F76, 0x7F7D, kCallToken, &GetStatResultVar);
    // The codes are listed singly because they have gaps: 0x7F03 and 0x7F07 are not window fields,
    // and field 3 has its token under the other prefix, 0xF921.
    t.List({0x7F00, 0x7F01, 0x7F02, 0x7F04, 0x7F05, 0x7F06, 0x7F08, 0x7F09, 0x7F0A, 0xF921}, kCallToken,
           &ViewWindowVar);
    t.List({0x7F10, 0x7F11, 0x7F12, 0x7F14, 0x7F15, 0x7F16, 0x7F18, 0x7F19, 0x7F1A, 0xF922}, kCallToken,
           &RightViewWindowVar);
    t.List({0x7F0B, 0x7F0C}, kCallToken, &ZoomFactorVar);
    t.Range(0x7F0D, 0x7F0F, kCallToken, &DynaRangeVar);
    t.Range(0x7F91, 0x7F93, kCallToken, &TableRangeVar);
    t.List({0x7F60, 0x7F61, 0x7F62, 0x7F63, 0x7F90, 0x7F94}, kCallToken, &SystemMatrixOperand);
    // This handler needs the flags because some of its tokens are valid only at certain levels:
    // 0x7F95 maps to read code 1 and is always admitted, but 0x7FA0 maps to 0x110, above 0xFF, and
    // gives Syntax ERROR unless the recursion terms flag is set.
    t.List({0x7F95, 0x7F96, 0x7FA0, 0x7FA1, 0xF912, 0xF913}, kCallTokenFlags, &RecursionVar);
    t.Range(0x7FA3, 0x7FA8, kCallTokenFlags, &RecursionVar);
    t.Range(0x7FAA, 0x7FAE, kCallTokenFlags, &RecursionVar);
    t.Range(0xF915, 0xF918, kCallTokenFlags, &RecursionVar);
    t.Range(0x7F64, 0x7F68, kCallToken, &FinanceVar);
    t.List({0x7FCC, 0x7FCD}, kCallToken, &FinanceVar);
}

// The functions with arguments and the calls of stored functions.
void AddFunctions(TableBuilder& t)
{
    t.Range(0x14, 0x19, kCallReadStacks, &FunctionMemoryCall); // f1-f6
    t.Range(0x7FF0, 0x7FF4, kCallReadStacks, &FunctionMemoryCall);
    t.Set(0xF91B, kCallReadStacks, &FunctionMemoryCall);
    t.List({0x80, 0xA0}, kCallReadStacks, &PolRecFunction);
    t.Set(0x8D, kCallReadStacks, &IntegralFunction);
    t.List({0x7F20, 0x7F2D, 0x7F2E, 0x7F2F}, kCallReadStacks, &ListStatFunction);
    // The full kind passes the evaluator flags on top of the read position, cell and stacks.
    t.Set(0x7F26, kCallFull, &DerivativeFunction);
    t.Set(0x7F27, kCallFull, &SecondDerivativeFunction);
    t.Set(0x7F28, kCallReadStacks, &SolveFunction);
    t.Set(0x7F29, kCallReadStacks, &SigmaFunction);
    t.List({0x7F2A, 0x7F2B}, kCallReadStacks, &FMinMaxFunction);
    t.Set(0x7F2C, kCallReadStacks, &SeqFunction);
    t.Set(0x7F49, kCallReadStacks, &AugmentFunction);
    t.Set(0x7F4A, kCallReadStacks, &ListToMatFunction);
    t.Set(0x7F4B, kCallReadStacks, &MatToListFunction);
    t.Set(0x7F52, kCallReadStacks, &DeltaListFunction);
    t.Set(0x7F85, kCallReadStacks, &LogabFunction);
    t.Set(0x7F86, kCallReadStacks, &RndFixFunction);
    t.Range(0x7FE9, 0x7FEE, kCallRead, &CellRangeStatFunction);
    t.Set(0x7FEF, kCallFull, &CellIfFunction);
    t.Set(0xF7AF, kCallReadStacks, &PxlTestFunction);
}

// Operators and prefix functions that never stand in operand position in a
// well-formed text.
void AddSystemErrorRows(TableBuilder& t)
{
    // These rows differ from unnamed ones only in the error: System ERROR instead of Syntax ERROR.
    // The null handler is never called, since CallTokenHandler answers this kind from its default
    // branch.
    for (unsigned code : {0x7F21u, 0x7F22u, 0x7F23u, 0x7F24u, 0x7F25u, 0x7FB0u, 0x7FB1u, 0x7FB2u, 0x7FB3u}) {
        t.Row(code).kind = kCallSystemError;
        t.Row(code).handler = nullptr;
    }
}

// Being a local static, the table is filled on first use, so a ReplaceTokenHandlerRow call made
// during another file's static initialisation still finds it complete.
TableBuilder& Built()
{
    static TableBuilder table = [] {
        TableBuilder t{};
        AddOperands(t);
        AddSystemVariables(t);
        AddFunctions(t);
        AddSystemErrorRows(t);
        return t;
    }();
    return table;
}

// Undoes the cast made in Set. The call is defined only if Fn is the handler's original type,
// which the row's kind has to guarantee.
template <class Fn>
Fn As(const TokenHandlerRow* row)
{
    return reinterpret_cast<Fn>(row->handler);
}

} // namespace

// A read-only view of the builder's own rows, not a copy, so a replaced row shows here at once.
const TokenHandlerRows& TokenHandlerTable = Built().rows;

// Swaps kind and handler as one row and returns the old one; passing that back with the same code
// restores it.
TokenHandlerRow ReplaceTokenHandlerRow(unsigned code, TokenHandlerRow row)
{
    TokenHandlerRow& target = Built().Row(code);
    const TokenHandlerRow previous = target;
    target = row;
    return previous;
}

const TokenHandlerRow* TokenHandlerRowOf(const TokenCell* cell)
{
    // The second byte counts only after one of the three prefixes; for other leads it is ignored.
    switch (cell->lead) {
    case 0x7F: return &TokenHandlerTable[kPrefix7F][cell->second];
    case 0xF9: return &TokenHandlerTable[kPrefixF9][cell->second];
    case 0xF7: return &TokenHandlerTable[kPrefixF7][cell->second];
    default: return &TokenHandlerTable[kOneByte][cell->lead];
    }
}

int CallTokenHandler(const TokenHandlerRow* row, const TokByte** readPos, TokenCell* cell, complex_bcd* result,
                     EvalStacks* stacks, std::uint32_t flags)
{
    // Set only by the kinds whose handlers get no read position; the others return directly, so
    // the step to the next token below is skipped for them.
    int ok = 0;
    switch (row->kind) {
    case kCallSyntaxError: return EvalErrSyntax(result);
    case kCallToken: ok = As<TokenHandlerToken>(row)(result, cell); break;
    case kCallRead: return As<TokenHandlerRead>(row)(result, readPos, cell);
    case kCallReadStacks: return As<TokenHandlerReadStacks>(row)(result, readPos, cell, stacks);
    case kCallResult: ok = As<TokenHandlerResult>(row)(result); break;
    case kCallFlags: ok = As<TokenHandlerFlags>(row)(result, flags); break;
    case kCallTokenFlags: ok = As<TokenHandlerTokenFlags>(row)(result, cell, flags); break;
    case kCallFull: return As<TokenHandlerFull>(row)(result, readPos, cell, stacks, flags);
    default: return EvalErrSystem(result); // kind 0 and the unused kinds
    }
    // Moves on only after success, so after an error the cell still holds the token that failed.
    // For 0x7F0B, ZoomFactorVar leaves the factor in the result and returns 1, and the cell then
    // receives the token after it.
    if (ok) NextToken(cell, readPos);
    return ok;
}
