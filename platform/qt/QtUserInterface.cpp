/*
 * Puts the program's questions to the user in Qt dialogs and converts text between byte strings
 * and QString on the way in and out. The modal calls follow one pattern: check for a quit, build
 * the dialog on the stack with the main window as parent, run it, check for a quit again, and hand
 * back the choice. The second check is needed because a quit can arrive while exec runs its event
 * loop, and the dialog's result is then not the user's answer.
 */
#include "platform/qt/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include "platform/qt/CsvDialogs.h"
#include "platform/qt/OverwriteDialog.h"
#include "platform/qt/ProgressDialog.h"
#include "platform/QuitRequest.h"

QString ToQString(const CString& text)
{
    return QString::fromLatin1(text.GetString(), text.GetLength());
}

CString FromQString(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    return CString(bytes.constData(), int(bytes.size()));
}

CString PathFromQString(const QString& path)
{
    return CString(path.toLocal8Bit().toStdString());
}

// One filter comes out per type, in the same order, which lets FileDialog pick one by index.
QStringList ToolkitNameFilters(const std::vector<FileTypeFilter>& types)
{
    QStringList filters;
    for (const FileTypeFilter& type : types) {
        QString label = ToQString(type.label).trimmed();
        // The cut is made at the last opening parenthesis, so an earlier one stays: "Data (old)
        // (*.csv)" keeps "Data (old)". A label that is nothing but patterns becomes empty and
        // yields the bare list.
        if (label.endsWith(')') && label.lastIndexOf('(') >= 0)
            label = label.left(label.lastIndexOf('(')).trimmed();
        QStringList patterns;
        for (const CString& pattern : type.patterns)
            patterns << ToQString(pattern);
        const QString list = QString("(%1)").arg(patterns.join(' '));
        filters << (label.isEmpty() ? list : label + ' ' + list);
    }
    return filters;
}

namespace {
// The title bar shows the title in about the program's bold font between the window's icon and its
// buttons (each about as wide as the bar is high): a box narrower than that cuts its title short.
int TitleBarWidth(const QWidget& window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // A title 120 pixels wide and a bar 24 pixels high give 120 + 4 * 24 = 216. The window's title
    // must be set before the call.
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 4 * button;
}

int AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}
} // namespace

// While the program quits (a termination signal), every wait answers at once as the user who
// closes it would: a message box with its escape button (Cancel, else No, else OK), a question
// with No or Cancel, a dialog as cancelled. The guard of QuitGuard.h closes what is open.
int QtUserInterface::MessageBox(const CString& text, unsigned style, unsigned)
{
    QMessageBox box(m_mainWindow);
    box.setWindowTitle("KESMO ZQ-731");
    box.setText(ToQString(text));
    // The icon and the button set are separate bit fields in style, so each is masked out before
    // its switch. MB_YESNO | MB_ICONQUESTION gives the question icon with Yes and No, and Esc
    // answers No.
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::Warning); break;
    }
    struct ButtonSet {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton escape;
    };
    // The initial set serves a plain OK box. Where there is neither Cancel nor No, Abort is the
    // escape button.
    ButtonSet set{QMessageBox::Ok, QMessageBox::Ok};
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: set = {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}; break;
    case MB_ABORTRETRYIGNORE: set = {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort}; break;
    case MB_YESNOCANCEL: set = {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel}; break;
    case MB_YESNO: set = {QMessageBox::Yes | QMessageBox::No, QMessageBox::No}; break;
    case MB_RETRYCANCEL: set = {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel}; break;
    default: break;
    }
    if (QuitRequested())
        return AnswerOf(set.escape);
    box.setStandardButtons(set.buttons);
    // The escape button is looked up among the buttons present, so this has to follow
    // setStandardButtons.
    box.setEscapeButton(set.escape);
    // A short text ("Optimization Complete!") still gives a box as wide as its title bar needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const int clicked = box.exec();
    if (QuitRequested())
        return AnswerOf(set.escape);
    return AnswerOf(QMessageBox::StandardButton(clicked));
}

