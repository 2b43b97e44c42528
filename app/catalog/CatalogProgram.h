// The catalog windows inside the program: the catalog template's documents and views, and the host
// through which they reach the application object and the main frame.
#pragma once
#include "app/catalog/CatalogHost.h"

class CPcLinkApp;

class CProgramCatalogHost : public ICatalogHost {
public:
    explicit CProgramCatalogHost(CPcLinkApp& app) : m_app(app) {}

    CObList* ClipList() override;
    CObList* DropList() override;
    void SetClipSource(int source) override;
    int GetDropItemCount() override;
    void SetDropItemCount(int count) override;
    int GetModelType() override;
    SaveStep SaveRule(const CString& name) override;
    CPcMultiDocTemplate* CatalogTemplate() override;
    CPcMultiDocTemplate* ItemTemplate(int viewKind) override;
    void SetModelPane(const CString& text) override;
    void TellFileWritten(const CString& path) override;
    void FillSerialRun(tagCONNECT_DEVICE& device) override;
    CString DataFolder() override;
    void ArrangeWindows(int commandId) override;
    void SetWaitCursor(bool wait) override;

private:
    CPcLinkApp& m_app;
};

// Gives the application's catalog template its documents and views and installs `host` (which
// must outlive the program's run; null takes it away again).
void InstallCatalogWindows(CPcLinkApp& app, ICatalogHost* host);
