// The program's main window: a thin QMainWindow over the area of the document windows. It carries
// the menu of the active window's kind, the toolbar and the status bar with the model pane, turns
// each command id into one action, routes the actions through the active view, its document, the
// frame itself and the application, and runs the commands that need no open document: receive,
// screen capture, new catalogs, Open, Load from CSV, the model-type choice, Close All, the keypad
// toggle, Print Setup, the window arrangement and help.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/Commands.h"
#include "app/MainFrameApp.h"
#include "app/MainFrameRules.h"
#include "app/PcLinkAppRules.h"
#include "app/keypad/KeypadDlg.h"

class CDocument;
class CHeldMessages;
class CView;
class QAction;
class QActionGroup;
class QIcon;
class QMdiSubWindow;
class QStyle;
class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QToolBar;

// Private message posted to text and grid views when the model type changed (wParam: the new type).
enum : unsigned { WM_MODEL_CHANGED = 0x1600, WM_COMMAND = 0x0111 };

class CMainFrame : public QMainWindow, public CCommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(IMainFrameApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    IMainFrameApp& App() const { return m_app; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QLabel* ModelPane() const { return m_modelPane; }
    // The pane that keeps the last status message.
    QLabel* MessagePane() const { return m_messagePane; }

    // The frame's record of the selected model type.
    int GetModelType() const { return m_nModelType; }

    // A document window joins the frame's window area, hidden until its view's frame is activated;
    // returns the window that holds it.
    QWidget* AddDocumentWindow(QWidget* view);
    // The text of the status bar's model pane (set by document windows when they are activated).
    void SetModelPaneText(const CString& text);

    // The action of a command id (one per id of the command table, and one per titled menu command
    // shown so far); null for an unknown id.
    QAction* Action(unsigned id) const;
    // The action of a command outside the command table, made with `text` the first time.
    QAction* TitledAction(unsigned id, const std::string& text);
    // The menu of a document window kind (its template's resource id), shown while such a window is
    // active; the main menu is shown otherwise.
    void RegisterWindowMenu(int resourceId, std::vector<MenuNode> menu);
    // The menu bar's menu id now shown.
    int ShownMenuId() const { return m_shownMenuId; }

    // The active document window's view, its document (or null). While another program has the
    // focus, the window that was active last.
    CView* ActiveView() const;
    // The targets asked for a command, in order: active view, its document, the frame, the app.
    std::vector<CCommandTarget*> CommandTargets() const;
    // The state of `id` as the router sees it now.
    CCmdUI CommandState(unsigned id) const;
    // Runs `id` as the menu would: ignored while it is disabled; true when someone handled it.
    bool ExecuteCommand(unsigned id);
    // Brings every action (and the menu bar) up to date with the active window.
    void UpdateCommands();

    // The frame's commands.
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;

    void OnLinkReceive();
    void OnLinkScreenCapture();
    void OnNewCatalog(short generation);
    void OnCsvLoad();
    void OnFileOpenCommand();
    // A model command: false (not handled) when a save question was cancelled.
    bool OnModelType(unsigned id);
    void OnToggleKeypad();
    void OnCloseAll();
    // Opens the manual (at `anchor` when given); the "cannot be found" message when it is missing.
    // The desktop's browser shows it; where that fails, the program's own help window does.
    void OnHelpFile(const char* anchor = nullptr);
    // What asks the desktop to show a page (tests replace it); true when it could.
    using HelpOpener = std::function<bool(const QUrl&)>;
    void SetHelpOpener(HelpOpener opener) { m_helpOpener = std::move(opener); }
    // The manual's file (HelpFilePath unless set).
    void SetManualPath(const CString& path) { m_manualPath = path; }
    // The program's own help window; null until the desktop failed to show the manual once.
    QTextBrowser* HelpWindow() const { return m_helpWindow; }
    void OnPrintSetup();

    // Shows (rebuilding it) or hides the keypad window.
    virtual void ShowKeypad(bool show);
    // Asks every catalog and image document (in model type 4 also text and grid documents) to save
    // with the five-button prompt and closes it; false when a question was cancelled.
    virtual bool CloseAllWindows();
    // Closes the windows a switch from `oldType` must close; false when a question was cancelled.
    bool CloseForModelSwitch(int oldType);
    // Applies the current model type after a change from `oldType` (0: the first choice).
    bool SwitchModelType(int oldType);
    // Opens both memory browsers when missing and tiles the windows side by side.
    void ArrangeBrowsers();

    void Cascade();
    // Puts the minimised document windows in a row along the bottom of the window area.
    void ArrangeIcons();
    // Tiles the document windows one above the other (horizontal) or side by side.
    void Tile(bool horizontal);

    // Whether the keypad window exists; the keypad itself (null while hidden).
    bool KeypadExists() const { return m_keypad != nullptr; }
    CKeypadDlg* Keypad() const { return m_keypad; }

    // Puts the toolbar, status bar, keypad and model type and the restored rectangle and size type
    // into the application's settings (done when the frame closes).
    void StoreViewSettings();

    // The manual installed with the program (string 1025's name in its help folder); the first
    // candidate when none exists.
    static CString HelpFilePath();

    // The captions: every document window shows its document's title ("*" while modified), the main
    // window its own title ("ZQ-731") and the active window's, as "title - [document]".
    void RefreshCaptions();
    // The open document windows in the Window menu's order (the order they were opened).
    std::vector<QMdiSubWindow*> DocumentWindows() const;
    // The kind of the active document window; TEMPLATE_COUNT when none is active.
    DocTemplateKind ActiveWindowKind() const;
    // The Window popup of the menu shown (null when it has none).
    QMenu* WindowMenu() const;
    // The three model-type commands, one exclusive choice.
    QActionGroup* ModelTypeGroup() const { return m_modelGroup; }
    // Shows `text` in the status bar's message pane until the next message replaces it.
    void ShowStatusMessage(const CString& text);
    // The first start: the model pane and the status bar name the selected model type and say
    // where it is changed.
    void AnnounceModelType();

protected:
    // Before a key can reach a shortcut, the actions with keys are brought up to date, so that an
    // accelerator follows what its command's rule says now (a text typed since the last update
    // makes Save available to Ctrl+S), as the menus do when they open.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateToolBar();
    void CreateStatusBar();
    void ShowMenu(int menuId);
    void BuildMenu(QMenu* menu, const std::vector<MenuNode>& nodes);
    void FillRecentFiles(QMenu* menu, QAction* before);
    void OnMenuAboutToShow(QMenu* menu);
    // Puts the numbered list of the open windows below the Window popup's commands.
    void FillWindowList(QMenu* menu);
    // Ctrl+F6 / Ctrl+Tab and Ctrl+Shift+F6 / Ctrl+Shift+Tab move between the document windows.
    void CreateWindowSwitching();
    void OnSubWindowActivated();
    // The workspace's current document window: the active one, or while another program has the
    // focus (the workspace then has no active window), the one that was active last.
    QMdiSubWindow* CurrentWindow() const;
    // A caption refresh once the current event is done (documents change in bursts).
    void ScheduleCaptionRefresh();
    // The dialog that owned the help window closes: the help window goes back to the main window.
    void HelpOwnerHidden();
    // Gives the manual window to `owner`, keeping its place and size on the screen.
    void SetHelpOwner(QWidget* owner);
    // Closes the window that was asked to close during a transfer, once the transfer is over and
    // no dialog of its command is open; a transfer that started meanwhile is cancelled first. The
    // messages held back meanwhile are shown when the close does not happen after all.
    void CloseAfterTransfer();
    // How often a close that waits for a dialog of the transfer's command looks again (ms).
    static constexpr int kCloseRetryMs = 100;
    CommandContext UpdateContext() const;
    // Saves (as each document's own question decides) and closes every document of `kind`; false
    // when one answered Cancel, which stops that loop.
    bool SaveAndCloseAll(DocTemplateKind kind);
    int DocumentCount(DocTemplateKind kind) const;

    IMainFrameApp& m_app;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_modelPane = nullptr;
    QLabel* m_messagePane = nullptr;
    HelpOpener m_helpOpener;
    CString m_manualPath;
    QPointer<QTextBrowser> m_helpWindow;
    std::map<unsigned, QAction*> m_actions;
    std::map<int, std::vector<MenuNode>> m_windowMenus;
    std::vector<QAction*> m_recentActions;
    int m_shownMenuId = 0;
    int m_nModelType = 0;
    QPointer<CKeypadDlg> m_keypad;
    QActionGroup* m_modelGroup = nullptr;
    bool m_captionRefreshPending = false;
    // Another program has the focus (between the application's deactivation and its activation).
    bool m_applicationInactive = false;
    // From a close asked for during a transfer until the window closes: the failure that the
    // transfer's command reports (it was ended for the close) is held back, not shown to a user who
    // is leaving.
    std::unique_ptr<CHeldMessages> m_messagesWhileClosing;
};


// The main frame while one exists, else null.
CMainFrame* GetMainFrame();
// Says in the main frame's status bar that the program wrote a file it named itself at `path`.
void TellFileWritten(const CString& path);

// The program's one printer, set up by Print Setup and used by printing windows.
QPrinter& ProgramPrinter();
