// The notebook application: file list, opening, the document screen and
// the way back to the list.
#include "calcsys/eval/apps/NotebookApp.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/DocMenus.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileList.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/ShellContext.h"
#include "calcsys/shell/StorageBrowser.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace notebook_app {
namespace {

constexpr int kTitleMessage = 534;
constexpr char kPattern[] = "*.g1e";
constexpr char kExtension[] = ".g1e";
constexpr std::uint8_t kNotebookDevice = FILE_LIST_NOTEBOOK | FILE_LIST_STORAGE;
constexpr int kCodeOpen = 945;
constexpr int kCodeNew = 390;
constexpr int kCodeDevice = BROWSER_DEVICE_SWITCH;
constexpr int kCodeStorage = BROWSER_STORAGE_SWITCH;
constexpr int kFileMenuSlot = 5;
constexpr int kOpenNotFound = -1;
constexpr int kDocMenuCount = 13;
constexpr int kDocKeyMenuMask = 100;

// The file list's items: {icon, control code, code = icon}.
constexpr MenuItem Item(std::int16_t icon)
{
    return {icon, MENU_ACTION_CONTROL, static_cast<std::uint32_t>(icon)};
}
constexpr MenuRecord kFileItems = {{Item(945), Item(390), Item(56), Item(391), {}, Item(681)}};

// Thrown by NotebookAbort, caught at the top of NotebookMain's loop.
struct NotebookUnwind {};

// The context whose NotebookMain loop catches NotebookAbort; null when none runs.
ShellContext* g_loopContext = nullptr;
bool g_loopOnHost = false;

FileListState g_list{};

// Frees the file list's rows however the loop is left.
class ListRowsFreed {
public:
    ListRowsFreed(const ListRowsFreed&) = delete;
    ListRowsFreed& operator=(const ListRowsFreed&) = delete;
    ListRowsFreed() = default;
    ~ListRowsFreed() { FileListFree(&g_list); }
};

// Marks the calling context as the one whose loop catches the abort.
class LoopMarked {
public:
    LoopMarked(const LoopMarked&) = delete;
    LoopMarked& operator=(const LoopMarked&) = delete;
    LoopMarked() : context_(g_loopContext), onHost_(g_loopOnHost)
    {
        g_loopContext = CurrentShellContext();
        g_loopOnHost = g_loopContext == nullptr;
    }
    ~LoopMarked()
    {
        g_loopContext = context_;
        g_loopOnHost = onHost_;
    }

private:
    ShellContext* context_;
    bool onHost_;
};

void ClearPath()
{
    std::fill(NotebookDocumentPath(), NotebookDocumentPath() + kNotebookPathChars, std::uint16_t{0});
}

std::size_t PathLength(const std::uint16_t* path, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && path[n] != 0)
        ++n;
    return n;
}

// Takes the path the file list chose (with ".g1e" appended for a new file)
// into the notebook's path: false, the path cleared, when it would not fit.
bool TakePath(const std::uint16_t* chosen, bool appendExtension)
{
    std::vector<std::uint16_t> path(chosen, chosen + PathLength(chosen, kFilePathChars));
    if (appendExtension) {
        for (const char* c = kExtension; *c != '\0'; ++c)
            path.push_back(static_cast<std::uint8_t>(*c));
    }
    ClearPath();
    if (path.size() >= static_cast<std::size_t>(kNotebookPathChars))
        return false;
    std::copy(path.begin(), path.end(), NotebookDocumentPath());
    return true;
}

// The file name after the path's last backslash (8-bit).
std::string FileNameOf(const std::uint16_t* path)
{
    std::string name;
    for (const std::uint16_t* c = path; *c != 0; ++c) {
        if (*c == '\\')
            name.clear();
        else
            name.push_back(static_cast<char>(*c & 0xFF));
    }
    return name;
}

// Puts the list's cursor on the entry of the name, when it is listed.
void SelectName(const std::string& name)
{
    for (int k = 0; k < g_list.count; ++k) {
        const char* entry = FileEntryName(&g_list.entries[k]);
        if (name == std::string(entry, strnlen(entry, kFileNameBytes))) {
            g_list.cursor = k;
            return;
        }
    }
}

