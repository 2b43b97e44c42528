/*
 * Asks a question with five possible answers and returns the one chosen. One table pairs each
 * answer with its caption; a click passes the answer to done, exec returns it and DoModal hands it
 * on unless the program is quitting. SetMessage and showEvent both fit the label to its text, and
 * the dialog takes its size from the layout.
 */
#include "app/shell/SaveConfirmDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/QuitRequest.h"
#include "platform/qt/QtUserInterface.h"

CSaveConfirmDlg::CSaveConfirmDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("KESMO ZQ-731");
    m_icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    // A message that happens to look like markup is shown literally instead of being taken as rich
    // text.
    m_message->setTextFormat(Qt::PlainText);

    auto* top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_message, 0, Qt::AlignVCenter);
    top->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const std::pair<int, const char*> buttons[] = {
        {SAVECONFIRM_YES, "&Yes"},           {SAVECONFIRM_NO, "&No"},
        {SAVECONFIRM_ALL_SAVE, "All &Save"}, {SAVECONFIRM_ALL_CLOSE, "All Cl&ose"},
        {SAVECONFIRM_CANCEL, "&Cancel"},
    };
    for (const auto& [result, text] : buttons) {
        auto* button = new QPushButton(text, this);
        // The answer is copied into the lambda, since the click comes long after this loop has
        // ended.
        connect(button, &QPushButton::clicked, this, [this, id = result] { done(id); });
        row->addWidget(button);
        m_buttons.emplace_back(result, button);
    }
    row->addStretch(1);
    m_buttons.front().second->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    // The dialog follows its contents when SizeMessage changes the label, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSaveConfirmDlg::SetMessage(const CString& message)
{
    m_message->setText(ToQString(message));
    SizeMessage();
}

QPushButton* CSaveConfirmDlg::Button(int result) const
{
    for (const auto& [id, button] : m_buttons)
        if (id == result)
            return button;
    return nullptr;
}

// The message gets the size it needs when wrapped at four fifths of the screen width.
void CSaveConfirmDlg::SizeMessage()
{
    const QScreen* screen = this->screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect bounds(0, 0, SaveConfirmWrapWidth(area.width()), area.height());
    const QRect needed = m_message->fontMetrics().boundingRect(bounds, Qt::TextWordWrap, m_message->text());
    m_message->setFixedSize(needed.width(), needed.height());
}

void CSaveConfirmDlg::showEvent(QShowEvent* event)
{
    // Measured again because the screen or the font may have changed since SetMessage.
    SizeMessage();
    QDialog::showEvent(event);
}

int CSaveConfirmDlg::DoModal()
{
    // A quitting program answers Cancel: nothing is saved and nothing closes on a guess.
    if (QuitRequested())
        return SAVECONFIRM_CANCEL;
    const int answer = exec();
    // The quit may have been requested while the prompt was open; whatever answer ended it then is
    // replaced by Cancel.
    return QuitRequested() ? SAVECONFIRM_CANCEL : answer;
}
