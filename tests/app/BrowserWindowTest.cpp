// The memory browsers in the started program (model type 4), driven with mouse and key events.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <cstring>
#include <filesystem>

#include "app/browser/BrowserRules.h"
#include "app/shell/NameDialogs.h"
#include "app/text/TextDoc.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/DibBuilder.h"

namespace browser_window_test {

namespace {
bool Exists(const CString& path)
{
    return std::filesystem::exists(path.GetString());
}

// Reads the file back from disk in the main-memory format, so it suits .g1r files only. The name
// is matched anywhere in the "group:item" text: a name that is part of another item's name also
// counts as held, so tests need distinct names such as KEEP.
bool HoldsItem(const CString& path, const char* name)
{
    for (const std::string& item : ImageItemNames(path, 1))
        if (item.find(name) != std::string::npos)
            return true;
    return false;
}

// Kind 1 is the list of main-memory images and kind 2 that of storage images. Paths come back in
// file order as std::string, so a comparison checks the order as well as the contents.
std::vector<std::string> IniList(int kind)
{
    std::vector<std::string> paths;
    for (const CString& path : ReadImageFileList(GetIniFilePath(), kind))
        paths.push_back(path.str());
    return paths;
}

// A separator becomes "|" and a disabled entry gets "~" at its end. A search for "Remove Image"
// therefore finds the entry only while it is enabled, since the disabled one reads "Remove
// Image~".
std::vector<std::string> MenuTexts(QMenu* menu)
{
    std::vector<std::string> texts;
    for (QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "|" : action->text().toStdString() + (action->isEnabled() ? "" : "~"));
    return texts;
}

// Tool bar buttons carry their command id as the action's data, so they are found by id and not by
// text. The result is null when the bar has no such button, and callers that trigger it must check
// first.
QAction* ToolAction(CBrowserView* view, unsigned id)
{
    for (QAction* action : view->ToolBar()->actions())
        if (action->data().toUInt() == id)
            return action;
    return nullptr;
}
} // namespace

TEST(BrowserWindow, FirstStartCreatesTheDefaultImagesAndTheBrowsersStayOpen)
{
    CString defaultMain, defaultStorage;
    {
        // No setup function is passed, so no image list is written before the start and the
        // program has to make both default images itself.
        BrowserWindows w;
        defaultMain = w.Data("Default.g1r");
        defaultStorage = w.Data("Default.g1s");
        CDataComputerView* pc = w.Pc();
        CDataHw517View* calc = w.Calc();
        ASSERT_TRUE(pc && calc);
        EXPECT_TRUE(Exists(defaultMain));
        EXPECT_TRUE(Exists(defaultStorage));
        EXPECT_EQ(pc->Root()->text().toStdString(), "Computer");
        EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default"}));
        EXPECT_TRUE(pc->isExpanded(pc->Root()->index()));
        EXPECT_EQ(calc->Root()->text().toStdString(), "qz-5120 - Not Connected");
        // Both default images show the text "Default", because the tree leaves out the extension.
        // Only the tool tip, which holds the full path, tells Default.g1r from Default.g1s, and
        // the check after the switch relies on that too.
        EXPECT_EQ(BrowserWindows::Item(pc, {"Default"})->toolTip().toStdString(), defaultMain.str());
        EXPECT_EQ(w.PcDoc()->GetTitle().str(), "Computer");

        // Storage memory chosen in the calculator browser: the PC browser follows.
        QAction* storage = ToolAction(calc, ID_BROWSER_STORAGE_MEMORY);
        ASSERT_NE(storage, nullptr);
        // The button belongs to the calculator browser while the checks below look at the PC
        // browser, so they pass only if the choice travels through the application's memory kind
        // to the other window.
        storage->trigger();
        BrowserWindows::Flush();
        EXPECT_EQ(w.pcLink.GetMemoryKind(), MEMORY_STORAGE);
        ASSERT_NE(BrowserWindows::Item(pc, {"Default"}), nullptr);
        EXPECT_EQ(BrowserWindows::Item(pc, {"Default"})->toolTip().toStdString(), defaultStorage.str());
        EXPECT_TRUE(ToolAction(pc, ID_BROWSER_STORAGE_MEMORY)->isChecked());

        // Neither the close box, a close request nor Ctrl+F4 closes a browser.
        for (CBrowserView* view : {static_cast<CBrowserView*>(pc), static_cast<CBrowserView*>(calc)}) {
            QMdiSubWindow* window = BrowserWindows::WindowOf(view);
            ASSERT_NE(window, nullptr);
            EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
            // close() returns false when the window refuses the close event. This is checked apart
            // from the missing close box because code and the keyboard can still ask a window
            // without one to close.
            EXPECT_FALSE(window->close());
            QTest::keyClick(view, Qt::Key_F4, Qt::ControlModifier);
            BrowserWindows::Flush();
            EXPECT_TRUE(window->isVisible());
        }
        EXPECT_FALSE(w.MainFrame()->CommandState(ID_FILE_CLOSE).enabled);
        EXPECT_EQ(w.pcLink.m_pPcBrowserTemplate->Documents().size(), 1u);
        EXPECT_EQ(w.pcLink.m_pCalculatorBrowserTemplate->Documents().size(), 1u);

        // A switch to model type 2 closes both.
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_MODEL_GEN4));
        BrowserWindows::Flush();
        // The templates outlive their documents, so an empty document list is how a closed browser
        // shows.
        EXPECT_TRUE(w.pcLink.m_pPcBrowserTemplate->Documents().empty());
        EXPECT_TRUE(w.pcLink.m_pCalculatorBrowserTemplate->Documents().empty());
        // At exit the loaded registry writes its lists.
        w.Stop();
        // The settings are read after Stop, which has run ExitInstance, and inside the block,
        // while the scratch folders still exist. The destructor calls Stop again, but it returns
        // at once because started is already false.
        EXPECT_EQ(IniList(1), (std::vector<std::string>{defaultMain.str()}));
        EXPECT_EQ(IniList(2), (std::vector<std::string>{defaultStorage.str()}));
    }
}

