// The memory browsers' rules without any toolkit: the record behind every tree item, how a
// multi-selection becomes one group per image, the records kept across a rebuild and how they find
// their items again, the context menu of a selection, the drag-over and drop answers, the source
// codes of Copy and drag, and the checks of image file paths and names.
#pragma once
#include <string>
#include <vector>

#include "platform/CString.h"

class CImageRegistry;
class CKesmoObject;
class CObList;
class CPtrArray;
struct BrowserDragPayload;
struct ImageEntry;

// Node kinds; the kind is also the item's picture.
enum BrowserNodeKind : int {
    NODE_CALCULATOR = 0,   // the calculator root and the calculator's image nodes
    NODE_COMPUTER = 1,     // the PC root
    NODE_MAIN_IMAGE = 2,   // a PC main-memory image
    NODE_STORAGE_IMAGE = 3,
    NODE_FOLDER = 4,
    NODE_ITEM = 5,
    NODE_GROUP_FOLDER = 6,
    NODE_KIND_COUNT = 7,
};

// The record behind every tree item below the root.
struct BrowserNode {
    ImageEntry* entry = nullptr;      // the image the item belongs to
    CKesmoObject* object = nullptr;   // the data object shown; null for an image node
    int item = -1;                    // one item of the object; -1 for the whole object
    int kind = NODE_ITEM;
};

// The browser's string ids.
enum BrowserStringId : int {
    IDS_INVALID_EXTENSION = 1002,     // "%s includes invalid extension"
    IDS_NO_TEXT_FORMAT = 1008,
    IDS_NO_OBJECT_DELETE = 1012,
    IDS_MCS_EXTENSION = 61225,        // ".g1r"
    IDS_FLASH_EXTENSION = 61226,      // ".g1s"
    IDS_FILE_NAME_INVALID = 61227,
    IDS_FOLDER_EXISTS = 61230,
    IDS_SELECTION_INVALID = 61231,
    IDS_TRANSMISSION_ERROR = 61232,
    IDS_CONNECTION_CLOSED = 61233,
    IDS_IMAGE_NOT_CREATED = 61234,
    IDS_FOLDER_NOT_CREATED = 61235,
    IDS_NAMED_FILE_INVALID = 61236,
    IDS_FILE_EXISTS_REPLACE = 61237,
    IDS_CSV_ERROR = 61238,
    IDS_DELETE_SELECTED = 61239,
    IDS_IMAGE_ALREADY_INSERTED = 61240,
    IDS_APPLICATION_ERROR = 61241,
    IDS_SELECT_CALCULATOR_ICON = 61242,
    IDS_SELECT_IMAGE_ICON = 61243,
    IDS_ITEM_NAME_INVALID = 61246,
    IDS_NAMED_ITEM_INVALID = 61247,
    IDS_START_OPTIMIZATION = 61248,
    IDS_OPTIMIZATION_COMPLETE = 61249,
};

// Commands of the browsers (menu 132, context menu 140, toolbars 142 and 144).
enum BrowserCommandId : unsigned {
    ID_BROWSER_DISCONNECT = 51028,
    ID_BROWSER_EXPAND = 51030,
    ID_BROWSER_ADD_IMAGE = 51031,       // PC side: Add New Image; calculator side: Connect
    ID_BROWSER_CONNECT = 51031,
    ID_BROWSER_INSERT_IMAGE = 51032,
    ID_BROWSER_EXPORT = 51033,
    ID_BROWSER_IMPORT = 51034,
    ID_BROWSER_REMOVE_IMAGE = 51035,
    ID_BROWSER_NEW_FOLDER = 51042,
    ID_BROWSER_MAIN_MEMORY = 51046,
    ID_BROWSER_STORAGE_MEMORY = 51047,
    ID_BROWSER_TRANSFER_TO_CALCULATOR = 51050,
    ID_BROWSER_TRANSFER_FROM_CALCULATOR = 51052,
    ID_BROWSER_OPTIMIZE = 51055,
};

// Private view messages between the browsers.
enum : unsigned { WM_REFRESH_TREE = 0x1701, WM_TRANSFER_ALL = 0x1800, WM_OPEN_IMAGE_FILE = 0x1801 };

struct ViewMessage;
// WM_OPEN_IMAGE_FILE with its path.
ViewMessage MakeOpenImageMessage(const char* path);

// One selected image's share of a selection. `items` (owned; null when the image node itself was
// selected) holds ItemSelection records for AddKesObjList and friends.
struct SelectionGroup {
    CObList* list = nullptr;
    CPtrArray* items = nullptr;
    const BrowserNode* lastNode = nullptr;
    bool hasFolder = false;
};

