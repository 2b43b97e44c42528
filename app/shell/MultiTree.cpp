/*
 * Puts a Qt tree view under the rules of CMultiSelection. Mouse, key and timer events enter the
 * widget, are turned into toolkit-free hits, points and modifiers, and go to m_selection, which
 * acts back on the view through Host. An item travels as a TreeItem, which is its QStandardItem
 * pointer, so it must still be alive wherever it is looked up. The selected bit is stored in the
 * item's data and mirrored into the selection model, while expansion is read from the view and the
 * caret is the current index. The band's timer runs beside the band state in m_selection, so
 * whoever ends one must stop the other.
 */
#include "app/shell/MultiTree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/Collections.h"

// The tree as the selection rules see it.
class CMultiTree::Host : public IMultiTreeHost {
public:
    explicit Host(CMultiTree& tree) : m_tree(tree) {}

    TreeItem GetRootItem() const override { return m_tree.m_model->item(0); }

    // Walks depth first: into an open branch, else to the next sibling, else to the next sibling
    // of the nearest ancestor that has one. After the last child of top-level row 0 the loop
    // climbs once and returns top-level row 1; after the very last item it runs out of parents and
    // returns null.
    TreeItem GetNextVisibleItem(TreeItem item) const override
    {
        QStandardItem* current = ItemOf(item);
        if (!current)
            return nullptr;
        if (current->hasChildren() && m_tree.isExpanded(current->index()))
            return current->child(0);
        for (; current; current = current->parent()) {
            // parent() is null for a top-level item, so the model's invisible root stands in to
            // give the sibling count.
            QStandardItem* parent = current->parent() ? current->parent() : m_tree.m_model->invisibleRootItem();
            if (current->row() + 1 < parent->rowCount())
                return parent->child(current->row() + 1);
        }
        return nullptr;
    }

    TreeItem GetPrevVisibleItem(TreeItem item) const override
    {
        QStandardItem* current = ItemOf(item);
        if (!current)
            return nullptr;
        QStandardItem* parent = current->parent() ? current->parent() : m_tree.m_model->invisibleRootItem();
        // A first child is preceded by its parent. For the first top-level item that parent is
        // null, which ends a backward walk.
        if (current->row() == 0)
            return current->parent();
        // The last visible item below the sibling before it.
        QStandardItem* previous = parent->child(current->row() - 1);
        // The child test also protects the descent: with no children, child(rowCount() - 1) would
        // be child(-1), a null pointer that the next turn would dereference.
        while (previous->hasChildren() && m_tree.isExpanded(previous->index()))
            previous = previous->child(previous->rowCount() - 1);
        return previous;
    }

    // The item must not be null. The focused and expanded bits are masked out of the stored value,
    // and expansion is asked of the view, so an old stored copy can never contradict what is on
    // screen.
    unsigned ReadState(TreeItem item) const override
    {
        QStandardItem* entry = ItemOf(item);
        unsigned state = entry->data(StateRole).toUInt() & ~unsigned(TVIS_FOCUSED | TVIS_EXPANDED);
        if (m_tree.isExpanded(entry->index()))
            state |= TVIS_EXPANDED;
        return state;
    }

    bool WriteState(TreeItem item, unsigned state, unsigned mask) override
    {
        QStandardItem* entry = ItemOf(item);
        const QModelIndex index = entry->index();
        // Expansion goes to the view and never into the item's data. Closing a branch can run
        // OnCollapsed from here and so move the caret.
        if (mask & TVIS_EXPANDED)
            m_tree.setExpanded(index, (state & TVIS_EXPANDED) != 0);
        const unsigned stored = mask & ~unsigned(TVIS_FOCUSED | TVIS_EXPANDED);
        if (stored) {
            const unsigned old = entry->data(StateRole).toUInt();
            // Replaces just the masked bits. With old 0x42, state 0 and mask 0x22, stored is 0x02
            // and the item keeps 0x40; the 0x20 part of the mask was already handled by the view.
            entry->setData((old & ~stored) | (state & stored), StateRole);
        }
        // The view paints the selection from its selection model, which mirrors the bits.
        if (mask & TVIS_SELECTED)
            m_tree.selectionModel()->select(index, ((state & TVIS_SELECTED) ? QItemSelectionModel::Select
                                                                            : QItemSelectionModel::Deselect) |
                                                       QItemSelectionModel::Rows);
        return true;
    }

