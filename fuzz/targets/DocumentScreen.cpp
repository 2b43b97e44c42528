// Any bytes stored as the calculation document "RUN2D1", the notes document
// "TEXT1" or the notebook document "MIRT1" (the first byte chooses), opened
// and edited by the document screen's key loop in a shell session on a key
// sequence from the rest of the input: typed characters and tokens, the
// cursor and page keys, EXE, EXIT, QUIT, AC, DEL, the editor's commands and
// the re-format keys. However the loop ends, the document still reads inside
// its item, setup byte 59 bit 3 is clear, main memory is a sound arena and no
// handle-heap block is left.
#include <cstring>
#include <string>

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocWork.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/apps/DocMenus.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace document_screen {

namespace {

constexpr unsigned kMaxItem = 4096;
constexpr int kMaxKeys = 200;

constexpr std::uint16_t kControlKeys[] = {
    30002, 30004, 30015, 30025, 30029, 30036,      // EXIT, EXE, AC, DEL, QUIT, PASTE
    30018, 30020, 30021, 30023, 30052, 30053,      // up, left, right, down, page up, page down
    30009, 30010, 30011, 30012, 30013, 30014,      // F1 to F6
    30001, 30035, 30054, 30099,                    // X,theta,T, copy, mixed fraction, edit
    30026, 30046, 31050, 31051, 31052,             // the re-format keys
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, // the editor's commands
    16, 20, 21, 22, 23, 24, 25,
};
constexpr unsigned kControlCount = sizeof kControlKeys / sizeof kControlKeys[0];
constexpr std::uint16_t kTokens[] = {'0', '1', '2', '5', '.', 'A', 'X', 0x89, 0x99, 0xA9, 0xB9, 0xBB, 0x86, 0xC0,
                                     0x7F29, 0x7F5C, '(', ')', ',', '{', '}', 0x0E};
constexpr unsigned kTokenCount = sizeof kTokens / sizeof kTokens[0];

// Posts the next key of the plan whenever the screen waits for one.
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
        else
            PostKeyEvent(kCharacterEvent, kCharacterEvent, kTokens[choice % kTokenCount], 0);
        return true;
    }

private:
    KesFuzzInput* m_plan;
    int m_keys = 0;
};

const char* const kNames[] = {"RUN2D1", "TEXT1", "MIRT1"};

// Every line of the open document reads inside its item.
void CheckDocument(const char* folder, const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem(folder, name, nullptr, nullptr, &data, &size) != MCS_CORE_OK)
        return;
    const std::uint32_t count = LineDocCount();
    for (std::uint32_t line = 0; line < count; ++line) {
        const std::uint8_t* body = LineDocBody(line);
        KES_FUZZ_CHECK(body != nullptr && body >= data && body + LineDocLineSize(line) <= data + size);
        if (const std::uint8_t* text = LineDocText(line)) {
            KES_FUZZ_CHECK(text >= data && text < data + size);
            KES_FUZZ_CHECK(std::memchr(text, 0, static_cast<std::size_t>(data + size - text)) != nullptr);
        }
    }
}

} // namespace

KES_FUZZ_TARGET(DocumentScreen)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    ShellResetAll();
    LineDocWork = LineDocWorkState{};
    const unsigned which = plan.Below(2);
    const char* name = kNames[which];
    const char* folder = which == 2 ? "@MIRT" : "@RUNMAT";
    const std::string bytes = plan.Run(kMaxItem);
    if (!bytes.empty())
        McsWriteItem(folder, name, 0xD4, static_cast<std::uint32_t>(bytes.size()), bytes.data());

    PlanKeys keys(&plan);
    SetKeySource(&keys);
    RunShellSession([which] {
        if (which == 0)
            return DocScreenRun();
        if (which == 1)
            return DocNotesRun(0, 0);
        MenuSystemReset();
        const int first = LineDocSelect("MIRT1");
        for (int id = 3; id <= 9; ++id)
            RegisterMenu(id, &kDocNotebookMenus[DOC_NOTEBOOK_FILE + id - 3]);
        PushBaseMenu(0);
        return DocEditLoop(first);
    });
    SetKeySource(nullptr);
    LineDocState.SetDocument(folder, name);
    CheckDocument(folder, name);
    KES_FUZZ_CHECK((SetupGetByte(SETUP_EVAL_STATE) & kEvalDocumentLine) == 0);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

} // namespace document_screen
