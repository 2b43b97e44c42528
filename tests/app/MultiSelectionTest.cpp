// The multi-selection rules on a small tree of named items, without a window:
//   A (expanded: A1, A2), B, C (expanded: C1), D
// Every line is 10 pixels high; the client area is 100 pixels wide and `clientHeight` high.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/shell/MultiSelection.h"

namespace multi_selection_test {

namespace {
// One tree item. Its address serves as the TreeItem handle. The state field holds the bits written
// by WriteState, while the expanded flag is kept apart and merged in by ReadState.
struct Node {
    std::string name;
    Node* parent = nullptr;
    std::vector<Node*> children;
    bool expanded = false;
    unsigned state = 0;
};

// An in-memory tree that plays the window for CMultiSelection. Visible order is worked out anew on
// each query from the expanded flags, giving rows 0 to 6 as A, A1, A2, B, C, C1, D while both
// branches are open. Row r covers y from 10r up to but not including 10r + 10, less the scroll
// offset. What the selection code does to the tree is left in public fields for the tests to
// check.
class FakeTree : public IMultiTreeHost {
public:
    FakeTree()
    {
        // The nodes are created before Attach and m_roots take their addresses. A std::map does
        // not move its elements, so those addresses stay valid as handles.
        for (const char* name : {"A", "A1", "A2", "B", "C", "C1", "D"})
            m_nodes[name].name = name;
        Attach("A1", "A");
        Attach("A2", "A");
        Attach("C1", "C");
        m_roots = {&m_nodes["A"], &m_nodes["B"], &m_nodes["C"], &m_nodes["D"]};
        m_nodes["A"].expanded = m_nodes["C"].expanded = true;
    }

    // An unknown name throws here, where operator[] of the map would quietly add a node that no
    // parent or root refers to.
    TreeItem operator[](const std::string& name) { return &m_nodes.at(name); }
    static const std::string& Name(TreeItem item) { return static_cast<Node*>(item)->name; }
    void SetExpanded(const std::string& name, bool expanded) { m_nodes.at(name).expanded = expanded; }
    void RefuseChangeOf(const std::string& name) { m_refused.insert(name); }

    // The names of the items with the selected bit, visible or not, in tree order.
    std::string SelectedBits() const
    {
        // Goes through the fixed names instead of Visible(), so a selected item inside a collapsed
        // branch still shows up.
        std::string text;
        for (const char* name : {"A", "A1", "A2", "B", "C", "C1", "D"})
            if (m_nodes.at(name).state & TVIS_SELECTED)
                text += std::string(text.empty() ? "" : " ") + name;
        return text;
    }

