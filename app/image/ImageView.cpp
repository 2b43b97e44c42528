/*
 * Shows a document's picture on a canvas inside a scroll area, and copies, prints and scrolls it.
 * The view reads size and pixels from the document at the time of use and keeps only the print
 * ratio itself. OnInitialUpdate must run once the document is attached, because it gives the
 * canvas its size and brings up the frame. Menu commands enter through OnCommand, while
 * OnUpdateCommand tells whether they are enabled or checked. Printing runs from the dialog to
 * PrintOn, which opens the printer, and on to PaintPrinted, which works on a painter and plain
 * page measures.
 */
#include "app/image/ImageView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

#include "app/image/ImageDoc.h"
#include "app/image/ImageFrame.h"
#include "app/image/ImageHost.h"
#include "app/image/ImageLayout.h"
#include "platform/qt/DibImage.h"

namespace {
// ImageRect's right and bottom lie one past the last pixel, while QRect's corner points are
// inclusive, hence the - 1. Left 6 and right 106 become a QRect from 6 to 105, which is 100 wide.
QRect ToQRect(const ImageRect& r)
{
    return QRect(QPoint(int(r.left), int(r.top)), QPoint(int(r.right) - 1, int(r.bottom) - 1));
}
} // namespace

CImageCanvas::CImageCanvas(const CImageView& view) : m_view(view)
{
    setAutoFillBackground(true);
}

void CImageCanvas::SetBackground(const QBrush& brush)
{
    QPalette colours = palette();
    colours.setBrush(QPalette::Window, brush);
    setPalette(colours);
}

void CImageCanvas::paintEvent(QPaintEvent*)
{
    const CImageDoc* document = m_view.GetDocument();
    if (!document)
        return;
    const CSize size = document->GetImageSize();
    QPainter painter(this);
    // The white surround with its one-pixel black border, then the picture at its own size.
    const QRect surround = ToQRect(ImageScreenSurround(size.cx, size.cy));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's width and
    // height, so the rectangle is shrunk by 1 to keep the border inside the surround. The white
    // fill has to come before the picture, or it would cover it.
    painter.drawRect(surround.adjusted(0, 0, -1, -1));
    DrawDIB(painter, ToQRect(ImageScreenPicture(size.cx, size.cy)), document->GetDibHandle());
}

