// The frame of an item window (CTextFrame, CFlexFrame): the main frame's document window around the
// view, with no behaviour beyond the shell's own: closing asks the document first, activating tells
// the view.
#pragma once
#include <QObject>

#include <functional>

class CView;
class QPrinter;
class QWidget;
struct CCmdUI;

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

// The commands every item view handles alike: File Close, File Print (enabled with a printer) and
// the window arrangement. Update: true when `state.id` is one of them.
bool UpdateItemViewCommand(CCmdUI& state);
// Runs one of them for the view in `frame`; `print` prints (after the print dialog). False for
// another id.
bool RunItemViewCommand(unsigned id, QWidget* frame, const std::function<void(QPrinter&)>& print);