    TreeItem GetRootItem() const override { return m_roots.front(); }
    TreeItem GetNextVisibleItem(TreeItem item) const override
    {
        auto visible = Visible();
        auto at = std::find(visible.begin(), visible.end(), item);
        // The last visible item and an item hidden by a collapsed parent both give null.
        return at == visible.end() || at + 1 == visible.end() ? nullptr : *(at + 1);
    }
    TreeItem GetPrevVisibleItem(TreeItem item) const override
    {
        auto visible = Visible();
        auto at = std::find(visible.begin(), visible.end(), item);
        return at == visible.end() || at == visible.begin() ? nullptr : *(at - 1);
    }
    unsigned ReadState(TreeItem item) const override
    {
        const Node* node = static_cast<Node*>(item);
        return node->state | (node->expanded ? unsigned(TVIS_EXPANDED) : 0u);
    }
    bool WriteState(TreeItem item, unsigned state, unsigned mask) override
    {
        Node* node = static_cast<Node*>(item);
        // Bits outside the mask keep their value, so clearing TVIS_SELECTED leaves the rest of the
        // state alone.
        node->state = (node->state & ~mask) | (state & mask);
        return true;
    }
    // Mixes name length and first letter: B gives 100 + 66 = 166 and C1 gives 200 + 67 = 267. A1
    // and A2 share a value, so the data cannot tell those two apart.
    std::intptr_t GetItemData(TreeItem item) const override { return std::intptr_t(Name(item).size() * 100 + Name(item)[0]); }
    TreeItem GetCaretItem() const override { return caret; }
    bool SetCaretItem(TreeItem item) override
    {
        caret = item;
        return true;
    }
    long Notify(const TreeNotification& n) override
    {
        // Recorded before the answer is worked out, so refused requests are in the list as well.
        notifications.push_back(n);
        if (n.code == TVN_SELCHANGING) {
            // A selection request names its item in itemNew, a deselection request in itemOld with
            // itemNew null. A result of 1 refuses the change.
            TreeItem item = n.itemNew ? n.itemNew : n.itemOld;
            return m_refused.count(Name(item)) ? 1 : 0;
        }
        return 0;
    }
    void TakeFocus() override { ++focusTaken; }
    TreeRect ClientRect() const override { return {0, 0, 100, clientHeight}; }
    TreePoint ScrollOrigin() const override { return {0, topLine * 10}; }
    void ScrollLine(int, int dy) override
    {
        // The top line stops where the last row meets the bottom edge: with 7 rows and a height of
        // 30 the limit is 7 - 3 = 4. At the default height of 100 the limit is 0. The call is
        // counted even if the line does not move.
        topLine = std::clamp(topLine + dy, 0, std::max(0, int(Visible().size()) - clientHeight / 10));
        ++scrolls;
    }
    TreeRect ItemLineRect(TreeItem item) const override
    {
        auto visible = Visible();
        // Rows above the top line get negative coordinates: with topLine 2, row 0 starts at -20.
        const int row = int(std::find(visible.begin(), visible.end(), item) - visible.begin()) - topLine;
        return {0, row * 10, 100, row * 10 + 10};
    }
    void ShowBand(const TreeRect* rect) override
    {
        // Null hides the band, and the last rectangle stays readable in the band field.
        bandShown = rect != nullptr;
        if (rect)
            band = *rect;
    }
    TreePoint DragDistance() const override { return {4, 4}; }
    bool DragDisabled() const override { return dragDisabled; }

    // A point on the label of a visible item.
    TreePoint On(const std::string& name) const
    {
        // Five pixels down is the middle of the line, so B in row 3 is hit at (20, 35) when
        // nothing is scrolled.
        return {20, ItemLineRect(const_cast<Node*>(&m_nodes.at(name))).top + 5};
    }

    TreeItem caret = nullptr;
    std::vector<TreeNotification> notifications;
    int focusTaken = 0;
    int clientHeight = 100;
    int topLine = 0;
    int scrolls = 0;
    bool bandShown = false;
    TreeRect band;
    bool dragDisabled = false;

private:
    void Attach(const char* child, const char* parent)
    {
        m_nodes[child].parent = &m_nodes[parent];
        m_nodes[parent].children.push_back(&m_nodes[child]);
    }
    // Depth first, parent before children. A collapsed node hides its whole subtree, including
    // open branches below it.
    void Walk(Node* node, std::vector<TreeItem>& out) const
    {
        out.push_back(node);
        if (node->expanded)
            for (Node* child : node->children)
                Walk(child, out);
    }
    std::vector<TreeItem> Visible() const
    {
        std::vector<TreeItem> out;
        for (Node* root : m_roots)
            Walk(root, out);
        return out;
    }

