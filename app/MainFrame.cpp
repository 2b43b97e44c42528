#include "app/MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRect>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "app/HelpManual.h"
#include "app/PcLinkAppStrings.h"
#include "app/ProgramIcons.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/Document.h"
#include "app/shell/HeldMessages.h"
#include "common/Messages.h"
#include "common/link/LinkProgress.h"
#include "csv/CsvImport.h"
#include "data/ConnectDescription.h"
#include "data/KesObjList.h"
#include "data/LinkTransfer.h"
#include "data/KesmoObject.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace {
// `window` (not shown yet) centred over `owner`, then moved to lie wholly in the available area of
// the owner's screen (and made smaller where it is larger than that), with room above it for the
// title bar the window system adds.
void PlaceOnScreen(QWidget& window, const QWidget& owner)
{
    const QScreen* screen = owner.screen();
    if (!screen)
        return;
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect area = screen->availableGeometry().adjusted(0, titleBar, 0, 0);
    QRect placed(QPoint(), window.size().boundedTo(area.size()));
    placed.moveCenter(owner.frameGeometry().center());
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
    window.setGeometry(placed);
}

CMainFrame* theMainFrame = nullptr;

// Frees what a new document did not take of what the frame handed it.
void FreeUntaken(PendingHandOver& left)
{
    if (CObList** list = std::get_if<CObList*>(&left.data))
        DestroyKesObjList(*list);
    else if (CByteBlock** dib = std::get_if<CByteBlock*>(&left.data))
        delete *dib;
    left.data = std::monostate{};
}

// Opens a new document of `docTemplate` with `handOver`; whatever it did not take is freed.
CDocument* OpenNew(CPcMultiDocTemplate& docTemplate, PendingHandOver handOver)
{
    docTemplate.SetPending(std::move(handOver));
    PendingHandOver untaken;
    CDocument* document = docTemplate.OpenDocumentFile(nullptr, &untaken);
    FreeUntaken(untaken);
    return document;
}

QKeySequence KeyOf(const char* text)
{
    return QKeySequence(QString::fromLatin1(text), QKeySequence::PortableText);
}

// The title of the popup that lists the open windows.
const std::string kWindowMenuTitle = "&Window";

const DocTemplateKind allKinds[] = {TEMPLATE_CATALOG, TEMPLATE_CALCULATOR_BROWSER, TEMPLATE_PC_BROWSER,
                            TEMPLATE_TEXT, TEMPLATE_IMAGE, TEMPLATE_GRID};
} // namespace

CMainFrame* GetMainFrame()
{
    return theMainFrame;
}

QPrinter& ProgramPrinter()
{
    // Made on first use and kept to the end of the process.
    static QPrinter* printer = new QPrinter;
    return *printer;
}

CMainFrame::CMainFrame(IMainFrameApp& app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    RegisterPcLinkAppStrings();
    theMainFrame = this;
    setObjectName("ZQ731_EXE");
    setWindowTitle(LoadResString(IDS_FRAME_TITLE).GetString());
    // Every window of the program carries its icon.
    QApplication::setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { OnSubWindowActivated(); });
    CDocument::SetChangeObserver([this] { ScheduleCaptionRefresh(); });

    CreateActions();
    CreateWindowSwitching();
    qApp->installEventFilter(this);
    CreateToolBar();
    CreateStatusBar();

    const FrameRect& saved = m_app.Settings().rcMainFrame;
    if (!saved.IsEmpty())
        setGeometry(saved.left, saved.top, saved.Width(), saved.Height());
    else
        resize(800, 600);

    m_nModelType = m_app.GetModelType();
    m_app.SetModelType(m_nModelType);
    SwitchModelType(0);
    UpdateCommands();
}

CMainFrame::~CMainFrame()
{
    SetLinkProgressEndHandler(nullptr);
    // The windows that go with the frame must not call back into it.
    qApp->removeEventFilter(this);
    disconnect(m_mdiArea, nullptr, this, nullptr);
    if (theMainFrame == this)
        CDocument::SetChangeObserver(nullptr);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        disconnect(menu, nullptr, this, nullptr);
    if (theMainFrame == this)
        theMainFrame = nullptr;
}

