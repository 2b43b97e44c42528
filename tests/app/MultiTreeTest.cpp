// The multi-selection tree as a widget, driven by mouse and key events off screen. The tree:
//   A (expanded: A1, A2), B, C (expanded: C1), D
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <map>
#include <string>

#include "app/shell/MultiTree.h"
#include "app/shell/TreeControlView.h"
#include "platform/Collections.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/HangGuard.h"

namespace multi_tree_test {

namespace {
// Builds the seven-item tree afresh for each test and shows it, because the tests aim at real row
// rectangles. Click and Send deliver input to the viewport, while Selected and Caret turn the
// tree's state into short strings such as "B C1 D". The map holds bare pointers to items the model
// owns, so an entry goes stale once its row is removed.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = std::make_unique<CMultiTree>();
        QStandardItemModel* model = tree->Model();
        auto add = [&](QStandardItem* parent, const char* name) {
            auto* item = new QStandardItem(name);
            // First letter's code times ten plus the name's length: "A" gives 65 * 10 + 1 = 651,
            // while A1 and A2 both give 652. The number cannot tell siblings apart, so the tests
            // look items up by name.
            CMultiTree::SetItemData(item, name[0] * 10 + int(std::strlen(name)));
            (parent ? parent : model->invisibleRootItem())->appendRow(item);
            items[name] = item;
            return item;
        };
        QStandardItem* a = add(nullptr, "A");
        add(a, "A1");
        add(a, "A2");
        add(nullptr, "B");
        QStandardItem* c = add(nullptr, "C");
        add(c, "C1");
        add(nullptr, "D");
        tree->expand(a->index());
        tree->expand(c->index());
        tree->resize(200, 300);
        tree->show();
        QApplication::setActiveWindow(tree.get());
        // Row rectangles depend on the layout, so the wait comes before a test asks for one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get(), kHangGuardMs));
    }

    // A point on an item's label.
    QPoint On(const char* name) const
    {
        // The rectangle starts right of the indentation and the expand button, so four pixels in
        // from its left edge hits the label at either depth.
        const QRect r = tree->visualRect(items.at(name)->index());
        return QPoint(r.left() + 4, r.center().y());
    }
    // Lies below the last row as long as the rows leave room in the 300-pixel window; a test that
    // fills the tree has to pick another blank point.
    QPoint Empty() const { return QPoint(100, tree->viewport()->height() - 5); }

    void Click(const char* name, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(tree->viewport(), button, mods, name ? On(name) : Empty());
    }
    // Sends a single step of a gesture, so a test can look at the tree between press, move and
    // release. The first button argument is the one that changed, the second those still down: a
    // move passes NoButton with LeftButton, a release LeftButton with NoButton.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(tree->viewport(), &event);
    }

    // Joins the names in the order GetSelectedList gives them, so the expected strings check order
    // as well as membership.
    std::string Selected() const
    {
        CPtrList list;
        tree->GetSelectedList(list);
        std::string text;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* item = static_cast<QStandardItem*>(list.GetNext(pos));
            text += (text.empty() ? "" : " ") + item->text().toStdString();
        }
        return text;
    }
    std::string Caret() const
    {
        QStandardItem* caret = tree->GetCaretItem();
        return caret ? caret->text().toStdString() : "-";
    }

    // Declared before the tree so that it is constructed first and destroyed after it; a widget
    // needs a living application object.
    QtTestApplication application;
    std::unique_ptr<CMultiTree> tree;
    std::map<std::string, QStandardItem*> items;
};

TEST_F(TreeFixture, ClicksWithShiftAndCtrl)
{
    int clicks = 0;
    QStandardItem* lastClicked = nullptr;
    QObject::connect(tree.get(), &CMultiTree::itemClicked, [&](QStandardItem* item) {
        ++clicks;
        lastClicked = item;
    });
    Click("B");
    // Shift selects the visible rows from the anchor B to D, C1 included because C is open. The
    // Ctrl click after it flips C alone, yet still moves the caret there.
    Click("D", Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "B C C1 D");
    EXPECT_EQ(Caret(), "D");
    EXPECT_EQ(tree->GetAnchorItem(), items["B"]);
    Click("C", Qt::ControlModifier);
    EXPECT_EQ(Selected(), "B C1 D");
    EXPECT_EQ(Caret(), "C");
    EXPECT_EQ(tree->GetSelectedCount(), 3);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(lastClicked, items["C"]);
    // The view paints what the bits say.
    EXPECT_TRUE(tree->selectionModel()->isSelected(items["C1"]->index()));
    EXPECT_FALSE(tree->selectionModel()->isSelected(items["C"]->index()));
    // The mask asks for two bits and just the focus bit comes back: C has the caret without being
    // selected.
    EXPECT_EQ(tree->GetItemState(items["C"], TVIS_FOCUSED | TVIS_SELECTED), unsigned(TVIS_FOCUSED));

    // With Ctrl held the range from A1 to C is added to what was selected, so C1 and D, which lie
    // outside it, stay on.
    Click("A1", Qt::ControlModifier | Qt::ShiftModifier);  // anchor: the caret C
    EXPECT_EQ(Selected(), "A1 A2 B C C1 D");
    // A click on blank space clears the selection and is reported too, with a null item, which
    // makes the count 3 + 1 + 1 = 5.
    Click(nullptr);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(lastClicked, nullptr);
    EXPECT_EQ(clicks, 5);
}

