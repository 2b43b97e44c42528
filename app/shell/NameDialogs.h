// The New Item dialog (a name for a new program item) and the name input dialog (a name with a
// caption and label set by the caller). Both limit what the user types to their maximum length; the
// New Item dialog also refuses, on OK, a longer name that the program put in.
#pragma once
#include <QDialog>

#include "app/shell/DialogRules.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class CNewItemDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewItemDlg(QWidget* parent = nullptr);

    // Runs the dialog: IDOK (with the typed name in m_strName) or IDCANCEL.
    int DoModal();
    // Puts the name into the edit, all of it selected, with the focus.
    void OnInitDialog();

    QLineEdit* NameEdit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

    // OK: a name of more than 8 characters is refused with a message and the dialog stays.
    void accept() override;

    CString m_strName;

private:
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

class CNameInputDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNameInputDlg(QWidget* parent = nullptr);

    void SetTexts(const CString& caption, const CString& label);
    void SetMaxLength(int length) { m_nMaxLength = length; }
    int GetMaxLength() const { return m_nMaxLength; }

    int DoModal();
    // Caption, label, the name all selected with the focus and the length limit.
    void OnInitDialog();

    QLineEdit* NameEdit() const { return m_edit; }
    QGroupBox* LabelBox() const { return m_box; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;

    CString m_strName;

private:
    CString m_strCaption = "Create New";
    CString m_strLabel = "New";
    int m_nMaxLength = DEFAULT_NAME_LIMIT;
    QLineEdit* m_edit;
    QGroupBox* m_box;
    QPushButton* m_ok;
};

// Keeps the user from typing `edit` beyond `limit` characters; a longer text that the program put in
// stays as it is and may be shortened.
void LimitTypedLength(QLineEdit* edit, int limit);