    std::map<std::string, Node> m_nodes;
    std::vector<Node*> m_roots;
    std::set<std::string> m_refused;
};

// Keeps the order of the list, so comparing the text checks order as well as membership.
std::string Names(const std::vector<TreeItem>& items)
{
    std::string text;
    for (TreeItem item : items)
        text += std::string(text.empty() ? "" : " ") + FakeTree::Name(item);
    return text;
}

std::string NameOf(TreeItem item)
{
    return item ? FakeTree::Name(item) : "-";
}

// One user action of a sequence.
struct Step {
    enum Kind { Click, RightClick, ClickEmpty, Key } kind;
    std::string item;  // Click: the item; Key: "Up" or "Down"
    TreeModifiers mods;
};

// The first flag is Shift, the second Ctrl.
constexpr TreeModifiers None{}, Shift{true, false}, Ctrl{false, true}, CtrlShift{true, true};

// Performs a press and its release with no movement in between, so no drag starts. A failing
// ASSERT leaves this function only; the calling test carries on.
void Act(FakeTree& tree, CMultiSelection& selection, const Step& step)
{
    switch (step.kind) {
    case Step::Click:
    case Step::RightClick: {
        const TreeButton button = step.kind == Step::Click ? TreeButton::Left : TreeButton::Right;
        ASSERT_EQ(selection.ButtonDown(button, TreeHit::Label, tree[step.item], step.mods, tree.On(step.item)),
                  CMultiSelection::PressResult::Tracking);
        selection.TrackRelease();
        break;
    }
    case Step::ClickEmpty:
        // The point (50, 95) is in row 9, below the last of the seven rows, which ends at y 70.
        ASSERT_EQ(selection.ButtonDown(TreeButton::Left, TreeHit::Nowhere, nullptr, step.mods, {50, 95}),
                  CMultiSelection::PressResult::RubberBand);
        selection.BandEnd();
        break;
    case Step::Key:
        selection.KeyDown(step.item == "Up" ? TreeKey::Up : TreeKey::Down, step.mods);
        break;
    }
}

// One row of the tables below. Selected names are in tree order and parted by single spaces, which
// the count check relies on; a dash means no caret or no anchor.
struct SequenceCase {
    const char* what;
    std::vector<Step> steps;
    const char* selected;
    const char* caret;
    const char* anchor;
};

class SelectionSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SelectionSequence, GivesSelectionCaretAndAnchor)
{
    const SequenceCase& c = GetParam();
    FakeTree tree;
    CMultiSelection selection(tree);
    for (const Step& step : c.steps)
        Act(tree, selection, step);
    EXPECT_EQ(Names(selection.GetSelectedList()), c.selected) << c.what;
    EXPECT_EQ(NameOf(tree.caret), c.caret) << c.what;
    EXPECT_EQ(NameOf(selection.GetAnchor()), c.anchor) << c.what;
    const std::string selected = c.selected;
    // One more than the number of spaces: "B C C1 D" has three, so four items. The empty string
    // needs its own case, or it would count as one.
    const int count = selected.empty() ? 0 : int(std::count(selected.begin(), selected.end(), ' ')) + 1;
    EXPECT_EQ(selection.GetSelectedCount(), count) << c.what;
}

const Step::Kind Click = Step::Click, RightClick = Step::RightClick, ClickEmpty = Step::ClickEmpty, Key = Step::Key;

// In these cases plain and Ctrl clicks alone leave no anchor; the first Shift click takes the
// caret as anchor, and a further one keeps it. After clicks on A and B, Shift on D starts at B and
// gives B C C1 D without A. With Ctrl+Shift the old selection stays, so A1 survives next to B to
// D. Ctrl with the right button puts the anchor on C, and the next Shift click on D ranges from
// there and drops A.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SelectionSequence,
    ::testing::Values(
        SequenceCase{"plain click", {{Click, "B", None}}, "B", "B", "-"},
        SequenceCase{"a second plain click moves the selection", {{Click, "B", None}, {Click, "D", None}}, "D", "D", "-"},
        SequenceCase{"shift-click selects the range only",
                     {{Click, "A", None}, {Click, "B", None}, {Click, "D", Shift}}, "B C C1 D", "D", "B"},
        SequenceCase{"a further shift-click keeps the anchor",
                     {{Click, "B", None}, {Click, "D", Shift}, {Click, "A1", Shift}}, "A1 A2 B", "A1", "B"},
        SequenceCase{"ctrl-click adds", {{Click, "B", None}, {Click, "D", Ctrl}}, "B D", "D", "-"},
        SequenceCase{"ctrl-click on a selected item removes it and gives it the caret",
                     {{Click, "B", None}, {Click, "D", Ctrl}, {Click, "B", Ctrl}}, "D", "B", "-"},
        SequenceCase{"ctrl+shift-click adds the range",
                     {{Click, "A1", None}, {Click, "B", Ctrl}, {Click, "D", CtrlShift}}, "A1 B C C1 D", "D", "B"},
        SequenceCase{"plain click on empty space clears",
                     {{Click, "B", None}, {Click, "D", Ctrl}, {ClickEmpty, "", None}}, "", "D", "-"},
        SequenceCase{"ctrl-click on empty space keeps",
                     {{Click, "B", None}, {Click, "D", Ctrl}, {ClickEmpty, "", Ctrl}}, "B D", "D", "-"},
        SequenceCase{"shift-click on empty space keeps",
                     {{Click, "B", None}, {Click, "D", Ctrl}, {ClickEmpty, "", Shift}}, "B D", "D", "-"},
        SequenceCase{"right-click on a selected item keeps the selection",
                     {{Click, "B", None}, {Click, "D", Ctrl}, {RightClick, "B", None}}, "B D", "B", "-"},
        SequenceCase{"right-click elsewhere selects that item alone",
                     {{Click, "B", None}, {Click, "D", Ctrl}, {RightClick, "A", None}}, "A", "A", "-"},
        SequenceCase{"ctrl+right-click sets the anchor only",
                     {{Click, "A", None}, {RightClick, "C", Ctrl}, {Click, "D", Shift}}, "C C1 D", "D", "C"},
        SequenceCase{"shift+right-click changes nothing",
                     {{Click, "A", None}, {RightClick, "C", Shift}}, "A", "A", "-"}));

