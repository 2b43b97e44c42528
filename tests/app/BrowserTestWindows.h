// The memory browsers for tests: the program started in the test's process in model type 4 with
// scratch documents (data folder), settings and temporary folders, both browsers, the catalog, item
// and image windows, and memory images made with the data library.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/browser/BrowserDocs.h"
#include "app/browser/BrowserProgram.h"
#include "app/browser/DataComputerView.h"
#include "app/browser/ImageRegistry.h"
#include "app/image/ImageAppHost.h"
#include "app/image/ImageHost.h"
#include "calcsys/memory/FlashAccHw517.h"
#include "calcsys/memory/McsAccHw517.h"
#include "platform/Collections.h"
#include "platform/Paths.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/ItemTestObjects.h"

// A main-memory image file holding programs of those names.
inline void MakeMainImage(const CString& path, std::initializer_list<const char*> programs)
{
    auto* list = new CObListEx;
    ASSERT_EQ(list->SetMcsFileName(path), 1);
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'A', 0x0D, 'B', 0, 0, 0};
    for (const char* name : programs)
        ASSERT_NE(Gen7ObjectOf(list, 1, "system", name, "PROGRAM", data), nullptr);
    ASSERT_EQ(SaveKesmoMcsFile(path, list), 1);
    DestroyKesObjList(list);
}

// The calculator's main memory (filled by the caller through CKesmoObject7::McsImageAccess) saved
// as the main-memory image file `path`; the memory is emptied afterwards.
inline void SaveMemoryAsMainImage(const CString& path)
{
    auto* list = new CObListEx;
    ASSERT_EQ(list->SetMcsFileName(path), 1);
    ASSERT_EQ(CKesmoObject7::MakeKesObListFromMcsImage(list), 1);
    ASSERT_EQ(SaveKesmoMcsFile(path, list), 1);
    DestroyKesObjList(list);
    CKesmoObject7::McsImageAccess()->Initialize();
}

// "group:item" of every item in the image file (a group without items by its name), child objects
// included, in list order.
inline std::vector<std::string> ImageItemNames(const CString& path, int kind)
{
    CObList* list = kind == MEMORY_MAIN ? LoadKesmoMcsFile(path, nullptr) : LoadKesmoFlsFile(path, nullptr);
    std::vector<std::string> names;
    std::function<void(CObList*)> walk = [&](CObList* objects) {
        for (POSITION pos = objects ? objects->GetHeadPosition() : nullptr; pos;) {
            auto* object = static_cast<CKesmoObject*>(objects->GetNext(pos));
            if (object->GetNameCount() == 0)
                names.push_back(object->GetGroupName().str());
            for (int i = 0; i < object->GetNameCount(); ++i)
                names.push_back(object->GetGroupName().str() + ":" + object->GetItemName(i).str());
            if (object->GetChildCount() != 0)
                walk(object->GetChildList());
        }
    };
    walk(list);
    DestroyKesObjList(list);
    return names;
}

// The storage entry of that name at the top of the list.
inline CKes7Fls* FlsEntry(CObList* list, const char* name)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
        if (entry && entry->GetGroupName() == name)
            return entry;
    }
    return nullptr;
}

// Puts a file of `size` bytes made on the PC into the storage image's folder (null: its top).
inline void ImportStorageFile(const ScratchFolder& scratch, CObListEx* list, const char* name, std::size_t size,
                              CKes7Fls* folder)
{
    const CString pc = scratch.File(name);
    const std::string bytes(size, 'x');
    ASSERT_TRUE(WriteWholeFile(pc, bytes.data(), bytes.size()));
    ASSERT_EQ(LoadKesmoMcsIntoFls(pc, list, folder), 1);
}

// A storage image with a folder DIR holding the files of `fileSize` bytes (and nothing else when
// `files` is empty). With `leaveFree` set, a file at its top fills it until about that many bytes
// are left.
inline void MakeStorageImage(const ScratchFolder& scratch, const CString& path,
                             std::initializer_list<const char*> files, std::size_t fileSize = 40,
                             int leaveFree = -1)
{
    CObListEx* list = NewKesmoFlsFile(path);
    ASSERT_NE(list, nullptr);
    if (files.size() > 0) {
        ASSERT_EQ(MakeKesmoFlashFolder(list, "DIR", nullptr), 1);
        for (const char* name : files)
            ImportStorageFile(scratch, list, name, fileSize, FlsEntry(list, "DIR"));
    }
    if (leaveFree >= 0) {
        CFlashAccHw517* image = list->GetFlashObject();
        ASSERT_TRUE(image->ActiveFile());
        const int freeSize = image->FlsImageFreeSize();
        image->QuitFile();
        ASSERT_GT(freeSize, leaveFree);
        ImportStorageFile(scratch, list, "filler.bin", std::size_t(freeSize - leaveFree), nullptr);
    }
    DestroyKesObjList(list);
}

class BrowserWindows {
public:
    // `beforeStart` runs once the scratch folders are in place (to write images and the ini file).
    explicit BrowserWindows(const std::function<void(BrowserWindows&)>& beforeStart = {})
        : pcLink({&store, &guard, &frame, &dialogs}), host(pcLink), itemHost(pcLink),
          imageHost(pcLink, MainFrameImageLinks())
    {
        ::setenv("KES_DOCUMENTS_DIR", folder.Path(), 1);
        store.values[{"View", "Calculator"}] = "4,0,-1,-1";
        dataFolder = GetDataFolder();
        InstallCatalogWindows(pcLink, &host);
        InstallItemWindows(pcLink, &itemHost);
        SetImageHost(&imageHost);
        pcLink.SetTemplateFactories(TEMPLATE_IMAGE, ImageDocumentFactory(), ImageViewFactory());
        InstallBrowserWindows(pcLink);
        if (beforeStart)
            beforeStart(*this);
        started = pcLink.InitInstance();
        EXPECT_TRUE(started);
        Flush();
        QApplication::setActiveWindow(frame.frame.get());
    }
    ~BrowserWindows() { Stop(); }