TEST(BrowserWindow, ListedImagesOpenInOrderAndAMissingOneDropsOut)
{
    CString first, missing, defaultMain;
    {
        // The function runs after the data folder is known and before InitInstance, the only point
        // at which images and the settings file can be put in place for the start to find.
        BrowserWindows w([&](BrowserWindows& b) {
            first = b.Data("First.g1r");
            missing = b.Data("Missing.g1r");
            defaultMain = b.Data("Default.g1r");
            MakeMainImage(first, {"ONE"});
            MakeMainImage(defaultMain, {"TWO"});
            // First stands before Default, which is not alphabetical order, so the later checks
            // show that the order of the list is kept. The missing file stands last and must leave
            // no gap or node behind.
            ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {first, defaultMain, missing}));
            // The missing file's load failure.
            b.ui.ExpectMessage();
        });
        EXPECT_EQ(BrowserWindows::Children(w.Pc()), (std::vector<std::string>{"First", "Default"}));
        EXPECT_EQ(w.ui.MessageTexts().size(), 1u);
        w.Stop();
        // The list written at exit comes from the images that did open, so the missing path is
        // gone from the settings and the next start has no failure to report for it.
        EXPECT_EQ(IniList(1), (std::vector<std::string>{first.str(), defaultMain.str()}));
    }
}

TEST(BrowserWindow, AnImageWhosePathHoldsALineEndIsRefusedAndTheOthersAreListedAtExit)
{
    BrowserWindows w;
    const CString kept = w.folder.File("Kept.g1r");
    MakeMainImage(kept, {"ONE"});
    // Each answer queued here is the path that a file dialog returns, so it must be pushed before
    // the command that shows the dialog.
    w.dialogs.answers.push_back(kept);
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_OPEN));
    BrowserWindows::Flush();

    // Linux lets a folder's name hold a line end; the list of open images, one path a settings
    // line, could not give such a path back at the next start.
    const CString folder = w.folder.File("odd\nfolder");
    ASSERT_TRUE(std::filesystem::create_directory(folder.GetString()));
    const CString lined = folder + "/Lined.g1r";
    MakeMainImage(lined, {"TWO"});
    w.dialogs.answers.push_back(lined);
    w.ui.ExpectMessage();
    // The command still counts as carried out although the file is refused: the return value says
    // that it was handled, not that an image opened.
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_OPEN));
    BrowserWindows::Flush();
    ASSERT_EQ(w.ui.MessageTexts().size(), 1u);
    EXPECT_EQ(w.ui.MessageTexts()[0].str(), "'" + lined.str() + "'\nThis file name is invalid.");
    EXPECT_EQ(BrowserWindows::Children(w.Pc()), (std::vector<std::string>{"Default", "Kept"}));

    w.Stop();
    // The refused path must not reach the settings at all. Written out, it would break into two
    // lines, and the entries around it could no longer be read back as they were.
    EXPECT_EQ(IniList(1), (std::vector<std::string>{w.Data("Default.g1r").str(), kept.str()}));
}

