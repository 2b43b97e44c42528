#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <sys/stat.h>

#include "app/catalog/CatalogCommands.h"
#include "app/catalog/CatalogDrag.h"
#include "app/shell/NameDialogs.h"
#include "data/gen4/KesmoObject4.h"
#include "platform/FileReplace.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"

namespace catalog_window_test {

using Names = std::vector<std::string>;

namespace {
bool Exists(const CString& path)
{
    struct stat info {};
    return ::stat(path, &info) == 0;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Drags the selected lines of `source` from line `from` to a point of `target`'s list; the keys are
// held once the button is down (a Ctrl-press would toggle the line's selection).
void Drag(CCatalogDoc* source, int from, CCatalogDoc* target, Qt::KeyboardModifiers modifiers)
{
    CCatalogListBox* list = CatalogWindows::ViewOf(source)->ListBox();
    QWidget* viewport = list->viewport();
    const QPoint start = list->visualItemRect(list->item(from)).center();
    QWidget* targetViewport = CatalogWindows::ViewOf(target)->ListBox()->viewport();
    const QPoint end = targetViewport->mapToGlobal(QPoint(20, targetViewport->height() - 10));
    SendMouse(viewport, QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
              Qt::NoModifier);
    const QPoint away = start + QPoint(0, 12);
    SendMouse(viewport, QEvent::MouseMove, away, viewport->mapToGlobal(away), Qt::LeftButton, modifiers);
    EXPECT_EQ(list->DragState(), 2);
    SendMouse(viewport, QEvent::MouseMove, viewport->mapFromGlobal(end), end, Qt::LeftButton, modifiers);
    SendMouse(viewport, QEvent::MouseButtonRelease, viewport->mapFromGlobal(end), end, Qt::NoButton, modifiers);
}

// A generation-4 picture, which the conversion between the older generations does not carry.
CKesmoObject* Picture4()
{
    const older::Item item = gen4data::Picture(B("PICT1"), 0x55);
    CKesmoObject4* picture = CKesmoObject4::ConstructKesmoObject(item.header.data(), int(item.header.size()));
    picture->AddItem(item.header.data(), int(item.header.size()), 0);
    for (const Bytes& record : item.records)
        picture->AddRecord(record.data(), int(record.size()));
    return picture;
}
} // namespace

TEST(CatalogWindow, OutlineInTheListAndOpeningLines)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA", "BETA"})}));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(CatalogWindows::Lines(doc), Names{" + Program"});
    CCatalogView* view = CatalogWindows::ViewOf(doc);
    EXPECT_EQ(view->ListBox()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Monospaced by measurement, whatever the machine's fonts say of their pitch.
    const QFontMetrics metrics(view->ListBox()->font());
    EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
    EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('m'));
    EXPECT_EQ(CCatalogFrame::InitialWidth(), 32 * metrics.averageCharWidth());

    // Enter opens: the object line expands and stays selected; again: it collapses.
    CatalogWindows::Select(doc, {0});
    QTest::keyClick(view->ListBox(), Qt::Key_Return);
    EXPECT_EQ(CatalogWindows::Lines(doc), (Names{" - Program", "     ALPHA", "     BETA"}));
    EXPECT_EQ(view->SelectedLines(), std::vector<int>{0});
    // An update keeps the expansion.
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(CatalogWindows::Lines(doc).size(), 3u);
    view->OnCommand(ID_CATALOG_ITEM_OPEN);
    EXPECT_EQ(CatalogWindows::Lines(doc), Names{" + Program"});

    // Select All twice: everything, then nothing.
    view->OnCommand(ID_CATALOG_ITEM_OPEN);
    view->OnCommand(ID_CATALOG_EDIT_SELECT_ALL);
    EXPECT_EQ(view->SelectedLines().size(), 3u);
    view->OnCommand(ID_CATALOG_EDIT_SELECT_ALL);
    EXPECT_TRUE(view->SelectedLines().empty());

