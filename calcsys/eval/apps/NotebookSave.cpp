// Saving the open notebook file.
#include "calcsys/eval/apps/NotebookSave.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/eval/apps/DocConfirm.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/StorageScreens.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TaskSwitch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace notebook_save {
namespace {

constexpr int kMessageNotebookName = 543;
constexpr int kNotebookPackMode = 0x4000;
constexpr char kExtension[] = ".g1e";

// The path's characters up to and including its last backslash.
std::vector<std::uint16_t> FolderPart(const std::uint16_t* path)
{
    // The scan also stops at the buffer size, so a path without a terminator is not read past its
    // end.
    std::size_t length = 0;
    while (length < kNotebookPathChars && path[length] != 0)
        ++length;
    std::size_t keep = 0;
    for (std::size_t n = 0; n < length; ++n) {
        if (path[n] == '\\')
            keep = n + 1;
    }
    return {path, path + keep};
}

// Folder part + name + ".g1e" into the notebook path: false (the path
// untouched) when it would not fit with its terminator.
bool SetNamedPath(const char* name)
{
    std::vector<std::uint16_t> path = FolderPart(NotebookDocumentPath());
    // Going through an unsigned byte keeps characters from 80 hex up from being sign-extended into
    // the 16-bit path.
    for (const char* c = name; *c != '\0'; ++c)
        path.push_back(static_cast<std::uint8_t>(*c));
    for (const char* c = kExtension; *c != '\0'; ++c)
        path.push_back(static_cast<std::uint8_t>(*c));
    // At most 259 characters fit, as the last place is needed for the terminator. The test comes
    // before any write, so a refused name leaves the path whole.
    if (path.size() >= static_cast<std::size_t>(kNotebookPathChars))
        return false;
    std::uint16_t* out = NotebookDocumentPath();
    // Clearing the whole buffer supplies the terminator and removes the tail of a longer old path.
    // The folder part is already a copy, so it is not lost here.
    std::fill(out, out + kNotebookPathChars, std::uint16_t{0});
    std::copy(path.begin(), path.end(), out);
    return true;
}

bool FileExists(const std::uint16_t* path)
{
    // Any failure of the query counts as no such file, and then no overwrite question is asked.
    FsEntryInfo info{};
    return FileGetInfo(path, &info) == 0;
}

// The title line of the document as it stands: its whole tokens and a
// terminator. Its end is found by tokens, as a zero byte can be a token's
// second byte (7F 00), and the line's text ends at a token start.
std::vector<std::uint8_t> TitleText()
{
    const std::uint8_t* text = LineDocText(0);
    // A missing title line gives a lone terminator, so the undo in NotebookSaveFile still has
    // valid empty text to put back.
    if (text == nullptr)
        return {0};
    return ItemTextCopy(text, kItemTextTerminated);
}

void ReplaceTitle(const void* text)
{
    const LineInfo info{LINE_TITLE, 128, 8};
    LineDocReplace(0, &info, text);
}

} // namespace
} // namespace notebook_save

int NotebookNameInput()
{
    std::int16_t modes[6] = {};
    SaveMenuModes(modes);
    // The callback decides whether the form may close: true accepts the name with the path already
    // changed, false keeps the form open after the error box.
    const int result = RunNameForm(notebook_save::kMessageNotebookName, NameChars::File, [](const char* name) {
        if (notebook_save::SetNamedPath(name))
            return true;
        ShowErrorBox(kErrInvalidName);
        return false;
    });
    RestoreMenuModes(modes);
    SetInputMode(INPUT_MODE_NORMAL);
    return result == 1 ? KEY_CTRL_EXE : KEY_CTRL_EXIT;
}

int NotebookSaveFile(int command)
{
    std::uint16_t* path = NotebookDocumentPath();
    // The whole buffer is copied, because the name input overwrites all of it and a cancelled or
    // failed save as must restore it.
    const std::vector<std::uint16_t> oldPath(path, path + kNotebookPathChars);
    std::vector<std::uint8_t> oldTitle;
    const bool saveAs = command == DOC_CMD_SAVE_AS;
    if (saveAs) {
        if (NotebookNameInput() != KEY_CTRL_EXE)
            return 0;
        // The path already holds the new name here. On a refusal only the path is put back, as the
        // title has not been touched yet.
        if (notebook_save::FileExists(path) && DocConfirm(DOC_CONFIRM_OVERWRITE) != KEY_CTRL_EXE) {
            std::copy(oldPath.begin(), oldPath.end(), path);
            return 0;
        }
        oldTitle = notebook_save::TitleText();
        char title[kTitleLineSize] = {};
        MakeTitleLine(title, path);
        notebook_save::ReplaceTitle(title);
    }
    // Only plain save takes this shortcut; save as writes its new file even when the document is
    // unchanged.
    if (command == DOC_CMD_SAVE && !LineDocState.modified)
        return 1;
    // A low battery skips the write and falls through to the undo below, with result 0.
    if (BatteryLowCheck(0) == 0) {
        const int code = NotebookSave(notebook_save::kNotebookPackMode, path);
        if (code == 0) {
            if (command == DOC_CMD_SAVE || saveAs)
                LineDocState.modified = false;
            NotebookSpaceWarning(1);
            return 1;
        }
        ErrorBoxNotebook(code);
    }
    // Reached only when nothing was saved. Title and path go back together, so the open document
    // again matches its former file.
    if (saveAs) {
        notebook_save::ReplaceTitle(oldTitle.data());
        std::copy(oldPath.begin(), oldPath.end(), path);
    }
    return 0;
}

int ConfirmSaveDocument()
{
    // 0 stands both for nothing to save and for a declined save, so a caller cannot tell them
    // apart.
    if (!LineDocState.modified)
        return 0;
    return DocConfirm(DOC_CONFIRM_SAVE) == KEY_CTRL_EXE ? 1 : 0;
}