void CMainFrame::CreateActions()
{
    for (const CommandRow& row : CommandTable()) {
        auto* action = new QAction(QString::fromLatin1(row.text), this);
        action->setStatusTip(QString::fromLatin1(row.statusTip));
        QList<QKeySequence> keys;
        if (row.accelerator)
            keys << KeyOf(row.accelerator);
        if (row.secondAccelerator)
            keys << KeyOf(row.secondAccelerator);
        action->setShortcuts(keys);
        const unsigned id = row.id;
        action->setIcon(CommandIcon(id));
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        // Every action belongs to the window, so that its keys work whichever menu is shown.
        addAction(action);
        m_actions[id] = action;
    }
    for (unsigned id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id) {
        auto* action = new QAction(this);
        action->setStatusTip("Open this document");
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        m_actions[id] = action;
        m_recentActions.push_back(action);
    }
    for (unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_KEYPAD, ID_MODEL_GEN4,
                        ID_MODEL_GEN5, ID_MODEL_GEN7})
        m_actions[id]->setCheckable(true);
    // The three model types are one choice: the menu shows them as radio items.
    m_modelGroup = new QActionGroup(this);
    m_modelGroup->setExclusive(true);
    for (unsigned id : {ID_MODEL_GEN7, ID_MODEL_GEN4, ID_MODEL_GEN5})
        m_modelGroup->addAction(m_actions[id]);
    for (unsigned id : {ID_IMAGE_SIZE_100, ID_IMAGE_SIZE_400, ID_IMAGE_SIZE_1600})
        m_actions[id]->setCheckable(true);
    for (unsigned id = ID_FONT_SIZE_7; id <= ID_FONT_SIZE_27; ++id)
        m_actions[id]->setCheckable(true);
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = new QToolBar("Toolbar", this);
    m_toolBar->setObjectName("ToolBar");
    m_toolBar->setIconSize(QSize(16, 15));
    for (unsigned id : MainToolBar()) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        m_toolBar->addAction(m_actions.at(id));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateStatusBar()
{
    // The last message stays in a pane of its own: a menu's status tips cover it only while the
    // mouse is on the menu, where a temporary message alone would be gone for good. The model
    // pane keeps its text's width, so the message has the rest of the bar.
    m_messagePane = new QLabel(this);
    statusBar()->addWidget(m_messagePane, 1);
    m_modelPane = new QLabel(this);
    m_modelPane->setMinimumWidth(130);
    statusBar()->addPermanentWidget(m_modelPane, 0);
}

QAction* CMainFrame::Action(unsigned id) const
{
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QAction* CMainFrame::TitledAction(unsigned id, const std::string& text)
{
    if (QAction* action = Action(id))
        return action;
    auto* action = new QAction(QString::fromLatin1(text.c_str()), this);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions[id] = action;
    return action;
}

QWidget* CMainFrame::AddDocumentWindow(QWidget* view)
{
    // Shown (and so activated) only when its view's frame is activated, once the view has its
    // document: what the activation updates (the menus, the model pane) must see that document.
    QMdiSubWindow* window = m_mdiArea->addSubWindow(view);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // At the size its view asks for, within the window area.
    window->resize(window->sizeHint().boundedTo(m_mdiArea->viewport()->size()));
    return window;
}

void CMainFrame::SetModelPaneText(const CString& text)
{
    m_modelPane->setText(QString::fromLocal8Bit(text.GetString()));
}

void CMainFrame::RegisterWindowMenu(int resourceId, std::vector<MenuNode> menu)
{
    m_windowMenus[resourceId] = std::move(menu);
    m_shownMenuId = 0;
    UpdateCommands();
}

CView* CMainFrame::ActiveView() const
{
    QMdiSubWindow* window = CurrentWindow();
    if (!window || !window->widget())
        return nullptr;
    return dynamic_cast<CView*>(window->widget());
}

std::vector<CCommandTarget*> CMainFrame::CommandTargets() const
{
    std::vector<CCommandTarget*> targets;
    if (CView* view = ActiveView()) {
        targets.push_back(dynamic_cast<CCommandTarget*>(view));
        if (view->GetDocument())
            targets.push_back(dynamic_cast<CCommandTarget*>(view->GetDocument()));
    }
    targets.push_back(const_cast<CMainFrame*>(this));
    targets.push_back(&m_app);
    return targets;
}

CCmdUI CMainFrame::CommandState(unsigned id) const
{
    CCmdUI state = RouteCommandUpdate(id, CommandTargets());
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST && state.enabled) {
        const std::vector<CString> recent = m_app.RecentFiles();
        const size_t index = id - ID_FILE_MRU_FIRST;
        const CString path = index < recent.size() ? recent[index] : CString();
        state.enabled = !path.IsEmpty() && !RecentFileGreyed(m_nModelType, path.GetString());
    }
    return state;
}