    // Activation shows the generation in the model pane.
    view->OnActivateView(true);
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
}

TEST(CatalogWindow, CutCopyPasteWithinAndAcrossGenerations)
{
    CatalogWindows w;
    CCatalogDoc* source = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA", "BETA", "GAMMA"})}));
    CCatalogDoc* same = w.NewCatalog(4);
    CCatalogDoc* other = w.NewCatalog(5);
    CCatalogView* view = CatalogWindows::ViewOf(source);
    CatalogWindows::Select(source, {0});
    view->OpenSelected();
    CatalogWindows::Select(source, {1, 3});
    ASSERT_TRUE(view->IsCommandEnabled(ID_CATALOG_EDIT_COPY));
    w.pcLink.SetClipSource(4);  // a memory browser's Copy came before
    view->OnCommand(ID_CATALOG_EDIT_COPY);
    EXPECT_EQ(ItemNames(w.Clip()), (Names{"Program:ALPHA", "Program:GAMMA"}));
    // The browsers' Paste must not take the catalog's objects for that browser's items.
    EXPECT_EQ(w.pcLink.GetClipSource(), 0);

    EXPECT_FALSE(same->IsModified());
    ASSERT_TRUE(CatalogWindows::ViewOf(same)->IsCommandEnabled(ID_CATALOG_EDIT_PASTE));
    CatalogWindows::ViewOf(same)->OnCommand(ID_CATALOG_EDIT_PASTE);
    EXPECT_EQ(ItemNames(same->GetObList()), (Names{"Program:ALPHA", "Program:GAMMA"}));
    EXPECT_TRUE(same->IsModified());

    // Into the other generation: asked first; Cancel adds nothing, OK adds converted programs.
    w.ui.ExpectMessage(IDCANCEL);
    CatalogWindows::ViewOf(other)->OnCommand(ID_CATALOG_EDIT_PASTE);
    EXPECT_TRUE(other->GetObList()->IsEmpty());
    w.ui.ExpectMessage(IDOK);
    CatalogWindows::ViewOf(other)->OnCommand(ID_CATALOG_EDIT_PASTE);
    EXPECT_EQ(ItemNames(other->GetObList()), (Names{"Program:ALPHA", "Program:GAMMA"}));
    EXPECT_EQ(static_cast<CKesmoObject*>(other->GetObList()->GetHead())->GetObjectVersion(), 5);
    ASSERT_EQ(w.ui.MessageTexts().size(), 2u);
    EXPECT_EQ(w.ui.MessageTexts()[0].Left(30), "Data to be transferred differs");

    // Cut: copied, then gone from the source.
    CatalogWindows::Select(source, {2});
    view->OnCommand(ID_CATALOG_EDIT_CUT);
    EXPECT_EQ(ItemNames(w.Clip()), Names{"Program:BETA"});
    EXPECT_EQ(ItemNames(source->GetObList()), (Names{"Program:ALPHA", "Program:GAMMA"}));
    EXPECT_EQ(CatalogWindows::Lines(source), (Names{" - Program", "     ALPHA", "     GAMMA"}));
    w.ui.VerifyCsv();
}

// Ctrl+C in the list is the catalog's Copy: with an item window open Copy is greyed, and the key
// leaves both the clipboard's text and the catalog clip as they were; with the window closed it
// copies the selected items, not a line's label.
TEST(CatalogWindow, CtrlCInTheListIsTheCatalogsCopyAndNothingWhileItIsGreyed)
{
    CatalogWindows w;
    CCatalogDoc* source = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA", "BETA"})}));
    CCatalogView* view = CatalogWindows::ViewOf(source);
    CatalogWindows::Select(source, {0});
    QTest::keyClick(view->ListBox(), Qt::Key_Return);
    CatalogWindows::Select(source, {1});
    QTest::keyClick(view->ListBox(), Qt::Key_Return);
    ASSERT_TRUE(source->HasItemDocs());
    ASSERT_FALSE(view->IsCommandEnabled(ID_CATALOG_EDIT_COPY));
    QApplication::clipboard()->setText("kept");
    QTest::keyClick(view->ListBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_TRUE(w.Clip()->IsEmpty());

    source->CloseItemDocs(false);
    QApplication::processEvents();
    ASSERT_FALSE(source->HasItemDocs());
    CatalogWindows::Select(source, {2});
    ASSERT_TRUE(view->IsCommandEnabled(ID_CATALOG_EDIT_COPY));
    QTest::keyClick(view->ListBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ItemNames(w.Clip()), Names{"Program:BETA"});
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST(CatalogWindow, DragMovesWithCtrlCopiesWithoutAndNothingOnItself)
{
    CatalogWindows w;
    CCatalogDoc* source = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA", "BETA", "GAMMA"})}));
    CCatalogDoc* target = w.NewCatalog(4);
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    CatalogWindows::Select(source, {0});
    CatalogWindows::ViewOf(source)->OpenSelected();

    // Plain drag of two items: copied, the source keeps them.
    CatalogWindows::Select(source, {1, 2});
    Drag(source, 1, target, Qt::NoModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(source)->ListBox()->DragCursor(), DRAG_CURSOR_COPY_SEVERAL);
    EXPECT_EQ(ItemNames(target->GetObList()), (Names{"Program:ALPHA", "Program:BETA"}));
    EXPECT_EQ(ItemNames(source->GetObList()).size(), 3u);
    EXPECT_EQ(w.pcLink.GetDropItemCount(), 0);
    EXPECT_TRUE(w.Drop()->IsEmpty());

    // Onto itself: the drop cursor shows, nothing changes.
    CatalogWindows::Select(source, {1, 2});
    source->SetModifiedFlag(false);
    Drag(source, 1, source, Qt::ControlModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(source)->ListBox()->DragCursor(), DRAG_CURSOR_MOVE_SEVERAL);
    EXPECT_EQ(ItemNames(source->GetObList()).size(), 3u);
    EXPECT_FALSE(source->IsModified());

    // Ctrl-drag of two items into an empty catalog: they move.
    CCatalogDoc* moved = w.NewCatalog(4);
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    CatalogWindows::Select(source, {2, 3});
    Drag(source, 2, moved, Qt::ControlModifier);
    EXPECT_EQ(ItemNames(moved->GetObList()), (Names{"Program:BETA", "Program:GAMMA"}));
    EXPECT_EQ(ItemNames(source->GetObList()), Names{"Program:ALPHA"});
    EXPECT_EQ(CatalogWindows::ViewOf(source)->ListBox()->DragState(), 0);

    // A Ctrl-drag into the other generation that is cancelled at the question leaves the source
    // whole.
    CCatalogDoc* other = w.NewCatalog(5);
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    CatalogWindows::Select(source, {1});
    w.ui.ExpectMessage(IDCANCEL);
    Drag(source, 1, other, Qt::ControlModifier);
    EXPECT_EQ(CatalogWindows::ViewOf(source)->ListBox()->DragCursor(), DRAG_CURSOR_MOVE_ONE);
    EXPECT_EQ(ItemNames(source->GetObList()), Names{"Program:ALPHA"});
    EXPECT_TRUE(other->GetObList()->IsEmpty());

    // A Ctrl-drag whose every replacement is declined takes nothing: the source stays whole.
    CCatalogDoc* holder = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    CatalogWindows::Select(source, {1});
    w.ui.ExpectMessage(IDNO); // replace ALPHA?
    holder->SetModifiedFlag(false);
    Drag(source, 1, holder, Qt::ControlModifier);
    EXPECT_EQ(ItemNames(source->GetObList()), Names{"Program:ALPHA"});
    EXPECT_FALSE(holder->IsModified());
    w.ui.VerifyCsv();
}

namespace {
// Notes who holds the mouse whenever a message box shows.
struct GrabWatchingUi : CsvTestUi {
    std::vector<QWidget*> grabbers;
    int MessageBox(const CString& text, unsigned style, unsigned helpId) override
    {
        grabbers.push_back(QWidget::mouseGrabber());
        return CsvTestUi::MessageBox(text, style, helpId);
    }
};
} // namespace

TEST(CatalogWindow, AMoveKeepsInItsSourceWhatTheTargetDeclined)
{
    CatalogWindows w;
    CCatalogDoc* source = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"}), Picture4()}));
    CCatalogDoc* holder = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    ASSERT_EQ(CatalogWindows::Lines(source), (Names{" + Program", "   PICT1"}));
    CatalogWindows::Select(source, {0, 1});
    {
        GrabWatchingUi ui;
        ui.ExpectMessage(IDNO); // replace ALPHA? The picture goes in without a question.
        holder->SetModifiedFlag(false);
        Drag(source, 0, holder, Qt::ControlModifier);
        // The question came with the mouse free, so that its buttons can be clicked.
        EXPECT_EQ(ui.grabbers, std::vector<QWidget*>{nullptr});
        ui.VerifyCsv();
    }
    SetUserInterface(&w.ui);
    EXPECT_EQ(CatalogWindows::Lines(holder), (Names{" + Program", "   PICT1"}));
    EXPECT_TRUE(holder->IsModified());
    // The target kept its own ALPHA: the source's stays, and with it the rest of the move.
    EXPECT_EQ(CatalogWindows::Lines(source), (Names{" + Program", "   PICT1"}));
    EXPECT_EQ(ItemNames(source->GetObList()), Names{"Program:ALPHA"});
    EXPECT_EQ(CatalogWindows::ViewOf(source)->ListBox()->DragState(), 0);

    // Into the other generation, whose conversion does not carry the picture: the program arrives
    // converted, and the source keeps both.
    CCatalogDoc* other = w.NewCatalog(5);
    w.area->tileSubWindows();
    CatalogWindows::Flush();
    CatalogWindows::Select(source, {0, 1});
    w.ui.ExpectMessage(IDOK); // convert?
    Drag(source, 0, other, Qt::ControlModifier);
    EXPECT_EQ(CatalogWindows::Lines(other), Names{" + Program"});
    EXPECT_EQ(static_cast<CKesmoObject*>(other->GetObList()->GetHead())->GetObjectVersion(), 5);
    EXPECT_EQ(CatalogWindows::Lines(source), (Names{" + Program", "   PICT1"}));
    w.ui.VerifyCsv();
}

TEST(CatalogWindow, NewProgramItemsAreNamedInCapitals)
{
    CatalogWindows w;
    for (short generation : {4, 5}) {
        CCatalogDoc* doc = w.NewCatalog(generation);
        CCatalogView* view = CatalogWindows::ViewOf(doc);
        ASSERT_TRUE(view->IsCommandEnabled(ID_CATALOG_ITEM_NEW));
        CatalogWindows::DialogScript<CNewItemDlg> script({[](CNewItemDlg& dialog) {
            dialog.NameEdit()->setText("prog1");
            dialog.OkButton()->click();
        }});
        view->OnCommand(ID_CATALOG_ITEM_NEW);
        EXPECT_EQ(ItemNames(doc->GetObList()), Names{"Program:PROG1"}) << generation;
        EXPECT_EQ(static_cast<CKesmoObject*>(doc->GetObList()->GetHead())->GetObjectVersion(), generation);
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST(CatalogWindow, SavingAnEmptyCatalogOffersDeletionAndCloses)
{
    CatalogWindows w;
    const CString path = w.folder.File("EMPTY.cat");
    ASSERT_TRUE(WriteWholeFile(path, "x", 1));
    CCatalogDoc* doc = w.NewCatalog(4);
    w.ui.ExpectSaveType(path, 4);
    w.ui.ExpectMessage(IDOK);
    EXPECT_TRUE(doc->DoSave(nullptr, true));
    EXPECT_EQ(w.ui.MessageTexts().at(0), path + " has no object. Delete this file ?");
    EXPECT_FALSE(Exists(path));
    CatalogWindows::Flush();
    EXPECT_TRUE(w.catalogs->Documents().empty());
    w.ui.VerifyCsv();
}

TEST(CatalogWindow, RefusedSavesFailAndLeaveFilesAsTheyWere)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    CCatalogDoc* other = w.NewCatalog(4);
    other->SetPathName(w.folder.File("OTHER.cat"));
    const std::string kept = "original bytes";
    for (const char* name : {"KEEP.g1m", "KEEP.g1r", "KEEP.g1s", "KEEP.txt"}) {
        const CString path = w.folder.File(name);
        ASSERT_TRUE(WriteWholeFile(path, kept.data(), kept.size()));
        w.ui.ExpectSaveType(path, 4);
        w.ui.ExpectMessage(IDOK);
        EXPECT_FALSE(doc->DoSave(nullptr, true)) << name;
        EXPECT_EQ(w.ui.MessageTexts().back(), path + " includes invalid extension");
        EXPECT_EQ(ReadWholeFile(path), kept) << name;
    }

    // A file another catalog shows: refused, and a closing window stays open with its data.
    w.pcLink.m_nSaveMode = SAVEMODE_SAVE_ALL;
    w.ui.ExpectSaveType(w.folder.File("OTHER.cat"), 4);
    w.ui.ExpectMessage(IDOK);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(w.ui.MessageTexts().back(), "OTHER.cat is use. can not over write.");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(Exists(w.folder.File("OTHER.cat")));

    // A file name beginning with '.' is shown cut back and asked again.
    w.pcLink.m_nSaveMode = SAVEMODE_ASK;
    w.ui.ExpectSaveType(w.folder.File(".cat"), 4);
    w.ui.ExpectMessage(IDOK);
    w.ui.ExpectSaveType("", 4);
    EXPECT_FALSE(doc->DoSave(nullptr, true));
    EXPECT_EQ(w.ui.MessageTexts().back(), w.folder.Path() + " is invalid format");
    w.ui.VerifyCsv();
}

TEST(CatalogWindow, ConversionThatYieldsNothingKeepsTheCatalog)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Picture4()}));
    const CString path = w.folder.File("PICT.cat");
    w.ui.ExpectSaveType(path, 5);
    w.ui.ExpectMessage(IDOK); // convert?
    w.ui.ExpectMessage(IDOK); // lost
    EXPECT_FALSE(doc->DoSave(nullptr, true));
    EXPECT_EQ(w.ui.MessageTexts().back(), "Data to be generated by conversion is lost.\n\n"
                                          "Left out, as the LAMBDA QZ model type holds no such data: 'PICT1'.");
    EXPECT_EQ(doc->GetGeneration(), 4);
    EXPECT_EQ(doc->GetObList()->GetCount(), 1);
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(doc->IsModified());

