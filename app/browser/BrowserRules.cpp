/*
 * Decides what the browsers may do with a selection, a drag or a file name, working on plain
 * records instead of widgets. A selection is first turned into groups, one per image, and facts
 * about those groups then drive the context menu. The menu starts from a full table, from which
 * entries are removed or greyed, and separators are tidied last. Copy and drag share one set of
 * source codes, which the drop rules check against the target's memory kind. Kept records let a
 * rebuilt tree find its earlier items by pointer comparison alone.
 */
#include "app/browser/BrowserRules.h"

#include <algorithm>
#include <cstring>

#include "app/PcLinkApp.h"
#include "app/browser/ImageRegistry.h"
#include "app/shell/Document.h"
#include "common/Messages.h"
#include "data/KesObjList.h"
#include "platform/Collections.h"
#include "platform/Paths.h"

namespace {
// Context menu 140 as it stands before the rules remove entries.
const MenuEntry kContextMenu[] = {
    {ID_BROWSER_EXPAND, "&Expand"}, {0, ""},
    {ID_BROWSER_ADD_IMAGE, "&Add New Image"}, {ID_BROWSER_INSERT_IMAGE, "&Insert Existing Image"}, {0, ""},
    {ID_BROWSER_EXPORT, "Export to qz-5120 File"}, {ID_BROWSER_IMPORT, "Import qz-5120 File"},
    {ID_BROWSER_REMOVE_IMAGE, "Remove Image"}, {ID_BROWSER_OPTIMIZE, "Optimization"},
    {ID_BROWSER_NEW_FOLDER, "&Create New Folder"}, {0, ""},
    {57634, "&Copy"}, {57637, "&Paste"}, {57632, "&Delete"},
};
constexpr unsigned kCopy = 57634, kPaste = 57637, kDelete = 57632;
constexpr const char kRefusedNameBytes[] = "\"$|\\*<>./:?";

// Takes out every entry with a listed id. Separators have id 0, so they stay and may end up side
// by side until TidySeparators runs.
void Remove(std::vector<MenuEntry>& entries, std::initializer_list<unsigned> ids)
{
    for (unsigned id : ids)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [id](const MenuEntry& entry) { return entry.id == id; }),
                      entries.end());
}

// Only ever disables: with `grey` false an entry keeps the state it had.
void Grey(std::vector<MenuEntry>& entries, unsigned id, bool grey)
{
    for (MenuEntry& entry : entries)
        if (entry.id == id && grey)
            entry.enabled = false;
}

void ApplyPcRules(const ContextMenuState& s, std::vector<MenuEntry>& entries)
{
    if (s.groupCount != 1)
        Remove(entries, {ID_BROWSER_EXPORT, ID_BROWSER_IMPORT, ID_BROWSER_NEW_FOLDER, kCopy});
    // Paste needs one target image, so it goes for the root and for a selection that spans several
    // images.
    if (s.rootSelected)
        Remove(entries, {ID_BROWSER_IMPORT, kPaste});
    else if (s.groupCount != 1)
        Remove(entries, {kPaste});
    if (s.rootSelected) {
        Remove(entries, {kDelete});
        if (s.selectedCount > 1)
            Remove(entries, {ID_BROWSER_ADD_IMAGE, ID_BROWSER_INSERT_IMAGE});
    } else {
        Remove(entries, {ID_BROWSER_ADD_IMAGE, ID_BROWSER_INSERT_IMAGE});
    }
    // A group without items stands for a selected image node, so Remove Image stays only when
    // whole images are selected and nothing inside one is.
    if (s.anyGroupHasItems || s.groupCount == 0)
        Remove(entries, {ID_BROWSER_REMOVE_IMAGE});
    if (!(s.memoryKind == MEMORY_STORAGE && s.selectedCount == 1 && s.caretKind == NODE_STORAGE_IMAGE))
        Remove(entries, {ID_BROWSER_NEW_FOLDER});
    Grey(entries, kDelete, !s.deleteAllowed);
}

void ApplyCalculatorRules(const ContextMenuState& s, std::vector<MenuEntry>& entries)
{
    Remove(entries, {ID_BROWSER_ADD_IMAGE, ID_BROWSER_INSERT_IMAGE, ID_BROWSER_EXPORT, ID_BROWSER_IMPORT,
                     ID_BROWSER_REMOVE_IMAGE, kDelete});
    // The caret kind is -1 when there is no node, which the test below must rule out before
    // comparing kinds.
    if (s.groupCount != 1)
        Remove(entries, {ID_BROWSER_NEW_FOLDER, kCopy});
    if (s.rootSelected || s.groupCount != 1)
        Remove(entries, {kPaste});
    const bool caretOnImage = s.caretKind >= 0 && s.caretKind != NODE_FOLDER && s.caretKind != NODE_ITEM;
    if (!(s.memoryKind == MEMORY_STORAGE && s.selectedCount == 1 && caretOnImage))
        Remove(entries, {ID_BROWSER_NEW_FOLDER});
}