bool CMainFrame::ExecuteCommand(unsigned id)
{
    if (!CommandState(id).enabled)
        return false;
    const bool handled = RouteCommand(id, CommandTargets());
    if (theMainFrame == this)
        UpdateCommands();
    return handled;
}

void CMainFrame::UpdateCommands()
{
    int menuId = IDR_MAINFRAME;
    if (CView* view = ActiveView()) {
        CDocument* document = view->GetDocument();
        if (document && document->GetDocTemplate() &&
            m_windowMenus.count(document->GetDocTemplate()->GetResourceId()))
            menuId = document->GetDocTemplate()->GetResourceId();
    }
    if (menuId != m_shownMenuId)
        ShowMenu(menuId);
    for (auto& [id, action] : m_actions) {
        const CCmdUI state = CommandState(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable())
            action->setChecked(state.checked);
    }
}

void CMainFrame::ShowMenu(int menuId)
{
    m_shownMenuId = menuId;
    QMenuBar* bar = menuBar();
    // The popups of the menu shown until now go; the actions stay with the frame.
    for (QAction* action : bar->actions()) {
        if (QMenu* popup = action->menu())
            popup->deleteLater();
    }
    bar->clear();
    const std::vector<MenuNode>& nodes =
        menuId == IDR_MAINFRAME ? MainFrameMenu() : m_windowMenus.at(menuId);
    for (const MenuNode& node : nodes) {
        if (node.kind != MenuNode::Popup)
            continue;
        QMenu* popup = bar->addMenu(QString::fromLatin1(node.title.c_str()));
        BuildMenu(popup, node.children);
        if (node.title == kWindowMenuTitle)
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { FillWindowList(popup); });
    }
}

void CMainFrame::BuildMenu(QMenu* menu, const std::vector<MenuNode>& nodes)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnMenuAboutToShow(menu); });
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
        case MenuNode::Popup:
            BuildMenu(menu->addMenu(QString::fromLatin1(node.title.c_str())), node.children);
            break;
        case MenuNode::Separator:
            menu->addSeparator();
            break;
        case MenuNode::RecentFiles:
            for (QAction* action : m_recentActions)
                menu->addAction(action);
            break;
        case MenuNode::Command:
            if (QAction* action = node.title.empty() ? Action(node.id) : TitledAction(node.id, node.title))
                menu->addAction(action);
            break;
        }
    }
}

void CMainFrame::OnMenuAboutToShow(QMenu* menu)
{
    (void)menu;
    const std::vector<CString> recent = m_app.RecentFiles();
    bool any = false;
    for (size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* action = m_recentActions[i];
        const CString path = i < recent.size() ? recent[i] : CString();
        action->setVisible(!path.IsEmpty());
        if (!path.IsEmpty()) {
            any = true;
            // A '&' of the path is shown as itself, not as a mnemonic mark.
            const QString shown = QString::fromLocal8Bit(path.GetString()).replace('&', QStringLiteral("&&"));
            action->setText(QString("&%1 %2").arg(i + 1).arg(shown));
        }
    }
    // Without recent files one greyed entry stands in their place.
    if (!any) {
        m_recentActions.front()->setVisible(true);
        m_recentActions.front()->setText("Recent File");
    }
    UpdateCommands();
    if (!any)
        m_recentActions.front()->setEnabled(false);
}

CommandContext CMainFrame::UpdateContext() const
{
    CommandContext context;
    context.nModelType = m_nModelType;
    context.bToolBarVisible = !m_toolBar->isHidden();
    context.nToolBarSetting = m_app.Settings().nToolBar;
    context.bStatusBarVisible = !statusBar()->isHidden();
    context.bKeypadExists = KeypadExists();
    context.bCatalogOrImageOpen = DocumentCount(TEMPLATE_CATALOG) > 0 || DocumentCount(TEMPLATE_IMAGE) > 0;
    context.bTextOrGridOpen = DocumentCount(TEMPLATE_TEXT) > 0 || DocumentCount(TEMPLATE_GRID) > 0;
    return context;
}