    std::intptr_t GetItemData(TreeItem item) const override { return CMultiTree::GetItemData(ItemOf(item)); }

    TreeItem GetCaretItem() const override { return m_tree.GetCaretItem(); }

    bool SetCaretItem(TreeItem item) override
    {
        const QModelIndex index = m_tree.IndexOf(item);
        // Null is a valid request and passes an invalid index on, which clears the current item.
        // An item outside this model fails before the caret is touched.
        if (item && !index.isValid())
            return false;
        // NoUpdate keeps the selection model out of it, as the caret must move without changing a
        // selected bit.
        m_tree.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        return true;
    }

    long Notify(const TreeNotification& n) override
    {
        switch (n.code) {
        case TVN_SELCHANGING: {
            // The handlers write their answer here while emit runs. With no handler connected it
            // stays false and the change is allowed; several handlers share this one flag.
            bool refuse = false;
            const bool selecting = n.itemNew != nullptr;
            emit m_tree.itemSelectionChanging(ItemOf(selecting ? n.itemNew : n.itemOld), selecting, &refuse);
            return refuse ? 1 : 0;
        }
        case TVN_SELCHANGED: {
            const bool selected = n.itemNew != nullptr;
            emit m_tree.itemSelectionChanged(ItemOf(selected ? n.itemNew : n.itemOld), selected);
            return 0;
        }
        case NM_CLICK: emit m_tree.itemClicked(ItemOf(n.itemNew)); return 0;
        case NM_RCLICK: emit m_tree.itemRightClicked(ItemOf(n.itemNew)); return 0;
        case TVN_BEGINDRAG: emit m_tree.itemBeginDrag(ItemOf(n.itemNew), QPoint(n.ptDrag.x, n.ptDrag.y)); return 0;
        case TVN_BEGINRDRAG: emit m_tree.itemBeginRightDrag(ItemOf(n.itemNew), QPoint(n.ptDrag.x, n.ptDrag.y)); return 0;
        default: return 0;
        }
    }

    // update() queues the repaint for the event loop, so several changes in a row are merged into
    // one paint.
    void UpdateWindow() override { m_tree.viewport()->update(); }

    void TakeFocus() override
    {
        if (!m_tree.hasFocus())
            m_tree.setFocus(Qt::MouseFocusReason);
    }

    TreeRect ClientRect() const override
    {
        const QRect r = m_tree.viewport()->rect();
        // QRect's right() and bottom() are the last pixels inside, while TreeRect ends just
        // outside. A viewport 200 pixels wide has right() 199 and gives 200 here.
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }

    // The vertical bar counts items because of ScrollPerItem, so its value is multiplied by the
    // first row's height: value 3 with 18-pixel rows gives 54. The horizontal bar already counts
    // pixels. An empty model gives a height of 0.
    TreePoint ScrollOrigin() const override
    {
        const QModelIndex root = m_tree.m_model->index(0, 0);
        const int line = root.isValid() ? m_tree.rowHeight(root) : 0;
        return {m_tree.horizontalScrollBar()->value(), m_tree.verticalScrollBar()->value() * line};
    }

    // The scroll bars clamp each step to their range, so a step beyond either end leaves the
    // position as it is.
    void ScrollLine(int dx, int dy) override
    {
        if (dy)
            m_tree.verticalScrollBar()->triggerAction(dy < 0 ? QAbstractSlider::SliderSingleStepSub
                                                            : QAbstractSlider::SliderSingleStepAdd);
        if (dx)
            m_tree.horizontalScrollBar()->triggerAction(dx < 0 ? QAbstractSlider::SliderSingleStepSub
                                                              : QAbstractSlider::SliderSingleStepAdd);
    }

    TreeRect ItemLineRect(TreeItem item) const override
    {
        const QRect r = m_tree.visualRect(m_tree.IndexOf(item));
        // A row hidden in a closed branch has no visual rectangle. The empty result then meets no
        // band, since TreeRect::Meets rejects empty rectangles.
        if (r.isEmpty())
            return {};
        // visualRect starts right of the indentation, so the line is widened to the whole
        // viewport; a band that crosses only the indentation or the space after the label still
        // meets it.
        return {0, r.top(), m_tree.viewport()->width(), r.bottom() + 1};
    }

