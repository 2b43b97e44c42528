// EvalExprCore reads operand, operator, operand ... and reduces by binding
// level; nested levels (brackets, arguments of handlers) share the stacks and
// are separated by markers on the operator stack.
#include "calcsys/eval/EvalCore.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/EvalReducers.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/TokenHandlerTable.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/KeyQueue.h"

namespace eval_core {
namespace {

constexpr std::uint8_t kTokPlus = 0x89;
constexpr std::uint8_t kTokMinus = 0x99;
constexpr std::uint8_t kTokOpenBracket = '(';
constexpr std::uint8_t kTokOpenSquare = '[';
constexpr int kLevelNever = 255;
constexpr int kMaxArgumentLevels = 4; // a fifth 0x80 marker is refused

// Later assignments overwrite earlier ones, so the broad ranges must come first: '<' gets 3 from
// the first loop and its final level 8 further down.
constexpr std::array<std::uint8_t, 256> BuildPrecedenceTable()
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 0x80; ++b) t[b] = 3;
    for (int b = 0x80; b < 0x100; ++b) t[b] = kLevelNever;
    for (int row = 0x80; row <= 0xB0; row += 0x10)
        for (int b = row + 1; b <= row + 7; ++b) t[b] = 3; // prefix functions
    // At 3 a prefix function waits for a power at 0 but is applied before a division at 6, so Intg
    // 7÷2 gives 3.5, not 3.
    t[0xDE] = 3;                                            // Intg
    t[0xA8] = t[0xB8] = kLevelPower;
    t[0xBB] = kLevelFractionMark;
    // Both marks are pushed over a division at 6. At 2 this one also goes over a prefix function
    // at 3, while the one at 4 has that function applied first.
    t[kTokImplicitValue] = 2;
    t[kTokImplicitFunction] = 4;
    t[0x88] = t[0x98] = 5;
    t[0xA9] = t[0xB9] = 6;
    t[kTokPlus] = t[kTokMinus] = 7;
    for (int b : {0x10, 0x11, 0x12, int('<'), int('='), int('>')}) t[b] = 8;
    t[0xBA] = 9;
    t[0x8A] = t[0x9A] = t[0xAA] = 10;
    t['('] = kLevelOpening;
    for (int b = 0xFB; b <= 0xFE; ++b) t[b] = kLevelOpening; // P( Q( R( t(
    return t;
}

bool IsSingle(const TokenCell* cell, std::uint8_t token) { return cell->lead == token; }

// Unary '+' is skipped, '-' becomes the negation sign.
void ReadOperandSign(const TokByte** readPos, TokenCell* cell)
{
    while (IsSingle(cell, kTokPlus)) NextToken(cell, readPos);
    // Only the cell changes, not the text. RunLevel pushes the negation like a prefix function and
    // calls this again, so a run of signs is taken one minus at a time.
    if (IsSingle(cell, kTokMinus)) cell->lead = kTokNegate;
}

// Single-byte marker tokens on the operator stack, walked from the top so
// that the second byte of a two-byte token is never taken for one.
int CountMarkers(const OperatorStack* ops, std::uint8_t marker)
{
    int n = 0;
    for (int i = ops->count - 1; i >= 0; --i) {
        // The lead byte of a two-byte token lies above its second byte, so the downward walk meets
        // it first and can step over the other.
        if (TokIsLeadByte(ops->bytes[i])) {
            --i;
            continue;
        }
        if (ops->bytes[i] == marker) ++n;
    }
    return n;
}

int OpenLevel(EvalStacks* stacks, std::uint32_t flags, complex_bcd* result)
{
    std::uint8_t marker = 0;
    if (flags & kEvalCalculusLevel) {
        // The whole stack is searched, so a calculus level is refused even when other levels lie
        // between it and the outer one.
        if (CountMarkers(stacks->operators, kCalculusLevelMarker) > 0) return EvalErrSyntax(result);
        marker = kCalculusLevelMarker;
    } else if (flags & (kEvalOpenLevel1 | kEvalOpenLevel2 | kEvalOpenLevel8)) {
        marker = kLevelMarker;
    } else if (flags & kEvalArgumentLevel) {
        if (CountMarkers(stacks->operators, kArgumentLevelMarker) > kMaxArgumentLevels) return EvalErrStack(result);
        marker = kArgumentLevelMarker;
    }
    if (marker == 0) return 1;
    const TokenCell cell{marker, marker};
    return PushOperator(&cell, stacks->operators) ? 1 : EvalErrStack(result);
}