// Keys walk the visible rows from the caret, so Up twice from B passes A2 and ends on A1. Shift
// ranges from the anchor to the new caret, which lets a range shrink back to B or grow the other
// way. Ctrl moves the caret and leaves the anchor at B, so a later Shift+Down from C1 selects B to
// D. Ctrl+Shift drops what lies outside the range, unlike the click: A is lost and C C1 remains.
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectionSequence,
    ::testing::Values(
        SequenceCase{"down moves the selection", {{Click, "B", None}, {Key, "Down", None}}, "C", "C", "-"},
        SequenceCase{"up over an open branch", {{Click, "B", None}, {Key, "Up", None}, {Key, "Up", None}}, "A1", "A1", "-"},
        SequenceCase{"down at the end keeps the last item selected", {{Click, "D", None}, {Key, "Down", None}}, "D", "D", "-"},
        SequenceCase{"up at the top keeps the first item selected", {{Click, "A", None}, {Key, "Up", None}}, "A", "A", "-"},
        SequenceCase{"down drops a multi-selection", {{Click, "B", None}, {Click, "D", Ctrl}, {Key, "Up", None}}, "C1", "C1", "-"},
        SequenceCase{"shift+down selects two", {{Click, "B", None}, {Key, "Down", Shift}}, "B C", "C", "B"},
        SequenceCase{"shift+up returns to one",
                     {{Click, "B", None}, {Key, "Down", Shift}, {Key, "Up", Shift}}, "B", "B", "B"},
        SequenceCase{"shift+up past the anchor",
                     {{Click, "B", None}, {Key, "Up", Shift}, {Key, "Up", Shift}}, "A1 A2 B", "A1", "B"},
        SequenceCase{"ctrl+down moves the caret only",
                     {{Click, "B", None}, {Key, "Down", Ctrl}, {Key, "Down", Ctrl}}, "B", "C1", "B"},
        SequenceCase{"ctrl moves then shift extends from the anchor",
                     {{Click, "B", None}, {Key, "Down", Ctrl}, {Key, "Down", Ctrl}, {Key, "Down", Shift}}, "B C C1 D", "D", "B"},
        SequenceCase{"ctrl+shift+down selects the range from the anchor only",
                     {{Click, "A", None}, {Click, "C", Ctrl}, {Key, "Down", CtrlShift}}, "C C1", "C1", "C"},
        SequenceCase{"down without a caret takes the first item", {{Key, "Down", None}}, "A", "A", "-"}));

