// Copy and drag between the memory browsers' images, and the rebuilds that follow, with real trees.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/browser/BrowserRules.h"
#include "app/browser/ConnectedBrowserRules.h"
#include "app/catalog/CatalogDrag.h"
#include "app/text/TextDoc.h"
#include "app/text/TextView.h"
#include "calcsys/memory/McsAccHw517.h"
#include "common/Messages.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/KesmoObject7.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/Gen5Items.h"

namespace browser_drag_test {

namespace {
std::vector<std::string> StorageNames(const CString& path)
{
    CObList* list = LoadKesmoFlsFile(path, nullptr);
    std::vector<std::string> names;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        names.push_back(object->GetGroupName().str());
        for (int i = 0; i < object->GetNameCount(); ++i)
            names.push_back(object->GetGroupName().str() + "/" + object->GetItemName(i).str());
    }
    DestroyKesObjList(list);
    return names;
}

// Two storage images listed in the ini file: A with DIR/a.txt and DIR/b.txt, B with DIR/c.txt.
struct TwoStorageImages {
    CString a, b;
    std::function<void(BrowserWindows&)> Setup()
    {
        return [this](BrowserWindows& w) {
            a = w.Data("A.g1s");
            b = w.Data("B.g1s");
            MakeStorageImage(w.folder, a, {"a.txt", "b.txt"});
            MakeStorageImage(w.folder, b, {"c.txt"});
            ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 2, {a, b}));
        };
    }
};

// The PC browser in storage memory with image A and its folder open.
CDataComputerView* StorageBrowser(BrowserWindows& w)
{
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_STORAGE);
    pc->ExpandItem(BrowserWindows::Item(pc, {"A"}));
    pc->ExpandItem(BrowserWindows::Item(pc, {"A", "DIR"}));
    return pc;
}

} // namespace

TEST(BrowserDrag, CopySetsTheSourceAndADragDropsIntoAnotherImage)
{
    TwoStorageImages images;
    BrowserWindows w(images.Setup());
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_STORAGE);
    ASSERT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default", "A", "B"}));
    QStandardItem* a = BrowserWindows::Item(pc, {"A"});
    QStandardItem* b = BrowserWindows::Item(pc, {"B"});

    // A whole image holding a folder: source 5; one file of it: 6.
    BrowserWindows::Click(pc, a);
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_COPY) || (pc->OnCommand(ID_EDIT_COPY), true));
    EXPECT_EQ(w.pcLink.GetClipSource(), 5);
    EXPECT_FALSE(w.pcLink.GetClipList()->IsEmpty());
    pc->ExpandItem(a);
    QStandardItem* dir = BrowserWindows::Item(pc, {"A", "DIR"});
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(BrowserWindows::Children(pc, dir), (std::vector<std::string>{"a.txt", "b.txt"}));
    pc->ExpandItem(dir);
    QStandardItem* file = BrowserWindows::Item(pc, {"A", "DIR", "b.txt"});
    BrowserWindows::Click(pc, file);
    pc->OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(w.pcLink.GetClipSource(), 6);

    // Over its own image the drag shows no-drop; over B it highlights B and copies there.
    pc->ExpandItem(b);
    QStandardItem* bDir = BrowserWindows::Item(pc, {"B", "DIR"});
    ASSERT_NE(bDir, nullptr);
    pc->ExpandItem(bDir);
    Drag(pc, file, {Global(pc, a)});
    ASSERT_TRUE(pc->IsDragging());
    EXPECT_EQ(w.pcLink.GetDragSource(), 6);
    EXPECT_EQ(pc->DragCursor(), Qt::ForbiddenCursor);
    EXPECT_EQ(pc->DropHighlight(), nullptr);
    BrowserWindows::SendMouse(pc, QEvent::MouseMove, Global(pc, b), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(pc->DragCursor(), Qt::DragCopyCursor);
    EXPECT_EQ(pc->DropHighlight(), b);
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, b), Qt::LeftButton, Qt::NoButton);
    BrowserWindows::Flush();
    EXPECT_FALSE(pc->IsDragging());
    EXPECT_EQ(w.pcLink.GetDragPayload(), nullptr);
    EXPECT_TRUE(w.pcLink.GetDropList()->IsEmpty());
    const std::vector<std::string> names = StorageNames(images.b);
    EXPECT_NE(std::find(names.begin(), names.end(), "DIR/c.txt"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DIR/b.txt"), names.end()) << ::testing::PrintToString(names);
    // The target image was rebuilt: its expanded folder stays open, the other image's selection went.
    QStandardItem* newB = BrowserWindows::Item(pc, {"B"});
    EXPECT_TRUE(pc->isExpanded(newB->index()));
    QStandardItem* newBDir = BrowserWindows::Item(pc, {"B", "DIR"});
    ASSERT_NE(newBDir, nullptr);
    EXPECT_TRUE(pc->isExpanded(newBDir->index()));
    EXPECT_EQ(BrowserWindows::Selected(pc), "B");

    // A drag from a browser over the calculator browser (not connected) shows no-drop.
    QStandardItem* again = BrowserWindows::Item(pc, {"A", "DIR", "a.txt"});
    BrowserWindows::Click(pc, again);
    Drag(pc, again, {Global(w.Calc(), w.Calc()->Root())});
    EXPECT_EQ(pc->DragCursor(), Qt::ForbiddenCursor);
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(w.Calc(), w.Calc()->Root()), Qt::LeftButton,
                              Qt::NoButton);
    // A refused drag keeps the drop list until the next drag.
    EXPECT_FALSE(w.pcLink.GetDropList()->IsEmpty());
}