    // Transmit refuses the newest generation's model type before anything is sent.
    w.pcLink.SetModelType(4);
    CatalogWindows::Select(doc, {0});
    w.ui.ExpectMessage(IDOK); // make sure the calculator receives
    w.ui.ExpectMessage(IDOK); // refused
    CatalogWindows::ViewOf(doc)->OnCommand(ID_CATALOG_TRANSMIT);
    EXPECT_EQ(w.ui.MessageTexts().back(), "Data to be generated by conversion is lost.");
    w.ui.VerifyCsv();
}

// A Save As into the other model type whose file is then not written (the old file read-only)
// leaves the window as it was: its model type, every item (the picture the conversion would leave
// out too) and its modified mark; the old file keeps its bytes.
TEST(CatalogWindow, ASaveAsIntoTheOtherModelTypeThatIsNotWrittenKeepsTheWindowAsItWas)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"}), Picture4()}));
    const Names items = ItemNames(doc->GetObList());
    const CString path = w.folder.File("KEPT.cat");
    const std::string kept = "kept bytes";
    ASSERT_TRUE(WriteWholeFile(path, kept.data(), kept.size()));
    ASSERT_EQ(::chmod(path.GetString(), 0444), 0);
    w.ui.ExpectSaveType(path, 5);
    w.ui.ExpectMessage(IDOK); // convert, leaving the picture out?
    w.ui.ExpectMessage(IDOK); // the file cannot be written
    EXPECT_FALSE(doc->DoSave(nullptr, true));
    EXPECT_EQ(doc->GetGeneration(), 4);
    EXPECT_EQ(ItemNames(doc->GetObList()), items);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadWholeFile(path), kept);
    w.ui.VerifyCsv();
}