// A refused item is skipped without stopping the rest of the range: Shift from B to D covers B, C,
// C1, D and ends with B, C1, D. The direct call reports the refusal as 0.
TEST(MultiSelection, RefusedChangesKeepTheBitAndFailTheCall)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    tree.RefuseChangeOf("C");
    Act(tree, selection, {Click, "B", None});
    Act(tree, selection, {Click, "D", Shift});
    EXPECT_EQ(tree.SelectedBits(), "B C1 D");
    EXPECT_EQ(selection.SetItemState(tree["C"], TVIS_SELECTED, TVIS_SELECTED), 0);
    EXPECT_EQ(tree.SelectedBits(), "B C1 D");

    // Refusing a deselection keeps the item selected.
    tree.RefuseChangeOf("B");
    EXPECT_EQ(selection.SetItemState(tree["B"], 0, TVIS_SELECTED), 0);
    // The refusal by B does not keep C1 and D from being cleared.
    selection.SelectAll(false);
    EXPECT_EQ(tree.SelectedBits(), "B");
}

// Checks order and content of the messages when the selection moves from B to C1. The deselection
// comes first, with B in the old fields and a null new item; the selection has C1 in the new
// fields. The data values differ, 166 and 267, so mixed-up items would show.
TEST(MultiSelection, NotificationsCarryTheItemAndItsData)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "B", None});
    // Drops the messages of the first click, so that index 0 is the first message of the second.
    tree.notifications.clear();
    Act(tree, selection, {Click, "C1", None});
    // Press: B deselected (asked, then told), C1 selected; release: the click.
    ASSERT_EQ(tree.notifications.size(), 5u);
    const TreeNotification& off = tree.notifications[0];
    EXPECT_EQ(off.code, TVN_SELCHANGING);
    EXPECT_EQ(off.itemOld, tree["B"]);
    EXPECT_EQ(off.itemNew, nullptr);
    EXPECT_EQ(off.dataOld, tree.GetItemData(tree["B"]));
    EXPECT_EQ(tree.notifications[1].code, TVN_SELCHANGED);
    EXPECT_EQ(tree.notifications[2].code, TVN_SELCHANGING);
    EXPECT_EQ(tree.notifications[2].itemNew, tree["C1"]);
    EXPECT_EQ(tree.notifications[2].dataNew, tree.GetItemData(tree["C1"]));
    EXPECT_EQ(tree.notifications[3].code, TVN_SELCHANGED);
    EXPECT_EQ(tree.notifications[4].code, NM_CLICK);
    EXPECT_EQ(tree.notifications[4].itemNew, tree["C1"]);

    // Selecting what is selected already asks nothing.
    tree.notifications.clear();
    // The call still returns 1, since the wanted state already holds.
    EXPECT_EQ(selection.SetItemState(tree["C1"], TVIS_SELECTED, TVIS_SELECTED), 1);
    EXPECT_TRUE(tree.notifications.empty());
}

// Caret and selected bit are independent: either can be set or cleared while the other stays.
TEST(MultiSelection, CaretMovesNeverChangeSelection)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "B", None});
    EXPECT_EQ(selection.FocusItem(tree["D"]), 1);
    EXPECT_EQ(tree.caret, tree["D"]);
    EXPECT_EQ(tree.SelectedBits(), "B");
    // The mask limits the answer to the bits asked for. D has the caret without being selected,
    // and B is the reverse.
    EXPECT_EQ(selection.GetItemState(tree["D"], TVIS_FOCUSED | TVIS_SELECTED), unsigned(TVIS_FOCUSED));
    EXPECT_EQ(selection.GetItemState(tree["B"], TVIS_FOCUSED | TVIS_SELECTED), unsigned(TVIS_SELECTED));
    EXPECT_EQ(selection.GetItemState(tree["A"], TVIS_EXPANDED), unsigned(TVIS_EXPANDED));

    // Caret and selection together, then the caret taken away (the item stays selected).
    EXPECT_EQ(selection.SetItemState(tree["A2"], TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED), 1);
    EXPECT_EQ(tree.SelectedBits(), "A2 B");
    // State 0 with the focus mask clears the caret alone, because the selected bit lies outside
    // the mask.
    EXPECT_EQ(selection.SetItemState(tree["A2"], 0, TVIS_FOCUSED), 1);
    EXPECT_EQ(tree.caret, nullptr);
    EXPECT_EQ(tree.SelectedBits(), "A2 B");
    EXPECT_EQ(selection.FocusItem(tree["B"]), 1);
    // Null is a valid target meaning no caret, and the call reports success.
    EXPECT_EQ(selection.FocusItem(nullptr), 1);
    EXPECT_EQ(tree.caret, nullptr);
    EXPECT_EQ(tree.SelectedBits(), "A2 B");
}