    void ShowBand(const TreeRect* band) override
    {
        // Turns the outside edges into QRect's inclusive corners: a band from 10 to 30 becomes 10
        // to 29, still 20 pixels wide. The frame itself is drawn by the next paintEvent.
        if (band)
            m_tree.m_band = QRect(QPoint(band->left, band->top), QPoint(band->right - 1, band->bottom - 1));
        else
            m_tree.m_band.reset();
        m_tree.viewport()->update();
    }

    TreePoint DragDistance() const override
    {
        const int d = QApplication::startDragDistance();
        return {d, d};
    }

    bool DragDisabled() const override { return m_tree.m_dragDisabled; }

private:
    CMultiTree& m_tree;
};

// Host stores just the reference to the tree, so it can be built before the tree is complete.
// m_host is declared before m_selection because m_selection refers to it: it is built first and
// destroyed last.
CMultiTree::CMultiTree(QWidget* parent)
    : QTreeView(parent), m_model(new QStandardItemModel(this)), m_host(std::make_unique<Host>(*this)),
      m_selection(*m_host)
{
    setModel(m_model);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // Turns off the view's own selecting by mouse and keys. Selection changes made in code through
    // the selection model still work, and WriteState relies on that.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Host::ScrollOrigin depends on both scroll modes: items vertically, pixels horizontally.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setExpandsOnDoubleClick(false);  // the double click is handled here
    setDragEnabled(false);
    m_bandTimer.setInterval(BandTimerMs);
    connect(&m_bandTimer, &QTimer::timeout, this, &CMultiTree::OnBandTimer);
    connect(this, &QTreeView::collapsed, this, &CMultiTree::OnCollapsed);
    // The signal comes before the removal, while the items still exist and their indexes can be
    // asked for. After it the pointers held by m_selection could dangle.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CMultiTree::OnRowsLeaving);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_selection.ForgetItems([](TreeItem) { return true; }); });
}

// An item leaves if it or one of its ancestors is among the removed rows. When rows 1 to 2 of a
// branch go, a grandchild below row 2 is found by climbing until its ancestor has that branch as
// parent. For top-level rows both parents are invalid indexes, which compare equal.
void CMultiTree::OnRowsLeaving(const QModelIndex& parent, int first, int last)
{
    m_selection.ForgetItems([&](TreeItem item) {
        for (QModelIndex at = IndexOf(item); at.isValid(); at = at.parent())
            if (at.parent() == parent && at.row() >= first && at.row() <= last)
                return true;
        // An item that already has no place in the model counts as gone too.
        return !IndexOf(item).isValid();
    });
}

// Defaulted here, where Host is a complete type, because unique_ptr needs that to delete it.
CMultiTree::~CMultiTree() = default;

std::intptr_t CMultiTree::GetItemData(const QStandardItem* item)
{
    // An item whose data was never set also gives 0, so 0 does not tell it from a null item.
    return item ? std::intptr_t(item->data(ItemDataRole).toLongLong()) : 0;
}

void CMultiTree::SetItemData(QStandardItem* item, std::intptr_t data)
{
    if (item)
        item->setData(qlonglong(data), ItemDataRole);
}

// Null, or an item that belongs to no model or another one, gives an invalid index. The pointer is
// dereferenced for this check, so it cannot detect a deleted item.
QModelIndex CMultiTree::IndexOf(TreeItem item) const
{
    QStandardItem* entry = ItemOf(item);
    return entry && entry->model() == m_model ? entry->index() : QModelIndex();
}

QStandardItem* CMultiTree::GetCaretItem() const
{
    const QModelIndex current = currentIndex();
    // The current index may lie in another column of the row; the rules know a row by its column 0
    // item.
    return current.isValid() ? m_model->itemFromIndex(current.siblingAtColumn(0)) : nullptr;
}

