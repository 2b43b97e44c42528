/*
 * Builds the dialogs that ask for a new name when a file exists, for a folder, for a path and type
 * to save as, and for a file to open with the place its data goes to. The last three share PathRow
 * for the path edit and its browse button. Their OK button leads to an accept() of their own,
 * which checks the input and simply returns when it is refused, so the dialog stays open with what
 * the user typed. Only QDialog::accept() closes it with success, and the results are to be read
 * after that.
 */
#include "platform/qt/CsvDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/QtUserInterface.h"

namespace {

// A path edit with a "Browse..." button that runs `browse` and puts its answer in the edit.
QLineEdit* PathRow(QWidget* owner, QBoxLayout* layout, const QString& label, const QString& text,
                   std::function<QString(const QString&)> browse)
{
    // Made without a parent; adding it to `layout` below hands over its ownership. The widgets
    // belong to `owner`.
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(text, owner);
    auto* button = new QPushButton(QObject::tr("&Browse..."), owner);
    auto* caption = new QLabel(label, owner);
    // Makes the mnemonic in the label move the focus to the edit.
    caption->setBuddy(edit);
    row->addWidget(caption);
    row->addWidget(edit, 1);
    row->addWidget(button);
    layout->addLayout(row);
    // The lambda copies `browse`, since the parameter is gone by the time of a click. With `owner`
    // as context the connection ends together with the dialog.
    QObject::connect(button, &QPushButton::clicked, owner, [edit, browse] {
        const QString chosen = browse(edit->text());
        // An empty answer means that browsing was cancelled; the text typed so far is kept.
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return edit;
}

QString FilterText(const CString& filters)
{
    const std::vector<FileTypeFilter> types = ParseFileTypeFilters(filters);
    // Qt's file dialogs expect their filters in one string separated by ";;", such as "Text
    // (*.txt);;All (*)".
    return ToolkitNameFilters(types).join(";;");
}

} // namespace

CFileExistsDlg::CFileExistsDlg(const QString& name, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("This file already exists"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The file name save for:"), this));
    m_name = new QLineEdit(name, this);
    layout->addWidget(m_name);
    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(tr("Save"), this);
    m_skip = new QPushButton(tr("&Skip"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_save->setDefault(true);
    for (QPushButton* b : {m_save, m_skip, m_cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Save and Skip both close through accept(), so the dialog's result code cannot tell them
    // apart: m_answer has to be read. It is set first because accept() ends the dialog.
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_answer = FileExistsSave;
        QDialog::accept();
    });
    connect(m_skip, &QPushButton::clicked, this, [this] {
        m_answer = FileExistsSkip;
        QDialog::accept();
    });
    // Closing by Escape goes straight to reject() and does not pass here, so m_answer then keeps
    // its initial value.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_answer = FileExistsCancel;
        reject();
    });
}

QString CFileExistsDlg::Name() const
{
    return m_name->text();
}

CSelectDirDlg::CSelectDirDlg(const QString& title, const QString& start,
                             std::function<bool(CString&)> accept, QWidget* parent)
    : QDialog(parent), m_accept(std::move(accept))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_path = PathRow(this, layout, tr("&Directory:"), start, [this](const QString& from) {
        return QFileDialog::getExistingDirectory(this, windowTitle(), from);
    });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CSelectDirDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CSelectDirDlg::accept()
{
    CString folder = PathFromQString(m_path->text());
    // The check gets the folder by reference and may change it; m_folder below takes the text as
    // the check left it. After a refusal the focus returns to the edit for another try.
    if (!m_accept(folder)) {
        m_path->setFocus();
        return;
    }
    m_folder = QString::fromLocal8Bit(folder.GetString());
    QDialog::accept();
}

// Any save type other than 4 becomes 5, so a value of 0 starts with the newer series selected.
CSaveTypeDlg::CSaveTypeDlg(const FileDialogRequest& request, short saveType, QWidget* parent)
    : QDialog(parent), m_request(request), m_type(saveType == 4 ? 4 : 5)
{
    setWindowTitle(ToQString(request.title));
    auto* layout = new QVBoxLayout(this);
    m_path = PathRow(this, layout, tr("&Filename:"), QString::fromLocal8Bit(request.initialPath.GetString()),
                     [this](const QString& from) {
                         // The file dialog's own overwrite question is turned off because accept()
                         // asks it; otherwise the user would be asked twice, and a typed path
                         // would need the question anyway.
                         return QFileDialog::getSaveFileName(this, windowTitle(), from,
                                                             FilterText(m_request.filters), nullptr,
                                                             QFileDialog::DontConfirmOverwrite);
                     });
    auto* group = new QGroupBox(tr("Save type"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_older = new QRadioButton(tr("qz-2210/WQZ-3370 series"), group);
    m_newer = new QRadioButton(tr("LAMBDA QZ series"), group);
    groupLayout->addWidget(m_older);
    groupLayout->addWidget(m_newer);
    (m_type == 4 ? m_older : m_newer)->setChecked(true);
    // These react to clicks only; the setChecked above does not trigger them, and m_type already
    // matches it.
    connect(m_older, &QRadioButton::clicked, this, [this] { m_type = 4; });
    connect(m_newer, &QRadioButton::clicked, this, [this] { m_type = 5; });
    layout->addWidget(group);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CSaveTypeDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CSaveTypeDlg::Path() const
{
    // The default extension is added only to a name without one: with "csv", "data" becomes
    // "data.csv" while "data.txt" stays.
    QString path = m_path->text();
    if (!m_request.defaultExtension.IsEmpty() && QFileInfo(path).suffix().isEmpty())
        path += "." + ToQString(m_request.defaultExtension);
    return path;
}

void CSaveTypeDlg::accept()
{
    // Taken from Path() and not from the edit, so the overwrite question concerns the very file
    // that the caller will get, extension included. Any answer but Yes leads back to the dialog.
    const QString path = Path();
    if (QFileInfo(path).fileName().isEmpty())
        return;
    // Asked before a file is overwritten.
    if (QFileInfo::exists(path) &&
        QMessageBox::question(this, windowTitle(), tr("%1 already exists.\nDo you want to replace it?").arg(path)) !=
            QMessageBox::Yes)
        return;
    QDialog::accept();
}

CCsvOpenDlg::CCsvOpenDlg(const CsvOpenRequest& request, const CsvOpenAnswer& start,
                         std::function<bool(CsvOpenAnswer&)> accept, QWidget* parent)
    : QDialog(parent), m_request(request), m_accept(std::move(accept)), m_answer(start)
{
    setWindowTitle(ToQString(request.title));
    auto* layout = new QVBoxLayout(this);
    const QString folder = QString::fromLocal8Bit(request.initialFolder.GetString());
    m_path = PathRow(this, layout, tr("&Filename:"), QString::fromLocal8Bit(start.path.GetString()),
                     [this, folder](const QString&) {
                         // Browsing starts in the request's folder each time, whatever the edit
                         // holds.
                         return QFileDialog::getOpenFileName(this, windowTitle(), folder,
                                                             FilterText(m_request.filters));
                     });
    auto* grid = new QGridLayout;
    const char* labels[4] = {"&Matrix", "&List", "L&ist File", "&Spreadsheet"};
    auto* group = new QButtonGroup(this);
    for (int k = 0; k < 4; ++k) {
        m_kinds[k] = new QRadioButton(tr(labels[k]), this);
        // The button's id is the kind itself, counted from 1, so idClicked can call SetKind
        // directly: "List" has index 1 and kind 2.
        group->addButton(m_kinds[k], k + 1);
        grid->addWidget(m_kinds[k], k, 0);
    }
    // Kinds 1 to 3 choose an entry from a box; kind 4 takes a typed sheet name instead, in the
    // fourth grid row.
    for (int k = 0; k < 3; ++k) {
        m_entries[k] = new QComboBox(this);
        grid->addWidget(m_entries[k], k, 1);
    }
    // Three matrices, for example, give MAT_A, MAT_B and MAT_C.
    for (int i = 0; i < request.matrices; ++i)
        m_entries[0]->addItem(QString("MAT_%1").arg(QChar('A' + i)));
    for (int i = 0; i < request.lists; ++i)
        m_entries[1]->addItem(QString("List %1").arg(i + 1));
    for (int i = 0; i < request.listFiles; ++i)
        m_entries[2]->addItem(QString("File %1").arg(i + 1));
    for (QComboBox* entries : m_entries)
        entries->setCurrentIndex(entries->count() > 0 ? 0 : -1);
    m_sheet = new QLineEdit(this);
    m_sheet->setMaxLength(8);
    grid->addWidget(m_sheet, 3, 1);
    layout->addLayout(grid);
    connect(group, &QButtonGroup::idClicked, this, &CCsvOpenDlg::SetKind);
    // A start kind outside 1 to 4 falls back to 2, as SetKind uses it as an array index. The call
    // has to come after all the boxes and the sheet edit are made, because it touches each of
    // them.
    SetKind(start.kind >= 1 && start.kind <= 4 ? start.kind : 2);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CCsvOpenDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// `kind` must be 1 to 4. Kind 3, for example, checks m_kinds[2], enables only m_entries[2] and
// disables the sheet name. Checking a button here does not emit idClicked, so the method does not
// call itself.
void CCsvOpenDlg::SetKind(int kind)
{
    m_answer.kind = kind;
    m_kinds[kind - 1]->setChecked(true);
    for (int k = 0; k < 3; ++k)
        m_entries[k]->setEnabled(k + 1 == kind);
    m_sheet->setEnabled(kind == 4);
}

void CCsvOpenDlg::accept()
{
    // Works on a copy, so an answer that is refused leaves m_answer untouched.
    CsvOpenAnswer answer = m_answer;
    answer.path = PathFromQString(m_path->text());
    // The file must exist.
    if (!QFileInfo(m_path->text()).isFile())
        return;
    // The entry counts from 0: "List 5" gives 4. An empty box has index -1, which is raised to 0.
    // For kind 4 the entry keeps its starting value.
    if (answer.kind >= 1 && answer.kind <= 3)
        answer.entry = std::max(0, m_entries[answer.kind - 1]->currentIndex());
    answer.sheetName = FromQString(m_sheet->text());
    // The check may alter the answer, and what it leaves is what gets stored.
    if (!m_accept(answer))
        return;
    m_answer = answer;
    QDialog::accept();
}