int CMainFrame::DocumentCount(DocTemplateKind kind) const
{
    CPcMultiDocTemplate* docTemplate = m_app.Template(kind);
    return docTemplate ? int(docTemplate->Documents().size()) : 0;
}

bool CMainFrame::OnUpdateCommand(CCmdUI& state)
{
    if (state.id >= ID_FILE_MRU_FIRST && state.id <= ID_FILE_MRU_LAST)
        return true;  // greyed by the recent-file rule in CommandState
    switch (state.id) {
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
    case ID_WINDOW_ARRANGE:
        return true;  // the frame's own window arrangement, for windows that keep no setting of it
    case ID_LINK_RECEIVE:
    case ID_LINK_SCREEN_CAPTURE:
    case ID_FILE_NEW_GEN4:
    case ID_FILE_NEW_GEN5:
    case ID_CSV_LOAD:
    case ID_FILE_OPEN:
    case ID_MODEL_GEN4:
    case ID_MODEL_GEN5:
    case ID_MODEL_GEN7:
    case ID_VIEW_KEYPAD:
    case ID_WINDOW_CLOSE_ALL:
    case ID_HELP_INDEX:
    case ID_CONTEXT_HELP:
    case ID_HELP:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR: {
        const CommandUpdate update = UpdateAppCommand(state.id, UpdateContext());
        state.enabled = update.bEnabled;
        state.checked = update.bChecked;
        return update.bHandled;
    }
    default:
        return false;
    }
}

bool CMainFrame::OnCommand(unsigned id)
{
    switch (id) {
    case ID_LINK_RECEIVE:
        OnLinkReceive();
        return true;
    case ID_LINK_SCREEN_CAPTURE:
        OnLinkScreenCapture();
        return true;
    case ID_FILE_NEW_GEN4:
        OnNewCatalog(4);
        return true;
    case ID_FILE_NEW_GEN5:
        OnNewCatalog(5);
        return true;
    case ID_CSV_LOAD:
        OnCsvLoad();
        return true;
    case ID_FILE_OPEN:
        OnFileOpenCommand();
        return true;
    case ID_MODEL_GEN4:
    case ID_MODEL_GEN5:
    case ID_MODEL_GEN7:
        return OnModelType(id);
    case ID_VIEW_KEYPAD:
        OnToggleKeypad();
        return true;
    case ID_WINDOW_CLOSE_ALL:
        OnCloseAll();
        return true;
    case ID_HELP_INDEX:
    case ID_CONTEXT_HELP:
        OnHelpFile();
        return true;
    case ID_HELP:
        // F1: the manual at the section of the active window.
        OnHelpFile(HelpAnchorOfWindow(ActiveWindowKind()));
        return true;
    case ID_FILE_PRINT_SETUP:
        OnPrintSetup();
        return true;
    case ID_WINDOW_CASCADE:
        Cascade();
        return true;
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        Tile(id == ID_WINDOW_TILE_HORZ);
        return true;
    case ID_WINDOW_ARRANGE:
        ArrangeIcons();
        return true;
    case ID_APP_EXIT:
        close();
        return true;
    case ID_VIEW_TOOLBAR:
        m_toolBar->setVisible(m_toolBar->isHidden());
        // The setting follows the toolbar, so that a later change of model type keeps the choice.
        m_app.Settings().nToolBar = m_toolBar->isHidden() ? 0 : 1;
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(statusBar()->isHidden());
        return true;
    default:
        if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
            const std::vector<CString> recent = m_app.RecentFiles();
            const size_t index = id - ID_FILE_MRU_FIRST;
            // A file that no longer opens leaves the list.
            if (index < recent.size() && !recent[index].IsEmpty() &&
                !m_app.OpenDocumentFile(recent[index].GetString()))
                m_app.RemoveRecentFile(int(index));
            return true;
        }
        return false;
    }
}

