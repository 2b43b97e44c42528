// The five-button save prompt asked for each modified document while several close in one go: the
// question icon, the message (wrapped at four fifths of the screen width) and "&Yes", "&No",
// "All &Save", "All Cl&ose" and "&Cancel" centred in one row. Each button ends the dialog with its
// own answer (SaveConfirmResult); Escape and the close box answer Cancel.
#pragma once
#include <QDialog>

#include "app/shell/DialogRules.h"

class QLabel;
class QPushButton;

class CSaveConfirmDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSaveConfirmDlg(QWidget* parent = nullptr);

    void SetMessage(const CString& message);
    // Runs the prompt; one of the SaveConfirmResult answers.
    int DoModal();

    QLabel* MessageLabel() const { return m_message; }
    // The button that answers `result`, null for another value.
    QPushButton* Button(int result) const;

    void reject() override { done(SAVECONFIRM_CANCEL); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SizeMessage();

    QLabel* m_icon;
    QLabel* m_message;
    std::vector<std::pair<int, QPushButton*>> m_buttons;
};