// Collapsing A hides A1 and A2 but leaves their bits set, so the selection's getters and
// SelectedBits() differ from then on. The visible rows become A, B, C, C1, D, and counts, lists
// and bulk changes work on those alone.
TEST(MultiSelection, HiddenItemsKeepTheirBitAndAreNotCounted)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "A1", None});
    Act(tree, selection, {Click, "A2", Ctrl});
    Act(tree, selection, {Click, "D", Ctrl});
    tree.SetExpanded("A", false);
    EXPECT_EQ(selection.GetSelectedCount(), 1);
    EXPECT_EQ(Names(selection.GetSelectedList()), "D");
    EXPECT_EQ(NameOf(selection.GetFirstSelectedItem()), "D");
    EXPECT_EQ(Names(selection.GetExpandedList()), "C");

    // Select-all and ranges leave hidden items alone.
    selection.SelectAll(false);
    EXPECT_EQ(tree.SelectedBits(), "A1 A2");
    selection.SelectAll(true);
    EXPECT_EQ(tree.SelectedBits(), "A A1 A2 B C C1 D");
    // The ends may come in reverse order. With true as the last argument the visible items outside
    // B to C1 lose their bit, here A and D, while the hidden A1 and A2 keep theirs.
    selection.SelectRange(tree["C1"], tree["B"], true);
    EXPECT_EQ(tree.SelectedBits(), "A1 A2 B C C1");
    selection.SelectAllExcept(false, tree["C"]);
    EXPECT_EQ(tree.SelectedBits(), "A1 A2 C");

    // Reopening A brings the kept bits back into the lists without selecting anything anew.
    tree.SetExpanded("A", true);
    EXPECT_EQ(Names(selection.GetSelectedList()), "A1 A2 C");
    EXPECT_EQ(Names(selection.GetExpandedList()), "A C");
}

// A press becomes a drag when the pointer goes more than 4 pixels from the press point in x or y.
// B is pressed at (20, 35): (24, 31) is exactly 4 off both ways and not yet a drag, while (25, 35)
// is 5 off and starts it.
TEST(MultiSelection, DragFromAnItem)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "A", None});
    const TreePoint press = tree.On("B");
    selection.ButtonDown(TreeButton::Left, TreeHit::Label, tree["B"], Ctrl, press);
    EXPECT_FALSE(selection.TrackMove({press.x + 4, press.y - 4}));  // within the drag distance
    tree.notifications.clear();
    EXPECT_TRUE(selection.TrackMove({press.x + 5, press.y}));
    // Starting the drag ends the tracking, so the next press needs no release first.
    EXPECT_FALSE(selection.IsTracking());
    // The pressed item is selected and has the caret once the drag has begun, and Ctrl kept A, so
    // the drag concerns both.
    EXPECT_EQ(tree.SelectedBits(), "A B");
    EXPECT_EQ(tree.caret, tree["B"]);
    ASSERT_FALSE(tree.notifications.empty());
    const TreeNotification& drag = tree.notifications.back();
    EXPECT_EQ(drag.code, TVN_BEGINDRAG);
    EXPECT_EQ(drag.itemNew, tree["B"]);
    EXPECT_EQ(drag.ptDrag.y, press.y);

    // A right drag, and no drag notification while drags are off.
    selection.ButtonDown(TreeButton::Right, TreeHit::Label, tree["D"], None, tree.On("D"));
    EXPECT_TRUE(selection.TrackMove({0, 0}));
    EXPECT_EQ(tree.notifications.back().code, TVN_BEGINRDRAG);
    tree.dragDisabled = true;
    tree.notifications.clear();
    selection.ButtonDown(TreeButton::Left, TreeHit::Label, tree["B"], None, tree.On("B"));
    // TrackMove still reports true with drags off; what is missing is the message.
    EXPECT_TRUE(selection.TrackMove({0, 0}));
    for (const TreeNotification& n : tree.notifications)
        EXPECT_NE(n.code, TVN_BEGINDRAG);
}

