/*
 * Shows one item object's cells in a read-only table and prints them. The item writes into
 * CFlexGrid through the sink interface, whose row 0 and column 0 are the headers, so sink cell (r,
 * c) is table cell (r - 1, c - 1). CFlexView::OnInitialUpdate drives the filling: generation
 * first, then the item's own writing, then column fitting, and last the window size, each step
 * relying on the one before. PrintGrid later reads the texts and pixel widths back out of the
 * grid, so the page follows what the table holds.
 */
#include "app/grid/FlexView.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "app/catalog/CatalogDoc.h"
#include "app/grid/FlexDoc.h"
#include "app/grid/GridRules.h"
#include "app/shell/ItemFrame.h"
#include "app/shell/ItemWindowHost.h"
#include "app/text/TextRules.h"
#include "data/KesmoObject.h"

namespace {
// Has to agree with kTwipsPerPixel (1440 / 15 = 96), because PrintGrid scales widths that
// SetColWidth derived with that constant.
constexpr int kScreenDpi = 96;
constexpr int kCellPadding = 4;

// Runs of consecutive indices whose sizes fit into `room` each; every run holds at least one.
std::vector<std::pair<int, int>> Pages(const std::vector<int>& sizes, int room)
{
    // With sizes 40, 50, 30 and room 100 the first run takes 40 + 50 = 90 and stops before 120,
    // giving (0, 1) and (2, 2). A size larger than the room still gets a run of its own, so the
    // loop moves on each time. No sizes give no runs, which PrintGrid handles itself.
    std::vector<std::pair<int, int>> pages;
    int first = 0;
    while (first < int(sizes.size())) {
        int last = first;
        int used = sizes[std::size_t(first)];
        while (last + 1 < int(sizes.size()) && used + sizes[std::size_t(last + 1)] <= room)
            used += sizes[std::size_t(++last)];
        pages.emplace_back(first, last);
        first = last + 1;
    }
    return pages;
}
} // namespace

