// The program's windows as a desktop user meets them, in one started program (model type 2, catalog
// windows): captions that follow the documents, the Window menu's list, switching windows from the
// keyboard, the model pane following the active window, the model type as one choice, and the icons.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramIcons.h"
#include "app/browser/BrowserProgram.h"
#include "app/catalog/CatalogCommands.h"
#include "app/catalog/CatalogDoc.h"
#include "app/catalog/CatalogView.h"
#include "app/image/ImageAppHost.h"
#include "app/text/TextMenu.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/CatalogTestWindows.h"

namespace desktop_windows_test {

namespace {
// The windows' captions in the order they were opened.
std::vector<std::string> Captions(CMainFrame* frame)
{
    std::vector<std::string> captions;
    for (QMdiSubWindow* window : frame->DocumentWindows())
        captions.push_back(window->windowTitle().toStdString());
    return captions;
}

// The Window menu's list as the user sees it when the menu opens: each entry's text, "+" after the
// checked one.
std::vector<std::string> WindowList(CMainFrame* frame)
{
    QMenu* menu = frame->WindowMenu();
    if (!menu)
        return {"no Window menu"};
    menu->popup(frame->mapToGlobal(QPoint(10, 10)));
    BrowserWindows::Flush();
    std::vector<std::string> entries;
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        if (text.size() > 1 && text[0] == '&' && text[1].isDigit())
            entries.push_back(text.toStdString() + (action->isChecked() ? "+" : ""));
    }
    menu->hide();
    return entries;
}

// The caption of the active window.
std::string Active(CMainFrame* frame)
{
    QMdiSubWindow* window = frame->MdiArea()->activeSubWindow();
    return window ? window->windowTitle().toStdString() : "";
}

void Key(CMainFrame* frame, int key, Qt::KeyboardModifiers modifiers)
{
    QMdiSubWindow* window = frame->MdiArea()->activeSubWindow();
    QTest::keyClick(window ? window->widget() : static_cast<QWidget*>(frame), Qt::Key(key), modifiers);
    BrowserWindows::Flush();
}

void CollectCommands(const std::vector<MenuNode>& nodes, std::vector<unsigned>& ids)
{
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Popup)
            CollectCommands(node.children, ids);
        else if (node.kind == MenuNode::Command && node.title.empty())
            ids.push_back(node.id);
    }
}

bool Draws(const QIcon& icon)
{
    return !icon.isNull() && !icon.pixmap(16, 16).isNull();
}

std::vector<unsigned> CheckedModels(CMainFrame* frame)
{
    std::vector<unsigned> checked;
    for (unsigned id : {ID_MODEL_GEN7, ID_MODEL_GEN4, ID_MODEL_GEN5})
        if (frame->Action(id)->isChecked())
            checked.push_back(id);
    return checked;
}
} // namespace

