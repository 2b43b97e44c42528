/*
 * Runs the application object's life from InitInstance to ExitInstance. Start-up takes the
 * instance lock first, then loads the settings, builds the code tables, the two lists, the
 * templates and the registries, and creates the frame after these. Each step leaves a flag or a
 * pointer behind, and shut-down reads those to undo just what was reached, so a start that stops
 * half-way can use the same ExitInstance. Opened documents pass through OpenDocumentFile, which
 * ties the document manager to the recent files.
 */
#include "app/PcLinkApp.h"

#include "app/Commands.h"
#include "app/PcLinkAppStrings.h"
#include "app/browser/ImageRegistry.h"
#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "platform/Paths.h"
#include "platform/QuitRequest.h"

namespace {
CPcLinkApp* theApp = nullptr;

struct TemplateRow {
    int resourceId;
    const char* docString;
};
// In DocTemplateKind order.
constexpr TemplateRow kTemplates[TEMPLATE_COUNT] = {
    {129, "\nCatlg\nKESMO object file\nKESMO file (*.cat;*.kes)\n.cat\nKESMO.object.file\nKESMO object file\n"},
    {130, "\nText\n"},
    {131, "\nImage\nImage file\nBitmap file (*.bmp;*.dib;*.tif;*.pcx)\n.bmp\n"},
    {130, "\nText\n"},
    {132, "\n\n\n(*.g1r;*.g1s)\n.g1r\n"},
    {132, "\n\n\n(*.g1r;*.g1s)\n.g1r\n"},
};
// The order in which documents are matched against a path.
constexpr DocTemplateKind kMatchOrder[TEMPLATE_COUNT] = {
    TEMPLATE_CATALOG, TEMPLATE_CALCULATOR_BROWSER, TEMPLATE_PC_BROWSER,
    TEMPLATE_TEXT, TEMPLATE_IMAGE, TEMPLATE_GRID,
};
} // namespace

int DocTemplateResourceId(DocTemplateKind kind)
{
    return kind >= 0 && kind < TEMPLATE_COUNT ? kTemplates[kind].resourceId : 0;
}

const char* DocTemplateDocString(DocTemplateKind kind)
{
    return kind >= 0 && kind < TEMPLATE_COUNT ? kTemplates[kind].docString : "";
}

CPcLinkApp* GetPcLinkApp()
{
    return theApp;
}

int GetObListGeneration(CObList* list)
{
    if (!list || list->IsEmpty())
        return 0;
    // A head object of another type counts as generation 0, the same answer as an empty list.
    auto* object = dynamic_cast<CKesmoObject*>(list->GetHead());
    return object ? object->GetObjectVersion() : 0;
}

CPcLinkApp::CPcLinkApp(const Services& services) : m_services(services)
{
    RegisterPcLinkAppStrings();
    theApp = this;
}

CPcLinkApp::~CPcLinkApp()
{
    // During destruction the virtual call resolves to this class's ExitInstance; an override in a
    // derived class no longer runs here.
    if (m_bInitRan && !m_bExitRan)
        ExitInstance();
    DestroyDocTemplates();
    // A newer application object may have taken the pointer over, and its registration must
    // survive this one's end.
    if (theApp == this)
        theApp = nullptr;
}

void CPcLinkApp::SetTemplateFactories(DocTemplateKind kind, CPcMultiDocTemplate::DocumentFactory document,
                                      CPcMultiDocTemplate::ViewFactory view)
{
    if (kind >= 0 && kind < TEMPLATE_COUNT)
        m_factories[kind] = {std::move(document), std::move(view)};
}

