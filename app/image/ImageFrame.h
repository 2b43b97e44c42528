// The image window's frame in the workspace: no maximise button, never shown maximised (a maximised
// window is restored before an image window comes up, and an image window that comes up maximised
// is restored), and never dragged larger than the picture with its margin needs.
#pragma once
#include <QMdiSubWindow>

class CImageFrame : public QMdiSubWindow {
public:
    explicit CImageFrame(QWidget* parent = nullptr);

    // Shows the frame in `area` (or as a window of its own without one), restoring a maximised
    // window of the workspace first, limited to a content area of `content` (the picture with its
    // margin) plus the frame's own edges and caption, as large as that limit and the workspace
    // allow; then activates it.
    void ShowIn(QMdiArea* area, const QSize& content);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Sets the largest size: the content area plus the frame's edges and caption.
    void LimitToContent(const QSize& content);
};