TEST(DesktopWindows, CaptionsWindowListSwitchingModelPaneAndIcons)
{
    BrowserWindows w([](BrowserWindows& b) { b.store.values[{"View", "Calculator"}] = "2,0,-1,-1"; });
    CMainFrame* frame = w.MainFrame();
    ASSERT_EQ(frame->GetModelType(), 2);
    // Without a document window the main window shows its own title alone.
    EXPECT_EQ(frame->windowTitle().toStdString(), "ZQ-731");

    // What a first start says: the model type in use, and where it is changed.
    frame->AnnounceModelType();
    EXPECT_EQ(frame->ModelPane()->text().toStdString(), "qz-2210/WQZ-3370 series");
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              "The model type is qz-2210/WQZ-3370 series; Tool > Model Type changes it.");

    // The model types are one exclusive choice, and the menu checks the one in use.
    QActionGroup* models = frame->ModelTypeGroup();
    ASSERT_NE(models, nullptr);
    EXPECT_TRUE(models->isExclusive());
    EXPECT_EQ(models->actions().size(), 3);
    EXPECT_EQ(CheckedModels(frame), std::vector<unsigned>{ID_MODEL_GEN4});
    frame->Action(ID_MODEL_GEN5)->trigger();
    BrowserWindows::Flush();
    EXPECT_EQ(frame->GetModelType(), 3);
    EXPECT_EQ(CheckedModels(frame), std::vector<unsigned>{ID_MODEL_GEN5});
    // A change of model type names the new model in the status bar, in the message pane that
    // stays after the temporary message is cleared (as a menu's status tips clear it), and that
    // pane is wide enough to show the whole text beside the model pane.
    const QString changed = frame->statusBar()->currentMessage();
    EXPECT_TRUE(changed.startsWith("The model type is ")) << changed.toStdString();
    EXPECT_NE(changed.toStdString(), "The model type is qz-2210/WQZ-3370 series; Tool > Model Type changes it.");
    frame->statusBar()->clearMessage();
    BrowserWindows::Flush();
    EXPECT_EQ(frame->MessagePane()->text(), changed);
    EXPECT_TRUE(frame->MessagePane()->isVisible());
    EXPECT_GE(frame->MessagePane()->width(), frame->MessagePane()->fontMetrics().horizontalAdvance(changed));
    frame->Action(ID_MODEL_GEN4)->trigger();
    BrowserWindows::Flush();
    EXPECT_EQ(CheckedModels(frame), std::vector<unsigned>{ID_MODEL_GEN4});

    // Three new catalogs: each shows its untitled name, the main window the active one's, and the
    // model pane the last one's generation as soon as it opened.
    frame->ExecuteCommand(ID_FILE_NEW_GEN4);
    BrowserWindows::Flush();
    EXPECT_EQ(frame->ModelPane()->text().toStdString(), "qz-2210/WQZ-3370");
    frame->ExecuteCommand(ID_FILE_NEW_GEN4);
    frame->ExecuteCommand(ID_FILE_NEW_GEN5);
    BrowserWindows::Flush();
    EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Catlg1", "Catlg2", "Catlg3"}));
    EXPECT_EQ(frame->windowTitle().toStdString(), "ZQ-731 - [Catlg3]");
    EXPECT_EQ(frame->ModelPane()->text().toStdString(), "LAMBDA QZ");
    EXPECT_EQ(WindowList(frame), (std::vector<std::string>{"&1 Catlg1", "&2 Catlg2", "&3 Catlg3+"}));

    // Ctrl+F6 and Ctrl+Tab go on in the order the windows were opened, Ctrl+Shift+F6 back; the model
    // pane follows.
    Key(frame, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(Active(frame), "Catlg1");
    EXPECT_EQ(frame->ModelPane()->text().toStdString(), "qz-2210/WQZ-3370");
    Key(frame, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(Active(frame), "Catlg2");
    Key(frame, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Active(frame), "Catlg1");
    Key(frame, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Active(frame), "Catlg2");

    // Modified documents carry "*", saved ones their file name.
    std::vector<CDocument*> catalogs = w.pcLink.m_pCatalogTemplate->Documents();
    ASSERT_EQ(catalogs.size(), 3u);
    catalogs[0]->SetModifiedFlag(true);
    catalogs[2]->SetPathName(w.Data("saved.cat"));
    BrowserWindows::Flush();
    EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Catlg1*", "Catlg2", "saved.cat"}));
    EXPECT_EQ(frame->windowTitle().toStdString(), "ZQ-731 - [Catlg2]");

    // Closing one renumbers the list; choosing an entry activates its window.
    frame->DocumentWindows()[1]->close();
    BrowserWindows::Flush();
    EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Catlg1*", "saved.cat"}));
    const std::vector<std::string> list = WindowList(frame);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].substr(0, 10), "&1 Catlg1*");
    EXPECT_EQ(list[1].substr(0, 12), "&2 saved.cat");
    EXPECT_EQ(list[0].back() == '+' || list[1].back() == '+', true) << list[0] << " " << list[1];
    QMenu* menu = frame->WindowMenu();
    ASSERT_NE(menu, nullptr);
    menu->popup(frame->mapToGlobal(QPoint(10, 10)));
    BrowserWindows::Flush();
    for (QAction* action : menu->actions())
        if (action->text().startsWith("&2 "))
            action->trigger();
    menu->hide();
    BrowserWindows::Flush();
    EXPECT_EQ(Active(frame), "saved.cat");
    EXPECT_EQ(frame->windowTitle().toStdString(), "ZQ-731 - [saved.cat]");

    // Our own picture on every window; a drawn icon on every toolbar button and on every command of
    // every window's menu that shows no check mark (the text window's token entries show the token).
    EXPECT_TRUE(Draws(QApplication::windowIcon()));
    for (QMdiSubWindow* window : frame->DocumentWindows())
        EXPECT_TRUE(Draws(window->windowIcon()));
    for (QAction* action : frame->ToolBar()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_TRUE(Draws(action->icon())) << action->text().toStdString();
        }
    }
    std::vector<unsigned> ids;
    for (const std::vector<MenuNode>* menu : {&MainFrameMenu(), &CatalogWindowMenu(), &TextWindowMenu(),
                                              &BrowserWindowMenu()})
        CollectCommands(*menu, ids);
    CollectCommands(ImageWindowMenu(), ids);
    for (unsigned id : ids) {
        QAction* action = frame->Action(id);
        ASSERT_NE(action, nullptr) << id;
        if (!action->isCheckable()) {
            EXPECT_TRUE(Draws(action->icon())) << id;
        }
    }
    for (unsigned id : IconCommands())
        EXPECT_TRUE(Draws(OwnCommandIcon(id))) << id;

    catalogs[0]->SetModifiedFlag(false);
    w.Stop();
}

