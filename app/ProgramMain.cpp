#include "app/ProgramMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/AppSettingsFile.h"
#include "app/MainFrame.h"
#include "app/MainFrameApp.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppDialogs.h"
#include "app/SingleInstance.h"
#include "app/browser/BrowserProgram.h"
#include "app/catalog/CatalogProgram.h"
#include "app/image/ImageAppHost.h"
#include "app/text/ItemWindowProgram.h"
#include "platform/Paths.h"
#include "platform/QuitRequest.h"
#include "platform/qt/QtUserInterface.h"
#include "platform/qt/QuitGuard.h"

namespace {
// The main frame as the application object creates, shows and drives it.
class ProgramFrame : public IAppFrame {
public:
    explicit ProgramFrame(QtUserInterface& ui) : m_ui(ui) {}

    void Attach(CPcLinkApp& app) { m_frameApp = std::make_unique<CPcLinkFrameApp>(app); }
    CMainFrame* Frame() const { return m_frame.get(); }
    void Destroy()
    {
        m_ui.SetMainWindow(nullptr);
        m_frame.reset();
    }

    bool CreateMainFrame() override
    {
        if (!m_frameApp)
            return false;
        m_frame = std::make_unique<CMainFrame>(*m_frameApp);
        m_ui.SetMainWindow(m_frame.get());
        return true;
    }
    void ShowMainFrame() override { m_frame->show(); }
    void SendFrameCommand(UINT id) override { m_frame->ExecuteCommand(id); }
    void ActivateMainFrame() override
    {
        if (!m_frame)
            return;
        if (m_frame->isMinimized())
            m_frame->showNormal();
        m_frame->raise();
        m_frame->activateWindow();
    }

private:
    QtUserInterface& m_ui;
    std::unique_ptr<CPcLinkFrameApp> m_frameApp;
    std::unique_ptr<CMainFrame> m_frame;
};
} // namespace

int RunLinkProgram(int argc, char** argv, const ProgramHooks& hooks)
{
    QApplication app(argc, argv);
    InstallQuitGuard(app);
    if (hooks.onApplication)
        hooks.onApplication(app);

    QtUserInterface ui;
    SetUserInterface(&ui);

    // No settings file yet: the first start, which says which model type it works with.
    const bool firstStart = !QFileInfo::exists(QString::fromLocal8Bit(GetSettingsFilePath().GetString()));
    CAppSettingsFile settings;
    CSingleInstance instance;
    ProgramFrame frame(ui);
    CAppDialogs dialogs([&frame]() -> QWidget* { return frame.Frame(); });
    CPcLinkApp pcLink({&settings, &instance, &frame, &dialogs});
    frame.Attach(pcLink);
    // The catalog windows: their template's documents and views, and their links to the program.
    CProgramCatalogHost catalogHost(pcLink);
    InstallCatalogWindows(pcLink, &catalogHost);
    // The image windows: their template's documents and views, and their links to the program.
    CImageAppHost imageHost(pcLink, MainFrameImageLinks());
    SetImageHost(&imageHost);
    pcLink.SetTemplateFactories(TEMPLATE_IMAGE, ImageDocumentFactory(), ImageViewFactory());
    // The program text and grid windows of the items.
    CProgramItemHost itemHost(pcLink);
    InstallItemWindows(pcLink, &itemHost);
    // The two memory browsers.
    InstallBrowserWindows(pcLink);

    std::vector<CString> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.emplace_back(all[i].toLocal8Bit().constData());
    pcLink.SetArguments(std::move(arguments));

    // A termination keeps the window and view settings as they stand.
    QuitOnSignals(app, [&frame] {
        RequestQuit();
        if (CMainFrame* mainFrame = frame.Frame())
            mainFrame->StoreViewSettings();
    });

    // A quit that came during start-up (a message was open, say) ends the program here.
    if (pcLink.InitInstance() && !QuitRequested()) {
        if (firstStart)
            QTimer::singleShot(0, &app, [&frame] {
                if (CMainFrame* mainFrame = frame.Frame())
                    mainFrame->AnnounceModelType();
            });
        if (hooks.afterStart)
            QTimer::singleShot(0, &app, [&frame, &hooks] {
                if (CMainFrame* mainFrame = frame.Frame())
                    hooks.afterStart(*mainFrame);
            });
        app.exec();
    }
    const int result = pcLink.ExitInstance();
    frame.Destroy();
    SetCatalogHost(nullptr);
    SetImageHost(nullptr);
    SetItemWindowHost(nullptr);
    SetUserInterface(nullptr);
    return result;
}
