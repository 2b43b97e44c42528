// Dragging items from one catalog list to another, without any toolkit. The list presses, moves,
// releases and keys into the state machine; the machine asks its side (the list and its view) what
// it may do: start a drag, ask the list under the pointer whether it takes a drop, hand it the drop,
// set the cursor, take or release the mouse.
//
// A press on one of several selected lines keeps its click until the button comes up, so that the
// selection survives the start of a drag; moving the pointer 8 pixels away from the press starts the
// drag and forgets that click.
#pragma once

// The drag cursors.
enum CatalogDragCursor : int {
    DRAG_CURSOR_NO_DROP = 4,
    DRAG_CURSOR_MOVE_ONE = 5,      // Ctrl held: the items leave their catalog
    DRAG_CURSOR_MOVE_SEVERAL = 6,
    DRAG_CURSOR_COPY_ONE = 7,
    DRAG_CURSOR_COPY_SEVERAL = 8,
};

// The cursor over a list that takes (or refuses) the drop, with or without Ctrl, for the number of
// items travelling.
int DragCursorKind(bool targetTakes, bool ctrlHeld, int dropItemCount);
inline bool IsMoveCursor(int kind) { return kind == DRAG_CURSOR_MOVE_ONE || kind == DRAG_CURSOR_MOVE_SEVERAL; }

// What the state machine needs of the list it runs in.
class ICatalogDragSide {
public:
    virtual ~ICatalogDragSide() = default;
    // The list's own click handling (selection) at the local point with the key state.
    virtual void NormalPress(int x, int y, bool shift, bool ctrl) = 0;
    // The click kept from the press, performed now.
    virtual void DeferredClick(int line, bool shift, bool ctrl) = 0;
    virtual bool CanStartDrag() = 0;
    // Puts clones of the selection into the drop list.
    virtual void BeginDrag() = 0;
    virtual int DropItemCount() = 0;
    // The catalog list under the pointer (in screen coordinates) is asked whether it takes the drop,
    // and told to take it: true when it took it.
    virtual bool TargetCanDrop(int screenX, int screenY) = 0;
    virtual bool TargetDrop(int screenX, int screenY) = 0;
    // The source catalog deletes its selected items after a move.
    virtual void DeleteSelection() = 0;
    virtual void SetCursorKind(int kind) = 0;
    virtual void CaptureMouse(bool capture) = 0;
};

class CCatalogDragState {
public:
    enum State : int { Idle = 0, Armed = 1, Dragging = 2 };
    static constexpr int kStartDistance = 8;

    explicit CCatalogDragState(ICatalogDragSide& side) : m_side(side) {}

    // A left-button press at a local point on `line` (-1: below the last line, which does nothing).
    void Press(int line, bool lineSelected, int selectedCount, int x, int y, bool shift, bool ctrl);
    // The pointer moved (local and screen point, Ctrl state). False when the machine is idle and the
    // list's own handling should run.
    bool Move(int x, int y, int screenX, int screenY, bool ctrl);
    // Ctrl went down or up at the screen point while dragging: the cursor is recomputed.
    void CtrlChanged(int screenX, int screenY, bool ctrl);
    // The left button came up. False when the list's own release handling should run (no click kept).
    bool Release(int screenX, int screenY);

    // What another list's question gets while this one drags: it takes its own drop (so the drop
    // cursor shows over it) but never adds anything.
    bool IsDragging() const { return m_state == Dragging; }
    State GetState() const { return m_state; }
    int CursorKind() const { return m_cursorKind; }
    bool HasPendingClick() const { return m_pending; }

private:
    void UpdateCursor(int screenX, int screenY, bool ctrl);

    ICatalogDragSide& m_side;
    State m_state = Idle;
    bool m_pending = false;
    int m_pendingLine = -1;
    bool m_pendingShift = false;
    bool m_pendingCtrl = false;
    int m_startX = 0;
    int m_startY = 0;
    int m_cursorKind = DRAG_CURSOR_NO_DROP;
};
