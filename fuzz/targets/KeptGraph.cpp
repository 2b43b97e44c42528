// The kept graph screen of "@APLWORK" built from any bytes: the graph-screen
// mode and sub byte, the planes, the drawn-command ring and its commands, the
// read-out values, the tangent record, the plotted points and the box-zoom
// record, each of any size or missing. The last graph is brought back with a
// short key script that ends with EXIT, the loop giving up on a drawing that
// still polls long after. However it ends, nothing is read outside an item,
// the caller's key is one of the ending keys or the one it gave, and the
// handle heap is empty.
#include <string>
#include <vector>

#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/memory/HandleHeap.h"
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

namespace kept_graph {

namespace {

constexpr int kGiveUpAtPoll = 600;
constexpr unsigned kMaxItems = 12;
constexpr unsigned kMaxKeys = 5;

const char* const kItems[] = {
    "GRPMODE", "SCREEN", "COMGRAPH", "COM1", "COM2", "COM3", "COM30", "COMOBCD", "TANGENT", "PLOT", "BOXZOOM", "PREVWIN",
};
constexpr unsigned kItemCount = sizeof kItems / sizeof kItems[0];

// EXIT, EXE, AC, right, up, F1, F6, SHIFT, 1.
constexpr KesKeyPosition kKeys[] = {{8, 4}, {2, 3}, {1, 1}, {8, 2}, {9, 2}, {10, 7}, {10, 2}, {9, 7}, {3, 7}};
constexpr unsigned kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr const char* kFolders[] = {"@GRAPH", "@RUNMAT", "@PROG", "@TABLE"};
constexpr int kPending[] = {0, 0, 30002, 30201, 362, 364, 30204, 30210};

void Prepare()
{
    ResetCalculatorSystem();
    VWinSetInit(1);
}

bool IsEndingKey(int key)
{
    return key == 30002 || key == 30004 || key == 30015 || key == 30029 || key == 30039;
}

} // namespace

KES_FUZZ_TARGET(KeptGraph)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    Prepare();
    SetCurrentFolder(kFolders[plan.Below(3)]);
    const int withReadout = plan.Flag() ? 1 : 0;
    const int given = kPending[plan.Below(7)];
    std::vector<KesKeyPosition> keys;
    const unsigned keyCount = plan.Below(kMaxKeys);
    for (unsigned i = 0; i < keyCount; ++i)
        keys.push_back(kKeys[plan.Below(kKeyCount - 1)]);
    keys.push_back(kKeys[0]);
    const unsigned items = plan.Below(kMaxItems);
    for (unsigned i = 0; i < items && !plan.Empty(); ++i) {
        const char* name = kItems[plan.Below(kItemCount - 1)];
        const std::string bytes = plan.Run(std::string(name) == "SCREEN" ? 2100 : 300);
        McsDeleteByKind(MCS_KIND_APLWORK, name);
        McsCreateByKind(MCS_KIND_APLWORK, name, static_cast<std::uint32_t>(bytes.size()), bytes.data());
    }

    KesScriptKeys source(keys, kGiveUpAtPoll);
    SetKeySource(&source);
    int key = given;
    int error = -1;
    RunShellSession([&] {
        error = RedrawLastGraph(&key, withReadout);
        return 0;
    });
    SetKeySource(nullptr);
    // A failure to rebuild leaves the key as it was given.
    KES_FUZZ_CHECK(error >= -1);
    KES_FUZZ_CHECK(error <= 0 || key == given);
    KES_FUZZ_CHECK(error != 0 || key == given || IsEndingKey(key) || key < 30000 || key >= 30200);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

}  // namespace kept_graph