// Reduces the guard's answer to go on or stop. No guard and FAILED both stop with exit code 1;
// OTHER_ACTIVATED stops with 0, since the running instance has taken the request.
bool CPcLinkApp::CheckPreviousInstance()
{
    if (!m_services.instance) {
        m_nExitCode = 1;
        return false;
    }
    IAppFrame* frame = m_services.frame;
    // A file named to a later start opens here, with the usual error when it cannot.
    switch (m_services.instance->Acquire(CommandLinePath(m_arguments), [this, frame](const CString& path) {
        // This callback can run long after the function has returned and holds plain pointers to
        // the application and the frame, so both must live as long as the guard may call it.
        if (frame)
            frame->ActivateMainFrame();
        if (!path.IsEmpty())
            OpenDocumentFile(path);
    })) {
    case IInstanceGuard::FIRST:
        // BeginEnding and ExitInstance both test this flag, so whichever comes first releases the
        // lock and the other skips it.
        m_bInstanceHeld = true;
        return true;
    case IInstanceGuard::OTHER_ACTIVATED:
        m_nExitCode = 0;
        return false;
    default:
        m_nExitCode = 1;
        return false;
    }
}

void CPcLinkApp::LoadSettings()
{
    int debugMode = 0;
    if (m_services.settings) {
        m_recentFiles.Read(*m_services.settings);
        LoadAppSettings(*m_services.settings, m_settings, debugMode);
    } else {
        // Without a store every value takes its default.
        struct EmptyStore : ISettingsStore {
            // Answering false for each key makes LoadAppSettings fall back to its defaults, so
            // those stay defined in one place.
            bool Read(const char*, const char*, CString&) const override { return false; }
            void Write(const char*, const char*, const CString&) override {}
            void Remove(const char*, const char*) override {}
            bool Flush() override { return true; }
        } empty;
        LoadAppSettings(empty, m_settings, debugMode);
    }
    SetDebugMode(debugMode);
}

void CPcLinkApp::SaveSettings()
{
    if (!m_services.settings)
        return;
    SaveAppSettings(*m_services.settings, m_settings);
    m_recentFiles.Write(*m_services.settings);
    // Flush comes after both writes so that it covers the settings and the recent files together.
    m_services.settings->Flush();
}

void CPcLinkApp::CreateDocTemplates()
{
    // Templates are created in enum order, which lets kind index both kTemplates and this array,
    // but are registered in kMatchOrder. The array carries them from one order to the other.
    CPcMultiDocTemplate* made[TEMPLATE_COUNT] = {};
    for (int kind = 0; kind < TEMPLATE_COUNT; ++kind) {
        const Factories& factories = m_factories[kind];
        m_templates.push_back(std::make_unique<CPcMultiDocTemplate>(
            kTemplates[kind].resourceId, kTemplates[kind].docString, factories.document, factories.view));
        made[kind] = m_templates.back().get();
    }
    m_pCatalogTemplate = made[TEMPLATE_CATALOG];
    m_pTextTemplate = made[TEMPLATE_TEXT];
    m_pImageTemplate = made[TEMPLATE_IMAGE];
    m_pGridTemplate = made[TEMPLATE_GRID];
    m_pCalculatorBrowserTemplate = made[TEMPLATE_CALCULATOR_BROWSER];
    m_pPcBrowserTemplate = made[TEMPLATE_PC_BROWSER];
    for (DocTemplateKind kind : kMatchOrder)
        m_docManager.AddDocTemplate(made[kind]);
}

void CPcLinkApp::DestroyDocTemplates()
{
    // The manager was given plain pointers to the templates, so it is replaced by an empty one
    // before they are destroyed.
    m_docManager = CDocManager();
    m_pCatalogTemplate = m_pTextTemplate = m_pImageTemplate = m_pGridTemplate = nullptr;
    m_pCalculatorBrowserTemplate = m_pPcBrowserTemplate = nullptr;
    // Newest first, so that documents of later families close before those they may point into.
    while (!m_templates.empty())
        m_templates.pop_back();
}