// Every conversion names the items it leaves out, and why, before anything is written or replaced:
// Save As into the other model type, Paste across the generations and Convert to main memory.
// Cancel keeps the window as it was and writes nothing.
TEST(CatalogWindow, EveryConversionNamesTheItemsItLeavesOutBeforehand)
{
    CatalogWindows w;
    const auto asked = [&w] { return w.ui.MessageTexts().back().str(); };
    // A list and a matrix under the calculator's own names, which the older model type holds under none.
    CCatalogDoc* newer = w.NewCatalog(5, ListOf({Programs(5, {"PROG1"}),
                                                 OlderObjectOf(5, gen5data::List(B("LIST 1"), {gen5data::Cell("1")})),
                                                 OlderObjectOf(5, gen5data::Matrix(B("MAT A"), 1, 1, {gen5data::Cell("2")}))}));
    const Names newerItems = ItemNames(newer->GetObList());
    const CString older = w.folder.File("OLDER.cat");
    w.ui.ExpectSaveType(older, 4);
    w.ui.ExpectMessage(IDCANCEL);
    EXPECT_FALSE(newer->DoSave(nullptr, true));
    EXPECT_NE(asked().find("\n\nLeft out, as the qz-2210/WQZ-3370 model type holds no such data: "), std::string::npos)
        << asked();
    EXPECT_NE(asked().find("List 'List 1'"), std::string::npos) << asked();
    EXPECT_NE(asked().find("Matrix 'MAT A'"), std::string::npos) << asked();
    EXPECT_EQ(asked().find("PROG1"), std::string::npos) << asked();
    EXPECT_EQ(newer->GetGeneration(), 5);
    EXPECT_EQ(ItemNames(newer->GetObList()), newerItems);
    EXPECT_FALSE(Exists(older));

    // A program and a picture of generation 4: the picture is named by a Paste into generation 5.
    CCatalogDoc* source = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"}), Picture4()}));
    CCatalogView* view = CatalogWindows::ViewOf(source);
    const std::vector<std::string> sourceLines = CatalogWindows::Lines(source);
    view->OnCommand(ID_CATALOG_EDIT_SELECT_ALL);
    view->OnCommand(ID_CATALOG_EDIT_COPY);
    CCatalogDoc* target = w.NewCatalog(5);
    w.ui.ExpectMessage(IDCANCEL);
    CatalogWindows::ViewOf(target)->OnCommand(ID_CATALOG_EDIT_PASTE);
    EXPECT_EQ(asked().rfind("Data to be transferred differs", 0), 0u) << asked();
    EXPECT_NE(asked().find("\n\nLeft out, as the LAMBDA QZ model type holds no such data: 'PICT1'."),
              std::string::npos)
        << asked();
    EXPECT_TRUE(target->GetObList()->IsEmpty());

    // ... and by Convert to main memory, before the file is written.
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({[](CNameInputDlg& dialog) {
            dialog.NameEdit()->setText("MAIN");
            dialog.OkButton()->click();
        }});
        w.ui.ExpectMessage(IDCANCEL);
        view->OnCommand(ID_CATALOG_CONVERT_GEN4);
    }
    EXPECT_EQ(asked(), "Some items do not convert to main memory.\n\nLeft out, as main memory holds no such data: "
                       "'PICT1'.\n\nWrite the rest to 'MAIN.g1r'?");
    EXPECT_FALSE(Exists(w.pcLink.GetDataFolder() + "MAIN.g1r"));
    EXPECT_EQ(CatalogWindows::Lines(source), sourceLines);
    w.ui.VerifyCsv();
}