void CMainFrame::OnLinkReceive()
{
    // Only the older calculators send into a catalog; the qz-5120's memory browsers receive.
    if (m_nModelType != MODEL_GEN4 && m_nModelType != MODEL_GEN5)
        return;
    CPcMultiDocTemplate* catalog = m_app.Template(TEMPLATE_CATALOG);
    if (!catalog)
        return;
    if (catalog->GetUntitledCount() >= 255) {
        InformationMessage(MB_OK, IDS_NO_MORE_OPEN_FILE);
        return;
    }
    tagCONNECT_DEVICE device;
    FillConnectDevice(device, LINK_SERIAL, m_nModelType, 1, m_app.Settings().comm);
    CObList* list = ReceiveLinkData(device);
    if (!list)
        return;  // the library has reported why
    if (list->IsEmpty()) {
        ErrorMessage(IDS_NO_SELECT_DATA);
        DestroyKesObjList(list);
        return;
    }
    PendingHandOver handOver;
    handOver.nGeneration = short(GetObListGeneration(list));
    handOver.data = list;
    OpenNew(*catalog, std::move(handOver));
}

void CMainFrame::OnLinkScreenCapture()
{
    tagCONNECT_DEVICE device;
    FillConnectDevice(device, m_nModelType == MODEL_GEN7 ? LINK_USB : LINK_SERIAL, m_nModelType, 0,
                      m_app.Settings().comm);
    std::unique_ptr<CKesmoObject> captured(CaptureScreenImage(device));
    if (!captured)
        return;
    HGLOBALBLOCK dib = captured->GetScreenDib();
    CPcMultiDocTemplate* image = m_app.Template(TEMPLATE_IMAGE);
    if (!dib || !image)
        return;  // nothing to show: no window
    PendingHandOver handOver;
    handOver.data = dib.release();
    OpenNew(*image, std::move(handOver));
}

void CMainFrame::OnNewCatalog(short generation)
{
    if (CPcMultiDocTemplate* catalog = m_app.Template(TEMPLATE_CATALOG)) {
        PendingHandOver handOver;
        handOver.nGeneration = generation;
        OpenNew(*catalog, std::move(handOver));
    }
}

void CMainFrame::OnCsvLoad()
{
    if (m_nModelType == MODEL_GEN7) {
        if (CPcMultiDocTemplate* browser = m_app.Template(TEMPLATE_PC_BROWSER))
            browser->PostToAllViews(WM_COMMAND, ID_CSV_LOAD, 0);
        return;
    }
    CString path;
    CObList* list = GetObListFromCSV(&path);
    if (!list)
        return;
    CPcMultiDocTemplate* catalog = m_app.Template(TEMPLATE_CATALOG);
    if (!catalog) {
        DestroyKesObjList(list);
        return;
    }
    PendingHandOver handOver;
    handOver.nGeneration = 5;
    handOver.data = list;
    OpenNew(*catalog, std::move(handOver));
    // The status bar tells the file the new catalog came from, as it tells where a save went.
    CString text;
    text.Format("Read from %s", path.GetString());
    ShowStatusMessage(text);
}

void CMainFrame::OnFileOpenCommand()
{
    if (m_nModelType == MODEL_GEN7) {
        if (CPcMultiDocTemplate* browser = m_app.Template(TEMPLATE_PC_BROWSER))
            browser->PostToAllViews(WM_COMMAND, ID_FILE_OPEN, 0);
        return;
    }
    CString path;
    if (m_app.PromptFileName(true, IDS_OPEN_FILTER, path, nullptr, nullptr))
        m_app.OpenDocumentFile(path.GetString());
}

bool CMainFrame::OnModelType(unsigned id)
{
    const int newType = ModelTypeOfCommand(id);
    const int oldType = m_nModelType;
    if (newType == oldType)
        return true;
    m_nModelType = newType;
    m_app.SetModelType(newType);
    if (!SwitchModelType(oldType)) {
        m_nModelType = oldType;
        m_app.SetModelType(oldType);
        return false;
    }
    m_app.Settings().comm.dwBaudRate = BaudRateForModelType(newType);
    if (KeypadExists())
        ShowKeypad(true);
    for (DocTemplateKind kind : {TEMPLATE_TEXT, TEMPLATE_GRID}) {
        if (CPcMultiDocTemplate* docTemplate = m_app.Template(kind))
            docTemplate->PostToAllViews(WM_MODEL_CHANGED, std::uintptr_t(newType), 0);
    }
    AnnounceModelType();
    return true;
}