// Where the press lands decides who handles it. The expand button is left to the standard tree
// with no selection change, while the indent and the space right of a label start a band even
// though an item is on that line.
TEST(MultiSelection, PressOnTheButtonIsTheStandardTreesAndIndentStartsTheBand)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    EXPECT_EQ(selection.ButtonDown(TreeButton::Left, TreeHit::Button, tree["A"], None, {5, 5}),
              CMultiSelection::PressResult::Standard);
    EXPECT_EQ(tree.SelectedBits(), "");
    EXPECT_EQ(selection.ButtonDown(TreeButton::Left, TreeHit::Indent, tree["A1"], None, {2, 15}),
              CMultiSelection::PressResult::RubberBand);
    selection.BandEnd();
    EXPECT_EQ(selection.ButtonDown(TreeButton::Right, TreeHit::RightOfLabel, tree["B"], None, {90, 35}),
              CMultiSelection::PressResult::RubberBand);
    EXPECT_GT(tree.focusTaken, 0);
    // Leaves just the messages of the release. A band that was not moved counts as a click on
    // empty space, so NM_RCLICK carries no item though the press was on B's line.
    tree.notifications.clear();
    selection.BandEnd();
    ASSERT_EQ(tree.notifications.size(), 1u);
    EXPECT_EQ(tree.notifications[0].code, NM_RCLICK);
    EXPECT_EQ(tree.notifications[0].itemNew, nullptr);
}

// A plain band replaces the selection with the rows it covers, worked out again as it moves, so it
// can shrink as well as grow. A, selected before, is lost once the band takes effect.
TEST(MultiSelection, PlainBandSelectsWhatItCovers)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "A", None});
    selection.ButtonDown(TreeButton::Left, TreeHit::Nowhere, nullptr, None, {80, 95});
    selection.BandMove({78, 93});  // within the drag distance: nothing yet
    EXPECT_EQ(tree.SelectedBits(), "A");
    EXPECT_FALSE(tree.bandShown);
    // Here y 25 falls in row 2, which is A2, and the band reaches down to the press at 95, past D
    // in row 6. The pointer has not moved sideways; distance in one direction is enough to begin.
    selection.BandMove({80, 25});  // rows 2 to 6
    EXPECT_EQ(tree.SelectedBits(), "A2 B C C1 D");
    EXPECT_TRUE(tree.bandShown);
    EXPECT_EQ(tree.band.top, 25);
    // The bottom edge is exclusive, one past the press point: 95 + 1.
    EXPECT_EQ(tree.band.bottom, 96);
    selection.BandMove({80, 55});  // rows 5 and 6 only
    EXPECT_EQ(tree.SelectedBits(), "C1 D");
    selection.BandEnd();
    EXPECT_FALSE(tree.bandShown);
    EXPECT_EQ(tree.SelectedBits(), "C1 D");
}

// Ctrl inverts the covered rows against the selection held at the press, here B D, and not against
// the previous move. Without that starting state B could not come back when the band shrinks.
TEST(MultiSelection, CtrlBandTogglesAndRestores)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "B", None});
    Act(tree, selection, {Click, "D", Ctrl});
    selection.ButtonDown(TreeButton::Left, TreeHit::RightOfLabel, tree["A"], Ctrl, {95, 5});
    selection.BandMove({95, 45});  // A to C: B toggles off, A, A1, A2, C on
    EXPECT_EQ(tree.SelectedBits(), "A A1 A2 C D");
    selection.BandMove({95, 15});  // A and A1 only: B back, A2 and C off
    EXPECT_EQ(tree.SelectedBits(), "A A1 B D");
    selection.BandEnd();
    EXPECT_EQ(tree.SelectedBits(), "A A1 B D");
}

