// The tree view both memory browsers share (CDataComputerView and CDataHw517View derive from it):
// the node pictures, the record behind every tree item, the plain, full and image rebuilds (the last
// two keep the user's expanded, selected and caret items), lazy expansion, the selection groups,
// the context menu, the handlers both have (memory kind, Select All, Expand, Open, Enter, Copy,
// WM_REFRESH_TREE), its toolbar, and the browsers' drag: the source keeps the mouse once a drag
// starts, asks the browser under the pointer whether it takes the drop and hands it the drop.
#pragma once
#include <QMenu>
#include <QPointer>

#include <vector>

#include "app/Commands.h"
#include "app/browser/BrowserRules.h"
#include "app/shell/TreeControlView.h"

class CBrowserDoc;
class CImageRegistry;
class QToolBar;

class CBrowserView : public CTreeControlView, public CCommandTarget {
    Q_OBJECT
public:
    // Roles of the tree items: a lazily built branch holds one unnamed marker child until it opens.
    enum : int { UnopenedBranchRole = Qt::UserRole + 0x300 };

    explicit CBrowserView(bool pcSide);
    ~CBrowserView() override;

    bool IsPcSide() const { return m_bPcSide; }
    // The registry this browser shows (the PC side's or the calculator's).
    CImageRegistry* Registry() const;
    CBrowserDoc* GetBrowserDoc() const;
    QToolBar* ToolBar() const { return m_toolBar; }
    QStandardItem* Root() const;
    static BrowserNode* NodeOf(const QStandardItem* item);

    // Deletes every item (freeing their records) and builds the root and one node per image of the
    // current memory kind.
    void PlainRebuild();
    // Rebuilds the whole tree and finds the expanded, selected and caret items again.
    void FullRebuildKeepingState();
    // Rebuilds the image of `list` and finds its expanded and selected items and the caret again.
    void ImageRebuildKeepingState(CObList* list);
    // The image node of `list` under the root; null when none.
    QStandardItem* ImageItemOf(CObList* list) const;
    // Adds a node for the entry as the root's last child.
    QStandardItem* AddImageNode(ImageEntry* entry);
    void ExpandItem(QStandardItem* item);
    // Frees the records of every item of the image (collapsed branches too), leaving the items
    // without records until the next rebuild.
    void ForgetNodesOf(const ImageEntry* entry);
    // The visible items from the root, in display order.
    std::vector<QStandardItem*> VisibleItems() const;
    // Whether `items` is not empty and each is an image node of this side.
    bool AllImageNodes(const std::vector<QStandardItem*>& items) const;
    // The registry entries of the selected image nodes of that kind, in display order.
    std::vector<ImageEntry*> SelectedImages(int kind) const;
    // What the enabled rules of the commands see of the selection now.
    SelectionFacts SelectionFactsNow() const;

    // The selection groups of the current selection (false: nothing to work on).
    bool MakeGroups(SelectionGroups& groups) const;
    // The selection's groups when they are exactly one; otherwise 61231 and false.
    bool MakeOneGroup(SelectionGroups& groups) const;
    // The name of a new storage folder in `image`, asked (from "FOLDER") until the folder-name rule
    // takes it, each refusal with its message: false on Cancel, else the upper-cased name.
    bool AskNewFolderName(CObList* image, CString& name);
    // After a new folder was not made in `image` (as messages name it, ImageNameInMessages): says
    // so naming the folder and the image, with why below it (the image file that could not be
    // opened or used, no room); nothing when a message has said why already.
    static void ShowFolderNotCreated(const CString& name, const CString& image);
    // The context menu's entries for the current selection; false when none shows.
    bool ContextMenuNow(std::vector<MenuEntry>& entries);
    // The context menu shown last (null when none is open).
    QMenu* ContextMenu() const { return m_contextMenu; }

    // Drag target side: the answer for a drag over the item at `global` (highlighting it), the
    // drop, and the highlighted item.
    bool DragOverAt(const QPoint& global);
    bool DropHere();
    void ClearDropHighlight();
    QStandardItem* DropHighlight() const { return m_dropHighlight; }
    // Drag source side: whether a drag runs and the cursor it shows (copy or no-drop).
    bool IsDragging() const { return m_bDragging; }
    Qt::CursorShape DragCursor() const { return m_dragCursor; }

    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;
    void OnViewMessage(const ViewMessage& message) override;
    void OnInitialUpdate() override;

    // 51046 / 51047: both browsers show that memory kind.
    void OnMemoryKind(int kind);
    void OnCopy();
    // 51019 and Enter: selected branches open or close.
    virtual void OnOpenSelected();

protected:
    // The root's text, picture and whether it has children.
    virtual void DescribeRoot(QString& text, int& kind, bool& hasChildren) const = 0;
    // The picture of an image node of this side.
    virtual int ImageNodeKind() const = 0;
    // The drop onto this browser (the calculator side sends to the calculator).
    virtual bool DropOnto(QStandardItem* target) = 0;
    virtual void AddToolBarButtons() = 0;
    void AddToolButton(unsigned id);
    void UpdateToolBar();
    // The name input dialog with that caption, label, length limit and start name: false on
    // Cancel, else the typed name.
    bool AskName(const char* caption, const char* label, int maxLength, CString& name);

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStandardItem* NewItem(const QString& text, int kind, BrowserNode* node, bool hasChildren) const;
    void SetUnopenedMark(QStandardItem* item, bool hasChildren) const;
    void OnExpanded(const QModelIndex& index);
    void AddObjects(QStandardItem* parent, CObList* list, ImageEntry* entry);
    void AddSubNodes(QStandardItem* parent, CKesmoObject* object, ImageEntry* entry);
    void DeleteChildren(QStandardItem* item);
    // The visible descendants of `item`, in display order.
    std::vector<QStandardItem*> VisibleBelow(QStandardItem* item) const;
    std::vector<KeptNode> Kept(const std::vector<QStandardItem*>& items, CObList* onlyList) const;
    static QStandardItem* FirstMatch(const std::vector<QStandardItem*>& items, const KeptNode& kept);
    void OnRightClick(QStandardItem* item);
    void StartDrag();
    CBrowserView* BrowserAt(const QPoint& global) const;
    void DragMoved(const QPoint& global);
    void EndDrag(const QPoint& global);
    void LayoutToolBar();

    bool m_bPcSide;
    QToolBar* m_toolBar = nullptr;
    QPointer<QMenu> m_contextMenu;
    QStandardItem* m_dropHighlight = nullptr;
    bool m_bDragging = false;
    Qt::CursorShape m_dragCursor = Qt::ForbiddenCursor;
    QPointer<CBrowserView> m_dragTarget;
};

// The tree's selected visible items in display order.
std::vector<QStandardItem*> SelectedItems(const CMultiTree& tree);

// A wait cursor for the life of the object.
struct BrowserWaitCursor {
    BrowserWaitCursor();
    ~BrowserWaitCursor();
    BrowserWaitCursor(const BrowserWaitCursor&) = delete;
    BrowserWaitCursor& operator=(const BrowserWaitCursor&) = delete;
};

// The pictures of the node kinds (16 x 16, drawn here).
class QIcon;
QIcon BrowserNodeIcon(int kind);