bool CMainFrame::SwitchModelType(int oldType)
{
    const int newType = m_nModelType;
    if (ModelSwitchClosesWindows(oldType, newType)) {
        if (!CloseForModelSwitch(oldType))
            return false;
        if (CPcMultiDocTemplate* catalog = m_app.Template(TEMPLATE_CATALOG))
            catalog->SetUntitledCount(0);
    }
    AppSettings& settings = m_app.Settings();
    if (newType == MODEL_GEN7) {
        if (oldType != 0)
            settings.nToolBar = m_toolBar->isHidden() ? 0 : 1;
        m_toolBar->hide();
        QTimer::singleShot(0, this, [this] {
            if (m_nModelType == MODEL_GEN7)
                ArrangeBrowsers();
        });
    } else if (oldType != 0) {
        m_toolBar->setVisible(settings.nToolBar != 0);
    }
    return true;
}

bool CMainFrame::SaveAndCloseAll(DocTemplateKind kind)
{
    CPcMultiDocTemplate* docTemplate = m_app.Template(kind);
    if (!docTemplate)
        return true;
    CDocument* previous = nullptr;
    while (!docTemplate->Documents().empty()) {
        CDocument* document = docTemplate->Documents().front();
        if (document == previous)
            break;  // it would not close
        previous = document;
        if (!document->SaveModified())
            return false;
        document->OnCloseDocument();
    }
    return true;
}

bool CMainFrame::CloseForModelSwitch(int oldType)
{
    int& saveMode = m_app.SaveMode();
    saveMode = SAVEMODE_PROMPT;
    bool result = SaveAndCloseAll(TEMPLATE_CATALOG);
    if (!SaveAndCloseAll(TEMPLATE_IMAGE))
        result = false;
    if (oldType == MODEL_GEN7) {
        bool all = true;
        for (DocTemplateKind kind : {TEMPLATE_CALCULATOR_BROWSER, TEMPLATE_PC_BROWSER}) {
            CPcMultiDocTemplate* browser = m_app.Template(kind);
            if (!browser || !all)
                continue;
            for (CDocument* document : std::vector<CDocument*>(browser->Documents())) {
                if (!document->SaveModified()) {
                    all = false;
                    break;
                }
            }
        }
        if (all) {
            for (DocTemplateKind kind : {TEMPLATE_PC_BROWSER, TEMPLATE_CALCULATOR_BROWSER}) {
                if (CPcMultiDocTemplate* browser = m_app.Template(kind)) {
                    while (!browser->Documents().empty()) {
                        CDocument* document = browser->Documents().back();
                        document->OnCloseDocument();
                        if (!browser->Documents().empty() && browser->Documents().back() == document)
                            break;
                    }
                }
            }
        } else {
            result = false;
        }
    }
    saveMode = SAVEMODE_ASK;
    return result;
}

bool CMainFrame::CloseAllWindows()
{
    int& saveMode = m_app.SaveMode();
    saveMode = SAVEMODE_PROMPT;
    bool result = true;
    std::vector<DocTemplateKind> kinds = {TEMPLATE_CATALOG, TEMPLATE_IMAGE};
    if (m_nModelType == MODEL_GEN7) {
        kinds.push_back(TEMPLATE_TEXT);
        kinds.push_back(TEMPLATE_GRID);
    }
    for (DocTemplateKind kind : kinds) {
        if (!SaveAndCloseAll(kind))
            result = false;
    }
    saveMode = SAVEMODE_ASK;
    return result;
}

void CMainFrame::OnCloseAll()
{
    CloseAllWindows();
    if (CPcMultiDocTemplate* catalog = m_app.Template(TEMPLATE_CATALOG))
        catalog->SetUntitledCount(0);
}

void CMainFrame::ArrangeBrowsers()
{
    for (DocTemplateKind kind : {TEMPLATE_PC_BROWSER, TEMPLATE_CALCULATOR_BROWSER}) {
        CPcMultiDocTemplate* browser = m_app.Template(kind);
        if (browser && browser->Documents().empty()) {
            PendingHandOver handOver;
            handOver.nGeneration = 7;
            OpenNew(*browser, std::move(handOver));
        }
    }
    Tile(false);
}

void CMainFrame::Cascade()
{
    m_mdiArea->cascadeSubWindows();
}

