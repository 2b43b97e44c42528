// Notebook switches.
#include "calcsys/shell/NotebookSwitch.h"

#include "calcsys/documents/NotebookStrips.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/eval/apps/NotebookSave.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/documents/WorkVarImage.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"
#include "platform/Endian.h"

#include <cstring>
#include <vector>

namespace notebook_switch {
namespace {
// Direction values for WorkVarCopy: a save fills the image from the live work variables, a restore
// writes the image back over them.
constexpr int kWorkVarRestore = 1;
constexpr int kWorkVarSave = 0;
const char kNotebookFolder[] = "@MIRT";
const char kStripItem[] = "MIRT1";
const char kEditPacItem[] = "EDIT_PAC";

// The buffer is created on the first call and keeps its size from then on, so the pointer and byte
// count handed out by MainVarImage and MainVarImageBytes do not change during the run.
std::vector<std::uint8_t>& MainImage()
{
    static std::vector<std::uint8_t> image(WorkVarImageMaxSize(WORKVAR_APPLICATION));
    return image;
}

bool EnoughStack()
{
    return StackBytesLeft() >= kNotebookSwitchStackBytes;
}

void CopyVariables(std::uint8_t* image, std::uint32_t bytes, int direction)
{
    WorkVarCopy(WORKVAR_APPLICATION, image, bytes, direction);
}

// Registers the six key-menu sets again: their records may belong to the
// state that was just packed away.
void ReselectKeyMenuSets()
{
    // All six numbers are copied before the first setter runs, so the registrations use one
    // snapshot whatever a setter does to KeyMenuSets.
    const std::int16_t sets[6] = {KeyMenuSets[0], KeyMenuSets[1], KeyMenuSets[2],
                                  KeyMenuSets[3], KeyMenuSets[4], KeyMenuSets[5]};
    SetProgramMenuSet(sets[KEY_MENU_PROGRAM]);
    SetVariableMenuSet(sets[KEY_MENU_VARIABLE]);
    SetOptionMenuSet(sets[KEY_MENU_OPTION]);
    SetAlphaMenuSet(sets[KEY_MENU_ALPHA]);
    SetShiftMenuSet(sets[KEY_MENU_SHIFT]);
    SetClipMenuSet(sets[KEY_MENU_CLIP]);
}

// Packs one state and unpacks the other; the first error, else 0.
int PackSwap(int packMode, int unpackMode)
{
    // Packing has to come first, because the load replaces the state in main memory. If packing
    // fails, nothing is loaded and that state stays current.
    const int packed = NotebookSave(packMode, nullptr);
    if (packed != NOTEBOOK_OK)
        return packed;
    return NotebookLoad(unpackMode, nullptr);
}

// Reads four bytes, low byte first, at the strip's data offset. The result is 0 for a negative
// offset, a failed lookup or a word that runs past the end, such as offset 12 in an item of 15
// bytes, so a caller cannot tell these from a stored zero.
std::uint32_t StripDataWord()
{
    const std::int32_t at = StripDataOffset();
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (at < 0 || McsLookupItem(kNotebookFolder, kStripItem, nullptr, nullptr, &data, &size) != MCS_CORE_OK ||
        static_cast<std::uint32_t>(at) + 4 > size)
        return 0;
    return LoadLE32(data + at);
}

// The limit counts what "@REV2" already occupies as well as the free memory: 5000 bytes free and
// 1200 in use give 6200.
void RecordRev2Room()
{
    std::uint32_t total = 0, used = 0, free = 0, rev2 = 0, count = 0;
    McsMemoryInfo(&total, &used, &free);
    McsDirUsage("@REV2", &rev2, &count);
    Rev2RoomLimit = free + rev2;
}

} // namespace
} // namespace notebook_switch

void RepostShift()
{
    if (GetInputMode() == INPUT_MODE_SHIFT)
        PutKeyCode(KEY_CTRL_SHIFT, 0);
}

std::uint8_t* MainVarImage()
{
    return notebook_switch::MainImage().data();
}

std::uint32_t MainVarImageBytes()
{
    return static_cast<std::uint32_t>(notebook_switch::MainImage().size());
}

void NotebookSwitchReset()
{
    std::fill(notebook_switch::MainImage().begin(), notebook_switch::MainImage().end(), 0);
}

bool NotebookEnter()
{
    // Measured first, because clearing the packed folders below changes the amount of free memory.
    notebook_switch::RecordRev2Room();
    const int saved = NotebookSave(NOTEBOOK_WORK_FILE, nullptr);
    if (saved != NOTEBOOK_OK) {
        ErrorAbort(saved);
        return false;
    }
    // Clearing waits until the save has succeeded, since the work file is then the copy to return
    // to. It comes before the reservation, so that the block can use the room it frees.
    PackClearDirs(NOTEBOOK_WORK_FILE);
    NotebookPackBlock = PackBufferReserve();
    if (NotebookPackBlock != 0)
        return true;
    ShowErrorBox(kErrMemory);
    // The folders are already cleared, so backing out means loading them again. NotebookPackBlock
    // is 0 here, which makes a later NotebookLeave return at once.
    NotebookLoad(NOTEBOOK_WORK_FILE, nullptr);
    WorkFileMarkNormal();
    return false;
}