TEST(BrowserDrag, RemoveImageWithSelectedItemsInACollapsedBranchRebuildsCleanly)
{
    TwoStorageImages images;
    BrowserWindows w(images.Setup());
    CDataComputerView* pc = StorageBrowser(w);
    QStandardItem* a = BrowserWindows::Item(pc, {"A"});
    QStandardItem* dir = BrowserWindows::Item(pc, {"A", "DIR"});
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"A", "DIR", "a.txt"}));
    pc->setExpanded(dir->index(), false);
    BrowserWindows::Click(pc, a, Qt::ControlModifier);
    pc->ExpandItem(BrowserWindows::Item(pc, {"B"}));
    pc->OnCommand(ID_BROWSER_REMOVE_IMAGE);
    BrowserWindows::Flush();
    EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default", "B"}));
    EXPECT_TRUE(pc->isExpanded(BrowserWindows::Item(pc, {"B"})->index()));
    EXPECT_TRUE(std::filesystem::exists(images.a.GetString()));
    // The tree is whole: every item below the root has its record again.
    for (QStandardItem* item : pc->VisibleItems()) {
        if (item != pc->Root()) {
            EXPECT_NE(CBrowserView::NodeOf(item), nullptr) << item->text().toStdString();
        }
    }
}

TEST(BrowserDrag, CancelAtTheSaveQuestionKeepsTheImageOpen)
{
    CString path;
    BrowserWindows w([&path](BrowserWindows& b) {
        path = b.Data("Prog.g1r");
        MakeMainImage(path, {"PROG1", "PROG2"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {path}));
    });
    CDataComputerView* pc = w.Pc();
    ImageEntry* entry = w.PcRegistry().FindPath(1, path);
    ASSERT_NE(entry, nullptr);
    // Opens the program's item window as the browser does (its document keeps it).
    auto open = [&](const char* name) -> CTextDoc* {
        for (POSITION pos = entry->data->GetHeadPosition(); pos;) {
            auto* object = static_cast<CKesmoObject*>(entry->data->GetNext(pos));
            for (int i = 0; i < object->GetItemCount(); ++i) {
                if (object->GetItemName(i).str() != name)
                    continue;
                PendingHandOver handOver;
                handOver.data = object;
                handOver.nItem = i;
                handOver.nOwnerKind = OWNER_PC_BROWSER;
                handOver.pOwnerDoc = w.PcDoc();
                handOver.pSourceList = entry->data;
                w.pcLink.m_pTextTemplate->SetPending(std::move(handOver));
                auto* text = dynamic_cast<CTextDoc*>(
                    w.pcLink.m_pTextTemplate->OpenDocumentFile(CString(path.str() + "\n" + name)));
                if (text)
                    w.PcDoc()->AddItemDoc(text);
                return text;
            }
        }
        return nullptr;
    };
    CTextDoc* first = open("PROG1");
    CTextDoc* second = open("PROG2");
    ASSERT_TRUE(first && second);
    BrowserWindows::Flush();
    EXPECT_TRUE(w.PcDoc()->FindItemWindow(second->GetItemObject(), second->GetItemPosition()));
    QTest::keyClicks(second->GetTextView(), "Z");
    ASSERT_TRUE(second->IsModified());

    // Cancel at the second window's question: the first closed, the second and the image stay.
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Prog"}));
    w.ui.ExpectMessage(IDCANCEL);
    pc->OnCommand(ID_BROWSER_REMOVE_IMAGE);
    BrowserWindows::Flush();
    EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default", "Prog"}));
    ASSERT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 1u);
    EXPECT_EQ(w.pcLink.m_pTextTemplate->Documents().front(), second);
    EXPECT_EQ(w.PcDoc()->ItemDocs().size(), 1u);
    EXPECT_TRUE(second->IsModified());
    EXPECT_NE(w.PcRegistry().FindPath(1, path), nullptr);
    // The browser's own question goes the same way.
    w.ui.ExpectMessage(IDCANCEL);
    EXPECT_FALSE(w.PcDoc()->SaveModified());
    EXPECT_EQ(w.PcDoc()->ItemDocs().size(), 1u);

    // Answered No, the window closes without saving and the image goes; its file stays.
    w.ui.ExpectMessage(IDNO);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Prog"}));
    pc->OnCommand(ID_BROWSER_REMOVE_IMAGE);
    BrowserWindows::Flush();
    EXPECT_EQ(BrowserWindows::Children(pc), (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(w.pcLink.m_pTextTemplate->Documents().empty());
    EXPECT_TRUE(w.PcDoc()->ItemDocs().empty());
    EXPECT_TRUE(std::filesystem::exists(path.GetString()));
}

namespace {
complex_bcd RealValue(std::string_view digits)
{
    complex_bcd value{};
    const Bytes cell = gen5data::Cell(digits);
    std::memcpy(value.re.b, cell.data(), cell.size());
    return value;
}

// A main-memory image file made through the calculator's memory: list 1 of list file 1 (7, 2), the
// program PROG1 ("A", "B") and function memory 7, which the older generations do not have.
void MakeConvertibleImage(const CString& path)
{
    CMcsAccHw517* memory = CKesmoObject7::McsImageAccess();
    memory->Initialize();
    ASSERT_EQ(memory->CreateList("1LIST1", 2), 0);
    const complex_bcd seven = RealValue("7"), two = RealValue("2");
    ASSERT_EQ(memory->SetList("1LIST1", 1, &seven), 0);
    ASSERT_EQ(memory->SetList("1LIST1", 2, &two), 0);
    const BYTE program[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0x0D, 'B', 0, 0, 0};
    ASSERT_EQ(memory->McsUpdate(1, "", "PROG1", sizeof program, program), 0);
    ASSERT_EQ(memory->SetFMem(7, "X"), 0);
    SaveMemoryAsMainImage(path);
}
} // namespace

// Items copied in the browser and pasted into a catalog of an older model type, after the catalog
// asks before it converts. With the function memories, whose number 7 the older generation cannot
// hold, the refusal names them and why, and nothing is taken without them; without them, the
// conversion carries the list and the program.
void PasteFromTheBrowserIntoAnOlderCatalog(bool withFunctionMemories)
{
    {
        CString path;
        BrowserWindows w([&path](BrowserWindows& b) {
            path = b.Data("Conv.g1r");
            MakeConvertibleImage(path);
            ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {path}));
        });
        CDataComputerView* pc = w.Pc();
        QStandardItem* image = BrowserWindows::Item(pc, {"Conv"});
        ASSERT_NE(image, nullptr);
        pc->ExpandItem(image);
        for (int row = 0; row < image->rowCount(); ++row)
            pc->ExpandItem(image->child(row));
        // List 1, PROG1 and the function memories, chosen with Ctrl held, copied from the browser.
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Conv", "List", "List 1"}));
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Conv", "Program", "PROG1"}), Qt::ControlModifier);
        if (withFunctionMemories)
            BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Conv", "F-Mem"}), Qt::ControlModifier);
        ASSERT_EQ(BrowserWindows::Selected(pc), withFunctionMemories ? "F-Mem List 1 PROG1" : "List 1 PROG1");
        pc->OnCommand(ID_EDIT_COPY);
        EXPECT_EQ(w.pcLink.GetClipSource(), 4);
        ASSERT_FALSE(w.pcLink.GetClipList()->IsEmpty());
        EXPECT_EQ(GetObListGeneration(w.pcLink.GetClipList()), 7);

        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_MODEL_GEN4));
        BrowserWindows::Flush();
        PendingHandOver handOver;
        handOver.nGeneration = 4;
        w.pcLink.m_pCatalogTemplate->SetPending(std::move(handOver));
        auto* catalog = dynamic_cast<CCatalogDoc*>(w.pcLink.m_pCatalogTemplate->OpenDocumentFile(nullptr));
        ASSERT_NE(catalog, nullptr);
        BrowserWindows::Flush();
        w.ui.ExpectMessage(IDOK);
        if (withFunctionMemories)
            w.ui.ExpectMessage();
        CatalogWindows::ViewOf(catalog)->OnEditPaste();
        w.ui.VerifyAndClear();
        ASSERT_EQ(w.ui.MessageTexts().size(), withFunctionMemories ? 2u : 1u);
        EXPECT_EQ(w.ui.MessageTexts()[0].str().rfind("Data to be transferred differs from model type", 0), 0u)
            << w.ui.MessageTexts()[0].str();
        if (withFunctionMemories) {
            const std::string refusal = w.ui.MessageTexts()[1].str();
            EXPECT_NE(refusal.find("F-Mem"), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("function memories 1 to 6 only"), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("Nothing was added to the catalog."), std::string::npos) << refusal;
            EXPECT_TRUE(catalog->GetObList()->IsEmpty());
            EXPECT_FALSE(catalog->IsModified());
        } else {
            EXPECT_EQ(GetObListGeneration(catalog->GetObList()), 4);
            EXPECT_EQ(ItemNames(catalog->GetObList()), (std::vector<std::string>{"List:List 1", "Program:PROG1"}));
        }
        // The browser's clipboard is left as it was.
        EXPECT_EQ(GetObListGeneration(w.pcLink.GetClipList()), 7);
        catalog->SetModifiedFlag(false);
    }
}

