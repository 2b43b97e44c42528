// The application object: starts the program as a single instance, reads and writes the settings,
// builds the calculator code tables, owns the internal clipboard and drag-and-drop lists, creates
// the six document templates and the two image-file registries, has the main frame created, and
// tears all of it down again at exit. Every window reaches it through GetPcLinkApp.
//
// The object itself uses no toolkit: the main frame, the dialogs, the settings file and the
// single-instance lock are reached through the small interfaces below, which the program gives it
// (main.cpp) and tests script.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "app/PcLinkAppRules.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/LinkSettings.h"
#include "platform/CString.h"

class CImageRegistry;
class CObList;

// The browsers' drag data, held by the application while a drag runs: the format name and the path
// of the image the items come from (empty for the calculator's images).
inline constexpr const char kBrowserDragFormat[] = "PcLink.Format";
struct BrowserDragPayload {
    CString format = kBrowserDragFormat;
    CString sourcePath;
};
class CObListEx;

// The main frame as the application object sees it.
class IAppFrame {
public:
    virtual ~IAppFrame() = default;
    // Creates the main frame (menus, toolbar, status bar); false when it cannot be made.
    virtual bool CreateMainFrame() = 0;
    // Shows the main frame, which from then on takes files dropped on it.
    virtual void ShowMainFrame() = 0;
    // Runs command `id` of the frame as if chosen (59392 toolbar, 59393 status bar, 51011 keypad).
    virtual void SendFrameCommand(UINT id) = 0;
    // Brings the frame back from minimised, raises and activates it (another start asked for it).
    virtual void ActivateMainFrame() = 0;
};

// The dialogs the application object runs.
class IAppDialogs {
public:
    virtual ~IAppDialogs() = default;
    // The file dialog; true with the chosen full path on OK.
    virtual bool RunFileDialog(const PromptFileRequest& request, CString& path) = 0;
    virtual void RunAboutBox() = 0;
    // The Communications dialog over `fields`; true on OK (fields then hold the choice).
    virtual bool RunCommDialog(CommDialogFields& fields) = 0;
};

// The single-instance test.
class IInstanceGuard {
public:
    enum Result { FIRST, OTHER_ACTIVATED, FAILED };
    virtual ~IInstanceGuard() = default;
    // FIRST: this process is the only instance and now holds the lock; OTHER_ACTIVATED: a running
    // instance was asked to come forward (and to open `path` when it is not empty); FAILED: neither
    // could be done. `onActivate` is called whenever a later start asks this instance to come
    // forward, with the path that start was given (empty for none).
    virtual Result Acquire(const CString& path, std::function<void(const CString& path)> onActivate) = 0;
    virtual void Release() = 0;
};

// The window families, in the order the templates are created.
enum DocTemplateKind : int {
    TEMPLATE_CATALOG, TEMPLATE_TEXT, TEMPLATE_IMAGE, TEMPLATE_GRID,
    TEMPLATE_CALCULATOR_BROWSER, TEMPLATE_PC_BROWSER, TEMPLATE_COUNT
};
// Resource id and document string of each family's template.
int DocTemplateResourceId(DocTemplateKind kind);
const char* DocTemplateDocString(DocTemplateKind kind);

// Memory kinds of the memory browsers.
enum : int { MEMORY_MAIN = 1, MEMORY_STORAGE = 2 };

class CPcLinkApp {
public:
    struct Services {
        ISettingsStore* settings = nullptr;  // the program's settings file
        IInstanceGuard* instance = nullptr;
        IAppFrame* frame = nullptr;
        IAppDialogs* dialogs = nullptr;
    };

    // Becomes the process's application object (GetPcLinkApp) until it is destroyed.
    explicit CPcLinkApp(const Services& services);
    CPcLinkApp(const CPcLinkApp&) = delete;
    CPcLinkApp& operator=(const CPcLinkApp&) = delete;
    // Runs ExitInstance when InitInstance ran and ExitInstance did not.
    virtual ~CPcLinkApp();

    // Before InitInstance: how the templates of a family create documents and views. A family left
    // alone makes no documents.
    void SetTemplateFactories(DocTemplateKind kind, CPcMultiDocTemplate::DocumentFactory document,
                              CPcMultiDocTemplate::ViewFactory view);

    // The command-line arguments after the program name and the toolkit's own.
    void SetArguments(std::vector<CString> arguments) { m_arguments = std::move(arguments); }

    // Start-up; false ends the program (exit code ExitCode()) without a message.
    virtual bool InitInstance();
    // The main window has closed for good: from here the program ends. Every wait (a calculator's
    // answer, a question) ends at once, and the single-instance lock goes, so that a start from now
    // on is the first instance rather than a request to one that is going away.
    void BeginEnding();
    // Shut-down; the exit code.
    virtual int ExitInstance();
    // 0 unless start-up failed for a reason other than another instance coming forward.
    int ExitCode() const { return m_nExitCode; }