bool CPcLinkApp::InitInstance()
{
    // Set before the first step that can fail, so that the destructor still runs ExitInstance
    // after an early return.
    m_bInitRan = true;
    m_bExitRan = false;
    m_nExitCode = 0;

    if (!CheckPreviousInstance())
        return false;

    LoadSettings();

    MakeCgToBinTable();
    MakeAsciiToBinTable();
    // ExitInstance also takes this flag as proof that the settings were loaded, and saves them
    // only then. LoadSettings must therefore stay ahead of this line.
    m_bCodeTables = true;

    m_pClipList = new CObListEx;
    m_pClipList->InitializeClip();
    m_pDropList = new CObListEx;
    // A temporary folder that cannot be made has been named once, by the clipboard's image: the
    // drop image would only say it again.
    if (!GetPrivateTempFolder().IsEmpty())
        m_pDropList->InitializeDrop();

    CreateDocTemplates();

    m_pCalculatorRegistry = new CImageRegistry;
    m_pPcRegistry = new CImageRegistry;

    // Replaces the initial 4 with the saved calculator before the frame is created, so the frame
    // finds the right model from the start.
    m_nModelType = m_settings.nCalculator;

    IAppFrame* frame = m_services.frame;
    if (!frame || !frame->CreateMainFrame()) {
        // The lists, templates and registries made above are left in place here; ExitInstance
        // takes them down.
        m_nExitCode = 1;
        return false;
    }

    // Nothing but a path is taken from the command line, so no empty document opens.
    const CString path = CommandLinePath(m_arguments);

    frame->ShowMainFrame();

    // A command goes out only where the setting departs from the frame's starting look: 0 for the
    // toolbar and the status bar, non-zero for the keypad.
    if (m_settings.nToolBar == 0)
        frame->SendFrameCommand(ID_VIEW_TOOLBAR);
    if (m_settings.nStatusBar == 0)
        frame->SendFrameCommand(ID_VIEW_STATUS_BAR);
    if (m_settings.nKeypad != 0)
        frame->SendFrameCommand(ID_VIEW_KEYPAD);

    // Opening needs the templates registered by CreateDocTemplates, and the frame is already on
    // screen by now.
    if (!path.IsEmpty())
        OpenDocumentFile(path);
    return true;
}

void CPcLinkApp::BeginEnding()
{
    RequestQuit();
    if (m_bInstanceHeld) {
        m_services.instance->Release();
        m_bInstanceHeld = false;
    }
}

int CPcLinkApp::ExitInstance()
{
    // Set first, so the destructor does not run the shut-down a second time.
    m_bExitRan = true;
    // Only what start-up made is undone: a start that stopped early (another instance runs) leaves
    // the settings file as it was.
    if (m_bCodeTables) {
        DestroyCgToBinTable();
        DestroyAsciiToBinTable();
        m_bCodeTables = false;

        SaveSettings();
        // Reads the PC registry's paths, so it must run before the registries are deleted further
        // down.
        SaveImageFileList();
    }

    // The temporary images are this instance's (a second instance stops before it makes them).
    const bool madeTempFiles = m_pClipList || m_pDropList;
    // The exchange clears the member before the list is destroyed, so GetClipList returns null
    // from then on rather than a dying list.
    if (m_pClipList)
        DestroyKesObjList(std::exchange(m_pClipList, nullptr));
    if (m_pDropList)
        DestroyKesObjList(std::exchange(m_pDropList, nullptr));
    // The flag was taken before the two pointers were cleared; testing them here would find both
    // null.
    if (madeTempFiles)
        RemoveTempImageFiles();

    // The loop goes over the addresses of the members, so that the exchange clears the members
    // themselves and not copies.
    for (CImageRegistry** registry : {&m_pCalculatorRegistry, &m_pPcRegistry}) {
        if (*registry) {
            (*registry)->RemoveAll(-1);
            delete std::exchange(*registry, nullptr);
        }
    }

    if (m_bInstanceHeld) {
        m_services.instance->Release();
        m_bInstanceHeld = false;
    }

    DestroyDocTemplates();
    return m_nExitCode;
}

