// Test helpers for the numerical methods: a worker is called as its handler
// will call it, with fresh evaluator stacks and the read position and token
// cell on the expression's first token. Num, Value and BreakKey come from
// the list helpers.
#pragma once

#include "../../eval/EvalText.h"
#include "../ListArrays.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/eval/methods/MethodEval.h"
#include "calcsys/shell/KeyQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

// One expression text with the evaluator's position on its first token.
struct MethodText {
    EvalText text;
    const TokByte* pos = nullptr;
    TokenCell cell{'0', 0};
    ValueStack values{};
    OperatorStack operators{};
    CallStack calls{};
    EvalStacks stacks{&values, &operators, &calls};

    explicit MethodText(const std::string& standIns) : MethodText(Tokens(standIns)) {}
    // Token bytes as they are, terminator included.
    explicit MethodText(EvalText bytes) : text(std::move(bytes))
    {
        pos = text.data();
        NextToken(&cell, &pos);
    }
    MethodText(const MethodText&) = delete;
    MethodText& operator=(const MethodText&) = delete;

    std::size_t Offset() const { return static_cast<std::size_t>(pos - text.data()); }
};

inline complex_bcd Letter(unsigned letter)
{
    complex_bcd v{};
    AlphaGet(letter, &v);
    return v;
}

// Fresh evaluator state; a test that leaves a heap block behind fails.
class MethodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        ResetMethodEvaluationCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(HeapSlotsInUse(), 0) << "a work buffer or temporary was left in the handle heap";
        BreakDisable();
        KeyQueueReset();
        SetupInitAll();
    }
};

#define EXPECT_CLOSE(value, expected) \
    EXPECT_NEAR(AsDouble(value), (expected), 1e-9 * (1 + std::fabs(static_cast<double>(expected))))