// The titles of the menu bar's menus, in order.
std::vector<std::string> MenuTitles(CMainFrame* frame)
{
    std::vector<std::string> titles;
    for (QAction* action : frame->menuBar()->actions())
        titles.push_back(action->text().toStdString());
    return titles;
}

// With a modal dialog open, the user switches to another program and back: the main window keeps
// its active document's name in its title and that document's menus all the while.
TEST(DesktopWindows, AnotherProgramInFrontOfAModalDialogLeavesTheTitleAndTheMenus)
{
    BrowserWindows w([](BrowserWindows& b) { b.store.values[{"View", "Calculator"}] = "2,0,-1,-1"; });
    CMainFrame* frame = w.MainFrame();
    frame->ExecuteCommand(ID_FILE_NEW_GEN4);
    BrowserWindows::Flush();
    const std::string title = frame->windowTitle().toStdString();
    const std::vector<std::string> menus = MenuTitles(frame);
    ASSERT_EQ(title, "ZQ-731 - [Catlg1]");
    ASSERT_NE(std::find(menus.begin(), menus.end(), "&Item"), menus.end());

    struct Seen {
        std::string title;
        std::vector<std::string> menus;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        BrowserWindows::Flush();
        frame->UpdateCommands();
        seen.push_back({frame->windowTitle().toStdString(), MenuTitles(frame)});
    };
    QDialog dialog(frame);
    dialog.setModal(true);
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(&dialog);
        look();
        // Another program takes the focus: no window of this one is active, and the application
        // is told it is no longer the active one; then the user comes back to the dialog.
        QApplication::setActiveWindow(nullptr);
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &deactivate);
        look();
        QEvent activate(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &activate);
        QApplication::setActiveWindow(&dialog);
        look();
        dialog.reject();
    });
    dialog.exec();
    QApplication::setActiveWindow(frame);
    look();
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].title, title);
        EXPECT_EQ(seen[i].menus, menus);
    }
}