CString CPcLinkApp::GetDataFolder() const
{
    // Without the leading :: the method would call itself endlessly.
    return ::GetDataFolder();
}

void CPcLinkApp::LoadImageFileList(int kind, std::vector<CString>& list) const
{
    list = ReadImageFileList(GetIniFilePath(), kind);
}

void CPcLinkApp::SaveImageFileList()
{
    // A registry that was not loaded has no list worth keeping, and writing it would replace the
    // lists already in the ini file.
    if (!m_pPcRegistry || !m_pPcRegistry->IsLoaded())
        return;
    const CString ini = GetIniFilePath();
    if (ini.IsEmpty())
        return;
    WriteImageFileList(ini, MEMORY_MAIN, m_pPcRegistry->Paths(MEMORY_MAIN));
    WriteImageFileList(ini, MEMORY_STORAGE, m_pPcRegistry->Paths(MEMORY_STORAGE));
}

int CPcLinkApp::PromptFileName(bool open, UINT filterId, CString& path, const char* title,
                               const char* initialFolder)
{
    // Without a folder of its own the dialog starts in the data folder, where Save puts files.
    const CString folder = initialFolder && *initialFolder ? CString(initialFolder) : GetDataFolder();
    // The incoming path goes into the request; it is overwritten only after OK, so a cancelled
    // dialog leaves the caller's text alone.
    const PromptFileRequest request = MakePromptFileRequest(open, filterId, path, title, folder.GetString());
    CString chosen;
    if (!m_services.dialogs || !m_services.dialogs->RunFileDialog(request, chosen))
        return 0;
    path = chosen;
    return 1;
}

int CPcLinkApp::GetRecentFileName(UINT id, CString& path) const
{
    // The signed subtraction turns an id below the range into a negative index. With a first id of
    // 57616, 57618 gives 2 and 57615 gives -1, which the test below rejects.
    const long index = long(id) - long(ID_FILE_MRU_FIRST);
    if (index >= 0 && index < m_recentFiles.GetSize() && !m_recentFiles[int(index)].IsEmpty()) {
        path = m_recentFiles[int(index)];
        return 1;
    }
    path.Empty();
    return 0;
}

CDocument* CPcLinkApp::OpenDocumentFile(const char* path)
{
    if (!path || !*path)
        return nullptr;
    // The whole path, so that it matches the same file already open.
    CDocument* document = m_docManager.OpenDocumentFile(AbsolutePath(path));
    // A document without a path of its own has nothing to list and stays out of the recent files.
    if (document && !document->GetPathName().IsEmpty())
        m_recentFiles.Add(document->GetPathName());
    return document;
}

void CPcLinkApp::OnAppAbout()
{
    if (m_services.dialogs)
        m_services.dialogs->RunAboutBox();
}

void CPcLinkApp::OnCommunications()
{
    if (!m_services.dialogs)
        return;
    CommDialogFields fields;
    // The dialog works on a copy filled for the current model; m_settings.comm changes only after
    // OK.
    LoadCommFields(fields, m_settings.comm, m_nModelType);
    if (m_services.dialogs->RunCommDialog(fields))
        StoreCommFields(fields, m_settings.comm);
}

SaveStep CPcLinkApp::RunSaveRule(const std::function<int(SaveQuestion)>& ask)
{
    const SaveQuestion question = SaveQuestionFor(m_nSaveMode);
    // When the mode asks nothing, or no ask function was given, IDCANCEL stands in as the answer
    // and ApplySaveAnswer decides from it together with the mode.
    const int answer = question == SAVEQUESTION_NONE || !ask ? IDCANCEL : ask(question);
    const SaveOutcome outcome = ApplySaveAnswer(m_nSaveMode, answer);
    // Kept in the application so that an answer given for one document carries over to the next.
    m_nSaveMode = outcome.nextMode;
    return outcome.step;
}
