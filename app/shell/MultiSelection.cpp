/*
 * Adds multiple selection to a tree whose host stores the item bits and one caret. Mouse, arrow
 * keys and rubber band all change items through SetItemState, which treats the caret apart from
 * the selection and lets the parent refuse a selection change. ButtonDown opens either a press,
 * finished by TrackMove or TrackRelease, or a band, driven by BandMove and BandTick and closed by
 * BandEnd or BandEscape. The anchor outlives single events and marks where a Shift range starts.
 * Lists and ranges follow the visible order, so items under a collapsed parent are not reached.
 */
#include "app/shell/MultiSelection.h"

#include <algorithm>
#include <cstdlib>

// Works in three steps: caret, selected bit, remaining bits. It returns 1 on success and 0 at the
// first step that fails, without undoing earlier ones: when the parent refuses the selection, the
// caret has already moved.
int CMultiSelection::SetItemState(TreeItem item, unsigned state, unsigned mask)
{
    if (!item)
        return 0;
    // The focused bit is never written to an item; the host's caret stands for it.
    unsigned s = state & ~unsigned(TVIS_FOCUSED);
    unsigned m = mask & ~unsigned(TVIS_FOCUSED);
    if (mask & TVIS_FOCUSED) {
        const TreeItem caret = m_host.GetCaretItem();
        if (state & TVIS_FOCUSED) {
            // The caret moves alone: the old caret item and this one keep their selected bits.
            if (item != caret && !m_host.SetCaretItem(item))
                return 0;
        } else {
            if (item == caret)
                m_host.SetCaretItem(nullptr);
            // Taking the caret away keeps the item's selection, even when selecting was asked.
            if ((m & TVIS_SELECTED) && (s & TVIS_SELECTED)) {
                m &= ~unsigned(TVIS_SELECTED);
                s &= ~unsigned(TVIS_SELECTED);
            }
        }
    }
    if (!m)
        return 1;
    if (m & TVIS_SELECTED) {
        if (!SetSelectedBit(item, (s & TVIS_SELECTED) != 0))
            return 0;
        // What is left, such as the expanded bit, is written without asking the parent.
        m &= ~unsigned(TVIS_SELECTED);
        s &= ~unsigned(TVIS_SELECTED);
    }
    if (m)
        return m_host.WriteState(item, s, m) ? 1 : 0;
    return 1;
}

// Asks the parent, writes the bit and reports it. A bit that already has the value is no change:
// nothing is asked or reported.
bool CMultiSelection::SetSelectedBit(TreeItem item, bool select)
{
    const bool selected = (m_host.ReadState(item) & TVIS_SELECTED) != 0;
    if (selected == select)
        return true;
    TreeNotification notification;
    // An item being selected goes into the new fields, one being deselected into the old fields,
    // so the parent can tell the direction.
    notification.code = TVN_SELCHANGING;
    (select ? notification.itemNew : notification.itemOld) = item;
    (select ? notification.dataNew : notification.dataOld) = m_host.GetItemData(item);
    // A nonzero answer refuses the change, and the bit is still untouched here.
    if (m_host.Notify(notification) != 0)
        return false;
    if (!m_host.WriteState(item, select ? unsigned(TVIS_SELECTED) : 0u, TVIS_SELECTED))
        return false;
    notification.code = TVN_SELCHANGED;
    m_host.Notify(notification);
    return true;
}

unsigned CMultiSelection::GetItemState(TreeItem item, unsigned mask) const
{
    if (!item)
        return 0;
    // The focused bit is worked out from the caret, whatever the stored state says.
    unsigned state = m_host.ReadState(item) & mask & ~unsigned(TVIS_FOCUSED);
    if ((mask & TVIS_FOCUSED) && item == m_host.GetCaretItem())
        state |= TVIS_FOCUSED;
    return state;
}

int CMultiSelection::FocusItem(TreeItem item)
{
    if (!item)
        return m_host.SetCaretItem(nullptr) ? 1 : 0;
    return SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
}