// The groups of one command; frees their item arrays.
class SelectionGroups : public std::vector<SelectionGroup> {
public:
    SelectionGroups() = default;
    SelectionGroups(const SelectionGroups&) = delete;
    SelectionGroups& operator=(const SelectionGroups&) = delete;
    ~SelectionGroups() { Free(); }
    void Free();
};

// A selected tree item as the grouping sees it, in visible order.
struct SelectedItem {
    const BrowserNode* node = nullptr;  // null for the root (and items without a record)
    bool isRoot = false;
    bool ancestorSelected = false;      // some item above it (the root included) is selected
};

// Groups the selection by image: false when there is nothing to work on (nothing selected, or the
// root selected); otherwise one group per image in tree order is appended.
bool MakeSelectionGroups(const std::vector<SelectedItem>& selected, SelectionGroups& groups);

// A tree item's record kept across a rebuild: a copy that names its image by its registry entry.
struct KeptNode {
    ImageEntry* entry = nullptr;
    CKesmoObject* object = nullptr;
    int item = -1;
};
KeptNode KeepNode(const BrowserNode& node);
// Drops the records whose image is no longer in the registry, so that matching never reads an
// entry or list that has gone.
void DropGoneRecords(std::vector<KeptNode>& kept, const CImageRegistry& registry);
// Whether a kept record and a node of the new tree denote the same thing: the same image (a kept
// image node), or the same object and item.
bool MatchesKept(const KeptNode& kept, const BrowserNode* node);

// What the enabled rules of both browsers' commands see of the selection.
struct SelectionFacts {
    int memoryKind = 1;
    int selectedCount = 0;
    bool rootSelected = false;
    int singleKind = -1;               // the node kind of the one selected item; -1 otherwise
    int caretKind = -1;                // the caret item's node kind; -1 without a node
    bool allSelectedImageNodes = false;  // every selected item is an image node of this side
    bool clipEmpty = true;
};

// What the context menu is built from.
struct ContextMenuState : SelectionFacts {
    bool pcSide = true;
    bool groupsMade = false;          // MakeSelectionGroups succeeded
    int groupCount = 0;
    bool anyGroupHasItems = false;
    bool singleHasChildren = false;   // exactly one item selected and it has children
    bool singleExpanded = false;
    bool deleteAllowed = true;
};
struct MenuEntry {
    unsigned id = 0;  // 0: separator
    std::string text;
    bool enabled = true;
};
// The entries of context menu 140 for the state; false when no menu shows.
bool ContextMenuEntries(const ContextMenuState& state, std::vector<MenuEntry>& entries);

// Source codes of Copy and drag: 1 calculator main memory, 2 and 3 its storage memory with and
// without a folder, 4 a PC main-memory image, 5 and 6 a PC storage image with and without a folder.
int ClipSourceCode(bool pcSide, int memoryKind, bool hasFolder);
// Whether a paste or drag of that source may go into a PC image of that memory kind: a main-memory
// image takes PC and calculator main memory (4, 1), a storage image any storage (5, 6, 2, 3).
bool DropSourceFits(int dragSource, int memoryKind);
// Why a paste or drag of that source cannot go into a PC image of that memory kind, in the user's
// words; null when it fits (DropSourceFits).
const char* DropSourceRefusal(int dragSource, int memoryKind);
// A drop that reaches no image, or carries no item of this program's windows, is refused with this.
inline constexpr const char* kNothingToDropText =
    "Nothing was dropped: the drag carried no item of this program's windows, or it did not end on an image.";
// The drag-over answer: copy (true) when the payload is ours, the item under the pointer has a
// record, the drop list holds something and the items do not come from that item's own image.
bool DragOverAllows(const BrowserDragPayload* payload, const BrowserNode* target, CObList* dropList);

// The same file: both made absolute and compared exactly (file names differ by case here).
bool SamePath(const char* a, const char* b);
// The extension of a memory kind (".g1r" or ".g1s").
const char* KindExtension(int kind);
// The image path check: 0 valid, -1 a bad name (empty, too long, or a file name the name check
// refuses), -2 an extension other than the kind's (compared ignoring case), -3 a path holding a
// line end, which the list of open images could not keep.
int CheckImagePath(const char* path, int kind);
// Whether an image file name (without folder and extension) is acceptable.
bool CheckImageName(const char* name);
// The file name part of a path (after the last '/').
CString FileNameOf(const char* path);

// Longest path the system takes, and the longest name typed for a new image.
enum : int { MAX_IMAGE_PATH = 4095, MAX_NEW_IMAGE_NAME = 200 };
