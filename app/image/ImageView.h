// The image window: the picture at its own size inside a 6-pixel margin, with a white surround
// and a black border 2 pixels out, on the workspace's background, in a scroll area. It copies the
// picture to the clipboard, prints it at one of three page ratios and carries the image menu's
// commands.
#pragma once
#include <QScrollArea>

#include "app/Commands.h"
#include "app/shell/QtView.h"

class CImageDoc;
class QPainter;
class QPrinter;

// The painted picture: margin, surround and picture, as large as the scrolled area.
class CImageView;

class CImageCanvas : public QWidget {
public:
    // Paints the picture of `view`'s document (nothing once the document has gone).
    explicit CImageCanvas(const CImageView& view);
    // The background around the picture.
    void SetBackground(const QBrush& brush);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CImageView& m_view;
};

class CImageView : public QScrollArea, public CQtView, public CCommandTarget {
public:
    CImageView();

    CImageDoc* GetDocument() const;
    CImageCanvas* Canvas() const { return m_canvas; }

    // Sizes the scrolled area to the picture and its margin, and the frame to its limits.
    void OnInitialUpdate() override;
    // The document's title changed: the frame shows the new one.
    void OnUpdate(CView* sender, std::intptr_t hint) override;
    // An image window has no model: the model pane is cleared.
    void OnActivateView(bool activate) override;

    // The image menu's commands: File Close, Save, Save As and Print, Edit Copy, the print ratios
    // and the window arrangement.
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& state) override;

    // Edit Copy: the picture onto the clipboard as an image; nothing without a picture.
    void OnEditCopy();
    // Print: asks in the print dialog (one page, no page numbers) and prints on the program's
    // printer; false when there is none or the dialog is cancelled.
    bool OnFilePrint();
    // Prints the picture on one page of `printer`.
    void PrintOn(QPrinter& printer);
    // Paints the printed page: a page `pageWidth` pixels wide with `dpiX` x `dpiY` pixels per inch.
    void PaintPrinted(QPainter& painter, int pageWidth, int dpiX, int dpiY) const;

    int RatioNumerator() const { return m_numerator; }
    int RatioDenominator() const { return m_denominator; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetRatio(unsigned command);

    CImageCanvas* m_canvas;
    int m_numerator = 1;
    int m_denominator = 1;
};
