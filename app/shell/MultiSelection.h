// The selection rules of the multi-selection tree, without any toolkit. Any number of items are
// selected: the selection is each item's own selected bit, kept by the tree (collapsing a branch
// keeps the bits of the items it hides). The caret (the focused item) moves separately and never
// changes a selected bit by itself. Clicks with Shift and Ctrl, the arrow keys and a rubber band
// drawn from empty space change the selection; every change of a selected bit is first put to the
// tree's parent, which may refuse it, and then reported.
//
// Every enumeration, select-all and range operation works on the visible items only: those reached
// from the first item by walking the visible order (all their ancestors expanded).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

using TreeItem = void*;

// State bits of an item. TVIS_FOCUSED is never stored: it stands for "is the caret item".
enum : unsigned {
    TVIS_FOCUSED = 0x0001,
    TVIS_SELECTED = 0x0002,
    TVIS_EXPANDED = 0x0020,
};

// Notification codes sent to the tree's parent.
enum : int {
    NM_CLICK = -2,
    NM_RCLICK = -5,
    TVN_SELCHANGING = -401,
    TVN_SELCHANGED = -402,
    TVN_BEGINDRAG = -407,
    TVN_BEGINRDRAG = -408,
};

struct TreePoint {
    int x = 0;
    int y = 0;
};

// A rectangle of client or content pixels: left and top inside, right and bottom just outside.
struct TreeRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(TreePoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool Meets(const TreeRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom && left < right &&
               top < bottom && o.left < o.right && o.top < o.bottom;
    }
};

// What the tree tells its parent. A selection change carries the item in `itemNew` when it becomes
// selected and in `itemOld` when it becomes deselected, each with its data value; a click carries
// the clicked item in `itemNew` (null on empty space); a drag start carries the item and the press
// point.
struct TreeNotification {
    int code = 0;
    TreeItem itemNew = nullptr;
    std::intptr_t dataNew = 0;
    TreeItem itemOld = nullptr;
    std::intptr_t dataOld = 0;
    TreePoint ptDrag;
};

enum class TreeButton { Left, Right };

struct TreeModifiers {
    bool shift = false;
    bool ctrl = false;
};

// Where a press landed.
enum class TreeHit {
    Nowhere,     // below the last item
    Indent,      // in an item's indentation, left of its button
    Button,      // on an item's expand button
    Label,       // on an item's icon or label
    RightOfLabel // on an item's line, right of its label
};

enum class TreeKey { Up, Down, Other };

// The tree that the rules act on: its items in visible order, their stored bits, the caret, the
// parent's answers and the geometry of the window.
class IMultiTreeHost {
public:
    virtual ~IMultiTreeHost() = default;

    virtual TreeItem GetRootItem() const = 0;  // the first visible item, null when empty
    virtual TreeItem GetNextVisibleItem(TreeItem item) const = 0;
    virtual TreeItem GetPrevVisibleItem(TreeItem item) const = 0;
    // Stored bits of the item (TVIS_SELECTED, TVIS_EXPANDED and others).
    virtual unsigned ReadState(TreeItem item) const = 0;
    // Writes `state` under `mask` into the item; false when it cannot.
    virtual bool WriteState(TreeItem item, unsigned state, unsigned mask) = 0;
    virtual std::intptr_t GetItemData(TreeItem item) const = 0;
    virtual TreeItem GetCaretItem() const = 0;
    // Moves the caret (null: no caret) without touching any selected bit; false when it cannot.
    virtual bool SetCaretItem(TreeItem item) = 0;
    // The parent's answer to a notification (non-zero refuses a selection change).
    virtual long Notify(const TreeNotification& notification) = 0;
    // Repaints what changed at once.
    virtual void UpdateWindow() {}
    virtual void TakeFocus() {}

    // Geometry, in client pixels.
    virtual TreeRect ClientRect() const = 0;
    // The content offset of the client area's corner: horizontal scroll pixels, and the vertical
    // scroll position (in items) times the height of the first item's line.
    virtual TreePoint ScrollOrigin() const = 0;
    // Scrolls one line: dy -1 up, +1 down; dx -1 left, +1 right.
    virtual void ScrollLine(int dx, int dy) = 0;
    // The whole line of a visible item.
    virtual TreeRect ItemLineRect(TreeItem item) const = 0;
    // Shows the rubber band (one-pixel inverted frame) at `band`; null hides it.
    virtual void ShowBand(const TreeRect* band) = 0;
    // How far the pointer moves before a press becomes a drag, per axis.
    virtual TreePoint DragDistance() const = 0;
    // Whether begin-drag notifications are off.
    virtual bool DragDisabled() const { return false; }
};

