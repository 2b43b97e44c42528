#include "app/PcLinkApp.h"

#include "app/ImageRegistryPlaceholder.h"
#include "app/MainFrameStrings.h"
#include "app/PcLinkAppStrings.h"
#include "app/PlaceholderDocument.h"
#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "platform/Paths.h"

namespace {
CPcLinkApp* theApp = nullptr;

struct TemplateRow {
    int resourceId;
    const char* docString;
};
// In DocKind order.
constexpr TemplateRow kTemplates[kDocKindCount] = {
    {129, "\nCatlg\nKESMO object file\nKESMO file (*.cat;*.kes)\n.cat\nKESMO.object.file\nKESMO object file\n"},
    {130, "\nText\n"},
    {131, "\nImage\nImage file\nBitmap file (*.bmp;*.dib;*.tif;*.pcx)\n.bmp\n"},
    {130, "\nText\n"},
    {132, "\n\n\n(*.g1r;*.g1s)\n.g1r\n"},
    {132, "\n\n\n(*.g1r;*.g1s)\n.g1r\n"},
};
// The order in which documents are matched against a path.
constexpr DocKind kMatchOrder[kDocKindCount] = {
    DocKind::Catalog, DocKind::CalculatorBrowser, DocKind::PcBrowser,
    DocKind::Text, DocKind::Image, DocKind::Grid,
};

int KindIndex(DocKind kind)
{
    const int index = int(kind);
    return index >= 0 && index < kDocKindCount ? index : -1;
}
} // namespace

int DocTemplateResourceId(DocKind kind)
{
    const int index = KindIndex(kind);
    return index < 0 ? 0 : kTemplates[index].resourceId;
}

const char* DocTemplateDocString(DocKind kind)
{
    const int index = KindIndex(kind);
    return index < 0 ? "" : kTemplates[index].docString;
}

CPcLinkApp* GetPcLinkApp()
{
    return theApp;
}

int GetObListGeneration(CObList* list)
{
    if (!list || list->IsEmpty())
        return 0;
    auto* object = dynamic_cast<CKesmoObject*>(list->GetHead());
    return object ? object->GetObjectVersion() : 0;
}

CPcLinkApp::CPcLinkApp(const Services& services) : m_services(services)
{
    RegisterMainFrameStrings();
    RegisterPcLinkAppStrings();
    theApp = this;
}

CPcLinkApp::~CPcLinkApp()
{
    if (m_bInitRan && !m_bExitRan)
        ExitInstance();
    DestroyDocTemplates();
    if (theApp == this)
        theApp = nullptr;
}

void CPcLinkApp::SetTemplateFactories(DocKind kind, CPcMultiDocTemplate::DocumentFactory document,
                                      CPcMultiDocTemplate::ViewFactory view)
{
    if (const int index = KindIndex(kind); index >= 0)
        m_factories[index] = {std::move(document), std::move(view)};
}

CPcMultiDocTemplate* CPcLinkApp::Template(DocKind kind)
{
    switch (kind) {
    case DocKind::Catalog:
        return m_pCatalogTemplate;
    case DocKind::Text:
        return m_pTextTemplate;
    case DocKind::Image:
        return m_pImageTemplate;
    case DocKind::Grid:
        return m_pGridTemplate;
    case DocKind::CalculatorBrowser:
        return m_pCalculatorBrowserTemplate;
    case DocKind::PcBrowser:
        return m_pPcBrowserTemplate;
    }
    return nullptr;
}

