/*
 * Drives the shell's dialogs with clicks and key presses and checks what they show, which id they
 * return and which values they hand back. Each test first creates a QtTestApplication, since
 * widgets need one. RunWith queues the test's actions and then enters the modal loop, so the
 * lambda sees the open dialog and the code after it sees the outcome. Values go in through members
 * or setters before a run and are read after it, and some tests run one dialog again to see what
 * carries over. Expected messages are announced to TestUi before the click that raises them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include "app/shell/LinkDialogs.h"
#include "app/shell/NameDialogs.h"
#include "app/shell/SaveConfirmDlg.h"
#include "app/shell/TypedFileDialog.h"
#include "platform/Collections.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"


namespace dialogs_test {

namespace {
// Runs `dialog` modally while `act` works on it from the event loop. A dialog that `act` leaves open
// (a failed check returned early, say) is a failure and is closed, so the test ends.
template <class Dialog, class Act>
int RunWith(Dialog& dialog, Act act)
{
    // The zero timer fires only once an event loop runs, which is the one DoModal starts, so act
    // finds the dialog open. Capturing by reference works because this function is still inside
    // DoModal at that moment.
    QTimer::singleShot(0, &dialog, [&] {
        act();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.reject();
        }
    });
    return dialog.DoModal();
}

TEST(SaveConfirmDlg, EachButtonAnswersWithItsOwnId)
{
    QtTestApplication application;
    // The ampersand marks the shortcut letter and is part of what text() returns, so it belongs in
    // the expected text.
    const std::pair<int, const char*> buttons[] = {
        {6, "&Yes"}, {7, "&No"}, {52006, "All &Save"}, {52007, "All Cl&ose"}, {2, "&Cancel"}};
    for (const auto& button : buttons) {
        const int id = button.first;
        const char* const text = button.second;
        // Each button gets a new dialog, so an answer cannot be left over from the run before.
        CSaveConfirmDlg dialog;
        dialog.SetMessage("Save changes to Catlg1?");
        ASSERT_NE(dialog.Button(id), nullptr);
        EXPECT_EQ(dialog.Button(id)->text(), text);
        EXPECT_EQ(RunWith(dialog, [&] { dialog.Button(id)->click(); }), id);
    }
    CSaveConfirmDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "KESMO ZQ-731");
    // Escape and closing the window both answer 2, the id of the Cancel button.
    EXPECT_EQ(RunWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), 2);
    EXPECT_EQ(RunWith(dialog, [&] { dialog.close(); }), 2);
}

TEST(SaveConfirmDlg, ButtonsSitCentredInOneRowAndTheMessageWraps)
{
    QtTestApplication application;
    CSaveConfirmDlg dialog;
    dialog.SetMessage("Save changes to Catlg1?");
    // The geometry is settled only after the dialog is shown and its pending events have run. No
    // answer is needed here, so it is shown without a modal loop.
    dialog.show();
    QCoreApplication::processEvents();
    const int y = dialog.Button(6)->geometry().top();
    int left = dialog.width(), right = 0, previous = -1;
    for (int id : {6, 7, 52006, 52007, 2}) {
        const QRect r = dialog.Button(id)->geometry();
        EXPECT_EQ(r.top(), y);
        EXPECT_GT(r.left(), previous);  // in this order, left to right
        previous = r.left();
        left = std::min(left, r.left());
        right = std::max(right, r.right());
    }
    // QRect::right() is the last pixel inside the rectangle, so the right gap is width - 1 -
    // right. In a dialog 400 wide with buttons from 50 to 349, both gaps are 50. One pixel of
    // difference is allowed for an odd remainder.
    EXPECT_LE(std::abs(left - (dialog.width() - 1 - right)), 1);
    EXPECT_GT(y, dialog.MessageLabel()->geometry().bottom() - 1);

    // A long message wraps at four fifths of the screen width.
    const int wrap = SaveConfirmWrapWidth(dialog.screen()->geometry().width());
    QString text;
    // 300 words of five characters make 1500 characters, meant to be far more than one line can
    // hold.
    for (int i = 0; i < 300; ++i)
        text += "word ";
    dialog.SetMessage(CString(text.toStdString()));
    QCoreApplication::processEvents();
    EXPECT_LE(dialog.MessageLabel()->width(), wrap);
    // The lower bound shows that the text uses the width on offer instead of wrapping into a
    // narrow column.
    EXPECT_GT(dialog.MessageLabel()->width(), wrap / 2);
    EXPECT_GT(dialog.MessageLabel()->height(), 2 * dialog.MessageLabel()->fontMetrics().height());
    // A short one keeps its own width.
    dialog.SetMessage("Save?");
    // No events are processed before this check, so the label must have its new width as soon as
    // SetMessage returns.
    EXPECT_LT(dialog.MessageLabel()->width(), wrap / 2);
}

TEST(NewItemDlg, TakesAtMostEightCharacters)
{
    QtTestApplication application;
    CNewItemDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "New Item");
    EXPECT_TRUE(dialog.m_strName.IsEmpty());
    EXPECT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(RunWith(dialog, [&] {
                  // The name field must have the focus from the start, so that the user can type
                  // at once.
                  EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit());
                  // Ten characters are typed and the field drops the last two.
                  QTest::keyClicks(dialog.NameEdit(), "PROGRAM123");
                  EXPECT_EQ(dialog.NameEdit()->text(), "PROGRAM1");
                  dialog.OkButton()->click();
              }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, "PROGRAM1");

    // The name set before the run starts all selected: typing replaces it.
    dialog.m_strName = "OLD";
    EXPECT_EQ(RunWith(dialog, [&] {
                  EXPECT_EQ(dialog.NameEdit()->selectedText(), "OLD");
                  QTest::keyClicks(dialog.NameEdit(), "NEW");
                  dialog.OkButton()->click();
              }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, "NEW");

    // Cancel leaves the name.
    EXPECT_EQ(RunWith(dialog, [&] { dialog.reject(); }), IDCANCEL);
    EXPECT_EQ(dialog.m_strName, "NEW");
}

TEST(NewItemDlg, RefusesALongerNameSetByTheProgram)
{
    QtTestApplication application;
    // The message is raised inside the OK click, while the dialog is running, so its answer has to
    // be set up beforehand.
    TestUi().ExpectMessage(IDOK);
    CNewItemDlg dialog;
    // Eleven characters: the limit of eight stops typing but does not cut a name set from code, so
    // OK has to check the length itself.
    dialog.m_strName = "TOOLONGNAME";
    bool stayed = false;
    EXPECT_EQ(RunWith(dialog, [&] {
                  EXPECT_EQ(dialog.NameEdit()->text(), "TOOLONGNAME");
                  dialog.OkButton()->click();
                  // Still being visible after the click shows that OK was refused; the flag
                  // carries this out of the lambda, because the dialog is closed by the time
                  // DoModal returns.
                  stayed = dialog.isVisible();
                  // It can be shortened but not lengthened.
                  dialog.NameEdit()->setCursorPosition(11);
                  QTest::keyClick(dialog.NameEdit(), Qt::Key_Backspace);
                  QTest::keyClicks(dialog.NameEdit(), "XY");
                  // Backspace leaves ten characters, which is still over eight, so neither X nor Y
                  // is accepted.
                  EXPECT_EQ(dialog.NameEdit()->text(), "TOOLONGNAM");
                  dialog.reject();
              }),
              IDCANCEL);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_EQ(TestUi().MessageTexts()[0], "Please enter no more than 8 characters.");
    EXPECT_EQ(dialog.m_strName, "TOOLONGNAME");
}

// A name of blanks only, which no catalog file holds, is refused with a message naming the cause,
// and the dialog stays for another name.
TEST(NewItemDlg, RefusesANameOfBlanksAndStays)
{
    QtTestApplication application;
    TestUi().ExpectMessage(IDOK);
    CNewItemDlg dialog;
    bool stayed = false;
    EXPECT_EQ(RunWith(dialog, [&] {
                  // Three blanks are within the length limit, so it is the separate check for
                  // blanks that refuses them.
                  QTest::keyClicks(dialog.NameEdit(), "   ");
                  dialog.OkButton()->click();
                  stayed = dialog.isVisible();
                  // The name ends up as "A1" with no blanks in front, so the refused text does not
                  // become part of the next one.
                  QTest::keyClicks(dialog.NameEdit(), "A1");
                  dialog.OkButton()->click();
              }),
              IDOK);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_EQ(TestUi().MessageTexts()[0],
              "An item name of blanks only is not held by any file: type a name with a letter or digit.");
    EXPECT_EQ(dialog.m_strName, "A1");
}

TEST(NameInputDlg, CaptionLabelAndLengthLimit)
{
    QtTestApplication application;
    CNameInputDlg dialog;
    EXPECT_EQ(dialog.GetMaxLength(), 8);
    EXPECT_EQ(RunWith(dialog, [&] {
                  EXPECT_EQ(dialog.windowTitle(), "Create New");
                  EXPECT_EQ(dialog.LabelBox()->title(), "New");
                  QTest::keyClicks(dialog.NameEdit(), "ABCDEFGHI");
                  dialog.OkButton()->click();
              }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, "ABCDEFGH");

    // Texts and limit can be changed between runs of the same dialog and apply from the next run.
    dialog.SetTexts("Rename", "Folder Name");
    dialog.SetMaxLength(4);
    dialog.m_strName = "MAIN";
    EXPECT_EQ(RunWith(dialog, [&] {
                  EXPECT_EQ(dialog.windowTitle(), "Rename");
                  EXPECT_EQ(dialog.LabelBox()->title(), "Folder Name");
                  EXPECT_EQ(dialog.NameEdit()->selectedText(), "MAIN");
                  EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit());
                  // MAIN already fills the limit of four, but it is selected, so the first key
                  // replaces it and makes room. Of the five letters typed, the S is dropped.
                  QTest::keyClicks(dialog.NameEdit(), "WORKS");
                  dialog.OkButton()->click();
              }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, "WORK");
}

TEST(TypedFileDialog, SaveNameFollowsTheChosenType)
{
    QtTestApplication application;
    ScratchFolder folder;
    // Labels and patterns alternate, separated by bars, and a double bar ends the list: three
    // pairs give three types.
    const char* filter = "Bitmap file (*.bmp;*.dib)|*.bmp;*.dib|PCX file (*.pcx)|*.pcx|TIFF file (*.tif)|*.tif||";
    CTypedFileDialog dialog(false, "bmp", "screen.bmp", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    dialog.setDirectory(folder.Path().GetString());
    ASSERT_NE(dialog.FileNameEdit(), nullptr);
    ASSERT_NE(dialog.FileTypeCombo(), nullptr);
    // The name field and the type list are widgets of Qt's own file dialog; a native dialog would
    // not offer them to the program.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // OFN_OVERWRITEPROMPT asks for the overwrite question, so the option that suppresses it must
    // stay off.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    ASSERT_EQ(dialog.FileTypeCombo()->count(), 3);
    // The label's semicolon has become a blank, the separator Qt uses between the patterns of a
    // name filter.
    EXPECT_EQ(dialog.FileTypeCombo()->itemText(0), "Bitmap file (*.bmp *.dib)");
    EXPECT_EQ(dialog.FileNameEdit()->text(), "screen.bmp");

    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the lambda emits it to act as that user.
    auto choose = [&](int index) {
        dialog.FileTypeCombo()->setCurrentIndex(index);
        emit dialog.FileTypeCombo()->activated(index);
    };
    choose(1);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "screen.pcx");
    // The dot in shots.2024 belongs to the folder, so the extension is added at the end and the
    // folder name stays whole.
    dialog.FileNameEdit()->setText("shots.2024/screen");
    choose(2);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "shots.2024/screen.tif");
    dialog.FileNameEdit()->clear();
    choose(0);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "*.bmp");

    EXPECT_EQ(RunWith(dialog, [&] {
                  // The bitmap type is chosen at this point, yet the .pcx typed here is kept:
                  // choosing a type rewrites the name, accepting the dialog does not.
                  dialog.FileNameEdit()->setText("capture.pcx");
                  QTest::keyClick(dialog.FileNameEdit(), Qt::Key_Return);
              }),
              IDOK);
    EXPECT_EQ(dialog.GetPathName(), folder.File("capture.pcx"));
}

// The name follows the user's choice of type, with the extension of the type's label even where its
// patterns say otherwise; a type chosen by the program before the dialog runs leaves an empty name
// empty.
TEST(TypedFileDialog, TheUsersChoiceOfTypeSetsTheExtension)
{
    QtTestApplication application;
    ScratchFolder folder;
    // The second type is labelled *.pic but filters *.pcx, so the extension that appears later
    // shows which of the two was used.
    CTypedFileDialog dialog(false, "bmp", "", OFN_OVERWRITEPROMPT,
                            "Bitmap file (*.bmp)|*.bmp|Old picture (*.pic)|*.pcx||");
    dialog.setDirectory(folder.Path().GetString());
    // Selecting a filter from code is not a user's choice; if it counted as one, the empty name
    // would turn into *.pic.
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    EXPECT_EQ(dialog.FileNameEdit()->text(), "");
    // Back to the first type, so that one press of the Down key lands on index 1.
    dialog.selectNameFilter(dialog.nameFilters().at(0));

    // The user picks the second type with the keyboard on the type list.
    dialog.show();
    dialog.FileNameEdit()->setText("screen.bmp");
    dialog.FileTypeCombo()->setFocus();
    // On a closed list the Down key moves the choice by one and emits activated, the same path a
    // real user takes.
    QTest::keyClick(dialog.FileTypeCombo(), Qt::Key_Down);
    ASSERT_EQ(dialog.FileTypeCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "screen.pic");
    dialog.hide();
}

TEST(TypedFileDialog, OpenDialogKeepsTheTypedName)
{
    QtTestApplication application;
    // The first argument picks an open dialog where the save tests pass false, and
    // OFN_FILEMUSTEXIST shows up as the ExistingFile mode.
    CTypedFileDialog dialog(true, "cat", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                            "KESMO file (*.cat)|*.cat|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    dialog.FileNameEdit()->setText("values.cat");
    dialog.FileTypeCombo()->setCurrentIndex(1);
    // The same signal that rewrites the name in a save dialog must do nothing here, since the user
    // is naming a file that already exists.
    emit dialog.FileTypeCombo()->activated(1);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "values.cat");
}

TEST(CommDlg, ListsPortsWithTheirNodesAndTheBaudRates)
{
    QtTestApplication application;
    ScratchFolder folder;
    // KES_COM3 names the node behind COM3. An empty ordinary file is enough for the list to show
    // its path beside the port name.
    const CString node = folder.File("ttyS7");
    ASSERT_TRUE(WriteWholeFile(node, "", 0));
    ::setenv("KES_COM3", node.GetString(), 1);
    CCommDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Communications");
    EXPECT_EQ(RunWith(dialog, [&] {
                  QComboBox* ports = dialog.PortCombo();
                  ASSERT_EQ(ports->count(), 9);
                  // The item data holds the bare port name while the text may also carry the node.
                  // That is why the port comes back as "COM3" and not as the whole label.
                  EXPECT_EQ(ports->itemData(0).toString(), "COM1");
                  EXPECT_EQ(ports->itemText(2), QString("COM3 (%1)").arg(node.GetString()));
                  EXPECT_EQ(ports->currentIndex(), 0);
                  EXPECT_TRUE(ports->isVisible());
                  EXPECT_FALSE(dialog.OptionEdit()->isVisible());
                  EXPECT_EQ(dialog.BaudRateCombo()->count(), 5);
                  EXPECT_EQ(dialog.BaudRateCombo()->currentText(), "38400");
                  EXPECT_TRUE(dialog.ParityButton(2)->isChecked());
                  ports->setCurrentIndex(2);
                  // Index 3 of 1200, 2400, 4800, 9600 and 38400 is 9600.
                  dialog.BaudRateCombo()->setCurrentIndex(3);
                  dialog.ParityButton(0)->click();
                  dialog.OkButton()->click();
              }),
              IDOK);
    ::unsetenv("KES_COM3");
    EXPECT_EQ(dialog.m_fields.port, "COM3");
    EXPECT_EQ(dialog.m_fields.baudRate, "9600");
    EXPECT_EQ(dialog.m_fields.parity, 0);

    // Cancel brings nothing back.
    EXPECT_EQ(RunWith(dialog, [&] {
                  // The second run starts from the fields the first one stored, so COM3 is
                  // preselected at index 2.
                  EXPECT_EQ(dialog.PortCombo()->currentIndex(), 2);
                  dialog.PortCombo()->setCurrentIndex(5);
                  dialog.reject();
              }),
              IDCANCEL);
    EXPECT_EQ(dialog.m_fields.port, "COM3");
}

TEST(CommDlg, SavedTextsThatBeginNoEntryComeBackEmpty)
{
    QtTestApplication application;
    CCommDlg dialog;
    dialog.m_fields.port = "LPT1";
    dialog.m_fields.baudRate = "115200";
    // There are buttons for 0 to 2 only, so 7 checks none of them.
    dialog.m_fields.parity = 7;
    EXPECT_EQ(RunWith(dialog, [&] {
                  EXPECT_EQ(dialog.PortCombo()->currentIndex(), -1);
                  EXPECT_EQ(dialog.BaudRateCombo()->currentIndex(), -1);
                  for (int i = 0; i < 3; ++i)
                      EXPECT_FALSE(dialog.ParityButton(i)->isChecked());
                  dialog.OkButton()->click();
              }),
              IDOK);
    // OK writes back what is chosen, not what was loaded: with nothing chosen, the saved "LPT1" is
    // replaced by an empty text and the parity by -1.
    EXPECT_EQ(dialog.m_fields.port, "");
    EXPECT_EQ(dialog.m_fields.baudRate, "");
    EXPECT_EQ(dialog.m_fields.parity, -1);

    // A text that begins an entry chooses it.
    dialog.m_fields.port = "com4";
    // "4" begins only 4800, and the field comes back with the whole entry, not the shortened text.
    dialog.m_fields.baudRate = "4";
    dialog.m_fields.parity = 1;
    RunWith(dialog, [&] { dialog.OkButton()->click(); });
    EXPECT_EQ(dialog.m_fields.port, "COM4");
    EXPECT_EQ(dialog.m_fields.baudRate, "4800");
    EXPECT_EQ(dialog.m_fields.parity, 1);
}

TEST(CommDlg, ModelType4ShowsUsbAndChangesNoSetting)
{
    QtTestApplication application;
    tagCOMM_SETTING settings;
    std::strcpy(settings.szComName, "COM2");
    settings.dwBaudRate = 9600;
    settings.byParity = PARITY_CODE_EVEN;
    CCommDlg dialog;
    LoadCommFields(dialog.m_fields, settings, MODEL_GEN7);
    EXPECT_EQ(RunWith(dialog, [&] {
                  EXPECT_FALSE(dialog.PortCombo()->isVisible());
                  EXPECT_TRUE(dialog.OptionEdit()->isVisible());
                  EXPECT_TRUE(dialog.OptionEdit()->isReadOnly());
                  EXPECT_EQ(dialog.OptionEdit()->text(), "USB");
                  // The field is read-only but keeps the white background of one that can be
                  // edited.
                  EXPECT_EQ(dialog.OptionEdit()->palette().color(QPalette::Base), QColor(Qt::white));
                  // This picks 1200 in the dialog. StoreCommFields then refuses the fields because
                  // of their model type, so the settings keep 9600.
                  dialog.BaudRateCombo()->setCurrentIndex(0);
                  dialog.OkButton()->click();
              }),
              IDOK);
    EXPECT_FALSE(StoreCommFields(dialog.m_fields, settings));
    EXPECT_EQ(settings.dwBaudRate, 9600u);
    EXPECT_STREQ(settings.szComName, "COM2");
}

TEST(ConnectDlg, OneEntryPerCalculatorAndTheChosenRecord)
{
    QtTestApplication application;
    tagCONNECT_DEVICE first, second;
    std::strcpy(first.szCalcName, "ZQ-5120");
    std::strcpy(second.szCalcName, "ZQ-5120");
    CPtrList list;
    list.AddTail(&first);
    list.AddTail(&second);
    CConnectDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Connect");
    // The list and its records are declared before the dialog, so they are destroyed after it and
    // the pointers it returns stay valid.
    dialog.SetDeviceList(&list);
    EXPECT_EQ(RunWith(dialog, [&] {
                  ASSERT_EQ(dialog.DeviceCombo()->count(), 2);
                  EXPECT_EQ(dialog.DeviceCombo()->itemText(0), "ZQ-5120");
                  EXPECT_EQ(dialog.DeviceCombo()->itemText(1), "ZQ-5120");
                  EXPECT_EQ(dialog.DeviceCombo()->currentIndex(), 0);
                  EXPECT_EQ(dialog.focusWidget(), dialog.DeviceCombo());
                  dialog.DeviceCombo()->setCurrentIndex(1);
                  dialog.OkButton()->click();
              }),
              IDOK);
    EXPECT_EQ(dialog.GetSelectedDevice(), &second);
    // A new run starts at the first entry again instead of remembering the second, so a plain OK
    // now returns the first record.
    EXPECT_EQ(RunWith(dialog, [&] { dialog.OkButton()->click(); }), IDOK);
    EXPECT_EQ(dialog.GetSelectedDevice(), &first);
    EXPECT_EQ(RunWith(dialog, [&] { dialog.reject(); }), IDCANCEL);
    // Cancel also clears the device chosen in the run before, so a caller cannot pick up an old
    // choice by mistake.
    EXPECT_EQ(dialog.GetSelectedDevice(), nullptr);

    // Without a list the box is empty, and OK chooses nothing.
    CConnectDlg empty;
    EXPECT_EQ(RunWith(empty, [&] {
                  EXPECT_EQ(empty.DeviceCombo()->count(), 0);
                  empty.OkButton()->click();
              }),
              IDOK);
    EXPECT_EQ(empty.GetSelectedDevice(), nullptr);
}
} // namespace

}  // namespace dialogs_test
