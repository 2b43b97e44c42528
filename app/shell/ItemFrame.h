// The frame of an item window (CTextFrame, CFlexFrame): the main frame's document window around the
// view, with no behaviour beyond the shell's own: closing asks the document first, activating tells
// the view.
#pragma once
#include <QObject>

#include <functional>

class CView;
class QWidget;

class CItemFrame : public QObject {
public:
    // Watches `window`, the frame around `view`.
    CItemFrame(QWidget* window, CView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CView* m_view;
};
using CTextFrame = CItemFrame;
using CFlexFrame = CItemFrame;

// Puts `widget` (the view `view`) into a document window of the main frame, or a window of its own
// without one; `onActivate` runs whenever the window becomes active.
void CreateItemFrame(QWidget* widget, CView* view, std::function<void()> onActivate);