void NotebookLeave()
{
    if (NotebookPackBlock == 0)
        return;
    if (ConfirmSaveDocument()) {
        std::uint8_t screen[kVramSize];
        // The screen is copied so that a failed save can put it back before the error box is
        // drawn.
        std::memcpy(screen, Vram, sizeof screen);
        // "EDIT_PAC" holds the notebook's own state while a child's state is
        // in main memory: that state goes back into its strip first, so that
        // the document saved is the notebook's. Without it the notebook's
        // state is in main memory already, and there is no strip to pack.
        if (McsLookupItem(notebook_switch::kNotebookFolder, notebook_switch::kEditPacItem, nullptr, nullptr, nullptr, nullptr) == MCS_CORE_OK) {
            // The switch replaces the state in main memory, so the current folder is noted before
            // it and set again after it.
            char folder[9];
            GetCurrentFolder(folder);
            ChildToNotebook();
            SetCurrentFolder(folder);
        }
        const int saved = NotebookSave(NOTEBOOK_STORAGE_FILE, NotebookDocumentPath());
        // A failed save is reported but does not stop the leave: main memory is still brought back
        // below.
        if (saved != NOTEBOOK_OK) {
            std::memcpy(Vram, screen, sizeof screen);
            ShowErrorBox(saved);
        }
    }
    PackBufferRelease();
    // The zero marks the notebook as left, so a second call does nothing.
    NotebookPackBlock = 0;
    const int loaded = NotebookLoad(NOTEBOOK_WORK_FILE, nullptr);
    if (loaded != NOTEBOOK_OK)
        ErrorAbort(loaded);
    WorkFileMarkNormal();
}

bool NotebookOpenChild()
{
    if (!notebook_switch::EnoughStack())
        return false;
    // The image is taken before the swap, while the variables are still the notebook's;
    // ChildToNotebook restores them from it. The stack check comes earlier still, so a refusal
    // there changes nothing.
    notebook_switch::CopyVariables(MainVarImage(), MainVarImageBytes(), notebook_switch::kWorkVarSave);
    // Read before the swap changes what main memory holds, and used only once the swap has
    // succeeded.
    const std::uint32_t word = notebook_switch::StripDataWord();
    const int swapped = notebook_switch::PackSwap(NOTEBOOK_EDIT_PAC_STATE, NOTEBOOK_STRIP);
    if (swapped != NOTEBOOK_OK) {
        ErrorBoxNotebook(swapped);
        return false;
    }
    // The setup is the child's by now, so this resets the child's input mode and not the
    // notebook's.
    if (word == 0)
        SetupSetByte(SETUP_INPUT_MODE, 0);
    return true;
}

bool NotebookToChild()
{
    if (!notebook_switch::EnoughStack())
        return false;
    notebook_switch::CopyVariables(MainVarImage(), MainVarImageBytes(), notebook_switch::kWorkVarSave);
    const int swapped = notebook_switch::PackSwap(NOTEBOOK_EDIT_PAC_STATE, NOTEBOOK_STRIP);
    if (swapped != NOTEBOOK_OK) {
        ErrorBoxNotebook(swapped);
        return false;
    }
    // The child's variables go live only after its state is loaded; on a pack error they are left
    // alone. NotebookOpenChild has no such step, nor does it register the menus again.
    notebook_switch::CopyVariables(NotebookChildVarImage(), NotebookChildVarImageBytes(),
                  notebook_switch::kWorkVarRestore);
    notebook_switch::ReselectKeyMenuSets();
    RepostShift();
    return true;
}

bool ChildToNotebook()
{
    // The reverse of NotebookToChild. If packing the child fails, its state and variables are
    // still the live ones.
    const int packed = NotebookSave(NOTEBOOK_STRIP, nullptr);
    if (packed != NOTEBOOK_OK) {
        ErrorBoxNotebook(packed);
        return false;
    }
    // The child's variables must be in their image before the restore below overwrites them with
    // the notebook's.
    notebook_switch::CopyVariables(NotebookChildVarImage(), NotebookChildVarImageBytes(),
                  notebook_switch::kWorkVarSave);
    const int loaded = NotebookLoad(NOTEBOOK_EDIT_PAC_STATE, nullptr);
    if (loaded != NOTEBOOK_OK) {
        ErrorBoxNotebook(loaded);
        return false;
    }
    notebook_switch::CopyVariables(MainVarImage(), MainVarImageBytes(), notebook_switch::kWorkVarRestore);
    notebook_switch::ReselectKeyMenuSets();
    RepostShift();
    return true;
}

int StripKindSwitch()
{
    OverlayState state;
    SaveOverlayState(&state);
    KeyMenuMask = KEY_MASK_OVERLAY;
    StripKindEntry row{};
    if (SelectStripKind(&row) == 1) {
        // After a choice only the menu mask is put back, not the whole overlay state. The pending
        // child, entry and folder are set before the jump, which starts the run step that opens
        // them.
        KeyMenuMask = state.keyMenuMask;
        AppPendingChild = {0, row.subMode};
        AppEntryToStart = row.entry;
        SetCurrentFolder(row.folder);
        return JumpToRunSlot();
    }
    RestoreOverlayState(state);
    return kNoStripKindChosen;
}
