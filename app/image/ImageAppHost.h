// The image windows' host in the program: the application object's save mode, "Image" setting,
// file dialog, recent files and data folder, and the main frame's workspace, printer and status bar.
#pragma once
#include <functional>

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

private:
    CPcLinkApp& m_app;
    Frame m_frame;
};

// The documents and windows of the application's image template.
CPcMultiDocTemplate::DocumentFactory ImageDocumentFactory();
CPcMultiDocTemplate::ViewFactory ImageViewFactory();
