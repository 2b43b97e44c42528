// The dialogs of the CSV exchange on Qt widgets. Their rules live outside the toolkit: each
// dialog's OK runs the `accept` function it is given (which may show messages and correct the
// choice) and stays open when it refuses.
#pragma once
#include <QDialog>
#include <functional>

#include "platform/UserInterface.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "This file already exists": the name in an edit, Save, &Skip and Cancel.
class CFileExistsDlg : public QDialog {
    Q_OBJECT
public:
    CFileExistsDlg(const QString& name, QWidget* parent = nullptr);
    // A FileExistsAnswer; Cancel when closed.
    int Answer() const { return m_answer; }
    QString Name() const;
    QLineEdit* NameEdit() const { return m_name; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* SkipButton() const { return m_skip; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    int m_answer = FileExistsCancel;
    QLineEdit* m_name;
    QPushButton* m_save;
    QPushButton* m_skip;
    QPushButton* m_cancel;
};

// The folder chooser: the folder is typed or picked; OK hands it to `accept`.
class CSelectDirDlg : public QDialog {
    Q_OBJECT
public:
    CSelectDirDlg(const QString& title, const QString& start, std::function<bool(CString&)> accept,
                  QWidget* parent = nullptr);
    QString Folder() const { return m_folder; }
    QLineEdit* PathEdit() const { return m_path; }
    void accept() override;

private:
    std::function<bool(CString&)> m_accept;
    QLineEdit* m_path;
    QString m_folder;
};

// The save dialog with its "Save type" group.
class CSaveTypeDlg : public QDialog {
    Q_OBJECT
public:
    CSaveTypeDlg(const FileDialogRequest& request, short saveType, QWidget* parent = nullptr);
    QString Path() const;
    short SaveType() const { return m_type; }
    QLineEdit* PathEdit() const { return m_path; }
    QRadioButton* OlderButton() const { return m_older; }
    QRadioButton* NewerButton() const { return m_newer; }
    void accept() override;

private:
    FileDialogRequest m_request;
    short m_type;
    QLineEdit* m_path;
    QRadioButton* m_older;
    QRadioButton* m_newer;
};

// The CSV open dialog: the file and what it becomes.
class CCsvOpenDlg : public QDialog {
    Q_OBJECT
public:
    CCsvOpenDlg(const CsvOpenRequest& request, const CsvOpenAnswer& start,
                std::function<bool(CsvOpenAnswer&)> accept, QWidget* parent = nullptr);
    const CsvOpenAnswer& Answer() const { return m_answer; }
    QLineEdit* PathEdit() const { return m_path; }
    QRadioButton* KindButton(int kind) const { return m_kinds[kind - 1]; }
    QComboBox* Entries(int kind) const { return m_entries[kind - 1]; }
    QLineEdit* SheetEdit() const { return m_sheet; }
    void accept() override;

private:
    void SetKind(int kind);

    CsvOpenRequest m_request;
    std::function<bool(CsvOpenAnswer&)> m_accept;
    CsvOpenAnswer m_answer;
    QLineEdit* m_path;
    QRadioButton* m_kinds[4];
    QComboBox* m_entries[3];
    QLineEdit* m_sheet;
};
