/*
 * Checks how filter strings of the form label|patterns| become Qt name filters, and how a file
 * dialog request passes through QtUserInterface. The first part converts one filter string per
 * case and compares the text. The second queues a callback before the blocking FileDialog call;
 * the dialog's own event loop runs it, so it can inspect the dialog, pick a file and accept, after
 * which the call returns the path.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "platform/qt/QtUserInterface.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"

namespace file_dialog_test {

namespace {
struct NameFilterCase {
    const char* filter;
    const char* shown;
};

class ToolkitNameFilterCases : public ::testing::TestWithParam<NameFilterCase> {};

TEST_P(ToolkitNameFilterCases, ShowsEachPatternOnce)
{
    const NameFilterCase& c = GetParam();
    const QStringList shown = ToolkitNameFilters(ParseFileTypeFilters(c.filter));
    ASSERT_EQ(shown.size(), 1) << c.filter;
    EXPECT_EQ(shown.front(), c.shown) << c.filter;
}

// Patterns in a label's closing brackets give way to the real list, while other brackets stay:
// "Text (old) (*.txt)" keeps "(old)" and gains *.text.
INSTANTIATE_TEST_SUITE_P(
    Labels, ToolkitNameFilterCases,
    ::testing::Values(NameFilterCase{"Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||", "Bitmap file (*.bmp *.dib)"},
                      NameFilterCase{"KESMO file (*.cat)|*.cat|", "KESMO file (*.cat)"},
                      NameFilterCase{"CSV file|*.csv||", "CSV file (*.csv)"},
                      NameFilterCase{" Text (old) (*.txt) |*.txt;*.text||", "Text (old) (*.txt *.text)"},
                      NameFilterCase{"(*.g1r;*.g1s)|*.g1r;*.g1s||", "(*.g1r *.g1s)"}));

// The dialog of the user-interface seam offers the types of the request, starts on the one asked
// for and gives back the chosen path.
TEST(QtFileDialog, OffersTheRequestedTypesAndReturnsThePath)
{
    QtTestApplication application;
    ScratchFolder folder;
    QtUserInterface ui;
    FileDialogRequest request;
    request.open = false;
    request.title = "Save As";
    request.filters = "KESMO file (*.cat;*.kes)|*.cat;*.kes|CSV file (*.csv)|*.csv||";
    // The index counts from 1, so 2 selects the CSV type.
    request.filterIndex = 2;
    request.initialPath = folder.Path();
    QStringList offered;
    QString chosen;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // An unexpected modal window is closed here, or the FileDialog call below could wait for
        // ever.
        if (!dialog) {
            ADD_FAILURE() << "no file dialog";
            if (modal)
                modal->close();
            return;
        }
        offered = dialog->nameFilters();
        chosen = dialog->selectedNameFilter();
        dialog->selectFile(QString::fromLocal8Bit(folder.File("values.csv").GetString()));
        // QFileDialog makes accept protected, so it is reached by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    std::vector<CString> paths;
    EXPECT_TRUE(ui.FileDialog(request, paths));
    EXPECT_EQ(offered, QStringList({"KESMO file (*.cat *.kes)", "CSV file (*.csv)"}));
    EXPECT_EQ(chosen, "CSV file (*.csv)");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], folder.File("values.csv"));
}
} // namespace

}  // namespace file_dialog_test
