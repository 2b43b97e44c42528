/*
 * Shows images and their objects as a tree, with a toolbar above it, and carries out the browser's
 * own copy, drag and menu commands. A row is tied to a BrowserNode record through its item data;
 * the tree owns these records, while the entries and objects they point to belong to others.
 * Branches fill lazily: NewItem adds a placeholder row and OnExpanded replaces it with real rows.
 * Rebuilds therefore save selection, expansion and caret as KeptNode copies before the records are
 * freed, and look them up again among the new rows. Commands arrive from the main frame, context
 * menu, toolbar or posted messages and meet in OnCommand, with OnUpdateCommand giving their state.
 */
#include "app/browser/BrowserView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolBar>

#include <algorithm>

#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/ProgramIcons.h"
#include "app/browser/BrowserDocs.h"
#include "app/browser/ImageRegistry.h"
#include "app/browser/ItemCommandRules.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/NameDialogs.h"
#include "common/Messages.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "platform/Collections.h"

namespace {
// The list holds untyped pointers, so the caller must pass one filled with tree items. The vector
// copies the pointers only and becomes stale once a rebuild deletes the rows.
std::vector<QStandardItem*> ItemsOf(const CPtrList& list)
{
    std::vector<QStandardItem*> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(static_cast<QStandardItem*>(list.GetNext(pos)));
    return items;
}

} // namespace

// Returns a snapshot in the order the tree reports. Changing the selection or expansion while
// looping over it doesn't disturb the loop, but deleting rows does.
std::vector<QStandardItem*> SelectedItems(const CMultiTree& tree)
{
    CPtrList selected;
    tree.GetSelectedList(selected);
    return ItemsOf(selected);
}

namespace {
std::vector<QStandardItem*> ExpandedItems(const CMultiTree& tree)
{
    CPtrList expanded;
    tree.GetExpandedList(expanded);
    return ItemsOf(expanded);
}

// Decides whether a row needs an expander. Either child objects or item names are enough.
bool HasSubItems(CKesmoObject* object)
{
    return object->GetChildCount() != 0 || object->GetNameCount() != 0;
}

// Whether the group's selection holds a folder: a selected folder, or a whole image holding one.
bool GroupHasFolder(const SelectionGroup& group)
{
    // A list scan is needed only when the flag is unset and the group carries a list without
    // single items. In the other cases the flag already is the answer.
    if (group.hasFolder || group.items || !group.list)
        return group.hasFolder;
    for (POSITION pos = group.list->GetHeadPosition(); pos;)
        if (static_cast<CKesmoObject*>(group.list->GetNext(pos))->IsFolder())
            return true;
    return false;
}

// Frees the records of the item's descendants (the item's own stays).
void FreeNodesBelow(QStandardItem* item)
{
    // Works from the deepest rows up and leaves the rows themselves in place. Setting the data to
    // 0 matters because the rows may still be asked for their record before they are removed;
    // NodeOf then gives null, and a second pass deletes nothing.
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem* child = item->child(row);
        FreeNodesBelow(child);
        delete CBrowserView::NodeOf(child);
        CMultiTree::SetItemData(child, 0);
    }
}

// One picture of the node kinds, drawn in plain shapes.
QPixmap DrawNodePicture(int kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    switch (kind) {
    case NODE_CALCULATOR:
        p.setBrush(QColor(90, 90, 110));
        p.drawRect(4, 1, 8, 14);
        p.setBrush(QColor(180, 220, 180));
        p.drawRect(5, 2, 6, 4);
        break;
    case NODE_COMPUTER:
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(1, 1, 14, 10);
        p.setBrush(QColor(60, 110, 200));
        p.drawRect(3, 3, 10, 6);
        p.drawLine(5, 14, 11, 14);
        break;
    case NODE_MAIN_IMAGE:
    case NODE_STORAGE_IMAGE:
        p.setBrush(kind == NODE_MAIN_IMAGE ? QColor(80, 160, 80) : QColor(200, 120, 40));
        p.drawRect(2, 3, 12, 10);
        // Draws the pins of the chip at x = 4, 7 and 10; the next step, 13, ends the loop.
        for (int x = 4; x < 13; x += 3)
            p.drawLine(x, 1, x, 3);
        break;
    case NODE_FOLDER:
    case NODE_GROUP_FOLDER:
        p.setBrush(kind == NODE_FOLDER ? QColor(240, 210, 90) : QColor(150, 190, 240));
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
        break;
    default:
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 14);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
        break;
    }
    return pixmap;
}
} // namespace

// The pictures are drawn once, at the first call, and shared by later ones. Drawing can't happen
// earlier, during static initialisation, because QPixmap needs a running GUI application. A kind
// outside 0 to NODE_KIND_COUNT - 1, such as -1, gives an empty icon.
QIcon BrowserNodeIcon(int kind)
{
    static std::vector<QIcon> icons;
    if (icons.empty())
        for (int each = 0; each < NODE_KIND_COUNT; ++each)
            icons.emplace_back(DrawNodePicture(each));
    return kind >= 0 && kind < NODE_KIND_COUNT ? icons[std::size_t(kind)] : QIcon();
}