TEST_F(TreeFixture, RightClickAndTheExpandButton)
{
    int rightClicks = 0;
    QObject::connect(tree.get(), &CMultiTree::itemRightClicked, [&](QStandardItem*) { ++rightClicks; });
    Click("B");
    Click("D", Qt::ControlModifier);
    // A right click on a selected item keeps the whole selection; on an unselected one, as with A
    // next, it selects that item alone.
    Click("B", Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Selected(), "B D");
    Click("A", Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(rightClicks, 2);

    // The button left of A closes the branch; the selection stays as it was.
    Click("A1");
    // Half an indentation left of the label lands on A's button rather than its text.
    const QRect r = tree->visualRect(items["A"]->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.left() - tree->indentation() / 2, r.center().y()));
    EXPECT_FALSE(tree->isExpanded(items["A"]->index()));
    // The count passes over rows inside a closed branch, but A1 keeps its selected bit, which is
    // why it is back once A opens again.
    EXPECT_EQ(tree->GetSelectedCount(), 0);  // A1 is hidden
    EXPECT_EQ(Caret(), "A");                 // the hidden caret moved up to A
    EXPECT_EQ(tree->GetItemState(items["A1"], TVIS_SELECTED), unsigned(TVIS_SELECTED));
    tree->expand(items["A"]->index());
    EXPECT_EQ(Selected(), "A1");
}

