#include "app/shell/TypedFileDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/qt/QtUserInterface.h"

CTypedFileDialog::CTypedFileDialog(bool open, const char* defaultExtension, const char* fileName,
                                   DWORD flags, const char* filter, QWidget* parent)
    : QFileDialog(parent), m_bOpenFileDialog(open), m_types(ParseFileTypeFilters(filter))
{
    setOption(QFileDialog::DontUseNativeDialog);
    if (open) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode((flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    }
    const QStringList filters = ToolkitNameFilters(m_types);
    if (!filters.isEmpty())
        setNameFilters(filters);
    if (defaultExtension && *defaultExtension)
        setDefaultSuffix(defaultExtension);
    if (fileName && *fileName)
        selectFile(fileName);
    // The user's choice only (a type selected by the program changes no name), and after the
    // toolkit's own suffix change, so that the type's label has the last word.
    if (QComboBox* combo = FileTypeCombo())
        connect(combo, &QComboBox::activated, this, &CTypedFileDialog::OnTypeChanged);
}

QLineEdit* CTypedFileDialog::FileNameEdit() const
{
    return findChild<QLineEdit*>("fileNameEdit");
}

QComboBox* CTypedFileDialog::FileTypeCombo() const
{
    return findChild<QComboBox*>("fileTypeCombo");
}

void CTypedFileDialog::OnTypeChanged(int index)
{
    QLineEdit* edit = FileNameEdit();
    if (m_bOpenFileDialog || !edit || index < 0 || std::size_t(index) >= m_types.size())
        return;
    // The rule looks at ASCII marks only, so the name goes through it as UTF-8 unharmed.
    CString name(edit->text().toUtf8().toStdString());
    if (FollowTypeExtension(name, m_types[std::size_t(index)].label))
        edit->setText(QString::fromUtf8(name.GetString(), name.GetLength()));
}

int CTypedFileDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

CString CTypedFileDialog::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CString() : PathFromQString(files.front());
}