std::vector<TreeItem> CMultiSelection::VisibleItems() const
{
    // The items are collected first, so callers can change states while they go through the list.
    std::vector<TreeItem> items;
    for (TreeItem item = m_host.GetRootItem(); item; item = m_host.GetNextVisibleItem(item))
        items.push_back(item);
    return items;
}

int CMultiSelection::GetSelectedCount() const
{
    // Walks the visible items at each call; no count is kept.
    return int(GetSelectedList().size());
}

TreeItem CMultiSelection::VisibleWithBit(TreeItem from, unsigned bit) const
{
    // The start item itself is tested, so a search for the next match must begin at the item after
    // the current one.
    for (TreeItem item = from; item; item = m_host.GetNextVisibleItem(item))
        if (m_host.ReadState(item) & bit)
            return item;
    return nullptr;
}

TreeItem CMultiSelection::GetFirstSelectedItem() const
{
    return VisibleWithBit(m_host.GetRootItem(), TVIS_SELECTED);
}

TreeItem CMultiSelection::GetNextSelectedItem(TreeItem item) const
{
    return item ? VisibleWithBit(m_host.GetNextVisibleItem(item), TVIS_SELECTED) : nullptr;
}

std::vector<TreeItem> CMultiSelection::VisibleListWithBit(unsigned bit) const
{
    std::vector<TreeItem> list;
    for (TreeItem item = VisibleWithBit(m_host.GetRootItem(), bit); item;
         item = VisibleWithBit(m_host.GetNextVisibleItem(item), bit))
        list.push_back(item);
    return list;
}

std::vector<TreeItem> CMultiSelection::GetSelectedList() const
{
    return VisibleListWithBit(TVIS_SELECTED);
}

void CMultiSelection::SelectAll(bool select)
{
    SelectAllExcept(select, nullptr);
}

void CMultiSelection::SelectAllExcept(bool select, TreeItem except)
{
    // An item whose change the parent refuses keeps its state, and the loop goes on with the
    // others.
    for (TreeItem item : VisibleItems()) {
        if (item == except)
            continue;
        if (((m_host.ReadState(item) & TVIS_SELECTED) != 0) != select)
            SetItemState(item, select ? unsigned(TVIS_SELECTED) : 0u, TVIS_SELECTED);
    }
}

// The ends may come in either order. With visible items A to E, first D and last B give positions
// 3 and 1, swapped to 1 and 3: B, C and D are selected, and `only` clears A and E. When neither
// end is visible the range is empty, and `only` clears everything.
void CMultiSelection::SelectRange(TreeItem first, TreeItem last, bool only)
{
    const std::vector<TreeItem> items = VisibleItems();
    // An item that is not found gets the position one past the last, the same value as a null end.
    auto at = [&](TreeItem item) { return std::find(items.begin(), items.end(), item) - items.begin(); };
    std::ptrdiff_t from = first ? at(first) : std::ptrdiff_t(items.size());
    std::ptrdiff_t to = last ? at(last) : std::ptrdiff_t(items.size());
    const std::ptrdiff_t end = std::ptrdiff_t(items.size());
    // An end that is not visible leaves the other end alone in the range.
    if (from == end)
        from = to;
    if (to == end)
        to = from;
    if (from > to)
        std::swap(from, to);
    for (std::ptrdiff_t i = 0; i < end; ++i) {
        const bool inRange = i >= from && i <= to && from != end;
        if (inRange)
            SetItemState(items[std::size_t(i)], TVIS_SELECTED, TVIS_SELECTED);
        else if (only)
            SetItemState(items[std::size_t(i)], 0, TVIS_SELECTED);
    }
}

bool CMultiSelection::IsExpanded(TreeItem item) const
{
    return item && (m_host.ReadState(item) & TVIS_EXPANDED) != 0;
}

TreeItem CMultiSelection::GetFirstExpandedItem() const
{
    return VisibleWithBit(m_host.GetRootItem(), TVIS_EXPANDED);
}