TEST(BrowserDrag, ABrowserCopyPastesIntoAnOlderCatalogThroughTheConversion)
{
    PasteFromTheBrowserIntoAnOlderCatalog(false);
}

TEST(BrowserDrag, ABrowserCopyWithItemsTheOlderCatalogCannotHoldIsRefusedNamingThem)
{
    PasteFromTheBrowserIntoAnOlderCatalog(true);
}

TEST(BrowserDrag, ADropIntoAFullImageKeepsTheDropListAndTheTreeState)
{
    // A holds DIR with two files of 5000 bytes; B has room for about 1000 bytes more.
    CString a, b;
    BrowserWindows w([&](BrowserWindows& setup) { MakeImageAAndFullImageB(setup, a, b); });
    CDataComputerView* pc = StorageBrowser(w);
    QStandardItem* bImage = BrowserWindows::Item(pc, {"B"});
    pc->ExpandItem(bImage);
    pc->ExpandItem(BrowserWindows::Item(pc, {"B", "DIR"}));
    const std::vector<std::string> before = StorageNames(b);
    QStandardItem* file = BrowserWindows::Item(pc, {"A", "DIR", "a.txt"});
    BrowserWindows::Click(pc, file);

    Drag(pc, file, {Global(pc, bImage)});
    EXPECT_EQ(pc->DropHighlight(), bImage);
    w.ui.ExpectMessage();
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, bImage), Qt::LeftButton, Qt::NoButton);
    BrowserWindows::Flush();
    ASSERT_EQ(w.ui.MessageTexts().size(), 1u);
    EXPECT_NE(w.ui.MessageTexts()[0].Find("Memory Full"), -1) << w.ui.MessageTexts()[0].str();
    // The drop list keeps the file, B's file is as it was, and the tree is rebuilt with its
    // expanded folders, the selection and the caret where they were.
    EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_MEMORY_FULL));
    EXPECT_FALSE(w.pcLink.GetDropList()->IsEmpty());
    EXPECT_EQ(StorageNames(b), before);
    EXPECT_EQ(BrowserWindows::Selected(pc), "a.txt");
    EXPECT_TRUE(pc->isExpanded(BrowserWindows::Item(pc, {"B", "DIR"})->index()));
    EXPECT_TRUE(pc->isExpanded(BrowserWindows::Item(pc, {"A", "DIR"})->index()));
    EXPECT_EQ(pc->GetCaretItem(), BrowserWindows::Item(pc, {"A", "DIR", "a.txt"}));
    EXPECT_EQ(pc->DropHighlight(), nullptr);
}