// Items whose header the other older model type takes but whose records it has no place for: a Save
// As into that model type, a Paste from a catalog of that model type and a Transmit to a calculator
// of it name each of them before anything is written or sent, and no item that converts.
TEST(CatalogWindow, SaveAsPasteAndTransmitNameTheItemsWhoseRecordsDoNotConvert)
{
    struct Case {
        const char* what;
        int generation;
        older::Item item;
        std::string leftOut;
    };
    const std::vector<Bytes> overCap(4682, gen5data::Cell("1"));
    const Bytes formula = Bytes{0x04, 0x09, 0, 2} + B("A") + Bytes{0};
    const Case cases[] = {
        {"the generation-5 answer matrix", 5, gen5data::Matrix(B("MAT_ANS"), 1, 1, {gen5data::Cell("1")}),
         "Matrix 'MAT_ANS'"},
        {"the generation-4 answer matrix", 4,
         {gen4data::ValueHeader("MT", 1, 1, B("Mat ANS")), {gen4data::ValueRecord(1, 1, gen4data::Real10("1"))}},
         "Matrix 'Mat ANS'"},
        {"generation-5 list 7", 5, gen5data::List(B("1LIST7"), {gen5data::Cell("1")}), "List 'List 7'"},
        {"generation-5 list 20", 5, gen5data::List(B("1LIST20"), {gen5data::Cell("1")}), "List 'List 20'"},
        {"a complex generation-5 list", 5, gen5data::List(B("1LIST2"), {gen5data::Cell("1")}, {gen5data::Cell("2")}),
         "List 'List 2'"},
        {"a complex generation-4 matrix", 4,
         {gen4data::ValueHeader("MT", 1, 1, B("Mat A"), {}, 0, {}, 'C'),
          {gen4data::ValueRecord(1, 1, gen4data::Real10("1") + gen4data::Real10("2"))}},
         "Matrix 'Mat A'"},
        {"a generation-5 matrix over 4,681 elements", 5, gen5data::Matrix(B("MAT_C"), 4682, 1, overCap),
         "Matrix 'MAT_C'"},
        {"a generation-4 program whose tokens grow past the item cap", 4,
         gen4data::Text4("TXT", "PG", B("BIG"), Bytes(21842, 0x14), {}, gen4data::Filled({}, 8) + B("NL")),
         "Program 'BIG'"},
        {"a recursion formula without its setup", 5,
         {gen5data::ItemHeader(2, B("AN"), unsigned(formula.size()), B("Y=Data")), {formula}},
         "Recursion Function 'AN'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogWindows w;
        const auto asked = [&w] { return w.ui.MessageTexts().back().str(); };
        const int other = c.generation == 4 ? 5 : 4;
        // The item is the only one named, at the end of the question.
        const auto namesOnlyTheItem = [&] {
            const std::string text = asked();
            const std::string named = " holds no such data: " + c.leftOut + ".";
            return text.size() >= named.size() && text.compare(text.size() - named.size(), named.size(), named) == 0 &&
                   text.find("\n\nLeft out, as ") != std::string::npos;
        };
        CCatalogDoc* source = w.NewCatalog(c.generation, ListOf({Programs(c.generation, {"KEEPME"}),
                                                                 OlderObjectOf(c.generation, c.item)}));
        const Names items = ItemNames(source->GetObList());

        // Save As into the other model type, cancelled at the question.
        const CString path = w.folder.File("OTHER.cat");
        w.ui.ExpectSaveType(path, other);
        w.ui.ExpectMessage(IDCANCEL);
        EXPECT_FALSE(source->DoSave(nullptr, true));
        EXPECT_TRUE(namesOnlyTheItem()) << asked();
        EXPECT_EQ(source->GetGeneration(), c.generation);
        EXPECT_EQ(ItemNames(source->GetObList()), items);
        EXPECT_FALSE(Exists(path));

        // Paste into a catalog of the other model type, cancelled at the question.
        CCatalogView* view = CatalogWindows::ViewOf(source);
        // Both items: two programs share one line.
        if (view->ListBox()->count() == 1)
            CatalogWindows::Select(source, {0});
        else
            CatalogWindows::Select(source, {0, 1});
        view->OnCommand(ID_CATALOG_EDIT_COPY);
        ASSERT_EQ(ItemNames(w.Clip()), items);
        CCatalogDoc* target = w.NewCatalog(other);
        w.ui.ExpectMessage(IDCANCEL);
        CatalogWindows::ViewOf(target)->OnCommand(ID_CATALOG_EDIT_PASTE);
        EXPECT_EQ(asked().rfind("Data to be transferred differs", 0), 0u) << asked();
        EXPECT_TRUE(namesOnlyTheItem()) << asked();
        EXPECT_TRUE(target->GetObList()->IsEmpty());

        // Transmit to a calculator of the other model type, cancelled at the question: nothing is sent.
        w.pcLink.SetModelType(other == 4 ? 2 : 3);
        w.ui.ExpectMessage(IDOK); // the calculator is ready to receive
        w.ui.ExpectMessage(IDCANCEL);
        view->OnCommand(ID_CATALOG_TRANSMIT);
        EXPECT_EQ(asked().rfind("Data to be transferred differs", 0), 0u) << asked();
        EXPECT_TRUE(namesOnlyTheItem()) << asked();
        EXPECT_EQ(ItemNames(source->GetObList()), items);
        w.ui.VerifyCsv();
    }
}

// Convert to main memory writes its file through the one save step: a file that does not read back
// (spoiled here after it is written) is refused with one message naming the file, and the old file
// keeps its bytes.
TEST(CatalogWindow, ConvertToMainMemoryReadsItsFileBackBeforeItReplacesTheOldOne)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    const CString path = w.pcLink.GetDataFolder() + "MAIN.g1r";
    const std::string kept = "kept bytes";
    ASSERT_TRUE(WriteWholeFile(path, kept.data(), kept.size()));
    const std::size_t shown = w.ui.MessageTexts().size();
    int spoiled = 0;
    SetReadBackFaultForTesting([&spoiled](const char* writtenPath) {
        ++spoiled;
        ASSERT_TRUE(WriteWholeFile(writtenPath, "x", 1));
    });
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({[](CNameInputDlg& dialog) {
            dialog.NameEdit()->setText("MAIN");
            dialog.OkButton()->click();
        }});
        w.ui.ExpectMessage(IDYES); // replace MAIN.g1r?
        w.ui.ExpectMessage(IDOK);  // not written
        CatalogWindows::ViewOf(doc)->OnCommand(ID_CATALOG_CONVERT_GEN4);
    }
    SetReadBackFaultForTesting({});
    EXPECT_EQ(spoiled, 1);
    ASSERT_EQ(w.ui.MessageTexts().size(), shown + 2);
    EXPECT_NE(w.ui.MessageTexts().back().str().find("MAIN.g1r"), std::string::npos) << w.ui.MessageTexts().back().str();
    EXPECT_EQ(ReadWholeFile(path), kept);
    w.ui.VerifyCsv();
}

