/*
 * Builds the objects one run needs, hands the arguments to the application object, runs the event
 * loop only if start-up succeeds, and shuts down in a fixed order.
 */
#include "app/PcLinkAppMain.h"

#include <QApplication>

#include "app/AppSettingsFile.h"
#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppDialogs.h"
#include "app/PcLinkAppFrame.h"
#include "app/SingleInstance.h"
#include "platform/qt/QtUserInterface.h"

int RunPcLinkApp(QtUserInterface& ui, const QStringList& arguments)
{
    // The application object gets pointers to the four objects declared before it; being declared
    // last, it is destroyed first.
    CAppSettingsFile settings;
    CSingleInstance instance;
    CMainFrameHost frameHost;
    CAppDialogs dialogs([] { return static_cast<QWidget*>(GetMainFrame()); });
    CPcLinkApp app({&settings, &instance, &frameHost, &dialogs});
    frameHost.SetApp(&app);

    std::vector<CString> commandLine;
    for (const QString& argument : arguments)
        commandLine.push_back(PathFromQString(argument));
    app.SetArguments(std::move(commandLine));

    int result = 0;
    if (app.InitInstance()) {
        ui.SetMainWindow(frameHost.Frame());
        result = QApplication::exec();
    }
    // The documents close with the templates while the frame still holds their windows.
    const int exitCode = app.ExitInstance();
    // The interface lets go of the window before the frame is deleted.
    ui.SetMainWindow(nullptr);
    frameHost.DestroyMainFrame();
    return result != 0 ? result : exitCode;
}