// Step 9: reduce to the level's marker (or the empty stack).
int CloseLevel(complex_bcd* result, EvalStacks* stacks, std::uint32_t flags)
{
    TokenCell op;
    while (PopOperator(stacks->operators, &op)) {
        if (IsArgFunctionToken(&op)) break;
        // A '(' still open at the end of the expression passes through here without changing the
        // value, so 2×(3+4 reduces to 7, then to 14.
        if (!ApplyPoppedOperator(&op, result, stacks, flags)) return 0;
    }
    return 1;
}

bool IsOperandContinuation(const TokenCell* cell)
{
    return IsOperandStart(cell) || IsPrefixFuncToken(cell) || IsArgFunctionToken(cell);
}

// Steps 3 to 9; 1 when the level is closed with the value in the result.
int RunLevel(const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks, std::uint32_t flags)
{
    for (;;) {
        ReadOperandSign(readPos, cell);
        // Prefix functions are pushed without comparing levels, since none of them has its operand
        // yet; the last one read is therefore applied first.
        while (!IsOperandStart(cell)) {
            if (!IsPrefixFuncToken(cell)) return EvalErrSyntax(result);
            if (!PushOperator(cell, stacks->operators)) return EvalErrStack(result);
            NextToken(cell, readPos);
            if (IsExprEndToken(cell)) return EvalErrSyntax(result);
            ReadOperandSign(readPos, cell);
        }
        if ((flags & kEvalNoMatrixOperand) && (IsSingle(cell, kTokOpenSquare) || IsMatToken(cell)))
            return EvalErrSyntax(result);
        if (!CallTokenHandler(TokenHandlerRowOf(cell), readPos, cell, result, stacks, flags)) return 0;

        if (!CheckAfterOperand(cell)) return EvalFailFreeing(result, EvalErrSyntax);
        if (IsExprEndToken(cell)) return CloseLevel(result, stacks, flags);
        if (IsPostfixToken(cell)) {
            const int closed = ApplyClosingAndPostfix(readPos, cell, result, stacks, flags);
            // When ')' ends the level, CloseBracket has already popped the level's marker and
            // answers 2. Calling CloseLevel as well would reduce operators that belong to the
            // enclosing level.
            if (closed != 1) return closed == 2 ? 1 : 0;
            if (IsExprEndToken(cell)) return CloseLevel(result, stacks, flags);
        }
        if (!IsInfixOpToken(cell)) return EvalFailFreeing(result, EvalErrSyntax);

        while (!CanPushOperator(cell, stacks->operators)) {
            TokenCell op;
            // The answer needs no check: CanPushOperator gives 1 for an empty stack, so there is
            // an operator to pop whenever this loop runs.
            PopOperator(stacks->operators, &op);
            if (!ApplyPoppedOperator(&op, result, stacks, flags)) return 0;
        }
        if (!PushOperator(cell, stacks->operators)) return EvalFailFreeing(result, EvalErrStack);
        // Each infix operator goes on with its left operand, because ApplyPoppedOperator pops one
        // value for it. Until this push succeeds the operand is still owned by the result cell,
        // hence the freeing on failure.
        if (!ValueStackPush(result, stacks->values)) return EvalFailFreeing(result, EvalErrStack);
        // An implicit mark stands for no token in the text; reading on with NextToken would lose
        // the operand that follows it.
        if (cell->lead == kTokImplicitValue || cell->lead == kTokImplicitFunction)
            ReReadToken(cell, readPos, *readPos - 2); // the operand token the mark replaced
        else
            NextToken(cell, readPos);
        ReadOperandSign(readPos, cell);
        // The left operand now belongs to the value stack and is released by the unwinding in
        // EvalExprCore, so it must not be freed here too.
        if (!IsOperandContinuation(cell)) return EvalErrSyntax(result);
    }
}

// Step 11: the kinds of result the flags allow.
int CheckResultKind(complex_bcd* result, std::uint32_t flags)
{
    // The comparison is exact: 0x8F00 allows the same four kinds but does not match, so its
    // conversion to decimals below still takes place.
    if (((flags >> 8) & 0xFF) == 0x0F) return 1;
    const int kind = ValueKind(result);
    // The flag is tested apart from the kind, so a list with complex cells needs both
    // kEvalAllowList and kEvalAllowComplex.
    const bool complex = (result->re.b[0] & kValueComplexFlag) != 0;
    const bool refused = (complex && !(flags & kEvalAllowComplex)) || (kind == 2 && !(flags & kEvalAllowList)) ||
                         (kind == 3 && !(flags & kEvalAllowMatrix)) || (kind == 1 && !(flags & kEvalAllowScalar));
    if (refused) return EvalFailFreeing(result, EvalErrMath);
    if (flags & kEvalToDecimal) ValueToDecimal(result, result);
    return 1;
}

