// The CSV exchange's dialogs on Qt widgets, each once off screen: their answers, and OK refused by
// the rules they are given.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/CsvDialogs.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"

namespace csv_dialogs_test {

// Operates each dialog from code, by clicking its buttons or calling accept() instead of running a
// modal loop, and reads the answer back from the object. Every test creates its QtTestApplication
// first, because Qt needs an application object before any widget and for as long as widgets live.
// The folder and CSV dialogs ask a callback on accept(): false keeps the dialog open for another
// try, true closes it as accepted.
TEST(CsvDialogsQt, FileExistsAnswersSaveWithTheEditedNameSkipAndCancel)
{
    QtTestApplication application;
    CFileExistsDlg save("A.CSV");
    EXPECT_EQ(save.windowTitle(), "This file already exists");
    EXPECT_EQ(save.NameEdit()->text(), "A.CSV");
    save.NameEdit()->setText("B.CSV");
    save.SaveButton()->click();
    EXPECT_EQ(save.Answer(), FileExistsSave);
    EXPECT_EQ(save.Name(), "B.CSV");
    CFileExistsDlg skip("A.CSV");
    skip.SkipButton()->click();
    EXPECT_EQ(skip.Answer(), FileExistsSkip);
    CFileExistsDlg cancel("A.CSV");
    cancel.CancelButton()->click();
    EXPECT_EQ(cancel.Answer(), FileExistsCancel);
}

TEST(CsvDialogsQt, TheFolderChooserStaysOpenUntilItsRulesAccept)
{
    QtTestApplication application;
    int asked = 0;
    CSelectDirDlg dialog("Select directory", "/start", [&](CString& folder) {
        ++asked;
        if (folder == "/start")
            return false;
        // The rule gets the folder by reference and may complete it; the changed text is what
        // Folder() returns, "/other/" for the entered "/other".
        folder += "/";
        return true;
    });
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    dialog.PathEdit()->setText("/other");
    dialog.accept();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Folder(), "/other/");
}

TEST(CsvDialogsQt, TheSaveDialogKeepsItsSaveType)
{
    QtTestApplication application;
    ScratchFolder scratch;
    FileDialogRequest request;
    request.title = "Save";
    request.defaultExtension = "CAT";
    request.initialPath = scratch.File("new");
    // Save type 4 belongs to the older button and 5 to the newer one, so the click changes the
    // answer from 4 to 5.
    CSaveTypeDlg dialog(request, 4);
    EXPECT_TRUE(dialog.OlderButton()->isChecked());
    dialog.NewerButton()->click();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SaveType(), 5);
    // The name was given without an extension, so the default one is added: "new" becomes
    // "new.CAT".
    EXPECT_EQ(dialog.Path(), QString::fromLocal8Bit(scratch.File("new.CAT").GetString()));
}

TEST(CsvDialogsQt, TheCsvOpenDialogStartsWithListsAndReportsTheChosenEntry)
{
    QtTestApplication application;
    ScratchFolder scratch;
    ASSERT_TRUE(WriteWholeFile(scratch.File("a.csv"), "1\r", 2));
    CsvOpenRequest request;
    request.title = "Select file to CSV read";
    request.lists = 20;
    request.matrices = 26;
    request.listFiles = 6;
    CsvOpenAnswer start;
    start.path = scratch.File("a.csv");
    int refusals = 0;
    CCsvOpenDlg dialog(request, start, [&](CsvOpenAnswer& answer) {
        // Only kind 4 is checked, so the sheet name "x" is refused once and no longer matters
        // after the change to kind 1.
        if (answer.kind == 4 && answer.sheetName != "S1") {
            ++refusals;
            return false;
        }
        return true;
    });
    // No kind is set in start, so this is the default: lists, with only their own entries enabled.
    EXPECT_TRUE(dialog.KindButton(2)->isChecked());
    EXPECT_TRUE(dialog.Entries(2)->isEnabled());
    EXPECT_FALSE(dialog.Entries(1)->isEnabled());
    EXPECT_EQ(dialog.Entries(1)->count(), 26);
    // Entries count from zero: index 3 is the fourth matrix, MAT_D, and index 19 is List 20. The
    // answer's entry below is the same index.
    EXPECT_EQ(dialog.Entries(1)->itemText(3), "MAT_D");
    EXPECT_EQ(dialog.Entries(2)->itemText(19), "List 20");

    dialog.KindButton(4)->click();
    EXPECT_TRUE(dialog.SheetEdit()->isEnabled());
    EXPECT_EQ(dialog.SheetEdit()->maxLength(), 8);
    dialog.SheetEdit()->setText("x");
    dialog.accept();
    EXPECT_EQ(refusals, 1);

    dialog.KindButton(1)->click();
    dialog.Entries(1)->setCurrentIndex(3);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Answer().kind, 1);
    EXPECT_EQ(dialog.Answer().entry, 3);
}

}  // namespace csv_dialogs_test