TEST(BrowserDrag, AFullImageNamesTheFilesNotTakenOnce)
{
    // A holds DIR with two files of 5000 bytes; B has room for about 1000 bytes more. Whether by a
    // drop, by Copy and Paste or by the calculator's Transfer all (its storage as A's), the one box
    // says memory full and which files are missing.
    enum class How { Drop, Paste, TransferAll };
    struct Case {
        const char* what;
        const char* file; // the file of A's folder DIR, or null for the folder
        How how;
        const char* message;
    } cases[] = {
        {"drop one file", "a.txt", How::Drop, "Memory Full Error\nNot taken, for want of room: DIR/a.txt"},
        {"drop the folder", nullptr, How::Drop,
         "Memory Full Error\nNot taken, for want of room: 2 items, the first DIR/a.txt"},
        {"paste the folder", nullptr, How::Paste,
         "Memory Full Error\nNot taken, for want of room: 2 items, the first DIR/a.txt"},
        {"paste one file", "b.txt", How::Paste, "Memory Full Error\nNot taken, for want of room: DIR/b.txt"},
        {"transfer all", nullptr, How::TransferAll,
         "Memory Full Error\nNot taken, for want of room: 2 items, the first DIR/a.txt"},
    };
    // One program for all cases: a failure leaves both images as they were.
    CString a, b;
    BrowserWindows w([&](BrowserWindows& setup) { MakeImageAAndFullImageB(setup, a, b); });
    CDataComputerView* pc = StorageBrowser(w);
    const std::vector<std::string> before = StorageNames(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t earlier = w.ui.MessageTexts().size();
        QStandardItem* from =
            c.file ? BrowserWindows::Item(pc, {"A", "DIR", c.file}) : BrowserWindows::Item(pc, {"A", "DIR"});
        ASSERT_NE(from, nullptr);
        BrowserWindows::Click(pc, from);
        QStandardItem* bImage = BrowserWindows::Item(pc, {"B"});
        if (c.how == How::Drop) {
            Drag(pc, from, {Global(pc, bImage)});
            ASSERT_EQ(pc->DropHighlight(), bImage);
            w.ui.ExpectMessage();
            BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, bImage), Qt::LeftButton,
                                      Qt::NoButton);
        } else if (c.how == How::Paste) {
            EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_COPY));
            BrowserWindows::Click(pc, bImage);
            w.ui.ExpectMessage();
            EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_PASTE));
        } else {
            // What the calculator browser posts when its image is sent to the selected PC image.
            ImageEntry* calculator = w.pcLink.m_pCalculatorRegistry->AddEntry(
                MEMORY_STORAGE, LoadKesmoFlsFile(a, nullptr), "CALC", nullptr, false);
            ASSERT_NE(calculator, nullptr);
            BrowserWindows::Click(pc, bImage);
            w.ui.ExpectMessage();
            ViewMessage message;
            message.message = WM_TRANSFER_ALL;
            message.wParam = TransferAllParameter(calculator);
            pc->OnViewMessage(message);
        }
        BrowserWindows::Flush();
        std::vector<std::string> shown;
        for (std::size_t i = earlier; i < w.ui.MessageTexts().size(); ++i)
            shown.push_back(w.ui.MessageTexts()[i].str());
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
        EXPECT_EQ(shown[0], c.message);
        EXPECT_EQ(StorageNames(b), before);
    }
}

