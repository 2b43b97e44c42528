// The image window: the picture at its own size inside a 6-pixel margin, with a white surround
// and a black border 2 pixels out, on the workspace's background, in a scroll area. It copies the
// picture to the clipboard, prints it at one of three page ratios and carries the image menu's
// commands.
#pragma once
#include <QScrollArea>

#include "app/shell/QtView.h"

class CImageDoc;
class QPainter;
class QPrinter;

// Commands the image window handles (besides the print ratios of ImageLayout.h).
enum : int {
    ID_IMAGE_FILE_CLOSE = 57602,
    ID_IMAGE_FILE_SAVE = 57603,
    ID_IMAGE_FILE_SAVE_AS = 57604,
    ID_IMAGE_FILE_PRINT = 57607,
    ID_IMAGE_EDIT_COPY = 57634,
};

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

class CImageView : public QScrollArea, public CQtView {
public:
    CImageView();

    CImageDoc* GetDocument() const;
    CImageCanvas* Canvas() const { return m_canvas; }

    // Sizes the scrolled area to the picture and its margin, and the frame to its limits.
    void OnInitialUpdate() override;

    // Runs a command of the image menu; false when it is not one of this window's.
    bool OnCommand(int command);
    // Whether a command of this window is enabled and checked; false when it is not one of them.
    bool OnUpdateCommand(int command, bool& enabled, bool& checked) const;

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
    void SetRatio(int command);

    CImageCanvas* m_canvas;
    int m_numerator = 1;
    int m_denominator = 1;
};
