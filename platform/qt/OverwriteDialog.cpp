/*
 * Asks a yes/no question in a modal box and turns each way of closing it into one number. The
 * buttons go through Finish, while Esc and the close box arrive at reject; both paths set m_answer
 * before the dialog ends.
 */
#include "platform/qt/OverwriteDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

COverWriteDlg::COverWriteDlg(const QString& text, bool allowAll, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("KESMO ZQ-731");
    setModal(true);
    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    m_yes = new QPushButton("&Yes", this);
    m_no = new QPushButton("&No", this);
    m_yesToAll = new QPushButton("Yes to &all", this);
    m_yes->setDefault(true);
    m_yesToAll->setVisible(allowAll);

    auto buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addWidget(m_yesToAll);
    buttons->addStretch();
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    connect(m_yes, &QPushButton::clicked, this, [this] { Finish(0); });
    connect(m_no, &QPushButton::clicked, this, [this] { Finish(1); });
    connect(m_yesToAll, &QPushButton::clicked, this, [this] { Finish(2); });
}

void COverWriteDlg::Finish(int answer)
{
    m_answer = answer;
    // done does not pass through reject, so the answer stored above stands; both kinds of Yes
    // report Accepted.
    done(answer == 1 ? QDialog::Rejected : QDialog::Accepted);
}

void COverWriteDlg::reject()
{
    m_answer = 1;
    QDialog::reject();
}
