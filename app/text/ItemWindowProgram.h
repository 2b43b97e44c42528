// The item windows inside the program: the text and grid templates' documents and views, and the
// host through which they reach the application object and the main frame.
#pragma once
#include "app/catalog/CatalogProgram.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/ItemWindowHost.h"

class CPcLinkApp;

class CProgramItemHost : public IItemWindowHost {
public:
    explicit CProgramItemHost(CPcLinkApp& app) : m_app(app), m_shared(app) {}

    SaveStep SaveRule(const CString& name) override;
    void SetModelPane(const CString& text) override;
    int GetFontHeight() override;
    void SetFontHeight(int height) override;
    void ArrangeWindows(int commandId) override;
    QPrinter* Printer() override;
    void SetWaitCursor(bool wait) override;

private:
    CPcLinkApp& m_app;
    // The save question, model pane, arrangement and wait cursor are the catalog windows' own.
    CProgramCatalogHost m_shared;
};

// The views of the text and grid templates (each in a document window of the main frame, which
// shows menu 130 while one is active).
CView* CreateTextWindow(CDocument& document);
CView* CreateGridWindow(CDocument& document);

// Gives the application's text and grid templates their documents and views and installs `host`
// (which must outlive the program's run; null takes it away again).
void InstallItemWindows(CPcLinkApp& app, IItemWindowHost* host);
