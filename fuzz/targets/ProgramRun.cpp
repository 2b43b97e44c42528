// Any bytes stored as a program item (header and text, as an image may hand
// it over, damaged ones included), with a second program it may call, run by
// the program application's run loop in a shell session. The harness types
// AC after a bounded number of break polls, as the test rig does, and gives
// up on a run that still polls long after; a pause or input that waits for a
// key ends the session. However the run ends, the call depth is back at 0
// and the handle heap is empty.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace program_run {

namespace {

constexpr std::size_t kMaxItem = 1024;
constexpr int kAcAtPoll = 400;
constexpr int kGiveUpAtPoll = 800;
constexpr std::uint8_t kModes[] = {0, 1, 9, 15};

class PollingKeys : public ShellKeySource {
public:
    bool HasMore() override { return false; }
    bool BreakPoll() override
    {
        if (++m_polls == kAcAtPoll)
            PostKeyEvent(1, 1, 0, 0); // AC
        return m_polls < kGiveUpAtPoll;
    }

private:
    int m_polls = 0;
};

void Prepare()
{
    ResetCalculatorSystem();
    ListCreate(0, 1, 3);
}

void StoreItem(const char* name, const std::string& bytes)
{
    McsCreateByKind(kProgramItemKind, name, static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

} // namespace

KES_FUZZ_TARGET(ProgramRun)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    Prepare();
    SetupSet(SETUP_MODE, kModes[plan.Below(3)]);
    const bool runLine = plan.Flag();
    // "A" runs from the program application; "B" is there for its Prog "B".
    StoreItem("B", plan.Run(kMaxItem / 4));
    const std::string item = plan.Rest().substr(0, kMaxItem);
    StoreItem("A", item);
    // A run line is the editor's buffer of whole tokens, always terminated:
    // a lead byte at its end takes the first zero as its second byte.
    std::vector<TokByte> line(item.begin(), item.end());
    line.push_back(0);
    line.push_back(0);

    PollingKeys keys;
    SetKeySource(&keys);
    ProgramRunState state{};
    std::memset(state.rows, ' ', sizeof state.rows);
    state.currentRow = 1;
    complex_bcd result{};
    int outcome = -1;
    RunShellSession([&] {
        static const TokByte kLauncher[] = {0xED, '"', 'A', '"', 0};
        const TokByte* pos = runLine ? line.data() : kLauncher;
        outcome = RunProgramLines(&pos, runLine ? 1 : 0, &result, &state);
        return 0;
    });
    SetKeySource(nullptr);
    KES_FUZZ_CHECK(outcome == -1 || outcome == 0 || outcome == 1);
    KES_FUZZ_CHECK(outcome != 0 || ValueErrorCode(&result) != 0);
    KES_FUZZ_CHECK(SetupGetByte(kCallDepthSetupByte) == 0);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    KES_FUZZ_CHECK(state.currentRow >= 0 && state.currentRow <= kRunRowsFull);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

}  // namespace program_run
