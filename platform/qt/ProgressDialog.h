// The link's progress window on Qt: a modeless dialog with a read-only text box of one or two lines,
// a bar that shows a percentage (the filled part in inverse colours) or a plain count, and a Cancel
// button. Cancel, Escape and the close box only mark the window cancelled; the link notices it at
// its next wait.
#pragma once
#include <QDialog>

#include "platform/QuitRequest.h"
#include "platform/UserInterface.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The bar: a frame with the value's text centred in it; in percent mode the left part (value %) is
// filled with the caption colour and the text over it is drawn in the window colour.
class ProgressBarView : public QWidget {
public:
    explicit ProgressBarView(QWidget* parent = nullptr);
    // `total` > 0 with a count shows "value/total".
    void SetValue(long value, bool isCount, std::uint32_t total = 0);
    long Value() const { return m_value; }
    bool IsCount() const { return m_isCount; }
    // The text drawn: "42%", "1234" or "5/10".
    QString Text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    long m_value = 0;
    bool m_isCount = false;
    std::uint32_t m_total = 0;
};

class ProgressDialog : public QDialog, public IProgressWindow {
public:
    ProgressDialog(const CString& caption, QWidget* parent);
    ~ProgressDialog() override;

    void SetText(const CString& text) override;
    void SetRange(std::uint32_t lower, std::uint32_t upper) override;
    void SetPos(std::uint32_t position) override;
    void SetStyle(ProgressStyle style) override;
    void EnableCancel(bool enable) override;
    // A quit of the program cancels the transfer through its own cancel path.
    bool IsCancelled() override { return m_cancelled || QuitRequested(); }
    void SetTextFont(const CString& face) override;
    void ShowBarValue(long value, bool isCount) override;

    QPlainTextEdit* TextBox() const { return m_text; }
    ProgressBarView* Bar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Escape: the same as Cancel (the window stays open).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowRangePosition();
    void PressCancel();

    QPlainTextEdit* m_text = nullptr;
    ProgressBarView* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    std::uint32_t m_lower = 0;
    std::uint32_t m_upper = 0;
    std::uint32_t m_position = 0;
    ProgressStyle m_style = ProgressStyle::Percent;
    bool m_cancelled = false;
};