// With Shift the result is the starting selection plus the covered rows, so when the band shrinks
// C goes while B stays.
TEST(MultiSelection, ShiftBandAddsAndKeepsWhatWasSelected)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "B", None});
    selection.ButtonDown(TreeButton::Left, TreeHit::RightOfLabel, tree["A2"], Shift, {95, 25});
    selection.BandMove({95, 45});  // A2, B, C
    EXPECT_EQ(tree.SelectedBits(), "A2 B C");
    // The first pixel of row 2 is y 20, so A1, whose line ends there, is not covered.
    selection.BandMove({95, 20});  // A2 only: B was selected before and stays
    EXPECT_EQ(tree.SelectedBits(), "A2 B");
    selection.BandEnd();
    EXPECT_EQ(tree.SelectedBits(), "A2 B");
}

// Escape does not bring back the selection from before the band: B and D were selected at the
// press and are cleared along with what the band added. It closes with the click message, as a
// release does.
TEST(MultiSelection, EscapeDuringABandDeselectsEverything)
{
    FakeTree tree;
    CMultiSelection selection(tree);
    Act(tree, selection, {Click, "B", None});
    Act(tree, selection, {Click, "D", Ctrl});
    selection.ButtonDown(TreeButton::Left, TreeHit::Nowhere, nullptr, Ctrl, {80, 95});
    // From row 9 up to row 0 the band covers the whole tree, so B and D are inverted off and the
    // other five items on.
    selection.BandMove({80, 5});
    tree.notifications.clear();
    selection.BandEscape();
    EXPECT_FALSE(selection.IsBanding());
    EXPECT_FALSE(tree.bandShown);
    EXPECT_EQ(tree.SelectedBits(), "");
    EXPECT_EQ(tree.notifications.back().code, NM_CLICK);
}

// The band is anchored in content coordinates while the pointer is given in client ones, so
// scrolling stretches it even with the pointer still. A pointer at y 35 under a height of 30
// scrolls one line per call. After the first, 35 + 10 = 45 lies in row 4, so A to C are covered.
TEST(MultiSelection, BandBelowTheBottomScrollsOneLinePerTick)
{
    FakeTree tree;
    tree.clientHeight = 30;  // three lines of seven
    CMultiSelection selection(tree);
    selection.ButtonDown(TreeButton::Left, TreeHit::Indent, tree["A"], None, {2, 5});
    selection.BandMove({50, 35});  // below the bottom: one line
    EXPECT_EQ(tree.topLine, 1);
    // The band keeps its anchor in the content: A (now above the client area) stays covered.
    EXPECT_EQ(tree.band.top, -5);
    EXPECT_EQ(tree.SelectedBits(), "A A1 A2 B C");
    selection.BandTick({50, 35});
    EXPECT_EQ(tree.topLine, 2);
    // With two lines scrolled the pointer is at content y 35 + 20 = 55, row 5, which adds C1.
    EXPECT_EQ(tree.SelectedBits(), "A A1 A2 B C C1");
    selection.BandTick({50, 20});  // inside: nothing
    EXPECT_EQ(tree.topLine, 2);
    selection.BandTick({50, 35});
    selection.BandTick({50, 35});
    // With three rows in view the top line cannot pass 7 - 3 = 4.
    EXPECT_EQ(tree.topLine, 4);  // the end of the tree
    EXPECT_EQ(tree.SelectedBits(), "A A1 A2 B C C1 D");
    selection.BandEnd();
    selection.BandTick({50, 40});  // no band: no scrolling
    // One scroll came from the move and three from ticks below the edge; the tick inside and the
    // one after BandEnd add none.
    EXPECT_EQ(tree.scrolls, 4);
}
} // namespace

}  // namespace multi_selection_test