TEST_F(TreeFixture, ArrowKeys)
{
    Click("B");
    QTest::keyClick(tree.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "B C");
    QTest::keyClick(tree.get(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "B");
    // Ctrl moves the caret and leaves the selection alone. The plain Down that follows starts from
    // the caret A2, not from the selected B, and so lands on B.
    QTest::keyClick(tree.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "B");
    EXPECT_EQ(Caret(), "A2");
    QTest::keyClick(tree.get(), Qt::Key_Down);
    EXPECT_EQ(Selected(), "B");
    EXPECT_EQ(Caret(), "B");
    QTest::keyClick(tree.get(), Qt::Key_Down);
    EXPECT_EQ(Selected(), "C");

    // Other keys are the standard tree's: the caret moves and takes the selection with it.
    Click("B", Qt::ControlModifier);
    // B and C are selected with the caret on B. End takes the bit off B, the row the caret leaves,
    // and sets it on D; C keeps its own, hence "C D".
    QTest::keyClick(tree.get(), Qt::Key_End);
    EXPECT_EQ(Caret(), "D");
    EXPECT_EQ(Selected(), "C D");

    int returns = 0;
    QObject::connect(tree.get(), &CMultiTree::itemReturn, [&] { ++returns; });
    QTest::keyClick(tree.get(), Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

TEST_F(TreeFixture, ARefusedChangeKeepsTheBit)
{
    std::vector<std::pair<QStandardItem*, bool>> changed;
    QObject::connect(tree.get(), &CMultiTree::itemSelectionChanging, [&](QStandardItem* item, bool, bool* refuse) {
        *refuse = item == items["C"];
    });
    QObject::connect(tree.get(), &CMultiTree::itemSelectionChanged,
                     [&](QStandardItem* item, bool selected) { changed.emplace_back(item, selected); });
    Click("B");
    // The range covers B, C, C1 and D. B is already on and gives no second report, and C is
    // refused, so the reports are B, C1 and D: three in all.
    Click("D", Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "B C1 D");
    EXPECT_EQ(tree->SetItemState(items["C"], TVIS_SELECTED, TVIS_SELECTED), 0);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0], std::make_pair(items["B"], true));
    EXPECT_EQ(changed[2], std::make_pair(items["D"], true));
}

TEST_F(TreeFixture, DragFromAnItem)
{
    QStandardItem* dragged = nullptr;
    QPoint from;
    QObject::connect(tree.get(), &CMultiTree::itemBeginDrag, [&](QStandardItem* item, QPoint point) {
        dragged = item;
        from = point;
    });
    Click("A");
    const QPoint press = On("B");
    Send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // One pixel each way is too little to begin a drag. The later 40 are enough, and the signal
    // then carries the press point rather than the current one.
    Send(QEvent::MouseMove, press + QPoint(1, 1), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(dragged, nullptr);
    Send(QEvent::MouseMove, press + QPoint(40, 40), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(dragged, items["B"]);
    EXPECT_EQ(from, press);
    EXPECT_EQ(Selected(), "A B");
    // This release comes without Ctrl, yet after a drag it must not reduce the selection to one
    // item.
    Send(QEvent::MouseButtonRelease, press + QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Selected(), "A B");

    dragged = nullptr;
    tree->SetDragDisabled(true);
    Send(QEvent::MouseButtonPress, On("D"), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, On("D") + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dragged, nullptr);
    Send(QEvent::MouseButtonRelease, On("D") + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
}

TEST_F(TreeFixture, RubberBandSelectsAndEscapeClears)
{
    Click("A");
    const QPoint start = Empty();
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(tree->BandTimer().isActive());
    EXPECT_EQ(tree->BandTimer().interval(), 75);
    // The band runs from the blank space up to B's row and replaces the earlier selection of A.
    Send(QEvent::MouseMove, QPoint(start.x(), On("B").y()), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Selected(), "B C C1 D");
    ASSERT_TRUE(tree->BandRect().has_value());
    Send(QEvent::MouseButtonRelease, QPoint(start.x(), On("B").y()), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(tree->BandTimer().isActive());
    EXPECT_FALSE(tree->BandRect().has_value());
    EXPECT_EQ(Selected(), "B C C1 D");

    // Ctrl toggles what the band covers.
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // The band covers D and C1. Both were on, so they go off and leave B and C. Escape then clears
    // the selection in mid-band, with the button still down.
    Send(QEvent::MouseMove, QPoint(start.x(), On("C1").y()), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "B C");
    QTest::keyClick(tree.get(), Qt::Key_Escape);
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(tree->BandTimer().isActive());
}

TEST_F(TreeFixture, BandBelowTheBottomScrollsOnEachTick)
{
    for (int i = 0; i < 40; ++i)
        tree->Model()->appendRow(new QStandardItem(QString("E%1").arg(i)));
    // Lets the view lay out the 40 new rows, so that the scroll bar's range is up to date when it
    // is read.
    QCoreApplication::processEvents();
    QScrollBar* bar = tree->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    const QPoint start(150, On("A").y());  // right of A's label
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const QPoint below(150, tree->viewport()->height() + 20);
    // The move past the bottom edge scrolls one step by itself and each tick adds another: 1 + 2 =
    // 3. Calling OnBandTimer directly spares the test the 75 ms waits.
    Send(QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 1);
    tree->OnBandTimer();
    tree->OnBandTimer();
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(tree->GetFirstSelectedItem(), items["A"]);  // the band still reaches back to A
    Send(QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    // A tick after the release must change nothing, or the view would scroll on without a band.
    tree->OnBandTimer();
    EXPECT_EQ(bar->value(), 3);
}

// Items removed from the tree (a browser rebuilding its tree, say) leave no trace in the selection
// rules: no anchor, no press still held on them.
TEST_F(TreeFixture, ItemsLeavingTheTreeAreForgotten)
{
    int clicks = 0;
    QObject::connect(tree.get(), &CMultiTree::itemClicked, [&](QStandardItem*) { ++clicks; });
    Click("B");
    Click("D", Qt::ShiftModifier);
    ASSERT_EQ(tree->GetAnchorItem(), items["B"]);
    tree->Model()->removeRow(items["B"]->row());
    EXPECT_EQ(tree->GetAnchorItem(), nullptr);

    // A press held on an item that goes away ends without a click.
    clicks = 0;
    // Taken after B has gone, because D's row has moved up.
    const QPoint press = On("D");
    Send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    tree->Model()->removeRow(items["D"]->row());
    Send(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 0);

    // A child's branch going away takes the anchor inside it too; so does clearing the tree.
    Click("C1", Qt::ControlModifier, Qt::RightButton);
    ASSERT_EQ(tree->GetAnchorItem(), items["C1"]);
    tree->Model()->removeRow(items["C"]->row());
    EXPECT_EQ(tree->GetAnchorItem(), nullptr);
    Click("A2", Qt::ControlModifier, Qt::RightButton);
    ASSERT_EQ(tree->GetAnchorItem(), items["A2"]);
    tree->Model()->clear();
    EXPECT_EQ(tree->GetAnchorItem(), nullptr);
    EXPECT_EQ(Selected(), "");
}

TEST(TreeControlView, IsATreeViewOfADocument)
{
    QtTestApplication application;
    CTreeControlView view;
    // The view is itself the tree control, not a holder of one, so both addresses agree.
    EXPECT_EQ(&view.GetTreeCtrl(), static_cast<CMultiTree*>(&view));
    EXPECT_EQ(view.ViewWidget(), &view);
    EXPECT_TRUE(view.rootIsDecorated());
    EXPECT_EQ(view.GetDocument(), nullptr);
}
} // namespace

}  // namespace multi_tree_test
