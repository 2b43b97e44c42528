/*
 * Feeds Qt's mouse and key events to the drag state m_drag and carries out what is asked back
 * through the private ICatalogDragSide overrides: selecting lines, starting a drag, finding the
 * target list, dropping, and setting the cursor and mouse grab. Whatever concerns the catalog's
 * data, such as opening, copying or deleting items, goes on to the view. A press is lent to
 * NormalPress through m_pressEvent, so that Qt's own press handling can still run from inside the
 * drag logic. Plain and deferred clicks share m_anchor, from which a later Shift-click selects.
 */
#include "app/catalog/CatalogListBox.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "app/catalog/CatalogCommands.h"
#include "app/catalog/CatalogCursors.h"
#include "app/catalog/CatalogFont.h"
#include "app/catalog/CatalogHost.h"
#include "app/catalog/CatalogView.h"

CCatalogListBox::CCatalogListBox(CCatalogView& view, QWidget* parent)
    : QListWidget(parent), m_view(view), m_drag(*this)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(CatalogListFont());
    // Qt's own drag and drop stays off so that it does not start a second drag beside the one
    // m_drag runs.
    setDragEnabled(false);
}

CCatalogListBox* CCatalogListBox::ListAt(const QPoint& globalPoint)
{
    // widgetAt gives the innermost widget, normally the list's viewport rather than the list, so
    // the search climbs the parents until it meets a catalog list.
    for (QWidget* widget = QApplication::widgetAt(globalPoint); widget; widget = widget->parentWidget())
        if (auto* list = qobject_cast<CCatalogListBox*>(widget))
            return list;
    return nullptr;
}

bool CCatalogListBox::OnCanDrop()
{
    if (m_drag.IsDragging())
        return true;
    return m_view.CanAcceptDrop();
}

bool CCatalogListBox::OnDrop()
{
    if (m_drag.IsDragging())
        return false;
    return m_view.OnDropItems();
}

void CCatalogListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // The row is -1 when the press falls on no line; the test below then keeps item() from being
    // asked for a line that does not exist.
    const int line = indexAt(point).row();
    const bool selected = line >= 0 && item(line)->isSelected();
    const auto modifiers = event->modifiers();
    // The event belongs to Qt and is valid only during this handler, so the pointer is lent for
    // the Press call and cleared right after it.
    m_pressEvent = event;
    // Whether the line is selected and how many lines are selected are read before Qt handles the
    // press, since that handling can change both.
    m_drag.Press(line, selected, int(selectedItems().size()), point.x(), point.y(),
                 modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
    m_pressEvent = nullptr;
}

void CCatalogListBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    // A false answer means the drag logic did not use the move, and only then does Qt get it.
    if (!m_drag.Move(point.x(), point.y(), global.x(), global.y(),
                     event->modifiers() & Qt::ControlModifier))
        QListWidget::mouseMoveEvent(event);
}

void CCatalogListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    // Read before Release, which may change the state. A release with no press behind it is not
    // handed to Qt.
    const bool armed = m_drag.GetState() != CCatalogDragState::Idle;
    if (!m_drag.Release(global.x(), global.y()) && armed)
        QListWidget::mouseReleaseEvent(event);
}

void CCatalogListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_view.OpenSelected();
}

void CCatalogListBox::keyPressEvent(QKeyEvent* event)
{
    // Ctrl can change while the mouse stands still, so no mouse event reports it; the drag state
    // is told here with the pointer's current screen position.
    if (event->key() == Qt::Key_Control) {
        m_drag.CtrlChanged(QCursor::pos().x(), QCursor::pos().y(), true);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_view.OpenSelected();
        return;
    }
    // The list's own Copy would put a line's label on the clipboard as text; Copy here is the
    // catalog's, and does nothing while it is greyed.
    if (event->matches(QKeySequence::Copy)) {
        m_view.OnCommand(ID_CATALOG_EDIT_COPY);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CCatalogListBox::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        m_drag.CtrlChanged(QCursor::pos().x(), QCursor::pos().y(), false);
        return;
    }
    QListWidget::keyReleaseEvent(event);
}

// Carries out a press as an ordinary click. Without Shift, or outside the lines, the original
// event goes to Qt, and a click on a line makes that line the new anchor. A click in empty space
// leaves the anchor where it was.
void CCatalogListBox::NormalPress(int x, int y, bool shift, bool ctrl)
{
    const int line = indexAt(QPoint(x, y)).row();
    // A Shift-click extends from the line clicked last, whichever way that click went (the list's
    // own range start stays where an earlier press left it when a click was deferred).
    if (shift && line >= 0 && m_pressEvent) {
        // This branch bypasses Qt's press handler, so it takes the focus itself.
        setFocus(Qt::MouseFocusReason);
        SelectFromAnchor(line, ctrl);
        return;
    }
    if (m_pressEvent)
        QListWidget::mousePressEvent(m_pressEvent);
    if (line >= 0)
        m_anchor = line;
}

void CCatalogListBox::SelectFromAnchor(int line, bool ctrl)
{
    QItemSelectionModel* selection = selectionModel();
    const int from = m_anchor >= 0 && m_anchor < count() ? m_anchor : currentRow() >= 0 ? currentRow() : line;
    if (!ctrl)
        selection->clearSelection();
    selection->select(QItemSelection(model()->index(std::min(from, line), 0), model()->index(std::max(from, line), 0)),
                      QItemSelectionModel::Select);
    // NoUpdate moves the caret without disturbing the selection just made.
    selection->setCurrentIndex(model()->index(line, 0), QItemSelectionModel::NoUpdate);
}

void CCatalogListBox::DeferredClick(int line, bool shift, bool ctrl)
{
    // The list may have changed between the press and the moment the deferred click is carried
    // out, so the line is checked again.
    if (line < 0 || line >= count())
        return;
    if (shift) {
        SelectFromAnchor(line, ctrl);
        return;
    }
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex clicked = model()->index(line, 0);
    if (!ctrl)
        selection->clearSelection();
    selection->select(clicked, QItemSelectionModel::Select);
    selection->setCurrentIndex(clicked, QItemSelectionModel::NoUpdate);
    m_anchor = line;
}

bool CCatalogListBox::CanStartDrag()
{
    return m_view.CanStartDrag();
}

void CCatalogListBox::BeginDrag()
{
    m_view.BeginDrag();
}

int CCatalogListBox::DropItemCount()
{
    ICatalogHost* host = CatalogHost();
    return host ? host->GetDropItemCount() : 0;
}

bool CCatalogListBox::TargetCanDrop(int screenX, int screenY)
{
    CCatalogListBox* target = ListAt(QPoint(screenX, screenY));
    return target && target->OnCanDrop();
}

bool CCatalogListBox::TargetDrop(int screenX, int screenY)
{
    CCatalogListBox* target = ListAt(QPoint(screenX, screenY));
    return target && target->OnDrop();
}

void CCatalogListBox::DeleteSelection()
{
    m_view.DeleteSelected();
}

void CCatalogListBox::SetCursorKind(int kind)
{
    setCursor(CatalogDragCursor(kind));
}

void CCatalogListBox::CaptureMouse(bool capture)
{
    // The list's mouse events come through its viewport: a grab on the list itself would take the
    // release away from the handlers above, and the grab would never end.
    if (capture) {
        viewport()->grabMouse();
    } else {
        viewport()->releaseMouse();
        // Ending the grab also drops the drag cursor set by SetCursorKind.
        unsetCursor();
    }
}