// A separator right after another goes, then one at either end.
void TidySeparators(std::vector<MenuEntry>& entries)
{
    std::vector<MenuEntry> tidy;
    for (const MenuEntry& entry : entries)
        if (entry.id != 0 || tidy.empty() || tidy.back().id != 0)
            tidy.push_back(entry);
    if (!tidy.empty() && tidy.back().id == 0)
        tidy.pop_back();
    // Emptiness is tested again because a list holding a single separator was emptied just above.
    // For example, separator, separator, Copy, separator first becomes separator, Copy, separator
    // and ends as Copy alone.
    if (!tidy.empty() && tidy.front().id == 0)
        tidy.erase(tidy.begin());
    entries = std::move(tidy);
}

} // namespace

void SelectionGroups::Free()
{
    // The groups are often freed between a failure and its message: the list function resets the
    // link error state, which is kept here so that the message still says what went wrong.
    const PcLinkErrorState kept = SavePcLinkError();
    for (SelectionGroup& group : *this)
        DestroyKesItemList(group.items);
    clear();
    RestorePcLinkError(kept);
}

// Items below a selected ancestor are dropped, since the ancestor already covers them. The rest is
// cut into runs with the same list; visible order keeps the items of one image together, so each
// run is one image. Items 3 and 5 of image A followed by the node of image B give two groups: A
// with two records, and B with null `items`. The groups point at the caller's nodes through
// `lastNode`, so those must outlive them.
bool MakeSelectionGroups(const std::vector<SelectedItem>& selected, SelectionGroups& groups)
{
    std::vector<const SelectedItem*> left;
    for (const SelectedItem& item : selected)
        if (item.isRoot || !item.ancestorSelected)
            left.push_back(&item);
    // The root comes first in visible order, so looking at the front is enough to find it.
    if (left.empty() || left.front()->isRoot)
        return false;

    SelectionGroup current;
    auto* items = new CPtrArray;
    // Ends the current group, handing its array over to `groups`, and starts a fresh one. An array
    // that stayed empty is deleted and stored as null, the mark of a selected image node.
    auto close = [&] {
        if (items->IsEmpty()) {
            delete items;
            items = nullptr;
        }
        current.items = items;
        groups.push_back(current);
        current = SelectionGroup();
        items = new CPtrArray;
    };
    bool started = false;
    for (const SelectedItem* item : left) {
        const BrowserNode* node = item->node;
        if (!node || !node->entry)
            continue;
        CObList* list = node->entry->data;
        if (started && list != current.list)
            close();
        started = true;
        current.list = list;
        if (node->kind == NODE_FOLDER)
            current.hasFolder = true;
        if (node->object) {
            const int index = node->item;
            // An index of -1 selects the whole object, which is passed as no index list and a
            // count of 0.
            items->Add(index == -1 ? new ItemSelection(node->object, nullptr, 0)
                                   : new ItemSelection(node->object, &index, 1));
        }
        current.lastNode = node;
    }
    if (started && current.lastNode->entry->data)
        close();
    // Frees the spare array that `close` leaves behind, or the records of a last run that has no
    // list and was not made into a group.
    DestroyKesItemList(items);
    return true;
}

KeptNode KeepNode(const BrowserNode& node)
{
    return {node.entry, node.object, node.item};
}

void DropGoneRecords(std::vector<KeptNode>& kept, const CImageRegistry& registry)
{
    // The entry pointer is only handed to the registry for lookup and not followed here, since it
    // may point to an entry that is gone.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&registry](const KeptNode& node) { return !registry.Holds(node.entry); }),
               kept.end());
}

bool MatchesKept(const KeptNode& kept, const BrowserNode* node)
{
    if (!node || !kept.entry)
        return false;
    // An image node matches only another image node of the same entry. For objects the entry is
    // not compared: the object pointer and the item index settle it.
    if (!kept.object)
        return !node->object && node->entry == kept.entry;
    return node->object == kept.object && node->item == kept.item;
}

