// One graph statement of a program built from any tokens, run after a kept
// graph state taken from the input: the graph-screen mode and its sub byte,
// the plotted points, the read-out values and a function table of any
// shape. Graph function 1 is X*X, selected for graph and table, so that
// tangents, inverses and tables find something. However the statement ends,
// it answers 1, or 0 with an error value in the result cell, and the handle
// heap is empty.
#include <string>
#include <vector>

#include "calcsys/graph/GraphStatements.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/ScriptKeys.h"

namespace graph_statement {

namespace {

constexpr int kGiveUpAtPoll = 600;
constexpr unsigned kMaxTokens = 64;

// The statements' first tokens.
constexpr unsigned kStatements[] = {
    0xD1,   0xF719, 0xF722, 0xF723, 0xE0,   0xE1,   0xF793, 0xF794, 0xF7A0, 0xF7A1, 0xF7A2, 0xF7A3,
    0xF7A4, 0xF7A5, 0xF7A6, 0xF7A7, 0xF7A8, 0xF7A9, 0xF7AA, 0xF7AB, 0xF7AC, 0xF7AD, 0xEE,   0xEF,
    0xF0,   0xF1,   0xF2,   0xF3,   0xF4,   0xF5,   0xF762, 0xF720, 0xF724, 0xF725, 0xF726, 0xF727,
    0xF728, 0xF729, 0xF72A, 0xF72E, 0xF72F, 0xF920,
};
constexpr unsigned kStatementCount = sizeof kStatements / sizeof kStatements[0];

void Append(std::vector<TokByte>* out, unsigned code)
{
    if (code > 0xFF)
        out->push_back(static_cast<TokByte>(code >> 8));
    out->push_back(static_cast<TokByte>(code & 0xFF));
}

void Prepare()
{
    ResetCalculatorSystem();
    VWinSetInit(1);
    SetCurrentFolder("@RUNMAT");
    const std::uint8_t header[4] = {0x08, 0x01, 0xA0, 2};
    static const TokByte kSquare[] = {'X', 0xA9, 'X', 0};
    GraphFuncStore(1, header, kSquare);
}

void KeptState(KesFuzzInput* plan)
{
    const int mode = static_cast<int>(plan->Below(21));
    if (mode != 0) {
        GrpModeSet(mode);
        GrpModeSetSub(static_cast<int>(plan->Below(3)));
    }
    if (plan->Flag()) {
        const std::string bytes = plan->Run(24);
        McsCreateByKind(MCS_KIND_APLWORK, "PLOT", static_cast<std::uint32_t>(bytes.size()), bytes.data());
    }
    if (plan->Flag()) {
        const std::string bytes = plan->Run(80);
        McsCreateByKind(MCS_KIND_APLWORK, "COMOBCD", static_cast<std::uint32_t>(bytes.size()), bytes.data());
    }
    if (plan->Flag())
        MatCreate(35, static_cast<int>(plan->Below(6)), static_cast<int>(plan->Below(6)));
}

} // namespace

KES_FUZZ_TARGET(GraphStatement)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    Prepare();
    KeptState(&plan);
    std::vector<TokByte> text;
    if (plan.Flag())
        Append(&text, 0xF78C + plan.Below(3));
    Append(&text, kStatements[plan.Below(kStatementCount - 1)]);
    const std::string rest = plan.Rest().substr(0, kMaxTokens);
    text.insert(text.end(), rest.begin(), rest.end());
    // Whole tokens: a lead byte at the end takes the first zero as its second byte.
    text.push_back(0);
    text.push_back(0);

    KesScriptKeys keys({{8, 4}}, kGiveUpAtPoll);
    SetKeySource(&keys);
    int ok = -1;
    complex_bcd result{};
    RunShellSession([&] {
        const TokByte* pos = text.data();
        TokenCell cell{};
        cell.lead = ' ';
        int key = 0;
        ok = ExecGraphStatement(&pos, &cell, &result, &key);
        return 0;
    });
    SetKeySource(nullptr);
    KES_FUZZ_CHECK(ok == -1 || ok == 1 || (ok == 0 && ValueErrorCode(&result.re) != 0));
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

}  // namespace graph_statement
