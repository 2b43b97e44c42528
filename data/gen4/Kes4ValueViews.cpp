// The leaves of the generation-4 value classes: their names, the container each goes into after
// reading, and their text and grid views.
#include <algorithm>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "data/DataSinks.h"
#include "data/GridHeadings.h"
#include "data/KesDataStrings.h"
#include "data/LinkOpen.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen4/Kes4Value.h"

// Turns the stored records of value items into text lines and grid cells, and supplies the names
// and containers that tell one kind of value object from another. A view takes the size and value
// kind from an item's header, finds the item's first stored record and walks on from there in
// storage order. A record that is missing or too short ends the view at once, and what was already
// sent to the sink stays there. Matrices and lists show one item at a time, while the other
// classes ignore the item number and show the whole group. Matrices also check records as they are
// read, so the item's header must be stored before its records.
IMPLEMENT_DYNCREATE(CKes4Matrix, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4List, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4ViewWindow, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4GraphFactor, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4TableRange, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4RecursionRange, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4SimultaneousEquation, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4PolynomialEquation, CKes4Value)
IMPLEMENT_DYNCREATE(CKes4VariableMemory, CKes4Value)

using namespace gen4;

namespace {
// The equation forms of the simultaneous equations with 2 to 6 unknowns, in calculator codes:
// a X + b Y = c and so on (0x7F 0xA3 follows each coefficient).
const BYTE kSimultaneousForm2[] = {0x61, 0x7F, 0xA3, 0x58, 0x89, 0x62, 0x7F, 0xA3, 0x59,
                                   0x3D, 0x63, 0x7F, 0xA3};
const BYTE kSimultaneousForm3[] = {0x61, 0x7F, 0xA3, 0x58, 0x89, 0x62, 0x7F, 0xA3, 0x59, 0x89,
                                   0x63, 0x7F, 0xA3, 0x5A, 0x3D, 0x64, 0x7F, 0xA3};
const BYTE kSimultaneousForm4[] = {0x61, 0x7F, 0xA3, 0x58, 0x89, 0x62, 0x7F, 0xA3, 0x59, 0x89,
                                   0x63, 0x7F, 0xA3, 0x5A, 0x89, 0x64, 0x7F, 0xA3, 0x54, 0x3D,
                                   0x65, 0x7F, 0xA3};
const BYTE kSimultaneousForm5[] = {0x61, 0x7F, 0xA3, 0x58, 0x89, 0x62, 0x7F, 0xA3, 0x59, 0x89,
                                   0x63, 0x7F, 0xA3, 0x5A, 0x89, 0x64, 0x7F, 0xA3, 0x54, 0x89,
                                   0x65, 0x7F, 0xA3, 0x55, 0x3D, 0x66, 0x7F, 0xA3};
const BYTE kSimultaneousForm6[] = {0x61, 0x7F, 0xA3, 0x58, 0x89, 0x62, 0x7F, 0xA3, 0x59, 0x89,
                                   0x63, 0x7F, 0xA3, 0x5A, 0x89, 0x64, 0x7F, 0xA3, 0x54, 0x89,
                                   0x65, 0x7F, 0xA3, 0x55, 0x89, 0x66, 0x7F, 0xA3, 0x56, 0x3D,
                                   0x67, 0x7F, 0xA3};
// The codes carry no end mark, so the length has to travel with the pointer.
struct Form {
    const BYTE* codes;
    int length;
};
// Indexed by the number of unknowns less 2, so the order must stay 2 to 6 without gaps: 4 unknowns
// take entry 2.
const Form kSimultaneousForms[] = {
    {kSimultaneousForm2, int(sizeof kSimultaneousForm2)}, {kSimultaneousForm3, int(sizeof kSimultaneousForm3)},
    {kSimultaneousForm4, int(sizeof kSimultaneousForm4)}, {kSimultaneousForm5, int(sizeof kSimultaneousForm5)},
    {kSimultaneousForm6, int(sizeof kSimultaneousForm6)},
};
// a X^2 + b X + c = 0 and a X^3 + b X^2 + c X + d = 0.
const BYTE kSquareForm[] = {0x61, 0x58, 0xA8, 0x32, 0x89, 0x62, 0x58, 0x89, 0x63, 0x3D, 0x30};
const BYTE kCubicForm[] = {0x61, 0x58, 0xA8, 0x33, 0x89, 0x62, 0x58, 0xA8, 0x32,
                           0x89, 0x63, 0x58, 0x89, 0x64, 0x3D, 0x30};
} // namespace

// ---- matrices ----------------------------------------------------------------------------------

CKesmoObject* CKes4Matrix::ConstructObject()
{
    // The nothrow form gives null when memory runs out instead of an exception; the other
    // ConstructObject methods here do the same.
    return new (std::nothrow) CKes4Matrix;
}