CBrowserView::CBrowserView(bool pcSide) : m_bPcSide(pcSide)
{
    setIconSize(QSize(16, 16));
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 15));
    // Expansion is the trigger for filling lazy branches, so code that opens a branch with
    // setExpanded gets its real rows through this connection too.
    connect(this, &QTreeView::expanded, this, &CBrowserView::OnExpanded);
    connect(this, &CMultiTree::itemRightClicked, this, &CBrowserView::OnRightClick);
    connect(this, &CMultiTree::itemBeginDrag, this, [this] { StartDrag(); });
    connect(this, &CMultiTree::itemReturn, this, [this] { OnOpenSelected(); });
    connect(this, &CMultiTree::itemSelectionChanged, this, [this] { UpdateToolBar(); });
}

CBrowserView::~CBrowserView()
{
    // A view destroyed in mid-drag won't reach EndDrag, which is where the payload is normally
    // dropped, so it is dropped here.
    if (m_bDragging)
        if (CPcLinkApp* app = GetPcLinkApp())
            app->SetDragPayload(nullptr);
    // The model deletes its items but knows nothing of the records, which it holds as plain
    // integers. They have to be freed while the items still exist.
    FreeNodesBelow(Model()->invisibleRootItem());
}

// Gives the registry for this view's side, or null when there is no application object, so callers
// must test the result.
CImageRegistry* CBrowserView::Registry() const
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app)
        return nullptr;
    return m_bPcSide ? app->m_pPcRegistry : app->m_pCalculatorRegistry;
}

CBrowserDoc* CBrowserView::GetBrowserDoc() const
{
    return dynamic_cast<CBrowserDoc*>(GetDocument());
}

QStandardItem* CBrowserView::Root() const
{
    return Model()->rowCount() > 0 ? Model()->item(0) : nullptr;
}

// Returns the record behind a row, or null for no row, for a placeholder and for a row whose data
// is 0. Callers rely on this to skip such rows, so the result must be tested. The tree keeps
// ownership of the record.
BrowserNode* CBrowserView::NodeOf(const QStandardItem* item)
{
    if (!item || item->data(UnopenedBranchRole).toBool())
        return nullptr;
    return reinterpret_cast<BrowserNode*>(CMultiTree::GetItemData(item));
}

// The new item takes over the record, which is later freed by FreeNodesBelow or ForgetNodesOf. The
// caller must add the item to the tree, or both leak.
QStandardItem* CBrowserView::NewItem(const QString& text, int kind, BrowserNode* node, bool hasChildren) const
{
    auto* item = new QStandardItem(BrowserNodeIcon(kind), text);
    item->setEditable(false);
    SetItemData(item, reinterpret_cast<std::intptr_t>(node));
    // A record with an entry but no object stands for a whole image, and only such rows show the
    // file's path as a tooltip.
    if (node && !node->object && node->entry)
        item->setToolTip(QString::fromLocal8Bit(node->entry->path.GetString()));
    SetUnopenedMark(item, hasChildren);
    return item;
}

// Adds one dummy child so that the tree draws an expander before the real children are created.
// OnExpanded recognises it by its role and removes it.
void CBrowserView::SetUnopenedMark(QStandardItem* item, bool hasChildren) const
{
    if (!hasChildren)
        return;
    auto* mark = new QStandardItem;
    mark->setEditable(false);
    mark->setData(true, UnopenedBranchRole);
    item->appendRow(mark);
}

void CBrowserView::DeleteChildren(QStandardItem* item)
{
    // Records go first: removeRows deletes the items, and with them the only pointers to the
    // records.
    FreeNodesBelow(item);
    if (item->rowCount() > 0)
        item->removeRows(0, item->rowCount());
}

// Builds the tree afresh from the registry and loses selection, expansion and caret;
// FullRebuildKeepingState wraps it to bring them back. Pointers to items or records taken before
// the call are invalid afterwards.
void CBrowserView::PlainRebuild()
{
    // The highlight is a bare pointer to a row, so it has to be reset before that row is deleted.
    ClearDropHighlight();
    DeleteChildren(Model()->invisibleRootItem());
    QString text;
    int kind = NODE_COMPUTER;
    bool hasChildren = false;
    // Fills in the root's text, kind and whether images may be listed. If hasChildren stays false,
    // the registry isn't read at all.
    DescribeRoot(text, kind, hasChildren);
    auto* root = new QStandardItem(BrowserNodeIcon(kind), text);
    root->setEditable(false);
    Model()->appendRow(root);
    CImageRegistry* registry = Registry();
    CPcLinkApp* app = GetPcLinkApp();
    if (registry && app && hasChildren) {
        if (const CImageRegistry::EntryList* entries = registry->GetList(app->GetMemoryKind()))
            for (const auto& entry : *entries)
                AddImageNode(entry.get());
    }
    // The calculator side opens its root even when it is empty; the PC side opens it only if there
    // are images to show.
    if (!m_bPcSide || root->rowCount() > 0)
        ExpandItem(root);
    UpdateToolBar();
}