class CMultiSelection {
public:
    explicit CMultiSelection(IMultiTreeHost& host) : m_host(host) {}

    // Changes the item's state bits under `mask`; TVIS_FOCUSED in the mask moves the caret to the
    // item (state has it) or takes it away. 0 when moving the caret failed or the parent refused the
    // selection change, else 1.
    int SetItemState(TreeItem item, unsigned state, unsigned mask);
    // The item's bits under `mask`, with TVIS_FOCUSED when asked for and the item is the caret.
    unsigned GetItemState(TreeItem item, unsigned mask) const;
    // Gives the item the caret without changing its selection; null takes the caret away.
    int FocusItem(TreeItem item);

    int GetSelectedCount() const;
    TreeItem GetFirstSelectedItem() const;
    TreeItem GetNextSelectedItem(TreeItem item) const;
    std::vector<TreeItem> GetSelectedList() const;
    void SelectAll(bool select);
    void SelectAllExcept(bool select, TreeItem except);
    // Selects the visible items from `first` to `last` inclusive, in whichever order they appear;
    // with `only`, deselects every other visible item.
    void SelectRange(TreeItem first, TreeItem last, bool only);
    bool IsExpanded(TreeItem item) const;
    TreeItem GetFirstExpandedItem() const;
    TreeItem GetNextExpandedItem(TreeItem item) const;
    std::vector<TreeItem> GetExpandedList() const;

    TreeItem GetAnchor() const { return m_anchor; }

    // Items are about to leave the tree (`gone` says which): what the rules still hold of them is let
    // go, so that no pointer outlives its item. A press held on a leaving item ends as if the mouse
    // were taken away; the anchor goes; a band forgets that they were selected.
    void ForgetItems(const std::function<bool(TreeItem)>& gone);

    // Mouse. A press returns what follows: the standard tree handles it (expand buttons), a rubber
    // band runs, or the press is tracked until release, drag or loss of the mouse.
    enum class PressResult { Standard, RubberBand, Tracking };
    PressResult ButtonDown(TreeButton button, TreeHit hit, TreeItem item, TreeModifiers mods,
                           TreePoint point);
    bool IsTracking() const { return m_press.active; }
    // The pointer moved while a press is tracked: true when it became a drag (the tracking ends).
    bool TrackMove(TreePoint point);
    // The tracked button went up: the click rules, the focus, then the click notification.
    void TrackRelease();
    // The tracking ended without release (mouse taken away): nothing more happens.
    void TrackCancel() { m_press = {}; }

    // Rubber band, started by ButtonDown's RubberBand answer.
    bool IsBanding() const { return m_band.active; }
    void BandMove(TreePoint point);
    // The 75 ms timer: outside the client area the pointer counts as a move (keeps scrolling).
    void BandTick(TreePoint pointer);
    // Escape: every visible item is deselected and the band ends.
    void BandEscape();
    // A button went up or the mouse was taken away: the band ends.
    void BandEnd();

    // Keyboard: the arrow keys follow the multi-selection rules. For other keys the standard tree
    // moves the caret; pass the caret before and after to StandardCaretMove.
    void KeyDown(TreeKey key, TreeModifiers mods);
    // The standard tree's caret move: the old caret item loses its selection, the new one gets it.
    void StandardCaretMove(TreeItem oldCaret, TreeItem newCaret);

private:
    bool SetSelectedBit(TreeItem item, bool select);
    std::vector<TreeItem> VisibleItems() const;
    // The first visible item from `from` on (itself included) with `bit` set.
    TreeItem VisibleWithBit(TreeItem from, unsigned bit) const;
    // The visible items with `bit` set, in display order.
    std::vector<TreeItem> VisibleListWithBit(unsigned bit) const;
    void Notify(int code, TreeItem item, TreePoint point = {});
    void ApplyBand(const TreeRect& band);
    TreeRect BandRect(TreePoint pointer) const;

    IMultiTreeHost& m_host;
    TreeItem m_anchor = nullptr;

    struct Press {
        bool active = false;
        TreeButton button = TreeButton::Left;
        TreeItem item = nullptr;
        TreeModifiers mods;
        TreePoint point;
    } m_press;

    struct Band {
        bool active = false;
        bool started = false;
        TreeButton button = TreeButton::Left;
        TreeModifiers mods;
        TreePoint press;
        TreePoint anchorContent;
        std::vector<TreeItem> remembered;
    } m_band;
};
