// The grid window's view: a read-only table that the item object fills as a grid sink (row 0 and
// column 0 of the sink are the header texts, column widths come in twips), shown in the display
// font's characters of its texts (GridTextGeneration), printed page by page over rows and columns.
#pragma once
#include <QTableWidget>
#include <QWidget>

#include "app/Commands.h"
#include "app/shell/QtView.h"
#include "data/DataSinks.h"

class CFlexDoc;
class QKeyEvent;
class QPainter;
class QPrinter;

// The table as the data objects fill it.
class CFlexGrid : public QTableWidget, public IKesGridSink {
public:
    explicit CFlexGrid(QWidget* parent = nullptr);

    // The generation whose display font the texts are in.
    void SetGeneration(int generation) { m_nGeneration = generation; }

    long GetRows() const override { return rowCount() + 1; }
    void SetRows(long rows) override;
    long GetCols() const override { return columnCount() + 1; }
    void SetCols(long cols) override;
    void SetColWidth(long col, long width) override;
    void SetTextMatrix(long row, long col, const CString& text) override;

    // The text of sink cell (row, col), headers included; empty outside.
    QString TextMatrix(long row, long col) const;
    // The width of sink column `col` in pixels (column 0: the row headers).
    int ColumnPixels(long col) const;
    // Widens each column to its widest text in the grid's font (header included), up to
    // `limit` pixels; a cell whose text is still wider shows it whole as its tooltip.
    void FitColumnsToText(int limit);
    // The size that shows every column and row without scrolling.
    QSize ContentSize() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_nGeneration = 7;
    int m_nHeaderWidth = 0;
};

class CFlexView : public QWidget, public CQtView, public CCommandTarget {
public:
    CFlexView();

    CFlexDoc* GetDocument() const;
    CFlexGrid* Grid() const { return m_grid; }

    // Lets the item fill the grid; the table opens at its top-left cell without a selection.
    void OnInitialUpdate() override;
    // WM_SET_VIEW_FOCUS: the grid takes the focus.
    void OnViewMessage(const ViewMessage& message) override;
    void OnActivateView(bool activate) override;

    // File Close, File Print (the print dialog, then PrintGrid), the window arrangement.
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;

    // Opens (and cascades) at the size that shows the whole table, within the window area.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Prints the headers and cells within one-inch margins, paged by rows and by columns; the
    // number of pages printed.
    int PrintGrid(QPrinter& printer);

protected:
    // The grid covers the view, its own border just outside it.
    void resizeEvent(QResizeEvent* event) override;

private:
    CFlexGrid* m_grid;
};
