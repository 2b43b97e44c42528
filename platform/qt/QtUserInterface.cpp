#include "platform/qt/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/qt/CsvDialogs.h"
#include "platform/qt/OverwriteDialog.h"
#include "platform/qt/ProgressDialog.h"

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

QStringList ToolkitNameFilters(const std::vector<FileTypeFilter>& types)
{
    QStringList filters;
    for (const FileTypeFilter& type : types) {
        QString label = ToQString(type.label).trimmed();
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

int QtUserInterface::MessageBox(const CString& text, unsigned style, unsigned)
{
    QMessageBox box(m_mainWindow);
    box.setWindowTitle("KESMO ZQ-731");
    box.setText(ToQString(text));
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
    ButtonSet set{QMessageBox::Ok, QMessageBox::Ok};
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: set = {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}; break;
    case MB_ABORTRETRYIGNORE: set = {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort}; break;
    case MB_YESNOCANCEL: set = {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel}; break;
    case MB_YESNO: set = {QMessageBox::Yes | QMessageBox::No, QMessageBox::No}; break;
    case MB_RETRYCANCEL: set = {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel}; break;
    default: break;
    }
    box.setStandardButtons(set.buttons);
    box.setEscapeButton(set.escape);
    switch (box.exec()) {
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

int QtUserInterface::OverwriteQuestion(const CString& text, bool allowAll)
{
    COverWriteDlg dialog(ToQString(text), allowAll, m_mainWindow);
    dialog.exec();
    return dialog.Answer();
}

int QtUserInterface::FileExistsQuestion(CString& name)
{
    CFileExistsDlg dialog(ToQString(name), m_mainWindow);
    dialog.exec();
    if (dialog.Answer() == FileExistsSave)
        name = FromQString(dialog.Name());
    return dialog.Answer();
}

bool QtUserInterface::EditFolderDialog(const CString& title, CString& folder,
                                       const std::function<bool(CString&)>& accept)
{
    CSelectDirDlg dialog(ToQString(title), QString::fromLocal8Bit(folder.GetString()), accept, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folder = PathFromQString(dialog.Folder());
    return true;
}

bool QtUserInterface::SaveTypeDialog(const FileDialogRequest& request, CString& path, short& saveType)
{
    CSaveTypeDlg dialog(request, saveType, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    path = PathFromQString(dialog.Path());
    saveType = dialog.SaveType();
    return true;
}

bool QtUserInterface::CsvOpenDialog(const CsvOpenRequest& request, CsvOpenAnswer& answer,
                                    const std::function<bool(CsvOpenAnswer&)>& accept)
{
    CCsvOpenDlg dialog(request, answer, accept, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    answer = dialog.Answer();
    return true;
}

std::unique_ptr<IProgressWindow> QtUserInterface::CreateProgressWindow(const CString& caption)
{
    return std::make_unique<ProgressDialog>(caption, m_mainWindow);
}

void QtUserInterface::EnableMainWindow(bool enable)
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(enable);
}

bool QtUserInterface::IsMainWindowEnabled()
{
    return !m_mainWindow || m_mainWindow->isEnabled();
}

bool QtUserInterface::FileDialog(const FileDialogRequest& request, std::vector<CString>& paths)
{
    paths.clear();
    const QStringList filters = ToolkitNameFilters(ParseFileTypeFilters(request.filters));
    QFileDialog dialog(m_mainWindow, ToQString(request.title), ToQString(request.initialPath));
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    if (request.folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (request.open) {
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (const QString& file : dialog.selectedFiles())
        paths.push_back(PathFromQString(file));
    return !paths.empty();
}

void QtUserInterface::PumpEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents);
}
