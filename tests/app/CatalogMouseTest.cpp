// The catalog window under a real mouse: every press, move and release goes in through the main
// frame's window as the window system delivers it (WindowMouse), so a grab of the mouse decides who
// gets it, as it does for a user (the widget overloads of Qt Test would hand each event to the widget
// named, past any grab). And the model pane follows the active window from the moment it opens.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include "app/catalog/CatalogCommands.h"
#include "tests/app/CatalogTestWindows.h"

namespace catalog_mouse_test {

using Names = std::vector<std::string>;

namespace {

CCatalogListBox* ListBoxOf(CCatalogDoc* document)
{
    return CatalogWindows::ViewOf(document)->ListBox();
}

// The centre of a line in the list's viewport.
QPoint LinePoint(CCatalogDoc* document, int line)
{
    CCatalogListBox* list = ListBoxOf(document);
    return list->visualItemRect(list->item(line)).center();
}

void ClickLine(CCatalogDoc* document, int line)
{
    WindowMouse(QTest::MouseClick, ListBoxOf(document)->viewport(), Qt::LeftButton, {}, LinePoint(document, line));
}

// Presses on a line of `source`, moves 12 pixels down, then to the foot of `target`'s list with the
// keys held, and lets go there.
void DragByMouse(CCatalogDoc* source, int from, CCatalogDoc* target, Qt::KeyboardModifiers keys)
{
    QWidget* viewport = ListBoxOf(source)->viewport();
    QWidget* targetViewport = ListBoxOf(target)->viewport();
    const QPoint start = LinePoint(source, from);
    const QPoint end(20, targetViewport->height() - 10);
    WindowMouse(QTest::MousePress, viewport, Qt::LeftButton, {}, start);
    WindowMouse(QTest::MouseMove, viewport, Qt::NoButton, keys, start + QPoint(0, 12));
    EXPECT_EQ(ListBoxOf(source)->DragState(), CCatalogDragState::Dragging);
    WindowMouse(QTest::MouseMove, targetViewport, Qt::NoButton, keys, end);
    WindowMouse(QTest::MouseRelease, targetViewport, Qt::LeftButton, keys, end);
}

// A catalog of three programs with its object line opened.
CCatalogDoc* OpenedCatalog(CatalogWindows& w)
{
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA", "BETA", "GAMMA"})}));
    CatalogWindows::Select(doc, {0});
    CatalogWindows::ViewOf(doc)->OpenSelected();
    return doc;
}

} // namespace

TEST(CatalogMouse, ClicksOnLinesLeaveTheMouseToTheRestOfTheProgram)
{
    CatalogWindows w;
    CCatalogDoc* doc = OpenedCatalog(w);
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    ASSERT_EQ(CatalogWindows::Lines(doc).size(), 4u);

    ClickLine(doc, 1);
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), std::vector<int>{1});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ClickLine(doc, 3);
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), std::vector<int>{3});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // The menu bar (the catalog's menus while a catalog is active) opens its first menu.
    QMenuBar* bar = w.MainFrame()->menuBar();
    ASSERT_FALSE(bar->actions().isEmpty());
    const QPointer<QMenu> menu = bar->actions().front()->menu();
    ASSERT_TRUE(menu);
    WindowMouse(QTest::MouseClick, bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu) << "the menu went while it opened";
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    CatalogWindows::Flush();
}

TEST(CatalogMouse, AShiftClickExtendsFromTheLineClickedLast)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA", "BETA", "GAMMA", "DELTA"})}));
    CatalogWindows::Select(doc, {0});
    CatalogWindows::ViewOf(doc)->OpenSelected();
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    ASSERT_EQ(CatalogWindows::Lines(doc).size(), 5u);
    QWidget* viewport = ListBoxOf(doc)->viewport();
    auto click = [&](int line, Qt::KeyboardModifiers keys) {
        WindowMouse(QTest::MouseClick, viewport, Qt::LeftButton, keys, LinePoint(doc, line));
    };

    // A click, a Ctrl-click, then a plain click on a line of the selection (the click that waits
    // for the button's release): a Shift-click extends from that last line, not the Ctrl-clicked one.
    click(1, {});
    click(3, Qt::ControlModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), (std::vector<int>{1, 3}));
    click(1, {});
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), std::vector<int>{1});
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), (std::vector<int>{1, 2}));
    // A second Shift-click keeps the same start.
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), (std::vector<int>{1, 2, 3, 4}));

    // After a Ctrl-click the range starts there; a plain click elsewhere starts it anew.
    click(4, {});
    click(2, Qt::ControlModifier);
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), (std::vector<int>{2, 3}));
    click(4, {});
    click(1, Qt::ShiftModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(doc)->SelectedLines(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(CatalogMouse, ADragByTheMouseCopiesAndWithCtrlMoves)
{
    CatalogWindows w;
    CCatalogDoc* source = OpenedCatalog(w);
    CCatalogDoc* target = w.NewCatalog(4);
    CCatalogDoc* moved = w.NewCatalog(4);
    w.area->tileSubWindows();
    CatalogWindows::Flush();

    // A plain drag of one line: copied, the source keeps it.
    ClickLine(source, 1);
    DragByMouse(source, 1, target, Qt::NoModifier);
    EXPECT_EQ(ListBoxOf(source)->DragState(), CCatalogDragState::Idle);
    EXPECT_EQ(ItemNames(target->GetObList()), Names{"Program:ALPHA"});
    EXPECT_EQ(ItemNames(source->GetObList()).size(), 3u);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Two lines, chosen by a click and a Shift-click, dragged with Ctrl held: they move.
    ClickLine(source, 2);
    WindowMouse(QTest::MouseClick, ListBoxOf(source)->viewport(), Qt::LeftButton, Qt::ShiftModifier, LinePoint(source, 3));
    ASSERT_EQ(CatalogWindows::ViewOf(source)->SelectedLines(), (std::vector<int>{2, 3}));
    DragByMouse(source, 2, moved, Qt::ControlModifier);
    EXPECT_EQ(ItemNames(moved->GetObList()), (Names{"Program:BETA", "Program:GAMMA"}));
    EXPECT_EQ(ItemNames(source->GetObList()), Names{"Program:ALPHA"});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // And the mouse still works: a click selects in the target.
    ClickLine(moved, 0);
    EXPECT_EQ(CatalogWindows::ViewOf(moved)->SelectedLines(), std::vector<int>{0});
    w.ui.VerifyCsv();
}

TEST(CatalogMouse, TheModelPaneFollowsTheActiveWindowFromItsOpening)
{
    CatalogWindows w;
    CCatalogDoc* older = w.NewCatalog(4);
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
    CCatalogDoc* newer = w.NewCatalog(5);
    EXPECT_EQ(w.ModelPane(), "LAMBDA QZ");
    w.area->tileSubWindows();
    CatalogWindows::Flush();

    // A click into the other window makes it active, and the pane follows.
    WindowMouse(QTest::MouseClick, ListBoxOf(older)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(w.area->activeSubWindow()->widget(), CatalogWindows::ViewOf(older));
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
    WindowMouse(QTest::MouseClick, ListBoxOf(newer)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(w.ModelPane(), "LAMBDA QZ");

    // Closing the active one leaves the other active, and the pane shows it.
    newer->SetModifiedFlag(false);
    newer->OnCommand(ID_CATALOG_FILE_CLOSE);
    CatalogWindows::Flush();
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
}

}  // namespace catalog_mouse_test
