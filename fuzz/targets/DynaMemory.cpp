// The dynamic memory read back: D_MEM and D_MEMG written from the input (any
// sizes, counts and texts; or a sound D_MEM with bytes of the input written
// over it) over a prepared state, then the recall. A refused recall leaves the
// functions, letters, setup, COND and VWIN byte for byte as prepared. Then the
// application's recall screen recalls and plays the stored frames in a shell
// session on a bounded key sequence; afterwards no handle-heap block is left.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/graph/apps/DynaGraph.h"
#include "calcsys/graph/apps/DynaMemory.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace dyna_memory_fuzz {

namespace {

constexpr unsigned kMaxMemory = 1400;
constexpr unsigned kMaxPatches = 24;
constexpr unsigned kMaxFramesBytes = 8 * 1024;
// Caps one session at 120 posted keys, so a long input cannot keep it running.
constexpr int kMaxKeys = 120;
constexpr unsigned kMaxPolls = 3000;

constexpr std::uint16_t kKeys[] = {
    30002, 30004, 30015, 30029, 30039,        // EXIT, EXE, AC, QUIT, graph/text
    30009, 30010, 30011, 30012, 30013, 30014, // F1 to F6
    30018, 30023,                             // up, down
};
constexpr unsigned kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Draws keys from the same plan that built the memory items, so the session sees only the bytes
// those steps left over.
class PlanKeys : public ShellKeySource {
public:
    explicit PlanKeys(KesFuzzInput* plan) : m_plan(plan) {}
    bool HasMore() override
    {
        if (m_plan->Empty() || m_keys >= kMaxKeys)
            return false;
        ++m_keys;
        PostKeyEvent(kControlEvent, kControlEvent, kKeys[m_plan->Byte() % kKeyCount], 0);
        return true;
    }
    // The poll count is never reset, so after 3000 polls in the whole session every further poll
    // returns false.
    bool BreakPoll() override
    {
        if (++m_polls > kMaxPolls)
            return false;
        // Now and then AC is typed while frames are computed or shown.
        if (!m_plan->Empty() && m_polls % 97 == 0 && (m_plan->Byte() & 7) == 0)
            PostKeyEvent(kControlEvent, kControlEvent, 30015, 0);
        return true;
    }

private:
    KesFuzzInput* m_plan;
    int m_keys = 0;
    unsigned m_polls = 0;
};

// What a refused recall must leave alone.
struct State {
    // One flat byte string, appended in a fixed order, so two snapshots compare with a single ==.
    std::vector<std::uint8_t> bytes;

    static State Take()
    {
        State s;
        for (int n = 1; n <= 20; ++n) {
            // Zeroed first, so bytes the getter leaves alone compare equal in both snapshots.
            std::uint8_t header[4] = {};
            GraphFuncGetHeader(n, header);
            s.bytes.insert(s.bytes.end(), header, header + 4);
            const TokByte* text = GraphFuncGetText(n);
            const std::uint32_t size = GraphFuncGetTextSize(n);
            if (text != nullptr)
                s.bytes.insert(s.bytes.end(), text, text + size);
            // Closes each function's entry, since texts vary in length and a function without text
            // adds none.
            s.bytes.push_back(0xEE);
        }
        const auto* letters = reinterpret_cast<const std::uint8_t*>(AlphaMemory);
        s.bytes.insert(s.bytes.end(), letters, letters + sizeof AlphaMemory);
        for (int i = 0; i < kDynaMemSetupCount; ++i)
            s.bytes.push_back(static_cast<std::uint8_t>(SetupGet(kDynaMemSetupItems[i])));
        DynaCond cond{};
        DynaReadCond(&cond);
        const auto* c = reinterpret_cast<const std::uint8_t*>(&cond);
        s.bytes.insert(s.bytes.end(), c, c + sizeof cond);
        ViewWindow window{};
        VWinGet(&window);
        const auto* w = reinterpret_cast<const std::uint8_t*>(&window);
        s.bytes.insert(s.bytes.end(), w, w + sizeof window);
        return s;
    }
};

void Prepare()
{
    const std::uint8_t header[4] = {0x08, 0x01, 0x10, 0x02};
    // The literal is split because \x89B would be read as one hex escape, swallowing the B.
    GraphFuncStore(1, header, reinterpret_cast<const TokByte*>("AX\x89" "B"));
    const std::uint8_t polar[4] = {0x0A, 0x04, 0x00, 0x02};
    GraphFuncStore(4, polar, reinterpret_cast<const TokByte*>("C\xCE"));
    // Only the real part is set from text; the imaginary part stays zero from the initialiser.
    complex_bcd value{};
    TextToValue("2", &value.re);
    AlphaSet('A', &value);
    AlphaSet('B', &value);
    VWinSetInit(1);
    DynaDefaultCond();
}

} // namespace

