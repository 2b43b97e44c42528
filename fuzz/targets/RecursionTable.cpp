// The recursion formulas AN, BN, CN written from the input as items of any
// header and bytes (terminated or not), any recursion type, sum display and
// range values, then the recursion table generated with AC typed after a
// bounded number of break polls: whatever the generation answers, the
// working record RECRW is gone, the break check is off and no handle-heap
// block is left. The web entries are then built from the same formulas:
// a formula count or -1, and every text ended inside its 256-byte buffer.
#include <algorithm>
#include <cstring>
#include <string>

#include "calcsys/graph/apps/Recursion.h"
#include "calcsys/graph/apps/RecursionTable.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzTarget.h"

namespace recursion_table_fuzz {

namespace {

constexpr int kSetupSigmaDisplay = 37;

int Polls = 0;
int AcAtPoll = 0;

void TypeAcAtPoll()
{
    if (++Polls == AcAtPoll)
        PushKeyEvent(1, 1, 0);
}

bool WorkRecordExists()
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    return McsPointerByKind(MCS_KIND_APLWORK, "RECRW", &size, &data) == MCS_OK;
}

} // namespace

KES_FUZZ_TARGET(RecursionTable)
{
    KesFuzzInput plan(data, size);
    ResetCalculatorSystem();
    SetupSet(SETUP_RECUR_TYPE, static_cast<int>(plan.Below(4)));
    SetupSet(kSetupSigmaDisplay, plan.Flag() ? 0 : 1);
    for (int code = 1; code <= kRecurRangeFields; ++code) {
        if (!plan.Flag())
            continue;
        oneside_bcd v{};
        const std::string bytes = plan.Bytes(sizeof v);
        std::copy(bytes.begin(), bytes.end(), v.b);
        RecRgSetField(code, &v);
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string bytes = plan.Run(64);
        if (bytes.empty())
            continue;
        McsCreateByKind(MCS_KIND_GRAPH_FUNC, RecurFuncName(i), static_cast<std::uint32_t>(bytes.size()),
                        bytes.data());
    }
    Polls = 0;
    AcAtPoll = 1 + static_cast<int>(plan.Below(400));
    SetBreakPollHook(TypeAcAtPoll);
    const int error = GenerateRecursionTable();
    SetBreakPollHook(nullptr);
    KES_FUZZ_CHECK(error >= 0 && error < 256);
    KES_FUZZ_CHECK(!WorkRecordExists());
    KES_FUZZ_CHECK(BreakCheckState == 0);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    RecurWebTexts texts{};
    const int count = RecurBuildWebTable(&ctx, &texts);
    KES_FUZZ_CHECK(count >= -1 && count <= 3);
    for (int i = 0; i < count; ++i) {
        const TokByte* text = table[i].text;
        KES_FUZZ_CHECK(text == texts.text[table[i].number - 1]);
        KES_FUZZ_CHECK(std::memchr(text, 0, sizeof texts.text[0]) != nullptr);
    }
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

} // namespace recursion_table_fuzz