CFlexGrid::CFlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void CFlexGrid::keyPressEvent(QKeyEvent* event)
{
    // The table's own Copy would put the current cell's text on the clipboard; the grid window has
    // no Copy (the command stays greyed there), so the key does nothing.
    if (event->matches(QKeySequence::Copy)) {
        // Accepting the event keeps it from travelling on to the parent widgets.
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// The sink's count includes the header row: SetRows(5) makes 4 table rows and GetRows answers 5
// again. Counts of 0 and 1 both leave just the headers.
void CFlexGrid::SetRows(long rows)
{
    setRowCount(int(std::max(rows - 1, 0L)));
}

void CFlexGrid::SetCols(long cols)
{
    setColumnCount(int(std::max(cols - 1, 0L)));
}

// A width of 1440 twips becomes 96 pixels. Columns beyond the current count are ignored, so
// SetCols has to come before the widths.
void CFlexGrid::SetColWidth(long col, long width)
{
    const int pixels = TwipsToPixels(width);
    if (col == 0) {
        // Remembered for ColumnPixels, which falls back to the header widget's own width while
        // this is 0.
        m_nHeaderWidth = pixels;
        verticalHeader()->setFixedWidth(pixels);
    } else if (col > 0 && col <= columnCount()) {
        setColumnWidth(int(col - 1), pixels);
    }
}

void CFlexGrid::SetTextMatrix(long row, long col, const CString& text)
{
    // Row and column may equal the table's counts, since sink indices run one higher than table
    // indices. The corner (0, 0) belongs to neither header and has no item to hold a text.
    if (row < 0 || col < 0 || row > rowCount() || col > columnCount() || (row == 0 && col == 0))
        return;
    QString shown;
    // Translated byte by byte at the moment of writing, so a later SetGeneration does not change
    // texts already in the table. The cast keeps bytes above 127 from turning negative where char
    // is signed.
    for (char b : text.str())
        shown += QString::fromStdU16String(DisplayTextOf((unsigned char)b, m_nGeneration));
    auto* item = new QTableWidgetItem(shown);
    // Enabled but neither selectable nor editable. The table takes ownership of the item below and
    // deletes the one it replaces.
    item->setFlags(Qt::ItemIsEnabled);
    if (row == 0)
        setHorizontalHeaderItem(int(col - 1), item);
    else if (col == 0)
        setVerticalHeaderItem(int(row - 1), item);
    else
        setItem(int(row - 1), int(col - 1), item);
}

QString CFlexGrid::TextMatrix(long row, long col) const
{
    if (row < 0 || col < 0 || row > rowCount() || col > columnCount() || (row == 0 && col == 0))
        return {};
    // Mirrors the three cases of SetTextMatrix; a cell that was never written has no item and
    // reads as empty.
    const QTableWidgetItem* item = row == 0   ? horizontalHeaderItem(int(col - 1))
                                   : col == 0 ? verticalHeaderItem(int(row - 1))
                                              : this->item(int(row - 1), int(col - 1));
    return item ? item->text() : QString();
}

int CFlexGrid::ColumnPixels(long col) const
{
    if (col == 0)
        return m_nHeaderWidth > 0 ? m_nHeaderWidth : verticalHeader()->width();
    return columnWidth(int(col - 1));
}

void CFlexGrid::FitColumnsToText(int limit)
{
    const QFontMetrics metrics(font());
    const auto textWidth = [&](const QTableWidgetItem* item) {
        // A missing item counts as width 0 and so never widens its column.
        return item ? metrics.horizontalAdvance(item->text()) + 2 * kCellPadding : 0;
    };
    for (int c = 0; c < columnCount(); ++c) {
        int widest = textWidth(horizontalHeaderItem(c));
        for (int r = 0; r < rowCount(); ++r)
            widest = std::max(widest, textWidth(item(r, c)));
        // Columns only grow here, and the limit caps the growth, not a width already set. With a
        // limit of 150, a 60 pixel column whose widest text needs 200 becomes 150, while a 64
        // pixel column needing 40 stays at 64.
        const int width = std::max(columnWidth(c), std::min(widest, limit));
        setColumnWidth(c, width);
        // A second pass is needed because the final width is known only once the whole column is
        // measured. Cells that fit get an empty tooltip, which clears one left from an earlier
        // fit.
        for (int r = 0; r < rowCount(); ++r)
            if (QTableWidgetItem* cell = item(r, c))
                cell->setToolTip(textWidth(cell) > width ? cell->text() : QString());
    }
}

QSize CFlexGrid::ContentSize() const
{
    int width = 2 * frameWidth() + ColumnPixels(0);
    for (int c = 0; c < columnCount(); ++c)
        width += columnWidth(c);
    // The size hint is used because the header may not have been laid out yet when the window asks
    // for its size.
    int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height();
    for (int r = 0; r < rowCount(); ++r)
        height += rowHeight(r);
    return {width, height};
}

CFlexView::CFlexView() : CQtView(this), m_grid(new CFlexGrid(this))
{
    // Focus given to the view passes on to the grid, so the keys reach the table.
    setFocusProxy(m_grid);
}

CFlexDoc* CFlexView::GetDocument() const
{
    // Null when there is no document or it is of another kind; the callers check for it.
    return dynamic_cast<CFlexDoc*>(CQtView::GetDocument());
}

void CFlexView::OnInitialUpdate()
{
    CFlexDoc* document = GetDocument();
    CKesmoObject* object = document ? document->GetItemObject() : nullptr;
    if (!object)
        return;
    // Must precede WriteGrid, since SetTextMatrix translates each text with the generation set at
    // that time. An item of generation 4 is shown with generation 5 here.
    m_grid->SetGeneration(GridTextGeneration(object->GetObjectVersion()));
    object->WriteGrid(m_grid, document->GetItemPosition());
    // Numbers as long as "-1.234567891ᴇ-99" show whole; anything longer shows as a tooltip.
    m_grid->FitColumnsToText(QFontMetrics(m_grid->font()).horizontalAdvance(QString(24, '0')));
    m_grid->clearSelection();
    m_grid->setCurrentItem(nullptr);
    m_grid->scrollToTop();
    m_grid->horizontalScrollBar()->setValue(0);
    if (QWidget* frame = FrameWidget()) {
        frame->setWindowTitle(QString::fromLocal8Bit(document->GetTitle().GetString()));
        // The window was made before the table was filled: it opens now at the table's size.
        if (auto* window = qobject_cast<QMdiSubWindow*>(frame); window && window->mdiArea())
            window->resize(window->sizeHint().boundedTo(window->mdiArea()->viewport()->size()));
    }
    document->SetModifiedFlag(false);
    // The focus is taken in OnViewMessage when this message is delivered, not directly here.
    PostViewMessage({WM_SET_VIEW_FOCUS, 0, 0});
}

void CFlexView::OnViewMessage(const ViewMessage& message)
{
    if (message.message == WM_SET_VIEW_FOCUS)
        m_grid->setFocus();
}

void CFlexView::OnActivateView(bool activate)
{
    // Acts only on activation; losing the activation leaves the pane as it is.
    if (const CFlexDoc* document = GetDocument(); activate && document)
        ItemWindowHost().SetModelPane(ModelPaneText(document->GetGeneration()));
}

QSize CFlexView::sizeHint() const
{
    // The whole table and room for both scroll bars, but no more than the window area's free
    // part (less the window's frame and title).
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = m_grid->ContentSize() + QSize(bar, bar);
    // The area is an ancestor, not the direct parent, so the search climbs until it meets one.
    // Outside any area the size stays unbounded.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QMdiArea*>(up)) {
            const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
            const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
            // For an 800 by 600 viewport, a border of 4 and a title of 20, the view may take 792
            // by 572.
            size = size.boundedTo(area->viewport()->size() - QSize(2 * border, title + 2 * border));
            break;
        }
    }
    // Applied after the bound, so in a very small area the minimum wins.
    return size.expandedTo(minimumSizeHint());
}