bool CPcLinkApp::CheckPreviousInstance()
{
    if (!m_services.instance) {
        m_nExitCode = 1;
        return false;
    }
    IAppFrame* frame = m_services.frame;
    switch (m_services.instance->Acquire([frame] {
        if (frame)
            frame->ActivateMainFrame();
    })) {
    case IInstanceGuard::FIRST:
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
    m_services.settings->Flush();
}

void CPcLinkApp::CreateDocTemplates()
{
    CPcMultiDocTemplate* made[kDocKindCount] = {};
    for (int kind = 0; kind < kDocKindCount; ++kind) {
        Factories factories = m_factories[kind];
        if (!factories.document) {
            factories.document = [] { return std::make_unique<CPlaceholderDocument>(); };
            factories.view = nullptr;
        }
        m_templates.push_back(std::make_unique<CPcMultiDocTemplate>(
            kTemplates[kind].resourceId, kTemplates[kind].docString, factories.document, factories.view));
        made[kind] = m_templates.back().get();
    }
    m_pCatalogTemplate = made[int(DocKind::Catalog)];
    m_pTextTemplate = made[int(DocKind::Text)];
    m_pImageTemplate = made[int(DocKind::Image)];
    m_pGridTemplate = made[int(DocKind::Grid)];
    m_pCalculatorBrowserTemplate = made[int(DocKind::CalculatorBrowser)];
    m_pPcBrowserTemplate = made[int(DocKind::PcBrowser)];
    for (DocKind kind : kMatchOrder)
        m_docManager.AddDocTemplate(made[int(kind)]);
}

void CPcLinkApp::DestroyDocTemplates()
{
    m_docManager = CDocManager();
    m_pCatalogTemplate = m_pTextTemplate = m_pImageTemplate = m_pGridTemplate = nullptr;
    m_pCalculatorBrowserTemplate = m_pPcBrowserTemplate = nullptr;
    // Newest first, so that documents of later families close before those they may point into.
    while (!m_templates.empty())
        m_templates.pop_back();
}

bool CPcLinkApp::InitInstance()
{
    m_bInitRan = true;
    m_bExitRan = false;
    m_nExitCode = 0;

    if (!CheckPreviousInstance())
        return false;

    LoadSettings();

    MakeCgToBinTable();
    MakeAsciiToBinTable();
    m_bCodeTables = true;

    m_pClipList = new CObListEx;
    m_pClipList->InitializeClip();
    m_pDropList = new CObListEx;
    m_pDropList->InitializeDrop();

    CreateDocTemplates();

    m_pCalculatorRegistry = new CImageRegistry;
    m_pPcRegistry = new CImageRegistry;

    m_nModelType = m_settings.nCalculator;

    IAppFrame* frame = m_services.frame;
    if (!frame || !frame->CreateMainFrame()) {
        m_nExitCode = 1;
        return false;
    }

    // Nothing but a path is taken from the command line, so no empty document opens.
    const CString path = CommandLinePath(m_arguments);

    frame->ShowMainFrame();

    if (m_settings.view.toolbarShown == 0)
        frame->SendFrameCommand(ID_VIEW_TOOLBAR);
    if (m_settings.view.statusBarShown == 0)
        frame->SendFrameCommand(ID_VIEW_STATUS_BAR);
    if (m_settings.view.keypadShown != 0)
        frame->SendFrameCommand(ID_VIEW_KEYPAD);

    if (!path.IsEmpty())
        OpenDocumentFile(path);
    return true;
}

int CPcLinkApp::ExitInstance()
{
    m_bExitRan = true;
    // Only what start-up made is undone: a start that stopped early (another instance runs) leaves
    // the settings file as it was.
    if (m_bCodeTables) {
        DestroyCgToBinTable();
        DestroyAsciiToBinTable();
        m_bCodeTables = false;

        SaveSettings();
        SaveImageFileList();
    }

    if (m_pClipList)
        DestroyKesObjList(std::exchange(m_pClipList, nullptr));
    if (m_pDropList)
        DestroyKesObjList(std::exchange(m_pDropList, nullptr));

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
    return ::GetDataFolder();
}

void CPcLinkApp::LoadImageFileList(int kind, std::vector<CString>& list) const
{
    list = ReadImageFileList(GetIniFilePath(), kind);
}

void CPcLinkApp::SaveImageFileList()
{
    if (!m_pPcRegistry || !m_pPcRegistry->IsLoaded())
        return;
    const CString ini = GetIniFilePath();
    if (ini.IsEmpty())
        return;
    WriteImageFileList(ini, MEMORY_MAIN, m_pPcRegistry->Paths(MEMORY_MAIN));
    WriteImageFileList(ini, MEMORY_STORAGE, m_pPcRegistry->Paths(MEMORY_STORAGE));
}

bool CPcLinkApp::PromptFileName(bool open, int filterId, CString& path, const char* title,
                                const char* initialFolder)
{
    const PromptFileRequest request = MakePromptFileRequest(open, UINT(filterId), path, title, initialFolder);
    CString chosen;
    if (!m_services.dialogs || !m_services.dialogs->RunFileDialog(request, chosen))
        return false;
    path = chosen;
    return true;
}

std::vector<CString> CPcLinkApp::RecentFiles() const
{
    std::vector<CString> files;
    for (int i = 0; i < m_recentFiles.GetSize(); ++i)
        files.push_back(m_recentFiles[i]);
    return files;
}

int CPcLinkApp::GetRecentFileName(UINT id, CString& path) const
{
    const long index = long(id) - long(ID_FILE_MRU_FIRST);
    if (index >= 0 && index < m_recentFiles.GetSize() && !m_recentFiles[int(index)].IsEmpty()) {
        path = m_recentFiles[int(index)];
        return 1;
    }
    path.Empty();
    return 0;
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
    LoadCommFields(fields, m_settings.comm, m_nModelType);
    if (m_services.dialogs->RunCommDialog(fields))
        StoreCommFields(fields, m_settings.comm);
}

bool CPcLinkApp::OnUpdateCommand(CCmdUI& state)
{
    return state.id == ID_APP_ABOUT || state.id == ID_LINK_COMMUNICATIONS;
}

bool CPcLinkApp::OnCommand(unsigned id)
{
    switch (id) {
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_LINK_COMMUNICATIONS:
        OnCommunications();
        return true;
    default:
        return false;
    }
}

SaveStep CPcLinkApp::RunSaveRule(const std::function<int(SaveQuestion)>& ask)
{
    const SaveQuestion question = SaveQuestionFor(m_nSaveMode);
    const int answer = question == SAVEQUESTION_NONE || !ask ? IDCANCEL : ask(question);
    const SaveOutcome outcome = ApplySaveAnswer(m_nSaveMode, answer);
    m_nSaveMode = outcome.nextMode;
    return outcome.step;
}
