// The multi-selection tree: a tree view over its own item model in which the user selects any number
// of items by clicking with Shift and Ctrl, by the arrow keys and by dragging a rubber band from
// empty space (app/shell/MultiSelection.h holds the rules). Each item keeps its selected bit in its
// own data (StateRole), so a collapsed branch keeps its selection; the caret is the view's current
// item. The selection-changing question (which a handler may refuse), clicks and drag starts are
// signals; connect to itemSelectionChanging directly (the default), since it answers through its
// `refuse` argument.
#pragma once
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <memory>
#include <optional>

#include "app/shell/MultiSelection.h"

class CPtrList;

class CMultiTree : public QTreeView {
    Q_OBJECT
public:
    // Item data roles: the stored state bits (TVIS_*) and the item's data value.
    enum : int { StateRole = Qt::UserRole + 0x200, ItemDataRole = Qt::UserRole + 0x201 };
    // Period of the rubber band's auto-scroll timer.
    enum : int { BandTimerMs = 75 };

    explicit CMultiTree(QWidget* parent = nullptr);
    ~CMultiTree() override;

    QStandardItemModel* Model() const { return m_model; }
    static QStandardItem* ItemOf(TreeItem item) { return static_cast<QStandardItem*>(item); }
    static std::intptr_t GetItemData(const QStandardItem* item);
    static void SetItemData(QStandardItem* item, std::intptr_t data);

    int SetItemState(QStandardItem* item, unsigned state, unsigned mask);
    unsigned GetItemState(QStandardItem* item, unsigned mask) const;
    int FocusItem(QStandardItem* item);
    int GetSelectedCount() const;
    QStandardItem* GetFirstSelectedItem() const;
    QStandardItem* GetNextSelectedItem(QStandardItem* item) const;
    // Empties the list and fills it with the selected visible items (QStandardItem*) in display order.
    void GetSelectedList(CPtrList& list) const;
    void SelectAll(bool select);
    void SelectAllExcept(bool select, QStandardItem* except);
    void SelectRange(QStandardItem* first, QStandardItem* last, bool only);
    bool IsExpanded(QStandardItem* item) const;
    QStandardItem* GetFirstExpandedItem() const;
    QStandardItem* GetNextExpandedItem(QStandardItem* item) const;
    void GetExpandedList(CPtrList& list) const;
    QStandardItem* GetCaretItem() const;
    QStandardItem* GetAnchorItem() const { return ItemOf(m_selection.GetAnchor()); }

    // With drag starts off, no itemBeginDrag or itemBeginRightDrag is sent.
    void SetDragDisabled(bool disabled) { m_dragDisabled = disabled; }
    bool IsDragDisabled() const { return m_dragDisabled; }

    // The rubber band being drawn, in viewport pixels (none while no band shows).
    std::optional<QRect> BandRect() const { return m_band; }
    const QTimer& BandTimer() const { return m_bandTimer; }

public slots:
    // One tick of the band's auto-scroll timer (the timer calls it every 75 ms during a band).
    void OnBandTimer();

signals:
    // Before an item's selected bit changes to `selecting`; set *refuse to keep it as it is.
    void itemSelectionChanging(QStandardItem* item, bool selecting, bool* refuse);
    void itemSelectionChanged(QStandardItem* item, bool selected);
    // After a left or right click, on an item or on empty space (null), once the button is up.
    void itemClicked(QStandardItem* item);
    void itemRightClicked(QStandardItem* item);
    // The pointer left the drag distance with a button held on an item; `pressPoint` in viewport pixels.
    void itemBeginDrag(QStandardItem* item, QPoint pressPoint);
    void itemBeginRightDrag(QStandardItem* item, QPoint pressPoint);
    // Enter, and a double click (null on empty space).
    void itemReturn();
    void itemDoubleClicked(QStandardItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Host;
    friend class Host;

    QModelIndex IndexOf(TreeItem item) const;
    TreeHit HitTest(const QPoint& point, QModelIndex& index);
    void EndBand();
    void OnCollapsed(const QModelIndex& index);
    // Rows first to last of `parent` are about to leave the model.
    void OnRowsLeaving(const QModelIndex& parent, int first, int last);

    QStandardItemModel* m_model;
    std::unique_ptr<Host> m_host;
    CMultiSelection m_selection;
    QTimer m_bandTimer;
    QPoint m_lastPointer;
    std::optional<QRect> m_band;
    bool m_dragDisabled = false;
};
