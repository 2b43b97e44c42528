/*
 * Tests the window that shows a calculator list or matrix as a table: its headers, cell texts,
 * column widths, fit in the view, printing and greyed commands. The list and generation-4 tests
 * put an item in a catalog and open it from there with OpenInGrid, the generation-7 test hands its
 * matrix over with OpenBrowserItem, and the width-limit test works on a bare CFlexGrid. Two
 * numberings are in play: GetRows, GetCols and TextMatrix count the header row and column as 0,
 * while Qt's own calls start at the first data cell, so TextMatrix(3, 1) is the text of item(2,
 * 0).
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/grid/FlexDoc.h"
#include "app/grid/FlexView.h"
#include "calcsys/memory/McsAccHw517.h"
#include "common/codes/ObcdCode.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"

namespace grid_window_test {

namespace {
// A catalog of the generation holding the one item, its outline expanded and the item opened with
// Enter, as a user does; the grid view it opened, or null when none opened.
CFlexView* OpenInGrid(CatalogWindows& w, short generation, CKesmoObject* item)
{
    CCatalogDoc* catalog = w.NewCatalog(generation, ListOf({item}));
    // Row 0 is the outline's heading. It has to be expanded first, because the item gets its own
    // row, 1, only then.
    CatalogWindows::Select(catalog, {0});
    CatalogWindows::ViewOf(catalog)->OpenSelected();
    CatalogWindows::Select(catalog, {1});
    QTest::keyClick(CatalogWindows::ViewOf(catalog)->ListBox(), Qt::Key_Return);
    CatalogWindows::Flush();
    // The newest document is taken as the opened one. When Enter opened nothing the list is empty
    // here, and the null return lets the caller's ASSERT_TRUE stop the test.
    const auto& documents = w.pcLink.m_pGridTemplate->Documents();
    if (documents.empty() || documents.back()->Views().empty())
        return nullptr;
    // The cast also gives null when the first view is of another kind.
    return dynamic_cast<CFlexView*>(documents.back()->Views().front());
}

// A catalog holding a list of three elements (or of `cells`), its outline expanded and the list opened.
CFlexView* OpenList(CatalogWindows& w, std::vector<Bytes> cells = {})
{
    // Cell takes the digits, with the point understood after the first, and a power of ten: "35"
    // with -1 is 3.5 x 10^-1.
    if (cells.empty())
        cells = {gen5data::Cell("1"), gen5data::Cell("2"), gen5data::Cell("35", -1)};
    return OpenInGrid(w, 5, OlderObjectOf(5, gen5data::List(B("LIST 1"), cells)));
}
} // namespace

TEST(GridWindow, AListOfThreeShowsElevenRowsWithHeadersAndWidthsFromTwips)
{
    CatalogWindows w;
    CFlexView* view = OpenList(w);
    ASSERT_TRUE(view);
    CFlexGrid* grid = view->Grid();
    EXPECT_EQ(grid->GetRows(), 11);
    EXPECT_EQ(grid->GetCols(), 2);
    // Qt's counts leave out the header row and column, so they are one less than GetRows and
    // GetCols: 10 for 11 and 1 for 2.
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 1), "1");
    EXPECT_EQ(grid->TextMatrix(10, 0), "10");
    EXPECT_EQ(grid->TextMatrix(1, 1), "1");
    // 3.5 x 10^-1, its exponent sign in the display font's look-alike.
    EXPECT_EQ(grid->TextMatrix(3, 1), QString("3.5") + QChar(0x1D07) + "-1");
    EXPECT_EQ(grid->TextMatrix(4, 1), "");
    // 400 and 650 twips; the value column at least that, widened to its widest text.
    EXPECT_EQ(grid->ColumnPixels(0), 26);
    // At 15 twips to a pixel, rounded down, 650 twips give 43 pixels and 400 give 26.
    EXPECT_GE(grid->ColumnPixels(1), 43);
    EXPECT_GE(grid->ColumnPixels(1), QFontMetrics(grid->font()).horizontalAdvance(grid->TextMatrix(3, 1)));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "1");
    EXPECT_EQ(grid->verticalHeaderItem(9)->text(), "10");
    // Read-only, at the top-left cell, nothing selected, the focus in the grid.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(grid->selectedItems().isEmpty());
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(w.ModelPane(), "LAMBDA QZ");

    // Save stays disabled and closing never asks.
    EXPECT_FALSE(w.MainFrame()->CommandState(ID_FILE_SAVE).enabled);
    view->FrameWidget()->close();
    // The pending events have to run before the document list is looked at.
    CatalogWindows::Flush();
    EXPECT_TRUE(w.pcLink.m_pGridTemplate->Documents().empty());
    EXPECT_TRUE(w.ui.MessageTexts().empty());
}

TEST(GridWindow, OpensAndCascadesAtASizeShowingItsCellsInColumnsAsWideAsTheirTexts)
{
    CatalogWindows w;
    // 1234.5, -1.23 x 10^-3 and 6.02 x 10^23: each wider than the column's width in twips.
    CFlexView* view = OpenList(w, {gen5data::Cell("12345", 3), gen5data::Cell("123", -3, true), gen5data::Cell("602", 23)});
    ASSERT_TRUE(view);
    CFlexGrid* grid = view->Grid();
    const QFontMetrics metrics(grid->font());
    for (int row = 0; row < 3; ++row) {
        const QString text = grid->item(row, 0)->text();
        EXPECT_GE(grid->columnWidth(0), metrics.horizontalAdvance(text)) << text.toStdString();
        // A tooltip appears where a text is cut, so an empty one confirms that the column is wide
        // enough.
        EXPECT_TRUE(grid->item(row, 0)->toolTip().isEmpty());
    }
    // The first pass measures the window just as it opened, the second after the cascade command
    // has placed it again.
    for (const char* arrangement : {"opened", "cascaded"}) {
        if (std::string(arrangement) == "cascaded") {
            w.MainFrame()->ExecuteCommand(ID_WINDOW_CASCADE);
            CatalogWindows::Flush();
        }
        ASSERT_TRUE(view->isVisible()) << arrangement;
        // The header and the three filled cells lie inside the table's visible area.
        const QRect visible = grid->viewport()->rect();
        for (int row = 0; row < 3; ++row) {
            // visualRect answers in viewport coordinates, the same as the rectangle above, so the
            // two can be compared directly.
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            EXPECT_TRUE(visible.contains(cell)) << arrangement << " row " << row;
        }
        EXPECT_GT(grid->horizontalHeader()->height(), 0) << arrangement;
    }
}

TEST(GridWindow, AColumnStopsWideningAtItsLimitAndTheCutTextIsItsTooltip)
{
    CatalogWindows w; // the started program
    CFlexGrid grid;
    // Both counts include the headers: three rows and two columns leave two data cells, one above
    // the other.
    grid.SetRows(3);
    grid.SetCols(2);
    grid.SetColWidth(1, 300);
    grid.SetTextMatrix(1, 1, "1");
    grid.SetTextMatrix(2, 1, "12345678901234567890");
    // The limit is the width of ten digits. The second text has twenty, so the column must stop
    // exactly at the limit and that text is cut, while "1" fits and gets no tooltip.
    const int limit = QFontMetrics(grid.font()).horizontalAdvance("1234567890");
    grid.FitColumnsToText(limit);
    EXPECT_EQ(grid.columnWidth(0), limit);
    EXPECT_TRUE(grid.item(0, 0)->toolTip().isEmpty());
    EXPECT_EQ(grid.item(1, 0)->toolTip(), "12345678901234567890");
}

// A grid window has no Copy: with the command greyed, Ctrl+C on a clicked cell leaves the
// clipboard as it was (the table's own Copy would put the cell's text there).
TEST(GridWindow, CtrlCOnAClickedCellLeavesTheClipboardWhileCopyIsGreyed)
{
    CatalogWindows w;
    CFlexView* view = OpenList(w, {gen5data::Cell("7"), gen5data::Cell("25", -1)});
    ASSERT_TRUE(view);
    CFlexGrid* grid = view->Grid();
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    CatalogWindows::Flush();
    // Without these two checks the test could pass for the wrong reason: a click that missed the
    // cell, or a Copy command that was enabled.
    ASSERT_EQ(grid->currentRow(), 1);
    ASSERT_FALSE(w.MainFrame()->CommandState(ID_EDIT_COPY).enabled);
    // Set after the click, so that nothing but the two key presses below can change it.
    QApplication::clipboard()->setText("kept");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+Insert is the other customary key for Copy and must be just as idle.
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    CatalogWindows::Flush();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST(GridWindow, ResizingKeepsTheTableFillingTheView)
{
    CatalogWindows w;
    CFlexView* view = OpenList(w);
    ASSERT_TRUE(view);
    // The sizes grow and then shrink, so a table that followed in one direction alone would fail.
    for (QSize size : {QSize(300, 200), QSize(520, 410), QSize(150, 90)}) {
        view->FrameWidget()->resize(size);
        CatalogWindows::Flush();
        EXPECT_TRUE(view->Grid()->geometry().contains(view->rect())) << size.width();
        // The table is larger than the view by its frame on each side, which puts the frame out of
        // sight. With a frame of 1, a view of 200 x 100 holds a table at (-1, -1) of 202 x 102.
        const int border = view->Grid()->frameWidth();
        EXPECT_EQ(view->Grid()->geometry(), view->rect().adjusted(-border, -border, border, border));
    }
}

TEST(GridWindow, PrintingMakesAPageWithTheTable)
{
    CatalogWindows w;
    CFlexView* view = OpenList(w);
    ASSERT_TRUE(view);
    const CString path = w.folder.File("grid.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(path.GetString()));
    EXPECT_EQ(view->PrintGrid(printer), 1);
    // file_size throws when the file does not exist, so a missing PDF fails the test as well as an
    // empty one.
    EXPECT_GT(std::filesystem::file_size(path.GetString()), 0u);
}

TEST(GridWindow, AGenerationSevenMatrixHandedOverShowsItsCells)
{
    CatalogWindows w;
    // The image comes from a static accessor and is not this test's own, so it is initialised
    // before use and again once the matrix has been copied out.
    CMcsAccHw517& image = *CKesmoObject7::McsImageAccess();
    image.Initialize();
    ASSERT_EQ(image.CreateMatrix("MAT_A", 2, 3), 0);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            // Each value spells its own place, row 2 column 3 being 2.3, so swapped rows and
            // columns would show in the grid.
            CKesObcdCode code((std::to_string(r) + "." + std::to_string(c)).c_str());
            code.AsciiToObcd();
            int count = 0;
            complex_bcd value{};
            // Only the real part is filled; the imaginary part stays zero from the initialisation
            // above.
            value.re = code.GetObcdPtr(count)[0];
            ASSERT_EQ(image.SetMatrix("MAT_A", r, c, &value), 0);
        }
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(image.McsPointer(kMcsAccByName, "main", "MAT_A", &size, &data), 0);
    // The bytes are copied before the image is initialised again, so the object made below does
    // not depend on what `data` points to afterwards.
    const Bytes taken(data, data + size);
    image.Initialize();
    auto* list = new CObListEx;
    CKesmoObject* matrix = Gen7ObjectOf(list, 6, "main", "MAT_A", "MAT A", taken);
    ASSERT_TRUE(matrix);
    CDocument* document = OpenBrowserItem(w.pcLink.m_pGridTemplate, matrix, list, "/data/Default.g1m", "MAT_A");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetTitle().str(), "Default.g1m(MAT_A)");
    auto* view = dynamic_cast<CFlexView*>(document->Views().front());
    ASSERT_TRUE(view);
    CFlexGrid* grid = view->Grid();
    // Two rows and three columns plus the headers make 3 and 4. These are lower bounds because a
    // grid may show blank cells beyond its data, as the list of three does with its eleven rows.
    EXPECT_GE(grid->GetRows(), 3);
    EXPECT_GE(grid->GetCols(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 3), "3");
    EXPECT_EQ(grid->TextMatrix(2, 0), "2");
    EXPECT_EQ(grid->TextMatrix(1, 1), "1.1");
    EXPECT_EQ(grid->TextMatrix(2, 3), "2.3");
    // Texts as short as "1.1" do not widen the column, so it keeps exactly its 43 pixels.
    EXPECT_EQ(grid->ColumnPixels(1), 650 / 15);
    EXPECT_FALSE(w.MainFrame()->CommandState(ID_FILE_SAVE).enabled);
    // The document was opened on the matrix and its list, so it is closed before they are
    // destroyed.
    document->OnCloseDocument();
    DestroyKesObjList(list);
}

TEST(GridWindow, AGenerationFourMatrixShowsItsExponentMarkAsTheOtherGenerationsDo)
{
    // 1.2345 x 10^15 and -2.5 x 10^-12: the cells carry the exponent mark, no box-drawing stand-in.
    CatalogWindows w;
    // A matrix of one row and two columns: the header gives the dimensions, and one record follows
    // for each cell with its row and column.
    const older::Item matrix{gen4data::ValueHeader("MT", 1, 2, B("A")),
                             {gen4data::ValueRecord(1, 1, gen4data::Real10("12345", 15)),
                              gen4data::ValueRecord(1, 2, gen4data::Real10("25", -12, true))}};
    CFlexView* view = OpenInGrid(w, 4, OlderObjectOf(4, matrix));
    ASSERT_TRUE(view);
    CFlexGrid* grid = view->Grid();
    // The exponent's sign is written out even when positive, and the mark is the same character as
    // in the generation-5 list.
    EXPECT_EQ(grid->TextMatrix(1, 1), QString("1.2345") + QChar(0x1D07) + "+15");
    EXPECT_EQ(grid->TextMatrix(1, 2), QString("-2.5") + QChar(0x1D07) + "-12");
}

}  // namespace grid_window_test
