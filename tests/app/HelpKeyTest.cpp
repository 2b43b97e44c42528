// F1 from every kind of window opens the manual at that window's section; where the desktop cannot
// show it, the program's own help window does, and its links work there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/PcLinkAppDialogs.h"
#include "app/grid/FlexView.h"
#include "app/shell/LinkDialogs.h"
#include "app/text/TextDoc.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/ScratchFolder.h"

namespace help_key_test {

namespace {
std::string Lines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "<p>line</p>";
    return lines;
}

// A manual with every window's section and a link from the first to the grid window's.
CString WriteManual(const ScratchFolder& folder)
{
    std::string html = "<html><head><title>Manual</title></head><body>"
                       "<p><a href=\"#grid-window\">grid windows</a></p>";
    for (const char* section : {"catalog-window", "text-window", "image-window", "grid-window",
                                "calculator-browser", "pc-browser", "main-window"})
        html += std::string("<h2 id=\"") + section + "\">" + section + "</h2>" + Lines(60);
    html += "</body></html>";
    const CString path = folder.File("index.html");
    EXPECT_TRUE(WriteWholeFile(path, html.data(), html.size()));
    return path;
}

// The frame with the manual written into the folder and a help opener in place of the desktop's:
// each URL asked goes into `asked`, and the desktop shows it while *desktopShows (always without).
void RecordHelpRequests(CMainFrame* frame, const ScratchFolder& folder, std::vector<QUrl>& asked,
                        const bool* desktopShows = nullptr)
{
    frame->SetManualPath(WriteManual(folder));
    frame->SetHelpOpener([&asked, desktopShows](const QUrl& url) {
        asked.push_back(url);
        return desktopShows == nullptr || *desktopShows;
    });
}

// Sends F1 to `widget` as the keyboard does; the fragment of the page the desktop was asked to show.
std::string PressF1(CMainFrame* frame, QWidget* widget, std::vector<QUrl>& asked)
{
    asked.clear();
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F1);
    CatalogWindows::Flush();
    (void)frame;
    return asked.size() == 1 ? asked[0].fragment().toStdString() : "asked " + std::to_string(asked.size()) + " times";
}

// With the communications dialog open (modal): F1 as the keyboard gives it to the dialog's window,
// the baud rate list having the focus. The dialog, or null when none is open.
CCommDlg* PressF1InTheOpenDialog()
{
    auto* dialog = qobject_cast<CCommDlg*>(QApplication::activeModalWidget());
    if (!dialog)
        return nullptr;
    QApplication::setActiveWindow(dialog);
    dialog->BaudRateCombo()->setFocus();
    QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
    CatalogWindows::Flush();
    return dialog;
}
} // namespace

TEST(HelpKey, F1InTheBrowsersAndATextWindowOpensTheirSections)
{
    BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {"NAME"}); });
    CMainFrame* frame = w.MainFrame();
    std::vector<QUrl> asked;
    RecordHelpRequests(frame, w.folder, asked);
    CDataComputerView* pc = w.Pc();
    EXPECT_EQ(PressF1(frame, pc, asked), "pc-browser");
    EXPECT_EQ(PressF1(frame, w.Calc(), asked), "calculator-browser");

    QStandardItem* name = BrowserWindows::FindBelow(pc, BrowserWindows::Item(pc, {"Default"}), "NAME");
    ASSERT_NE(name, nullptr);
    QTest::mouseDClick(pc->viewport(), Qt::LeftButton, Qt::NoModifier, BrowserWindows::On(pc, name));
    BrowserWindows::Flush();
    ASSERT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 1u);
    auto* text = dynamic_cast<CTextDoc*>(w.pcLink.m_pTextTemplate->Documents().front());
    ASSERT_TRUE(text && text->GetTextView());
    EXPECT_EQ(PressF1(frame, QApplication::focusWidget(), asked), "text-window");
    EXPECT_EQ(asked.at(0).toLocalFile().toStdString(), w.folder.File("index.html").str());
}

TEST(HelpKey, F1InACatalogAndAGridWindowAndTheProgramsOwnHelpWindow)
{
    CatalogWindows w;
    CMainFrame* frame = w.MainFrame();
    std::vector<QUrl> asked;
    bool desktopShows = true;
    RecordHelpRequests(frame, w.folder, asked, &desktopShows);
    CCatalogDoc* catalog = w.NewCatalog(
        5, ListOf({OlderObjectOf(5, gen5data::List(B("LIST 1"), {gen5data::Cell("1"), gen5data::Cell("2")}))}));
    CatalogWindows::Flush();
    CCatalogView* view = CatalogWindows::ViewOf(catalog);
    EXPECT_EQ(PressF1(frame, view->ListBox(), asked), "catalog-window");

    // The list opened in its grid window.
    CatalogWindows::Select(catalog, {0});
    view->OpenSelected();
    CatalogWindows::Select(catalog, {1});
    QTest::keyClick(view->ListBox(), Qt::Key_Return);
    CatalogWindows::Flush();
    ASSERT_EQ(w.pcLink.m_pGridTemplate->Documents().size(), 1u);
    auto* grid = dynamic_cast<CFlexView*>(w.pcLink.m_pGridTemplate->Documents().front()->Views().front());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(PressF1(frame, grid->Grid(), asked), "grid-window");

    // Without a desktop browser the program shows the manual itself, at the section asked for.
    EXPECT_EQ(frame->HelpWindow(), nullptr);
    desktopShows = false;
    EXPECT_EQ(PressF1(frame, view->ListBox(), asked), "catalog-window");
    QTextBrowser* help = frame->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->source().toLocalFile().toStdString(), w.folder.File("index.html").str());
    EXPECT_EQ(help->windowTitle().toStdString(), "Manual");
    EXPECT_GT(help->verticalScrollBar()->value(), 0); // scrolled down to the section
    // The link on the first line, reached with Tab and followed with Return, shows its section.
    help->verticalScrollBar()->setValue(0);
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Tab);
    QTest::keyClick(help, Qt::Key_Return);
    CatalogWindows::Flush();
    EXPECT_EQ(help->source().fragment().toStdString(), "grid-window");
    EXPECT_TRUE(w.ui.MessageTexts().empty());
}