QSize CFlexView::minimumSizeHint() const
{
    // The headers and a few cells at least.
    const int rows = std::min(m_grid->rowCount(), 3);
    int height = m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth();
    for (int r = 0; r < rows; ++r)
        height += m_grid->rowHeight(r);
    const int columns = std::min(m_grid->columnCount(), 2);
    int width = m_grid->ColumnPixels(0) + 2 * m_grid->frameWidth();
    for (int c = 0; c < columns; ++c)
        width += m_grid->columnWidth(c);
    return {width, height};
}

void CFlexView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int border = m_grid->frameWidth();
    // With a frame of 2 pixels, a 100 by 80 view gets a 104 by 84 grid at (-2, -2), and the view's
    // edge clips the frame away.
    m_grid->setGeometry(rect().adjusted(-border, -border, border, border));
}

bool CFlexView::OnUpdateCommand(CCmdUI& state)
{
    return UpdateItemViewCommand(state);
}

bool CFlexView::OnCommand(unsigned id)
{
    return RunItemViewCommand(id, FrameWidget(), [this](QPrinter& printer) { PrintGrid(printer); });
}

// Works in printer dots: at 300 dpi the scale is 300 / 96 = 3.125, so a 64 pixel column prints 200
// dots wide. Returns 0 when the printer cannot be opened for painting.
int CFlexView::PrintGrid(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // Screen pixels to printer pixels; the page less its one-inch margins.
    const double scale = double(printer.logicalDpiX()) / kScreenDpi;
    const int margin = printer.logicalDpiX() * kPrintMarginInches;
    const QRect page = QRect(QPoint(0, 0), QSize(printer.width(), printer.height()))
                           .adjusted(margin, margin, -margin, -margin);
    QFont font = m_grid->font();
    // A font sized in pixels reports a point size of -1, hence the 10 points as a substitute.
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 10);
    painter.setFont(font);
    // Measured through the painter after its font is set, so the height is in the printer's
    // resolution rather than the screen's.
    const int rowHeight = painter.fontMetrics().height() + kCellPadding;
    const long rows = m_grid->GetRows(), cols = m_grid->GetCols();
    std::vector<int> widths, heights;
    for (long c = 1; c < cols; ++c)
        widths.push_back(std::max(1, int(m_grid->ColumnPixels(c) * scale)));
    for (long r = 1; r < rows; ++r)
        heights.push_back(rowHeight);
    const int headerWidth = std::max(1, int(m_grid->ColumnPixels(0) * scale));
    // The row headers repeat on every page, so their width is taken off the room for columns; the
    // next line does the same for the heading row. The minimum of 1 keeps the room positive on a
    // tiny page.
    const auto columnPages = Pages(widths, std::max(1, page.width() - headerWidth));
    const auto rowPages = Pages(heights, std::max(1, page.height() - rowHeight));
    int printed = 0;
    const auto cell = [&](int x, int y, int width, long r, long c) {
        const QRect box(x, y, width, rowHeight);
        painter.drawRect(box);
        painter.drawText(box.adjusted(kCellPadding / 2, 0, -kCellPadding / 2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         m_grid->TextMatrix(r, c));
    };
    // The pair (0, -1) is an empty run: a table without rows or columns still prints one page with
    // its headers. All column pages of one row run come out before the next row run starts.
    for (const auto& [firstRow, lastRow] : rowPages.empty() ? decltype(rowPages){{0, -1}} : rowPages) {
        for (const auto& [firstCol, lastCol] : columnPages.empty() ? decltype(columnPages){{0, -1}} : columnPages) {
            // The painter's begin already opened the first page, so only later ones ask for a new
            // one.
            if (printed++ > 0)
                printer.newPage();
            int y = page.top();
            // Row -1 stands for the heading line, after which the loop jumps to the page's first
            // row. With firstRow 40 the values are -1, 40, 41 and the sink rows 0, 41, 42. For an
            // empty run it ends after the heading.
            for (long r = -1; r <= lastRow; r = r < 0 ? firstRow : r + 1) {
                const long sinkRow = r < 0 ? 0 : r + 1;
                int x = page.left();
                cell(x, y, headerWidth, sinkRow, 0);
                x += headerWidth;
                for (int c = firstCol; c <= lastCol; ++c) {
                    cell(x, y, widths[std::size_t(c)], sinkRow, c + 1);
                    x += widths[std::size_t(c)];
                }
                y += rowHeight;
            }
        }
    }
    painter.end();
    return printed;
}
