/*
 * Connects the image windows to the application object and the main frame. CImageAppHost passes
 * settings, file dialog and save questions on to CPcLinkApp, and reaches the frame only through
 * the function links in its Frame, which may be left empty. MainFrameImageLinks fills those links
 * with lambdas that look up the main frame at each call, so they can be made before it exists. The
 * factories at the end supply the image template with its documents and windows.
 */
#include "app/image/ImageAppHost.h"

#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/image/ImageDoc.h"
#include "app/image/ImageFrame.h"
#include "app/image/ImageLayout.h"
#include "app/image/ImageView.h"
#include "app/shell/SaveConfirmDlg.h"
#include "platform/Types.h"
#include "platform/UserInterface.h"

// RunSaveRule decides which question is put, if any, and calls the lambda with its kind; the
// lambda returns the button pressed. The resulting step is then translated for the document.
SaveQuestionResult CImageAppHost::AskToSave(const CString& question)
{
    const SaveStep step = m_app.RunSaveRule([&](SaveQuestion kind) {
        if (kind == SAVEQUESTION_PROMPT) {
            // Without an owner link the prompt opens with no parent window.
            CSaveConfirmDlg prompt(m_frame.owner ? m_frame.owner() : nullptr);
            prompt.SetMessage(question);
            return prompt.DoModal();
        }
        return UserInterface().MessageBox(question, MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0);
    });
    switch (step) {
    case SAVESTEP_SAVE:
        return SaveQuestionResult::save;
    case SAVESTEP_CLOSE:
        return SaveQuestionResult::discard;
    case SAVESTEP_STOP:
        // Leads to cancel, as any step not listed would; CImageDoc::SaveModified then keeps the
        // document open.
        break;
    }
    return SaveQuestionResult::cancel;
}

void CImageAppHost::GetImageRatio(int& numerator, int& denominator)
{
    numerator = m_app.m_settings.nImage[0];
    denominator = m_app.m_settings.nImage[1];
    // Normalized on reading as well as in SetImageRatio, so callers get a usable pair even if the
    // stored settings were not written through this class.
    NormalizeImagePrintRatio(numerator, denominator);
}

void CImageAppHost::SetImageRatio(int numerator, int denominator)
{
    NormalizeImagePrintRatio(numerator, denominator);
    m_app.m_settings.nImage[0] = numerator;
    m_app.m_settings.nImage[1] = denominator;
}

bool CImageAppHost::ArrangeWindows(unsigned command)
{
    if (!m_frame.arrange)
        return false;
    m_frame.arrange(command);
    // Remembers the last arrangement in the settings; without an arrange link nothing is stored
    // and the caller gets false.
    m_app.m_settings.nWindowArrange = int(command);
    return true;
}

CString CImageAppHost::GetDataFolder() { return m_app.GetDataFolder(); }

bool CImageAppHost::PromptFileName(bool open, int filterId, CString& path, const char* title,
                                   const char* initialFolder)
{
    // The path works both ways: CImageDoc::DoSave passes its proposal in and saves under the name
    // it finds there afterwards.
    return m_app.PromptFileName(open, UINT(filterId), path, title, initialFolder) != 0;
}

void CImageAppHost::AddToRecentFileList(const char* path) { m_app.AddToRecentFileList(path); }

CImageAppHost::Frame MainFrameImageLinks()
{
    CImageAppHost::Frame links;
    links.workspace = []() -> QMdiArea* { return GetMainFrame() ? GetMainFrame()->MdiArea() : nullptr; };
    // Needs no check for the main frame, because the printer belongs to the program and not to the
    // window.
    links.printer = []() -> QPrinter* { return &ProgramPrinter(); };
    links.clearStatus = [] {
        if (CMainFrame* frame = GetMainFrame())
            frame->SetModelPaneText(CString());
    };
    links.owner = []() -> QWidget* { return GetMainFrame(); };
    links.arrange = [](unsigned command) {
        if (CMainFrame* frame = GetMainFrame()) {
            // Every command other than cascade tiles, and only ID_WINDOW_TILE_HORZ passes true.
            if (command == ID_WINDOW_CASCADE)
                frame->Cascade();
            else
                frame->Tile(command == ID_WINDOW_TILE_HORZ);
        }
    };
    return links;
}

std::vector<MenuNode> ImageWindowMenu()
{
    using namespace menus;
    // The frame's File, Link, View, Tool and Help commands around the image's own, as the catalog's
    // menu has them.
    return {
        Popup("&File", {Popup("&New", {Command(ID_FILE_NEW_GEN4), Command(ID_FILE_NEW_GEN5)}), Command(ID_FILE_OPEN),
                        Command(ID_FILE_CLOSE), Command(ID_FILE_SAVE), Command(ID_FILE_SAVE_AS), Separator(),
                        Command(ID_FILE_PRINT), Command(ID_FILE_PRINT_SETUP), Separator(), RecentFiles(),
                        Separator(), Command(ID_APP_EXIT)}),
        Popup("&Edit", {Command(ID_EDIT_COPY)}),
        Popup("Image &Size",
              {Command(ID_IMAGE_SIZE_100), Command(ID_IMAGE_SIZE_400), Command(ID_IMAGE_SIZE_1600)}),
        LinkPopup(),
        ViewPopup(),
        Popup("&Tool", {ModelTypePopup()}),
        WindowPopup(),
        HelpPopup(),
    };
}

CPcMultiDocTemplate::DocumentFactory ImageDocumentFactory()
{
    return [] { return std::make_unique<CImageDoc>(); };
}

CPcMultiDocTemplate::ViewFactory ImageViewFactory()
{
    // Only the view is returned; its frame is reached through the view's parents. The document
    // argument is not used, so connecting the view to its document is left to the caller.
    return [](CDocument&) -> CView* {
        // The frame comes up when the document is ready (CImageView::OnInitialUpdate).
        auto* frame = new CImageFrame;
        auto* view = new CImageView;
        frame->setWidget(view);
        // Repeated for each new window under the same template id. Without a main frame the view
        // is still made, just with no menu registered.
        if (CMainFrame* mainFrame = GetMainFrame())
            mainFrame->RegisterWindowMenu(DocTemplateResourceId(TEMPLATE_IMAGE), ImageWindowMenu());
        return view;
    };
}