TEST(CatalogWindow, ConvertNamesStayInTheDataFolder)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    CCatalogView* view = CatalogWindows::ViewOf(doc);
    EXPECT_TRUE(view->IsCommandEnabled(ID_CATALOG_CONVERT_GEN4));
    EXPECT_FALSE(view->IsCommandEnabled(ID_CATALOG_CONVERT_GEN5));
    std::vector<QString> captions;
    auto answer = [&captions](const char* name, bool ok) {
        return [&captions, name, ok](CNameInputDlg& dialog) {
            captions.push_back(dialog.windowTitle() + "|" + dialog.LabelBox()->title());
            dialog.NameEdit()->setText(name);
            if (ok)
                dialog.OkButton()->click();
            else
                dialog.reject();
        };
    };
    {
        // A name leading out of the data folder and an empty name are refused and asked again;
        // Cancel ends.
        CatalogWindows::DialogScript<CNameInputDlg> script(
            {answer("../ESCAPE", true), answer("", true), answer("IGNORED", false)});
        w.ui.ExpectMessage(IDOK);
        w.ui.ExpectMessage(IDOK);
        view->OnCommand(ID_CATALOG_CONVERT_GEN4);
    }
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "Convert File|File Name");
    EXPECT_EQ(w.ui.MessageTexts(), (std::vector<CString>{"File name is invalid.", "File name is invalid."}));
    EXPECT_FALSE(Exists(w.folder.Path() + "../ESCAPE.g1r"));
    w.ui.VerifyCsv();
}