namespace {
// A stand-in data object: a collection of named children or an object with listed items.
class FakeObject : public CKesmoObject {
public:
    FakeObject(const char* name, std::vector<std::string> items) : m_name(name), m_items(std::move(items)) {}
    // An object owns its children and deletes them here, each child doing the same for its own, so
    // deleting the top object frees the whole branch. A child must therefore be added to one
    // parent only.
    ~FakeObject() override
    {
        while (!m_children.IsEmpty())
            delete static_cast<CKesmoObject*>(m_children.RemoveHead());
    }
    // Takes ownership of the child and returns the parent, not the child, so that chained calls
    // add siblings: Y1, Special Y and Y2 all end up directly under Graphs.
    FakeObject* Add(FakeObject* child)
    {
        m_children.AddTail(child);
        return this;
    }
    CString GetGroupName() override { return m_name.c_str(); }
    // at() throws for an index outside the items, so a tree that asks for too many names fails the
    // test instead of reading stray memory.
    CString GetItemName(int item) override { return m_items.at(std::size_t(item)).c_str(); }
    int GetNameCount() override { return int(m_items.size()); }
    int GetChildCount() override { return m_children.GetCount(); }
    CObList* GetChildList() override { return &m_children; }
    int HasItem() override { return !m_items.empty(); }

private:
    std::string m_name;
    std::vector<std::string> m_items;
    CObList m_children;
};
} // namespace

TEST(BrowserWindow, TheTreeBuildsTwoLevelsOnExpansionAndHidesSpecialChildren)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    auto* list = new CObList;
    list->AddTail((new FakeObject("Graphs", {}))
                      ->Add(new FakeObject("Y1", {"a", "b"}))
                      ->Add(new FakeObject("Special Y", {"c"}))
                      ->Add(new FakeObject("Y2", {})));
    list->AddTail(new FakeObject("Lists", {"List 1", "List 2"}));
    // The entry goes straight into the registry for main memory, the kind shown after the start,
    // with no image file read. The view is not told by this call, hence the explicit rebuild that
    // follows.
    ImageEntry* entry = w.PcRegistry().AddEntry(1, list, "Fake", nullptr, false);
    pc->PlainRebuild();
    QStandardItem* image = BrowserWindows::Item(pc, {"Fake"});
    ASSERT_NE(image, nullptr);
    // Children leaves out the placeholder row that marks an unopened branch, so an empty result
    // means that no real child exists yet, not that the node cannot be opened.
    EXPECT_TRUE(BrowserWindows::Children(pc, image).empty());  // nothing built before it opens
    pc->ExpandItem(image);
    EXPECT_EQ(BrowserWindows::Children(pc, image), (std::vector<std::string>{"Graphs", "Lists"}));
    QStandardItem* graphs = BrowserWindows::Item(pc, {"Fake", "Graphs"});
    // Graphs itself has not been expanded here. Its children exist because opening the image built
    // the level below it as well, and Special Y is left out although it has an item of its own.
    EXPECT_EQ(BrowserWindows::Children(pc, graphs), (std::vector<std::string>{"Y1", "Y2"}));
    EXPECT_EQ(CBrowserView::NodeOf(graphs)->kind, NODE_GROUP_FOLDER);
    EXPECT_EQ(BrowserWindows::Children(pc, BrowserWindows::Item(pc, {"Fake", "Lists"})),
              (std::vector<std::string>{"List 1", "List 2"}));
    // A child with items of its own opens one more level.
    QStandardItem* y1 = BrowserWindows::Item(pc, {"Fake", "Graphs", "Y1"});
    pc->ExpandItem(graphs);
    // y1 was looked up before graphs was expanded and is used after it, which works only as long
    // as expanding a branch keeps the rows already built.
    pc->ExpandItem(y1);
    EXPECT_EQ(BrowserWindows::Children(pc, y1), (std::vector<std::string>{"a", "b"}));
    // The node stores the item's index within its object, counted from 0, so "b", the second item
    // of Y1, gives 1.
    EXPECT_EQ(CBrowserView::NodeOf(BrowserWindows::Item(pc, {"Fake", "Graphs", "Y1", "b"}))->item, 1);
    // The made-up entry is taken out before the rebuild, so the new tree has no nodes for it and
    // the exit does not meet an image without a file when it writes its lists.
    w.PcRegistry().RemoveEntry(1, entry->data);
    pc->FullRebuildKeepingState();
}