// File › Save As of a catalog renames its open item windows: their captions and the Window menu
// show the new file's name with the item's.
TEST(DesktopWindows, SaveAsOfACatalogRenamesItsItemWindows)
{
    BrowserWindows w([](BrowserWindows& b) { b.store.values[{"View", "Calculator"}] = "2,0,-1,-1"; });
    CMainFrame* frame = w.MainFrame();
    PendingHandOver handOver;
    handOver.nGeneration = 4;
    handOver.data = ListOf({Programs(4, {"ALPHA"})});
    w.pcLink.m_pCatalogTemplate->SetPending(std::move(handOver));
    auto* catalog = static_cast<CCatalogDoc*>(w.pcLink.m_pCatalogTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(catalog, nullptr);
    BrowserWindows::Flush();
    // The program opened in its text window, as a double click opens it.
    CCatalogView* view = CatalogWindows::ViewOf(catalog);
    CatalogWindows::Select(catalog, {0});
    view->OpenSelected();
    CatalogWindows::Select(catalog, {1});
    QTest::keyClick(view->ListBox(), Qt::Key_Return);
    BrowserWindows::Flush();
    EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Catlg1*", "Catlg1(ALPHA)"}));

    // Save As from the catalog's window, as the menu runs it.
    frame->MdiArea()->setActiveSubWindow(frame->DocumentWindows()[0]);
    BrowserWindows::Flush();
    const CString saved = w.Data("x.cat");
    w.ui.ExpectSaveType(saved, 4);
    frame->Action(ID_FILE_SAVE_AS)->trigger();
    BrowserWindows::Flush();
    EXPECT_EQ(catalog->GetPathName(), saved);
    EXPECT_EQ(Captions(frame), (std::vector<std::string>{"x.cat", "x.cat(ALPHA)"}));
    const std::vector<std::string> list = WindowList(frame);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].substr(0, 8), "&1 x.cat");
    EXPECT_EQ(list[1].substr(0, 15), "&2 x.cat(ALPHA)");
    w.ui.VerifyCsv();
    w.Stop();
}

// Closing a program window activates the catalog it came from, whichever catalog the desktop
// would pick next: the next Save goes to the file that holds the program.
TEST(DesktopWindows, ClosingAnItemWindowActivatesTheCatalogItCameFrom)
{
    BrowserWindows w([](BrowserWindows& b) { b.store.values[{"View", "Calculator"}] = "2,0,-1,-1"; });
    CMainFrame* frame = w.MainFrame();
    std::vector<CCatalogDoc*> catalogs;
    for (const char* name : {"ALPHA", "BETA", "GAMMA"}) {
        PendingHandOver handOver;
        handOver.nGeneration = 4;
        handOver.data = ListOf({Programs(4, {name})});
        w.pcLink.m_pCatalogTemplate->SetPending(std::move(handOver));
        catalogs.push_back(static_cast<CCatalogDoc*>(w.pcLink.m_pCatalogTemplate->OpenDocumentFile(nullptr)));
        ASSERT_NE(catalogs.back(), nullptr);
        BrowserWindows::Flush();
    }
    for (CCatalogDoc* catalog : catalogs) {
        SCOPED_TRACE(catalog->GetTitle().str());
        CCatalogView* view = CatalogWindows::ViewOf(catalog);
        frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->FrameWidget()));
        CatalogWindows::Select(catalog, {0});
        view->OpenSelected();
        CatalogWindows::Select(catalog, {1});
        QTest::keyClick(view->ListBox(), Qt::Key_Return);
        BrowserWindows::Flush();
        ASSERT_TRUE(catalog->HasItemDocs());
        ASSERT_NE(frame->MdiArea()->activeSubWindow(), view->FrameWidget());
        // The program window's close button: a close event to its window.
        frame->MdiArea()->activeSubWindow()->close();
        BrowserWindows::Flush();
        EXPECT_FALSE(catalog->HasItemDocs());
        EXPECT_EQ(frame->MdiArea()->activeSubWindow(), view->FrameWidget());
    }
    for (CCatalogDoc* catalog : catalogs)
        catalog->SetModifiedFlag(false);
    w.ui.VerifyCsv();
    w.Stop();
}

}  // namespace desktop_windows_test
