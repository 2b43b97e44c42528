// Catalog windows for tests: the program started in the test's process with its main frame and
// catalog windows, and real generation-4 and generation-5 objects.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "app/MainFrameApp.h"
#include "app/PcLinkApp.h"
#include "app/catalog/CatalogDoc.h"
#include "app/catalog/CatalogFrame.h"
#include "app/catalog/CatalogHost.h"
#include "app/catalog/CatalogListBox.h"
#include "app/catalog/CatalogProgram.h"
#include "app/catalog/CatalogView.h"
#include "app/shell/DocTemplate.h"
#include "app/text/ItemWindowProgram.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen5/Kes5ProgramFile.h"
#include "tests/app/PcLinkAppTestStore.h"
#include "tests/csv/CsvTestUi.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"

// The main frame as the application object creates it in the program.
class CatalogTestFrame : public IAppFrame {
public:
    bool CreateMainFrame() override
    {
        m_frameApp = std::make_unique<CPcLinkFrameApp>(*GetPcLinkApp());
        frame = std::make_unique<CMainFrame>(*m_frameApp);
        frame->resize(1200, 800);
        return true;
    }
    void ShowMainFrame() override { frame->show(); }
    void SendFrameCommand(UINT id) override { frame->ExecuteCommand(id); }
    void ActivateMainFrame() override {}

    std::unique_ptr<CMainFrame> frame;

private:
    std::unique_ptr<CPcLinkFrameApp> m_frameApp;
};

class CatalogTestGuard : public IInstanceGuard {
public:
    Result Acquire(const CString&, std::function<void(const CString&)> onActivate) override
    {
        activate = std::move(onActivate);
        return FIRST;
    }
    void Release() override { released = true; }
    // What a later start's request runs in the first program (a file it hands over, or none).
    std::function<void(const CString&)> activate;
    bool released = false;
};

// A mouse action delivered through the top-level window of `widget` (at `pos` in the widget), as the
// window system delivers a user's: a mouse grab decides who gets it, and what it sets off (another
// window's activation, the focus) is processed before it returns. Tests ask for this by calling it;
// defining QTEST_QPA_MOUSE_HANDLING in one test file would instead give Qt Test's inline widget
// overloads two meanings in one program, and the linker would keep either one for every file.
inline void WindowMouse(QTest::MouseAction action, QWidget* widget, Qt::MouseButton button,
                        Qt::KeyboardModifiers keys = {}, QPoint pos = QPoint())
{
    if (pos.isNull())
        pos = widget->rect().center();
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseEvent(action, window, button, keys, window->mapFromGlobal(widget->mapToGlobal(pos)));
}

// Generation-4 or generation-5 programs of those names.
inline CKesmoObject* Programs(int generation, std::initializer_list<const char*> names)
{
    CKesmoObject* object = generation == 4 ? static_cast<CKesmoObject*>(new CKes4ProgramFile) : new CKes5ProgramFile;
    for (const char* name : names)
        object->AddNewItem(name, nullptr);
    return object;
}

inline CObList* ListOf(std::initializer_list<CKesmoObject*> objects)
{
    auto* list = new CObList;
    for (CKesmoObject* object : objects)
        AddKesObjList(list, object, 1);
    return list;
}

// Item names of every object of the list, "group:item".
inline std::vector<std::string> ItemNames(CObList* list)
{
    std::vector<std::string> names;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        for (int i = 0; i < object->GetNameCount(); ++i)
            names.push_back(object->GetGroupName().str() + ":" + object->GetItemName(i).str());
    }
    return names;
}

// The program started in this process (its own settings, model type 2, the data folder in a
// scratch folder) with its catalog windows.
class CatalogWindows {
public:
    CatalogWindows() : pcLink({&store, &guard, &frame, nullptr}), host(pcLink), itemHost(pcLink)
    {
        ::setenv("KES_DOCUMENTS_DIR", folder.Path(), 1);
        store.values[{"View", "Calculator"}] = "2,0,-1,-1";
        InstallCatalogWindows(pcLink, &host);
        InstallItemWindows(pcLink, &itemHost);
        EXPECT_TRUE(pcLink.InitInstance());
        catalogs = pcLink.m_pCatalogTemplate;
        area = frame.frame->MdiArea();
    }
    ~CatalogWindows()
    {
        Flush();
        pcLink.ExitInstance();
        Flush();
        frame.frame.reset();
        Flush();
        SetCatalogHost(nullptr);
        SetItemWindowHost(nullptr);
        ::unsetenv("KES_DOCUMENTS_DIR");
    }

    // A new catalog window of that generation holding the list (null: empty).
    CCatalogDoc* NewCatalog(short generation, CObList* list = nullptr)
    {
        PendingHandOver handOver;
        handOver.nGeneration = generation;
        if (list)
            handOver.data = list;
        catalogs->SetPending(std::move(handOver));
        return static_cast<CCatalogDoc*>(catalogs->OpenDocumentFile(nullptr));
    }
    CMainFrame* MainFrame() const { return frame.frame.get(); }
    CObList* Clip() { return pcLink.GetClipList(); }
    CObList* Drop() { return pcLink.GetDropList(); }
    QString ModelPane() const { return frame.frame->ModelPane()->text(); }

    static CCatalogView* ViewOf(CCatalogDoc* document)
    {
        return dynamic_cast<CCatalogView*>(document->Views().front());
    }
    static std::vector<std::string> Lines(CCatalogDoc* document)
    {
        std::vector<std::string> lines;
        CCatalogListBox* list = ViewOf(document)->ListBox();
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
        return lines;
    }
    static void Select(CCatalogDoc* document, std::initializer_list<int> lines)
    {
        CCatalogListBox* list = ViewOf(document)->ListBox();
        list->clearSelection();
        for (int line : lines)
            list->item(line)->setSelected(true);
    }
    // Runs posted events and deferred deletions.
    static void Flush()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Answers the modal dialogs of type D as they show, one answer each, in order.
    template <class D>
    class DialogScript {
    public:
        explicit DialogScript(std::vector<std::function<void(D&)>> answers) : m_answers(std::move(answers))
        {
            QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
            m_timer.start(0);
        }
        ~DialogScript() { EXPECT_EQ(m_next, m_answers.size()) << "dialogs that never came"; }
        std::size_t Answered() const { return m_next; }

    private:
        void Poll()
        {
            if (m_next >= m_answers.size())
                return;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<D*>(widget);
                    dialog && dialog->isVisible() && !dialog->property("answeredByTest").toBool()) {
                    dialog->setProperty("answeredByTest", true);
                    m_answers[m_next++](*dialog);
                    return;
                }
        }
        std::vector<std::function<void(D&)>> m_answers;
        std::size_t m_next = 0;
        QTimer m_timer;
    };

    QtTestApplication app;
    CsvTestUi ui;
    ScratchFolder folder;
    MemorySettingsStore store;
    CatalogTestGuard guard;
    CatalogTestFrame frame;
    CPcLinkApp pcLink;
    CProgramCatalogHost host;
    CProgramItemHost itemHost;
    CPcMultiDocTemplate* catalogs = nullptr;
    QMdiArea* area = nullptr;
};

// Frees a list that a catalog-file function returned.
struct OwnedCatalog {
    explicit OwnedCatalog(CObList* owned) : list(owned) {}
    ~OwnedCatalog() { DestroyKesObjList(list); }
    OwnedCatalog(const OwnedCatalog&) = delete;
    OwnedCatalog& operator=(const OwnedCatalog&) = delete;
    CObList* list;
};
