// Catalog windows for tests: a main-window stand-in (an MDI area), the catalog template, the host
// the catalogs reach the application through, and real generation-4 and generation-5 objects.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/catalog/CatalogDoc.h"
#include "app/catalog/CatalogFrame.h"
#include "app/catalog/CatalogHost.h"
#include "app/catalog/CatalogListBox.h"
#include "app/catalog/CatalogView.h"
#include "app/shell/DocTemplate.h"
#include "common/link/ConnectDevice.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen5/Kes5ProgramFile.h"
#include "tests/csv/CsvTestUi.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"

inline const char* const kCatalogDocString =
    "\nCatlg\nKESMO object file\nKESMO file (*.cat;*.kes)\n.cat\nKESMO.object.file\nKESMO object file\n";

class TestCatalogHost : public ICatalogHost {
public:
    ~TestCatalogHost() override
    {
        ResetKesObjList(&clip);
        ResetKesObjList(&drop);
    }
    CObList* ClipList() override { return &clip; }
    CObList* DropList() override { return &drop; }
    int GetDropItemCount() override { return dropCount; }
    void SetDropItemCount(int count) override { dropCount = count; }
    int GetModelType() override { return modelType; }
    int GetSaveMode() override { return saveMode; }
    void SetSaveMode(int mode) override { saveMode = mode; }
    int SavePrompt(const CString& question) override
    {
        prompts.push_back(question);
        if (promptAnswers.empty()) {
            ADD_FAILURE() << "unexpected save prompt: " << question.GetString();
            return IDCANCEL;
        }
        const int answer = promptAnswers.front();
        promptAnswers.pop_front();
        return answer;
    }
    CPcMultiDocTemplate* CatalogTemplate() override { return catalogs; }
    CPcMultiDocTemplate* ItemTemplate(int) override { return nullptr; }
    void SetModelPane(const CString& text) override { pane = text; }
    void FillSerialRun(tagCONNECT_DEVICE& device) override { std::strcpy(device.comm.szComName, "COM1"); }
    CString DataFolder() override { return dataFolder; }
    void ArrangeWindows(int id) override { arranged.push_back(id); }

    CObListEx clip;
    CObListEx drop;
    int dropCount = 0;
    int modelType = 2;
    int saveMode = 0;
    std::deque<int> promptAnswers;
    std::vector<CString> prompts;
    CPcMultiDocTemplate* catalogs = nullptr;
    CString pane;
    CString dataFolder;
    std::vector<int> arranged;
};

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

class CatalogWindows {
public:
    CatalogWindows()
    {
        area.resize(1200, 800);
        area.show();
        catalogs = std::make_unique<CPcMultiDocTemplate>(
            129, kCatalogDocString, [] { return std::make_unique<CCatalogDoc>(); },
            [this](CDocument& document) { return CreateCatalogWindow(document, &area); });
        host.catalogs = catalogs.get();
        host.dataFolder = folder.Path();
        SetCatalogHost(&host);
    }
    ~CatalogWindows()
    {
        host.catalogs = nullptr;
        catalogs.reset();
        Flush();
        SetCatalogHost(nullptr);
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
    TestCatalogHost host;
    QMdiArea area;
    std::unique_ptr<CPcMultiDocTemplate> catalogs;
};