void CMainFrame::ArrangeIcons()
{
    // The minimised windows in a row along the bottom of the window area.
    int x = 0;
    const int bottom = m_mdiArea->viewport()->height();
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (!window->isMinimized())
            continue;
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

void CMainFrame::Tile(bool horizontal)
{
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        // A view whose document closed is on its way out with its window.
        auto* view = dynamic_cast<CView*>(window->widget());
        if (view && !view->GetDocument())
            continue;
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    }
    const QSize area = m_mdiArea->viewport()->size();
    const std::vector<TileRect> places =
        TileWindows(int(windows.size()), area.width(), area.height(), horizontal);
    for (size_t i = 0; i < places.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(places[i].x, places[i].y, places[i].width, places[i].height);
    }
}

void CMainFrame::OnToggleKeypad()
{
    ShowKeypad(!KeypadExists());
}

void CMainFrame::ShowKeypad(bool show)
{
    AppSettings& settings = m_app.Settings();
    if (m_keypad) {
        m_keypad->close();
        delete m_keypad.data();
    }
    if (!show)
        return;
    m_keypad = CKeypadDlg::Create(this, m_nModelType, settings.nKeypadX, settings.nKeypadY);
    if (!m_keypad)
        return;
    // The frame keeps the keypad's place in the settings whenever it moves.
    m_keypad->SetPlaceHandler([&settings](int x, int y) {
        settings.nKeypadX = x;
        settings.nKeypadY = y;
    });
    if (settings.nMainFrameType != 0)
        m_keypad->showMinimized();
    else
        m_keypad->showNormal();
}

CString CMainFrame::HelpFilePath()
{
    return ManualPath(CString(QCoreApplication::applicationDirPath().toLocal8Bit().constData()));
}

