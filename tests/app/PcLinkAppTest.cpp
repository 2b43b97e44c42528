/*
 * Takes CPcLinkApp through its start, its commands and its exit, with fakes for the main frame,
 * the instance guard and the dialogs and a memory store for the settings. The fakes return
 * scripted results and record what they were called with, and the tests compare those records
 * afterwards. The app is given plain pointers to them, so each test declares them before the app
 * and they outlive it; a null pointer stands for a service the test does without. InitInstance
 * acquires the guard and creates the frame, and ExitInstance writes the settings and releases the
 * guard, so most checks are placed around these two calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/browser/ImageRegistry.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppStrings.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen5/Kes5Addin.h"
#include "platform/Collections.h"
#include "tests/app/PcLinkAppTestStore.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace pc_link_app_test {

namespace {
// All calls go into one log, so comparing it with a list checks their order as well as their
// number. With createResult false the log still gets its "create" entry, which tells a failed
// creation from one that was never tried.
class FakeFrame : public IAppFrame {
public:
    bool CreateMainFrame() override
    {
        log.push_back("create");
        return createResult;
    }
    void ShowMainFrame() override { log.push_back("show"); }
    void SendFrameCommand(UINT id) override { log.push_back("command " + std::to_string(id)); }
    void ActivateMainFrame() override { log.push_back("activate"); }

    bool createResult = true;
    std::vector<std::string> log;
};

// Returns the scripted result and keeps the callback, so a test can play a later start by calling
// `activate` itself. The callback stays empty until Acquire has run.
class FakeGuard : public IInstanceGuard {
public:
    explicit FakeGuard(Result result) : result(result) {}
    Result Acquire(const CString& path, std::function<void(const CString&)> onActivate) override
    {
        handedPath = path;
        activate = std::move(onActivate);
        return result;
    }
    void Release() override { ++releases; }

    Result result;
    std::function<void(const CString& path)> activate;
    CString handedPath;
    int releases = 0;
};

class FakeDialogs : public IAppDialogs {
public:
    // An empty `chosen` plays a cancelled dialog. The path is overwritten in both cases, so the
    // result tells whether it counts.
    bool RunFileDialog(const PromptFileRequest& r, CString& path) override
    {
        request = r;
        path = chosen;
        return !chosen.IsEmpty();
    }
    void RunAboutBox() override { ++abouts; }
    // Fills in the answer even when `ok` is false. A caller that ignored the result would take
    // over cancelled values, and the cancel case below would fail.
    bool RunCommDialog(CommDialogFields& fields) override
    {
        shown = fields;
        fields = answer;
        return ok;
    }

    PromptFileRequest request;
    CString chosen;
    int abouts = 0;
    CommDialogFields shown, answer;
    bool ok = true;
};
} // namespace

TEST(PcLinkApp, StartsAndEndsInOrder)
{
    MemorySettingsStore store;
    store.values[{"View", "ToolBar"}] = "0";
    // Model type 3 with the keypad shown at 5,6. The model comes back from GetModelType, and the
    // shown keypad causes the second frame command.
    store.values[{"View", "Calculator"}] = "3,1,5,6";
    store.values[{"Recent File List", "File1"}] = "/d/old.cat";
    FakeFrame frame;
    FakeGuard guard(IInstanceGuard::FIRST);
    {
        CPcLinkApp app({&store, &guard, &frame, nullptr});
        EXPECT_EQ(GetPcLinkApp(), &app);
        // Has to come before InitInstance, which hands the named file to the guard and tries to
        // open it.
        app.SetArguments({"/d/named.cat"});
        ASSERT_TRUE(app.InitInstance());

        // The view settings reach the frame once it shows: toolbar hidden, keypad shown.
        EXPECT_EQ(frame.log, (std::vector<std::string>{"create", "show", "command 59392", "command 51011"}));
        EXPECT_EQ(app.GetModelType(), 3);
        EXPECT_EQ(app.GetMemoryKind(), MEMORY_MAIN);
        ASSERT_NE(app.GetClipList(), nullptr);
        ASSERT_NE(app.GetDropList(), nullptr);
        EXPECT_TRUE(app.GetClipList()->IsEmpty());
        ASSERT_NE(app.m_pPcRegistry, nullptr);
        ASSERT_NE(app.m_pCalculatorRegistry, nullptr);

        // Matching order: catalog, both browsers, text, image, grid.
        std::vector<int> ids;
        for (CPcMultiDocTemplate* t : app.DocManager().Templates())
            ids.push_back(t->GetResourceId());
        // The ids 132 and 130 each occur twice, so an id alone does not identify a template; the
        // next checks compare pointers by position.
        EXPECT_EQ(ids, (std::vector<int>{129, 132, 132, 130, 131, 130}));
        EXPECT_EQ(app.DocManager().Templates()[0], app.m_pCatalogTemplate);
        EXPECT_EQ(app.DocManager().Templates()[2], app.m_pPcBrowserTemplate);
        CString ext;
        ASSERT_TRUE(app.m_pCatalogTemplate->GetDocString(ext, CPcMultiDocTemplate::filterExt));
        EXPECT_STREQ(ext, ".cat");

        // The named file went to the catalog template, whose placeholder document refuses it.
        EXPECT_TRUE(app.m_pCatalogTemplate->Documents().empty());
        CString recent;
        // Recent files are numbered from 57616, and the result is 1 when the slot is filled. The
        // refused file did not join the list, so the stored one is still first.
        EXPECT_EQ(app.GetRecentFileName(57616, recent), 1);
        EXPECT_STREQ(recent, "/d/old.cat");

        // The named file is what a later start would hand to a running one.
        EXPECT_STREQ(guard.handedPath, "/d/named.cat");
        // A later start asks this one to come forward.
        ASSERT_TRUE(guard.activate);
        // An empty path asks only for the window to come forward; no file is opened.
        guard.activate(CString());
        EXPECT_EQ(frame.log.back(), "activate");

        // What a template was handed comes back when its placeholder document refuses to open.
        CObList* received = new CObList;
        app.m_pCatalogTemplate->SetPending({0, 4, OWNER_CATALOG, received, nullptr, nullptr});
        PendingHandOver untaken;
        // The refused open moves the pending data into `untaken` and leaves the template with
        // nothing pending. The list then belongs to the caller again, which is why the test
        // deletes it.
        EXPECT_EQ(app.m_pCatalogTemplate->OpenDocumentFile(nullptr, &untaken), nullptr);
        EXPECT_EQ(std::get<CObList*>(untaken.data), received);
        EXPECT_TRUE(app.m_pCatalogTemplate->Pending().IsEmpty());
        delete received;

        GetPcLinkApp()->SetModelType(2);
        app.m_settings.nCalculator = 2;
        // Written on exit as position and size: 405 - 5 = 400 wide and 306 - 6 = 300 high.
        app.m_settings.rcMainFrame = FrameRect{5, 6, 405, 306};
        app.AddToRecentFileList("/d/new.cat");
        EXPECT_EQ(app.ExitInstance(), 0);
        // The app object still exists here, so it is ExitInstance and not the destructor that
        // clears these pointers.
        EXPECT_EQ(app.GetClipList(), nullptr);
        EXPECT_EQ(app.m_pPcRegistry, nullptr);
        EXPECT_EQ(app.m_pCatalogTemplate, nullptr);
        EXPECT_EQ(guard.releases, 1);
    }
    EXPECT_EQ(GetPcLinkApp(), nullptr);
    EXPECT_EQ(store.flushes, 1);
    // The model is the one set before the exit, while the keypad state and position are still
    // those loaded at the start.
    EXPECT_EQ(store.Get("View", "Calculator"), "2,1,5,6");
    EXPECT_EQ(store.Get("View", "MainFrameRect"), "5,6,400,300");
    // No port settings were stored at the start, so the defaults are written out.
    EXPECT_EQ(store.Get("Option", "CommOption"), "COM1,38400,2");
    EXPECT_EQ(store.Get("Recent File List", "File1"), "/d/new.cat");
    EXPECT_EQ(store.Get("Recent File List", "File2"), "/d/old.cat");
}

TEST(PcLinkApp, ATemporaryFolderThatCannotBeMadeIsToldOnceAtStart)
{
    ScopedTempFolder temp;
    // rmdir removes only an empty folder; the check makes sure it is really gone before the app
    // starts.
    ASSERT_EQ(::rmdir(temp.Folder().Path().GetString()), 0);
    MemorySettingsStore store;
    FakeFrame frame;
    FakeGuard guard(IInstanceGuard::FIRST);
    // Messages are counted from here, so texts already recorded by the shared test interface do
    // not matter.
    const std::size_t before = TestUi().MessageTexts().size();
    TestUi().ExpectMessage();
    {
        CPcLinkApp app({&store, &guard, &frame, nullptr});
        // The start still succeeds: the missing folder is reported but does not stop the program.
        ASSERT_TRUE(app.InitInstance());
        const std::vector<CString> shown = TestUi().MessageTexts();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_NE(shown.back().Find("the temporary folder "), -1) << shown.back().GetString();
        app.ExitInstance();
    }
    TestUi().VerifyAndClear();
}

TEST(PcLinkApp, AStartThatStopsEarlyLeavesTheSettingsAlone)
{
    struct Case {
        IInstanceGuard::Result guard;
        bool frameCreates;
        int exitCode;
        bool settingsWritten;
        std::vector<std::string> frameLog;
    };
    // Handing over to a running instance is a normal end with code 0, while a failed guard gives
    // 1; neither touches the store or the frame. When only the frame fails, this instance already
    // holds the guard, so the settings are written although the code is 1.
    const Case cases[] = {
        {IInstanceGuard::OTHER_ACTIVATED, true, 0, false, {}},
        {IInstanceGuard::FAILED, true, 1, false, {}},
        {IInstanceGuard::FIRST, false, 1, true, {"create"}},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        store.values[{"View", "Calculator"}] = "2,0,1,1";
        FakeFrame frame;
        frame.createResult = c.frameCreates;
        FakeGuard guard(c.guard);
        CPcLinkApp app({&store, &guard, &frame, nullptr});
        app.SetArguments({"/d/x.cat"});
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.ExitInstance(), c.exitCode);
        EXPECT_EQ(app.ExitCode(), c.exitCode);
        EXPECT_EQ(frame.log, c.frameLog);
        EXPECT_EQ(store.flushes, c.settingsWritten ? 1 : 0);
        // One value is the Calculator entry put in above, so nothing was added. Nine counts that
        // entry together with the others that the exit writes.
        EXPECT_EQ(store.values.size(), c.settingsWritten ? 9u : 1u);
        // Release belongs to a successful Acquire: an instance that did not become the first has
        // nothing to give back.
        EXPECT_EQ(guard.releases, c.guard == IInstanceGuard::FIRST ? 1 : 0);
    }
}

TEST(PcLinkApp, CommunicationsAndFileDialog)
{
    struct Case {
        int model;
        bool ok;
        const char* port;
        DWORD baud;
        BYTE parity;
    };
    // The dialog's answer is the same each time. It is taken over only in the first case; a cancel
    // and model type 4 both leave the defaults in place.
    const Case cases[] = {
        {2, true, "COM4", 9600, 1},
        {2, false, "COM1", 38400, 2},
        {4, true, "COM1", 38400, 2},  // USB in model type 4: nothing changes
    };
    for (const Case& c : cases) {
        FakeDialogs dialogs;
        CPcLinkApp app({nullptr, nullptr, nullptr, &dialogs});
        CommDialogFields answer;
        answer.modelType = c.model;
        answer.port = "COM4";
        answer.baudRate = "9600";
        answer.parity = 1;
        dialogs.answer = answer;
        dialogs.ok = c.ok;
        // InitInstance is not called and there is no store, so the port settings are filled in
        // here from the default text.
        ParseCommOption(kDefaultCommOption, app.m_settings.comm);
        app.SetModelType(c.model);
        app.OnCommunications();
        // `shown` was copied before the answer replaced the fields, so it holds what the app
        // offered: the current settings, with the baud rate as text.
        EXPECT_STREQ(dialogs.shown.port, "COM1");
        EXPECT_STREQ(dialogs.shown.baudRate, "38400");
        EXPECT_EQ(dialogs.shown.modelType, c.model);
        EXPECT_STREQ(app.m_settings.comm.szComName, c.port) << c.model << c.ok;
        EXPECT_EQ(app.m_settings.comm.dwBaudRate, c.baud) << c.model << c.ok;
        EXPECT_EQ(app.m_settings.comm.byParity, c.parity) << c.model << c.ok;
    }

    FakeDialogs dialogs;
    CPcLinkApp app({nullptr, nullptr, nullptr, &dialogs});
    CString path;
    // Nothing is chosen yet, so this is the cancelled case: the result is 0 and the path stays
    // empty.
    EXPECT_EQ(app.PromptFileName(true, IDS_OPEN_FILTER, path), 0);
    EXPECT_TRUE(path.IsEmpty());
    // Without a folder of its own the dialog starts in the data folder.
    EXPECT_STREQ(dialogs.request.initialFolder, app.GetDataFolder());
    dialogs.chosen = "/d/picked.cat";
    EXPECT_EQ(app.PromptFileName(true, IDS_OPEN_FILTER, path, nullptr, "/d/"), 1);
    EXPECT_STREQ(path, "/d/picked.cat");
    EXPECT_STREQ(dialogs.request.defaultExtension, "cat");
    EXPECT_STREQ(dialogs.request.initialFolder, "/d/");
    app.OnAppAbout();
    EXPECT_EQ(dialogs.abouts, 1);
}

TEST(PcLinkApp, ObjectListGeneration)
{
    EXPECT_EQ(GetObListGeneration(nullptr), 0);
    CObList empty;
    EXPECT_EQ(GetObListGeneration(&empty), 0);
    // The casts give both elements the same type, without which the braced list would not compile.
    // The second object is a CKes4Equation in both rounds, so the round that starts with
    // CKes5Addin shows that the head of the list decides.
    for (CKesmoObject* first : {static_cast<CKesmoObject*>(new CKes4Equation), static_cast<CKesmoObject*>(new CKes5Addin)}) {
        CObList* list = new CObList;
        list->AddTail(first);
        list->AddTail(new CKes4Equation);
        EXPECT_EQ(GetObListGeneration(list), first->GetObjectVersion());
        DestroyKesObjList(list);
    }
}

namespace {
// A catalog that opens every path but those naming "broken", shown in a window of its own.
class OpeningDoc : public CDocument {
public:
    // Goes by the text of the path alone, so the files named in the test need not exist.
    bool OnOpenDocument(const char* path) override { return std::string(path).find("broken") == std::string::npos; }
};
class OpeningView : public CView {
public:
    bool PostViewMessage(const ViewMessage&) override { return false; }
    // The view deletes itself, so it must be made with new, as the factory below does, and not be
    // used after this call.
    void DestroyFrame() override { delete this; }
};
} // namespace

TEST(PcLinkApp, FilesThatOpenJoinTheRecentFilesByTheirWholePath)
{
    FakeFrame frame;
    FakeGuard guard(IInstanceGuard::FIRST);
    CPcLinkApp app({nullptr, &guard, &frame, nullptr});
    // Set before InitInstance so that catalogs open with these classes instead of the placeholder
    // document that refuses every file.
    app.SetTemplateFactories(
        TEMPLATE_CATALOG, [] { return std::make_unique<OpeningDoc>(); },
        [](CDocument&) -> CView* { return new OpeningView; });
    ASSERT_TRUE(app.InitInstance());
    const std::string here = std::filesystem::current_path().string();

    struct Case {
        const char* path;
        bool opens;
        std::string first;  // the first recent file afterwards
        size_t documents;
    };
    // The rows run in order on one app, and each builds on the state left by the one before. A
    // relative path is completed with the current folder, and "/d/x/../one.cat" is reduced to
    // "/d/one.cat", so it finds the open document: the count stays 2, but the file moves back to
    // the front. A path that does not open changes neither the list nor the count.
    const Case cases[] = {
        {"/d/one.cat", true, "/d/one.cat", 1},
        {"rel/two.cat", true, here + "/rel/two.cat", 2},
        {"/d/broken.cat", false, here + "/rel/two.cat", 2},
        {"/d/x/../one.cat", true, "/d/one.cat", 2},  // the same file, already open
        {"", false, "/d/one.cat", 2},
    };
    for (const Case& c : cases) {
        CDocument* document = app.OpenDocumentFile(c.path);
        EXPECT_EQ(document != nullptr, c.opens) << c.path;
        CString first;
        app.GetRecentFileName(57616, first);
        EXPECT_EQ(first.str(), c.first) << c.path;
        EXPECT_EQ(app.m_pCatalogTemplate->Documents().size(), c.documents) << c.path;
    }
    CString second;
    ASSERT_EQ(app.GetRecentFileName(57617, second), 1);
    EXPECT_EQ(second.str(), here + "/rel/two.cat");
    // Reopening one.cat moved its entry instead of adding another, so two files fill two slots and
    // the third is empty.
    EXPECT_EQ(app.GetRecentFileName(57618, second), 0);

    // A file handed over by a later start opens as one named here does.
    ASSERT_TRUE(guard.activate);
    guard.activate("/d/three.cat");
    EXPECT_EQ(app.m_pCatalogTemplate->Documents().size(), 3u);
    CString first;
    app.GetRecentFileName(57616, first);
    EXPECT_EQ(first.str(), "/d/three.cat");
    app.ExitInstance();
}

}  // namespace pc_link_app_test