TEST(BrowserWindow, OpeningImagesFromFileOpenFromOutsideAndAsBitmaps)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    const CString storage = w.folder.File("Unit.g1s");
    MakeStorageImage(w.folder, storage, {"a.txt"});

    // File Open of a storage image while main memory shows: both browsers show storage memory.
    w.dialogs.answers.push_back(storage);
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_OPEN));
    BrowserWindows::Flush();
    EXPECT_EQ(w.pcLink.GetMemoryKind(), MEMORY_STORAGE);
    EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default", "Unit"}));
    CCmdUI storageState;
    storageState.id = ID_BROWSER_STORAGE_MEMORY;
    // The calculator browser is asked through the command state that menus and tool bars use,
    // which shows that it follows the switch as well as the PC browser.
    EXPECT_TRUE(w.Calc()->OnUpdateCommand(storageState));
    EXPECT_TRUE(storageState.checked);
    // The newest file stands at index 0. Later checks in this test rely on that to show that a
    // failed open does not move to the front.
    EXPECT_EQ(w.pcLink.RecentFiles()[0].str(), storage.str());

    // The same image again, from outside: already inserted.
    w.ui.ExpectMessage();
    w.pcLink.OpenDocumentFile(storage);
    BrowserWindows::Flush();
    ASSERT_EQ(w.ui.MessageTexts().size(), 1u);
    EXPECT_EQ(w.ui.MessageTexts()[0].str(), "'Unit.g1s'\nThe image is already inserted.\nSelect a different image.");
    EXPECT_EQ(BrowserWindows::Children(pc).size(), 2u);

    // A main-memory image from outside switches back to main memory and opens there; an image
    // named with '.' is refused.
    const CString main = w.folder.File("Other.g1r");
    MakeMainImage(main, {"P"});
    w.pcLink.OpenDocumentFile(main);
    BrowserWindows::Flush();
    EXPECT_EQ(w.pcLink.GetMemoryKind(), MEMORY_MAIN);
    EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default", "Other"}));
    const CString dotted = w.folder.File("a.b.g1r");
    MakeMainImage(dotted, {"P"});
    w.ui.ExpectMessage();
    w.pcLink.OpenDocumentFile(dotted);
    BrowserWindows::Flush();
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "'a.b.g1r'\nThis file name is invalid.");
    // A calculator browser opened through the template hands the file over and goes again.
    EXPECT_EQ(w.pcLink.m_pCalculatorBrowserTemplate->Documents().size(), 1u);
    // The PC browser's document takes image files only, and only in model type 4.
    const CString catalog = w.folder.File("x.cat");
    w.ui.ExpectMessage();
    // The .cat file is never written to disk, so the refusal has to come from the extension,
    // before an attempt to read the file.
    EXPECT_FALSE(w.PcDoc()->OnOpenDocument(catalog));
    EXPECT_EQ(w.ui.MessageTexts().back().str(), catalog.str() + " includes invalid extension");
    // Messages add up over the whole test, so the count is kept here to show later that the
    // refusal under model type 2 is a silent one.
    const std::size_t shown = w.ui.MessageTexts().size();
    w.pcLink.SetModelType(2);
    // SetModelType alone leaves the browser's document open, unlike the model command in the first
    // test, so PcDoc still finds it. Model type 4 is set again before events are processed.
    EXPECT_FALSE(w.PcDoc()->OnOpenDocument(storage));
    w.pcLink.SetModelType(4);
    BrowserWindows::Flush();
    EXPECT_EQ(w.ui.MessageTexts().size(), shown);

    // An image that does not open stays out of the recent files.
    ASSERT_EQ(w.pcLink.RecentFiles()[0].str(), main.str());
    const CString damaged = w.folder.File("Damaged.g1r");
    // The 12 bytes are the text without its closing zero. The extension is a valid one, so this
    // failure comes from the contents, after the file has been accepted by name.
    ASSERT_TRUE(WriteWholeFile(damaged, "not an image", 12));
    w.dialogs.answers.push_back(damaged);
    w.ui.ExpectMessage();
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_OPEN));
    BrowserWindows::Flush();
    EXPECT_EQ(w.ui.MessageTexts().size(), shown + 1);
    EXPECT_EQ(w.pcLink.RecentFiles()[0].str(), main.str());

    // A bitmap chosen in File Open opens an image window.
    const CString bitmap = w.folder.File("screen.bmp");
    const std::vector<std::uint8_t> bmp = MakeTestBmp(FourBitDibLayout(8, 8, [](int) { return TestColor{0, 0, 0}; }));
    ASSERT_TRUE(WriteWholeFile(bitmap, bmp.data(), bmp.size()));
    w.dialogs.answers.push_back(bitmap);
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_OPEN));
    BrowserWindows::Flush();
    EXPECT_EQ(w.pcLink.m_pImageTemplate->Documents().size(), 1u);
    EXPECT_EQ(BrowserWindows::Children(pc).size(), 2u);
}

