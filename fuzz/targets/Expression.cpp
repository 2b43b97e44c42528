// Token texts of any bytes through the expression evaluator, as programs and
// received images hand them over: under a Mode, folder and graph state the
// plan chooses, with List 1 and Mat A stored. The evaluation ends on every
// text with 1 and a value or 0 and an error value, the stacks are back at the
// counts they started from, and no handle-heap block is left over once the
// result is freed.
#include <string>
#include <vector>

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/EvaluatorValues.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace expression {

namespace {

constexpr std::size_t kMaxText = 2048;

// The option words the evaluator's callers use.
constexpr std::uint32_t kFlags[] = {0x0F00, 0x0101, 0x8101, 0x0102, 0x0901, 0x2900, 0x8104, 0x0B04, 0x8704, 0x0908};
constexpr std::uint8_t kModes[] = {0, 1, 9, 15, 7};

void Prepare(KesFuzzInput& plan)
{
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    AlphaClearAll();
    KeyQueueReset();
    ListCreate(0, 1, 3);
    MatCreate(1, 2, 2);
    const std::uint8_t options = plan.Byte();
    SetupSetByte(SETUP_MODE, kModes[options % 5]);
    SetCurrentFolder((options & 0x08) ? "@SSHEET" : "main");
    SetupSetByte(kSetupGraphVariables, static_cast<std::uint8_t>(plan.Byte() & 0x1F));
    SetupSetByte(kSetupEvalState, static_cast<std::uint8_t>((options >> 4) & (kEvalRelationEnds | kEvalDocumentLine)));
}

} // namespace

KES_FUZZ_TARGET(Expression)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    Prepare(plan);
    const std::uint8_t choice = plan.Byte();
    const std::uint32_t flags = kFlags[choice % (sizeof kFlags / sizeof kFlags[0])];
    const bool afterBracket = (choice & 0x80) != 0;
    std::string bytes = plan.Bytes(kMaxText);
    std::vector<TokByte> text(bytes.begin(), bytes.end());
    text.push_back(0);
    text.push_back(0); // a lead byte at the end still finds its second byte

    ValueStack values{};
    OperatorStack operators{};
    CallStack calls{};
    EvalStacks stacks{&values, &operators, &calls};
    if (afterBracket) {
        const TokenCell open{'(', '('};
        PushOperator(&open, &operators);
    }
    const int startOperators = operators.count;
    const TokByte* pos = text.data();
    TokenCell cell{'0', 0};
    NextToken(&cell, &pos);
    complex_bcd result{};
    const int ok = EvalExprCore(&pos, &cell, &result, &stacks, flags);

    KES_FUZZ_CHECK(pos >= text.data() && pos < text.data() + text.size());
    KES_FUZZ_CHECK(values.count == 0);
    KES_FUZZ_CHECK(calls.count == 0);
    KES_FUZZ_CHECK(ok == 1 ? operators.count <= startOperators : operators.count == startOperators);
    KES_FUZZ_CHECK((ok == 1) == (ValueErrorCode(&result) == 0) || IsCurrentFolder("@SSHEET"));
    if (ok == 1) FreeTempValue(&result.re);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    SetCurrentFolder("main");
    SetupInitAll();
    return 0;
}

}  // namespace expression
