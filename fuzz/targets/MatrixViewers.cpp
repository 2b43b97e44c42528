// Any bytes stored as the items of Mat A and List Ans (the store checks them
// as it checks items from an image), then the matrix editor and the two
// answer viewers run in a shell session on a key sequence from the rest of
// the input: typed characters, digits and letters, the cursor keys, the
// function keys, EXE, EXIT, DEL, AC, the menu keys, the re-format keys,
// SET UP and the V-Window key. However the screens end, main memory is still
// a sound arena and no handle-heap block is left.
#include <string>

#include "calcsys/eval/apps/AnswerViewers.h"
#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace matrix_viewers {

namespace {

constexpr unsigned kMaxItem = 600;
constexpr int kMaxKeys = 300;

// The control keys the target types; the other choices type a character.
constexpr std::uint16_t kControlKeys[] = {
    30002, 30004, 30015, 30025, 30029,             // EXIT, EXE, AC, DEL, QUIT
    30018, 30020, 30021, 30023,                    // up, left, right, down
    30009, 30010, 30011, 30012, 30013, 30014,      // F1 to F6
    30008, 30016, 30001,                           // OPTN, VARS, X,theta,T
    30026, 30046, 31050, 31051, 31052,             // the re-format keys
    30030, 30037, 31000, 31001, 31007,             // V-Window, SET UP, function memories
};
constexpr unsigned kControlCount = sizeof kControlKeys / sizeof kControlKeys[0];
constexpr char kCharacters[] = "0123456789.ABCSVZ+-";

// Posts the next key of the plan whenever the screens wait for one.
class PlanKeys : public ShellKeySource {
public:
    explicit PlanKeys(KesFuzzInput* plan) : m_plan(plan) {}
    bool HasMore() override
    {
        if (m_plan->Empty() || m_keys >= kMaxKeys)
            return false;
        ++m_keys;
        const unsigned choice = m_plan->Byte();
        if (choice < kControlCount)
            PostKeyEvent(kControlEvent, kControlEvent, kControlKeys[choice], 0);
        else if (choice == 0xFF)
            PostKeyEvent(kCharacterEvent, kCharacterEvent, 0xC0, 0); // Ans
        else
            PostKeyEvent(kCharacterEvent, kCharacterEvent,
                         static_cast<std::uint8_t>(kCharacters[choice % (sizeof kCharacters - 1)]), 0);
        return true;
    }

private:
    KesFuzzInput* m_plan;
    int m_keys = 0;
};

void StoreItem(int kind, const char* name, const std::string& bytes)
{
    if (!bytes.empty())
        McsCreateByKind(kind, name, static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

} // namespace

KES_FUZZ_TARGET(MatrixViewers)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    ShellResetAll();
    char name[12] = {};
    StoreItem(MCS_KIND_MATRIX, MatItemName(1, name), plan.Run(kMaxItem));
    StoreItem(MCS_KIND_LIST, ListItemName(0, 0, name), plan.Run(kMaxItem));
    const unsigned first = plan.Below(2);

    PlanKeys keys(&plan);
    SetKeySource(&keys);
    RunShellSession([first] {
        int key = 0;
        for (unsigned i = 0; i < 3; ++i) {
            switch ((first + i) % 3) {
            case 0: MatrixEditorEntry(); break;
            case 1: MatrixAnswerViewerRun(1, &key); break;
            default: ListAnswerViewerRun(0, 0, &key); break;
            }
        }
        return 0;
    });
    SetKeySource(nullptr);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

} // namespace matrix_viewers
