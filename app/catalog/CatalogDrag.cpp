#include "app/catalog/CatalogDrag.h"

#include <cstdlib>

int DragCursorKind(bool targetTakes, bool ctrlHeld, int dropItemCount)
{
    if (!targetTakes)
        return DRAG_CURSOR_NO_DROP;
    const bool several = dropItemCount > 1;
    if (ctrlHeld)
        return several ? DRAG_CURSOR_MOVE_SEVERAL : DRAG_CURSOR_MOVE_ONE;
    return several ? DRAG_CURSOR_COPY_SEVERAL : DRAG_CURSOR_COPY_ONE;
}

void CCatalogDragState::Press(int line, bool lineSelected, int selectedCount, int x, int y, bool shift,
                              bool ctrl)
{
    if (line < 0)
        return;
    m_pending = lineSelected && selectedCount > 1;
    if (m_pending) {
        m_pendingLine = line;
        m_pendingShift = shift;
        m_pendingCtrl = ctrl;
    } else {
        m_side.NormalPress(x, y, shift, ctrl);
    }
    m_state = Armed;
    m_startX = x;
    m_startY = y;
    m_side.CaptureMouse(true);
}

bool CCatalogDragState::Move(int x, int y, int screenX, int screenY, bool ctrl)
{
    if (m_state == Idle)
        return false;
    if (m_state == Armed) {
        if (std::abs(x - m_startX) > kStartDistance || std::abs(y - m_startY) > kStartDistance) {
            m_pending = false;
            if (m_side.CanStartDrag()) {
                m_side.BeginDrag();
                m_state = Dragging;
                UpdateCursor(screenX, screenY, ctrl);
            }
        }
        return true;
    }
    UpdateCursor(screenX, screenY, ctrl);
    return true;
}

void CCatalogDragState::CtrlChanged(int screenX, int screenY, bool ctrl)
{
    if (m_state == Dragging)
        UpdateCursor(screenX, screenY, ctrl);
}

bool CCatalogDragState::Release(int screenX, int screenY)
{
    const bool handled = m_pending;
    if (m_pending) {
        m_pending = false;
        m_side.DeferredClick(m_pendingLine, m_pendingShift, m_pendingCtrl);
    }
    // The mouse is given back before the target is asked: taking the drop may ask questions, and
    // their windows get no clicks while this list holds the mouse.
    m_side.CaptureMouse(false);
    // The target is asked while this list still drags, so that a drop onto this very list is
    // shown as taken but adds nothing.
    if (m_state == Dragging && m_side.TargetCanDrop(screenX, screenY) &&
        m_side.TargetDrop(screenX, screenY) && IsMoveCursor(m_cursorKind))
        m_side.DeleteSelection();
    m_state = Idle;
    return handled;
}

void CCatalogDragState::UpdateCursor(int screenX, int screenY, bool ctrl)
{
    m_cursorKind = DragCursorKind(m_side.TargetCanDrop(screenX, screenY), ctrl, m_side.DropItemCount());
    m_side.SetCursorKind(m_cursorKind);
}