    CObListEx* GetClipList() const { return m_pClipList; }
    CObListEx* GetDropList() const { return m_pDropList; }
    int GetDropItemCount() const { return m_nDropItemCount; }
    void SetDropItemCount(int count) { m_nDropItemCount = count; }
    int GetModelType() const { return m_nModelType; }
    void SetModelType(int modelType) { m_nModelType = modelType; }
    int GetMemoryKind() const { return m_nMemoryKind; }
    void SetMemoryKind(int kind) { m_nMemoryKind = kind; }
    // Where the clip list's contents and the current drag come from: 1 the calculator's main
    // memory, 2 and 3 its storage memory (with and without a folder), 4 a PC main-memory image, 5 and
    // 6 a PC storage image (with and without a folder).
    int GetClipSource() const { return m_nClipSource; }
    void SetClipSource(int source) { m_nClipSource = source; }
    int GetDragSource() const { return m_nDragSource; }
    void SetDragSource(int source) { m_nDragSource = source; }
    // The browser drag under way (null while none runs): the browsers' drag format record.
    const BrowserDragPayload* GetDragPayload() const { return m_dragPayload.get(); }
    void SetDragPayload(std::unique_ptr<BrowserDragPayload> payload) { m_dragPayload = std::move(payload); }

    // The data folder, ending in '/', created when missing.
    CString GetDataFolder() const;
    // The image-file list of `kind` (1 main memory, else storage memory) from the data folder's ini.
    void LoadImageFileList(int kind, std::vector<CString>& list) const;
    // Writes the PC-side browser's image-file lists when its registry is loaded.
    void SaveImageFileList();

    // The file dialog: 1 with the chosen full path in `path` on OK, else 0.
    int PromptFileName(bool open, UINT filterId, CString& path, const char* title = nullptr,
                       const char* initialFolder = nullptr);

    // Recent-file entry of command `id` (57616 onwards): 1 with its path, else 0 with empty text.
    int GetRecentFileName(UINT id, CString& path) const;
    void AddToRecentFileList(const CString& path) { m_recentFiles.Add(path); }
    void RemoveFromRecentFileList(const CString& path) { m_recentFiles.Remove(path); }
    CRecentFileList& RecentFiles() { return m_recentFiles; }

    // The document templates in matching order (catalog, browsers, text, image, grid).
    CDocManager& DocManager() { return m_docManager; }
    // Opens `path` (made absolute) with the template that rates it best; null when nothing opened
    // it. A document opened from a file puts its path first in the recent files.
    CDocument* OpenDocumentFile(const char* path);

    // Commands: 57664 About, 51023 Communications.
    void OnAppAbout();
    void OnCommunications();

    // The six templates (null outside InitInstance..ExitInstance).
    CPcMultiDocTemplate* m_pCatalogTemplate = nullptr;
    CPcMultiDocTemplate* m_pTextTemplate = nullptr;
    CPcMultiDocTemplate* m_pImageTemplate = nullptr;
    CPcMultiDocTemplate* m_pGridTemplate = nullptr;
    CPcMultiDocTemplate* m_pCalculatorBrowserTemplate = nullptr;
    CPcMultiDocTemplate* m_pPcBrowserTemplate = nullptr;
    // The image-file registries of the connected-calculator browser and of the PC-side browser.
    CImageRegistry* m_pCalculatorRegistry = nullptr;
    CImageRegistry* m_pPcRegistry = nullptr;
    // The settings block.
    AppSettings m_settings;
    // SaveMode: how documents ask while several close in one go.
    int m_nSaveMode = SAVEMODE_ASK;

    // SaveModified's question in the current save mode: asks through `ask` when the mode asks
    // (SaveQuestionFor), moves m_nSaveMode on, and returns what the document does.
    SaveStep RunSaveRule(const std::function<int(SaveQuestion)>& ask);

protected:
    // Steps of start-up and shut-down.
    bool CheckPreviousInstance();
    void LoadSettings();
    void SaveSettings();

private:
    void CreateDocTemplates();
    void DestroyDocTemplates();

    Services m_services;
    std::vector<CString> m_arguments;
    CObListEx* m_pClipList = nullptr;
    CObListEx* m_pDropList = nullptr;
    int m_nDropItemCount = 0;
    int m_nModelType = 4;
    int m_nMemoryKind = MEMORY_MAIN;
    int m_nClipSource = 0;
    int m_nDragSource = 0;
    std::unique_ptr<BrowserDragPayload> m_dragPayload;
    bool m_bInstanceHeld = false;
    bool m_bCodeTables = false;
    bool m_bInitRan = false;
    bool m_bExitRan = false;
    int m_nExitCode = 0;
    CRecentFileList m_recentFiles;
    CDocManager m_docManager;
    std::vector<std::unique_ptr<CPcMultiDocTemplate>> m_templates;
    struct Factories {
        CPcMultiDocTemplate::DocumentFactory document;
        CPcMultiDocTemplate::ViewFactory view;
    };
    Factories m_factories[TEMPLATE_COUNT];
};

// The application object; null when none exists.
CPcLinkApp* GetPcLinkApp();
// The generation of the list's first object; 0 for a null or empty list.
int GetObListGeneration(CObList* list);
