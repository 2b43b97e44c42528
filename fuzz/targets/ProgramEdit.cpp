// Any bytes stored as a program item (header and text, damaged ones
// included) opened in the program editor, then a key sequence from the rest
// of the input: typed codes, DEL, EXE, the four cursor keys, the clip keys
// that open, move, copy, cut and delete a selection, paste, top and bottom,
// in either insert mode, with main memory free or full (so Memory Full comes
// up on the way). After every key the editor's rows agree with a
// fresh layout of the text, its cursor stands on a token start inside the
// text where the layout puts it, and the item's text is still terminated.
#include <cstring>
#include <string>

#include "calcsys/eval/apps/ProgramEditCommands.h"
#include "calcsys/eval/apps/ProgramEditor.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ShellReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/MainMemoryFill.h"

namespace program_edit {

namespace {

constexpr std::size_t kMaxItem = 2048;
constexpr int kMaxKeys = 400;

// The control keys the target types; a typed code takes the other choices.
constexpr std::int32_t kControlKeys[] = {
    30025,                        // DEL
    30004,                        // EXE
    30018, 30020, 30021, 30023,   // up, left, right, down
    30041, 30042, 30043, 30044,   // the clip cursor keys
    30035, 30051, 30036,          // copy, cut, paste
    3, 4,                         // top, bottom
    30033,                        // the insert key: the other insert mode
};
constexpr int kControlCount = static_cast<int>(sizeof(kControlKeys) / sizeof(kControlKeys[0]));
// This choice fills main memory, or frees it again when it is full.
constexpr unsigned kMemoryChoice = 0xFF;

void Prepare()
{
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    ShellResetAll();
}

// The layout's view of the editor: the rows a fresh layout gives, and the
// cursor's place in it.
void CheckAgreement(const ProgramEditor& editor, const ProgramListWindow& window)
{
    std::uint32_t size = 0;
    const TokByte* text = RefreshTextPointer(window.cursor, &size);
    KES_FUZZ_CHECK(text != nullptr);
    KES_FUZZ_CHECK(text == editor.text);
    KES_FUZZ_CHECK(editor.cursor >= 1 && editor.cursor <= editor.end);
    std::uint32_t start = 1;
    while (start < editor.cursor)
        start += TokIsLeadByte(text[start - 1]) ? 2 : 1;
    KES_FUZZ_CHECK(start == editor.cursor);
    KES_FUZZ_CHECK(editor.row >= 1 && editor.row <= kEditorRows);
    KES_FUZZ_CHECK(editor.column >= 1 && editor.column <= kEditorColumns);
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    EditorPointOf(&editor, editor.cursor, &line, &column);
    KES_FUZZ_CHECK(line == editor.firstLine + editor.row - 1);
    KES_FUZZ_CHECK(column == editor.column);
    ProgramEditor fresh = editor;
    RedrawFrom(&fresh, editor.cursor, editor.column, editor.row);
    KES_FUZZ_CHECK(fresh.firstLine == editor.firstLine);
    KES_FUZZ_CHECK(std::memcmp(fresh.rows, editor.rows, sizeof(editor.rows)) == 0);
}

void TypeKey(KesFuzzInput& plan, EditorSession* session)
{
    const unsigned choice = plan.Byte();
    if (choice == kMemoryChoice) {
        if (McsDeleteByKind(MCS_KIND_FMEM, "FILLER") != MCS_OK)
            FillMainMemory();
        return;
    }
    if (choice < 2 * kControlCount) {
        std::int32_t key = kControlKeys[choice % kControlCount];
        if (key == 30033) {
            ToggleInsertMode();
            return;
        }
        FilterSelectionKey(&key, session->editor);
        if (key != 0)
            EditorControlKey(key, session);
        return;
    }
    unsigned code = plan.Byte();
    if (TokIsLeadByte(static_cast<TokByte>(code)))
        code = code << 8 | plan.Byte();
    InsertCode(code, session->editor, session->window);
}

} // namespace

KES_FUZZ_TARGET(ProgramEdit)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    Prepare();
    SetInsertMode(plan.Flag() ? INSERT_MODE_INSERT : INSERT_MODE_OVERWRITE);
    const std::uint32_t startIndex = plan.Below(40);
    const unsigned keys = plan.Below(kMaxKeys);
    const std::string item = plan.Run(kMaxItem);
    McsCreateByKind(kProgramItemKind, "A", static_cast<std::uint32_t>(item.size()), item.data());

    ProgramListNode node{};
    node.name[0] = 'A';
    node.baseN = item.size() > 8 && item[8] != 0 ? 1 : 0;
    ProgramListWindow window{&node, &node, &node, nullptr, 0, 1};
    ProgramEditor editor{};
    if (!OpenEditorAt(startIndex, &editor, &window))
        return 0;
    EditorSession edit{&editor, &window, 0, 0, 1, 0};
    CheckAgreement(editor, window);
    for (unsigned k = 0; k < keys && !plan.Empty(); ++k) {
        TypeKey(plan, &edit);
        KES_FUZZ_CHECK(RefreshEditorText(&editor, &window));
        CheckAgreement(editor, window);
    }
    HandleHeapFreeAll();
    return 0;
}

} // namespace program_edit