bool ContextMenuEntries(const ContextMenuState& state, std::vector<MenuEntry>& entries)
{
    // Grouping fails when the root is selected, yet the root has a menu of its own, so only a
    // failure without it means no menu.
    if (!state.groupsMade && !state.rootSelected)
        return false;
    entries.assign(std::begin(kContextMenu), std::end(kContextMenu));
    // This must come before any removal, because front() is the Expand entry only while the table
    // is complete. Collapse keeps the same command id; just the text differs.
    if (state.selectedCount == 1 && state.singleHasChildren)
        entries.front().text = state.singleExpanded ? "&Collapse" : "&Expand";
    else
        Remove(entries, {ID_BROWSER_EXPAND});
    if (state.pcSide)
        ApplyPcRules(state, entries);
    else
        ApplyCalculatorRules(state, entries);
    if (!(state.memoryKind == MEMORY_STORAGE && state.selectedCount >= 1 && state.allSelectedImageNodes))
        Remove(entries, {ID_BROWSER_OPTIMIZE});
    Grey(entries, kPaste, state.clipEmpty);
    // Has to follow the last removal, as each one can leave separators next to each other or at an
    // end.
    TidySeparators(entries);
    return true;
}

// The folder flag matters for storage only. A PC storage selection with a folder gives 5 and
// without one 6, while PC main memory gives 4 either way.
int ClipSourceCode(bool pcSide, int memoryKind, bool hasFolder)
{
    if (memoryKind == MEMORY_MAIN)
        return pcSide ? 4 : 1;
    return pcSide ? (hasFolder ? 5 : 6) : (hasFolder ? 2 : 3);
}

bool DropSourceFits(int dragSource, int memoryKind)
{
    if (memoryKind == MEMORY_MAIN)
        return dragSource == 4 || dragSource == 1;
    return dragSource == 2 || dragSource == 3 || dragSource == 5 || dragSource == 6;
}

const char* DropSourceRefusal(int dragSource, int memoryKind)
{
    if (DropSourceFits(dragSource, memoryKind))
        return nullptr;
    // Source 0: a catalog's items, whose older generations a memory image holds only once converted.
    if (dragSource < 1 || dragSource > 6)
        return "Catalog items go into a memory image through Tool > Convert, not by Paste or drag.";
    return memoryKind == MEMORY_MAIN ? "Storage files do not go into a main-memory image."
                                     : "Main-memory items do not go into a storage image.";
}

bool DragOverAllows(const BrowserDragPayload* payload, const BrowserNode* target, CObList* dropList)
{
    if (!payload || payload->format != kBrowserDragFormat || !target || !target->entry)
        return false;
    if (!dropList || dropList->IsEmpty())
        return false;
    const CString& targetPath = target->entry->path;
    // The calculator's images have no path: its items never drop back onto it.
    if (payload->sourcePath.IsEmpty() || targetPath.IsEmpty())
        return payload->sourcePath.IsEmpty() != targetPath.IsEmpty();
    return !SamePath(payload->sourcePath, targetPath);
}

bool SamePath(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    // A relative and an absolute spelling of one file compare equal; a null path equals nothing,
    // not even another null.
    return AbsolutePath(a).str() == AbsolutePath(b).str();
}

const char* KindExtension(int kind)
{
    return kind == MEMORY_MAIN ? ".g1r" : ".g1s";
}

// Accepts ASCII only. Bytes are read as unsigned so that those from 0x80 up are caught whatever
// the sign of char. An empty name passes, so a caller that needs one must test for that itself.
bool CheckImageName(const char* name)
{
    if (!name)
        return false;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
        if (*c >= 0x80 || std::strchr(kRefusedNameBytes, *c))
            return false;
    return true;
}

CString FileNameOf(const char* path)
{
    const std::string text = path ? path : "";
    // Without a slash the whole text is the name; a path ending in a slash gives an empty one.
    const auto slash = text.rfind('/');
    return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}

// The checks run in a fixed order, so a path with several faults reports the first one met. For
// main memory, "/tmp/work.G1R" splits at the last dot into "work" and ".G1R" and gives 0.
// "/tmp/.g1r" has an empty stem and gives -1, and so does "/tmp/a.b.g1r", because its stem "a.b"
// holds a dot, which the name check refuses.
int CheckImagePath(const char* path, int kind)
{
    if (!path || !*path || std::strlen(path) > std::size_t(MAX_IMAGE_PATH))
        return -1;
    // The list of open images is kept one path a settings line: a path holding a line end could
    // not be read back at the next start.
    if (std::strpbrk(path, "\r\n"))
        return -3;
    const std::string name = FileNameOf(path).str();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || CString(name.substr(dot)).CompareNoCase(KindExtension(kind)) != 0)
        return -2;
    const std::string stem = name.substr(0, dot);
    return !stem.empty() && CheckImageName(stem.c_str()) ? 0 : -1;
}

ViewMessage MakeOpenImageMessage(const char* path)
{
    ViewMessage message;
    message.message = WM_OPEN_IMAGE_FILE;
    // A null path is sent as empty text.
    message.text = path ? path : "";
    return message;
}
