// The catalog window's list: an extended-selection list in the system's fixed font that drags its
// selection to other catalog lists. The drag stays inside the program: the list takes the mouse,
// starts the drag when the pointer has moved 8 pixels from the press, asks the catalog list under
// the pointer whether it takes the drop and hands it over by plain calls, and shows its own cursors.
#pragma once
#include <QListWidget>

#include "app/catalog/CatalogDrag.h"

class CCatalogView;

class CCatalogListBox : public QListWidget, private ICatalogDragSide {
    Q_OBJECT
public:
    explicit CCatalogListBox(CCatalogView& view, QWidget* parent = nullptr);

    // Another list asks: does this one take the drop list? (It answers yes to its own drag, so the
    // drop cursor shows over it, and then takes nothing.)
    bool OnCanDrop();
    // Another list drops: true when this catalog added the items.
    bool OnDrop();

    int DragState() const { return m_drag.GetState(); }
    int DragCursor() const { return m_drag.CursorKind(); }
    // The catalog list at a screen point, or null.
    static CCatalogListBox* ListAt(const QPoint& globalPoint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void NormalPress(int x, int y, bool shift, bool ctrl) override;
    void DeferredClick(int line, bool shift, bool ctrl) override;
    bool CanStartDrag() override;
    void BeginDrag() override;
    int DropItemCount() override;
    bool TargetCanDrop(int screenX, int screenY) override;
    bool TargetDrop(int screenX, int screenY) override;
    void DeleteSelection() override;
    void SetCursorKind(int kind) override;
    void CaptureMouse(bool capture) override;

    CCatalogView& m_view;
    CCatalogDragState m_drag;
    QMouseEvent* m_pressEvent = nullptr;
    // The line of the last click without Shift: a Shift-click selects from it to the clicked line.
    int m_anchor = -1;
    // Selects the lines from the anchor (the caret when there is none) to `line`, after clearing
    // the others unless `ctrl`; the caret goes to `line`.
    void SelectFromAnchor(int line, bool ctrl);
};