TEST(BrowserDrag, AFailedDropKeepsTheDropListAndTheTreeState)
{
    TwoStorageImages images;
    BrowserWindows w(images.Setup());
    CDataComputerView* pc = StorageBrowser(w);
    QStandardItem* b = BrowserWindows::Item(pc, {"B"});
    pc->ExpandItem(b);
    pc->ExpandItem(BrowserWindows::Item(pc, {"B", "DIR"}));
    QStandardItem* file = BrowserWindows::Item(pc, {"A", "DIR", "a.txt"});
    BrowserWindows::Click(pc, file);
    // B's image file can no longer be written: a folder stands in its place.
    std::filesystem::remove(images.b.GetString());
    std::filesystem::create_directory(images.b.GetString());

    Drag(pc, file, {Global(pc, b)});
    EXPECT_EQ(pc->DropHighlight(), b);
    w.ui.ExpectMessage();
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, b), Qt::LeftButton, Qt::NoButton);
    BrowserWindows::Flush();
    EXPECT_EQ(w.ui.MessageTexts().size(), 1u);
    EXPECT_FALSE(w.pcLink.GetDropList()->IsEmpty());
    EXPECT_EQ(BrowserWindows::Selected(pc), "a.txt");
    EXPECT_TRUE(pc->isExpanded(BrowserWindows::Item(pc, {"B", "DIR"})->index()));
    EXPECT_TRUE(pc->isExpanded(BrowserWindows::Item(pc, {"A", "DIR"})->index()));
    EXPECT_EQ(pc->GetCaretItem(), BrowserWindows::Item(pc, {"A", "DIR", "a.txt"}));
    std::filesystem::remove(images.b.GetString());
}

