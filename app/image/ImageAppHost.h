// The image windows' host in the program: the application object's save mode, "Image" setting,
// file dialog, recent files and data folder, and the main frame's workspace, printer and status bar.
#pragma once
#include <functional>
#include <vector>

#include "app/Commands.h"
#include "app/image/ImageHost.h"
#include "app/shell/DocTemplate.h"

class CPcLinkApp;
class QWidget;

class CImageAppHost : public IImageHost {
public:
    struct Frame {
        std::function<QMdiArea*()> workspace;
        std::function<QPrinter*()> printer;
        std::function<void()> clearStatus;
        // The window that owns the save prompt.
        std::function<QWidget*()> owner;
        // Cascades (57650) or tiles (57651 one above the other, 57652 side by side) the windows.
        std::function<void(unsigned command)> arrange;
    };

    CImageAppHost(CPcLinkApp& app, Frame frame) : m_app(app), m_frame(std::move(frame)) {}

    SaveQuestionResult AskToSave(const CString& question) override;
    void GetImageRatio(int& numerator, int& denominator) override;
    void SetImageRatio(int numerator, int denominator) override;
    CString GetDataFolder() override;
    bool PromptFileName(bool open, int filterId, CString& path, const char* title,
                        const char* initialFolder) override;
    void AddToRecentFileList(const char* path) override;
    QPrinter* Printer() override { return m_frame.printer ? m_frame.printer() : nullptr; }
    QMdiArea* MdiArea() override { return m_frame.workspace ? m_frame.workspace() : nullptr; }
    void ClearStatusPane() override
    {
        if (m_frame.clearStatus)
            m_frame.clearStatus();
    }
    bool ArrangeWindows(unsigned command) override;

private:
    CPcLinkApp& m_app;
    Frame m_frame;
};

// The host's links to the program's main frame (GetMainFrame): its workspace, its printer, its
// model pane (emptied when an image window becomes active) and the window that owns the prompts.
CImageAppHost::Frame MainFrameImageLinks();

// The image windows' menu (131): File Close, Save, Save As and Print; Edit Copy; the print ratios;
// the window arrangement.
std::vector<MenuNode> ImageWindowMenu();

// The documents and windows of the application's image template. Each new window also gives the
// main frame (when there is one) the image menu for the time an image window is active.
CPcMultiDocTemplate::DocumentFactory ImageDocumentFactory();
CPcMultiDocTemplate::ViewFactory ImageViewFactory();