// Appends the image as the last row under the root and returns it, or null when there is no root
// or entry. The record only borrows the entry, so ForgetNodesOf must run before the entry is freed
// if its rows are to stay.
QStandardItem* CBrowserView::AddImageNode(ImageEntry* entry)
{
    QStandardItem* root = Root();
    if (!root || !entry)
        return nullptr;
    const int kind = ImageNodeKind();
    auto* node = new BrowserNode{entry, nullptr, -1, kind};
    // An image with no list, or an empty one, gets no expander.
    QStandardItem* item = NewItem(QString::fromLocal8Bit(entry->title.GetString()), kind, node,
                                  entry->data && !entry->data->IsEmpty());
    root->appendRow(item);
    return item;
}

void CBrowserView::ExpandItem(QStandardItem* item)
{
    if (item)
        setExpanded(item->index(), true);
}

// Frees the records that refer to an entry, at whatever depth, but keeps the rows. Those rows then
// count as having no record, so later lookups pass over them instead of following a pointer to a
// freed entry.
void CBrowserView::ForgetNodesOf(const ImageEntry* entry)
{
    std::vector<QStandardItem*> pending = {Model()->invisibleRootItem()};
    while (!pending.empty()) {
        QStandardItem* item = pending.back();
        pending.pop_back();
        for (int row = 0; row < item->rowCount(); ++row) {
            QStandardItem* child = item->child(row);
            // The child is queued whether or not it matches, because rows below it carry records
            // of their own.
            pending.push_back(child);
            if (BrowserNode* node = NodeOf(child); node && node->entry == entry) {
                delete node;
                SetItemData(child, 0);
            }
        }
    }
}

// Swaps the placeholder for real rows the first time a branch opens. Later openings find no
// placeholder and return early, so rows aren't added twice.
void CBrowserView::OnExpanded(const QModelIndex& index)
{
    QStandardItem* item = Model()->itemFromIndex(index);
    // The count alone isn't enough: a root with a single image also has exactly one child, but
    // that child isn't a placeholder.
    if (!item || item->rowCount() != 1 || !item->child(0)->data(UnopenedBranchRole).toBool())
        return;
    item->removeRow(0);
    BrowserNode* node = NodeOf(item);
    if (!node)
        return;  // the root has no lazy children
    // Without an object the row is an image, whose children come from the entry's list. With one,
    // the children come from the object itself.
    if (!node->object)
        AddObjects(item, node->entry ? node->entry->data : nullptr, node->entry);
    else
        AddSubNodes(item, node->object, node->entry);
    // The branch was marked open before its children came: show them now.
    if (item->rowCount() > 0 && !isExpanded(index))
        setExpanded(index, true);
}

// Adds a row for each object in an image's list; a null list adds nothing. An object with
// sub-items becomes a group folder in main memory and a folder in storage. One without them is an
// item if HasItem says so, otherwise a folder: a storage object with 0 children, 0 names and no
// item shows as an empty folder.
void CBrowserView::AddObjects(QStandardItem* parent, CObList* list, ImageEntry* entry)
{
    CPcLinkApp* app = GetPcLinkApp();
    const bool mainMemory = !app || app->GetMemoryKind() == MEMORY_MAIN;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        int kind;
        const bool branch = HasSubItems(object);
        if (branch)
            kind = mainMemory ? NODE_GROUP_FOLDER : NODE_FOLDER;
        else
            kind = object->HasItem() ? NODE_ITEM : NODE_FOLDER;
        // The -1 says that the row stands for the object as a whole. Rows made from an item name
        // hold that name's index instead.
        auto* node = new BrowserNode{entry, object, -1, kind};
        // No placeholder is asked for, since the sub-nodes are added straight away; one here would
        // remain as a blank row beside them.
        QStandardItem* item = NewItem(QString::fromLocal8Bit(object->GetGroupName().GetString()), kind, node, false);
        parent->appendRow(item);
        // Two levels at once: the object's own sub-nodes are there before it opens.
        AddSubNodes(item, object, entry);
    }
}

// Child objects take precedence: if the object has any, they become the rows and its item names
// aren't listed. Without children, each name becomes a row that shares the object and differs by
// index, so an object with 3 names gives rows 0, 1 and 2.
void CBrowserView::AddSubNodes(QStandardItem* parent, CKesmoObject* object, ImageEntry* entry)
{
    if (!object)
        return;
    if (object->GetChildCount() != 0) {
        CObList* children = object->GetChildList();
        for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;) {
            auto* child = static_cast<CKesmoObject*>(children->GetNext(pos));
            const CString name = child->GetGroupName();
            // The match is on any part of the name and is case-sensitive, so such a child gets no
            // row at all.
            if (name.str().find("Special") != std::string::npos)
                continue;
            auto* node = new BrowserNode{entry, child, -1, NODE_ITEM};
            parent->appendRow(NewItem(QString::fromLocal8Bit(name.GetString()), NODE_ITEM, node, HasSubItems(child)));
        }
        return;
    }
    for (int i = 0; i < object->GetNameCount(); ++i) {
        auto* node = new BrowserNode{entry, object, i, NODE_ITEM};
        parent->appendRow(NewItem(QString::fromLocal8Bit(object->GetItemName(i).GetString()), NODE_ITEM, node, false));
    }
}

