// Spreadsheets: the cells of a sheet as text and in the grid, column by column, with the column
// letters as headings.
#include <algorithm>

#include "calcsys/memory/McsAccHw517.h"
#include "common/Messages.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7ViewText.h"

const char* const SheetColumnNames[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

namespace {
constexpr long kHeadingWidth = 400;
constexpr long kColumnWidth = 650;
// The per-column grid setting that sheets give their data columns.
constexpr long kSheetColumnSetting = 4;
// The line size the image reports for a column past the sheet's last.
constexpr int kNoColumn = -1;

// The text of cell (row, column): empty for an empty cell.
CString CellText(CMcsAccHw517* access, const char* name, int row, int column)
{
    complex_bcd value{};
    if (access->GetSpreadSheet(name, row, column, &value) == 0)
        return CString();
    return kes7view::ValueText(value);
}
} // namespace

int CKes7SpreadSheet::CanWriteGrid(int item, int showMessage)
{
    UpLordMcs(1);
    unsigned char* packet = Packet(item);
    if (packet && McsImageAccess()->GetSpreadSheetLineSize(GetMcsFileName(packet).GetString(), 1) > 0)
        return 1;
    if (showMessage)
        InformationMessage(0, IDS_DATA_NO_SHEET_DATA);
    return 0;
}

int CKes7SpreadSheet::WriteGrid(IKesGridSink* grid, int item)
{
    if (!grid)
        return 0;
    UpLordMcs(1);
    const CString name = GetMcsFileName(Packet(item));
    CMcsAccHw517* access = McsImageAccess();
    int rows = 0;
    int lastColumn = 0;
    for (int c = 1;; ++c) {
        const int size = access->GetSpreadSheetLineSize(name.GetString(), c);
        if (size == kNoColumn)
            break;
        rows = std::max(rows, size);
        if (size > 0)
            lastColumn = c;
    }
    grid->SetRows(rows + 1);
    grid->SetCols(lastColumn + 1);
    grid->SetColWidth(0, kHeadingWidth);
    CString text;
    for (long r = 1; r <= rows; ++r) {
        text.Format("%ld", r);
        grid->SetTextMatrix(r, 0, text);
    }
    for (int c = 1; c <= lastColumn && c <= 26; ++c) {
        grid->SetTextMatrix(0, c, SheetColumnNames[c - 1]);
        grid->SetColWidth(c, kColumnWidth);
        grid->SetColSetting(c, kSheetColumnSetting);
    }
    for (int c = 1; c <= lastColumn; ++c) {
        const int size = access->GetSpreadSheetLineSize(name.GetString(), c);
        if (size == kNoColumn)
            break;
        for (int r = 1; r <= size; ++r)
            grid->SetTextMatrix(r, c, CellText(access, name.GetString(), r, c));
    }
    return 1;
}

void CKes7SpreadSheet::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    UpLordMcs(1);
    edit->ReplaceSel(GetItemName(item) + " : ");
    edit->ReplaceSel("\r\n");
    const CString name = GetMcsFileName(Packet(item));
    CMcsAccHw517* access = McsImageAccess();
    CString line;
    // The calculator counts rows and columns in 16 bits.
    for (unsigned short c = 1; c != 0; ++c) {
        const int size = access->GetSpreadSheetLineSize(name.GetString(), c);
        if (size == kNoColumn)
            break;
        for (unsigned short r = 1; r != 0 && r <= size; ++r) {
            line.Format("[%d,%c] = ", int(r), char('A' + c - 1));
            kes7view::Line(edit, line + CellText(access, name.GetString(), r, c));
        }
    }
}
