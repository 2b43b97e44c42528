// The call stack of function-memory and graph-function calls: the evaluation
// state bits of setup byte 59, the setup bytes 12-15 that the evaluator never
// writes, and the read position after a failure inside a call.
#include "EvalText.h"

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/TokenHandlerTable.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

#include <array>

namespace eval_call_stack_test {

namespace {

constexpr std::uint8_t kFunctionMemory1 = 0x14;

std::array<std::uint8_t, 4> SavedPositionBytes()
{
    return {SetupGetByte(12), SetupGetByte(13), SetupGetByte(14), SetupGetByte(15)};
}

// The called text of the stand-in function-memory handler.
EvalText calledText;

// Evaluates calledText as the function memory's value, the way a call does:
// the caller's position is pushed, the called text read, and on success the
// caller's position popped and read on.
int CallStandIn(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    if (!PushCall(*readPos, stacks->calls)) return 0;
    *readPos = calledText.data();
    cell->lead = '0';
    NextToken(cell, readPos);
    if (!EvalExprCore(readPos, cell, result, stacks, 0x2900)) return 0;
    const TokByte* back = nullptr;
    PopCall(stacks->calls, &back);
    *readPos = back;
    cell->lead = '0'; // the called text's end token is no end of the caller's
    NextToken(cell, readPos);
    return 1;
}

class EvalCallStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        for (int i = 12; i <= 15; ++i) SetupSetByte(i, static_cast<std::uint8_t>(0xA0 + i));
        TokenHandlerRow row;
        row.kind = kCallReadStacks;
        row.handler = reinterpret_cast<void (*)()>(static_cast<TokenHandlerReadStacks>(&CallStandIn));
        saved = ReplaceTokenHandlerRow(kFunctionMemory1, row);
    }
    void TearDown() override
    {
        ReplaceTokenHandlerRow(kFunctionMemory1, saved);
        SetupInitAll();
    }
    TokenHandlerRow saved;
};

TEST_F(EvalCallStack, PopThatEmptiesTheStackClearsOnlyBitZero)
{
    SetupSetByte(SETUP_EVAL_STATE, kEvalRelationEnds | kEvalDocumentLine);
    const auto before = SavedPositionBytes();
    CallStack calls{};
    const TokByte text[] = {'1', '2', 0};
    ASSERT_EQ(PushCall(text, &calls), 1);
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE), kEvalRelationEnds | kEvalDocumentLine | kEvalInsideCall);
    ASSERT_EQ(PushCall(text + 1, &calls), 1);
    EXPECT_EQ(EvalCallReturnPosition(), text);
    const TokByte* out = nullptr;
    ASSERT_EQ(PopCall(&calls, &out), 1);
    EXPECT_EQ(out, text + 1);
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE) & kEvalInsideCall, kEvalInsideCall);
    ASSERT_EQ(PopCall(&calls, &out), 1);
    EXPECT_EQ(out, text);
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE), kEvalRelationEnds | kEvalDocumentLine);
    EXPECT_EQ(PopCall(&calls, &out), 0);
    EXPECT_EQ(SavedPositionBytes(), before);
}

TEST_F(EvalCallStack, HoldsTenPositions)
{
    CallStack calls{};
    const TokByte text[] = {0};
    for (int i = 0; i < kCallStackEntries; ++i) ASSERT_EQ(PushCall(text, &calls), 1);
    EXPECT_EQ(PushCall(text, &calls), 0);
    EXPECT_EQ(calls.count, kCallStackEntries);
}

TEST_F(EvalCallStack, ACallInsideAnExpression)
{
    calledText = Tokens("2*3");
    SetupSetByte(SETUP_EVAL_STATE, kEvalRelationEnds | kEvalDocumentLine);
    const auto before = SavedPositionBytes();
    const EvalOutcome o = Evaluate(Tokens("1+\x14+1"));
    ASSERT_EQ(o.ok, 1) << ValueErrorCode(&o.value);
    EXPECT_NEAR(AsDouble(o.value), 8, 1e-12);
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE), kEvalRelationEnds | kEvalDocumentLine);
    EXPECT_EQ(SavedPositionBytes(), before);
}

TEST_F(EvalCallStack, FailureInsideACallReturnsToTheCallersText)
{
    calledText = Tokens("2*(3/0)");
    const auto before = SavedPositionBytes();
    const EvalText outer = Tokens("1+\x14+1");
    const TokByte* pos = outer.data();
    TokenCell cell{};
    complex_bcd result{};
    EXPECT_EQ(EvalExpression(&pos, &cell, &result, 1), 0);
    EXPECT_EQ(ValueErrorCode(&result), kErrMath);
    EXPECT_EQ(pos, outer.data() + 3); // just behind the call token
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE) & kEvalInsideCall, 0);
    EXPECT_EQ(SavedPositionBytes(), before);
}

} // namespace

}  // namespace eval_call_stack_test