// Lists the rows under an open item in display order, a parent before its children. A closed item
// gives an empty list, so rows inside it can't be found this way, even if they have already been
// created.
std::vector<QStandardItem*> CBrowserView::VisibleBelow(QStandardItem* item) const
{
    std::vector<QStandardItem*> items;
    if (!item || !isExpanded(item->index()))
        return items;
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem* child = item->child(row);
        if (child->data(UnopenedBranchRole).toBool())
            continue;
        items.push_back(child);
        for (QStandardItem* below : VisibleBelow(child))
            items.push_back(below);
    }
    return items;
}

std::vector<QStandardItem*> CBrowserView::VisibleItems() const
{
    std::vector<QStandardItem*> items;
    if (QStandardItem* root = Root()) {
        items.push_back(root);
        for (QStandardItem* below : VisibleBelow(root))
            items.push_back(below);
    }
    return items;
}

// An empty selection gives false, although all_of alone would give true for it. One row that is
// the root, a folder or an item also makes the result false.
bool CBrowserView::AllImageNodes(const std::vector<QStandardItem*>& items) const
{
    return !items.empty() && std::all_of(items.begin(), items.end(), [this](QStandardItem* item) {
        const BrowserNode* node = NodeOf(item);
        return node && !node->object && node->kind == ImageNodeKind();
    });
}

// Tests for a missing object as well as the kind, so that only rows for whole images count. The
// entries returned are borrowed.
std::vector<ImageEntry*> CBrowserView::SelectedImages(int kind) const
{
    std::vector<ImageEntry*> images;
    for (QStandardItem* item : SelectedItems(*this))
        if (const BrowserNode* node = NodeOf(item); node && !node->object && node->kind == kind && node->entry)
            images.push_back(node->entry);
    return images;
}

SelectionFacts CBrowserView::SelectionFactsNow() const
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionFacts facts;
    facts.memoryKind = app ? app->GetMemoryKind() : MEMORY_MAIN;
    const std::vector<QStandardItem*> selected = SelectedItems(*this);
    facts.selectedCount = int(selected.size());
    QStandardItem* root = Root();
    facts.rootSelected = root && (GetItemState(root, TVIS_SELECTED) & TVIS_SELECTED);
    // The root has no record, so selecting it alone leaves singleKind at its default; rootSelected
    // reports that case.
    if (selected.size() == 1)
        if (const BrowserNode* node = NodeOf(selected.front()))
            facts.singleKind = node->kind;
    const BrowserNode* caret = NodeOf(GetCaretItem());
    facts.caretKind = caret ? caret->kind : -1;
    facts.allSelectedImageNodes = AllImageNodes(selected);
    facts.clipEmpty = !app || !app->GetClipList() || app->GetClipList()->IsEmpty();
    return facts;
}

// Finds an image by the address of its list, not by its content, and looks only at the root's
// direct children.
QStandardItem* CBrowserView::ImageItemOf(CObList* list) const
{
    QStandardItem* root = Root();
    for (int row = 0; root && row < root->rowCount(); ++row) {
        const BrowserNode* node = NodeOf(root->child(row));
        if (node && node->entry && node->entry->data == list)
            return root->child(row);
    }
    return nullptr;
}

// Copies what is needed to recognise the rows later, because their records won't survive a
// rebuild. Rows without a record are skipped, so a null caret item is fine. A null onlyList
// accepts rows of every image.
std::vector<KeptNode> CBrowserView::Kept(const std::vector<QStandardItem*>& items, CObList* onlyList) const
{
    std::vector<KeptNode> kept;
    for (QStandardItem* item : items)
        if (const BrowserNode* node = NodeOf(item); node && (!onlyList || (node->entry && node->entry->data == onlyList)))
            kept.push_back(KeepNode(*node));
    return kept;
}

QStandardItem* CBrowserView::FirstMatch(const std::vector<QStandardItem*>& items, const KeptNode& kept)
{
    for (QStandardItem* item : items)
        if (MatchesKept(kept, NodeOf(item)))
            return item;
    return nullptr;
}

// Rebuilds the whole tree and restores its state in a fixed order: expansion, then selection, then
// caret. Selected rows inside a branch can be found only once that branch is open again.
void CBrowserView::FullRebuildKeepingState()
{
    std::vector<KeptNode> keptSelected = Kept(SelectedItems(*this), nullptr);
    std::vector<KeptNode> keptExpanded = Kept(ExpandedItems(*this), nullptr);
    std::vector<KeptNode> keptCaret = Kept({GetCaretItem()}, nullptr);
    // Records of images that have gone are never matched: their entries and lists are freed.
    if (CImageRegistry* registry = Registry()) {
        DropGoneRecords(keptSelected, *registry);
        DropGoneRecords(keptExpanded, *registry);
        DropGoneRecords(keptCaret, *registry);
    }
    setUpdatesEnabled(false);
    PlainRebuild();
    // VisibleItems is asked again for each record because opening one branch creates the rows
    // among which the next is sought. A nested branch is thus restored only if its parent came
    // earlier in the list. A record with no match is ignored.
    for (const KeptNode& kept : keptExpanded)
        ExpandItem(FirstMatch(VisibleItems(), kept));
    for (const KeptNode& kept : keptSelected)
        if (QStandardItem* item = FirstMatch(VisibleItems(), kept))
            SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    if (!keptCaret.empty())
        if (QStandardItem* item = FirstMatch(VisibleItems(), keptCaret.front()))
            FocusItem(item);
    setUpdatesEnabled(true);
}

