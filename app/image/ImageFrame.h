// The image window's frame in the workspace: no maximise button, never shown maximised (a maximised
// window is restored before an image window comes up, and an image window that comes up maximised
// is restored), and never dragged larger than the picture with its margin needs.
#pragma once
#include <QMdiSubWindow>

class CImageFrame : public QMdiSubWindow {
public:
    explicit CImageFrame(QWidget* parent = nullptr);

    // Limits the frame to a content area of `content` (the picture with its margin) plus the
    // frame's own edges and caption, and shrinks a larger frame to it.
    void LimitToContent(const QSize& content);
    // Shows the frame in `area` (or as a window of its own without one), restoring a maximised
    // window of the workspace first, and activates it.
    void ShowIn(QMdiArea* area);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSize m_content;
};