    // Ends the program as the user's Exit does: every window closes, then the application ends.
    void Stop()
    {
        if (!started)
            return;
        started = false;
        Flush();
        frame.frame->close();
        Flush();
        pcLink.ExitInstance();
        Flush();
        frame.frame.reset();
        Flush();
        SetCatalogHost(nullptr);
        SetItemWindowHost(nullptr);
        SetImageHost(nullptr);
    }

    CDataComputerView* Pc() const { return ViewOf<CDataComputerView>(pcLink.m_pPcBrowserTemplate); }
    CDataHw517View* Calc() const { return ViewOf<CDataHw517View>(pcLink.m_pCalculatorBrowserTemplate); }
    CBrowserDoc* PcDoc() const
    {
        const auto& documents = pcLink.m_pPcBrowserTemplate->Documents();
        return documents.empty() ? nullptr : dynamic_cast<CBrowserDoc*>(documents.front());
    }
    CImageRegistry& PcRegistry() const { return *pcLink.m_pPcRegistry; }
    CMainFrame* MainFrame() const { return frame.frame.get(); }
    CString Data(const char* name) const { return dataFolder + name; }

    // Texts of the item's children ("Computer" children when null).
    static std::vector<std::string> Children(CBrowserView* view, QStandardItem* item = nullptr)
    {
        std::vector<std::string> texts;
        QStandardItem* parent = item ? item : view->Root();
        for (int row = 0; parent && row < parent->rowCount(); ++row)
            if (!parent->child(row)->data(CBrowserView::UnopenedBranchRole).toBool())
                texts.push_back(parent->child(row)->text().toStdString());
        return texts;
    }
    // The item reached from the root by child texts.
    static QStandardItem* Item(CBrowserView* view, std::initializer_list<const char*> texts)
    {
        QStandardItem* item = view->Root();
        for (const char* text : texts) {
            QStandardItem* found = nullptr;
            for (int row = 0; item && row < item->rowCount(); ++row)
                if (item->child(row)->text() == text)
                    found = item->child(row);
            item = found;
        }
        return item;
    }
    // Opens every branch below `item` and returns the first item of that text (null when none).
    static QStandardItem* FindBelow(CBrowserView* view, QStandardItem* item, const char* text)
    {
        view->ExpandItem(item);
        for (int row = 0; item && row < item->rowCount(); ++row) {
            QStandardItem* child = item->child(row);
            if (child->text() == text)
                return child;
            if (QStandardItem* found = FindBelow(view, child, text))
                return found;
        }
        return nullptr;
    }
    static QPoint On(CBrowserView* view, QStandardItem* item)
    {
        const QRect r = view->visualRect(item->index());
        return QPoint(r.left() + 4, r.center().y());
    }
    static void Click(CBrowserView* view, QStandardItem* item, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
    {
        view->scrollTo(item->index());
        QTest::mouseClick(view->viewport(), button, mods, On(view, item));
    }
    // A mouse event to `view`'s viewport at a screen point.
    static void SendMouse(CBrowserView* view, QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, view->viewport()->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    static std::string Selected(CBrowserView* view)
    {
        CPtrList list;
        view->GetSelectedList(list);
        std::string text;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            text += (text.empty() ? "" : " ") + static_cast<QStandardItem*>(list.GetNext(pos))->text().toStdString();
        return text;
    }
    static QMdiSubWindow* WindowOf(CBrowserView* view)
    {
        return qobject_cast<QMdiSubWindow*>(view->FrameWidget());
    }
    static void Flush() { CatalogWindows::Flush(); }

    QtTestApplication app;
    CsvTestUi ui;
    ScratchFolder folder;
    ScopedTempFolder temp;
    MemorySettingsStore store;
    CatalogTestGuard guard;
    CatalogTestFrame frame;
    RecordingDialogs dialogs;
    CPcLinkApp pcLink;
    CProgramCatalogHost host;
    CProgramItemHost itemHost;
    CImageAppHost imageHost;
    CString dataFolder;
    bool started = false;

private:
    template <class View>
    static View* ViewOf(CPcMultiDocTemplate* docTemplate)
    {
        if (!docTemplate || docTemplate->Documents().empty() || docTemplate->Documents().front()->Views().empty())
            return nullptr;
        return dynamic_cast<View*>(docTemplate->Documents().front()->Views().front());
    }
};

// Where an item of a browser lies on the screen.
inline QPoint Global(CBrowserView* view, QStandardItem* item)
{
    return view->viewport()->mapToGlobal(BrowserWindows::On(view, item));
}

// Presses on `from` and drags by the mouse over each point in turn, the button still down.
inline void Drag(CBrowserView* source, QStandardItem* from, const std::vector<QPoint>& over)
{
    const QPoint press = Global(source, from);
    BrowserWindows::SendMouse(source, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    BrowserWindows::SendMouse(source, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    for (const QPoint& point : over)
        BrowserWindows::SendMouse(source, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
}

// Two storage images listed for the start: A holds DIR with a.txt and b.txt of 5000 bytes each; B
// holds DIR/c.txt and has room for about 1000 bytes more, so neither of A's files fits in it.
inline void MakeImageAAndFullImageB(BrowserWindows& setup, CString& a, CString& b)
{
    a = setup.Data("A.g1s");
    b = setup.Data("B.g1s");
    MakeStorageImage(setup.folder, a, {"a.txt", "b.txt"}, 5000);
    MakeStorageImage(setup.folder, b, {"c.txt"}, 40, 1000);
    ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 2, {a, b}));
}
