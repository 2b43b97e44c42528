// The catalog window under a real mouse: every press, move and release goes in through the main
// frame's window as the window system delivers it, so a grab of the mouse decides who gets it, as it
// does for a user (the widget overloads of Qt Test would otherwise hand each event to the widget
// named, past any grab). And the model pane follows the active window from the moment it opens.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>

#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include "app/catalog/CatalogCommands.h"
#include "tests/app/CatalogTestWindows.h"

using Names = std::vector<std::string>;

namespace {

CCatalogListBox* ListBoxOf(CCatalogDoc* document)
{
    return CatalogWindows::ViewOf(document)->ListBox();
}

} // namespace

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
    QTest::mouseClick(ListBoxOf(older)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(w.area->activeSubWindow()->widget(), CatalogWindows::ViewOf(older));
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
    QTest::mouseClick(ListBoxOf(newer)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(w.ModelPane(), "LAMBDA QZ");

    // Closing the active one leaves the other active, and the pane shows it.
    newer->SetModifiedFlag(false);
    newer->OnCommand(ID_CATALOG_FILE_CLOSE);
    CatalogWindows::Flush();
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
}