TreeItem CMultiSelection::GetNextExpandedItem(TreeItem item) const
{
    return item ? VisibleWithBit(m_host.GetNextVisibleItem(item), TVIS_EXPANDED) : nullptr;
}

std::vector<TreeItem> CMultiSelection::GetExpandedList() const
{
    return VisibleListWithBit(TVIS_EXPANDED);
}

// Must run for items that go away, since the anchor, the press and the band hold bare item
// handles. Losing the pressed item cancels the press; a running band goes on with the items it
// still remembers.
void CMultiSelection::ForgetItems(const std::function<bool(TreeItem)>& gone)
{
    if (m_anchor && gone(m_anchor))
        m_anchor = nullptr;
    if (m_press.active && gone(m_press.item))
        m_press = {};
    std::erase_if(m_band.remembered, gone);
}

void CMultiSelection::Notify(int code, TreeItem item, TreePoint point)
{
    TreeNotification notification;
    notification.code = code;
    notification.itemNew = item;
    notification.dataNew = item ? m_host.GetItemData(item) : 0;
    notification.ptDrag = point;
    m_host.Notify(notification);
}

CMultiSelection::PressResult CMultiSelection::ButtonDown(TreeButton button, TreeHit hit, TreeItem item,
                                                         TreeModifiers mods, TreePoint point)
{
    // A new press drops an unfinished one, whatever it hits.
    m_press = {};
    if (hit == TreeHit::Button)
        return PressResult::Standard;
    if (!item || hit == TreeHit::Nowhere || hit == TreeHit::Indent || hit == TreeHit::RightOfLabel) {
        m_band = {};
        m_band.active = true;
        m_band.button = button;
        m_band.mods = mods;
        m_band.press = point;
        m_host.TakeFocus();
        // Only a band with Shift or Ctrl needs the earlier selection; a plain band clears it when
        // it starts.
        if (mods.shift || mods.ctrl)
            m_band.remembered = GetSelectedList();
        // The anchor is kept in content coordinates so that it stays on its spot while the tree
        // scrolls. A press at y 50 with the origin at 100 is stored as 150; once the origin is
        // 120, BandRect puts it at 30.
        const TreePoint origin = m_host.ScrollOrigin();
        m_band.anchorContent = {point.x + origin.x, point.y + origin.y};
        return PressResult::RubberBand;
    }

    // On an item the press selects at once.
    if (button == TreeButton::Left) {
        if (mods.shift) {
            // The anchor is taken before the caret moves to the pressed item; afterwards the range
            // would start at that item. It is then kept, so further Shift presses stretch from the
            // same place.
            if (!m_anchor)
                m_anchor = m_host.GetCaretItem();
            SelectRange(m_anchor, item, !mods.ctrl);
            SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
        } else {
            // With Ctrl nothing changes yet: TrackRelease toggles the item, or TrackMove selects
            // it for a drag. Without Ctrl, pressing an item that is already selected keeps the
            // others selected, so that a drag can take them all.
            if (!mods.ctrl) {
                if (!(m_host.ReadState(item) & TVIS_SELECTED))
                    SelectAllExcept(false, item);
                SetItemState(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
            }
            // The next Shift press starts its range at the caret.
            m_anchor = nullptr;
        }
    } else if (mods.shift || mods.ctrl) {
        // A right press with a modifier leaves selection and caret alone; Ctrl by itself only sets
        // the anchor.
        if (mods.ctrl && !mods.shift)
            m_anchor = item;
    } else {
        // A right press inside the selection keeps all of it, and TrackRelease does not reduce it
        // for this button.
        if (!(m_host.ReadState(item) & TVIS_SELECTED))
            SelectAllExcept(false, item);
        SetItemState(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
    }

    m_press.active = true;
    m_press.button = button;
    m_press.item = item;
    m_press.mods = mods;
    m_press.point = point;
    return PressResult::Tracking;
}

bool CMultiSelection::TrackMove(TreePoint point)
{
    if (!m_press.active)
        return false;
    const TreePoint distance = m_host.DragDistance();
    // The move must exceed the distance on one axis: with a distance of 4, moving by 4 is still a
    // click and by 5 a drag.
    if (std::abs(point.x - m_press.point.x) <= distance.x && std::abs(point.y - m_press.point.y) <= distance.y)
        return false;
    const Press press = m_press;
    // Cleared before the parent hears of anything, so a call back into this class finds no active
    // press.
    m_press = {};
    SetItemState(press.item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
    // With dragging disabled the press still ends and the result is true; only the notification is
    // left out. The point reported is where the button went down, not where the pointer is now.
    if (!m_host.DragDisabled())
        Notify(press.button == TreeButton::Left ? TVN_BEGINDRAG : TVN_BEGINRDRAG, press.item, press.point);
    return true;
}

void CMultiSelection::TrackRelease()
{
    if (!m_press.active)
        return;
    const Press press = m_press;
    m_press = {};
    // Shift presses and right presses did their selecting in ButtonDown; only the left button has
    // work left here.
    if (press.button == TreeButton::Left && !press.mods.shift) {
        if (press.mods.ctrl) {
            // The mask names both bits, so an unselected item gets focus and selection, while a
            // selected one gets focus only and loses its selection.
            const bool selected = (m_host.ReadState(press.item) & TVIS_SELECTED) != 0;
            SetItemState(press.item, TVIS_FOCUSED | (selected ? 0u : unsigned(TVIS_SELECTED)),
                         TVIS_FOCUSED | TVIS_SELECTED);
        } else {
            // No drag came of the press, so the other items that ButtonDown had kept selected are
            // cleared now.
            SelectAllExcept(false, press.item);
            SetItemState(press.item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
        }
    }
    m_host.TakeFocus();
    Notify(press.button == TreeButton::Left ? NM_CLICK : NM_RCLICK, press.item);
}

TreeRect CMultiSelection::BandRect(TreePoint pointer) const
{
    const TreePoint origin = m_host.ScrollOrigin();
    const TreePoint anchor{m_band.anchorContent.x - origin.x, m_band.anchorContent.y - origin.y};
    // Right and bottom lie outside the rectangle, hence the 1: anchor (10,20) and pointer (4,25)
    // give 4, 20, 11, 26. A pointer on the anchor still covers one pixel.
    return {std::min(anchor.x, pointer.x), std::min(anchor.y, pointer.y), std::max(anchor.x, pointer.x) + 1,
            std::max(anchor.y, pointer.y) + 1};
}

void CMultiSelection::BandMove(TreePoint point)
{
    if (!m_band.active)
        return;
    // Until the pointer has moved beyond the drag distance there is no band, and BandEnd treats
    // the press as a click.
    if (!m_band.started) {
        const TreePoint distance = m_host.DragDistance();
        if (std::abs(point.x - m_band.press.x) <= distance.x && std::abs(point.y - m_band.press.y) <= distance.y)
            return;
        m_band.started = true;
        if (!m_band.mods.shift && !m_band.mods.ctrl)
            SelectAll(false);
        m_host.UpdateWindow();
        const TreeRect empty{m_band.press.x, m_band.press.y, m_band.press.x, m_band.press.y};
        m_host.ShowBand(&empty);
    }
    // The old band is taken away before scrolling and item changes alter what lies under it.
    m_host.ShowBand(nullptr);
    const TreeRect client = m_host.ClientRect();
    if (!client.Contains(point)) {
        // Each call scrolls at most one line per axis, towards the side where the pointer left the
        // client area.
        const int dy = point.y < client.top ? -1 : point.y >= client.bottom ? 1 : 0;
        const int dx = point.x < client.left ? -1 : point.x >= client.right ? 1 : 0;
        m_host.ScrollLine(dx, dy);
    }
    // Follows the scrolling, because the anchor's place in the window depends on the new origin.
    const TreeRect band = BandRect(point);
    ApplyBand(band);
    m_host.ShowBand(&band);
}

// Recomputes every visible item on each move, so items the band leaves go back to what they were.
// With Ctrl and B remembered, a band over A and B selects A and clears B; when it shrinks away
// from both, A is cleared and B selected again.
void CMultiSelection::ApplyBand(const TreeRect& band)
{
    std::vector<TreeItem>& remembered = m_band.remembered;
    for (TreeItem item : VisibleItems()) {
        const bool isRemembered = std::find(remembered.begin(), remembered.end(), item) != remembered.end();
        const bool selected = (m_host.ReadState(item) & TVIS_SELECTED) != 0;
        if (m_host.ItemLineRect(item).Meets(band)) {
            if (!selected && !isRemembered)
                SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
            else if (m_band.mods.ctrl && isRemembered && selected)
                SetItemState(item, 0, TVIS_SELECTED);  // the band toggles what was selected
            // With Shift alone a remembered item simply stays selected, under the band and after.
        } else {
            if (selected && !isRemembered)
                SetItemState(item, 0, TVIS_SELECTED);
            else if (isRemembered && !selected)
                SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        }
    }
    // The changed items are painted before BandMove draws the band over them.
    m_host.UpdateWindow();
}

// Keeps the tree scrolling while the pointer rests outside the client area. Inside it, nothing
// happens.
void CMultiSelection::BandTick(TreePoint pointer)
{
    if (!m_band.active || m_host.ClientRect().Contains(pointer))
        return;
    BandMove(pointer);
}

void CMultiSelection::BandEscape()
{
    if (!m_band.active)
        return;
    // Clears the visible selection, including the items remembered from before the band. BandEnd
    // then still reports a click.
    SelectAll(false);
    BandEnd();
}

void CMultiSelection::BandEnd()
{
    if (!m_band.active)
        return;
    // The band is reset before the notification, so a handler that calls back sees it finished.
    const Band band = m_band;
    m_band = {};
    if (band.started)
        m_host.ShowBand(nullptr);
    else if (!band.mods.shift && !band.mods.ctrl)
        SelectAll(false);  // a plain click on empty space clears the selection
    // The null item tells the parent that the click was on no item.
    Notify(band.button == TreeButton::Left ? NM_CLICK : NM_RCLICK, nullptr);
}

void CMultiSelection::KeyDown(TreeKey key, TreeModifiers mods)
{
    if (key == TreeKey::Other)
        return;
    const TreeItem caret = m_host.GetCaretItem();
    // Taken from the caret before it moves, so a first Shift+arrow starts its range at the item it
    // leaves.
    if (!m_anchor)
        m_anchor = caret;
    const bool plain = !mods.ctrl && !mods.shift;
    // A plain arrow drops the anchor and the selection even when the caret then cannot move.
    if (plain) {
        m_anchor = nullptr;
        SelectAll(false);
    }
    // Without a caret either arrow starts at the root item.
    TreeItem next = caret ? (key == TreeKey::Up ? m_host.GetPrevVisibleItem(caret) : m_host.GetNextVisibleItem(caret))
                          : m_host.GetRootItem();
    if (!next)
        next = caret;  // at the ends the caret stays
    if (!next)
        return;
    if (plain) {
        // The caret moves and selects its item; at the ends that is the caret item itself, so the
        // key never leaves the tree without a selection.
        SetItemState(next, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
    } else {
        // Ctrl alone stops after this step: the caret moves and no selection changes.
        FocusItem(next);
        // Unlike Ctrl+Shift with the mouse, Ctrl+Shift with an arrow keeps only the range.
        if (mods.shift)
            SelectRange(m_anchor ? m_anchor : next, next, true);
    }
}

// Carries the selection along when the caret goes from one item to another: the old item is
// cleared, the new one selected. Other selected items are left as they are, and a null new caret
// changes nothing.
void CMultiSelection::StandardCaretMove(TreeItem oldCaret, TreeItem newCaret)
{
    if (oldCaret == newCaret || !newCaret)
        return;
    if (oldCaret)
        SetItemState(oldCaret, 0, TVIS_SELECTED);
    SetItemState(newCaret, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
}