int EvaluateOutermost(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int readFirst,
                      std::uint32_t flags, bool pushBracket)
{
    // Cleared first so that a bit left by an earlier evaluation cannot move the read position when
    // this one fails.
    SetupSetByte(SETUP_EVAL_STATE, SetupGetByte(SETUP_EVAL_STATE) & ~kEvalInsideCall);
    BreakEnable();
    if (readFirst) {
        cell->lead = '0';
        NextToken(cell, readPos);
    }
    ValueStack values{};
    OperatorStack operators{};
    CallStack calls{};
    EvalStacks stacks{&values, &operators, &calls};
    // Gives a ')' in the text a bracket to match, so that evaluation continues behind it: 2+3)×4
    // becomes 20 instead of stopping at 5.
    if (pushBracket) {
        const TokenCell open{kTokOpenBracket, kTokOpenBracket};
        PushOperator(&open, &operators);
    }
    const int ok = EvalExprCore(readPos, cell, result, &stacks, flags);
    if (!ok && (SetupGetByte(SETUP_EVAL_STATE) & kEvalInsideCall)) {
        // The failure happened in a called text: point back into the caller's.
        if (EvalCallReturnPosition() != nullptr) *readPos = EvalCallReturnPosition();
        SetupSetByte(SETUP_EVAL_STATE, SetupGetByte(SETUP_EVAL_STATE) & ~kEvalInsideCall);
    }
    return ok;
}

} // namespace
} // namespace eval_core

const std::array<std::uint8_t, 256> OperatorPrecedenceTable = eval_core::BuildPrecedenceTable();

int OperatorPrecedence(const TokenCell* cell)
{
    if (IsArgFunctionToken(cell)) return kLevelOpening;
    if (cell->lead == 0x7F) {
        switch (cell->second) {
        case 0x54: return 5;  // angle sign
        case 0xB0: return 9;  // And
        case 0xB1: return 10; // Or
        default: return 3;
        }
    }
    if (TokIsLeadByte(cell->lead)) return eval_core::kLevelNever;
    return OperatorPrecedenceTable[cell->lead];
}

int CanPushOperator(const TokenCell* incoming, const OperatorStack* stack)
{
    TokenCell top;
    if (!TopOperator(stack, &top) || top.lead == kLevelMarker) return 1;
    const int topLevel = OperatorPrecedence(&top);
    // An opening bracket or marker shields everything below it, which ends the reducing loop in
    // RunLevel even for the loosest operator.
    if (topLevel == kLevelOpening) return 1;
    const bool topFraction = top.lead == kTokFractionMark;
    // Both marks must be on the stack together for ApplyFractionMark to see a mixed number: 1⌟2⌟3
    // is 1+2/3, whereas reducing from the left would give 1/6.
    if (topFraction && incoming->lead == kTokFractionMark) return 1; // fraction marks chain
    const int level = OperatorPrecedence(incoming);
    if (topFraction) return level == kLevelPower ? 1 : 0;
    // Equal levels reduce first and so group from the left: 8÷4÷2 is 2÷2 = 1, and 2^3^2 is 8^2 =
    // 64.
    return level < topLevel ? 1 : 0;
}

int EvalExprCore(const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks,
                 std::uint32_t flags)
{
    // Taken before OpenLevel, so that going back to these counts also removes the level's marker.
    const int savedValues = stacks->values->count;
    const int savedOperators = stacks->operators->count;
    const int savedCalls = stacks->calls->count;
    if (BreakPressed()) return EvalErrBreak(result);
    result->re.b[0] = 0;
    if (!eval_core::OpenLevel(stacks, flags, result)) return 0;
    // Dropped once the marker is pushed; otherwise 0x2F00 would miss the exact 0x0F test in
    // CheckResultKind.
    flags &= ~static_cast<std::uint32_t>(kEvalArgumentLevel);
    if (!eval_core::RunLevel(readPos, cell, result, stacks, flags)) {
        // Values may hold temporary lists or matrices, so they are unwound by a call that frees
        // them; for the other two stacks resetting the count is enough.
        ValueStackUnwind(stacks->values, savedValues);
        stacks->operators->count = static_cast<std::uint8_t>(savedOperators);
        stacks->calls->count = static_cast<std::uint8_t>(savedCalls);
        return 0;
    }
    return eval_core::CheckResultKind(result, flags);
}

int EvalExpression(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int readFirst)
{
    return eval_core::EvaluateOutermost(readPos, cell, result, readFirst, kEvalAnyResult, false);
}

int EvalExpressionEx(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int readFirst,
                     std::uint32_t flags)
{
    result->re.b[0] = 0;
    return eval_core::EvaluateOutermost(readPos, cell, result, readFirst, flags, (flags & kEvalAfterBracket) != 0);
}
