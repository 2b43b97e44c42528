/*
 * Checks how document templates and the manager above them open, number, message and close
 * documents. MakeTemplate gives a template one factory for documents and one for views; the test
 * documents pick up pending hand-overs in OnNewDocument, and the views record the messages that
 * reach them. The first tests rate paths with MatchDocType, without any documents. Windows are
 * freed by Qt's deferred deletion, so the tests call DeleteLaterWindows while the application
 * still exists. CatalogDoc's failure switches are static, so a test that sets one must set it
 * back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>

#include "app/shell/DocTemplate.h"
#include "app/shell/QtView.h"
#include "data/KesmoObject.h"
#include "platform/Collections.h"
#include "tests/qt/QtTestApplication.h"

namespace doc_template_test {

namespace {
// The fields are separated by newlines and found by position, so an empty one keeps its place. The
// second is the base of untitled titles, the fourth the filter label and the fifth the extension.
const char* const kCatalogDocString =
    "\nCatlg\nKESMO object file\nKESMO file (*.cat;*.kes)\n.cat\nKESMO.object.file\nKESMO object file\n";
const char* const kImageDocString = "\nImage\nImage file\nBitmap file (*.bmp;*.dib;*.tif;*.pcx)\n.bmp\n";

// The rating is 5 for a path that is already open, 4 for an extension found in the filter and 3
// for the rest. openIndex is the position among the open paths, or -1 if the path is not there.
struct MatchCase {
    const char* what;
    const char* path;
    const char* filter;
    int expected;
    int openIndex;
};

class MatchDocTypeCases : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchDocTypeCases, RatesThePath)
{
    const MatchCase& c = GetParam();
    const std::vector<CString> open = {"/data/first.cat", "/data/second.kes"};
    // 99 is neither an index in the list nor -1, so a case passes only if MatchDocType sets the
    // value itself.
    int openIndex = 99;
    EXPECT_EQ(MatchDocType(c.path, open, c.filter, openIndex), c.expected) << c.what;
    EXPECT_EQ(openIndex, c.openIndex) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Catalog, MatchDocTypeCases,
    ::testing::Values(
        MatchCase{"exactly the path of an open document", "/data/second.kes", "KESMO file (*.cat;*.kes)", 5, 1},
        MatchCase{"the same path in other letter case is not open", "/data/First.cat", "KESMO file (*.cat;*.kes)", 4, -1},
        MatchCase{"capital extension", "/data/new.CAT", "KESMO file (*.cat;*.kes)", 4, -1},
        MatchCase{".kes", "/data/new.kes", "KESMO file (*.cat;*.kes)", 4, -1},
        MatchCase{".ca occurs inside the filter name", "/data/new.ca", "KESMO file (*.cat;*.kes)", 4, -1},
        MatchCase{"another type", "/data/new.txt", "KESMO file (*.cat;*.kes)", 3, -1},
        MatchCase{"no dot", "/data/catalog", "KESMO file (*.cat;*.kes)", 3, -1},
        MatchCase{"a dot in a folder only", "/data.cat/file", "KESMO file (*.cat;*.kes)", 3, -1},
        MatchCase{"a template without a file type", "/data/new.cat", "", 3, -1},
        MatchCase{"an open document matches without a file type", "/data/first.cat", "", 5, 0}));

// A view that records the messages that reach it.
class RecordingView : public QWidget, public CQtView {
public:
    // QWidget is the first base and is already constructed here, so passing this to CQtView as a
    // widget is valid.
    RecordingView() : CQtView(this) {}
    void OnViewMessage(const ViewMessage& message) override { received.push_back(message); }
    void OnInitialUpdate() override { ++initialUpdates; }
    std::vector<ViewMessage> received;
    int initialUpdates = 0;
};

// A catalog takes a handed-over object list; an item window takes a data object with its owner.
class CatalogDoc : public CDocument {
public:
    bool OnNewDocument() override
    {
        // The kind is looked at before anything is taken, because TakePending empties the slot. An
        // object meant for another kind of document stays there; an empty hand-over is taken and
        // gives a null list with generation 0.
        if (std::holds_alternative<CObList*>(GetDocTemplate()->Pending().data) ||
            std::holds_alternative<std::monostate>(GetDocTemplate()->Pending().data)) {
            const PendingHandOver handOver = GetDocTemplate()->TakePending();
            generation = handOver.nGeneration;
            // The document owns the list from here on, so the caller must have created it with new
            // and must not delete it.
            list.reset(std::holds_alternative<CObList*>(handOver.data) ? std::get<CObList*>(handOver.data) : nullptr);
        }
        return !failNew;
    }
    bool OnOpenDocument(const char*) override { return !failOpen; }
    std::unique_ptr<CObList> list;
    int generation = 0;
    // Static, because a test has no document to configure before the template creates one.
    static inline bool failNew = false;
    static inline bool failOpen = false;
};

class ItemDoc : public CDocument {
public:
    bool OnNewDocument() override
    {
        // Only a data object is taken, and the document keeps plain pointers to it, its owner and
        // its source list without owning them. If nothing is taken, the defaults of null and -1
        // show it.
        if (std::holds_alternative<CKesmoObject*>(GetDocTemplate()->Pending().data)) {
            const PendingHandOver handOver = GetDocTemplate()->TakePending();
            object = std::get<CKesmoObject*>(handOver.data);
            item = handOver.nItem;
            ownerKind = handOver.nOwnerKind;
            owner = handOver.pOwnerDoc;
            source = handOver.pSourceList;
        }
        return true;
    }
    CKesmoObject* object = nullptr;
    int item = -1;
    int ownerKind = -1;
    CDocument* owner = nullptr;
    CObList* source = nullptr;
};

// If views is given, it collects a plain pointer to each view the template creates. The factory
// keeps the pointer to the vector, so the vector must live as long as documents are opened, and
// its entries dangle once their windows are deleted.
template <class Doc>
std::unique_ptr<CPcMultiDocTemplate> MakeTemplate(const char* docString, std::vector<RecordingView*>* views = nullptr)
{
    return std::make_unique<CPcMultiDocTemplate>(
        129, docString, [] { return std::make_unique<Doc>(); },
        [views](CDocument&) -> CView* {
            auto* view = new RecordingView;
            if (views)
                views->push_back(view);
            return view;
        });
}

void DeleteLaterWindows()
{
    // deleteLater only posts an event, and processEvents does not deliver that kind outside a
    // running loop, so it is sent explicitly. The null receiver means every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DocTemplate, UntitledDocumentsAreNumberedFromTheCounter)
{
    QtTestApplication application;
    auto catalogs = MakeTemplate<CatalogDoc>(kCatalogDocString);
    // For a template, a null path means a new untitled document.
    CDocument* first = catalogs->OpenDocumentFile(nullptr);
    CDocument* second = catalogs->OpenDocumentFile(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTitle(), "Catlg1");
    EXPECT_EQ(second->GetTitle(), "Catlg2");
    EXPECT_EQ(catalogs->GetUntitledCount(), 2);

    // A document that fails to start is not counted; a reset counter starts again at 1.
    CatalogDoc::failNew = true;
    EXPECT_EQ(catalogs->OpenDocumentFile(nullptr), nullptr);
    CatalogDoc::failNew = false;
    EXPECT_EQ(catalogs->GetUntitledCount(), 2);
    EXPECT_EQ(catalogs->Documents().size(), 2u);
    // The counter holds the last number used, so 0 leads to 1. The title Catlg1 now exists twice,
    // because titles are not compared with those of open documents.
    catalogs->SetUntitledCount(0);
    EXPECT_EQ(catalogs->OpenDocumentFile(nullptr)->GetTitle(), "Catlg1");

    // A template whose document string names nothing.
    auto browsers = MakeTemplate<CatalogDoc>("\n\n\n(*.g1r;*.g1s)\n.g1r\n");
    // With an empty second field there is no base name, and the title is "Untitled" without a
    // number.
    EXPECT_EQ(browsers->OpenDocumentFile(nullptr)->GetTitle(), "Untitled");
    CString part;
    EXPECT_TRUE(browsers->GetDocString(part, CPcMultiDocTemplate::filterExt));
    EXPECT_EQ(part, ".g1r");
    // The string ends after its fifth field, so asking for a later one returns false.
    EXPECT_FALSE(browsers->GetDocString(part, CPcMultiDocTemplate::regFileTypeName));
    // The templates go first, so that the deletions of their windows are already queued when
    // DeleteLaterWindows sends them.
    catalogs.reset();
    browsers.reset();
    DeleteLaterWindows();
}

TEST(DocTemplate, HandOverIsTakenOnceByTheRightKindOfDocument)
{
    QtTestApplication application;
    auto catalogs = MakeTemplate<CatalogDoc>(kCatalogDocString);
    auto texts = MakeTemplate<ItemDoc>("\nText\n");

    // On the heap because the catalog that takes the list also deletes it. The object and source
    // list further down can be on the stack, since ItemDoc only points at them.
    auto* received = new CObList;
    PendingHandOver handOver;
    handOver.nGeneration = 5;
    handOver.data = received;
    catalogs->SetPending(handOver);
    auto* catalog = static_cast<CatalogDoc*>(catalogs->OpenDocumentFile(nullptr));
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->list.get(), received);
    EXPECT_EQ(catalog->generation, 5);
    EXPECT_TRUE(catalogs->Pending().IsEmpty());
    // The next new catalog starts empty instead of sharing the list.
    auto* empty = static_cast<CatalogDoc*>(catalogs->OpenDocumentFile(nullptr));
    EXPECT_EQ(empty->list, nullptr);
    EXPECT_EQ(empty->generation, 0);

    // An item window takes its object, item, owner and source list.
    CKesmoObject object;
    CObList source;
    PendingHandOver item;
    item.nItem = 3;
    item.nGeneration = 7;
    item.nOwnerKind = OWNER_PC_BROWSER;
    item.data = &object;
    item.pOwnerDoc = catalog;
    item.pSourceList = &source;
    texts->SetPending(item);
    auto* text = static_cast<ItemDoc*>(texts->OpenDocumentFile(nullptr));
    EXPECT_EQ(text->object, &object);
    EXPECT_EQ(text->item, 3);
    EXPECT_EQ(text->ownerKind, OWNER_PC_BROWSER);
    EXPECT_EQ(text->owner, catalog);
    EXPECT_EQ(text->source, &source);

    // A list handed to a text window is not its kind: it comes back to the caller, untaken.
    CObList wrongKind;
    PendingHandOver list;
    list.data = &wrongKind;
    texts->SetPending(list);
    PendingHandOver untaken;
    // The document still opens when the hand-over is of the wrong kind. The template's slot is
    // emptied all the same, so a later document cannot pick the list up.
    text = static_cast<ItemDoc*>(texts->OpenDocumentFile(nullptr, &untaken));
    EXPECT_EQ(text->object, nullptr);
    EXPECT_EQ(std::get<CObList*>(untaken.data), &wrongKind);
    EXPECT_TRUE(texts->Pending().IsEmpty());
    catalogs.reset();
    texts.reset();
    DeleteLaterWindows();
}

TEST(DocTemplate, PostToAllViewsQueuesOneMessagePerView)
{
    QtTestApplication application;
    std::vector<RecordingView*> views;
    auto texts = MakeTemplate<ItemDoc>("\nText\n", &views);
    EXPECT_EQ(texts->PostToAllViews(0x1600, 3, 0), 0);

    texts->OpenDocumentFile(nullptr);
    CDocument* second = texts->OpenDocumentFile(nullptr);
    auto* extra = new RecordingView;
    // A view added by hand does not go through the template's opening steps, so its initial update
    // count stays 0.
    second->AddView(extra);
    views.push_back(extra);
    for (RecordingView* view : views)
        EXPECT_EQ(view->initialUpdates, view == extra ? 0 : 1);

    // The return value counts views, not documents: two documents with two views and one give 3.
    EXPECT_EQ(texts->PostToAllViews(0x1600, 4, -1), 3);
    EXPECT_EQ(texts->PostToAllViews(0x1900, 0, 0), 3);
    for (RecordingView* view : views)
        EXPECT_TRUE(view->received.empty());  // queued, not sent
    QCoreApplication::processEvents();
    for (RecordingView* view : views) {
        ASSERT_EQ(view->received.size(), 2u);
        EXPECT_EQ(view->received[0].message, 0x1600u);
        EXPECT_EQ(view->received[0].wParam, 4u);
        EXPECT_EQ(view->received[0].lParam, -1);
        EXPECT_EQ(view->received[1].message, 0x1900u);
    }

    // A view closed before its message arrives never gets it.
    texts->PostToAllViews(0x1600, 5, 0);
    // Qt drops the events still queued for a destroyed object. The views vector now holds a
    // dangling pointer to extra, so only views[0] is read after this.
    delete extra;
    QCoreApplication::processEvents();
    // Two messages from before and this one make 3.
    EXPECT_EQ(views[0]->received.size(), 3u);
    texts.reset();
    DeleteLaterWindows();
}

TEST(DocTemplate, DocumentsCloseWithTheirLastWindow)
{
    QtTestApplication application;
    std::vector<RecordingView*> views;
    auto catalogs = MakeTemplate<CatalogDoc>(kCatalogDocString, &views);
    CDocument* document = catalogs->OpenDocumentFile(nullptr);
    ASSERT_EQ(views.size(), 1u);
    auto* second = new RecordingView;
    document->AddView(second);
    // One of the two windows goes and the document stays; it leaves the template's list only with
    // the second.
    delete views[0];
    ASSERT_EQ(catalogs->Documents().size(), 1u);
    delete second;
    EXPECT_TRUE(catalogs->Documents().empty());

    // Closing a document closes its windows (later, from the event loop).
    document = catalogs->OpenDocumentFile(nullptr);
    // A QPointer turns null when its widget is destroyed, so it can be checked after the deletion,
    // where a plain pointer could not.
    QPointer<QWidget> window = views.back();
    document->OnCloseDocument();
    // The document is gone at once, while its window waits for the deferred deletion.
    EXPECT_TRUE(catalogs->Documents().empty());
    DeleteLaterWindows();
    EXPECT_TRUE(window.isNull());
}

TEST(DocManager, OpeningAnOpenPathActivatesItsDocument)
{
    QtTestApplication application;
    auto catalogs = MakeTemplate<CatalogDoc>(kCatalogDocString);
    auto images = MakeTemplate<CatalogDoc>(kImageDocString);
    CDocManager manager;
    // The manager gets plain pointers and the test keeps ownership. The order of adding matters:
    // the first template takes the paths that match no type.
    manager.AddDocTemplate(catalogs.get());
    manager.AddDocTemplate(images.get());

    CDocument* catalog = manager.OpenDocumentFile("/data/values.cat");
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->GetDocTemplate(), catalogs.get());
    EXPECT_EQ(catalog->GetPathName(), "/data/values.cat");
    EXPECT_EQ(catalog->GetTitle(), "values.cat");
    EXPECT_EQ(manager.OpenDocumentFile("/data/values.cat"), catalog);
    EXPECT_EQ(catalogs->Documents().size(), 1u);
    // A document opened from a path is titled after its file and uses up no untitled number.
    EXPECT_EQ(catalogs->GetUntitledCount(), 0);

    // Another letter case is another file; a picture goes to the image template; a path of no known
    // type goes to the first template.
    CDocument* other = manager.OpenDocumentFile("/data/Values.cat");
    EXPECT_NE(other, catalog);
    EXPECT_EQ(catalogs->Documents().size(), 2u);
    EXPECT_EQ(manager.OpenDocumentFile("/data/screen.BMP")->GetDocTemplate(), images.get());
    EXPECT_EQ(manager.OpenDocumentFile("/data/readme")->GetDocTemplate(), catalogs.get());

    // A file that cannot be read leaves no document behind.
    CatalogDoc::failOpen = true;
    EXPECT_EQ(manager.OpenDocumentFile("/data/broken.cat"), nullptr);
    CatalogDoc::failOpen = false;
    // The three are values.cat, Values.cat and readme; the failed broken.cat is not among them.
    EXPECT_EQ(catalogs->Documents().size(), 3u);
    // For the manager a null path opens nothing, unlike for a template, where it starts a new
    // document.
    EXPECT_EQ(manager.OpenDocumentFile(nullptr), nullptr);
    catalogs.reset();
    images.reset();
    DeleteLaterWindows();
}
} // namespace

}  // namespace doc_template_test