TEST(HelpKey, F1InTheCommunicationsDialogOpensTheLinkSetupSection)
{
    CatalogWindows w;
    CMainFrame* frame = w.MainFrame();
    std::vector<QUrl> asked;
    RecordHelpRequests(frame, w.folder, asked);
    CAppDialogs dialogs([frame]() -> QWidget* { return frame; });
    bool seen = false;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CCommDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        // F1 with the focus on the baud rate list, as the user presses it.
        dialog->BaudRateCombo()->setFocus();
        QTest::keyClick(dialog->BaudRateCombo(), Qt::Key_F1);
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    CommDialogFields fields;
    EXPECT_FALSE(dialogs.RunCommDialog(fields));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fragment().toStdString(), "link-setup");
}

// F1 in a modal dialog (Link › Communications) with no desktop browser: the program's own help
// window opens in front, owned by the dialog, and takes the keys that scroll it while the dialog is
// open; when the dialog closes it stays, back with the main window.
TEST(HelpKey, F1InAModalDialogOpensTheOwnHelpWindowInFrontAndItScrollsWhileTheDialogIsOpen)
{
    CatalogWindows w;
    CMainFrame* frame = w.MainFrame();
    frame->show();
    std::vector<QUrl> asked;
    bool desktopShows = false;
    RecordHelpRequests(frame, w.folder, asked, &desktopShows);
    CAppDialogs dialogs([frame]() -> QWidget* { return frame; });
    bool seen = false;
    QWidget* owner = nullptr;
    bool focused = false;
    int before = -1;
    int after = -1;
    QTimer::singleShot(0, [&] {
        CCommDlg* dialog = PressF1InTheOpenDialog();
        if (!dialog)
            return;
        seen = true;
        if (QTextBrowser* help = frame->HelpWindow()) {
            owner = help->parentWidget();
            focused = QGuiApplication::focusWindow() == help->windowHandle();
            // Page Down as the keyboard gives it to the help window.
            before = help->verticalScrollBar()->value();
            QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
            CatalogWindows::Flush();
            after = help->verticalScrollBar()->value();
        }
        dialog->reject();
    });
    CommDialogFields fields;
    EXPECT_FALSE(dialogs.RunCommDialog(fields));
    CatalogWindows::Flush();
    EXPECT_TRUE(seen);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fragment().toStdString(), "link-setup");
    QTextBrowser* help = frame->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(owner, nullptr);
    EXPECT_NE(owner, frame);  // the dialog's, not the main window's behind it
    EXPECT_TRUE(focused);
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, before);
    // The dialog has closed: the manual stays open, with the main window.
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), frame);
    help->close();
}

// The program's own manual window, asked for in a modal dialog while the main window stands low at
// the right of the screen, opens wholly on the screen; when the dialog closes and it goes back to
// the main window, it stays where it is.
TEST(HelpKey, TheOwnHelpWindowOpensOnTheScreenAndStaysWhereItIsWhenTheDialogCloses)
{
    CatalogWindows w;
    CMainFrame* frame = w.MainFrame();
    const QRect area = frame->screen()->availableGeometry();
    frame->setGeometry(QRect(area.right() - 420, area.bottom() - 260, 400, 240));
    frame->show();
    CatalogWindows::Flush();
    std::vector<QUrl> asked;
    bool desktopShows = false;
    RecordHelpRequests(frame, w.folder, asked, &desktopShows);
    CAppDialogs dialogs([frame]() -> QWidget* { return frame; });
    QRect whileOpen;
    QPoint dialogCentre;
    bool placedWhileOpen = false;
    QTimer::singleShot(0, [&] {
        CCommDlg* dialog = PressF1InTheOpenDialog();
        if (!dialog)
            return;
        if (QTextBrowser* help = frame->HelpWindow()) {
            whileOpen = help->geometry();
            placedWhileOpen = help->testAttribute(Qt::WA_Moved);
        }
        dialogCentre = dialog->frameGeometry().center();
        dialog->reject();
    });
    CommDialogFields fields;
    EXPECT_FALSE(dialogs.RunCommDialog(fields));
    CatalogWindows::Flush();
    QTextBrowser* help = frame->HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), frame);
    // Over the dialog, as far as the screen lets it, and placed by the program rather than left to
    // the window system.
    EXPECT_TRUE(area.contains(whileOpen)) << whileOpen.x() << "," << whileOpen.y() << " " << whileOpen.width()
                                          << "x" << whileOpen.height();
    EXPECT_TRUE(whileOpen.contains(dialogCentre)) << whileOpen.x() << "," << whileOpen.y();
    EXPECT_TRUE(placedWhileOpen);
    // Back with the main window, where it was.
    EXPECT_EQ(help->geometry(), whileOpen) << help->x() << "," << help->y();
    EXPECT_TRUE(help->testAttribute(Qt::WA_Moved));
    help->close();
}

} // namespace help_key_test
