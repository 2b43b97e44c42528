/*
 * Builds documents and views for a main frame under test and plays the user in save prompts. Each
 * of six templates makes documents that pick up pending data from their template, and views that
 * join the frame when one exists. The save mode belongs to the application, so an answer for all
 * documents given at one prompt governs the documents asked after it. Prompts run modally, which
 * is why a timer started beforehand has to answer them.
 */
#include "tests/app/MainFrameTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "app/MainFrame.h"
#include "app/PcLinkAppRules.h"
#include "app/shell/SaveConfirmDlg.h"
#include "data/KesObjList.h"
#include "platform/ByteBlock.h"
#include "platform/Types.h"
#include "platform/UserInterface.h"

namespace {
// Entry i goes with entry i of kResourceIds, and Template() uses the kind's number as the same
// index, so the order must match DocTemplateKind.
const char* const kDocStrings[] = {
    "\nCatlg\nKESMO object file\nKESMO file (*.cat;*.kes)\n.cat\nKESMO.object.file\nKESMO object file\n",
    "\nText\n",
    "\nImage\nImage file\nBitmap file (*.bmp;*.dib;*.tif;*.pcx)\n.bmp\n",
    "\nText\n",
    "\n\n\n(*.g1r;*.g1s)\n.g1r\n",
    "\n\n\n(*.g1r;*.g1s)\n.g1r\n",
};
const int kResourceIds[] = {129, 130, 131, 130, 132, 132};
} // namespace

RecordingDoc::~RecordingDoc()
{
    DestroyKesObjList(list);
    delete dib;
}

bool RecordingDoc::OnNewDocument()
{
    // Refusing comes before TakePending, so a document that fails to open takes no pending data.
    if (m_app.refuseNew)
        return false;
    PendingHandOver handOver = GetDocTemplate()->TakePending();
    generation = handOver.nGeneration;
    // At most one of the two alternatives is held; its pointer then belongs to this document,
    // whose destructor frees it.
    if (CObList** taken = std::get_if<CObList*>(&handOver.data))
        list = *taken;
    if (CByteBlock** taken = std::get_if<CByteBlock*>(&handOver.data))
        dib = *taken;
    return true;
}

bool RecordingDoc::SaveModified()
{
    if (!IsModified())
        return true;
    // A reference, so that an answer for all documents outlives this call: after "save all" on one
    // document, the next modified one is counted in saves without a prompt.
    int& mode = m_app.SaveMode();
    int answer = IDCANCEL;
    switch (mode) {
    case SAVEMODE_CLOSE_ALL:
        return true;
    case SAVEMODE_SAVE_ALL:
        ++saves;
        return true;
    case SAVEMODE_PROMPT: {
        CSaveConfirmDlg prompt(GetMainFrame());
        prompt.SetMessage("Save changes to " + GetTitle() + "?");
        answer = prompt.DoModal();
        if (answer == SAVECONFIRM_ALL_SAVE) {
            mode = SAVEMODE_SAVE_ALL;
            answer = IDYES;
        } else if (answer == SAVECONFIRM_ALL_CLOSE) {
            mode = SAVEMODE_CLOSE_ALL;
            return true;
        }
        break;
    }
    default:
        answer = UserInterface().MessageBox("Save changes to " + GetTitle() + "?", MB_YESNOCANCEL, 0);
        break;
    }
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        ++saves;
    return true;
}

bool RecordingDoc::OnUpdateCommand(CCmdUI& state)
{
    if (state.id != ID_FILE_SAVE)
        return false;
    state.enabled = IsModified();
    return true;
}

bool RecordingDoc::OnCommand(unsigned id)
{
    if (id != ID_FILE_SAVE)
        return false;
    ++saves;
    SetModifiedFlag(false);
    return true;
}

FrameTestApp::FrameTestApp(int type) : modelType(type)
{
    settings.nToolBar = 1;
    settings.nStatusBar = 1;
    settings.nCalculator = type;
    settings.comm = {{'C', 'O', 'M', '1'}, BaudRateForModelType(type), PARITY_CODE_NONE};
    for (int i = 0; i < 6; ++i) {
        m_templates.push_back(std::make_unique<CPcMultiDocTemplate>(
            kResourceIds[i], kDocStrings[i], [this] { return std::make_unique<RecordingDoc>(*this); },
            [](CDocument&) -> CView* {
                auto* view = new FrameTestView;
                if (CMainFrame* frame = GetMainFrame())
                    frame->AddDocumentWindow(view);
                return view;
            }));
    }
}

FrameTestApp::~FrameTestApp()
{
    // Views still on screen leave their documents before the templates go.
    for (auto& docTemplate : m_templates) {
        // Closing shrinks the list being read, so the last document is looked up afresh on each
        // pass.
        while (!docTemplate->Documents().empty())
            docTemplate->Documents().back()->OnCloseDocument();
    }
    // Carries out pending deleteLater calls now, while the application's members still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CPcMultiDocTemplate* FrameTestApp::Template(DocTemplateKind kind)
{
    return m_templates.at(size_t(kind)).get();
}

RecordingDoc* FrameTestApp::NewDocument(DocTemplateKind kind, bool modified)
{
    // The cast holds because the template's factory makes nothing but RecordingDoc.
    auto* document = static_cast<RecordingDoc*>(Template(kind)->OpenDocumentFile(nullptr));
    if (document)
        document->SetModifiedFlag(modified);
    return document;
}

SavePromptAnswerer::SavePromptAnswerer(std::deque<int> queued) : answers(std::move(queued))
{
    // DoModal blocks the code that opened the prompt, but its event loop still fires timers, so
    // polling every 5 ms finds the dialog.
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* prompt = qobject_cast<CSaveConfirmDlg*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible())
            return;
        shown.push_back(prompt->MessageLabel()->text());
        // An empty queue answers Cancel, so an unexpected prompt does not hang the test.
        const int answer = answers.empty() ? SAVECONFIRM_CANCEL : answers.front();
        if (!answers.empty())
            answers.pop_front();
        prompt->Button(answer)->click();
    });
    m_timer.start();
}

SavePromptAnswerer::~SavePromptAnswerer()
{
    m_timer.stop();
}