int QtUserInterface::OverwriteQuestion(const CString& text, bool allowAll)
{
    if (QuitRequested())
        return OverwriteNo;
    COverWriteDlg dialog(ToQString(text), allowAll, m_mainWindow);
    dialog.exec();
    // The dialog's number goes back untranslated, so its 0, 1 and 2 must match the interface's
    // overwrite constants.
    return QuitRequested() ? OverwriteNo : dialog.Answer();
}

int QtUserInterface::FileExistsQuestion(CString& name)
{
    if (QuitRequested())
        return FileExistsCancel;
    CFileExistsDlg dialog(ToQString(name), m_mainWindow);
    dialog.exec();
    if (QuitRequested())
        return FileExistsCancel;
    // Skip and Cancel leave the caller's name as it was, even if the edit was changed.
    if (dialog.Answer() == FileExistsSave)
        name = FromQString(dialog.Name());
    return dialog.Answer();
}

bool QtUserInterface::EditFolderDialog(const CString& title, CString& folder,
                                       const std::function<bool(CString&)>& accept)
{
    if (QuitRequested())
        return false;
    // The folder uses the system's encoding both ways, unlike the Latin-1 title; mixing the two
    // could change non-ASCII letters in the path.
    CSelectDirDlg dialog(ToQString(title), QString::fromLocal8Bit(folder.GetString()), accept, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted || QuitRequested())
        return false;
    folder = PathFromQString(dialog.Folder());
    return true;
}

bool QtUserInterface::SaveTypeDialog(const FileDialogRequest& request, CString& path, short& saveType)
{
    if (QuitRequested())
        return false;
    CSaveTypeDlg dialog(request, saveType, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted || QuitRequested())
        return false;
    path = PathFromQString(dialog.Path());
    saveType = dialog.SaveType();
    return true;
}

bool QtUserInterface::CsvOpenDialog(const CsvOpenRequest& request, CsvOpenAnswer& answer,
                                    const std::function<bool(CsvOpenAnswer&)>& accept)
{
    if (QuitRequested())
        return false;
    CCsvOpenDlg dialog(request, answer, accept, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted || QuitRequested())
        return false;
    answer = dialog.Answer();
    return true;
}

std::unique_ptr<IProgressWindow> QtUserInterface::CreateProgressWindow(const CString& caption)
{
    // The ProgressDialog constructor already shows the window, so it is on screen on return. The
    // caller owns it and removes it by destroying it.
    return std::make_unique<ProgressDialog>(caption, m_mainWindow);
}

void QtUserInterface::EnableMainWindow(bool enable)
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(enable);
}

bool QtUserInterface::IsMainWindowEnabled()
{
    // Without a main window there is nothing to block, so it counts as enabled.
    return !m_mainWindow || m_mainWindow->isEnabled();
}

bool QtUserInterface::FileDialog(const FileDialogRequest& request, std::vector<CString>& paths)
{
    paths.clear();
    if (QuitRequested())
        return false;
    const QStringList filters = ToolkitNameFilters(ParseFileTypeFilters(request.filters));
    QFileDialog dialog(m_mainWindow, ToQString(request.title), ToQString(request.initialPath));
    dialog.setNameFilters(filters);
    // filterIndex counts from 1, so 2 selects filters[1]. Zero or a number past the end leaves the
    // dialog's own selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    // The several-file import runs the toolkit's own dialog, the same on every desktop.
    if (request.multiple)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    // folder takes precedence over open; with neither set, the dialog saves.
    if (request.folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (request.open) {
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || QuitRequested())
        return false;
    for (const QString& file : dialog.selectedFiles())
        paths.push_back(PathFromQString(file));
    return !paths.empty();
}

void QtUserInterface::PumpEvents()
{
    // Handles what is pending and returns without waiting for more. User input is included, so
    // slots can run inside this call, among them the one behind a progress window's Cancel button.
    QApplication::processEvents(QEventLoop::AllEvents);
}