TEST(CatalogWindow, UntitledNumbersAndTheModelPaneLastUntilTheLastCatalogCloses)
{
    CatalogWindows w;
    CCatalogDoc* first = w.NewCatalog(4);
    CCatalogDoc* second = w.NewCatalog(5);
    EXPECT_EQ(second->GetTitle(), "Catlg2");
    CatalogWindows::ViewOf(first)->OnActivateView(true);

    // Closing one of two (its File Close) keeps the numbering and the pane of the one left.
    second->SetModifiedFlag(false);
    second->OnCommand(ID_CATALOG_FILE_CLOSE);
    CatalogWindows::Flush();
    ASSERT_EQ(w.catalogs->Documents().size(), 1u);
    EXPECT_EQ(w.catalogs->GetUntitledCount(), 2);
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
    CCatalogDoc* third = w.NewCatalog(4);
    EXPECT_EQ(third->GetTitle(), "Catlg3");

    // The last one closed: numbering starts again, the pane is empty.
    for (CCatalogDoc* doc : {first, third}) {
        doc->SetModifiedFlag(false);
        doc->OnCommand(ID_CATALOG_FILE_CLOSE);
        CatalogWindows::Flush();
    }
    EXPECT_TRUE(w.catalogs->Documents().empty());
    EXPECT_EQ(w.catalogs->GetUntitledCount(), 0);
    EXPECT_EQ(w.ModelPane(), "");

    // At 255 untitled catalogs no new one opens.
    w.catalogs->SetUntitledCount(CCatalogDoc::kUntitledLimit);
    w.ui.ExpectMessage(IDOK);
    EXPECT_EQ(w.NewCatalog(4), nullptr);
    EXPECT_EQ(w.ui.MessageTexts().back(), "No more open file.");
    CatalogWindows::Flush();
    EXPECT_TRUE(w.catalogs->Documents().empty());
    w.ui.VerifyCsv();
}