CImageView::CImageView() : CQtView(this), m_canvas(new CImageCanvas(*this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(m_canvas);
    setFocusPolicy(Qt::StrongFocus);
    // The ratio is read from the host once, here. A later choice in another window reaches only
    // windows created after it. Normalising guards the view against a host that hands out a zero
    // or negative part.
    ImageHost().GetImageRatio(m_numerator, m_denominator);
    NormalizeImagePrintRatio(m_numerator, m_denominator);
    // The workspace's background around the picture.
    QBrush background = palette().brush(QPalette::Dark);
    if (QMdiArea* area = ImageHost().MdiArea())
        background = area->background();
    m_canvas->SetBackground(background);
    // The viewport shows wherever the window is larger than the canvas, so it gets the same brush;
    // otherwise the canvas would stand out as a rectangle.
    QPalette colours = viewport()->palette();
    colours.setBrush(QPalette::Window, background);
    viewport()->setPalette(colours);
    viewport()->setAutoFillBackground(true);
}

CImageDoc* CImageView::GetDocument() const { return static_cast<CImageDoc*>(CQtView::GetDocument()); }

// The canvas gets its fixed size and the frame its title before ShowIn puts the frame on the
// screen. A 320 x 200 picture gives a canvas of 332 x 212, which is also the content limit of the
// frame. Without a document the area is just the margins, 12 x 12.
void CImageView::OnInitialUpdate()
{
    CImageDoc* document = GetDocument();
    const CSize picture = document ? document->GetImageSize() : CSize(0, 0);
    int width = 0, height = 0;
    ImageScrollSize(picture.cx, picture.cy, width, height);
    m_canvas->setFixedSize(width, height);
    OnUpdate(nullptr, 0);
    if (auto* frame = dynamic_cast<CImageFrame*>(FrameWidget()))
        frame->ShowIn(ImageHost().MdiArea(), QSize(width, height));
}

void CImageView::OnUpdate(CView*, std::intptr_t)
{
    // The frame carries the document's title (it changes when the document is saved under a name).
    const CImageDoc* document = GetDocument();
    if (QWidget* frame = FrameWidget(); frame && document)
        frame->setWindowTitle(QString::fromLocal8Bit(document->GetTitle().GetString()));
    m_canvas->update();
}

// True means that the command belongs to this view, even when there was no document or frame to
// act on. The arrangement commands pass on the host's answer, which is false without a workspace.
bool CImageView::OnCommand(unsigned id)
{
    CImageDoc* document = GetDocument();
    switch (id) {
    case ID_FILE_CLOSE:
        if (QWidget* frame = FrameWidget())
            frame->close();
        return true;
    case ID_FILE_SAVE:
        if (document)
            document->OnFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        if (document)
            document->OnFileSaveAs();
        return true;
    case ID_FILE_PRINT:
        OnFilePrint();
        return true;
    case ID_EDIT_COPY:
        OnEditCopy();
        return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        return ImageHost().ArrangeWindows(id);
    default:
        if (FindImagePrintRatio(id)) {
            SetRatio(id);
            return true;
        }
        return false;
    }
}

void CImageView::OnActivateView(bool activate)
{
    if (activate)
        ImageHost().ClearStatusPane();
}

// Where a case returns true without touching `state`, the enabled flag stays as the caller set it.
// False means that the id is not one of this view's.
bool CImageView::OnUpdateCommand(CCmdUI& state)
{
    const CImageDoc* document = GetDocument();
    switch (state.id) {
    case ID_FILE_CLOSE:
    case ID_FILE_SAVE_AS:
    case ID_EDIT_COPY:
        return true;
    case ID_FILE_PRINT:
        state.enabled = ImageHost().Printer() != nullptr;
        return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        state.enabled = ImageHost().MdiArea() != nullptr;
        return true;
    case ID_FILE_SAVE:
        state.enabled = document && document->CanFileSave();
        return true;
    default:
        if (const ImagePrintRatio* ratio = FindImagePrintRatio(state.id)) {
            // Compared with the view's own pair and not the host's, so the check mark follows this
            // window's choice.
            state.checked = ratio->numerator == m_numerator && ratio->denominator == m_denominator;
            return true;
        }
        return false;
    }
}

void CImageView::SetRatio(unsigned command)
{
    const ImagePrintRatio* ratio = FindImagePrintRatio(command);
    if (!ratio)
        return;
    m_numerator = ratio->numerator;
    m_denominator = ratio->denominator;
    // Stored in the host as well, so that the next image window starts with this ratio.
    ImageHost().SetImageRatio(m_numerator, m_denominator);
}

void CImageView::OnEditCopy()
{
    const CImageDoc* document = GetDocument();
    const QImage image = DIBToImage(document ? document->GetDibHandle() : nullptr);
    // A null image leaves the clipboard's present contents alone.
    if (image.isNull())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
}

bool CImageView::OnFilePrint()
{
    QPrinter* printer = ImageHost().Printer();
    if (!printer)
        return false;
    QPrintDialog dialog(printer, this);
    // One page, and no page numbers to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrintOn(*printer);
    return true;
}

void CImageView::PrintOn(QPrinter& printer)
{
    printer.setFromTo(1, 1);
    QPainter painter;
    // begin fails when the printer can't be opened, and nothing may be painted then.
    if (!painter.begin(&printer))
        return;
    PaintPrinted(painter, printer.width(), printer.logicalDpiX(), printer.logicalDpiY());
    painter.end();
}

void CImageView::PaintPrinted(QPainter& painter, int pageWidth, int dpiX, int dpiY) const
{
    const CImageDoc* document = GetDocument();
    if (!document)
        return;
    const CSize size = document->GetImageSize();
    ImagePrintLayout layout;
    if (!LayOutImageForPrinter(size.cx, size.cy, pageWidth, dpiX, dpiY, m_numerator, m_denominator, layout))
        return;
    DrawDIB(painter, ToQRect(layout.picture), document->GetDibHandle());
    QPen pen(Qt::black);
    // The pen is as wide as one picture pixel is on the page, matching the one-pixel border on the
    // screen. The frame is drawn after the picture, so a brush other than NoBrush would paint over
    // it.
    pen.setWidth(layout.scaleX);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ToQRect(layout.frame));
}

void CImageView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        horizontal->setValue(horizontal->minimum());
        vertical->setValue(vertical->minimum());
        break;
    case Qt::Key_End:
        horizontal->setValue(horizontal->maximum());
        vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        // An ignored key event travels on to the parent widget, so keys that don't scroll can
        // still be handled there.
        event->ignore();
        return;
    }
    event->accept();
}