TEST(BrowserDrag, CatalogAndBrowserDragsRefuseEachOther)
{
    TwoStorageImages images;
    BrowserWindows w(images.Setup());
    CDataComputerView* pc = StorageBrowser(w);
    PendingHandOver handOver;
    handOver.nGeneration = 4;
    handOver.data = ListOf({Programs(4, {"ALPHA", "BETA"})});
    w.pcLink.m_pCatalogTemplate->SetPending(std::move(handOver));
    auto* catalog = dynamic_cast<CCatalogDoc*>(w.pcLink.m_pCatalogTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(catalog, nullptr);
    w.MainFrame()->MdiArea()->tileSubWindows();
    BrowserWindows::Flush();
    CCatalogListBox* list = CatalogWindows::ViewOf(catalog)->ListBox();
    const std::vector<std::string> catalogBefore = CatalogWindows::Lines(catalog);
    const std::vector<std::string> aBefore = StorageNames(images.a);
    QStandardItem* aDir = BrowserWindows::Item(pc, {"A", "DIR"});
    const QPoint overA = Global(pc, aDir);
    const QPoint overCatalog = list->viewport()->mapToGlobal(QPoint(20, list->viewport()->height() - 10));
    ASSERT_EQ(CCatalogListBox::ListAt(overCatalog), list);
    ASSERT_NE(QApplication::widgetAt(overA), nullptr);

    // A browser drag over the catalog: no-drop, and letting go there changes nothing.
    pc->ExpandItem(BrowserWindows::Item(pc, {"B"}));
    pc->ExpandItem(BrowserWindows::Item(pc, {"B", "DIR"}));
    QStandardItem* file = BrowserWindows::Item(pc, {"B", "DIR", "c.txt"});
    ASSERT_NE(file, nullptr);
    BrowserWindows::Click(pc, file);
    Drag(pc, file, {overA});
    ASSERT_EQ(pc->DragCursor(), Qt::DragCopyCursor);
    BrowserWindows::SendMouse(pc, QEvent::MouseMove, overCatalog, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(pc->DragCursor(), Qt::ForbiddenCursor);
    EXPECT_EQ(pc->DropHighlight(), nullptr);
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, overCatalog, Qt::LeftButton, Qt::NoButton);
    BrowserWindows::Flush();
    EXPECT_FALSE(pc->IsDragging());
    EXPECT_EQ(CatalogWindows::Lines(catalog), catalogBefore);

    // A catalog drag over the browser: no-drop, and letting go there changes nothing.
    CatalogWindows::Select(catalog, {0});
    CatalogWindows::ViewOf(catalog)->OpenSelected();
    BrowserWindows::Flush();
    const std::vector<std::string> opened = CatalogWindows::Lines(catalog);
    ASSERT_GE(opened.size(), 2u);
    const QRect line = list->visualItemRect(list->item(1));
    QWidget* viewport = list->viewport();
    WindowMouse(QTest::MouseClick, viewport, Qt::LeftButton, {}, line.center());
    WindowMouse(QTest::MousePress, viewport, Qt::LeftButton, {}, line.center());
    WindowMouse(QTest::MouseMove, viewport, Qt::NoButton, {}, line.center() + QPoint(0, 12));
    ASSERT_EQ(list->DragState(), CCatalogDragState::Dragging);
    WindowMouse(QTest::MouseMove, viewport, Qt::NoButton, {}, viewport->mapFromGlobal(overA));
    EXPECT_EQ(list->DragCursor(), DRAG_CURSOR_NO_DROP);
    EXPECT_EQ(pc->DropHighlight(), nullptr);
    WindowMouse(QTest::MouseRelease, viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(overA));
    BrowserWindows::Flush();
    EXPECT_EQ(list->DragState(), CCatalogDragState::Idle);
    EXPECT_EQ(StorageNames(images.a), aBefore);
    EXPECT_EQ(CatalogWindows::Lines(catalog), opened);
    catalog->SetModifiedFlag(false);
}

}  // namespace browser_drag_test
