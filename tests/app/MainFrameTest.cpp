/*
 * Runs a real CMainFrame on a test application object that records documents, prompts, opened
 * files and settings, and checks the frame through its actions, its windows and those records.
 * Commands go in by ExecuteCommand or by triggering the action, and Settle then lets queued window
 * work finish before results are read. Answers to message boxes and save prompts have to be set up
 * before the command that asks for them. Each test builds the Qt application first, then the test
 * application, then the frame, so they are destroyed in the reverse order.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "app/MainFrame.h"
#include "app/shell/DialogRules.h"
#include "tests/app/MainFrameTestApp.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScriptedUserInterface.h"

namespace main_frame_test {

namespace {
// Deferred deletions are sent explicitly because processEvents alone does not deliver them when no
// event loop is running. Several rounds are made since handling one event can queue another, as
// when a closed window's deletion leads to further updates.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The titles keep their "&" mnemonic marks, so the expected lists must contain them too.
QStringList MenuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

int ToolButtons(QToolBar* bar)
{
    int count = 0;
    for (QAction* action : bar->actions())
        count += action->isSeparator() ? 0 : 1;
    return count;
}

// Reads the state the action has at this moment and refreshes nothing. A test that changes a
// document directly has to call UpdateCommands before asking. The id must have an action in the
// frame, as the pointer is used unchecked.
bool Enabled(CMainFrame& frame, unsigned id)
{
    return frame.Action(id)->isEnabled();
}

bool Checked(CMainFrame& frame, unsigned id)
{
    return frame.Action(id)->isChecked();
}

// Every row gets a fresh application object and frame, so nothing carries over from one model type
// to the next. Types 2 and 3 differ only in the checked model; type 4 turns the older commands
// off, hides the toolbar and opens the two browsers.
TEST(MainFrame, MenusAndToolbarFollowTheModelType)
{
    QtTestApplication application;
    struct Row {
        int modelType;
        bool olderCommands;  // Receive, New, toolbar and status-bar toggles
        unsigned checkedModel;
    };
    for (const Row& row : {Row{2, true, ID_MODEL_GEN4}, Row{3, true, ID_MODEL_GEN5},
                           Row{4, false, ID_MODEL_GEN7}}) {
        FrameTestApp app(row.modelType);
        CMainFrame frame(app);
        frame.show();
        Settle();
        SCOPED_TRACE(row.modelType);

        EXPECT_EQ(MenuTitles(frame.menuBar()),
                  QStringList({"&File", "&Link", "&View", "&Tool", "&Help"}));
        EXPECT_EQ(frame.ShownMenuId(), IDR_MAINFRAME);
        for (unsigned id : {ID_LINK_RECEIVE, ID_FILE_NEW_GEN4, ID_FILE_NEW_GEN5, ID_VIEW_TOOLBAR,
                            ID_VIEW_STATUS_BAR})
            EXPECT_EQ(Enabled(frame, id), row.olderCommands) << id;
        // Nobody handles the windows' commands while no window is open; the application's are on.
        for (unsigned id : {ID_FILE_SAVE, ID_EDIT_COPY, ID_EDIT_PASTE, ID_FILE_PRINT, ID_LINK_TRANSMIT,
                            ID_CSV_SAVE, ID_WINDOW_CLOSE_ALL})
            EXPECT_FALSE(Enabled(frame, id)) << id;
        EXPECT_TRUE(Enabled(frame, ID_APP_ABOUT));
        EXPECT_TRUE(Enabled(frame, ID_LINK_SCREEN_CAPTURE));
        for (unsigned id : {ID_MODEL_GEN4, ID_MODEL_GEN5, ID_MODEL_GEN7})
            EXPECT_EQ(Checked(frame, id), id == row.checkedModel) << id;

        // The buttons are counted from the bar's actions, so the number is the same in model type
        // 4, where the bar is hidden.
        EXPECT_EQ(ToolButtons(frame.ToolBar()), 11);
        EXPECT_EQ(frame.ToolBar()->isHidden(), row.modelType == 4);
        EXPECT_EQ(Checked(frame, ID_VIEW_TOOLBAR), true);  // shown, or the setting in model type 4
        EXPECT_GE(frame.ModelPane()->minimumWidth(), 130);
        // In model type 4 both memory browsers open and stand side by side.
        const int browsers = row.modelType == 4 ? 1 : 0;
        EXPECT_EQ(app.Count(TEMPLATE_PC_BROWSER), browsers);
        EXPECT_EQ(app.Count(TEMPLATE_CALCULATOR_BROWSER), browsers);
        if (row.modelType == 4) {
            const auto windows = frame.MdiArea()->subWindowList();
            // Must stop the test on failure, since both entries are indexed below.
            ASSERT_EQ(windows.size(), 2);
            // Equal tops with different left edges are what side by side means here; stacked
            // windows would fail the first check, and windows on the same spot the second.
            EXPECT_EQ(windows[0]->geometry().top(), windows[1]->geometry().top());
            EXPECT_NE(windows[0]->geometry().left(), windows[1]->geometry().left());
        }
        frame.ExecuteCommand(ID_APP_ABOUT);
        EXPECT_EQ(app.aboutShown, 1);
    }
}

TEST(MainFrame, AnActiveWindowBringsItsMenuAndItsDocumentHandlesItsCommands)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    frame.show();
    std::vector<MenuNode> catalogMenu = MainFrameMenu();
    // Inserting before the last entry puts Window between Tool and Help. The menu is a copy, so
    // the frame's own menu stays without it, which the check after Close All depends on.
    catalogMenu.insert(catalogMenu.end() - 1,
                       menus::Popup("&Window", {menus::Command(ID_WINDOW_CLOSE_ALL)}));
    // The menu is registered before a catalog opens; 129 is then the id ShownMenuId reports while
    // the catalog's window is active.
    frame.RegisterWindowMenu(129, catalogMenu);

    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_NEW_GEN5));
    Settle();
    frame.UpdateCommands();
    ASSERT_EQ(app.Count(TEMPLATE_CATALOG), 1);
    auto* catalog = static_cast<RecordingDoc*>(app.Template(TEMPLATE_CATALOG)->Documents().front());
    EXPECT_EQ(catalog->generation, 5);
    EXPECT_EQ(frame.ShownMenuId(), 129);
    EXPECT_EQ(MenuTitles(frame.menuBar()),
              QStringList({"&File", "&Link", "&View", "&Tool", "&Window", "&Help"}));
    EXPECT_TRUE(Enabled(frame, ID_WINDOW_CLOSE_ALL));
    EXPECT_FALSE(Enabled(frame, ID_FILE_SAVE));  // the document asks to be modified first
    catalog->SetModifiedFlag(true);
    frame.UpdateCommands();
    EXPECT_TRUE(Enabled(frame, ID_FILE_SAVE));
    // The save counter is static and shared by all documents, so it is reset before each part that
    // counts saves.
    RecordingDoc::saves = 0;
    // Triggered through the action, as a menu click would be. A disabled QAction ignores trigger,
    // so this also depends on the UpdateCommands call above.
    frame.Action(ID_FILE_SAVE)->trigger();
    EXPECT_EQ(RecordingDoc::saves, 1);
    // No UpdateCommands stands between the save and this check: running the command must itself
    // leave the action's state current.
    EXPECT_FALSE(Enabled(frame, ID_FILE_SAVE));

    // Close All closes it; the menu goes back to the frame's own.
    frame.ExecuteCommand(ID_WINDOW_CLOSE_ALL);
    Settle();
    frame.UpdateCommands();
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 0);
    EXPECT_EQ(frame.ShownMenuId(), IDR_MAINFRAME);
}

// The catalog and the image are created as modified, so closing either would raise a save
// question. The empty prompt list together with the counts of 1 shows that the switch from type 2
// to 3 leaves them alone.
TEST(MainFrame, SwitchBetweenOlderSeriesKeepsWindowsAndSetsTheBaudRate)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    frame.show();
    app.NewDocument(TEMPLATE_CATALOG, true);
    app.NewDocument(TEMPLATE_IMAGE, true);
    RecordingDoc* text = app.NewDocument(TEMPLATE_TEXT);
    ASSERT_TRUE(text);

    ASSERT_TRUE(frame.ExecuteCommand(ID_MODEL_GEN5));
    Settle();
    EXPECT_EQ(frame.GetModelType(), 3);
    EXPECT_EQ(app.modelType, 3);
    EXPECT_EQ(app.settings.comm.dwBaudRate, 38400u);
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 1);
    EXPECT_EQ(app.Count(TEMPLATE_IMAGE), 1);
    EXPECT_TRUE(TestUi().Prompts().empty());
    EXPECT_FALSE(frame.ToolBar()->isHidden());
    EXPECT_TRUE(Checked(frame, ID_MODEL_GEN5));
    // Text and grid views hear of the new model type.
    auto* view = dynamic_cast<FrameTestView*>(text->Views().front());
    // Exactly one message, so a view is not told twice of the same switch; its wParam carries the
    // new type, 3.
    ASSERT_EQ(view->received.size(), 1u);
    EXPECT_EQ(view->received[0].message, unsigned(WM_MODEL_CHANGED));
    EXPECT_EQ(view->received[0].wParam, 3u);

    // Back to the first series: 9600. Choosing the type already chosen does nothing at all.
    frame.ExecuteCommand(ID_MODEL_GEN4);
    EXPECT_EQ(app.settings.comm.dwBaudRate, 9600u);
    // 1200 is a rate that neither switch above sets. If choosing the current type again ran the
    // switch, it would be put back to 9600.
    app.settings.comm.dwBaudRate = 1200;
    EXPECT_TRUE(frame.ExecuteCommand(ID_MODEL_GEN4));
    EXPECT_EQ(app.settings.comm.dwBaudRate, 1200u);
}

// Four modified documents are open, three catalogs and an image, yet one answer is enough: All
// Close covers the remaining catalogs and carries on to the image windows, with nothing saved.
TEST(MainFrame, SwitchToTheNewestModelAsksWithTheSavePromptAndAllCloseEndsTheQuestions)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    frame.show();
    for (int i = 0; i < 3; ++i)
        app.NewDocument(TEMPLATE_CATALOG, true);
    app.NewDocument(TEMPLATE_IMAGE, true);
    ASSERT_EQ(app.Template(TEMPLATE_CATALOG)->GetUntitledCount(), 3);
    RecordingDoc::saves = 0;

    SavePromptAnswerer answerer({SAVECONFIRM_ALL_CLOSE});
    ASSERT_TRUE(frame.ExecuteCommand(ID_MODEL_GEN7));
    EXPECT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 0);
    EXPECT_EQ(app.Count(TEMPLATE_IMAGE), 0);
    EXPECT_EQ(RecordingDoc::saves, 0);
    // The choice holds for this one switch only. If the mode stayed on closing unasked, a later
    // close would drop changes without a question.
    EXPECT_EQ(app.saveMode, SAVEMODE_ASK);
    EXPECT_EQ(app.Template(TEMPLATE_CATALOG)->GetUntitledCount(), 0);
    EXPECT_EQ(frame.GetModelType(), 4);
    EXPECT_EQ(app.modelType, 4);
    EXPECT_EQ(app.settings.comm.dwBaudRate, 38400u);
    EXPECT_TRUE(frame.ToolBar()->isHidden());
    // The setting still says shown although the bar is hidden. Model type 4 hides the bar without
    // touching the user's choice, and the way back to an older type reads that choice.
    EXPECT_EQ(app.settings.nToolBar, 1);
    // The browsers are counted only after the queued work has run.
    Settle();
    EXPECT_EQ(app.Count(TEMPLATE_PC_BROWSER), 1);
    EXPECT_EQ(app.Count(TEMPLATE_CALCULATOR_BROWSER), 1);
    EXPECT_FALSE(Enabled(frame, ID_LINK_RECEIVE));

    // Back to model type 2: the browsers close and the toolbar comes back.
    ASSERT_TRUE(frame.ExecuteCommand(ID_MODEL_GEN4));
    Settle();
    EXPECT_EQ(app.Count(TEMPLATE_PC_BROWSER), 0);
    EXPECT_EQ(app.Count(TEMPLATE_CALCULATOR_BROWSER), 0);
    EXPECT_FALSE(frame.ToolBar()->isHidden());
    EXPECT_TRUE(Enabled(frame, ID_LINK_RECEIVE));

    // A toolbar the user hid stays hidden across model type 4.
    frame.ExecuteCommand(ID_VIEW_TOOLBAR);
    ASSERT_TRUE(frame.ToolBar()->isHidden());
    // Passes through type 4 and on to type 3, so the bar would reappear here if leaving type 4
    // showed it unconditionally.
    frame.ExecuteCommand(ID_MODEL_GEN7);
    frame.ExecuteCommand(ID_MODEL_GEN5);
    Settle();
    EXPECT_TRUE(frame.ToolBar()->isHidden());
}

TEST(MainFrame, ACancelledSaveQuestionKeepsTheOldModelType)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    frame.show();
    app.NewDocument(TEMPLATE_CATALOG, true);
    app.NewDocument(TEMPLATE_CATALOG, true);
    app.NewDocument(TEMPLATE_IMAGE, true);

    // The answers are used in order: No closes the first catalog, Cancel stops at the second, and
    // the last Cancel is for the image.
    SavePromptAnswerer answerer({SAVECONFIRM_NO, SAVECONFIRM_CANCEL, SAVECONFIRM_CANCEL});
    EXPECT_FALSE(frame.ExecuteCommand(ID_MODEL_GEN7));
    // The image windows are asked after a cancel among the catalogs.
    EXPECT_EQ(answerer.shown.size(), 3u);
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 1);  // the one answered No stays closed
    EXPECT_EQ(app.Count(TEMPLATE_IMAGE), 1);
    EXPECT_EQ(frame.GetModelType(), 2);
    EXPECT_EQ(app.modelType, 2);
    // The rate, the model type and the toolbar change only once every window has agreed to close,
    // so a cancel leaves them as they were.
    EXPECT_EQ(app.settings.comm.dwBaudRate, 9600u);
    // The save mode must return to asking on the cancelled path as well as on the successful one.
    EXPECT_EQ(app.saveMode, SAVEMODE_ASK);
    EXPECT_FALSE(frame.ToolBar()->isHidden());
    Settle();
    frame.UpdateCommands();
    EXPECT_TRUE(Checked(frame, ID_MODEL_GEN4));
    EXPECT_FALSE(Checked(frame, ID_MODEL_GEN7));
    EXPECT_EQ(app.Count(TEMPLATE_PC_BROWSER), 0);
}

// One prompt serves both catalogs: All Save saves the one asked about and then the other, giving
// two saves for one question. The modified text document is neither asked about nor closed.
TEST(MainFrame, CloseAllWithAllSaveSavesTheRestUnasked)
{
    QtTestApplication application;
    FrameTestApp app(3);
    CMainFrame frame(app);
    frame.show();
    app.NewDocument(TEMPLATE_CATALOG, true);
    app.NewDocument(TEMPLATE_CATALOG, true);
    app.NewDocument(TEMPLATE_TEXT, true);  // text windows are their catalog's, outside model type 4
    RecordingDoc::saves = 0;
    frame.UpdateCommands();
    SavePromptAnswerer answerer({SAVECONFIRM_ALL_SAVE});
    ASSERT_TRUE(frame.ExecuteCommand(ID_WINDOW_CLOSE_ALL));
    EXPECT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(RecordingDoc::saves, 2);
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 0);
    EXPECT_EQ(app.Count(TEMPLATE_TEXT), 1);
    EXPECT_EQ(app.Template(TEMPLATE_CATALOG)->GetUntitledCount(), 0);
}

TEST(MainFrame, RecentFilesOfTheOtherGenerationAreGreyedInTheMenu)
{
    QtTestApplication application;
    for (int modelType : {2, 4}) {
        FrameTestApp app(modelType);
        // The first, third and fourth names belong to the older model types, the second to model
        // type 4, so each pass has both greyed and enabled entries. The "&" in the last name tests
        // the escaping of menu text.
        app.recent = {"/data/first.cat", "/data/memory.g1r", "/data/old.kes", "/data/R&D.cat"};
        CMainFrame frame(app);
        frame.show();
        QMenu* file = frame.menuBar()->actions().front()->menu();
        ASSERT_TRUE(file);
        // Emitted by hand in place of a user opening the File menu; the entries are checked right
        // after it.
        emit file->aboutToShow();
        const bool older = modelType != 4;
        EXPECT_EQ(frame.Action(ID_FILE_MRU_FIRST)->isEnabled(), older);
        EXPECT_EQ(frame.Action(ID_FILE_MRU_FIRST + 1)->isEnabled(), !older);
        EXPECT_EQ(frame.Action(ID_FILE_MRU_FIRST + 2)->isEnabled(), older);
        // Offset 4 is a fifth entry, and the list holds four files, so its action is not shown.
        EXPECT_FALSE(frame.Action(ID_FILE_MRU_FIRST + 4)->isVisible());
        EXPECT_EQ(frame.Action(ID_FILE_MRU_FIRST + 1)->text(), "&2 /data/memory.g1r");
        // The "&" of the file name is doubled because Qt would otherwise take it as a mnemonic
        // mark; the single one before the 4 is meant as such.
        EXPECT_EQ(frame.Action(ID_FILE_MRU_FIRST + 3)->text(), "&4 /data/R&&D.cat");
        // A greyed entry does not run; an enabled one opens its file.
        frame.ExecuteCommand(ID_FILE_MRU_FIRST + 1);
        // One of the two calls hits a greyed entry in each pass. With type 2 the first does
        // nothing and this one opens first.cat; with type 4 the first opens memory.g1r and this
        // one does nothing.
        frame.ExecuteCommand(ID_FILE_MRU_FIRST);
        ASSERT_EQ(app.opened.size(), 1u);
        EXPECT_EQ(app.opened[0], older ? "/data/first.cat" : "/data/memory.g1r");
        // That file did not open, so it left the list; the greyed one stays.
        EXPECT_EQ(app.recent.size(), 3u);
        // With type 2 first.cat is gone, so memory.g1r moves up to index 0. With type 4 memory.g1r
        // is gone, so old.kes moves up to index 1.
        EXPECT_EQ(app.recent[older ? 0 : 1], older ? "/data/memory.g1r" : "/data/old.kes");
    }
}

TEST(MainFrame, NewOpenAndLoadFromCsvReachTheRightTemplate)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    frame.show();
    frame.ExecuteCommand(ID_FILE_NEW_GEN4);
    ASSERT_EQ(app.Count(TEMPLATE_CATALOG), 1);
    EXPECT_EQ(static_cast<RecordingDoc*>(app.Template(TEMPLATE_CATALOG)->Documents()[0])->generation, 4);

    // The path that the test application's file prompt will return, so no real dialog is shown.
    app.promptAnswer = "/data/picked.cat";
    frame.ExecuteCommand(ID_FILE_OPEN);
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_TRUE(app.prompts[0].open);
    EXPECT_EQ(app.prompts[0].filterId, 1020);
    EXPECT_EQ(app.opened, std::vector<CString>({"/data/picked.cat"}));

    // In model type 4 Open and Load from CSV are the PC-side browser's.
    frame.ExecuteCommand(ID_MODEL_GEN7);
    Settle();
    ASSERT_EQ(app.Count(TEMPLATE_PC_BROWSER), 1);
    auto* browser = dynamic_cast<FrameTestView*>(app.Template(TEMPLATE_PC_BROWSER)->Documents()[0]->Views()[0]);
    frame.ExecuteCommand(ID_FILE_OPEN);
    frame.ExecuteCommand(ID_CSV_LOAD);
    Settle();
    // Both commands arrive at the browser's view as WM_COMMAND with the command id in wParam, in
    // the order they were given.
    ASSERT_EQ(browser->received.size(), 2u);
    EXPECT_EQ(browser->received[0].message, unsigned(WM_COMMAND));
    EXPECT_EQ(browser->received[0].wParam, ID_FILE_OPEN);
    EXPECT_EQ(browser->received[1].wParam, ID_CSV_LOAD);
    // Still the one prompt from model type 2: here the frame passes the command on and asks for no
    // file itself.
    EXPECT_EQ(app.prompts.size(), 1u);
}

TEST(MainFrame, ArrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    frame.resize(800, 600);
    frame.show();
    for (unsigned id : {ID_FILE_NEW_GEN4, ID_FILE_NEW_GEN5, ID_FILE_NEW_GEN4})
        frame.ExecuteCommand(id);
    Settle();
    const auto windows = frame.MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    // Both are moved off the bottom edge first, to uneven places, so the final positions can only
    // come from the arranging.
    windows[0]->move(40, 10);
    windows[2]->move(300, 50);
    const QRect open = windows[1]->geometry();
    Settle();

    // Refreshes the action after the windows were minimised; while disabled, its trigger would do
    // nothing.
    frame.UpdateCommands();
    ASSERT_TRUE(Enabled(frame, ID_WINDOW_ARRANGE));
    frame.Action(ID_WINDOW_ARRANGE)->trigger();
    Settle();
    const int bottom = frame.MdiArea()->viewport()->height();
    EXPECT_EQ(windows[0]->geometry().topLeft(), QPoint(0, bottom - windows[0]->height()));
    // The row runs from left to right without a gap: the second window begins where the first
    // one's width ends, and both stand on the lower edge of the viewport.
    EXPECT_EQ(windows[2]->geometry().topLeft(), QPoint(windows[0]->width(), bottom - windows[2]->height()));
    EXPECT_EQ(windows[1]->geometry(), open);  // a window that is not minimised stays
}

TEST(MainFrame, ReceiveWithTooManyUntitledCatalogsReceivesNothing)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    // Sets the count directly instead of opening 255 catalogs. The refusal comes as a message, and
    // no catalog is created.
    app.Template(TEMPLATE_CATALOG)->SetUntitledCount(255);
    TestUi().ExpectMessage(IDOK);
    frame.ExecuteCommand(ID_LINK_RECEIVE);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_EQ(TestUi().MessageTexts()[0], "No more open file.");
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 0);
}

TEST(MainFrame, KeypadToggleShowsTheKeypadAndKeepsItInTheSettings)
{
    QtTestApplication application;
    FrameTestApp app(3);
    // Starts from the hidden state with a stored place, so the first toggle has to create the
    // keypad at 30, 40.
    app.settings.nKeypad = 0;
    app.settings.nKeypadX = 30;
    app.settings.nKeypadY = 40;
    CMainFrame frame(app);
    frame.show();
    frame.ExecuteCommand(ID_VIEW_KEYPAD);
    ASSERT_TRUE(frame.KeypadExists());
    EXPECT_TRUE(Checked(frame, ID_VIEW_KEYPAD));
    EXPECT_EQ(frame.Keypad()->windowTitle(), "LAMBDA QZ");
    EXPECT_EQ(frame.Keypad()->pos(), QPoint(30, 40));
    // The new place differs from the stored one, so the values checked after the close must have
    // been written by it.
    frame.Keypad()->move(50, 60);
    frame.close();
    EXPECT_EQ(app.settings.nKeypad, 1);
    EXPECT_EQ(app.settings.nKeypadX, 50);
    EXPECT_EQ(app.settings.nKeypadY, 60);
    EXPECT_FALSE(frame.KeypadExists());

    // Toggled off, the setting says hidden.
    CMainFrame again(app);
    again.show();
    // The setting is still 1 from the first frame's close, but showing a frame does not bring the
    // keypad up by itself: the first toggle opens it and the second closes it.
    again.ExecuteCommand(ID_VIEW_KEYPAD);
    again.ExecuteCommand(ID_VIEW_KEYPAD);
    EXPECT_FALSE(again.KeypadExists());
    EXPECT_FALSE(Checked(again, ID_VIEW_KEYPAD));
    // The setting is checked after the close, which is when the frame writes it.
    again.close();
    EXPECT_EQ(app.settings.nKeypad, 0);
}

TEST(MainFrame, ClosingStoresTheViewSettingsAndAsksEveryDocument)
{
    QtTestApplication application;
    FrameTestApp app(2);
    // The rectangle holds edges, not a size: 680 - 40 gives the width 640 and 510 - 30 the height
    // 480.
    app.settings.rcMainFrame = {40, 30, 680, 510};
    CMainFrame frame(app);
    frame.show();
    EXPECT_EQ(frame.geometry().size(), QSize(640, 480));
    frame.ExecuteCommand(ID_VIEW_STATUS_BAR);
    // A size other than the one restored, so that the stored 700 by 500 can only come from
    // closing.
    frame.resize(700, 500);
    app.NewDocument(TEMPLATE_CATALOG, true);

    // Cancel keeps the frame and its document.
    TestUi().ExpectMessage(IDCANCEL);
    // The cancel has to stop the whole close. The same frame is closed again below, so it must
    // still be usable after the refusal.
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 1);

    TestUi().ExpectMessage(IDNO);
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 0);
    EXPECT_EQ(app.settings.nStatusBar, 0);
    EXPECT_EQ(app.settings.nToolBar, 1);
    EXPECT_EQ(app.settings.rcMainFrame.Width(), 700);
    EXPECT_EQ(app.settings.rcMainFrame.Height(), 500);
    EXPECT_EQ(app.settings.nMainFrameType, 0);
    EXPECT_EQ(app.settings.nCalculator, 2);
}

TEST(MainFrame, LocalFilesDroppedOnTheWindowOpen)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    frame.show();
    EXPECT_TRUE(frame.acceptDrops());
    QMimeData data;
    // Two local files surround a web address. Only the local ones may open, in the order of the
    // list, and the address between them must not stop the second.
    data.setUrls({QUrl::fromLocalFile("/data/a.cat"), QUrl("https://example.org/b.cat"),
                  QUrl::fromLocalFile("/data/c.bmp")});
    // The drag must be accepted on entry, because Qt offers a drop only to a widget that accepted
    // the drag. Both events point to the same data object, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &drop);
    EXPECT_EQ(app.opened, (std::vector<CString>{"/data/a.cat", "/data/c.bmp"}));
}

TEST(MainFrame, AMissingHelpFileGivesAMessage)
{
    QtTestApplication application;
    FrameTestApp app(2);
    CMainFrame frame(app);
    const CString path = CMainFrame::HelpFilePath();
    // Only the last 28 characters are compared, exactly the length of the expected tail, since the
    // directory before it depends on where the program is installed.
    EXPECT_TRUE(path.Right(28) == "/share/zq731/help/index.html") << path.GetString();
    // Remembered to show that looking for the help file leaves the working directory as it was,
    // even when the file is missing.
    const QString before = QDir::currentPath();
    TestUi().ExpectMessage(IDOK);
    frame.ExecuteCommand(ID_CONTEXT_HELP);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_NE(TestUi().MessageTexts()[0].Find("/share/zq731/help/index.html"), -1);
    EXPECT_EQ(QDir::currentPath(), before);
}
} // namespace

}  // namespace main_frame_test
