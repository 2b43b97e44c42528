/*
 * Two modal dialogs that ask for a name, and the length limit both put on their edit. DoModal
 * fills the widgets from the members through OnInitDialog, runs the dialog and turns its result
 * into IDOK or IDCANCEL. accept copies the edit's text back into m_strName, so after a cancel that
 * member still holds what the caller put there. CNewItemDlg checks the name before it closes;
 * CNameInputDlg takes the text as it stands.
 */
#include "app/shell/NameDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "app/shell/DialogButtons.h"
#include "data/RecordDataFrame.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtUserInterface.h"

namespace {
// Refuses an edit that makes the text longer than the limit (shortening is always allowed, so a
// longer text set by the program can still be corrected).
class TypedLengthValidator : public QValidator {
public:
    TypedLengthValidator(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit)
    {
        m_length = edit->text().size();
        // validate runs before an edit takes effect, so m_length is then still the length of the
        // old text.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_length = text.size(); });
    }
    State validate(QString& input, int&) const override
    {
        // With a limit of 8 and a 12-character text from the program, deleting one character (11 <
        // 12) passes, while swapping one for another (12 again) is refused.
        return input.size() <= m_limit || input.size() < m_length ? Acceptable : Invalid;
    }

private:
    int m_limit;
    qsizetype m_length;
};
} // namespace

void LimitTypedLength(QLineEdit* edit, int limit)
{
    // setValidator does not delete the validator it replaces, and OnInitDialog comes here on each
    // run, so old ones would pile up on the edit.
    delete edit->validator();
    edit->setValidator(new TypedLengthValidator(edit, limit));
}

CNewItemDlg::CNewItemDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("New Item");
    m_edit = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow("Item Type:", new QLabel("Program", this));
    form->addRow("File Name:", m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    m_ok = AddOkCancel(this, layout);
}

void CNewItemDlg::OnInitDialog()
{
    m_edit->setText(ToQString(m_strName));
    LimitTypedLength(m_edit, DEFAULT_NAME_LIMIT);
    m_edit->selectAll();
    m_edit->setFocus();
}

int CNewItemDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CNewItemDlg::accept()
{
    const CString name = FromQString(m_edit->text());
    if (!NameWithinLimit(name, DEFAULT_NAME_LIMIT)) {
        UserInterface().MessageBox(NameLimitMessage(DEFAULT_NAME_LIMIT), MB_OK | MB_ICONEXCLAMATION, 0);
        m_edit->selectAll();
        m_edit->setFocus();
        // Returning without QDialog::accept keeps exec running, and m_strName stays unchanged.
        return;
    }
    // A name of blanks only is one no catalog file holds: refused here, where it can still be changed.
    if (!name.IsEmpty() && !IsHoldableNameText(name)) {
        UserInterface().MessageBox(kBlankItemNameText, MB_OK | MB_ICONEXCLAMATION, 0);
        m_edit->selectAll();
        m_edit->setFocus();
        return;
    }
    m_strName = name;
    QDialog::accept();
}

CNameInputDlg::CNameInputDlg(QWidget* parent) : QDialog(parent)
{
    m_box = new QGroupBox(this);
    m_edit = new QLineEdit(m_box);
    auto* inner = new QVBoxLayout(m_box);
    inner->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    m_ok = AddOkCancel(this, layout);
}

void CNameInputDlg::SetTexts(const CString& caption, const CString& label)
{
    // Only stored here: OnInitDialog carries the texts to the widgets, so call this before
    // DoModal.
    m_strCaption = caption;
    m_strLabel = label;
}

void CNameInputDlg::OnInitDialog()
{
    setWindowTitle(ToQString(m_strCaption));
    m_box->setTitle(ToQString(m_strLabel));
    m_edit->setText(ToQString(m_strName));
    m_edit->selectAll();
    m_edit->setFocus();
    LimitTypedLength(m_edit, m_nMaxLength);
}

int CNameInputDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CNameInputDlg::accept()
{
    m_strName = FromQString(m_edit->text());
    QDialog::accept();
}
