// The statistics list editor on lists and keys from the input. The plan:
// a cell or range text parsed in the three modes (a valid one reads back the
// same through its shown text); set-up items 42 (complex mode), 46 (list
// file) and 81 (sub-name row); lists 1-6 of the current list file, each with
// up to 999 elements taken from a pool of cells (any numbers, fractions and
// error values) and a sub-name of any 8 bytes; then the editor's loop runs
// in a shell session on keys from the rest (cursor keys, DEL, INS, DEL-A
// with its answer, EDIT, digits and EXE, the sort commands with their
// answers, the re-format keys), ending on QUIT, either as the application's
// editor or as the editor opened for another application. After every key
// the cursor stands inside its rows and no list holds more than 999
// elements.
#include <string>

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "calcsys/stat/apps/CellRangeText.h"
#include "calcsys/stat/apps/ListEditor.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzPoolCell.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace list_editor_fuzz {

namespace {

constexpr int kMaxKeys = 400;
constexpr int kLists = 6;
constexpr int kListCount = 26;
constexpr int kSetupComplexMode = 42;

// The control keys the target types; the other choices type a character.
constexpr std::uint16_t kControlKeys[] = {
    30018, 30020, 30021, 30023,             // up, left, right, down
    30025, 1, 2, 3, 24, 28, 29,             // DEL, the DEL, DEL-A, INS, EDIT, top and bottom commands
    26, 27,                                 // sort ascending and descending
    30009, 30014, 30004, 30002, 30015,      // F1, F6, EXE, EXIT, AC
    30026, 30046, 31050, 31051, 31052,      // the re-format keys
    30001,                                  // the variable key
};
constexpr unsigned kControlCount = sizeof kControlKeys / sizeof kControlKeys[0];
constexpr char kCharacters[] = "0123456789.-{},";

// Posts the next key of the plan whenever the editor waits for one, and
// QUIT once the plan is used up.
class PlanKeys : public ShellKeySource {
public:
    explicit PlanKeys(KesFuzzInput* plan) : m_plan(plan) {}
    bool HasMore() override
    {
        if (m_plan->Empty() || m_keys >= kMaxKeys) {
            if (m_quitSent)
                return false;
            m_quitSent = true;
            PostKeyEvent(kControlEvent, kControlEvent, KEY_CTRL_QUIT, 0);
            return true;
        }
        ++m_keys;
        const unsigned choice = m_plan->Byte();
        if (choice < kControlCount)
            PostKeyEvent(kControlEvent, kControlEvent, kControlKeys[choice], 0);
        else
            PostKeyEvent(kCharacterEvent, kCharacterEvent,
                         static_cast<std::uint8_t>(kCharacters[choice % (sizeof kCharacters - 1)]), 0);
        return true;
    }

private:
    KesFuzzInput* m_plan;
    int m_keys = 0;
    bool m_quitSent = false;
};

bool Same(const CellRef& a, const CellRef& b)
{
    return a.column == b.column && a.row == b.row;
}

void CheckCellText(const std::string& text)
{
    for (int mode = kCellTextCell; mode <= kCellTextRangeOrOne; ++mode) {
        CellRef first{-7, -7};
        CellRef last{-7, -7};
        if (ParseCellRangeText(mode, &first, &last, text.c_str()) != 1 || mode == kCellTextCell)
            continue;
        char shown[kCellRangeTextMax + 2];
        CellRangeToText(&first, &last, shown);
        CellRef a{-7, -7};
        CellRef b{-7, -7};
        KES_FUZZ_CHECK(ParseCellRangeText(mode, &a, &b, shown) == 1 && Same(a, first) && Same(b, last));
    }
}

void MakeList(int m, int count, const std::string& pool, const std::string& subName)
{
    if (count == 0 || ListCreate(0, m, count) != 0)
        return;
    for (int i = 0; i < count; ++i) {
        complex_bcd value{};
        value.re = FuzzPoolCell(pool, 2 * static_cast<std::size_t>(i));
        value.im = FuzzPoolCell(pool, 2 * static_cast<std::size_t>(i) + 1);
        ListSetElement(0, m, i + 1, &value);
    }
    TokByte name[9] = {};
    for (std::size_t k = 0; k < subName.size() && k < 8; ++k)
        name[k] = static_cast<TokByte>(subName[k]);
    ListSetSubName(0, m, name);
}

void CheckState(const ListEditorState& s)
{
    KES_FUZZ_CHECK(s.currentList >= 1 && s.currentList <= kListCount);
    KES_FUZZ_CHECK(s.currentList >= s.leftList && s.currentList <= s.leftList + 3);
    const int count = ListGetSize(0, s.currentList);
    const int lastRow = count + 1 < kListEditorLastRow ? count + 1 : kListEditorLastRow;
    KES_FUZZ_CHECK(s.cursorRow >= (ListEditorSubNameShown() ? -1 : 0) && s.cursorRow <= lastRow);
    // The last row stands at the bottom at most (a two-line bottom text
    // takes a data row, so the top row may pass its limit by one).
    KES_FUZZ_CHECK(s.topRow >= 1 && s.topRow <= kListEditorLastRow + 1 - ListEditorDataRows(s.bottom));
    if (s.cursorRow >= 1) {
        KES_FUZZ_CHECK(s.cursorRow >= s.topRow);
        KES_FUZZ_CHECK(s.cursorRow <= s.topRow + ListEditorDataRows(s.bottom) - 1);
    }
    for (int m = 1; m <= kListCount; ++m)
        KES_FUZZ_CHECK(ListGetSize(0, m) <= kListEditorLastRow);
}

// The editor's loop with the state in view: the same calls StatListMain
// makes, checked after every key.
int CheckedEditor(int mode)
{
    ListEditorState s = {};
    s.mode = mode;
    InitListEditorMenus(mode);
    ResetListEditorCursor(&s);
    for (;;) {
        DrawListEditor(&s);
        CheckState(s);
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        const int result = ListEditorKey(&s, character, key);
        if (result != 0)
            return result;
        if (key == KEY_CTRL_QUIT && !character)
            return -1;
    }
}

} // namespace

KES_FUZZ_TARGET(ListEditor)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    ShellResetAll();
    CheckCellText(std::string(plan.Run(12).c_str()));
    SetupSet(kSetupComplexMode, static_cast<int>(plan.Below(2)));
    SetupSet(SETUP_LIST_FILE, 1 + static_cast<int>(plan.Below(5)));
    SetupSet(kSetupSubName, static_cast<int>(plan.Below(1)));
    const std::string pool = plan.Run(240);
    for (int m = 1; m <= kLists; ++m) {
        const int count = static_cast<int>(plan.Word() % (kListEditorLastRow + 1));
        MakeList(m, plan.Flag() ? count : count % 12, pool, plan.Bytes(8));
    }
    const bool forCaller = plan.Flag();

    PlanKeys keys(&plan);
    SetKeySource(&keys);
    RunShellSession([forCaller] {
        if (forCaller) {
            const int result = OpenListEditor();
            KES_FUZZ_CHECK(result == -1 || result == -2);
            return 0;
        }
        return CheckedEditor(kListEditorFull);
    });
    SetKeySource(nullptr);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

} // namespace list_editor_fuzz
