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
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphFunctions.h"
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
// Type words of stored graph functions: each the calls accept, none, and
// two that no call accepts.
constexpr std::uint16_t kGraphTypes[] = {0x108, 0x188, 0x198, 0x1A8, 0x1B8, 0x40A, 0x409, 0x209, 0, 0x30A};
constexpr std::size_t kMaxStoredText = 24;
constexpr std::uint8_t kStoreFunctions = 0x80; // in the graph byte: the plan stores called texts
// The calculus functions evaluate their expression once per term or step,
// and a sum may run over any number of terms: Break is pressed after this
// many evaluations, as a user would.
constexpr int kPollBudget = 3000;

int g_polls = 0;

void CountPoll()
{
    if (++g_polls >= kPollBudget)
        BreakRequest = 1;
}

// Fills the item's bytes behind the text with a digit, so that the text has
// no terminator inside its item.
void Unterminate(std::uint8_t* data, std::uint32_t size)
{
    for (std::uint32_t k = 0; k < size; ++k)
        if (data[k] == 0) data[k] = '1';
}

// f1, fn20 and graph functions 1 and 2 with texts of the plan, some without
// their terminator.
void StoreCalledTexts(KesFuzzInput& plan)
{
    for (int slot = 0; slot < 4; ++slot) {
        const std::uint8_t how = plan.Byte();
        std::string bytes = plan.Run(kMaxStoredText);
        std::vector<TokByte> text(bytes.begin(), bytes.end());
        text.push_back(0);
        text.push_back(0);
        if (slot < 2) {
            const int n = slot == 0 ? 1 : 20;
            if (FMemStore(n, text.data()) != 0) continue;
            char name[9];
            std::uint32_t size = 0;
            std::uint8_t* data = nullptr;
            if ((how & 1) && McsPointerByKind(MCS_KIND_FMEM, FMemItemName(n, name), &size, &data) == MCS_OK)
                Unterminate(data, size);
        } else {
            const int n = slot - 1;
            const std::uint16_t type = kGraphTypes[(how >> 1) % (sizeof kGraphTypes / sizeof kGraphTypes[0])];
            const std::uint8_t header[4] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                                            0x80, 2};
            if (GraphFuncStore(n, header, text.data()) != 0) continue;
            if (how & 1)
                Unterminate(const_cast<TokByte*>(GraphFuncGetText(n)), GraphFuncGetTextSize(n));
        }
    }
}

void Prepare(KesFuzzInput& plan)
{
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    AlphaClearAll();
    KeyQueueReset();
    g_polls = 0;
    SetBreakPollHook(CountPoll);
    BreakEnable();
    ListCreate(0, 1, 3);
    MatCreate(1, 2, 2);
    const std::uint8_t options = plan.Byte();
    SetupSetByte(SETUP_MODE, kModes[options % 5]);
    SetCurrentFolder((options & 0x08) ? "@SSHEET" : "main");
    const std::uint8_t graph = plan.Byte();
    SetupSetByte(SETUP_GRAPH_EVAL, static_cast<std::uint8_t>(graph & 0x1F));
    SetupSetByte(SETUP_EVAL_STATE, static_cast<std::uint8_t>((options >> 4) & (kEvalRelationEnds | kEvalDocumentLine)));
    if (graph & kStoreFunctions) StoreCalledTexts(plan);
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
    if (ok == 0 && (SetupGetByte(SETUP_EVAL_STATE) & kEvalInsideCall)) {
        // A failure inside a called text: back to the caller's text, as
        // EvalExpression does.
        KES_FUZZ_CHECK(EvalCallReturnPosition() != nullptr);
        pos = EvalCallReturnPosition();
    }

    KES_FUZZ_CHECK(pos >= text.data() && pos < text.data() + text.size());
    KES_FUZZ_CHECK(values.count == 0);
    KES_FUZZ_CHECK(calls.count == 0);
    KES_FUZZ_CHECK(ok == 1 ? operators.count <= startOperators : operators.count == startOperators);
    KES_FUZZ_CHECK((ok == 1) == (ValueErrorCode(&result) == 0) || IsCurrentFolder("@SSHEET"));
    if (ok == 1) FreeTempValue(&result.re);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    SetBreakPollHook(nullptr);
    BreakDisable();
    SetCurrentFolder("main");
    SetupInitAll();
    return 0;
}

}  // namespace expression
