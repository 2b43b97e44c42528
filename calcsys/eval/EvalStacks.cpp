/*
 * Keeps operands, operators and call return positions in fixed arrays, each filled upward with
 * count as the next free slot. An operand or operator may span two slots, so a push checks room
 * for all of it before writing, and a pop works out from the top how many to take. The call stack
 * also sets kEvalInsideCall when it leaves empty and clears it on draining.
 */
#include "calcsys/eval/EvalStacks.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/SetupArea.h"

#include <cstring>

namespace {

constexpr std::uint8_t kSecondHalf = 0x80;

// The outer read position of the first call; kept here instead of the setup
// area, since the setup area travels inside memory images.
const TokByte* callReturnPosition = nullptr;

// Both entries must carry bit 7; a marked entry without a marked one below it pops as a real
// value.
bool IsSecondHalf(const ValueStack* s, int top)
{
    return top >= 1 && (s->entries[top].b[0] & kSecondHalf) && (s->entries[top - 1].b[0] & kSecondHalf);
}

} // namespace

int ValueStackPush(const complex_bcd* value, ValueStack* stack)
{
    const bool complex = (value->re.b[0] & kValueComplexFlag) != 0;
    const int need = complex ? 2 : 1;
    // Refusing before the first write keeps a complex value from being stored by half: with count
    // 9 a real still fits, a complex needs 11 and fails.
    if (stack->count + need > kValueStackEntries)
        return 0;
    stack->entries[stack->count++] = value->re;
    if (complex) {
        stack->entries[stack->count] = value->im;
        stack->entries[stack->count++].b[0] |= kSecondHalf;
    }
    return 1;
}

int ValueStackPop(complex_bcd* out, ValueStack* stack)
{
    if (stack->count == 0)
        return 0;
    const int top = stack->count - 1;
    std::memset(out, 0, sizeof *out);
    if (IsSecondHalf(stack, top)) {
        out->re = stack->entries[top - 1];
        out->im = stack->entries[top];
        out->im.b[0] &= static_cast<std::uint8_t>(~kSecondHalf);
        stack->count -= 2;
        return 1;
    }
    out->re = stack->entries[top];
    stack->count -= 1;
    return 1;
}

int PushOperator(const TokenCell* cell, OperatorStack* stack)
{
    const bool two = TokIsLeadByte(cell->lead) != 0;
    const int need = two ? 2 : 1;
    if (stack->count + need > kOperatorStackBytes)
        return 0;
    // The lead goes on top because the top byte alone tells a pop whether another byte belongs to
    // it: F9 1B is stored as 1B, F9.
    if (two)
        stack->bytes[stack->count++] = cell->second;
    stack->bytes[stack->count++] = cell->lead;
    return 1;
}

int TopOperator(const OperatorStack* stack, TokenCell* out)
{
    if (stack->count == 0)
        return 0;
    const std::uint8_t top = stack->bytes[stack->count - 1];
    out->lead = top;
    out->second = (TokIsLeadByte(top) && stack->count >= 2) ? stack->bytes[stack->count - 2] : top;
    return 1;
}

int PopOperator(OperatorStack* stack, TokenCell* out)
{
    if (!TopOperator(stack, out))
        return 0;
    const bool two = TokIsLeadByte(out->lead) && stack->count >= 2;
    stack->count -= two ? 2 : 1;
    // An empty stack answers 0 too, but only the marker case has filled out.
    return out->lead == kLevelMarker ? 0 : 1;
}

int PushCall(const TokByte* position, CallStack* stack)
{
    if (stack->count >= kCallStackEntries)
        return 0;
    // Nested calls leave the outer position alone, and PopCall does not clear it, so it stays
    // readable after the stack has drained.
    if (stack->count == 0) {
        SetupSetByte(SETUP_EVAL_STATE, SetupGetByte(SETUP_EVAL_STATE) | kEvalInsideCall);
        callReturnPosition = position;
    }
    stack->positions[stack->count++] = position;
    return 1;
}

int PopCall(CallStack* stack, const TokByte** out)
{
    if (stack->count == 0)
        return 0;
    *out = stack->positions[--stack->count];
    if (stack->count == 0)
        SetupSetByte(SETUP_EVAL_STATE, SetupGetByte(SETUP_EVAL_STATE) & ~kEvalInsideCall);
    return 1;
}

const TokByte* EvalCallReturnPosition() { return callReturnPosition; }

void ValueStackUnwind(ValueStack* stack, int count)
{
    // Popping whole values keeps both halves of a complex together, so the list or matrix
    // reference in the real part reaches FreeTempValue.
    while (stack->count > count) {
        complex_bcd v{};
        ValueStackPop(&v, stack);
        FreeTempValue(&v.re);
    }
    if (stack->count < count)
        stack->count = static_cast<std::uint8_t>(count);
}