// Replaces the row of one image and everything below it, leaving the other images' rows alone.
// Does nothing if no row shows the list.
void CBrowserView::ImageRebuildKeepingState(CObList* list)
{
    QStandardItem* old = ImageItemOf(list);
    if (!old)
        return;
    const std::vector<KeptNode> keptSelected = Kept(SelectedItems(*this), list);
    const std::vector<KeptNode> keptExpanded = Kept(ExpandedItems(*this), list);
    // The caret is kept whichever image it is in, unlike selection and expansion, which are
    // limited to this list.
    const std::vector<KeptNode> keptCaret = Kept({GetCaretItem()}, nullptr);

    setUpdatesEnabled(false);
    ClearDropHighlight();
    // The image node's record moves to the new item: the old item lets go of it first, so that
    // deleting the old item frees only its descendants' records.
    BrowserNode* node = NodeOf(old);
    SetItemData(old, 0);
    QStandardItem* root = Root();
    const int row = old->row();
    // The new row goes in just below the old one before that is removed, so the image keeps its
    // place. With the old row at 2, the new one enters at 3 and moves up to 2.
    root->insertRow(row + 1, NewItem(old->text(), node->kind, node, node->entry->data && !node->entry->data->IsEmpty()));
    QStandardItem* fresh = root->child(row + 1);
    FreeNodesBelow(old);
    root->removeRow(row);

    for (const KeptNode& kept : keptExpanded) {
        // The image row is tested first because VisibleBelow doesn't include the item it starts
        // from.
        if (MatchesKept(kept, NodeOf(fresh)))
            ExpandItem(fresh);
        else
            ExpandItem(FirstMatch(VisibleBelow(fresh), kept));
    }
    SelectAll(false);
    for (const KeptNode& kept : keptSelected) {
        QStandardItem* item = MatchesKept(kept, NodeOf(fresh)) ? fresh : FirstMatch(VisibleBelow(fresh), kept);
        if (item)
            SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    }
    if (!keptCaret.empty())
        if (QStandardItem* item = FirstMatch(VisibleItems(), keptCaret.front()))
            FocusItem(item);
    setUpdatesEnabled(true);
}

// Describes each selected row by its record, whether it is the root and whether a row above it is
// selected too, then leaves the grouping and its verdict to MakeSelectionGroups.
bool CBrowserView::MakeGroups(SelectionGroups& groups) const
{
    std::vector<SelectedItem> items;
    for (QStandardItem* item : SelectedItems(*this)) {
        SelectedItem each;
        each.node = NodeOf(item);
        each.isRoot = item == Root();
        // The walk goes right up to the top, so a selected image also marks an item two levels
        // below it.
        for (QStandardItem* above = item->parent(); above; above = above->parent())
            if (GetItemState(above, TVIS_SELECTED) & TVIS_SELECTED)
                each.ancestorSelected = true;
        items.push_back(each);
    }
    return MakeSelectionGroups(items, groups);
}

// For commands that work on a single group; on false the user has already been told, so the caller
// should just stop.
bool CBrowserView::MakeOneGroup(SelectionGroups& groups) const
{
    if (MakeGroups(groups) && groups.size() == 1)
        return true;
    ErrorMessage(IDS_SELECTION_INVALID);
    return false;
}

// The name is both the initial text and the result. Cancelling returns false and leaves it as it
// was.
bool CBrowserView::AskName(const char* caption, const char* label, int maxLength, CString& name)
{
    CNameInputDlg dialog(this);
    dialog.SetTexts(caption, label);
    dialog.SetMaxLength(maxLength);
    dialog.m_strName = name;
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.m_strName;
    return true;
}

// Asks until the name is accepted or the user cancels. A refused name is written to the output as
// well, so its content counts only when the result is true.
bool CBrowserView::AskNewFolderName(CObList* image, CString& name)
{
    // A refused name is offered again (upper-cased) for correction.
    CString typed = "FOLDER";
    for (;;) {
        if (!AskName("New Folder", "Create New Folder", MAX_ITEM_NAME, typed))
            return false;
        const int problem = FolderNameProblem(typed, FolderNamesInUse(image), name);
        if (problem == 0)
            return true;
        ShowNameProblem(problem, name);
        typed = name;
    }
}

// Reads the pending link error and shows nothing if it is marked PCLINK_REPORTED. Otherwise the
// message has a heading and, when a cause is known, a second line with it.
void CBrowserView::ShowFolderNotCreated(const CString& name, const CString& image)
{
    const PcLinkErrorState state = SavePcLinkError();
    if (state.set && state.code == PCLINK_REPORTED)
        return;
    const CString why = state.set && state.code == PCLINK_MEMORY_FULL ? CString("The storage memory has no room for it.")
                                                                      : state.cause;
    CString text = FailedHeading(("make the folder " + name + " in").GetString(), image.GetString());
    if (!why.IsEmpty())
        text += "\n" + why;
    ErrorMessageText(text);
}