void CMainFrame::OnHelpFile(const char* anchor)
{
    const CString path = m_manualPath.IsEmpty() ? HelpFilePath() : m_manualPath;
    const QString file = QString::fromLocal8Bit(path.GetString());
    if (!QFileInfo(file).isFile()) {
        CString text;
        text.Format("The help file %s cannot be found.", path.GetString());
        UserInterface().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, 0);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    if (anchor && *anchor)
        url.setFragment(QString::fromLatin1(anchor));
    const bool shown = m_helpOpener ? m_helpOpener(url) : QDesktopServices::openUrl(url);
    if (shown)
        return;
    // No desktop browser: the manual in a window of the program's own, its links followed there.
    // While a modal dialog is open (F1 pressed in it) a window of the main window's would stand
    // behind the dialog, out of reach until it closes: the dialog owns it meanwhile, so that it
    // shows in front and can be read and scrolled; it returns to the main window when the dialog
    // closes (HelpOwnerHidden).
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = this;
    if (!m_helpWindow) {
        m_helpWindow = new QTextBrowser(owner);
        m_helpWindow->setWindowFlag(Qt::Window);
        m_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_helpWindow->setOpenLinks(true);
        m_helpWindow->setOpenExternalLinks(false);
        m_helpWindow->resize(720, 560);
        PlaceOnScreen(*m_helpWindow, *owner);
    } else if (m_helpWindow->parentWidget() != owner) {
        SetHelpOwner(owner);
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->setSource(url);
    if (anchor && *anchor)
        m_helpWindow->scrollToAnchor(QString::fromLatin1(anchor));
    m_helpWindow->setWindowTitle(m_helpWindow->documentTitle().isEmpty() ? QStringLiteral("Help")
                                                                          : m_helpWindow->documentTitle());
    m_helpWindow->activateWindow();
}

void CMainFrame::OnPrintSetup()
{
    QPageSetupDialog dialog(&ProgramPrinter(), this);
    dialog.exec();
}

void CMainFrame::StoreViewSettings()
{
    AppSettings& settings = m_app.Settings();
    // In model type 4 the toolbar is hidden by the model, and the setting stands for it.
    if (m_nModelType != MODEL_GEN7)
        settings.nToolBar = m_toolBar->isHidden() ? 0 : 1;
    settings.nStatusBar = statusBar()->isHidden() ? 0 : 1;
    settings.nKeypad = KeypadExists() ? 1 : 0;
    settings.nCalculator = m_nModelType;
    const QRect restored = normalGeometry();
    settings.rcMainFrame = {restored.left(), restored.top(), restored.left() + restored.width(),
                            restored.top() + restored.height()};
    settings.nMainFrameType = isMinimized() ? 1 : isMaximized() ? 2 : 0;
}

void CMainFrame::SetHelpOwner(QWidget* owner)
{
    // A new parent makes a new window of it, which the window system would place anew: it keeps
    // its place and size.
    const QRect geometry = m_helpWindow->geometry();
    m_helpWindow->setParent(owner, Qt::Window);
    m_helpWindow->setGeometry(geometry);
}

void CMainFrame::HelpOwnerHidden()
{
    // The dialog closes: its manual window stays open as the main window's (a new parent hides
    // it, so it shows again unless the user had closed it).
    const bool open = !m_helpWindow->isHidden();
    SetHelpOwner(this);
    if (open)
        m_helpWindow->show();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Another program takes the focus or gives it back: the workspace drops its active window
    // meanwhile, and the title and menus stay with the current one (CurrentWindow).
    if (watched == qApp && (event->type() == QEvent::ApplicationDeactivate || event->type() == QEvent::ApplicationActivate)) {
        m_applicationInactive = event->type() == QEvent::ApplicationDeactivate;
        RefreshCaptions();
        UpdateCommands();
    }
    // The frame sees every event of the program: a dialog that owns the help window hides.
    if (event->type() == QEvent::Hide && watched != this && m_helpWindow && watched == m_helpWindow->parentWidget())
        HelpOwnerHidden();
    // F1 over an open menu: the manual at the highlighted command's section.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->activeAction()) {
            for (auto& [id, action] : m_actions) {
                if (action == menu->activeAction()) {
                    menu->close();
                    OnHelpFile(HelpAnchorOfCommand(id, ActiveWindowKind()));
                    return true;
                }
            }
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        for (auto& [id, action] : m_actions) {
            if (!action->shortcuts().isEmpty())
                action->setEnabled(CommandState(id).enabled);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A transfer under way ends first, as its Cancel button ends it (the calculator is told, and
    // its answer is read); the window closes once the transfer is over, without the message of the
    // transfer that the user ended by leaving. A transfer whose Cancel is locked runs to its end.
    if (CLinkProgressDlg* transfer = CLinkProgressDlg::Current()) {
        if (!m_messagesWhileClosing)
            m_messagesWhileClosing = std::make_unique<CHeldMessages>();
        transfer->OnCancel();
        event->ignore();
        QPointer<CMainFrame> frame(this);
        SetLinkProgressEndHandler([frame] {
            if (frame)
                QTimer::singleShot(0, frame, [frame] { frame->CloseAfterTransfer(); });
        });
        return;
    }
    SetLinkProgressEndHandler(nullptr);
    m_messagesWhileClosing.reset();
    StoreViewSettings();

    // Every document is asked (the standard question) before anything closes.
    for (DocTemplateKind kind : allKinds) {
        if (CPcMultiDocTemplate* docTemplate = m_app.Template(kind)) {
            for (CDocument* document : std::vector<CDocument*>(docTemplate->Documents())) {
                if (!document->SaveModified()) {
                    event->ignore();
                    return;
                }
            }
        }
    }
    // Every question is answered: the program ends, and nothing it does from here (ending the
    // calculator's link above all) waits for an answer.
    m_app.BeginEnding();
    for (DocTemplateKind kind : allKinds) {
        if (CPcMultiDocTemplate* docTemplate = m_app.Template(kind)) {
            while (!docTemplate->Documents().empty()) {
                CDocument* document = docTemplate->Documents().back();
                document->SetModifiedFlag(false);
                document->OnCloseDocument();
                if (!docTemplate->Documents().empty() && docTemplate->Documents().back() == document)
                    break;
            }
        }
    }
    ShowKeypad(false);
    event->accept();
}

void CMainFrame::CloseAfterTransfer()
{
    // What the cancelled transfer's command asks after it (a question) is answered first.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kCloseRetryMs, this, [this] { CloseAfterTransfer(); });
        return;
    }
    std::vector<CHeldMessages::Held> held;
    if (m_messagesWhileClosing) {
        held = m_messagesWhileClosing->HeldTexts();
        m_messagesWhileClosing.reset();
    }
    // Closed, or waiting again for a transfer that started meanwhile.
    if (close() || m_messagesWhileClosing)
        return;
    // The user kept the program (Cancel to a document's question): the transfer's failure is told.
    for (const CHeldMessages::Held& message : held)
        UserInterface().MessageBox(message.text, message.style, message.helpId);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            m_app.OpenDocumentFile(url.toLocalFile().toLocal8Bit().constData());
    }
    event->acceptProposedAction();
}