// Opens the chosen file: false when it cannot be opened (its error shown).
bool OpenChosen(std::uint8_t device)
{
    if ((device & FILE_LIST_CARD) != 0 && BatteryLowCheck(0) != 0)
        return false;
    const std::int32_t handle = FileOpen(NotebookDocumentPath());
    if (handle >= 0) {
        FileClose(handle);
    } else if (handle == kOpenNotFound && FsClassifyPath(NotebookDocumentPath()) == FS_DEVICE_NONE) {
        ErrorBoxNotebook(kErrInvalidName);
        return false;
    }
    const int loaded = NotebookLoad(NOTEBOOK_STORAGE_FILE, NotebookDocumentPath());
    if (loaded != NOTEBOOK_OK) {
        ErrorBoxNotebook(loaded);
        return false;
    }
    return NotebookSpaceWarning(0) != KEY_CTRL_EXIT;
}

// The file list and the documents opened from it, until the manager leaves
// the application or NotebookAbort throws.
[[noreturn]] void Loop()
{
    MenuRecord items = kFileItems;
    std::uint8_t device = kNotebookDevice;
    if (HasSdCard() == 0)
        items.items[kFileMenuSlot] = {};
    ClearPath();
    EmptyHook();
    const ListRowsFreed rows;
    FileListInit(&g_list, device);
    std::string remembered;
    for (;;) {
        NotebookMarkIdle();
        LineDocState.modified = false;
        // The list puts its cursor on the file of the path it is handed: the
        // file last opened, or none once the path was cleared.
        std::uint16_t chosen[kFilePathChars] = {};
        std::copy(NotebookDocumentPath(), NotebookDocumentPath() + kNotebookPathChars, chosen);
        const int code = FileSelectScreen(kTitleMessage, kPattern, &items, &g_list, chosen, device);
        bool opened = false;
        if (code == kCodeStorage) {
            items = kFileItems;
            device = kNotebookDevice;
            FileListReset(&g_list, device);
            ClearPath();
            continue;
        }
        if (code == kCodeDevice) {
            ShowErrorBox(kErrNoCard);
            FileListReset(&g_list, device);
            ClearPath();
            continue;
        }
        if (code != kCodeNew && code != kCodeOpen && code != KEY_CTRL_EXE)
            continue;
        if (!TakePath(chosen, code == kCodeNew)) {
            ErrorBoxNotebook(kErrInvalidName);
        } else if (OpenChosen(device)) {
            remembered = FileNameOf(NotebookDocumentPath());
            FileListFree(&g_list);
            EmptyHook();
            const int key = NotebookDocRun();
            McsDeleteAllOfKind(MCS_KIND_APLWORK);
            opened = key != KEY_CTRL_QUIT;
        }
        if (!opened) {
            FileListFree(&g_list);
            remembered.clear();
            ClearPath();
        }
        EmptyHook();
        FileListReset(&g_list, device);
        if (!remembered.empty())
            SelectName(remembered);
    }
}

} // namespace
} // namespace notebook_app

int NotebookMain(int /*first*/, std::uint16_t /*subMode*/)
{
    const notebook_app::LoopMarked marked;
    LineDocState.filePath = NotebookDocumentPath();
    for (;;) {
        try {
            notebook_app::Loop();
        } catch (const notebook_app::NotebookUnwind&) {
            // Back at the jump point: whatever the frames given up left in
            // the switch state, the notebook runs as the application again.
            CursorOff();
            AppSwitchState = kSwitchStateApplication;
        }
    }
}

void NotebookAbort()
{
    NotebookMarkIdle();
    const bool inLoop = notebook_app::g_loopContext != nullptr || notebook_app::g_loopOnHost;
    if (inLoop && notebook_app::g_loopContext == CurrentShellContext())
        throw notebook_app::NotebookUnwind{};
}

int NotebookDocRun()
{
    const SavedMenuState saved = SaveMenuState();
    const int first = LineDocSelect("MIRT1");
    std::vector<MenuRecord> records(kDocNotebookMenus, kDocNotebookMenus + notebook_app::kDocMenuCount);
    RegisterMenu(0, &records[0]);
    RegisterMenu(1, &records[3]);
    RegisterMenu(2, &records[5]);
    for (int id = 3; id <= 9; ++id)
        RegisterMenu(id, &records[static_cast<std::size_t>(id + 3)]);
    SetKeyMenuMask(notebook_app::kDocKeyMenuMask);
    SetOptionMenuSet(9);
    SetVariableMenuSet(1);
    PushMenuContext(0);
    int key = 0;
    try {
        key = DocEditLoop(first);
    } catch (...) {
        PopMenuContext();
        RestoreMenuState(saved);
        throw;
    }
    PopMenuContext();
    RestoreMenuState(saved);
    return key;
}