// Gathers the state that the menu rules depend on and lets them fill the entries; false means that
// no menu is to be shown.
bool CBrowserView::ContextMenuNow(std::vector<MenuEntry>& entries)
{
    SelectionGroups groups;
    ContextMenuState state;
    // Assigns only the base part of the state; the menu's own fields are set one by one below.
    static_cast<SelectionFacts&>(state) = SelectionFactsNow();
    state.pcSide = m_bPcSide;
    state.groupsMade = MakeGroups(groups);
    const std::vector<QStandardItem*> selected = SelectedItems(*this);
    state.groupCount = int(groups.size());
    for (const SelectionGroup& group : groups)
        state.anyGroupHasItems = state.anyGroupHasItems || group.items;
    if (selected.size() == 1) {
        QStandardItem* only = selected.front();
        state.singleHasChildren = only->rowCount() > 0;
        state.singleExpanded = isExpanded(only->index());
    }
    CMainFrame* mainFrame = GetMainFrame();
    state.deleteAllowed = mainFrame && mainFrame->CommandState(ID_EDIT_DELETE).enabled;
    return ContextMenuEntries(state, entries);
}

void CBrowserView::OnRightClick(QStandardItem* item)
{
    if (!item)
        return;
    std::vector<MenuEntry> entries;
    if (!ContextMenuNow(entries))
        return;
    // Deletes a menu that is still around. One that has closed deletes itself through
    // WA_DeleteOnClose, and the pointer is then null.
    delete m_contextMenu.data();
    m_contextMenu = new QMenu(this);
    m_contextMenu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0) {
            m_contextMenu->addSeparator();
            continue;
        }
        QAction* action = m_contextMenu->addAction(CommandIcon(entry.id), QString::fromLatin1(entry.text.c_str()));
        action->setEnabled(entry.enabled);
        action->setData(entry.id);
        // The id is copied for the handler, since popup returns at once and the local entries are
        // gone by the time the user chooses.
        const unsigned id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] {
            // Goes through the main frame only while this view is the active one; otherwise the
            // frame's command could land in another view, so the view handles it itself.
            if (CMainFrame* mainFrame = GetMainFrame(); mainFrame && mainFrame->ActiveView() == this)
                mainFrame->ExecuteCommand(id);
            else
                OnCommand(id);
        });
    }
    m_contextMenu->popup(QCursor::pos());
}

// Returning true means that the view answers for the command, even if the answer is disabled, as
// for ID_FILE_CLOSE. Commands it doesn't know return false and leave the state untouched.
bool CBrowserView::OnUpdateCommand(CCmdUI& state)
{
    CPcLinkApp* app = GetPcLinkApp();
    QStandardItem* root = Root();
    const bool rootSelected = root && (GetItemState(root, TVIS_SELECTED) & TVIS_SELECTED);
    switch (state.id) {
    case ID_BROWSER_MAIN_MEMORY:
    case ID_BROWSER_STORAGE_MEMORY:
        state.checked = app && app->GetMemoryKind() == (state.id == ID_BROWSER_MAIN_MEMORY ? MEMORY_MAIN : MEMORY_STORAGE);
        return true;
    case ID_EDIT_SELECT_ALL:
        state.enabled = Model()->rowCount() > 0;
        return true;
    case ID_BROWSER_EXPAND:
        return true;
    case ID_ITEM_OPEN:
        state.enabled = GetSelectedCount() > 0;
        return true;
    case ID_EDIT_COPY:
        state.enabled = GetSelectedCount() > 0 && !rootSelected;
        return true;
    case ID_FILE_CLOSE:
        state.enabled = false;
        return true;
    default:
        return false;
    }
}

bool CBrowserView::OnCommand(unsigned id)
{
    switch (id) {
    case ID_BROWSER_MAIN_MEMORY:
        OnMemoryKind(MEMORY_MAIN);
        return true;
    case ID_BROWSER_STORAGE_MEMORY:
        OnMemoryKind(MEMORY_STORAGE);
        return true;
    case ID_EDIT_SELECT_ALL:
        SelectAll(true);
        return true;
    case ID_BROWSER_EXPAND: {
        const std::vector<QStandardItem*> items = SelectedItems(*this);
        if (items.size() == 1 && items.front()->rowCount() > 0)
            setExpanded(items.front()->index(), !isExpanded(items.front()->index()));
        return true;
    }
    case ID_ITEM_OPEN:
        OnOpenSelected();
        return true;
    case ID_EDIT_COPY:
        OnCopy();
        return true;
    case ID_FILE_CLOSE:
        // Counts as handled though nothing happens, which keeps the browser open.
        return true;
    default:
        return false;
    }
}

void CBrowserView::OnViewMessage(const ViewMessage& message)
{
    if (message.message == WM_REFRESH_TREE)
        PlainRebuild();
    else if (message.message == WM_COMMAND)
        OnCommand(unsigned(message.wParam));
}

void CBrowserView::OnInitialUpdate()
{
    // Buttons come before the rebuild because PlainRebuild ends by updating the toolbar, which
    // sets their first enabled and checked states.
    AddToolBarButtons();
    PlainRebuild();
}