CString CKes4Matrix::GetGroupName()
{
    return "Matrix";
}

int CKes4Matrix::GetViewType(int /*mode*/, int /*item*/)
{
    return 2;
}

// Writes a title even for a matrix without values: a missing item gives 0 rows and 0 columns, and
// the loop then does not run.
void CKes4Matrix::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    int rows = 0;
    int columns = 0;
    const int count = GetMatrixSize(item, rows, columns);
    CString line;
    line.Format(" : %d rows, %d columns\r\n", rows, columns);
    edit->ReplaceSel(DisplayName(item) + line);
    const int kind = GetItemValueKind(item);
    // Stored records are numbered through the whole object, not per item, so the item's own
    // records start at this index.
    const int first = GetRecordIndex(item, 0);
    for (int i = 0; i < count; ++i) {
        CString value;
        int row = 0;
        int column = 0;
        if (!GetRecordDisplay(first + i, kind, value, &row, &column))
            return;
        // The label comes from the record's own row and column, not from i, so it stays true
        // whatever order the records are stored in.
        line.Format("[%d,%d] = ", row, column);
        edit->ReplaceSel(line + value + "\r\n");
    }
}

// Returns 1 when the records were walked to the end, 0 when there is nothing to show or a record
// fails. After a failure in the loop the headings and earlier cells are already in the grid.
int CKes4Matrix::WriteGrid(IKesGridSink* grid, int item)
{
    int rows = 0;
    int columns = 0;
    const int count = GetMatrixSize(item, rows, columns);
    if (!grid || count == 0)
        return 0;
    // One row and one column more than the matrix make room for the headings, and neither goes
    // below 6: a 3 x 8 matrix asks for 6 and 9. Since index 0 is the heading, a record's 1-based
    // row and column serve as grid positions unchanged.
    SetGridHeadings(grid, std::max(rows + 1, 6), std::max(columns + 1, 6));
    const int kind = GetItemValueKind(item);
    const int first = GetRecordIndex(item, 0);
    for (int i = 0; i < count; ++i) {
        int length = 0;
        int row = 0;
        int column = 0;
        const BYTE* record = GetValueRecord(first + i, length, row, column);
        // The length is tested before the value is converted, because GetValueGridText gets only
        // the pointer and cannot tell where the record ends.
        if (!record || length < RecordBytes(kind))
            return 0;
        // A record that names a cell outside the matrix stays out of the grid.
        if (row < 1 || row > rows || column < 1 || column > columns)
            continue;
        grid->SetTextMatrix(row, column, GetValueGridText(kind, record));
    }
    return 1;
}

// Called by the base's ReadDataRecord for a record just read, with the last item as the owner. In
// a 2 x 3 matrix a record starting 00 02 00 03 names row 2, column 3 and passes, while 00 03 00 01
// names row 3 and is refused. Without an item the size is 0 x 0, so every record is refused.
int CKes4Matrix::CheckDataRecord(int item, int /*part*/, int /*index*/, BYTE* record, unsigned length)
{
    int rows = 0;
    int columns = 0;
    GetMatrixSize(item, rows, columns);
    // The four bytes of row and column must be there before they are unpacked below.
    if (!record || length < unsigned(kValueRecordHead))
        return 0;
    const int row = int(UnpackBigEndian(record, 2));
    const int column = int(UnpackBigEndian(record + 2, 2));
    return row >= 1 && row <= rows && column >= 1 && column <= columns ? 1 : 0;
}

// The base shows this text when CheckDataRecord returns 0: for a binary file in the invalid-file
// message, over the link after the refusal code has been sent.
const char* CKes4Matrix::RefusedRecordText()
{
    return kCellOutsideText;
}

// Decides by rows x columns alone, without looking at the stored records, so a later WriteGrid can
// still return 0. The matrix and list versions of CanWriteGrid differ only in the message they
// pass.
int CKes4Value::HasValuesToShow(int item, int showMessage, int messageId)
{
    int rows = 0;
    int columns = 0;
    if (GetMatrixSize(item, rows, columns) != 0)
        return 1;
    if (showMessage)
        InformationMessage(MB_OK, messageId);
    return 0;
}

int CKes4Matrix::CanWriteGrid(int item, int showMessage)
{
    return HasValuesToShow(item, showMessage, IDS_DATA_NO_MATRIX_DATA);
}

// ---- lists -------------------------------------------------------------------------------------

CKesmoObject* CKes4List::ConstructObject()
{
    return new (std::nothrow) CKes4List;
}

CString CKes4List::GetGroupName()
{
    const CString name = FileNameText();
    return name.IsEmpty() ? CString("List") : name;
}

// A list without a file name belongs to no list file and stays on its own, so the result is either
// this object or a new container.
CKesmoObject* CKes4List::ConstructListObject()
{
    if (GetFileName(0).IsEmpty())
        return this;
    return PutIntoNewContainer<CKes4ListFile>(this);
}