TEST(BrowserWindow, AddNewImageChecksTheNameAndAsksBeforeReplacing)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    const CString existing = w.Data("Mine.g1r");
    MakeMainImage(existing, {"KEEP"});
    // Returns a step that the dialog script runs on the open dialog. The name is entered by key
    // presses, so the edit field's length limit applies as it does for a user. Only the pointer is
    // captured, so the text must live as long as the script.
    auto type = [](const char* text) {
        return [text](CNameInputDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), "New Image");
            dialog.NameEdit()->clear();
            QTest::keyClicks(dialog.NameEdit(), text);
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
    };
    const std::string longName(MAX_NEW_IMAGE_NAME + 1, 'n');
    {
        // "a.b" is refused and asked again; a 201-character name is cut to 200 as it is typed and
        // refused by no check; then the existing file's name: No keeps it.
        CatalogWindows::DialogScript<CNameInputDlg> script({type("a.b"), type(longName.c_str())});
        // One message is expected for two names: "a.b" is refused and the dialog comes back, while
        // the cut name passes without a message.
        w.ui.ExpectMessage();
        BrowserWindows::Click(pc, pc->Root());
        EXPECT_TRUE(pc->OnCommand(ID_BROWSER_ADD_IMAGE));
        EXPECT_EQ(w.ui.MessageTexts().at(0).str(), "'a.b.g1r'\nThis file name is invalid.");
    }
    // 201 typed characters leave 200, so the file's name has 204 with ".g1r". Its existence proves
    // that the name was shortened and then accepted.
    EXPECT_TRUE(Exists(w.Data((std::string(MAX_NEW_IMAGE_NAME, 'n') + ".g1r").c_str())));
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({type("Mine")});
        w.ui.ExpectMessage(IDNO);
        pc->OnCommand(ID_BROWSER_ADD_IMAGE);
        EXPECT_EQ(w.ui.MessageTexts().back().str(), "'Mine.g1r' already exists.\nDo you want to replace it?");
        // The file is read again from disk, so this shows that No left its contents alone and not
        // merely that the tree did not change.
        EXPECT_TRUE(HoldsItem(existing, "KEEP"));
    }
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({type("Mine")});
        w.ui.ExpectMessage(IDYES);
        pc->OnCommand(ID_BROWSER_ADD_IMAGE);
        // After Yes a new image stands in the file's place, so the old program is gone from the
        // same path.
        EXPECT_FALSE(HoldsItem(existing, "KEEP"));
    }
    EXPECT_EQ(BrowserWindows::Children(pc).back(), "Mine");
    {
        // Mine is now open in the browser, so the same name brings the "already inserted" message
        // and no question about replacing. The message therefore needs no answer here.
        CatalogWindows::DialogScript<CNameInputDlg> script({type("Mine")});
        w.ui.ExpectMessage();
        pc->OnCommand(ID_BROWSER_ADD_IMAGE);
        EXPECT_EQ(w.ui.MessageTexts().back().str(),
                  "'Mine.g1r'\nThe image is already inserted.\nSelect a different image.");
    }
}