// The memory kind belongs to the application, not to this view. Both sides must therefore be
// rebuilt: this one directly, the views of the other side by a posted message.
void CBrowserView::OnMemoryKind(int kind)
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app)
        return;
    app->SetMemoryKind(kind);
    PlainRebuild();
    CPcMultiDocTemplate* other = m_bPcSide ? app->m_pCalculatorBrowserTemplate : app->m_pPcBrowserTemplate;
    if (other)
        other->PostToAllViews(WM_REFRESH_TREE, 0, 0);
}

void CBrowserView::OnOpenSelected()
{
    // Toggles instead of only opening: a selected branch that is already open closes. Rows without
    // children are left alone.
    for (QStandardItem* item : SelectedItems(*this))
        if (item->rowCount() > 0)
            setExpanded(item->index(), !isExpanded(item->index()));
}

// Replaces the application's clip list with the selected group. The selection is checked before
// the list is cleared, so an invalid selection leaves the earlier clip in place.
void CBrowserView::OnCopy()
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionGroups groups;
    if (!MakeGroups(groups) || groups.size() != 1) {
        ErrorMessage(IDS_SELECTION_INVALID);
        return;
    }
    if (!app || !app->GetClipList())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InitPcLinkError();
    CObListEx* clip = app->GetClipList();
    clip->InitializeClip();
    ResetKesObjList(clip);
    const SelectionGroup& group = groups.front();
    const int kind = app->GetMemoryKind();
    app->SetClipSource(ClipSourceCode(m_bPcSide, kind, GroupHasFolder(group)));
    const bool filled = group.items ? AddKesObjListEx(clip, group.items, kind == MEMORY_MAIN ? 0 : 1) != nullptr
                                    : AddKesObjList(clip, group.list, 0) != nullptr;
    // The wait cursor is taken off before the error message can appear, so the user doesn't answer
    // it under an hourglass.
    QApplication::restoreOverrideCursor();
    if (!filled)
        DispPcLinkError(FailedHeading("copy from", ImageNameInMessages(group.lastNode->entry).GetString()));
}

// Fills the drop list and starts a drag that this view tracks itself through its mouse events. The
// payload and m_bDragging are set only after the list was filled, so a failure leaves no drag
// running.
void CBrowserView::StartDrag()
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionGroups groups;
    if (!MakeGroups(groups) || groups.size() != 1) {
        ErrorMessage(IDS_SELECTION_INVALID);
        return;
    }
    if (!app || !app->GetDropList())
        return;
    CObListEx* drop = app->GetDropList();
    drop->InitializeDrop();
    ResetKesObjList(drop);
    const SelectionGroup& group = groups.front();
    app->SetDragSource(ClipSourceCode(m_bPcSide, app->GetMemoryKind(), GroupHasFolder(group)));
    InitPcLinkError();
    const bool filled = group.items ? AddKesObjList(drop, group.items) != nullptr
                                    : AddKesObjList(drop, group.list, 0) != nullptr;
    if (!filled) {
        DispPcLinkError(FailedHeading("drag from", ImageNameInMessages(group.lastNode->entry).GetString()));
        return;
    }
    auto payload = std::make_unique<BrowserDragPayload>();
    payload->sourcePath = group.lastNode->entry->path;
    app->SetDragPayload(std::move(payload));
    m_bDragging = true;
    m_dragCursor = Qt::ForbiddenCursor;
    viewport()->setCursor(m_dragCursor);
}

// Looks under the pointer on the whole screen, because the source view keeps receiving mouse
// events while the button is held, even over another browser. The climb through the parents is
// needed since the widget hit is usually a viewport inside the view.
CBrowserView* CBrowserView::BrowserAt(const QPoint& global) const
{
    for (QWidget* widget = QApplication::widgetAt(global); widget; widget = widget->parentWidget())
        if (auto* browser = dynamic_cast<CBrowserView*>(widget))
            return browser;
    return nullptr;
}

void CBrowserView::DragMoved(const QPoint& global)
{
    CBrowserView* target = BrowserAt(global);
    // Leaving a browser clears the mark there; the new target sets its own in DragOverAt.
    if (m_dragTarget && m_dragTarget != target)
        m_dragTarget->ClearDropHighlight();
    m_dragTarget = target;
    const bool copy = target && target->DragOverAt(global);
    m_dragCursor = copy ? Qt::DragCopyCursor : Qt::ForbiddenCursor;
    viewport()->setCursor(m_dragCursor);
}

void CBrowserView::EndDrag(const QPoint& global)
{
    // Cleared first, so that mouse events arriving while the drop shows a question aren't taken
    // for a continuing drag.
    m_bDragging = false;
    viewport()->unsetCursor();
    CBrowserView* target = BrowserAt(global);
    if (m_dragTarget && m_dragTarget != target)
        m_dragTarget->ClearDropHighlight();
    m_dragTarget = nullptr;
    // The drop may ask questions: the payload stays until it is done.
    if (target && target->DragOverAt(global))
        target->DropHere();
    else if (target)
        target->ClearDropHighlight();
    if (CPcLinkApp* app = GetPcLinkApp())
        app->SetDragPayload(nullptr);
}