int CMultiTree::SetItemState(QStandardItem* item, unsigned state, unsigned mask)
{
    // Keeps null and foreign items away from the rules, since Host's state functions dereference
    // the item unchecked. The result is then 0, the same as for a failed or refused change.
    return IndexOf(item).isValid() ? m_selection.SetItemState(item, state, mask) : 0;
}

unsigned CMultiTree::GetItemState(QStandardItem* item, unsigned mask) const
{
    return IndexOf(item).isValid() ? m_selection.GetItemState(item, mask) : 0;
}

int CMultiTree::FocusItem(QStandardItem* item)
{
    if (item && !IndexOf(item).isValid())
        return 0;
    return m_selection.FocusItem(item);
}

int CMultiTree::GetSelectedCount() const { return m_selection.GetSelectedCount(); }
QStandardItem* CMultiTree::GetFirstSelectedItem() const { return ItemOf(m_selection.GetFirstSelectedItem()); }
QStandardItem* CMultiTree::GetNextSelectedItem(QStandardItem* item) const
{
    return ItemOf(m_selection.GetNextSelectedItem(item));
}

namespace {
void FillList(CPtrList& list, const std::vector<TreeItem>& items)
{
    list.RemoveAll();
    for (TreeItem item : items)
        list.AddTail(item);
}
} // namespace

void CMultiTree::GetSelectedList(CPtrList& list) const
{
    FillList(list, m_selection.GetSelectedList());
}

void CMultiTree::SelectAll(bool select) { m_selection.SelectAll(select); }
void CMultiTree::SelectAllExcept(bool select, QStandardItem* except) { m_selection.SelectAllExcept(select, except); }
void CMultiTree::SelectRange(QStandardItem* first, QStandardItem* last, bool only)
{
    m_selection.SelectRange(first, last, only);
}

bool CMultiTree::IsExpanded(QStandardItem* item) const { return m_selection.IsExpanded(item); }
QStandardItem* CMultiTree::GetFirstExpandedItem() const { return ItemOf(m_selection.GetFirstExpandedItem()); }
QStandardItem* CMultiTree::GetNextExpandedItem(QStandardItem* item) const
{
    return ItemOf(m_selection.GetNextExpandedItem(item));
}

void CMultiTree::GetExpandedList(CPtrList& list) const
{
    FillList(list, m_selection.GetExpandedList());
}

namespace {
TreeModifiers ModifiersOf(Qt::KeyboardModifiers modifiers)
{
    return {(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0};
}

TreePoint PointOf(const QPoint& p)
{
    return {p.x(), p.y()};
}
} // namespace

// Sets `index` to the column 0 index of the row hit, or to an invalid one for Nowhere, and sorts
// the x position by zones. With the cell starting at 40 and an indentation of 20, x 25 is the
// button if the row has children, and x 10 is indentation.
TreeHit CMultiTree::HitTest(const QPoint& point, QModelIndex& index)
{
    index = indexAt(point);
    if (!index.isValid())
        return TreeHit::Nowhere;
    index = index.siblingAtColumn(0);
    const QRect cell = visualRect(index);
    if (point.x() < cell.left()) {
        const bool onButton = point.x() >= cell.left() - indentation() && m_model->hasChildren(index);
        return onButton ? TreeHit::Button : TreeHit::Indent;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    // The cell reaches across the column, so the delegate's size hint tells where icon and text
    // end.
    const int labelWidth = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return point.x() < cell.left() + labelWidth ? TreeHit::Label : TreeHit::RightOfLabel;
}

void CMultiTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // A second button pressed during a band or a held press is ignored, so it cannot replace the
    // state of the first.
    if (m_selection.IsBanding() || m_selection.IsTracking())
        return;
    const QPoint point = event->position().toPoint();
    QModelIndex index;
    const TreeHit hit = HitTest(point, index);
    const TreeButton button = event->button() == Qt::LeftButton ? TreeButton::Left : TreeButton::Right;
    switch (m_selection.ButtonDown(button, hit, index.isValid() ? m_model->itemFromIndex(index) : nullptr,
                                   ModifiersOf(event->modifiers()), PointOf(point))) {
    case CMultiSelection::PressResult::Standard:
        // The expand button opens or closes the branch at once.
        if (button == TreeButton::Left)
            setExpanded(index, !isExpanded(index));
        break;
    case CMultiSelection::PressResult::RubberBand:
        // Stored before the timer starts, so a tick that comes before any mouse move has the press
        // point to work with.
        m_lastPointer = point;
        m_bandTimer.start();
        break;
    case CMultiSelection::PressResult::Tracking:
        break;
    }
    event->accept();
}

void CMultiTree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_selection.IsTracking()) {
        m_selection.TrackMove(PointOf(point));
    } else if (m_selection.IsBanding()) {
        m_lastPointer = point;
        m_selection.BandMove(PointOf(point));
    } else {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    event->accept();
}

void CMultiTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_selection.IsTracking())
        m_selection.TrackRelease();
    else if (m_selection.IsBanding())
        EndBand();
    event->accept();
}

void CMultiTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    QModelIndex index;
    const TreeHit hit = HitTest(event->position().toPoint(), index);
    // Qt sends the second press of a fast pair as a double click. Passing it on as a press lets
    // quick clicks on an expand button each toggle the branch, and gives right clicks their normal
    // handling.
    if (event->button() != Qt::LeftButton || hit == TreeHit::Button) {
        mousePressEvent(event);
        return;
    }
    // Only a hit on the label names an item; the indentation and the space right of the label
    // report null, as empty space does.
    QStandardItem* item = hit == TreeHit::Label ? m_model->itemFromIndex(index) : nullptr;
    if (item && item->hasChildren())
        setExpanded(index, !isExpanded(index));
    // Emitted after the toggle, so a handler sees the branch in its new state.
    emit itemDoubleClicked(item);
    event->accept();
}

// Repeats the last known pointer position, because a pointer held still outside the viewport sends
// no move events and scrolling would stop.
void CMultiTree::OnBandTimer()
{
    if (m_selection.IsBanding())
        m_selection.BandTick(PointOf(m_lastPointer));
}

void CMultiTree::EndBand()
{
    m_bandTimer.stop();
    m_selection.BandEnd();
}

void CMultiTree::keyPressEvent(QKeyEvent* event)
{
    // While a band runs every key is swallowed, so the caret and selection cannot change under it;
    // Escape alone has an effect.
    if (m_selection.IsBanding()) {
        if (event->key() == Qt::Key_Escape) {
            m_bandTimer.stop();
            m_selection.BandEscape();
        }
        event->accept();
        return;
    }
    const TreeModifiers mods = ModifiersOf(event->modifiers());
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_selection.KeyDown(event->key() == Qt::Key_Up ? TreeKey::Up : TreeKey::Down, mods);
        if (QStandardItem* caret = GetCaretItem())
            scrollTo(caret->index());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit itemReturn();
        event->accept();
        return;
    default: {
        // The old caret must be read before the base class handles the key, which may move it.
        // StandardCaretMove then shifts the selection from the old item to the new one.
        QStandardItem* before = GetCaretItem();
        QTreeView::keyPressEvent(event);
        m_selection.StandardCaretMove(before, GetCaretItem());
        return;
    }
    }
}

void CMultiTree::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();  // selected items change to the focused selection colours
}

void CMultiTree::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    // The mouse goes elsewhere: a tracked press ends quietly, a band ends as on release.
    m_selection.TrackCancel();
    if (m_selection.IsBanding())
        EndBand();
    viewport()->update();
}

void CMultiTree::OnCollapsed(const QModelIndex& index)
{
    // A caret hidden inside the closed branch moves to the branch's item; selected bits stay.
    for (QModelIndex at = currentIndex().parent(); at.isValid(); at = at.parent()) {
        // The climb starts at the caret's parent, so a caret on the closed branch itself is left
        // alone.
        if (at == index) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            break;
        }
    }
}

void CMultiTree::paintEvent(QPaintEvent* event)
{
    // The tree is painted first, as the frame inverts the pixels already there.
    QTreeView::paintEvent(event);
    if (!m_band)
        return;
    QPainter painter(viewport());
    // White combined by exclusive or flips every colour bit, which keeps the frame visible on
    // light and dark rows alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height. A
    // band of 10 to 29 is shortened to 10 to 28 so that its right edge falls on 29.
    painter.drawRect(m_band->adjusted(0, 0, -1, -1));
}