TEST(BrowserWindow, ADamagedImageSaysWhichFileAndWhatIsWrongInOneMessage)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    const CString sound = w.folder.File("Sound.g1r");
    MakeMainImage(sound, {"A", "B"});
    const std::string whole = ReadWholeFile(sound);
    // The cases cut 10 bytes from the end and overwrite bytes 32 to 51, so the image must be
    // longer than that for each to damage what it is meant to.
    ASSERT_GT(whole.size(), 64u);
    std::string cut = whole.substr(0, whole.size() - 10);
    std::string longer = whole + std::string(6, '\0');
    // The header as it should be, the first group's header garbled.
    std::string garbled = whole;
    // The first 32 bytes stay as they were, so the size in the header still agrees with the file
    // and the damage shows only when the items are read.
    for (std::size_t i = 32; i < 52; ++i)
        garbled[i] = '\xEE';
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // Sizes in the messages follow from the bytes. For a sound image of 200 bytes, CUT would hold
    // 190 and be damaged at byte 190, ending before the 200 its header gives; LONGER would hold
    // 206 and be damaged at byte 200, where the header says it ends.
    const Case cases[] = {
        {"SHORT.g1r", std::string(10, 'x'), "'SHORT.g1r'\nThe file is too short to be a main memory image (10 bytes)."},
        {"PICTURE.g1r", std::string(64, '\x89'), "'PICTURE.g1r'\nThis is not a valid main memory image: its header is not one."},
        {"CUT.g1r", cut,
         "'CUT.g1r'\nThe file is damaged at byte " + std::to_string(cut.size()) + ": it ends before the " +
             std::to_string(whole.size()) + " bytes its header gives."},
        {"LONGER.g1r", longer,
         "'LONGER.g1r'\nThe file is damaged at byte " + std::to_string(whole.size()) + ": its header gives " +
             std::to_string(whole.size()) + " bytes, but it holds " + std::to_string(longer.size()) + "."},
        {"EMPTY.g1r", "", "'EMPTY.g1r'\nThe file is empty."},
        {"GARBLED.g1r", garbled, "'GARBLED.g1r'\nThe file is damaged at byte 92: an item runs past the end of the file."},
        {"TINY.g1s", std::string(5, 'x'), "'TINY.g1s'\nThe file is too short to be a storage memory image (5 bytes)."},
        {"ZEROS.g1s", std::string(5120, '\0'),
         "'ZEROS.g1s'\nThe file is too short to be a storage memory image (5120 bytes; an image has 4194304)."},
        // An image's full size of zero bytes: no sector record where the first one stands (0x270000).
        {"BLANK.g1s", std::string(0x400000, '\0'),
         "'BLANK.g1s'\nIts file system is damaged at byte 2555904: a sector record does not give its sector's "
         "address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = w.folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes.data(), c.bytes.size()));
        // The last letter of the extension, 's' or 'r', picks the memory shown, so that each file
        // is inserted while the browser shows its own kind.
        if (c.name[std::strlen(c.name) - 1] == 's')
            pc->OnMemoryKind(MEMORY_STORAGE);
        else
            pc->OnMemoryKind(MEMORY_MAIN);
        // Taken after the switch of memory, because each kind has its own images in the tree and a
        // list from before it could not be compared.
        const std::vector<std::string> before = BrowserWindows::Children(pc);
        w.dialogs.answers.push_back(path);
        w.ui.ExpectMessage();
        const std::size_t shown = w.ui.MessageTexts().size();
        pc->OnCommand(ID_BROWSER_INSERT_IMAGE);
        ASSERT_EQ(w.ui.MessageTexts().size(), shown + 1);
        EXPECT_EQ(w.ui.MessageTexts().back().str(), c.message);
        EXPECT_EQ(BrowserWindows::Children(pc), before);
        // A refused file must stay byte for byte as it was: reading a damaged image may not
        // repair, shorten or rewrite it.
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
    }

    // A damaged ".g1m" imported into an image: named, and nothing is read into the image.
    pc->OnMemoryKind(MEMORY_MAIN);
    const CString g1m = w.folder.File("CUT.G1M");
    ASSERT_TRUE(WriteWholeFile(g1m, cut.data(), cut.size()));
    // The import goes into the selected image, so Default is selected first.
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    w.dialogs.answers.push_back(g1m);
    w.ui.ExpectMessage();
    const std::size_t shown = w.ui.MessageTexts().size();
    // The item names come from the image file on disk and are taken before the import. Comparing
    // them afterwards shows that not even the groups ahead of the damage were brought in.
    const std::vector<std::string> items = ImageItemNames(w.Data("Default.g1r"), MEMORY_MAIN);
    pc->OnCommand(ID_BROWSER_IMPORT);
    ASSERT_EQ(w.ui.MessageTexts().size(), shown + 1);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "'CUT.G1M'\nThe file is damaged at byte " + std::to_string(cut.size()) +
                                                     ": it ends before the " + std::to_string(whole.size()) +
                                                     " bytes its header gives.");
    EXPECT_EQ(ImageItemNames(w.Data("Default.g1r"), MEMORY_MAIN), items);

    // A storage image whose file system its reader finds damaged, imported into main memory: the
    // same form as Insert Image's.
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    // BLANK.g1s is still in the scratch folder from the cases above, which also checked that it
    // was left unchanged.
    w.dialogs.answers.push_back(w.folder.File("BLANK.g1s"));
    w.ui.ExpectMessage();
    pc->OnCommand(ID_BROWSER_IMPORT);
    // shown was counted before the first import and is not renewed, so the two failed imports
    // together make 2.
    ASSERT_EQ(w.ui.MessageTexts().size(), shown + 2);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "'BLANK.g1s'\nIts file system is damaged at byte 2555904: a sector record does not give its sector's "
              "address.");
    EXPECT_EQ(ImageItemNames(w.Data("Default.g1r"), MEMORY_MAIN), items);
}