// Tells whether a drop is allowed at the point and moves the highlight to match. On true,
// m_dropHighlight is the target row, which DropHere then uses; on false there is no highlight.
bool CBrowserView::DragOverAt(const QPoint& global)
{
    CPcLinkApp* app = GetPcLinkApp();
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(global));
    QStandardItem* item = index.isValid() ? Model()->itemFromIndex(index) : nullptr;
    const bool copy = app && DragOverAllows(app->GetDragPayload(), NodeOf(item), app->GetDropList());
    if (!copy) {
        ClearDropHighlight();
        return false;
    }
    if (m_dropHighlight != item) {
        ClearDropHighlight();
        m_dropHighlight = item;
        item->setData(palette().highlight(), Qt::BackgroundRole);
        item->setData(palette().highlightedText(), Qt::ForegroundRole);
    }
    return true;
}

void CBrowserView::ClearDropHighlight()
{
    if (!m_dropHighlight)
        return;
    // An empty variant removes the override, so the row returns to the tree's normal colours.
    m_dropHighlight->setData(QVariant(), Qt::BackgroundRole);
    m_dropHighlight->setData(QVariant(), Qt::ForegroundRole);
    m_dropHighlight = nullptr;
}

bool CBrowserView::DropHere()
{
    // The target is read before the highlight is cleared, as clearing resets the pointer. It also
    // has to be cleared before the drop, which may change the tree.
    QStandardItem* target = m_dropHighlight;
    ClearDropHighlight();
    return DropOnto(target);
}

void CBrowserView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        DragMoved(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    CTreeControlView::mouseMoveEvent(event);
}

void CBrowserView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        EndDrag(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    CTreeControlView::mouseReleaseEvent(event);
}

void CBrowserView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+F4 would close the window: a browser stays open.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    // The tree's own Copy would put an item's label on the clipboard as text; Copy here is the
    // browser's, and does nothing while it is greyed.
    if (event->matches(QKeySequence::Copy)) {
        CCmdUI state;
        state.id = ID_EDIT_COPY;
        if (OnUpdateCommand(state) && state.enabled)
            OnCopy();
        event->accept();
        return;
    }
    CTreeControlView::keyPressEvent(event);
}

// Accepting ShortcutOverride makes Qt deliver Ctrl+F4 as an ordinary key press instead of firing a
// shortcut. keyPressEvent then swallows it, so the two must test for the same keys.
bool CBrowserView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    return CTreeControlView::event(event);
}

void CBrowserView::resizeEvent(QResizeEvent* event)
{
    CTreeControlView::resizeEvent(event);
    LayoutToolBar();
}

void CBrowserView::LayoutToolBar()
{
    // The toolbar sits above the tree, inside the view's frame.
    const int height = m_toolBar->sizeHint().height();
    const int frame = frameWidth();
    // With a view 300 wide and a frame of 1, the toolbar is 298 wide. The top margin below pushes
    // the tree down by the toolbar's height so that it doesn't cover the first rows.
    m_toolBar->setGeometry(frame, frame, width() - 2 * frame, height);
    setViewportMargins(0, height, 0, 0);
}

// An id of 0 adds a separator. A command without a table row still gets a button, with empty text.
// The layout is redone because a new button may change the toolbar's height.
void CBrowserView::AddToolButton(unsigned id)
{
    if (id == 0) {
        m_toolBar->addSeparator();
        return;
    }
    const CommandRow* row = FindCommand(id);
    const char* text = row ? row->text : "";
    QAction* action = m_toolBar->addAction(CommandIcon(id), QString::fromLatin1(text));
    action->setData(id);
    action->setCheckable(id == ID_BROWSER_MAIN_MEMORY || id == ID_BROWSER_STORAGE_MEMORY);
    connect(action, &QAction::triggered, this, [this, id] {
        CCmdUI state;
        state.id = id;
        CMainFrame* mainFrame = GetMainFrame();
        if (mainFrame && mainFrame->ActiveView() == this)
            mainFrame->ExecuteCommand(id);
        else if (OnUpdateCommand(state) && state.enabled)
            OnCommand(id);
        // Qt flips a checkable button on every click, so clicking the memory kind already in use
        // would uncheck it. Updating afterwards puts the mark back in line with the application.
        UpdateToolBar();
    });
    LayoutToolBar();
}

void CBrowserView::UpdateToolBar()
{
    for (QAction* action : m_toolBar->actions()) {
        const unsigned id = action->data().toUInt();
        // Separators carry no data, which reads as 0.
        if (id == 0)
            continue;
        CCmdUI state;
        state.id = id;
        const bool handled = OnUpdateCommand(state);
        // A command this view doesn't answer for is greyed. Setting the check mark emits no
        // triggered signal, so no command runs from here.
        action->setEnabled(handled && state.enabled);
        action->setChecked(state.checked);
    }
}

// Shows the wait cursor for as long as the object lives, including on early returns. Qt stacks
// override cursors, so such objects may be nested.
BrowserWaitCursor::BrowserWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BrowserWaitCursor::~BrowserWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
