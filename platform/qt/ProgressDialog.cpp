/*
 * Draws a progress bar and the modeless window around it. Range, position and style are stored
 * separately, and a change to one of them recalculates what the bar shows; ShowBarValue instead
 * writes a finished value straight to the bar. Repainting happens through events, so the caller
 * has to keep events processed while it works. Cancelling merely sets a flag for the caller to
 * poll, and the window stays until its owner destroys it.
 */
#include "platform/qt/ProgressDialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/qt/QtUserInterface.h"

ProgressBarView::ProgressBarView(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(22);
}

void ProgressBarView::SetValue(long value, bool isCount, std::uint32_t total)
{
    // A total has no meaning in percent mode; clearing it keeps the comparison below from seeing a
    // change that would not show.
    if (!isCount)
        total = 0;
    if (value == m_value && isCount == m_isCount && total == m_total)
        return;
    m_value = value;
    m_isCount = isCount;
    m_total = total;
    update();
}

QString ProgressBarView::Text() const
{
    if (!m_isCount)
        return QString::number(m_value) + '%';
    if (m_total > 0)
        return QString::number(m_value) + '/' + QString::number(m_total);
    return QString::number(m_value);
}

QSize ProgressBarView::sizeHint() const
{
    return QSize(320, 24);
}

void ProgressBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Base);
    const QColor caption = palette().color(QPalette::Highlight);
    // The one-pixel outline of drawRect reaches one pixel past the given rectangle at the right
    // and bottom, hence the shrink.
    QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(window);
    painter.drawRect(frame);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QString text = Text();
    // The text centred in the whole inner rectangle, shown only inside `part`.
    const auto drawPart = [&](const QRect& part, const QColor& background, const QColor& ink) {
        painter.save();
        painter.setClipRect(part);
        painter.fillRect(part, background);
        painter.setPen(ink);
        painter.drawText(inner, Qt::AlignCenter, text);
        painter.restore();
    };
    if (m_isCount) {
        drawPart(inner, window, caption);
        return;
    }
    // Only the fill is clamped; the text still prints the stored value. With an inner width of 318
    // and 42 percent, 318 * 42 / 100 gives 133 filled pixels and leaves 185 for the rest.
    const long percent = m_value < 0 ? 0 : (m_value > 100 ? 100 : m_value);
    const int filled = int(inner.width() * percent / 100);
    const QRect fill(inner.left(), inner.top(), filled, inner.height());
    const QRect rest(inner.left() + filled, inner.top(), inner.width() - filled, inner.height());
    // One text over both parts, in inverse colours over the filled part.
    drawPart(fill, caption, window);
    drawPart(rest, window, caption);
}

ProgressDialog::ProgressDialog(const CString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQString(caption));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setFocusPolicy(Qt::NoFocus);
    const int lineHeight = QFontMetrics(m_text->font()).lineSpacing();
    m_text->setFixedHeight(lineHeight * 2 + 16);

    m_bar = new ProgressBarView(this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    // Push buttons in a dialog are auto-default, so without these two calls Enter could press
    // Cancel.
    m_cancel->setDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PressCancel(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    resize(360, 190);

    if (parent) {
        // Centred over the window it belongs to.
        const QRect area = parent->window()->geometry();
        move(area.center() - rect().center());
    }
    show();
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::SetText(const CString& text)
{
    QString lines = ToQString(text);
    lines.replace("\r\n", "\n");
    m_text->setPlainText(lines);
    // Every line centred.
    QTextCursor cursor(m_text->document());
    // setPlainText replaces the text blocks, and alignment is a block property, so it has to be
    // applied again after each new text.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(format);
}

void ProgressDialog::SetTextFont(const CString& face)
{
    if (face.IsEmpty())
        return;
    QFont font = m_text->font();
    // A face that is not installed is replaced by Qt's nearest match.
    font.setFamily(ToQString(face));
    m_text->setFont(font);
}

void ProgressDialog::SetRange(std::uint32_t lower, std::uint32_t upper)
{
    m_lower = lower;
    m_upper = upper;
    ShowRangePosition();
}

void ProgressDialog::SetPos(std::uint32_t position)
{
    m_position = position;
    ShowRangePosition();
}

void ProgressDialog::SetStyle(ProgressStyle style)
{
    m_style = style;
    m_bar->setVisible(style != ProgressStyle::None);
    ShowRangePosition();
}

void ProgressDialog::ShowRangePosition()
{
    if (m_style == ProgressStyle::Count) {
        m_bar->SetValue(long(m_position), true, m_upper);
        return;
    }
    long percent = 0;
    // An empty or reversed range stays at 0 percent, which also avoids dividing by zero. The
    // 64-bit position keeps the product from overflowing, as 50,000,000 * 100 exceeds 32 bits.
    // Range 10 to 50 at position 20 gives 10 * 100 / 40 = 25.
    if (m_upper > m_lower) {
        const std::uint64_t pos = m_position < m_lower ? m_lower : (m_position > m_upper ? m_upper : m_position);
        percent = long((pos - m_lower) * 100 / (m_upper - m_lower));
    }
    m_bar->SetValue(percent, false);
}

// The stored range and position are left alone, so a later SetPos or SetRange replaces this value
// with one calculated from them, in the style chosen here.
void ProgressDialog::ShowBarValue(long value, bool isCount)
{
    m_style = isCount ? ProgressStyle::Count : ProgressStyle::Percent;
    m_bar->setVisible(true);
    m_bar->SetValue(value, isCount);
}

void ProgressDialog::EnableCancel(bool enable)
{
    m_cancel->setEnabled(enable);
}

void ProgressDialog::PressCancel()
{
    // A disabled button also blocks Escape and the close box, since they come through here too.
    // Once set, the flag is never cleared.
    if (m_cancel->isEnabled())
        m_cancelled = true;
}

void ProgressDialog::reject()
{
    // Escape: the same as the Cancel button; the window stays open.
    PressCancel();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    PressCancel();
    // An accepted close event would hide the window while the caller still uses it.
    event->ignore();
}