TEST(CatalogWindow, ANewCatalogOpensTallEnoughForItsOutline)
{
    CatalogWindows w;
    CCatalogView* view = CatalogWindows::ViewOf(w.NewCatalog(4, nullptr));
    CatalogWindows::Flush();
    const int lines = view->ListBox()->viewport()->height() / QFontMetrics(view->ListBox()->font()).lineSpacing();
    EXPECT_GE(lines, 15);
    EXPECT_LE(view->FrameWidget()->height(), w.area->viewport()->height());
}

TEST(CatalogWindow, FileDeleteAndLinesWithoutAWindow)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Picture4()}));
    CCatalogView* view = CatalogWindows::ViewOf(doc);
    // A picture has no window of its own.
    CatalogWindows::Select(doc, {0});
    w.ui.ExpectMessage(IDOK);
    view->OnCommand(ID_CATALOG_ITEM_OPEN);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "'PICT1' is a picture. Pictures have no text or grid form, so they do not open in a window "
              "here; send the picture to the calculator to see it.");

    // Without a file there is nothing to delete.
    w.ui.ExpectMessage(IDOK);
    view->OnCommand(ID_CATALOG_FILE_DELETE);
    EXPECT_EQ(w.ui.MessageTexts().back(), "Not saved this file.");

    const CString path = w.folder.File("PICT.cat");
    ASSERT_TRUE(doc->DoSave(path, true));
    w.pcLink.AddToRecentFileList(w.folder.File("other.cat"));
    w.pcLink.AddToRecentFileList(path);
    const std::string saved = ReadWholeFile(path);
    ASSERT_FALSE(saved.empty());
    // Cancel keeps file and window; OK deletes the file and closes the window.
    w.ui.ExpectMessage(IDCANCEL);
    view->OnCommand(ID_CATALOG_FILE_DELETE);
    EXPECT_EQ(w.ui.MessageTexts().back(), " '" + path + "' delete this ?");
    CatalogWindows::Flush();
    EXPECT_EQ(ReadWholeFile(path), saved);
    ASSERT_EQ(w.catalogs->Documents().size(), 1u);
    w.ui.ExpectMessage(IDOK);
    view->OnCommand(ID_CATALOG_FILE_DELETE);
    CatalogWindows::Flush();
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(w.catalogs->Documents().empty());
    // The deleted file left the recent files; the other one moved up.
    EXPECT_EQ(w.pcLink.RecentFiles()[0], w.folder.File("other.cat"));
    EXPECT_TRUE(w.pcLink.RecentFiles()[1].IsEmpty());
    w.ui.VerifyCsv();
}

}  // namespace catalog_window_test
