// The overwrite question: the question text and the buttons "&Yes" (default), "&No", "Yes to &all"
// (hidden unless allowed); Esc and the close box answer No.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

class COverWriteDlg : public QDialog {
    Q_OBJECT
public:
    COverWriteDlg(const QString& text, bool allowAll, QWidget* parent = nullptr);
    // 0 Yes, 1 No, 2 Yes to all.
    int Answer() const { return m_answer; }

    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    QPushButton* YesToAllButton() const { return m_yesToAll; }
    QLabel* TextLabel() const { return m_text; }

    void reject() override;

private:
    void Finish(int answer);

    int m_answer = 1;
    QLabel* m_text;
    QPushButton* m_yes;
    QPushButton* m_no;
    QPushButton* m_yesToAll;
};