int CKes4List::GetViewType(int /*mode*/, int /*item*/)
{
    return 2;
}

// Unlike a matrix, a list without values writes nothing at all, not even its title.
void CKes4List::Write(IKesTextSink* edit, int item)
{
    int rows = 0;
    int columns = 0;
    const int count = GetMatrixSize(item, rows, columns);
    if (!edit || count == 0)
        return;
    CString line;
    line.Format(" : %d data\r\n", count);
    edit->ReplaceSel(DisplayName(item) + line);
    const int kind = GetItemValueKind(item);
    const int first = GetRecordIndex(item, 0);
    for (int i = 0; i < count; ++i) {
        CString value;
        int row = 0;
        if (!GetRecordDisplay(first + i, kind, value, &row))
            return;
        // Only the row the record names is shown; its column is left out.
        line.Format("[%d] = ", row);
        edit->ReplaceSel(line + value + "\r\n");
    }
}

int CKes4List::WriteGrid(IKesGridSink* grid, int item)
{
    int rows = 0;
    int columns = 0;
    const int count = GetMatrixSize(item, rows, columns);
    if (!grid || count == 0)
        return 0;
    // One heading row plus the values, at least 11 rows, and a heading column plus one value
    // column: 4 values still give 11 rows, 25 values give 26.
    SetGridHeadings(grid, std::max(count + 1, 11), 2);
    const int kind = GetItemValueKind(item);
    const int first = GetRecordIndex(item, 0);
    for (int i = 0; i < count; ++i) {
        int length = 0;
        int row = 0;
        int column = 0;
        const BYTE* record = GetValueRecord(first + i, length, row, column);
        if (!record || length < RecordBytes(kind))
            return 0;
        // Values go down the grid in storage order, whatever row their record names, so no range
        // check is needed here. The text view labels them by the record's row instead.
        grid->SetTextMatrix(i + 1, 1, GetValueGridText(kind, record));
    }
    return 1;
}

int CKes4List::CanWriteGrid(int item, int showMessage)
{
    return HasValuesToShow(item, showMessage, IDS_DATA_NO_LIST_DATA);
}

// ---- View Windows ------------------------------------------------------------------------------

CKesmoObject* CKes4ViewWindow::ConstructObject()
{
    return new (std::nothrow) CKes4ViewWindow;
}

// Compares only the first six characters, with case, so a longer name that begins this way counts
// too. The length test comes first because memcmp would otherwise read past a shorter name.
bool CKes4ViewWindow::IsDrawData()
{
    const CString file = GetFileName(0);
    return file.GetLength() >= 6 && std::memcmp(file.GetString(), "Y=Data", 6) == 0;
}

CString CKes4ViewWindow::GetGroupName()
{
    return IsDrawData() ? CString("V-Window") : FileNameText();
}

// Uses the same test as GetGroupName, so a window titled "V-Window" is also the one that goes into
// the "Y=Data" set.
CKesmoObject* CKes4ViewWindow::ConstructListObject()
{
    if (IsDrawData())
        return PutIntoNewContainer<CKes4DrawData>(this);
    return PutIntoNewContainer<CKes4ViewWindowAll>(this);
}

// Written out here because this class has two possible containers and so cannot derive from
// CKes4SetMember, which supplies the same answer.
int CKes4ViewWindow::GetNameCount()
{
    return 0;
}

void CKes4ViewWindow::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    edit->ReplaceSel(GetGroupName() + ":\r\n");
    for (int i = 0; i < GetItemCount(); ++i) {
        CString value;
        // Item i is read from stored record i, which relies on one record per item. The header is
        // tested first, so a missing item ends the list.
        if (!GetHeader(i) || !GetRecordDisplay(i, GetItemValueKind(i), value))
            return;
        edit->ReplaceSel(DisplayText(GetDataName(i) + " = ") + value + "\r\n");
    }
}

// ---- graph factors and ranges ------------------------------------------------------------------

void CKes4DrawDataValues::Write(IKesTextSink* edit, int /*item*/)
{
    // Kept in a local because WriteNamedValues takes a plain character pointer, which must stay
    // valid for the whole call.
    const CString title = GetGroupName() + ":\r\n";
    WriteNamedValues(edit, title.GetString());
}

CKesmoObject* CKes4GraphFactor::ConstructObject()
{
    return new (std::nothrow) CKes4GraphFactor;
}

CString CKes4GraphFactor::GetGroupName()
{
    return "Graph Factor";
}

CKesmoObject* CKes4TableRange::ConstructObject()
{
    return new (std::nothrow) CKes4TableRange;
}

CString CKes4TableRange::GetGroupName()
{
    return "Table Range";
}