TEST(BrowserWindow, ACatalogHandedOverInTheNewestModelTypeSaysHowToOpenIt)
{
    BrowserWindows w;
    const CString path = w.folder.File("PROGS.cat");
    const std::string text = "%Header Record\r\nFormat:TXT\r\n";
    ASSERT_TRUE(WriteWholeFile(path, text.data(), text.size()));
    // The hook is checked before it is called below, since it is through this hook that a file
    // handed over from outside reaches the running program.
    ASSERT_TRUE(w.guard.activate);
    w.ui.ExpectMessage();
    const std::size_t shown = w.ui.MessageTexts().size();
    w.guard.activate(path);
    BrowserWindows::Flush();
    ASSERT_EQ(w.ui.MessageTexts().size(), shown + 1);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "'PROGS.cat' is a catalog file, which the qz-5120 model type does not open.\n"
              "Choose the model type of its calculator under Tool > Model Type, then open it again.");
    // The message only advises a change of model type; the program must not make the change
    // itself, as that would close the browsers.
    EXPECT_EQ(w.pcLink.GetModelType(), 4);
}

TEST(BrowserWindow, RemoveImageKeepsTheFileAndTheImageCanBeInsertedAgain)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    const CString path = w.Data("Two.g1r");
    MakeMainImage(path, {"A", "B"});
    w.dialogs.answers.push_back(path);
    pc->OnCommand(ID_BROWSER_INSERT_IMAGE);
    ASSERT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default", "Two"}));

    // The context menu of the image node offers Remove Image.
    QStandardItem* two = BrowserWindows::Item(pc, {"Two"});
    // The left click selects the image, and the right click then opens the menu for that
    // selection. The menu does not block, so the test can look into it while it is open.
    BrowserWindows::Click(pc, two);
    BrowserWindows::Click(pc, two, Qt::NoModifier, Qt::RightButton);
    ASSERT_NE(pc->ContextMenu(), nullptr);
    const std::vector<std::string> texts = MenuTexts(pc->ContextMenu());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Remove Image"), texts.end());
    EXPECT_EQ(texts.front(), "&Expand");
    for (QAction* action : pc->ContextMenu()->actions())
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    for (QAction* action : pc->ContextMenu()->actions())
        if (action->text() == "Remove Image")
            action->trigger();
    // Triggering an action from code does not dismiss the menu as a mouse click would, so it is
    // closed by hand before events are processed.
    pc->ContextMenu()->close();
    BrowserWindows::Flush();
    EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(Exists(path));

    w.dialogs.answers.push_back(path);
    pc->OnCommand(ID_BROWSER_INSERT_IMAGE);
    EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default", "Two"}));
    // Items selected: Remove Image refuses.
    QStandardItem* image = BrowserWindows::Item(pc, {"Two"});
    pc->ExpandItem(image);
    // This has to be an assertion that ends the test, since the next step takes child 0 and would
    // have no item to click.
    ASSERT_FALSE(BrowserWindows::Children(pc, image).empty());
    BrowserWindows::Click(pc, image->child(0));
    w.ui.ExpectMessage();
    // The selection is now an item inside the image and not the image node, so the command refuses
    // instead of removing the image that holds the item.
    pc->OnCommand(ID_BROWSER_REMOVE_IMAGE);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "Selected items are invalid.");
    EXPECT_EQ(BrowserWindows::Children(pc).size(), 2u);
}

}  // namespace browser_window_test