KES_FUZZ_TARGET(DynaMemory)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    ShellResetAll();
    AlphaClearAll();
    // The frames handle and the recalled flag are held outside this function, so both are set
    // before the state is prepared.
    DynaSetCurrentFrames(kNullHandle);
    DynaSetRecalledCurrent(false);
    Prepare();

    std::string memory;
    if (plan.Flag()) {
        DynaCond cond{};
        DynaReadCond(&cond);
        DynaStoreMemory(kNullHandle, &cond);
        std::uint32_t itemSize = 0;
        std::uint8_t* item = nullptr;
        // The bytes are copied out before the item is deleted, because the pointer refers to the
        // item itself. The deletion lets the altered copy be created under the same name below.
        if (McsPointerByName("@DYNA", "D_MEM", &itemSize, &item) == MCS_OK)
            memory.assign(reinterpret_cast<const char*>(item), itemSize);
        McsDeleteByName("@DYNA", "D_MEM");
        const unsigned patches = plan.Below(kMaxPatches);
        // The emptiness test also keeps the modulo below from dividing by zero when no item was
        // found.
        for (unsigned i = 0; i < patches && !memory.empty(); ++i)
            memory[plan.Word() % memory.size()] = static_cast<char>(plan.Byte());
        // A 100-byte item gets a new length of 0 to 163: shorter cuts the tail off, longer pads it
        // with 0x41.
        if (plan.Flag())
            memory.resize(plan.Word() % (memory.size() + 64), '\x41');
    } else {
        memory = plan.Run(kMaxMemory);
    }
    // Empty contents leave D_MEM absent, so the recall also meets a missing item.
    if (!memory.empty())
        McsCreateByName("@DYNA", "D_MEM", static_cast<std::uint32_t>(memory.size()), memory.data());
    // Chooses no D_MEMG, one of up to 8192 bytes that need not end on a frame boundary, or one
    // exactly one frame short of the maximum.
    const unsigned framesKind = plan.Below(2);
    const std::uint32_t framesBytes = framesKind == 0   ? 0
                                      : framesKind == 1 ? plan.Word() % (kMaxFramesBytes + 1)
                                                        : (kDynaMaxFrames - 1) * kDynaFrameBytes;
    if (framesBytes != 0) {
        std::vector<std::uint8_t> frames(framesBytes, plan.Byte());
        McsCreateByName("@DYNA", "D_MEMG", framesBytes, frames.data());
    }

    const State before = State::Take();
    DynaVarInfo info{};
    DynaCond cond{};
    const int rc = DynaRecallMemory(&info, &cond);
    // Only these three results count as refusals; after any other result the state is not
    // compared.
    if (rc == kErrMemory || rc == kDynaMemShort || rc == kDynaMemMissing)
        KES_FUZZ_CHECK(State::Take().bytes == before.bytes);

    PlanKeys keys(&plan);
    SetKeySource(&keys);
    RunShellSession([] { return DynaVarScreen(1); });
    // Detached before keys goes out of scope, so no pointer to it remains.
    SetKeySource(nullptr);
    // Frames still held are released first, otherwise their block would fail the heap check below.
    DynaFreeFrames();
    DynaSetRecalledCurrent(false);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

} // namespace dyna_memory_fuzz