CKesmoObject* CKes4RecursionRange::ConstructObject()
{
    return new (std::nothrow) CKes4RecursionRange;
}

CString CKes4RecursionRange::GetGroupName()
{
    return "Recursion Range";
}

// ---- equations ---------------------------------------------------------------------------------

CKesmoObject* CKes4SimultaneousEquation::ConstructObject()
{
    return new (std::nothrow) CKes4SimultaneousEquation;
}

CString CKes4SimultaneousEquation::GetGroupName()
{
    return "Mat Siml";
}

void CKes4SimultaneousEquation::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    // The column picks the letter and the row fills in the number: row 2, column 3 gives "c2=".
    // Six unknowns need seven columns, the last for the right-hand side, hence the letters a to g.
    static const char* const labels[] = {"a%d=", "b%d=", "c%d=", "d%d=", "e%d=", "f%d=", "g%d="};
    for (int item = 0; item < GetItemCount(); ++item) {
        int rows = 0;
        int columns = 0;
        const int count = GetMatrixSize(item, rows, columns);
        CString line;
        line.Format("Simultaneous Equation:%d unknown\r\n%d rows, %d Columns\r\n", rows, rows, columns);
        edit->ReplaceSel(line);
        // Guards the table index below. For any other number of rows the form is left out, and the
        // line break after it leaves an empty line.
        if (rows >= 2 && rows <= 6) {
            const Form& form = kSimultaneousForms[rows - 2];
            edit->ReplaceSel(DisplayText(form.codes, form.length));
        }
        edit->ReplaceSel("\r\n");
        const int kind = GetItemValueKind(item);
        const int first = GetRecordIndex(item, 0);
        for (int j = 0; j < count; ++j) {
            CString value;
            int row = 0;
            int column = 0;
            if (!GetRecordDisplay(first + j, kind, value, &row, &column))
                return;
            // Coefficients of columns beyond the seven letters are labelled by their cell.
            if (column >= 1 && column <= 7)
                line.Format(labels[column - 1], row);
            else
                line.Format("[%d,%d]=", row, column);
            edit->ReplaceSel(line + value + "\r\n");
        }
    }
}

CKesmoObject* CKes4PolynomialEquation::ConstructObject()
{
    return new (std::nothrow) CKes4PolynomialEquation;
}

CString CKes4PolynomialEquation::GetGroupName()
{
    return "Mat Poly";
}

// The number of columns tells the degree, as there is one coefficient per column: 3 for a square
// equation, 4 for a cubic one. With any other number the values are still listed, without a title.
void CKes4PolynomialEquation::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    static const char* const labels[] = {"a=", "b=", "c=", "d="};
    for (int item = 0; item < GetItemCount(); ++item) {
        int rows = 0;
        int columns = 0;
        const int count = GetMatrixSize(item, rows, columns);
        // Only the square and cubic equations have a title and a form.
        if (columns == 3)
            edit->ReplaceSel("Polynomial Equation:Square\r\n" + DisplayText(kSquareForm, int(sizeof kSquareForm)) + "\r\n");
        else if (columns == 4)
            edit->ReplaceSel("Polynomial Equation:Cubic\r\n" + DisplayText(kCubicForm, int(sizeof kCubicForm)) + "\r\n");
        const int kind = GetItemValueKind(item);
        const int first = GetRecordIndex(item, 0);
        for (int j = 0; j < count; ++j) {
            CString value;
            if (!GetRecordDisplay(first + j, kind, value))
                return;
            // The letter follows the storage order, not the column the record names, so the
            // records must be stored from the highest power down. From the fifth value on there is
            // no letter, which also keeps the index inside the table.
            edit->ReplaceSel(CString(j < 4 ? labels[j] : "") + value + "\r\n");
        }
    }
}

// ---- variable memory ---------------------------------------------------------------------------

CKesmoObject* CKes4VariableMemory::ConstructObject()
{
    return new (std::nothrow) CKes4VariableMemory;
}

CString CKes4VariableMemory::GetGroupName()
{
    return "Var mem";
}

int CKes4VariableMemory::GetNameCount()
{
    return 0;
}

void CKes4VariableMemory::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    edit->ReplaceSel("Variable:\r\n");
    // Counts records apart from items, because an item of size zero takes no record. With items
    // sized 1 x 1, 0 x 0 and 1 x 1, the third item reads record 1, not 2; using i would shift each
    // value after a gap to the wrong name.
    int next = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const BYTE* header = GetHeader(i);
        if (!header)
            return;
        // Items whose size is all zero have no record.
        if (std::memcmp(header + kValueRowsOffset, "\0\0\0\0", 4) == 0)
            continue;
        CString value;
        if (!GetRecordDisplay(next++, GetItemValueKind(i), value))
            return;
        edit->ReplaceSel(DisplayName(i) + "=" + value + "\r\n");
    }
}
